// launcher: runs the game as its launcher did, starting desktop and fight in
// turn by their exit codes (launcher/Launcher.h).
//
//   launcher [--desktop PATH] [--fight PATH] [--start fight] [--max-starts N]
//
// Unless their paths are given, the programs are looked for beside the
// launcher's own executable, then in the current directory (the game's,
// where they run in any case); --start fight begins with "fight lizl"
// instead of "desktop cold"; --max-starts ends the run after that many
// starts (a count in decimal digits; 0, as without it, sets no limit). Any
// other argument, or a value that is not one of these, is a usage error:
// the usage line and exit code 2, and nothing is started.
//
// SIGINT, SIGTERM and SIGHUP stop the launcher: the signal goes on to the
// program that runs, and once it has ended the launcher ends with 128 + the
// signal, or with 0 when desktop quit as the stop came (launcher/Launcher.h).
#include "launcher/Launcher.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// A count given as decimal digits alone (no sign, no blanks, nothing after
// them) that fits an int.
bool ReadCount(const char* text, int& count)
{
    const char* end = text + std::strlen(text);
    if (text == end || *text < '0' || *text > '9')
        return false;
    int value = 0;
    const auto [stop, error] = std::from_chars(text, end, value);
    if (error != std::errc() || stop != end)
        return false;
    count = value;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    launcher::CatchStops();
    launcher::Options options;
    bool desktopGiven = false;
    bool fightGiven = false;
    for (int i = 1; i < argc; ++i) {
        const bool value = i + 1 < argc;
        if (std::strcmp(argv[i], "--desktop") == 0 && value) {
            options.desktop = argv[++i];
            desktopGiven = true;
        } else if (std::strcmp(argv[i], "--fight") == 0 && value) {
            options.fight = argv[++i];
            fightGiven = true;
        } else if (std::strcmp(argv[i], "--start") == 0 && value && std::strcmp(argv[i + 1], "fight") == 0) {
            options.first = {launcher::Program::Fight, "lizl"};
            ++i;
        } else if (std::strcmp(argv[i], "--start") == 0 && value && std::strcmp(argv[i + 1], "desktop") == 0) {
            ++i;
        } else if (std::strcmp(argv[i], "--max-starts") == 0 && value && ReadCount(argv[i + 1], options.maxStarts)) {
            ++i;
        } else {
            std::fprintf(stderr, "usage: launcher [--desktop PATH] [--fight PATH] [--start desktop|fight] "
                                 "[--max-starts N]\n");
            return 2;
        }
    }
    const std::string own = launcher::OwnDirectory();
    if (!desktopGiven)
        options.desktop = launcher::FindProgram("desktop", own);
    if (!fightGiven)
        options.fight = launcher::FindProgram("fight", own);
    std::string output;
    const int code = launcher::Run(
        options,
        [&output](const std::string& path, const std::vector<std::string>& arguments) {
            // What was said so far goes out before the program takes the
            // console.
            std::fputs(output.c_str(), stdout);
            std::fflush(stdout);
            output.clear();
            return launcher::StartProcess(path, arguments);
        },
        output, launcher::Stopped);
    std::fputs(output.c_str(), stdout);
    return code;
}
