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
// Prints "scratch ok" when every way left nothing.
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

enum class Way { Return, Interrupt, Terminate, Abrupt };

Way g_way = Way::Return;

// The child's exit code when its scratch files were not there to remove.
constexpr int NotWritten = 2;

} // namespace

int FuzzOneInput(const std::uint8_t* data, std::size_t size)
{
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
    }
    return 0;
}

int main()
{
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
            // As a program started from a terminal: neither signal ignored
            // (a shell's background job starts with SIGINT ignored).
            std::signal(SIGINT, SIG_DFL);
            std::signal(SIGTERM, SIG_DFL);
            g_way = w.way;
            static const std::uint8_t bytes[] = {'p', 'r', 'o', 'b', 'e'};
            LLVMFuzzerTestOneInput(bytes, sizeof bytes);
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
    if (failed == 0)
        std::printf("scratch ok\n");
    return failed == 0 ? 0 : 1;
}
