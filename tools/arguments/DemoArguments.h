// The command line the demo programs share (videodemo, windowdemo,
// scenerender, surfacerender):
//
//   demo [DIRECTORY] [--seconds N] [--capture FILE.tga] [options of its own]
//
// DIRECTORY: one at most (a second word is a usage error, not a directory
// to make); --seconds: 0 to 1e9 (0, as without it: until the window is
// closed, headless none); --capture: the folder of the picture must be
// there, and the name is made absolute, as a demo changes its current
// directory. Every word is read before the demo makes or starts anything;
// then the directory (the given one, else the demo's own) is made where it
// is missing, and one that is a file or cannot be made is a usage error
// too, before the demo starts.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace toolargs {

struct DemoArguments {
    std::string directory; // the demo's own before the reading; empty: the current one
    double seconds = 0.0;
    std::string capture;   // empty: none
};

// An option of a demo's own: its name, whether a value follows it, and
// what takes it (the value, or the empty word): an empty error when it was
// taken.
struct DemoOption {
    std::string name;
    bool value = false;
    std::function<std::string(const std::string& value)> take;
};

// What the reading of the words came to.
enum class DemoStart { Run, Help, UsageError };

// Reads the words (argv[1] on), then makes the directory. A usage error is
// told on standard error in one line, "<tool>: <the word and why>",
// followed by the usage; --help prints the usage on standard output. With
// capture false the demo has no --capture.
DemoStart ReadDemoArguments(const char* tool, const char* usage, int argc, char** argv, DemoArguments& arguments,
                            bool capture = true, const std::vector<DemoOption>& own = {});

// The exit code for what was read when the demo does not run: 0 after
// --help, 2 after a usage error.
inline int DemoExitCode(DemoStart start)
{
    return start == DemoStart::Help ? 0 : 2;
}

// The engine's fatal file errors end the game's programs with exit code 0,
// as the game always ended after its message. A demo that meets one has
// failed: from this call on, such an end ends the demo with exit code 1
// (a signal's stop keeps its own code). Called before the demo starts its
// engine.
void EndFatalMessagesWithFailure();

} // namespace toolargs
