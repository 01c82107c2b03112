#include "launcher/Launcher.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <unistd.h>

extern char** environ;

namespace launcher {

const char* ProgramName(Program program)
{
    return program == Program::Fight ? "fight" : "desktop";
}

Next After(Program program, int code)
{
    Next next;
    // The codes of a program that did not start: no VESA BIOS, no mouse
    // driver (desktop's check), no display mode.
    next.notStarted = code == 101 || code == 110 || (program == Program::Desktop && code == 102);
    auto go = [&next](Program p, const char* word) {
        next.end = false;
        next.start = Start{p, word};
    };
    if (program == Program::Desktop) {
        if (code == 2)
            go(Program::Fight, "lizl");
        else if (code != 0)
            next.unexpected = true;
        return next;
    }
    switch (code) {
    case 1:
        go(Program::Desktop, "warm");
        break;
    case 2:
        go(Program::Fight, "lizl");
        break;
    case 3:
        break;
    case 4:
        go(Program::Desktop, "autosave");
        break;
    default:
        next.unexpected = true;
        break;
    }
    return next;
}

int Run(const Options& options, const StartFunction& start, std::string& output)
{
    Start current = options.first;
    for (int starts = 1;; ++starts) {
        const char* name = ProgramName(current.program);
        output += "launcher: ";
        output += name;
        output += " ";
        output += current.word;
        output += "\n";
        const std::string& path = current.program == Program::Fight ? options.fight : options.desktop;
        const int code = start(path, {current.word});
        if (code < 0) {
            output += std::string("launcher: ") + name + " could not be started (" + path + ")\n";
            return 1;
        }
        const Next next = After(current.program, code);
        // The run's last line names the program that ended it and its code.
        const std::string ended = std::string("launcher: ") + name + " ended with exit code " + std::to_string(code);
        if (next.unexpected || next.end) {
            output += ended + "\n";
            if (!next.unexpected)
                return 0;
            return next.notStarted ? code : 1;
        }
        if (options.maxStarts > 0 && starts >= options.maxStarts) {
            output += ended + ", stopped after " + std::to_string(starts) + " starts\n";
            return 1;
        }
        current = next.start;
    }
}

std::string FindProgram(const std::string& name, const std::string& ownDirectory)
{
    if (!ownDirectory.empty()) {
        const std::string beside = ownDirectory + "/" + name;
        if (::access(beside.c_str(), X_OK) == 0)
            return beside;
    }
    return "./" + name;
}

std::string OwnDirectory()
{
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : self.parent_path().string();
}

int StartProcess(const std::string& path, const std::vector<std::string>& arguments)
{
    std::vector<std::string> strings;
    strings.push_back(path);
    strings.insert(strings.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& s : strings)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

} // namespace launcher
