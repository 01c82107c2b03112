// The test support's child processes (tests/support/ChildProgram.h) end with
// the test program that started them, however it ends.
//
// A helper process forked here plays the test program: it starts a child (a
// shell that says it runs and becomes a sleep of five minutes) through
// ChildProgram, passes the child's number on through a pipe once the child
// runs, and ends the way under test. This process, made the
// subreaper of what the helper leaves, takes the orphaned child's status:
// the child must end by SIGKILL within a bounded wait. The waits of the four
// ways together stay well inside the test's time limit, so that a failure
// prints its own message, and this process is no subreaper any more however
// the test leaves.
#include "tests/support/ChildProgram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <thread>

#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// The most each way waits, all its waits together (for the child's number,
// the helper's end and the child's end): the four ways stay well inside the
// test's time limit.
constexpr double kWaySeconds = 20;

// Waits for the process (a child of this one) to end until the time is up:
// its pid, else 0.
pid_t WaitUntil(pid_t pid, int& status, Clock::time_point deadline)
{
    pid_t ended = 0;
    while ((ended = ::waitpid(pid, &status, WNOHANG)) != pid && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return ended == pid ? pid : 0;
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
    if (!child.Start(options) || !child.WaitForOutput("running", kWaySeconds / 2))
        ::_exit(3);
    const pid_t pid = child.Pid();
    if (::write(out, &pid, sizeof pid) != static_cast<ssize_t>(sizeof pid))
        ::_exit(4);
    if (signal == 0)
        ::_exit(0);
    for (;;)
        ::pause();
}

// Reads the child's number from the pipe, waiting until the time is up.
pid_t ReadPid(int in, Clock::time_point deadline)
{
    pollfd p{in, POLLIN, 0};
    pid_t pid = -1;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (::poll(&p, 1, static_cast<int>(std::max<long long>(left, 0))) == 1 &&
        ::read(in, &pid, sizeof pid) != static_cast<ssize_t>(sizeof pid))
        pid = -1;
    return pid;
}

// This process as the subreaper of its orphaned descendants while the
// object lives: no longer once it ends, also when a failed assertion leaves
// the test.
class Subreaper {
public:
    Subreaper() : on_(::prctl(PR_SET_CHILD_SUBREAPER, 1) == 0) {}
    ~Subreaper()
    {
        if (on_)
            ::prctl(PR_SET_CHILD_SUBREAPER, 0);
    }
    Subreaper(const Subreaper&) = delete;
    Subreaper& operator=(const Subreaper&) = delete;
    bool On() const { return on_; }

private:
    bool on_;
};

TEST(ChildProgramTest, TheChildEndsWithTheTestProgramHoweverThatEnds)
{
    const Subreaper subreaper;
    ASSERT_TRUE(subreaper.On());
    const struct {
        const char* name;
        int signal; // 0: the helper exits with 0 without its destructors
    } ways[] = {{"an exit without destructors", 0}, {"Ctrl+C", SIGINT}, {"SIGTERM", SIGTERM}, {"SIGKILL", SIGKILL}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        const Clock::time_point deadline =
            Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kWaySeconds));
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
        const pid_t child = ReadPid(fds[0], deadline);
        ::close(fds[0]);
        if (way.signal != 0)
            ::kill(helper, way.signal);
        int status = 0;
        if (WaitUntil(helper, status, deadline) != helper) {
            ::kill(helper, SIGKILL);
            ::waitpid(helper, &status, 0);
            ADD_FAILURE() << "the helper did not end (status " << status << ")";
        }
        ASSERT_GT(child, 0) << "the helper started no child (status " << status << ")";
        if (way.signal != 0)
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == way.signal) << status;
        else
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

        // The orphaned child comes to this process (the subreaper): until
        // then waitpid knows no such child.
        if (WaitUntil(child, status, deadline) != child) {
            ADD_FAILURE() << "the child outlived its test program";
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
            continue;
        }
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    }
}

} // namespace
