/*
 * Reads a waiting key through DOS console calls made on the machine's interrupt path, and saves
 * the SDL backend's window pixels as a TGA picture. Each outcome is reported on the console under
 * the calling program's name.
 */
#include "tools/scenerender/DemoWindow.h"

#include <cstdint>
#include <vector>

#include "platform/dpmi/DpmiRegisters.h"
#include "platform/files/Console.h"
#include "tools/fixturegen/DisplayFixtures.h"

#ifdef GAME_HAVE_SDL
#include "platform/sdl/SdlBackend.h"
#endif

namespace demo {

bool EscapePressed(platform::Machine& machine)
{
    platform::DpmiRegisters regs;
    regs.SetAX(0x0B00);
    machine.Interrupt(0x21, regs);
    // AL comes back 0 when no key waits, and then nothing is read. Any other key is taken by the
    // second call and lost unless it is Escape.
    if (regs.AL() == 0)
        return false;
    regs.SetAX(0x0800);
    machine.Interrupt(0x21, regs);
    return regs.AL() == 0x1B;
}

bool CaptureWindow(platform::Machine& machine, const std::string& path, const char* program)
{
    if (path.empty())
        return true;
#ifdef GAME_HAVE_SDL
    // The cast picks the SDL backend out of whatever backend the machine uses. Any other backend
    // falls through to the "no window" line and returns false.
    if (auto* sdl = dynamic_cast<platform::SdlBackend*>(&machine.GetBackend())) {
        std::vector<std::uint32_t> pixels;
        int width = 0, height = 0;
        if (!sdl->CaptureWindow(pixels, width, height)) {
            platform::Console::Print("%s: the window could not be captured for %s\n", program, path.c_str());
            return false;
        }
        if (!fixturegen::TgaFile(pixels, width, height).SaveTo(path)) {
            platform::Console::Print("%s: cannot write %s\n", program, path.c_str());
            return false;
        }
        platform::Console::Print("%s: window %dx%d captured to %s\n", program, width, height, path.c_str());
        return true;
    }
#else
    (void)machine;
#endif
    platform::Console::Print("%s: no window to capture for %s (GAME_BACKEND=sdl shows one)\n", program, path.c_str());
    return false;
}

} // namespace demo
