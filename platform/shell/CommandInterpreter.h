// The DOS environment and the command interpreter (DOS function 4Bh, load
// and execute, as the run-time's spawn calls it for COMSPEC /C).
//
// The environment holds the variables DOS hands every program; the one the
// programs read is COMSPEC, the command interpreter's name. It is a setting
// of the stand-in machine (GAME_COMSPEC; unset: none, and the programs fall
// back to COMMAND.COM as DOS programs do).
//
// There is no DOS command interpreter here: a command line is run by the
// host's shell, as the one argument of "/bin/sh -c", in the host directory
// that plays the current DOS drive's current directory (the host's working
// directory when no DOS drive is current), with no input (/dev/null) and its
// output written to the machine's console. The callers hand over command
// lines of their own (an install script's words), never text a player
// typed. The caller waits until the command ends, as under DOS; every run is
// kept in a log for the tests.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class DosEnvironment {
public:
    static DosEnvironment& Instance();
    // The variable's value; nothing when it is not set. Names are upper
    // case in DOS; the lookup is exact.
    std::optional<std::string> Get(const std::string& name) const;
    void Set(const std::string& name, const std::string& value);
    void Unset(const std::string& name);
    // Empty again, then COMSPEC from GAME_COMSPEC when that is set.
    void Reset();

private:
    DosEnvironment() = default;
    std::map<std::string, std::string> variables_;
};

class CommandInterpreter {
public:
    static CommandInterpreter& Instance();

    struct Run {
        std::string interpreter; // the DOS program named (COMSPEC)
        std::string command;     // the command line after "/C"
        std::string directory;   // the DOS current directory it ran in ("C:\GAME")
        int status = 0;          // the host shell's exit status, -1 when it could not run
    };

    // Loads and runs the interpreter with "/C" and the command line and
    // waits for it: its exit status (0-255), or -1 when it could not be
    // started (DOS: the load failed).
    int Execute(const std::string& interpreter, const std::string& commandLine);

    const std::vector<Run>& Log() const { return log_; }
    void Reset() { log_.clear(); }

private:
    CommandInterpreter() = default;
    std::vector<Run> log_;
};

} // namespace platform
