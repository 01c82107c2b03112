// The headless runner: a whole program run in-process, as a user would run
// it, for the end-to-end tests and the runprogram tool.
//
// A run powers the stand-in machine on anew (headless unless asked for
// SDL2) with the chosen display card, writes a data set into a directory of
// its own (a scratch directory unless one is given) and runs the program's
// in-process entry there, inside the exit capture the tests use, so that a
// fatal error or any other exit ends the run, not the process. Keys are
// scripted at virtual times as the set-1 bytes the keyboard sends (a key
// script, platform/input/KeyScript.h). The program's frame loop calls the
// machine's frame hook once per frame; at each frame the runner records the
// program's trace line and the hash of the screen (the card's scanout).
// When the machine's time passes the run's limit the runner stops the
// program by unwinding it (a frame loop without keys may never end): at the
// end of its frame, or, in a program that waits between its screens, in its
// wait (headless by the wait budget, which is the limit). On SDL2 (in a
// window, in real time) the limit counts the host's time since the machine
// was powered on; a waiting program is stopped at its first poll point past
// the limit, and the keys are handed to the window as host events at their
// times, with the text each one types.
//
// Programs whose screens wait for the mouse (desktop) get their mouse
// moves and button changes at virtual times through a mouse script
// (platform/input/MouseScript.h), and pictures of the screen at marks, times
// given by the test; the sound kit's log (platform/sound/SoundLog.h) records
// what was played.
//
// What a run leaves: the exit code and how the program ended, the console
// text, the trace lines, the frame hashes, the screens at the marks, the
// last screen, the sound log and the files in the run's directory (a scratch
// directory is kept while the result lives).
// The current directory is the caller's again when Run returns.
//
// The runner is generic: the program (fight, desktop, setup) gives its
// entry function and its trace line (tests/runner/FightRun.h for fight,
// tests/runner/SetupRun.h for setup).
#pragma once

#include "platform/input/KeyScript.h"
#include "platform/input/MouseScript.h"
#include "tools/fixturegen/DataSet.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {
class ScratchDirectory;
}

namespace runner {

using ProgramEntry = std::function<int(int argc, char** argv)>;

struct ProgramRun {
    ProgramEntry entry;
    std::vector<std::string> arguments;      // argv, the program's name first
    fixturegen::DataSet data;                // written into the run's directory
    std::string card = "vbe2";               // display card profile (platform/video/CardProfiles.h)
    std::string keys;                        // key script, times from power-on
    std::vector<platform::KeyEvent> keyEvents; // further keys, already parsed
    // On SDL2 only (real time): while this answers true, a scripted key that
    // falls due waits, and every later key moves with it, so that a loaded
    // machine does not type into a program that is still loading.
    std::function<bool()> holdKeys;
    std::uint64_t frameTime = 30000;         // virtual microseconds per frame (headless)
    double timeLimit = 300.0;                // seconds of machine time before the run is stopped
    bool hashFrames = false;                 // hash the screen at every frame
    bool sdl = false;                        // the SDL2 backend (real time; keys injected when due)
    std::string directory;                   // run here (kept) instead of a scratch directory
    // Called after the machine is powered on, before the program starts
    // (settings of the stand-in machine: lock limit, joystick, CD, ...).
    std::function<void()> beforeStart;
    // The program's trace line of the frame that just ended.
    std::function<std::string()> traceLine;
    // Called at the end of every frame with its number (from 1).
    std::function<void(std::uint64_t frame)> onFrame;
    // Scripts the mouse (times from power-on), after the machine is on.
    std::function<void(platform::MouseScript& mouse)> mouse;
    // Pictures of the screen at marks: the name and the machine time in
    // seconds. Also written as <name>.tga into dumpDirectory when one is
    // given, with the last screen as <endDump>.tga.
    std::vector<std::pair<std::string, double>> marks;
    std::string dumpDirectory;
    std::string endDump = "end";
    // Keep the sound kit's log of the run.
    bool soundLog = false;
    // Take the pictures of the screen: the last screen and the graphics
    // picture before each mode set (the marks are taken as asked). A run that only looks at how the
    // program ended (a fuzz target's) leaves them out: each is a conversion
    // of the whole screen.
    bool screens = true;
};

// A picture of the screen (the card's scanout, 0x00RRGGBB, top row first).
struct ScreenPicture {
    std::string name;
    std::uint64_t time = 0; // when it was taken, machine microseconds
    std::vector<std::uint32_t> pixels;
    int width = 0;
    int height = 0;
    bool written = false; // written as <name>.tga into the run's dumpDirectory
    std::uint32_t Pixel(int x, int y) const
    {
        return (x >= 0 && y >= 0 && x < width && y < height) ? pixels[static_cast<std::size_t>(y) * width + x]
                                                             : 0xFFFFFFFFu;
    }
};

struct RunResult {
    bool exited = false;   // through the program exit (a fatal error, ...)
    int exitCode = -1;     // the entry's return value or the exit's code
    bool stopped = false;  // the time limit or the wait budget ran out
    bool timeUp = false;   // stopped by the time limit at the end of a frame
    // Stopped once its time was used up: at the end of a frame (timeUp), or
    // in a wait (headless the wait budget, which is the time limit; on SDL2
    // the first poll point past the limit of a program that waits instead
    // of running frames). Not a run that could not start.
    bool ranItsTime = false;
    std::string failure;   // why it was stopped
    std::string console;
    std::vector<std::string> trace;
    std::vector<std::uint64_t> frameHashes;
    std::uint64_t frames = 0;
    std::uint64_t endTime = 0; // machine time at the end, microseconds
    // The screen when the program had ended.
    std::vector<std::uint32_t> screen;
    int screenWidth = 0;
    int screenHeight = 0;
    std::uint64_t screenHash = 0;
    // The last graphics picture shown before a mode set (the picture a
    // program that returns to text mode showed last); empty when the
    // program never left a graphics mode.
    std::vector<std::uint32_t> graphics;
    int graphicsWidth = 0;
    int graphicsHeight = 0;
    // The screens at the marks, in time order (a mark past the program's end
    // has none).
    std::vector<ScreenPicture> marks;
    // The sound kit's log lines when asked for.
    std::vector<std::string> soundLog;
    std::filesystem::path directory;
    std::shared_ptr<testsupport::ScratchDirectory> scratch;

    // A file of the run's directory by its DOS name; empty when missing.
    std::vector<std::uint8_t> ReadFile(const std::string& dosPath) const;
    bool HasFile(const std::string& dosPath) const;
    std::string Text(const std::string& dosPath) const;
    // The screen of the mark; null when it was not taken.
    const ScreenPicture* Mark(const std::string& name) const;
};

RunResult Run(const ProgramRun& run);

// The host file of a DOS name below the directory, each part of the name
// matched without regard to case, as the programs find their files; empty
// when there is none.
std::filesystem::path HostFile(const std::filesystem::path& root, const std::string& dosPath);

// Values a test samples at the end of frames, by machine time. At gives the
// value of the first frame that ended later than the time plus the margin
// (a key typed at a time acts in the frame that reads it, which ends up to
// a frame later).
template <class T>
class Timeline {
public:
    void Add(std::uint64_t time, const T& value) { samples_.push_back({time, value}); }
    T At(std::uint64_t time, const T& missing, std::uint64_t margin = 40000) const
    {
        for (const auto& s : samples_)
            if (s.first > time + margin)
                return s.second;
        return missing;
    }
    const std::vector<std::pair<std::uint64_t, T>>& Samples() const { return samples_; }

private:
    std::vector<std::pair<std::uint64_t, T>> samples_;
};

// count bytes of the system's own generator from a fixed seed (1997), for a
// file damaged with noise; the generator's state is left as it was.
std::string NoiseBytes(std::size_t count);

// FNV-1a over the pixels and the size.
std::uint64_t HashPicture(const std::vector<std::uint32_t>& pixels, int width, int height);
// The card's picture (its scanout), as the headless backend shows it.
bool CaptureScreen(std::vector<std::uint32_t>& pixels, int& width, int& height);
// What the SDL2 window shows, brought back to the picture's own pixels
// (one window pixel from the middle of every picture pixel); false without
// an SDL2 window.
bool CaptureWindowPicture(int pictureWidth, int pictureHeight, std::vector<std::uint32_t>& pixels);
// A 24-bit TGA picture of the pixels (0x00RRGGBB, top row first).
bool WriteTga(const std::filesystem::path& path, const std::vector<std::uint32_t>& pixels, int width, int height);

} // namespace runner
