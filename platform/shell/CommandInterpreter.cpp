/*
 * Keeps the DOS environment's variables in one map shared by the whole process, and runs command
 * lines through the host shell. Execute maps the DOS current directory to a host directory through
 * the file system. It forks a child that runs "/bin/sh -c" with input from /dev/null and with
 * output and errors on one pipe, reads that pipe to its end, and then waits for the child. The
 * collected text goes to the console in one write and the file system's cache is cleared. Every
 * attempt, started or not, is appended to the log with its status.
 */
#include "platform/shell/CommandInterpreter.h"

#include "platform/files/Console.h"
#include "platform/files/FileSystem.h"

#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {

DosEnvironment& DosEnvironment::Instance()
{
    static DosEnvironment environment;
    return environment;
}

std::optional<std::string> DosEnvironment::Get(const std::string& name) const
{
    const auto it = variables_.find(name);
    if (it == variables_.end())
        return std::nullopt;
    return it->second;
}

void DosEnvironment::Set(const std::string& name, const std::string& value)
{
    variables_[name] = value;
}

void DosEnvironment::Unset(const std::string& name)
{
    variables_.erase(name);
}

void DosEnvironment::Reset()
{
    variables_.clear();
    // Reset reads the host variable on each call, so a change to GAME_COMSPEC between resets is
    // seen; an empty value counts as unset and leaves COMSPEC out.
    if (const char* comspec = std::getenv("GAME_COMSPEC"); comspec != nullptr && *comspec != '\0')
        variables_["COMSPEC"] = comspec;
}

CommandInterpreter& CommandInterpreter::Instance()
{
    static CommandInterpreter interpreter;
    return interpreter;
}

int CommandInterpreter::Execute(const std::string& interpreter, const std::string& commandLine)
{
    FileSystem& files = FileSystem::Instance();
    Run run;
    run.interpreter = interpreter;
    run.command = commandLine;
    std::string hostDirectory = ".";
    // With no current drive (0), or when the current directory cannot be read, the shell runs in
    // the host's working directory "."; otherwise the DOS directory must resolve to an existing
    // host directory, or the run is logged with -1 and nothing starts.
    if (files.CurrentDrive() != 0 && files.CurrentDirectory(run.directory)) {
        const std::optional<std::string> host = files.Resolve(run.directory, PathUse::Existing);
        if (!host) {
            run.status = -1;
            log_.push_back(run);
            return -1;
        }
        hostDirectory = *host;
    }

    int output[2];
    // O_CLOEXEC keeps both pipe ends out of the exec'd shell; dup2 does not copy that flag, so
    // only the duplicates on descriptors 1 and 2 survive into it.
    if (::pipe2(output, O_CLOEXEC) != 0) {
        run.status = -1;
        log_.push_back(run);
        return -1;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        // Only calls that are safe after a fork until the shell runs.
        const int input = ::open("/dev/null", O_RDONLY);
        // Any failed setup step or a failed exec ends the child with 127, which the caller then
        // receives as the command's status, not as -1.
        if (input < 0 || ::dup2(input, 0) < 0 || ::dup2(output[1], 1) < 0 || ::dup2(output[1], 2) < 0 ||
            ::chdir(hostDirectory.c_str()) != 0)
            ::_exit(127);
        ::execl("/bin/sh", "sh", "-c", commandLine.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(output[1]);
    // The write end is closed before fork's result is checked, on both paths; with a child
    // running, the read below only reaches end of file once every write end, the child's included,
    // is closed.
    if (child < 0) {
        ::close(output[0]);
        run.status = -1;
        log_.push_back(run);
        return -1;
    }
    // What the command writes goes to the console, as on the DOS screen.
    std::string text;
    char buffer[4096];
    // Reads until end of file, retrying reads a signal interrupted; any other error ends the loop
    // with what was read. The whole output is held, so the console sees it only after the command
    // ends.
    for (;;) {
        const ssize_t n = ::read(output[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(output[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!text.empty())
        Console::Write(text);
    // A child ended by a signal gives -1, the same as a command that could not start; "exit 3"
    // gives 3.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // The files the command made are new to the directory listings.
    files.Cache().Clear();
    log_.push_back(run);
    return run.status;
}

} // namespace platform
