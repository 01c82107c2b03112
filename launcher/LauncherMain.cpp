// launcher: runs the game as its launcher did, starting desktop and fight in
// turn by their exit codes (launcher/Launcher.h).
//
//   launcher [--desktop PATH] [--fight PATH] [--start desktop|fight] [--max-starts N]
//
// Unless their paths are given, the programs are looked for beside the
// launcher's own executable, then in the current directory (the game's,
// where they run in any case); --start fight begins with "fight lizl"
// instead of "desktop cold"; --max-starts ends the run after that many
// starts (a count in decimal digits from 0 to 2147483647; 0, as without
// it, sets no limit). --help prints the usage line and ends with 0. Any
// other argument, or a value that is not one of these (an empty path too),
// is a usage error, told in one line naming it with the usage line after
// it, and exit code 2; nothing is started.
//
// SIGINT, SIGTERM and SIGHUP stop the launcher: the signal goes on to the
// program that runs, and once it has ended the launcher ends with 128 + the
// signal, or with 0 when desktop quit as the stop came (launcher/Launcher.h).
#include "launcher/Launcher.h"
#include "tools/arguments/ToolArguments.h"

#include <climits>
#include <cstdio>
#include <string>

namespace {

const char* const Usage = "usage: launcher [--desktop PATH] [--fight PATH] [--start desktop|fight] [--max-starts N]\n";

// A usage error: one line naming the word and why, then the usage line;
// nothing was started.
int Refuse(const std::string& what)
{
    std::fprintf(stderr, "launcher: %s\n%s", what.c_str(), Usage);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    launcher::CatchStops();
    launcher::Options options;
    bool desktopGiven = false;
    bool fightGiven = false;
    // Every word is read before anything starts.
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (toolargs::IsHelp(word)) {
            std::fputs(Usage, stdout);
            return 0;
        }
        if (word != "--desktop" && word != "--fight" && word != "--start" && word != "--max-starts")
            return Refuse(!word.empty() && word[0] == '-' ? "unknown option " + word
                                                          : "\"" + word + "\": a word the launcher does not take");
        if (i + 1 >= argc)
            return Refuse(word + " needs a value");
        const std::string value = argv[++i];
        if (word == "--desktop" || word == "--fight") {
            if (value.empty())
                return Refuse(word + ": an empty path");
            (word == "--desktop" ? options.desktop : options.fight) = value;
            (word == "--desktop" ? desktopGiven : fightGiven) = true;
        } else if (word == "--start") {
            if (value == "fight")
                options.first = {launcher::Program::Fight, "lizl"};
            else if (value == "desktop")
                options.first = {launcher::Program::Desktop, "cold"};
            else
                return Refuse("--start " + value + ": neither desktop nor fight");
        } else if (!toolargs::ParseWhole(value, 0, INT_MAX, options.maxStarts)) {
            return Refuse("--max-starts " + value + ": not a count of starts from 0 to 2147483647");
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
