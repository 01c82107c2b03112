// The check that a fuzz program leaves no scratch file behind, however it
// ends (fuzz/FuzzInput.h). Each way runs in a child process that takes one
// input through the entry (fuzz/FuzzEntry.cpp): the input writes a scratch
// input beside its tree, finds them both there, and then ends the way under
// test. The parent then looks for the child's scratch root:
//   return      the program returns from main: removed at exit
//   interrupt   SIGINT inside the input (Ctrl+C): removed before the signal
//               ends the program as it would have
//   terminate   SIGTERM, the same
//   abrupt      _exit, as a crash or SIGKILL ends it: nothing runs, the
//               root stays until the next program makes its own (here this
//               one, the parent), which removes the roots of ended
//               processes
// Then the signal handler's care for what is not its own:
//   inherited   a child forked after this process made its root, stopped
//               by SIGINT: the root it inherited the path of is not its
//               own, and stays
//   relative    the program started anew (exec) in a folder, FUZZ_SCRATCH
//               naming a folder below it by a relative path, stopped by
//               SIGINT inside the scratch tree it made current: its files
//               were written and its root goes, in the folder the path
//               named where the program started
// and the path handling as functions: which paths the handler takes for
// its own root (never a part of one, never another's, never a relative
// one), and the scratch base made of FUZZ_SCRATCH.
// Prints "scratch ok" when every way left nothing and every check held.
#include "fuzz/FuzzInput.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

enum class Way { Return, Interrupt, Terminate, Abrupt, SignalOnly };

Way g_way = Way::Return;

// The child's exit code when its scratch files were not there to remove.
constexpr int NotWritten = 2;

} // namespace

int FuzzOneInput(const std::uint8_t* data, std::size_t size)
{
    if (g_way == Way::SignalOnly) { // nothing made: the scratch as inherited
        std::raise(SIGINT);
        return 0;
    }
    fuzzinput::ScratchTree tree("probe", "dat/save");
    tree.Write("dat/save/file.des", data, size);
    fuzzinput::ScratchInput input("probe", data, size, ".des");
    std::error_code error;
    if (!tree || !input || !std::filesystem::exists(input.Path(), error) ||
        !std::filesystem::exists(std::filesystem::path(fuzzinput::ScratchRoot()) / "probe/dat/save/file.des", error))
        std::_Exit(NotWritten);
    switch (g_way) {
    case Way::Return:
        break;
    case Way::Interrupt:
        std::raise(SIGINT);
        break;
    case Way::Terminate:
        std::raise(SIGTERM);
        break;
    case Way::Abrupt:
        std::_Exit(0);
    case Way::SignalOnly:
        break;
    }
    return 0;
}

namespace {

// As a program started from a terminal: neither signal ignored (a shell's
// background job starts with SIGINT ignored).
void DefaultSignals()
{
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
}

void RunOneInput(Way way)
{
    g_way = way;
    static const std::uint8_t bytes[] = {'p', 'r', 'o', 'b', 'e'};
    LLVMFuzzerTestOneInput(bytes, sizeof bytes);
}

// Whether the child ended by the signal; says otherwise.
bool EndedBySignal(pid_t child, int signal, const char* name)
{
    int status = 0;
    if (::waitpid(child, &status, 0) != child) {
        std::printf("%s: waitpid failed\n", name);
        return false;
    }
    if (WIFSIGNALED(status) && WTERMSIG(status) == signal)
        return true;
    std::printf("%s: the child ended otherwise (status %#x)\n", name, status);
    return false;
}

int CheckOwnRoots()
{
    const pid_t pid = 1234;
    const struct {
        const char* path;
        bool own;
    } cases[] = {
        {"/dev/shm/undersea-fuzz-1234", true},
        {"/a/b/undersea-fuzz-1234", true},
        {"/undersea-fuzz-1234", true},
        {"/dev/shm/undersea-fuzz-123", false}, // a part of the path
        {"/dev/shm/undersea-fuzz-", false},
        {"/dev/shm/undersea-fuzz", false},
        {"/dev/shm/", false},
        {"/dev/shm", false},
        {"/", false},
        {"", false},
        {nullptr, false},
        {"/dev/shm/undersea-fuzz-12345", false}, // another's
        {"/dev/shm/undersea-fuzz-4321", false},
        {"/dev/shm/undersea-fuzz-01234", false},
        {"/dev/shm/xundersea-fuzz-1234", false},
        {"/dev/shm/undersea-fuzz-1234/", false},
        {"/dev/shm/undersea-fuzz-1234/x", false},
        {"undersea-fuzz-1234", false}, // relative: the current directory moves
        {"tmp/undersea-fuzz-1234", false},
    };
    int failed = 0;
    for (const auto& c : cases)
        if (fuzzinput::IsOwnScratchRoot(c.path, pid) != c.own) {
            std::printf("own root %s: %s\n", c.path != nullptr ? c.path : "(null)", c.own ? "refused" : "taken");
            ++failed;
        }
    if (!fuzzinput::IsOwnScratchRoot(("/x/" + fuzzinput::ScratchRootName(::getpid())).c_str(), ::getpid())) {
        std::printf("own root: this process's name refused\n");
        ++failed;
    }
    return failed;
}

// The scratch base of FUZZ_SCRATCH: a folder that is there, absolute or
// relative, is taken as an absolute path without a separator at its end;
// none, or one that is not there, gives the memory file system or /tmp.
int CheckScratchBase(const std::filesystem::path& folder)
{
    std::error_code error;
    const std::string relative = std::filesystem::relative(folder, error).string();
    const struct {
        std::string given;
        bool taken; // else the fallback
    } cases[] = {
        {folder.string(), true},
        {folder.string() + "/", true},
        {relative, true},
        {relative + "/", true},
        {relative + "/../" + folder.filename().string(), true},
        {folder.string() + "/not-there", false},
        {"", false},
    };
    int failed = 0;
    for (const auto& c : cases) {
        const std::string base = fuzzinput::ScratchBaseFor(c.given.c_str());
        const bool ok = c.taken ? std::filesystem::path(base).is_absolute() && base.back() != '/' &&
                                      std::filesystem::equivalent(base, folder, error)
                                : base == "/dev/shm" || base == "/tmp";
        if (!ok) {
            std::printf("scratch base of \"%s\": %s\n", c.given.c_str(), base.c_str());
            ++failed;
        }
    }
    const std::string none = fuzzinput::ScratchBaseFor(nullptr);
    if (none != "/dev/shm" && none != "/tmp") {
        std::printf("scratch base without FUZZ_SCRATCH: %s\n", none.c_str());
        ++failed;
    }
    return failed;
}

} // namespace

int main(int argc, char** argv)
{
    // The program started anew in the relative way: one input, stopped.
    if (argc == 2 && std::string(argv[1]) == "relative") {
        DefaultSignals();
        RunOneInput(Way::Interrupt);
        return 0;
    }
    const struct {
        const char* name;
        Way way;
        int signal; // the signal that ends the child, 0: it exits with 0
    } ways[] = {{"return", Way::Return, 0},
                {"interrupt", Way::Interrupt, SIGINT},
                {"terminate", Way::Terminate, SIGTERM},
                {"abrupt", Way::Abrupt, 0}};
    int failed = 0;
    for (const auto& w : ways) {
        std::fflush(nullptr);
        const pid_t child = ::fork();
        if (child < 0) {
            std::perror("fork");
            return 1;
        }
        if (child == 0) {
            DefaultSignals();
            RunOneInput(w.way);
            return 0;
        }
        int status = 0;
        if (::waitpid(child, &status, 0) != child) {
            std::perror("waitpid");
            return 1;
        }
        const bool endedAsAsked = w.signal != 0 ? WIFSIGNALED(status) && WTERMSIG(status) == w.signal
                                                : WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (!endedAsAsked) {
            std::printf("%s: the child ended otherwise (status %#x)\n", w.name, status);
            ++failed;
        }
        const std::filesystem::path root =
            std::filesystem::path(fuzzinput::ScratchBase()) / ("undersea-fuzz-" + std::to_string(child));
        // The abrupt end leaves it for the next program: this one's first
        // scratch root (made once, at the first call) removes it. The last
        // way: a child forked after that call would share this root.
        if (w.way == Way::Abrupt) {
            std::error_code error;
            if (!std::filesystem::exists(root, error)) {
                std::printf("%s: nothing was left to remove\n", w.name);
                ++failed;
            }
            (void)fuzzinput::ScratchRoot();
        }
        std::error_code error;
        if (std::filesystem::exists(root, error)) {
            std::printf("%s: %s is left\n", w.name, root.c_str());
            ++failed;
            std::filesystem::remove_all(root, error);
        }
    }

    // inherited: this process's root (made by the abrupt way) with a file in
    // it; a child stopped by SIGINT leaves both.
    const std::filesystem::path own = fuzzinput::ScratchRoot();
    const std::filesystem::path kept = own / "kept.dat";
    if (std::FILE* file = std::fopen(kept.c_str(), "wb"))
        std::fclose(file);
    std::fflush(nullptr);
    if (const pid_t child = ::fork(); child == 0) {
        DefaultSignals();
        RunOneInput(Way::SignalOnly);
        std::_Exit(0);
    } else if (child < 0 || !EndedBySignal(child, SIGINT, "inherited")) {
        ++failed;
    }
    std::error_code error;
    if (!std::filesystem::exists(kept, error)) {
        std::printf("inherited: the child removed %s\n", own.c_str());
        ++failed;
    }

    // relative: a folder of its own in the system's temporary folder, with
    // the folder "scratch" below it that FUZZ_SCRATCH names.
    std::string pattern = (std::filesystem::temp_directory_path() / "scratch-probe-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::filesystem::path folder = pattern;
    std::filesystem::create_directory(folder / "scratch", error);
    std::fflush(nullptr);
    if (const pid_t child = ::fork(); child == 0) {
        if (::chdir(folder.c_str()) != 0 || ::setenv("FUZZ_SCRATCH", "scratch", 1) != 0)
            std::_Exit(3);
        ::execl("/proc/self/exe", argv[0], "relative", static_cast<char*>(nullptr));
        std::_Exit(127);
    } else if (child < 0 || !EndedBySignal(child, SIGINT, "relative")) {
        ++failed;
    } else if (!std::filesystem::is_empty(folder / "scratch", error) || error) {
        std::printf("relative: %s is left\n", (folder / "scratch" / fuzzinput::ScratchRootName(child)).c_str());
        ++failed;
    }

    failed += CheckOwnRoots();
    failed += CheckScratchBase(folder / "scratch");
    std::filesystem::remove_all(folder, error);

    if (failed == 0)
        std::printf("scratch ok\n");
    return failed == 0 ? 0 : 1;
}
