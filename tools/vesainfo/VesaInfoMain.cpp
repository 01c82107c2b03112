// vesainfo: what the system's VESA layer finds on one of the stand-in
// machine's display cards: the controller information and the mode list as
// the lines the layer describes them with. It ends as the start-up checks of
// fight and desktop do: exit code 101 when no VESA BIOS answers, 110 when
// the card has no 640x480 mode at 16 bits per pixel (the display mode both
// programs run in), 0 otherwise.
//
//   vesainfo [card]
//
// card is a profile name (vbe2, banked64, banked4, padded, quirks, novesa,
// no16); without it the machine's own choice (GAME_VIDEO_CARD, else vbe2).
// --help prints the usage with the cards; an unknown card or a second word
// is one line naming it, the usage (both on the error output) and exit
// code 2.
#include "display/vesa/VesaBios.h"
#include "platform/video/CardProfiles.h"
#include "platform/files/Console.h"
#include "platform/machine/Machine.h"
#include "platform/machine/ProgramExit.h"
#include "platform/video/VideoCard.h"
#include "tools/arguments/ToolArguments.h"

#include <cstdio>
#include <string>

using platform::Console;

namespace {

constexpr int NoVesaBios = 101;
constexpr int NoDisplayMode = 110;

// The usage line with the cards' names.
std::string UsageLine()
{
    std::string usage = "usage: vesainfo [card]; the cards are:";
    for (const std::string& name : platform::cards::Names())
        usage += " " + name;
    return usage + "\n";
}

// A usage error: the word and why, then the usage line, on the error
// output.
int Refuse(const std::string& what)
{
    std::fprintf(stderr, "vesainfo: %s\n%s", what.c_str(), UsageLine().c_str());
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    platform::Machine& machine = platform::Machine::Instance();
    if (argc == 2 && toolargs::IsHelp(argv[1])) {
        Console::Write(UsageLine());
        return 0;
    }
    if (argc > 2)
        return Refuse(std::string(argv[2]) + ": one card only");
    if (argc == 2) {
        platform::CardProfile profile;
        if (!platform::cards::ByName(argv[1], profile))
            return Refuse(std::string("no card \"") + argv[1] + "\"");
        machine.Card().SelectProfile(profile);
    }
    Console::Print("card: %s\n", machine.Card().Profile().name.c_str());

    AllocTransferBuffer();
    VbeControllerInfo controller;
    const int version = VesaBios::GetControllerInfo(controller);
    if (version == 0) {
        Console::Print("no VESA BIOS\n");
        platform::ProgramExit::Exit(NoVesaBios);
    }
    Console::Print("VBE version %d.%d, %d KB, OEM \"%s\"\n", version >> 8, version & 0xFF,
                   VesaBios::VideoMemoryKb(), controller.oemString);

    // The modes in list order, as the video driver searches them: the first
    // 640x480 mode at 16 bits (after the layer's normalisation) is the one.
    int found = -1;
    for (int i = 0; controller.Mode(i) != VbeControllerInfo::EndOfList; ++i) {
        const int number = controller.Mode(i);
        VbeModeInfo info;
        if (!VesaBios::GetModeInfo(number, info)) {
            Console::Print("%04Xh: no mode information\n", number);
            continue;
        }
        char text[DescribeModeTextSize];
        const int described = DescribeMode(text, info, number, 1);
        if (described == 0)
            Console::Print("%04Xh: not a graphics mode\n", number);
        else
            Console::Print("%04Xh: %s\n", described, text);
        if (found < 0 && info.XResolution() == 640 && info.YResolution() == 480 && info.BitsPerPixel() == 16)
            found = number;
    }
    if (found < 0) {
        Console::Print("no 640 x 480 mode at 16 bits\n");
        platform::ProgramExit::Exit(NoDisplayMode);
    }
    Console::Print("640 x 480 at 16 bits: mode %04Xh\n", found);
    platform::ProgramExit::Exit(0);
}
