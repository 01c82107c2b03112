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
    if (regs.AL() == 0)
        return false;
    regs.SetAX(0x0800);
    machine.Interrupt(0x21, regs);
    return regs.AL() == 0x1B;
}

void CaptureWindow(platform::Machine& machine, const std::string& path, const char* program)
{
#ifdef GAME_HAVE_SDL
    if (path.empty())
        return;
    if (auto* sdl = dynamic_cast<platform::SdlBackend*>(&machine.GetBackend())) {
        std::vector<std::uint32_t> pixels;
        int width = 0, height = 0;
        if (sdl->CaptureWindow(pixels, width, height) && fixturegen::TgaFile(pixels, width, height).SaveTo(path))
            platform::Console::Print("%s: window %dx%d captured to %s\n", program, width, height, path.c_str());
    }
#else
    (void)machine;
    (void)path;
    (void)program;
#endif
}

} // namespace demo
