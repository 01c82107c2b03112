// The test support's child processes (tests/support/ChildProgram.h) end with
// the test program that started them, however it ends.
//
// A helper process forked here plays the test program: it starts a child (a
// shell that says it runs and becomes a sleep of five minutes) through
// ChildProgram, passes the child's number on through a pipe once the child
// runs, and ends the way under test. This process, made the
// subreaper of what the helper leaves, takes the orphaned child's status:
// the child must end by SIGKILL within a bounded wait.
#include "tests/support/ChildProgram.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kBoundSeconds = 30;

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The helper: the child started, its number written, then the end asked
// for (0: an exit that runs no destructor, else waiting for the signal).
[[noreturn]] void RunHelper(int out, int signal)
{
    // As a program started from a terminal: neither signal ignored.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    testsupport::ChildProgram child;
    testsupport::ChildOptions options;
    options.arguments = {"/bin/sh", "-c", "echo running; exec sleep 300"};
    if (!child.Start(options) || !child.WaitForOutput("running", kBoundSeconds))
        ::_exit(3);
    const pid_t pid = child.Pid();
    if (::write(out, &pid, sizeof pid) != static_cast<ssize_t>(sizeof pid))
        ::_exit(4);
    if (signal == 0)
        ::_exit(0);
    for (;;)
        ::pause();
}

// Reads the child's number from the pipe, waiting a bounded time.
pid_t ReadPid(int in)
{
    pollfd p{in, POLLIN, 0};
    pid_t pid = -1;
    if (::poll(&p, 1, static_cast<int>(kBoundSeconds * 1000)) == 1 &&
        ::read(in, &pid, sizeof pid) != static_cast<ssize_t>(sizeof pid))
        pid = -1;
    return pid;
}

TEST(ChildProgramTest, TheChildEndsWithTheTestProgramHoweverThatEnds)
{
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    const struct {
        const char* name;
        int signal; // 0: the helper exits with 0 without its destructors
    } ways[] = {{"an exit without destructors", 0}, {"Ctrl+C", SIGINT}, {"SIGTERM", SIGTERM}, {"SIGKILL", SIGKILL}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        std::fflush(nullptr);
        const pid_t helper = ::fork();
        ASSERT_GE(helper, 0);
        if (helper == 0) {
            ::close(fds[0]);
            RunHelper(fds[1], way.signal);
        }
        ::close(fds[1]);
        const pid_t child = ReadPid(fds[0]);
        ::close(fds[0]);
        if (way.signal != 0)
            ::kill(helper, way.signal);
        int status = 0;
        ASSERT_EQ(::waitpid(helper, &status, 0), helper);
        ASSERT_GT(child, 0) << "the helper started no child (status " << status << ")";
        if (way.signal != 0)
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == way.signal) << status;
        else
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

        // The orphaned child comes to this process (the subreaper): until
        // then waitpid knows no such child.
        const Clock::time_point start = Clock::now();
        pid_t ended = 0;
        while ((ended = ::waitpid(child, &status, WNOHANG)) != child && SecondsSince(start) < kBoundSeconds)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (ended != child) {
            ADD_FAILURE() << "the child outlived its test program";
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
            continue;
        }
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    }
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
}

} // namespace
