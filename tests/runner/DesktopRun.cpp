/*
 * Builds the headless run of desktop (its entry, arguments, demo data set and sound log) and turns
 * click text into mouse-script clicks, with ClickText writing the same "t:x,y" and "t:x,y/r" items
 * that ParseClicks reads back.
 */
#include "tests/runner/DesktopRun.h"

#include "desktop/app/DesktopEntry.h"
#include "platform/input/HostMouse.h"

#include <cstdio>
#include <sstream>

namespace runner {

ProgramRun DesktopRun(const std::string& startWord, const fixturegen::DesktopDataOptions& data)
{
    ProgramRun run;
    run.entry = [](int argc, char** argv) { return desktop::Run(argc, argv); };
    run.arguments = {"desktop"};
    // With an empty start word the program gets only its own name as an argument.
    if (!startWord.empty())
        run.arguments.push_back(startWord);
    run.data = fixturegen::DesktopDataSet(data);
    run.soundLog = true;
    return run;
}

bool ParseClicks(const std::string& text, platform::MouseScript* mouse, std::string& error)
{
    std::istringstream in(text);
    std::string item;
    while (in >> item) {
        double t = 0;
        int x = 0, y = 0;
        char colon = 0, comma = 0;
        std::istringstream parts(item);
        // "1.5:100,200" gives t 1.5, x 100, y 200; a missing colon or comma, a non-number or a
        // negative time stops the parse.
        if (!(parts >> t >> colon >> x >> comma >> y) || colon != ':' || comma != ',' || t < 0) {
            error = "a click is t:x,y or t:x,y/r, not " + item;
            return false;
        }
        // "/r" after the point: the right button.
        std::string rest;
        parts >> rest;
        if (!rest.empty() && rest != "/r") {
            error = "a click is t:x,y or t:x,y/r, not " + item;
            return false;
        }
        const unsigned button = rest.empty() ? platform::HostMouse::LeftButton : platform::HostMouse::RightButton;
        // Seconds become machine microseconds: 1.5 s is 1500000.
        if (mouse != nullptr)
            mouse->Click(static_cast<std::uint64_t>(t * 1e6), x, y, platform::MouseScript::DefaultHold, button);
    }
    return true;
}

std::string ClickText(const std::vector<TimedClick>& clicks)
{
    std::string text;
    for (const TimedClick& click : clicks) {
        char item[64];
        // %g drops trailing zeros, so 7.5 prints "7.5" and 1.0 prints "1".
        std::snprintf(item, sizeof item, "%g:%d,%d%s", click.time, click.place.x, click.place.y,
                      click.right ? "/r" : "");
        if (!text.empty())
            text += ' ';
        text += item;
    }
    return text;
}

} // namespace runner
