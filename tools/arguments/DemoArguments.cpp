/*
 * Reads a demo's command line into DemoArguments and arranges how its end is reported.
 * ReadDemoArguments walks the words once, trying the demo's own options first, then --seconds and
 * --capture, and taking any other word as the single directory. Every refusal goes through one
 * lambda that prints the tool, the reason and the usage, and yields UsageError. Only after the
 * loop is the directory made. EndFatalMessagesWithFailure registers a ProgramExit hook and a
 * handler that share one static flag.
 */
#include "tools/arguments/DemoArguments.h"

#include "tools/arguments/ToolArguments.h"

#include "platform/files/Console.h"
#include "platform/machine/ProgramExit.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace toolargs {

DemoStart ReadDemoArguments(const char* tool, const char* usage, int argc, char** argv, DemoArguments& arguments,
                            bool capture, const std::vector<DemoOption>& own)
{
    const auto refuse = [tool, usage](const std::string& what) {
        std::fprintf(stderr, "%s: %s\n%s\n", tool, what.c_str(), usage);
        return DemoStart::UsageError;
    };
    bool directory = false;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (IsHelp(word)) {
            std::printf("%s\n", usage);
            return DemoStart::Help;
        }
        const DemoOption* option = nullptr;
        // The loop does not stop at a match, so when two own options share a name the last one
        // wins. An own option named "--seconds" takes that word before the built-in branch below
        // does.
        for (const DemoOption& o : own) {
            if (o.name == word)
                option = &o;
        }
        // With capture false, "--capture" is neither an option nor a value word and starts with
        // '-', so the next check refuses it as unknown.
        const bool value = word == "--seconds" || (capture && word == "--capture") || (option && option->value);
        if (!option && !value && !word.empty() && word[0] == '-')
            return refuse("unknown option " + word);
        if (value && i + 1 >= argc)
            return refuse(word + " needs a value");
        // The value word is consumed here, so in "--seconds 5" the word "5" is never read as the
        // directory.
        const std::string given = value ? argv[++i] : std::string();
        std::string why;
        if (option != nullptr) {
            why = option->take(given);
            // The error quotes the value too, e.g. "--mode fast: why", but only for an option that
            // takes one.
            if (!why.empty())
                return refuse(word + (value ? " " + given : std::string()) + ": " + why);
        } else if (word == "--seconds") {
            // Zero is allowed here, so "0" is kept while "-1", "nan" or "2e9" are refused.
            if (!ParseSeconds(given, true, arguments.seconds))
                return refuse("--seconds " + given + ": not a number of seconds from 0 to 1e9");
        } else if (word == "--capture") {
            if (!CheckFileToWrite(given, why))
                return refuse("--capture " + given + ": " + why);
            // lexically_normal drops "." and ".." steps, so "pics/../a.tga" is stored as the
            // absolute path of a.tga in the directory that is current at reading.
            arguments.capture = std::filesystem::absolute(given).lexically_normal().string();
        } else if (directory) {
            return refuse(word + ": a second directory (" + arguments.directory + " is the first)");
        } else if (word.empty()) {
            return refuse("an empty directory name");
        } else {
            arguments.directory = word;
            directory = true;
        }
    }
    std::string why;
    // An empty directory field means the current one, and nothing is made. MakeFolder's reason
    // becomes a usage error.
    if (!arguments.directory.empty() && !MakeFolder(arguments.directory, why))
        return refuse("the directory " + arguments.directory + ": " + why);
    return DemoStart::Run;
}

void EndFatalMessagesWithFailure()
{
    // The first hook runs last, once the engine has stopped: the fatal
    // message is still the console's text screen then (Exit ends it after
    // the hooks, and holds it in a window first).
    static bool fatal = false;
    // The lambdas capture nothing, so they share the flag through static storage. It is cleared at
    // each call.
    fatal = false;
    platform::ProgramExit::AddHook([] { fatal = platform::Console::TextScreenOn(); });
    // Only exit code 0 with the text screen on becomes 1; every other code is left as it is.
    platform::ProgramExit::SetHandler([](int code) {
        if (code == 0 && fatal) {
            platform::Console::Flush();
            std::fflush(nullptr);
            std::exit(1);
        }
    });
}

} // namespace toolargs
