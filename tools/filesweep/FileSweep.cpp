#include "tools/filesweep/FileSweep.h"

#include "display/canvas/CanvasTextRecorder.h"
#include "platform/files/FileSystem.h"
#include "tests/runner/FightPilot.h"

#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string_view>
#include <system_error>

namespace filesweep {

namespace fs = std::filesystem;

namespace {

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A name compared without regard to case and to the kind of slash.
std::string Key(std::string name)
{
    std::replace(name.begin(), name.end(), '/', '\\');
    return Lower(name);
}

// --- the records the processes leave: one value a line ----------------------

std::string Escape(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

std::string Unescape(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char c = text[++i];
        out += c == 'n' ? '\n' : c == 'r' ? '\r' : c;
    }
    return out;
}

// The lines of a record file as (word, value) pairs.
std::vector<std::pair<std::string, std::string>> ReadRecord(const fs::path& path)
{
    std::vector<std::pair<std::string, std::string>> lines;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t blank = line.find(' ');
        if (blank == std::string::npos)
            lines.emplace_back(line, std::string());
        else
            lines.emplace_back(line.substr(0, blank), Unescape(line.substr(blank + 1)));
    }
    return lines;
}

// --- folders -------------------------------------------------------------------

// A file of a folder as the host gives it: a file replaced through a
// temporary file (as every writer of the game does) is a new inode.
struct Entry {
    std::string name; // below the folder, DOS spelling (backslashes)
    fs::path path;    // below the folder, the host's
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modified = 0; // nanoseconds
};
using Stamp = std::map<std::string, Entry>; // by Key

Stamp StampOf(const fs::path& folder)
{
    Stamp stamp;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        Entry entry;
        entry.path = it->path().lexically_relative(folder);
        entry.name = entry.path.generic_string();
        std::replace(entry.name.begin(), entry.name.end(), '/', '\\');
        entry.inode = st.st_ino;
        entry.size = st.st_size;
        entry.modified = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        stamp[Key(entry.name)] = entry;
    }
    return stamp;
}

// The files made, changed or deleted between the two looks at a folder.
std::set<std::string> Changes(const Stamp& before, const Stamp& after)
{
    std::set<std::string> changed;
    for (const auto& [key, entry] : before) {
        const auto now = after.find(key);
        if (now == after.end() || now->second.inode != entry.inode || now->second.size != entry.size ||
            now->second.modified != entry.modified)
            changed.insert(key);
    }
    for (const auto& [key, entry] : after)
        if (before.count(key) == 0)
            changed.insert(key);
    return changed;
}

// Copies the folder, every file but the one left out (a Key; empty: none).
bool CopyFolder(const fs::path& from, const fs::path& to, const std::string& leftOut)
{
    std::error_code ec;
    fs::remove_all(to, ec);
    fs::create_directories(to, ec);
    if (ec)
        return false;
    for (fs::recursive_directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path relative = it->path().lexically_relative(from);
        if (it->is_directory(ec)) {
            fs::create_directories(to / relative, ec);
            continue;
        }
        if (!leftOut.empty() && Key(relative.generic_string()) == leftOut)
            continue;
        fs::copy_file(it->path(), to / relative, fs::copy_options::overwrite_existing, ec);
        if (ec)
            return false;
    }
    return !ec;
}

bool SameBytes(const fs::path& a, const fs::path& b)
{
    std::error_code ec;
    if (fs::file_size(a, ec) != fs::file_size(b, ec) || ec)
        return false;
    std::ifstream x(a, std::ios::binary), y(b, std::ios::binary);
    std::vector<char> bx(1 << 16), by(1 << 16);
    while (x && y) {
        x.read(bx.data(), static_cast<std::streamsize>(bx.size()));
        y.read(by.data(), static_cast<std::streamsize>(by.size()));
        if (x.gcount() != y.gcount() || std::memcmp(bx.data(), by.data(), static_cast<std::size_t>(x.gcount())) != 0)
            return false;
    }
    return true;
}

// Whether the Key names a description file, which the sweep of cut files
// cuts.
bool IsDescription(const std::string& key)
{
    return key.size() > 4 && key.compare(key.size() - 4, 4, ".des") == 0;
}

// The read log's host path as a Key below the folder.
std::string ReadKey(const std::string& host, const fs::path& folder)
{
    fs::path path(host);
    if (path.is_absolute())
        path = path.lexically_relative(folder);
    return Key(path.lexically_normal().generic_string());
}

// --- processes -------------------------------------------------------------------

// How a process of the sweep ended.
struct Ending {
    bool started = true; // false: fork failed
    bool timedOut = false;
    int status = 0; // waitpid's
};

// A fork that fails for a moment (EAGAIN: the host's processes or threads
// at their limit, as other programs of a shared machine come and go) is
// tried again after this pause, at most this many times for a job; any
// other failure, or the last try, leaves the job not started.
constexpr int kForkPauseMs = 200;
constexpr int kForkTries = 50;

// Runs the bodies of count jobs, each in a process of its own, at most
// jobs at once, each given the wall-clock seconds and a slot (below jobs)
// that no other job running at the same time has; its standard output and
// error go to the log the index names. lap, when given, tells how far a job
// has come (a number that grows, its record's size): each time it changes,
// the job's seconds begin anew (a job's starts, and a pilot's flight, each
// get them). ended is told of each end. False when the caller stopped the
// sweep (the processes are killed).
bool RunJobs(std::size_t count, int jobs, double timeout, const std::function<int(std::size_t, std::size_t)>& body,
             const std::function<fs::path(std::size_t)>& log, const std::function<void(std::size_t, Ending)>& ended,
             const std::function<bool()>& stopped, const std::function<pid_t()>& makeProcess,
             const std::function<std::uintmax_t(std::size_t)>& lap = {})
{
    using Clock = std::chrono::steady_clock;
    struct Running {
        pid_t pid;
        Clock::time_point started;
        std::size_t index;
        std::size_t slot;
        std::uintmax_t lap = 0;
    };
    std::vector<Running> running;
    std::vector<bool> busy(static_cast<std::size_t>(std::max(jobs, 1)), false);
    std::size_t next = 0;
    // The job whose fork failed for a moment, its tries, and when it is due.
    bool retrying = false;
    std::size_t retryIndex = 0;
    int retryTries = 0;
    Clock::time_point retryAt;
    const pid_t parent = ::getpid();
    const auto limit = std::chrono::duration<double>(timeout);
    while (next < count || retrying || !running.empty()) {
        if (stopped && stopped()) {
            for (const Running& r : running)
                ::kill(r.pid, SIGKILL);
            for (const Running& r : running) {
                int status = 0;
                ::waitpid(r.pid, &status, 0);
            }
            return false;
        }
        while ((retrying ? Clock::now() >= retryAt : next < count) &&
               static_cast<int>(running.size()) < std::max(jobs, 1)) {
            const std::size_t index = retrying ? retryIndex : next++;
            const int tries = retrying ? retryTries + 1 : 1;
            const std::size_t slot =
                static_cast<std::size_t>(std::find(busy.begin(), busy.end(), false) - busy.begin());
            retrying = false;
            const std::string logPath = log(index).string();
            std::fflush(stdout);
            std::fflush(stderr);
            const pid_t pid = makeProcess ? makeProcess() : ::fork();
            if (pid == 0) {
                // Ends with the sweep, however the sweep ends.
                ::prctl(PR_SET_PDEATHSIG, SIGKILL);
                if (::getppid() != parent)
                    ::_exit(127);
                for (int number : {SIGINT, SIGTERM, SIGHUP, SIGCHLD})
                    ::signal(number, SIG_DFL);
                sigset_t set;
                sigemptyset(&set);
                ::sigprocmask(SIG_SETMASK, &set, nullptr);
                // A crash leaves no core in the scratch folder.
                const rlimit noCore{0, 0};
                ::setrlimit(RLIMIT_CORE, &noCore);
                const int fd = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
                if (fd >= 0) {
                    ::dup2(fd, 1);
                    ::dup2(fd, 2);
                    ::close(fd);
                }
                // The runner keeps every run's screen there when it is set.
                ::unsetenv("GAME_TEST_DUMPS");
                int code = 125;
                try {
                    code = body(index, slot);
                } catch (const std::exception& e) {
                    std::fprintf(stderr, "filesweep: %s\n", e.what());
                } catch (...) {
                    std::fprintf(stderr, "filesweep: an exception\n");
                }
                std::fflush(stdout);
                std::fflush(stderr);
                ::_exit(code);
            }
            if (pid < 0) {
                if (errno == EAGAIN && tries < kForkTries) {
                    retrying = true;
                    retryIndex = index;
                    retryTries = tries;
                    retryAt = Clock::now() + std::chrono::milliseconds(kForkPauseMs);
                    break;
                }
                ended(index, Ending{false, false, 0});
                continue;
            }
            busy[slot] = true;
            running.push_back({pid, Clock::now(), index, slot});
        }
        for (std::size_t i = 0; i < running.size();) {
            if (lap) {
                const std::uintmax_t now = lap(running[i].index);
                if (now != running[i].lap) {
                    running[i].lap = now;
                    running[i].started = Clock::now();
                }
            }
            int status = 0;
            const pid_t done = ::waitpid(running[i].pid, &status, WNOHANG);
            Ending ending;
            if (done == running[i].pid) {
                ending.status = status;
            } else if (Clock::now() - running[i].started > limit) {
                ::kill(running[i].pid, SIGKILL);
                ::waitpid(running[i].pid, &status, 0);
                ending.timedOut = true;
                ending.status = status;
            } else {
                ++i;
                continue;
            }
            const std::size_t index = running[i].index;
            busy[running[i].slot] = false;
            running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
            ended(index, ending);
        }
        const timespec pause{0, 10 * 1000 * 1000};
        ::nanosleep(&pause, nullptr);
    }
    return true;
}

// --- what a start said -------------------------------------------------------------

// The lines of a text, their line ends and trailing blanks taken off, empty
// lines left out.
std::vector<std::string> LinesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        if (!line.empty())
            lines.push_back(line);
    }
    return lines;
}

// The texts the canvases print while a run goes on, each once, in the order
// they were first printed (a screen redrawn at every frame prints the same
// texts again and again).
// The recorder that was set before (a pilot's, which reads the screen's
// texts too) is told every text as well.
struct ScreenTexts : CanvasTextRecorder {
    std::vector<std::string> lines;
    std::set<std::string> seen;
    CanvasTextRecorder* next = nullptr;
    void Printed(std::int32_t x, std::int32_t y, const char* text) override
    {
        if (next != nullptr)
            next->Printed(x, y, text);
        for (std::string& line : LinesOf(text))
            if (seen.insert(line).second)
                lines.push_back(std::move(line));
    }
    // Reports to the record while it lives; the recorder before it is set
    // again after.
    struct Recording {
        explicit Recording(ScreenTexts& screen) : screen_(screen)
        {
            screen.next = CanvasTextRecorder::Current();
            CanvasTextRecorder::Set(&screen);
        }
        ~Recording() { CanvasTextRecorder::Set(screen_.next); }
        Recording(const Recording&) = delete;
        Recording& operator=(const Recording&) = delete;

    private:
        ScreenTexts& screen_;
    };
};

// --- the screens ----------------------------------------------------------------------

// A picture of the screen as a number: its size and its pixels.
std::uint64_t PictureHash(const std::vector<std::uint32_t>& pixels, int width, int height)
{
    const std::string_view bytes(reinterpret_cast<const char*>(pixels.data()), pixels.size() * sizeof(std::uint32_t));
    return std::hash<std::string_view>{}(bytes) ^ (static_cast<std::uint64_t>(static_cast<std::uint32_t>(width)) << 40) ^
           (static_cast<std::uint64_t>(static_cast<std::uint32_t>(height)) << 20);
}

// The screen's picture hashed at the end of every kFrameStep-th frame of
// the run (a program whose frame loop calls the machine's frame hook:
// fight), into the list, which must live as long as the run. A picture of
// the whole screen at every frame would cost more than the run itself (in
// the tests' build); a picture that differs for a few frames alone is
// rare, and what a missing or cut file changes stays on the screen.
constexpr std::uint64_t kFrameStep = 8;

void HashFrames(runner::ProgramRun& run, std::vector<std::uint64_t>* frames)
{
    auto pixels = std::make_shared<std::vector<std::uint32_t>>();
    run.onFrame = [frames, pixels, previous = run.onFrame](std::uint64_t frame) {
        if (previous)
            previous(frame);
        if (frame % kFrameStep != 0)
            return;
        int width = 0, height = 0;
        frames->push_back(runner::CaptureScreen(*pixels, width, height) ? PictureHash(*pixels, width, height) : 0);
    };
}

std::string Hex(std::uint64_t value)
{
    char text[24];
    std::snprintf(text, sizeof text, "%llx", static_cast<unsigned long long>(value));
    return text;
}

// --- the whole road ------------------------------------------------------------------

struct StartRecord {
    launcher::Start start;
    int code = -1;
    bool stopped = false;
    std::string failure;
    std::string console;
    std::vector<std::string> shown;   // the texts its screens printed, each once
    std::vector<std::string> marks;   // the steps reached, in time order
    std::set<std::string> read;       // Keys of the files it opened
    std::set<std::string> wrote;      // Keys of the files it made, changed or deleted
    std::vector<std::uint64_t> frames; // the screen's hash at the end of every kFrameStep-th frame
    std::uint64_t frameCount = 0;      // its frames
    std::vector<std::pair<std::string, std::uint64_t>> pictures; // the screen's hash at each mark
};

std::string Label(const launcher::Start& start, std::size_t index)
{
    std::string label = launcher::ProgramName(start.program);
    if (!start.word.empty()) {
        label += ' ';
        label += start.word;
    }
    label += " (start ";
    label += std::to_string(index + 1);
    label += ')';
    return label;
}

fs::path StateFolder(const fs::path& root, std::size_t start)
{
    return root / ("state-" + std::to_string(start));
}

// The body of the whole road's process: the road in root/road, the folder
// copied before each start (and after the last), each start's read log and
// writes, and its end, into root/road.txt.
int WholeRoad(const Road& road, const fs::path& root)
{
    const fs::path folder = root / "road";
    if (!road.data.WriteTo(folder.string())) {
        std::fprintf(stderr, "filesweep: cannot write the game's folder\n");
        return 3;
    }
    runner::GameRunOptions options = road.game;
    options.directory = folder.string();
    options.dumpDirectory.clear();
    std::deque<std::vector<std::string>> logs; // a deque keeps each log where it is
    std::deque<ScreenTexts> screens;
    std::deque<std::vector<std::uint64_t>> frames;
    std::vector<Stamp> stamps;
    const auto own = road.game.adjust;
    bool copied = true;
    options.adjust = [&](runner::ProgramRun& run, launcher::Program program, int start) {
        stamps.push_back(StampOf(folder));
        copied = CopyFolder(folder, StateFolder(root, static_cast<std::size_t>(start)), "") && copied;
        run.screens = false;
        if (own)
            own(run, program, start);
        std::vector<std::string>* log = &logs.emplace_back();
        run.beforeStart = [log, before = run.beforeStart] {
            if (before)
                before();
            platform::FileSystem::Instance().LogReads(log);
        };
        ScreenTexts* screen = &screens.emplace_back();
        run.entry = [screen, entry = run.entry](int argc, char** argv) {
            const ScreenTexts::Recording recording(*screen);
            return entry(argc, argv);
        };
        HashFrames(run, &frames.emplace_back());
    };
    const runner::GameRunResult result = runner::RunGame(options);
    platform::FileSystem::Instance().LogReads(nullptr);
    stamps.push_back(StampOf(folder));
    if (!CopyFolder(folder, StateFolder(root, result.runs.size()), "") || !copied) {
        std::fprintf(stderr, "filesweep: cannot copy the game's folder\n");
        return 3;
    }

    std::ofstream out(root / "road.txt");
    for (std::size_t i = 0; i < result.runs.size(); ++i) {
        const auto& [start, run] = result.runs[i];
        out << "start " << (start.program == launcher::Program::Fight ? "fight" : "desktop") << ' '
            << Escape(start.word) << '\n';
        out << "code " << run.exitCode << '\n';
        out << "stopped " << (run.stopped ? 1 : 0) << '\n';
        out << "failure " << Escape(run.failure) << '\n';
        out << "console " << Escape(run.console) << '\n';
        if (i < screens.size())
            for (const std::string& line : screens[i].lines)
                out << "shown " << Escape(line) << '\n';
        for (const runner::ScreenPicture& mark : run.marks) {
            out << "mark " << Escape(mark.name) << '\n';
            out << "picture " << Hex(PictureHash(mark.pixels, mark.width, mark.height)) << ' ' << Escape(mark.name)
                << '\n';
        }
        out << "framecount " << run.frames << '\n';
        if (i < frames.size()) {
            out << "frames";
            for (const std::uint64_t hash : frames[i])
                out << ' ' << Hex(hash);
            out << '\n';
        }
        if (i < logs.size())
            for (const std::string& host : logs[i])
                out << "read " << Escape(ReadKey(host, folder)) << '\n';
        for (const std::string& key : Changes(stamps[i], stamps[i + 1]))
            out << "wrote " << Escape(key) << '\n';
    }
    out << "launcher " << result.code << '\n';
    out << "done\n";
    out.close();
    return out ? 0 : 3;
}

struct Whole {
    std::vector<StartRecord> starts;
    int launcherCode = -1;
    // Every line the whole road printed, on the console or on a screen, in
    // any start: a line among them names no missing or cut file.
    std::set<std::string> lines;
};

bool ReadWhole(const fs::path& path, Whole& whole)
{
    bool done = false;
    for (const auto& [word, value] : ReadRecord(path)) {
        if (word == "start") {
            StartRecord record;
            const std::size_t blank = value.find(' ');
            record.start.program = value.substr(0, blank) == "fight" ? launcher::Program::Fight
                                                                     : launcher::Program::Desktop;
            record.start.word = blank == std::string::npos ? std::string() : value.substr(blank + 1);
            whole.starts.push_back(record);
            continue;
        }
        if (word == "launcher")
            whole.launcherCode = std::atoi(value.c_str());
        else if (word == "done")
            done = true;
        if (whole.starts.empty())
            continue;
        StartRecord& record = whole.starts.back();
        if (word == "code")
            record.code = std::atoi(value.c_str());
        else if (word == "stopped")
            record.stopped = value == "1";
        else if (word == "failure")
            record.failure = value;
        else if (word == "console")
            record.console = value;
        else if (word == "shown")
            record.shown.push_back(value);
        else if (word == "mark")
            record.marks.push_back(value);
        else if (word == "read")
            record.read.insert(value);
        else if (word == "wrote")
            record.wrote.insert(value);
        else if (word == "picture") {
            const std::size_t blank = value.find(' ');
            record.pictures.emplace_back(blank == std::string::npos ? std::string() : value.substr(blank + 1),
                                         std::strtoull(value.substr(0, blank).c_str(), nullptr, 16));
        } else if (word == "framecount") {
            record.frameCount = std::strtoull(value.c_str(), nullptr, 10);
        } else if (word == "frames") {
            std::istringstream hashes(value);
            std::string hash;
            while (hashes >> hash)
                record.frames.push_back(std::strtoull(hash.c_str(), nullptr, 16));
        }
    }
    for (const StartRecord& record : whole.starts) {
        for (const std::string& line : LinesOf(record.console))
            whole.lines.insert(line);
        whole.lines.insert(record.shown.begin(), record.shown.end());
    }
    return done;
}

// --- one file ---------------------------------------------------------------------------

struct Plan {
    std::string key;  // the file's Key
    std::string name; // as the folder spells it
    std::size_t first = 0; // the first start that opens this version of it
    std::string version;   // which version: empty for the folder's own
    std::string fallback;  // the reason of its fallback; empty: none
    std::string shorter;   // for a cut of the road's shorter files, their reason; empty: none
    std::string screens;   // the reason of its entry of the road's other screens; empty: none
    bool cut = false;      // cut at cutAt instead of left out
    Cut cutAt;
};

struct Outcome {
    Verdict verdict;
    std::string what;
    bool stopped = false; // the runner had to stop the start
};

// The first step of the road's start (its marks) that the run did not
// reach; empty when it reached every one.
std::string NotReached(const StartRecord& road, const runner::RunResult& run)
{
    for (const std::string& mark : road.marks)
        if (std::none_of(run.marks.begin(), run.marks.end(),
                         [&mark](const runner::ScreenPicture& p) { return p.name == mark; }))
            return mark;
    return std::string();
}

// The first of the lines that the whole road does not print and that
// holds the file's name (the first of them at all when the name is empty);
// empty when there is none.
std::string NewLine(const std::vector<std::string>& lines, const Whole& whole, const std::string& name)
{
    for (const std::string& line : lines)
        if (whole.lines.count(line) == 0 && (name.empty() || NamesFile(line, name)))
            return line;
    return std::string();
}

// Whether the lines hold every text of the title.
bool ShowsTitle(const std::vector<std::string>& title, const std::vector<std::string>& lines)
{
    if (title.empty())
        return false;
    const std::set<std::string> shown(lines.begin(), lines.end());
    return std::all_of(title.begin(), title.end(), [&shown](const std::string& t) { return shown.count(t) != 0; });
}

// How a start of the sweep ended against the road's: false when it ended
// as there (the same exit code, no other message). A message names the
// file on the console (a fatal message) or on the screen (the texts the
// canvases printed: a picture of the game that names what is missing and
// waits for the player), in a line that the whole road does not print; a
// run the runner had to stop that named it only on the console, which a
// window does not show, did not tell the player. A start that shows the
// title where the road's did not went back to the title without a word.
// steps: whether the run had the road's input, whose steps (marks) a run
// that did not end is told to have reached or not (a pilot's flight has
// none).
bool Ended(const Plan& plan, const Road& sweptRoad, const Whole& whole, std::size_t k, const runner::RunResult& run,
           const std::vector<std::string>& screen, bool steps, Outcome& outcome)
{
    const StartRecord& road = whole.starts[k];
    const std::string label = Label(road.start, k);
    const std::string code = std::to_string(run.exitCode);
    const std::vector<std::string> console = LinesOf(run.console);
    const std::string said = NewLine(console, whole, "");
    const std::string shown = NewLine(screen, whole, plan.name);
    if (!shown.empty()) {
        outcome = {Verdict::Named, label + " showed \"" + shown + "\""};
        return true;
    }
    const std::string ending = run.stopped ? "did not end" : "ended with exit code " + code;
    if (ShowsTitle(sweptRoad.title, screen) && !ShowsTitle(sweptRoad.title, road.shown)) {
        outcome = {Verdict::Listed, label + " showed the title, which the road's start did not, and " + ending +
                                        (said.empty() ? " without a word" : " having said \"" + said + "\"")};
        return true;
    }
    if (run.stopped) {
        std::string why = run.failure;
        while (!why.empty() && (why.back() == '\n' || why.back() == '\r'))
            why.pop_back();
        const std::string notReached = steps ? NotReached(road, run) : std::string();
        outcome = {Verdict::Listed,
                   label + " did not end: " + why +
                       (notReached.empty() ? "" : " (the road's step " + notReached + " not reached)") +
                       (said.empty() ? "" : ", having said \"" + said + "\" on the console only"),
                   true};
        return true;
    }
    const std::string named = NewLine(console, whole, plan.name);
    if (!named.empty()) {
        outcome = {Verdict::Named, label + ": " + named};
        return true;
    }
    if (run.exitCode != road.code) {
        outcome = {Verdict::Listed,
                   label + " ended with exit code " + code +
                       (said.empty() ? " without a word" : " with a message that does not name it: \"" + said + "\"") +
                       " (on the road " + std::to_string(road.code) + ")"};
        return true;
    }
    if (run.console != road.console) {
        outcome = {Verdict::Listed,
                   label + " ended with exit code " + code + " as on the road, " +
                       (said.empty() ? std::string("but with another console than the road's")
                                     : "with a message that does not name it: \"" + said + "\"")};
        return true;
    }
    return false;
}

// The files either run of the start wrote that differ from what the road
// left, named for a line: empty when none does. The file itself is one of
// them when the run wrote it anew (changed holds it) with other contents
// than the road's start left there (a cut option the game wrote back with
// its default): the starts after it read what it wrote, not the road's
// file. One the run did not write stays as the sweep left it, and is
// followed to the next start that opens it.
std::string OtherFiles(const Plan& plan, const StartRecord& road, const Stamp& ours, const std::set<std::string>& changed,
                       const fs::path& folder, const fs::path& after)
{
    std::set<std::string> compared = changed;
    compared.insert(road.wrote.begin(), road.wrote.end());
    if (changed.count(plan.key) == 0)
        compared.erase(plan.key);
    const Stamp theirs = StampOf(after);
    std::vector<std::string> differ;
    for (const std::string& key : compared) {
        const auto a = ours.find(key);
        const auto b = theirs.find(key);
        if (a == ours.end() && b == theirs.end())
            continue;
        if (a == ours.end() || b == theirs.end() || !SameBytes(folder / a->second.path, after / b->second.path))
            differ.push_back(a != ours.end() ? a->second.name : b->second.name);
    }
    std::string files;
    for (std::size_t i = 0; i < differ.size() && i < 3; ++i) {
        if (i > 0)
            files += ", ";
        files += differ[i];
    }
    if (differ.size() > 3)
        files += " and " + std::to_string(differ.size() - 3) + " more";
    return files;
}

// The folder a file's starts run in: the copy of the road's folder before
// a start (state-K) without the file, or with it cut. It is one of the
// sweep's slots, which the files swept one after the other in it share: it
// is copied whole once; after that only the files that can differ from the
// copy asked for are copied again: those the runs since changed, those the
// road's starts between the two copies wrote, and the file swept there
// before and the one swept now. (A whole copy of the game's folder, and
// its deletion, for every file and start was most of a short start's
// time.) What it was copied from is kept beside it (slot-N.txt), written
// after each copy through a temporary file: a process ended at any point
// leaves it true, as every file changed since is told by its entry.
class RunFolder {
public:
    RunFolder(fs::path path, const fs::path& root, const Whole& whole, const Plan& plan)
        : path_(std::move(path)), root_(root), whole_(whole), plan_(plan)
    {
        std::string host = plan.name;
        std::replace(host.begin(), host.end(), '\\', '/');
        host_ = host;
        Load();
    }
    const fs::path& Path() const { return path_; }
    // The bytes the swept file is cut to (a cut plan).
    std::vector<char> cut;

    // As the road's folder before start k, the file left out or cut.
    bool Prepare(std::size_t k)
    {
        if (!made_) {
            if (!CopyFolder(StateFolder(root_, k), path_, plan_.key))
                return false;
        } else {
            const Stamp state = StampOf(StateFolder(root_, k));
            std::set<std::string> differ = Differ(k);
            differ.insert(plan_.key);
            if (!before_.empty())
                differ.insert(before_);
            for (const std::string& key : differ)
                if (!Put(key, state, StateFolder(root_, k), key != plan_.key))
                    return false;
        }
        if (plan_.cut) {
            std::ofstream out(path_ / host_, std::ios::binary | std::ios::trunc);
            out.write(cut.data(), static_cast<std::streamsize>(cut.size()));
            out.close();
            if (!out)
                return false;
        }
        made_ = true;
        from_ = k;
        stamp_ = StampOf(path_);
        before_.clear();
        return Save();
    }

    // Whether start k finds here what it found on the road: the same files
    // by name (a file it looked for in vain on the road is not here either),
    // and the same bytes in each file it read there. The start is then the
    // same program on the same input: it ends as there and writes what it
    // wrote there.
    bool AsOnTheRoad(std::size_t k) const
    {
        const fs::path road = StateFolder(root_, k);
        const Stamp ours = StampOf(path_);
        const Stamp theirs = StampOf(road);
        for (const std::string& key : Differ(k)) {
            const auto a = ours.find(key);
            const auto b = theirs.find(key);
            if ((a == ours.end()) != (b == theirs.end()))
                return false;
            if (a != ours.end() && whole_.starts[k].read.count(key) != 0 &&
                !SameBytes(path_ / a->second.path, road / b->second.path))
                return false;
        }
        return true;
    }

    // What start k wrote on the road, written here: the files it made or
    // changed as it left them, those it deleted deleted.
    bool TakeFromTheRoad(std::size_t k)
    {
        const fs::path after = StateFolder(root_, k + 1);
        const Stamp state = StampOf(after);
        for (const std::string& key : whole_.starts[k].wrote)
            if (!Put(key, state, after, true))
                return false;
        return true;
    }

    // The files changed by the run between the two looks, put back as the
    // copy holds them (a start run again from where it began).
    bool Restore(const Stamp& before, const Stamp& after, const fs::path& copy)
    {
        const Stamp kept = StampOf(copy);
        for (const std::string& key : Changes(before, after))
            if (!Put(key, kept, copy, true))
                return false;
        return true;
    }

private:
    // The files that may differ from the road's folder before start k: the
    // ones changed here since the last copy, the ones the road's starts
    // between that copy's and k wrote, and the swept file.
    std::set<std::string> Differ(std::size_t k) const
    {
        std::set<std::string> differ = Changes(stamp_, StampOf(path_));
        for (std::size_t j = std::min(from_, k); j < std::max(from_, k); ++j)
            differ.insert(whole_.starts[j].wrote.begin(), whole_.starts[j].wrote.end());
        differ.insert(plan_.key);
        return differ;
    }

    // The file as the other folder holds it (gone when it holds none, or
    // when copy is false).
    bool Put(const std::string& key, const Stamp& from, const fs::path& folder, bool copy)
    {
        std::error_code ec;
        const Stamp here = StampOf(path_);
        if (const auto it = here.find(key); it != here.end())
            fs::remove(path_ / it->second.path, ec);
        const auto it = from.find(key);
        if (!copy || it == from.end())
            return true;
        fs::create_directories((path_ / it->second.path).parent_path(), ec);
        return fs::copy_file(folder / it->second.path, path_ / it->second.path,
                             fs::copy_options::overwrite_existing, ec) &&
               !ec;
    }

    fs::path Record() const { return path_.string() + ".txt"; }

    // What the slot's last copy was made from: "from K", "left KEY" (the
    // file left out or cut there), then "file INODE SIZE MODIFIED NAME"
    // for each file just after it. Nothing (a copy made whole) when it is
    // not there or not whole.
    void Load()
    {
        std::ifstream in(Record());
        std::string line;
        bool done = false;
        Stamp stamp;
        std::size_t from = 0;
        std::string left;
        while (std::getline(in, line)) {
            std::istringstream words(line);
            std::string word;
            words >> word;
            if (word == "from") {
                words >> from;
            } else if (word == "left") {
                std::getline(words >> std::ws, left);
            } else if (word == "file") {
                Entry entry;
                words >> entry.inode >> entry.size >> entry.modified;
                std::getline(words >> std::ws, entry.name);
                std::string host = entry.name;
                std::replace(host.begin(), host.end(), '\\', '/');
                entry.path = host;
                stamp[Key(entry.name)] = entry;
            } else if (word == "done") {
                done = true;
            }
        }
        if (!done || from >= whole_.starts.size())
            return;
        made_ = true;
        from_ = from;
        stamp_ = std::move(stamp);
        before_ = left;
    }

    bool Save() const
    {
        const fs::path temporary = path_.string() + ".tmp";
        {
            std::ofstream out(temporary);
            out << "from " << from_ << '\n' << "left " << plan_.key << '\n';
            for (const auto& [key, entry] : stamp_)
                out << "file " << entry.inode << ' ' << entry.size << ' ' << entry.modified << ' ' << entry.name
                    << '\n';
            out << "done\n";
            if (!out.flush())
                return false;
        }
        std::error_code ec;
        fs::rename(temporary, Record(), ec);
        return !ec;
    }

    fs::path path_;
    fs::path root_;
    const Whole& whole_;
    const Plan& plan_;
    fs::path host_;
    bool made_ = false;
    std::size_t from_ = 0; // the road's start whose folder it was copied from
    Stamp stamp_;          // the folder just after that copy
    std::string before_;   // the file left out or cut there by the slot's last file, until copied again
};

// A run of one start, and the folder before and after it.
struct Attempt {
    runner::RunResult result;
    std::vector<std::string> screen; // the texts its screens printed, each once
    std::vector<std::uint64_t> frames; // the screen's hash at the end of every kFrameStep-th frame
    Stamp before;
    Stamp after;
};

// Where the run's screens first differ from the road start's: at one of
// the road's steps (its marks), a picture the run took otherwise, or, in a
// program that hashes its frames, at the first frame whose picture
// differs, or one of the two runs did not have; empty when none does. A
// step the run did not reach is the caller's to judge.
std::string OtherScreens(const StartRecord& road, const Attempt& attempt)
{
    for (const auto& [name, hash] : road.pictures)
        for (const runner::ScreenPicture& mark : attempt.result.marks)
            if (mark.name == name && PictureHash(mark.pixels, mark.width, mark.height) != hash)
                return "at the road's step " + name;
    const std::size_t common = std::min(road.frames.size(), attempt.frames.size());
    for (std::size_t i = 0; i < common; ++i)
        if (road.frames[i] != attempt.frames[i])
            return "from its frame " + std::to_string((i + 1) * kFrameStep);
    if (road.frames.size() != attempt.frames.size())
        return "from its frame " + std::to_string((common + 1) * kFrameStep) + " (" +
               std::to_string(attempt.result.frames) + " frames, on the road " + std::to_string(road.frameCount) + ")";
    return std::string();
}

// The tests' pilot flown with the goal.
std::shared_ptr<void> BoardPilot(runner::ProgramRun& run, const runner::PilotGoal& goal)
{
    auto pilot = std::make_shared<runner::FightPilot>(goal.target, goal.station);
    pilot->Board(run);
    return pilot;
}

// Start k run in the folder: with the road's input, or, given a goal,
// flown by the pilot instead of the road's keys (and without its marks,
// which fall at the times of those keys).
Attempt RunStart(const Road& road, const Whole& whole, std::size_t k, const fs::path& folder,
                 const runner::PilotGoal* goal)
{
    const StartRecord& start = whole.starts[k];
    Attempt attempt;
    attempt.before = StampOf(folder);
    runner::GameStart input = k < road.game.starts.size() ? road.game.starts[k] : runner::GameStart{};
    if (goal != nullptr) {
        input.keys.clear();
        input.marks.clear();
        if (goal->timeLimit > 0)
            input.timeLimit = goal->timeLimit;
    }
    runner::GameRunOptions options = road.game;
    options.directory = folder.string();
    options.dumpDirectory.clear();
    runner::ProgramRun run = runner::GameProgramRun(start.start, input, options);
    run.screens = false;
    if (road.game.adjust)
        road.game.adjust(run, start.start.program, static_cast<int>(k));
    ScreenTexts screen;
    run.entry = [&screen, entry = run.entry](int argc, char** argv) {
        const ScreenTexts::Recording recording(screen);
        return entry(argc, argv);
    };
    // Boarded last: the pilot's recorder of the screen's texts is set
    // before the sweep's, which tells it every text.
    std::shared_ptr<void> pilot;
    if (goal != nullptr)
        pilot = road.pilot ? road.pilot(run, *goal) : BoardPilot(run, *goal);
    else
        HashFrames(run, &attempt.frames);
    attempt.result = runner::Run(run);
    attempt.after = StampOf(folder);
    attempt.screen = std::move(screen.lines);
    return attempt;
}

// The body of a file's process: the starts from the first that opens the
// file, each from the copy of the folder before it without the file, while
// each writes what it wrote on the road; once one writes other files (a
// fallback's other numbers, a step the input missed), every later start in
// turn on what the earlier ones left, to the road's end, but for a start
// that finds what it found on the road (it writes what it wrote there).
// A fight start whose run would be listed, and whose keys were a pilot's
// (its goal in the road's input), is flown again by the pilot from where
// it began: the recorded keys fall at their times, though the mission the
// cut leaves may run otherwise in time (a shorter intro, another floor). A
// flight that ends as the road's start did (the same exit code and place,
// no other message) lets the file go on, and every later start runs in
// turn on what the flight left. A line "run <start>" before each run, and
// "pilot <start>" before a flight, and the verdict, into its record.
int SweepFile(const Road& road, const Whole& whole, const Plan& plan, const fs::path& root, const fs::path& record,
              std::size_t slot)
{
    std::ofstream out(record);
    const auto verdict = [&out, &plan](const Outcome& outcome) {
        // A file of the road's fallbacks: the game went on whole by its
        // fallback, or the road's input could not follow it.
        const bool fallback = !plan.fallback.empty() && (outcome.verdict != Verdict::Listed || outcome.stopped);
        // A shorter file read whole, whose road the input could not follow.
        const bool shorter = !plan.shorter.empty() && outcome.verdict == Verdict::Listed && outcome.stopped;
        Verdict told = fallback ? Verdict::Fallback : shorter ? Verdict::Shorter : outcome.verdict;
        // Other screens on a road that went on: a cut's value read whole,
        // or a missing file of the road's table, is told; any other
        // missing file is listed.
        if (told == Verdict::OtherScreens && !plan.cut && plan.screens.empty())
            told = Verdict::Listed;
        out << "verdict " << static_cast<int>(told) << ' ' << Escape(outcome.what) << '\n';
        out.flush();
        return out ? 0 : 3;
    };
    const std::string slotName = "slot-" + std::to_string(slot);
    RunFolder folder(root / slotName, root, whole, plan);
    // A cut file: the version swept, cut short, put where the copy of the
    // folder left it out.
    if (plan.cut) {
        std::string host = plan.name;
        std::replace(host.begin(), host.end(), '\\', '/');
        std::ifstream in(StateFolder(root, plan.first) / host, std::ios::binary);
        folder.cut.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (!in.good() && !in.eof()) {
            std::fprintf(stderr, "filesweep: cannot read %s\n", plan.name.c_str());
            return 3;
        }
        folder.cut.resize(std::min(folder.cut.size(), plan.cutAt.at));
    }
    const fs::path copy = root / (slotName + "-before");
    const std::string without = plan.cut ? "with it cut" : "without it";
    std::string ran;       // the starts run, for the verdict
    std::string otherwise; // the first start that wrote other files, and those files
    std::string flown;     // the first start the pilot flew
    std::string screens;   // the first start that showed other screens than the road's, and where
    // How a run of start k ended against the road's start: false when as
    // there. files: the files it left otherwise than the road's start (while
    // the starts still run from the road's copies).
    const auto judge = [&](std::size_t k, const Attempt& attempt, bool piloted, Outcome& outcome, std::string& files) {
        const StartRecord& start = whole.starts[k];
        if (Ended(plan, road, whole, k, attempt.result, attempt.screen, !piloted, outcome))
            return true;
        const std::string code = std::to_string(attempt.result.exitCode);
        if (road.place) {
            // Where the road was, as if the file had not been there either.
            const std::string place = road.place(folder.Path(), plan.key);
            const std::string there = road.place(StateFolder(root, k + 1), plan.key);
            if (place != there) {
                outcome = {Verdict::Listed, Label(start.start, k) + " ended with exit code " + code +
                                                " as on the road, but at " + place + " (on the road " + there + ")"};
                return true;
            }
        }
        // A pilot's flight keeps no step of the road's keys, and leaves its
        // own files.
        if (piloted)
            return false;
        // A start that ended before a step of the road is at a wrong place
        // unless it left what the road's start left (a last picture not
        // shown on the way out, the road's state whole).
        const bool inTurn = !otherwise.empty() || !flown.empty();
        files = inTurn ? std::string()
                       : OtherFiles(plan, start, attempt.after, Changes(attempt.before, attempt.after),
                                    folder.Path(), StateFolder(root, k + 1));
        const std::string notReached = NotReached(start, attempt.result);
        if (!notReached.empty() && (inTurn || !files.empty())) {
            outcome = {Verdict::Listed, Label(start.start, k) + " ended with exit code " + code +
                                            " as on the road, but before its step " + notReached +
                                            (inTurn ? std::string() : ", leaving " + files + " otherwise")};
            return true;
        }
        return false;
    };
    // What the listed start came after.
    const auto after = [&] {
        std::string what;
        for (const std::string* part : {&otherwise, &flown}) {
            if (part->empty())
                continue;
            what += what.empty() ? " after " : " and ";
            what += *part;
        }
        return what;
    };
    // The verdict of a road that went on (the text that ends its first
    // part): told by how it went, other files written or a start flown
    // by the pilot before other screens.
    const auto wentOn = [&](const std::string& end) -> Outcome {
        std::string what = "the road went on " + without + " (" + ran + ")" + end;
        std::string but;
        for (const std::string* part : {&otherwise, &screens}) {
            if (part->empty())
                continue;
            but += but.empty() ? ", but " : ", and ";
            but += *part;
        }
        const Verdict verdict = !flown.empty()       ? Verdict::WentOnFlown
                                : !otherwise.empty() ? Verdict::WentOnOtherwise
                                : !screens.empty()   ? Verdict::OtherScreens
                                                     : Verdict::WentOn;
        return {verdict, what + but};
    };
    for (std::size_t k = plan.first; k < whole.starts.size(); ++k) {
        const StartRecord& start = whole.starts[k];
        const bool inTurn = !otherwise.empty() || !flown.empty();
        if (!inTurn) {
            if (k > plan.first && start.read.count(plan.key) == 0) {
                // A start that does not open it runs as on the road: one
                // that wrote it there writes it here too.
                if (start.wrote.count(plan.key) != 0)
                    return verdict(wentOn("; " + Label(start.start, k) + " wrote it anew"));
                continue;
            }
            if (!folder.Prepare(k)) {
                std::fprintf(stderr, "filesweep: cannot copy the folder before start %zu\n", k + 1);
                return 3;
            }
        } else if (folder.AsOnTheRoad(k)) {
            if (!folder.TakeFromTheRoad(k)) {
                std::fprintf(stderr, "filesweep: cannot copy what start %zu wrote\n", k + 1);
                return 3;
            }
            continue;
        }
        const runner::PilotGoal* goal = nullptr;
        if (start.start.program == launcher::Program::Fight && k < road.game.starts.size() &&
            !road.game.starts[k].pilot.target.empty())
            goal = &road.game.starts[k].pilot;
        // Run in turn, the folder before a start the pilot may fly again is
        // not a copy of the road's: it is kept.
        if (goal != nullptr && inTurn && !CopyFolder(folder.Path(), copy, "")) {
            std::fprintf(stderr, "filesweep: cannot copy the folder before start %zu\n", k + 1);
            return 3;
        }
        out << "run " << k << '\n';
        out.flush();
        const Attempt attempt = RunStart(road, whole, k, folder.Path(), nullptr);
        Outcome outcome{};
        std::string files;
        bool ended = judge(k, attempt, false, outcome, files);
        if (ended && outcome.verdict == Verdict::Listed && goal != nullptr) {
            if (!(inTurn ? folder.Restore(attempt.before, attempt.after, copy) : folder.Prepare(k))) {
                std::fprintf(stderr, "filesweep: cannot put the folder back before start %zu\n", k + 1);
                return 3;
            }
            out << "pilot " << k << '\n';
            out.flush();
            const Attempt flight = RunStart(road, whole, k, folder.Path(), goal);
            Outcome theirs{};
            std::string ignored;
            if (!judge(k, flight, true, theirs, ignored)) {
                if (!ran.empty())
                    ran += ", ";
                ran += Label(start.start, k) + " flown by the pilot";
                if (flown.empty())
                    flown = Label(start.start, k) + " flown by the pilot";
                continue;
            }
            outcome.what += "; flown by the pilot, " + theirs.what;
        }
        if (ended) {
            if (outcome.verdict == Verdict::Listed)
                outcome.what += after();
            return verdict(outcome);
        }
        if (!ran.empty())
            ran += ", ";
        ran += Label(start.start, k);
        if (screens.empty()) {
            const std::string where = OtherScreens(start, attempt);
            if (!where.empty())
                screens = Label(start.start, k) + " showed other screens than the road's (" + where + ")";
        }
        if (inTurn)
            continue;
        if (!files.empty())
            otherwise = Label(start.start, k) + " left " + files + " otherwise";
        else if (Changes(attempt.before, attempt.after).count(plan.key) != 0)
            return verdict(wentOn(", which wrote it anew with the road's contents"));
    }
    return verdict(wentOn(std::string()));
}

// What a process that gave no verdict did: the start it was running (else
// the label) and how the process ended, with the sanitizer's or the sweep's
// first word from its log.
std::string Crash(const Whole& whole, const std::vector<std::pair<std::string, std::string>>& record,
                  const Ending& ending, const fs::path& log, double timeout, std::string label)
{
    for (const auto& [word, value] : record)
        if (word == "run" || word == "pilot") {
            const std::size_t k = static_cast<std::size_t>(std::atoi(value.c_str()));
            if (k < whole.starts.size())
                label = Label(whole.starts[k].start, k) + (word == "pilot" ? " flown by the pilot" : "");
        }
    if (!ending.started)
        return label + " could not be started";
    if (ending.timedOut) {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%g", timeout);
        return label + " did not end within " + seconds + " s of the wall clock";
    }
    std::string how;
    if (WIFSIGNALED(ending.status)) {
        const int number = WTERMSIG(ending.status);
        const char* name = ::sigabbrev_np(number);
        how = "crashed (signal " + std::to_string(number) + (name != nullptr ? std::string(", SIG") + name : "") + ")";
    } else if (WIFEXITED(ending.status)) {
        how = "ended the process with " + std::to_string(WEXITSTATUS(ending.status));
    } else {
        how = "ended with the status " + std::to_string(ending.status);
    }
    std::ifstream in(log);
    std::string line, first;
    while (std::getline(in, line)) {
        if (line.find("ERROR:") != std::string::npos || line.find("filesweep:") != std::string::npos) {
            first = line;
            break;
        }
    }
    return label + " " + how + (first.empty() ? "" : ": " + first);
}

} // namespace

std::size_t Result::Count(Verdict verdict) const
{
    return static_cast<std::size_t>(
        std::count_if(files.begin(), files.end(), [verdict](const FileResult& f) { return f.verdict == verdict; }));
}

bool NamesFile(const std::string& console, const std::string& dosName)
{
    return !dosName.empty() && Key(console).find(Key(dosName)) != std::string::npos;
}

namespace {

// The name against the pattern, both Keys: '*' takes any run of characters
// but a backslash (tried from the shortest).
bool Matches(std::string_view name, std::string_view pattern)
{
    if (pattern.empty())
        return name.empty();
    if (pattern.front() == '*') {
        for (std::size_t n = 0;; ++n) {
            if (Matches(name.substr(n), pattern.substr(1)))
                return true;
            if (n == name.size() || name[n] == '\\')
                return false;
        }
    }
    return !name.empty() && name.front() == pattern.front() && Matches(name.substr(1), pattern.substr(1));
}

} // namespace

const Fallback* FallbackFor(const std::vector<Fallback>& fallbacks, const std::string& dosName)
{
    for (const Fallback& fallback : fallbacks)
        if (Matches(Key(dosName), Key(fallback.pattern)))
            return &fallback;
    return nullptr;
}

const Shorter* ShorterFor(const std::vector<Shorter>& shorter, const std::string& dosName, const Cut& cut)
{
    const bool inside = cut.before.empty(); // a cut inside a key leaves a line cut short
    for (const Shorter& entry : shorter) {
        if (entry.key.empty() == inside || !Matches(Key(dosName), Key(entry.pattern)))
            continue;
        // A cut inside a key's name leaves no value read as it stands: the
        // key is gone, and only an entry of such cuts is one of it.
        if (inside && entry.inName != cut.inName)
            continue;
        if (!inside && Matches(Key(cut.before), Key(entry.section)))
            return &entry;
        if (inside && Matches(Key(cut.section), Key(entry.section)) && Matches(Key(cut.key), Key(entry.key)))
            return &entry;
    }
    return nullptr;
}

std::vector<Cut> CutsOf(const std::vector<std::uint8_t>& bytes)
{
    const auto blank = [](std::uint8_t c) { return c == ' ' || c == '\t'; };
    const auto text = [&bytes](std::size_t from, std::size_t to) {
        return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                           bytes.begin() + static_cast<std::ptrdiff_t>(to));
    };
    std::vector<Cut> cuts;
    // A cut that keeps the bytes of the one before it (at the same place)
    // is left out.
    const auto add = [&cuts](Cut cut) {
        if (cuts.empty() || cuts.back().at != cut.at)
            cuts.push_back(std::move(cut));
    };
    std::string section; // the last section's line, as "[Name]"
    std::string name;    // its name
    bool inSection = false;
    for (std::size_t begin = 0; begin < bytes.size();) {
        std::size_t end = begin;
        while (end < bytes.size() && bytes[end] != '\n')
            ++end;
        // The line without its line end and trailing blanks.
        std::size_t last = end;
        while (last > begin && (bytes[last - 1] == '\r' || blank(bytes[last - 1])))
            --last;
        std::size_t first = begin;
        while (first < last && blank(bytes[first]))
            ++first;
        const std::string line = text(first, last);
        if (!line.empty() && line.front() == '[') {
            const std::size_t close = line.find(']');
            section = close == std::string::npos ? line : line.substr(0, close + 1);
            name = line.substr(1, close == std::string::npos ? std::string::npos : close - 1);
            add({begin, "before " + section, name, std::string(), std::string()});
            inSection = true;
        } else if (inSection && !line.empty() && line.front() != ';' && line.find('=') != std::string::npos) {
            const std::size_t equals = first + line.find('=');
            std::string key = text(first, equals);
            while (!key.empty() && blank(static_cast<std::uint8_t>(key.back())))
                key.pop_back();
            // The key's name: half of it is kept, at least its first
            // character (a cut that keeps none of it keeps whole lines).
            if (!key.empty()) {
                const std::size_t half = std::max<std::size_t>(key.size() / 2, 1);
                std::string kept = key.substr(0, half);
                while (!kept.empty() && blank(static_cast<std::uint8_t>(kept.back())))
                    kept.pop_back();
                std::string where = "inside " + section + " ";
                where += kept;
                where += " of ";
                where += key;
                add({first + half, where, std::string(), name, key, true});
            }
            add({equals + 1, "inside " + section + " " + key + ", just after its =", std::string(), name, key});
            // The value: after the '=' and its blanks, to the line's end
            // without its blanks; half of it is kept.
            std::size_t value = equals + 1;
            while (value < last && blank(bytes[value]))
                ++value;
            const std::size_t at = value + (last - value) / 2;
            std::string kept = text(first, at);
            while (!kept.empty() && blank(static_cast<std::uint8_t>(kept.back())))
                kept.pop_back();
            add({at, "inside " + section + " " + kept, std::string(), name, key});
        }
        begin = end + 1;
    }
    return cuts;
}

std::string RefusedFile(const Road& road, const Options& options)
{
    // The names the sweep knows: the data's files and those the road writes.
    std::vector<std::string> names;
    for (const fixturegen::DataFile& f : road.data.Files())
        names.push_back(f.dosPath);
    names.insert(names.end(), road.written.begin(), road.written.end());
    for (const std::string& only : options.only) {
        const std::string asked = Key(only);
        if (std::none_of(names.begin(), names.end(), [&asked](const std::string& name) { return Key(name) == asked; })) {
            std::string failure = "no file " + only + " in the game's folder";
            // A name given without its folders is told the (first) known
            // name with those folders: the form the sweep takes.
            const auto whole = std::find_if(names.begin(), names.end(), [&asked](const std::string& name) {
                const std::string key = Key(name);
                return asked.find('\\') == std::string::npos && key.size() > asked.size() &&
                       key.compare(key.size() - asked.size(), asked.size(), asked) == 0 &&
                       key[key.size() - asked.size() - 1] == '\\';
            });
            if (whole != names.end()) {
                failure += " (a file is named by its DOS name below the folder: ";
                failure += *whole;
                failure += ')';
            }
            return failure;
        }
        if (options.cut && !IsDescription(asked))
            return only + " is no description file (.des): it is not cut";
    }
    return std::string();
}

Result Sweep(const Road& road, const Options& options)
{
    Result result;
    // A file asked for by name is one of the data or one the road writes:
    // any other name is refused before anything is made.
    result.failure = RefusedFile(road, options);
    if (!result.failure.empty())
        return result;
    if (options.parts == 0 || options.part >= options.parts) {
        result.failure = "no share " + std::to_string(options.part + 1) + " of " + std::to_string(options.parts);
        return result;
    }

    // The scratch folder, removed however the sweep returns.
    // The host's temporary folder (TMPDIR) may be no folder: told, as a
    // scratch folder that cannot be made is.
    std::error_code tempError;
    const fs::path temp = fs::temp_directory_path(tempError);
    if (tempError) {
        result.failure = "no temporary folder for the scratch folder (TMPDIR): " + tempError.message();
        return result;
    }
    std::string pattern = (temp / "filesweep-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        result.failure = "cannot make a scratch folder below " + temp.string();
        return result;
    }
    struct Remove {
        fs::path path;
        ~Remove()
        {
            std::error_code ec;
            fs::remove_all(path, ec);
        }
    } scratch{fs::absolute(pattern)};
    const fs::path root = scratch.path;

    // The whole road.
    Ending wholeEnd;
    const double wholeTimeout = options.timeout * static_cast<double>(std::max<std::size_t>(road.game.starts.size(), 1));
    if (!RunJobs(
            1, 1, wholeTimeout, [&](std::size_t, std::size_t) { return WholeRoad(road, root); },
            [&](std::size_t) { return root / "road.log"; }, [&](std::size_t, Ending e) { wholeEnd = e; },
            options.stopped, options.fork)) {
        result.stoppedByCaller = true;
        result.failure = "stopped";
        return result;
    }
    Whole whole;
    if (!ReadWhole(root / "road.txt", whole)) {
        result.failure =
            "the whole road did not run: " + Crash(whole, {}, wholeEnd, root / "road.log", wholeTimeout, "its process");
        return result;
    }
    for (std::size_t k = 0; k < whole.starts.size(); ++k) {
        const StartRecord& start = whole.starts[k];
        result.road.push_back(Label(start.start, k) + ": " +
                              (start.stopped ? "stopped, " + start.failure : "exit code " + std::to_string(start.code)));
        if (start.stopped) {
            result.failure = "the whole road did not run: " + result.road.back();
            return result;
        }
    }
    result.road.push_back("the launcher ended with exit code " + std::to_string(whole.launcherCode));

    // The files of the folder, as the generator wrote them and as each start
    // found them. A file is swept from the first start that opens it while
    // it is there, and again from each later start that opens it after the
    // road wrote it anew (a hand-over file, a save, the options): each
    // version of it is swept on its own.
    std::vector<Stamp> states;
    std::map<std::string, std::string> names; // Key -> the folder's spelling
    for (std::size_t k = 0; k < whole.starts.size(); ++k) {
        states.push_back(StampOf(StateFolder(root, k)));
        for (const auto& [key, entry] : states.back())
            names.try_emplace(key, entry.name);
    }
    if (!options.only.empty()) {
        std::map<std::string, std::string> asked;
        for (const std::string& only : options.only) {
            const auto one = names.find(Key(only));
            if (one == names.end()) {
                result.failure = "no file " + only + " in the game's folder";
                return result;
            }
            asked.insert(*one);
        }
        names = std::move(asked);
    }
    // Cutting, a version is swept once for each of its cuts.
    std::vector<Plan> plans;
    for (const auto& [key, name] : names) {
        if (options.cut && !IsDescription(key))
            continue;
        bool swept = false;
        bool fresh = true; // the version there has not been swept
        std::string writer;
        for (std::size_t k = 0; k < whole.starts.size(); ++k) {
            if (fresh && states[k].count(key) != 0 && whole.starts[k].read.count(key) != 0) {
                const Fallback* fallback = FallbackFor(road.fallbacks, name);
                const Fallback* screens = FallbackFor(road.screens, name);
                Plan plan{key,
                          name,
                          k,
                          writer.empty() ? "" : " as " + writer + " wrote it",
                          fallback != nullptr ? fallback->reason : std::string(),
                          std::string(),
                          screens != nullptr ? screens->reason : std::string(),
                          false,
                          Cut{}};
                if (!options.cut) {
                    plans.push_back(plan);
                } else {
                    std::ifstream in(StateFolder(root, k) / states[k].at(key).path, std::ios::binary);
                    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                                          std::istreambuf_iterator<char>()};
                    plan.cut = true;
                    for (const Cut& cut : CutsOf(bytes)) {
                        plan.cutAt = cut;
                        const Shorter* shorter = ShorterFor(road.shorter, name, cut);
                        plan.shorter = shorter != nullptr ? shorter->reason : std::string();
                        plans.push_back(plan);
                    }
                }
                fresh = false;
                swept = true;
            }
            if (whole.starts[k].wrote.count(key) != 0) {
                fresh = true;
                writer = Label(whole.starts[k].start, k);
            }
        }
        if (!swept && options.part == 0)
            result.files.push_back({name, "", "", Verdict::NotRead, "no start opens it", ""});
    }
    // The share asked for (its files not read are told in the first).
    if (options.parts > 1) {
        std::vector<Plan> share;
        for (std::size_t i = options.part; i < plans.size(); i += options.parts)
            share.push_back(std::move(plans[i]));
        plans = std::move(share);
    }

    // Each file (each cut) in a process of its own.
    std::vector<FileResult> swept(plans.size());
    std::size_t done = 0;
    const auto record = [&root](std::size_t i) { return root / ("file-" + std::to_string(i) + ".txt"); };
    const auto log = [&root](std::size_t i) { return root / ("file-" + std::to_string(i) + ".log"); };
    const bool finished = RunJobs(
        plans.size(), options.jobs, options.timeout,
        [&](std::size_t i, std::size_t slot) { return SweepFile(road, whole, plans[i], root, record(i), slot); }, log,
        [&](std::size_t i, Ending ending) {
            const auto lines = ReadRecord(record(i));
            std::string cut;
            if (plans[i].cut) {
                cut += " cut at ";
                cut += std::to_string(plans[i].cutAt.at);
                cut += ", ";
                cut += plans[i].cutAt.where;
            }
            const std::string reason = !plans[i].fallback.empty() ? plans[i].fallback
                                       : !plans[i].shorter.empty() ? plans[i].shorter
                                                                   : plans[i].screens;
            FileResult file{plans[i].name, plans[i].version, cut, Verdict::Listed, "", reason};
            bool judged = false;
            for (const auto& [word, value] : lines) {
                if (word != "verdict")
                    continue;
                const std::size_t blank = value.find(' ');
                file.verdict = static_cast<Verdict>(std::atoi(value.substr(0, blank).c_str()));
                file.what = blank == std::string::npos ? std::string() : value.substr(blank + 1);
                judged = true;
            }
            if (!judged || ending.timedOut)
                file = {plans[i].name, plans[i].version, cut, Verdict::Listed,
                        Crash(whole, lines, ending, log(i), options.timeout, "the file's process"), reason};
            swept[i] = file;
            std::error_code ec;
            if (options.progress)
                options.progress(++done, plans.size());
        },
        options.stopped, options.fork,
        // Each run of a start (a line of the record) gets the seconds anew.
        [&](std::size_t i) {
            std::error_code ec;
            const std::uintmax_t size = fs::file_size(record(i), ec);
            return ec ? std::uintmax_t{0} : size;
        });
    if (!finished) {
        result.stoppedByCaller = true;
        result.failure = "stopped";
        return result;
    }
    // By name, version and, in the order of the file, cut.
    result.files.insert(result.files.end(), swept.begin(), swept.end());
    std::stable_sort(result.files.begin(), result.files.end(),
              [](const FileResult& a, const FileResult& b) {
                  return Key(a.file) != Key(b.file) ? Key(a.file) < Key(b.file) : a.version < b.version;
              });
    result.swept = true;
    return result;
}

} // namespace filesweep
