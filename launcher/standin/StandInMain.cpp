// launcher_standin: a stand-in for desktop or fight in the launcher's tests.
// Started under the name of the program it stands for (a link named
// "desktop" or "fight"), it appends "<name> <argument>" to launch.log in the
// current directory and ends with the first code of <name>.codes there
// (one code a line), which it takes off the list; 0 when the list is empty.
//
// A line "wait N" has it run until it is stopped, as the programs do: it
// catches SIGINT, SIGTERM and SIGHUP once, writes its process id to
// <name>.pid, waits, and once stopped takes 0.3 s for its ordered stop,
// appends "<name> stopped by <signal number>" to launch.log and ends with N.
// A second stop ends it at once: stricter than the programs (NoteSignal in
// platform/machine/ProgramExit.cpp), so that a test sees a stop the launcher
// sends it twice.
#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <time.h>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t gStop = 0;

void NoteStop(int signal)
{
    gStop = signal;
}

int WaitForStop(const std::string& name, int code)
{
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    sigaddset(&stops, SIGHUP);
    sigset_t before;
    sigprocmask(SIG_BLOCK, &stops, &before);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction action {};
        action.sa_handler = NoteStop;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        sigaction(signal, &action, nullptr);
    }
    {
        const std::string temporary = name + ".pid.new";
        std::ofstream(temporary) << ::getpid() << '\n';
        std::rename(temporary.c_str(), (name + ".pid").c_str());
    }
    sigset_t waiting = before;
    sigdelset(&waiting, SIGINT);
    sigdelset(&waiting, SIGTERM);
    sigdelset(&waiting, SIGHUP);
    while (gStop == 0)
        sigsuspend(&waiting);
    const int stop = gStop;
    // The ordered stop takes its time, with the stops let in.
    sigprocmask(SIG_SETMASK, &waiting, nullptr);
    timespec rest{0, 300000000};
    while (nanosleep(&rest, &rest) != 0) {
    }
    std::ofstream("launch.log", std::ios::app) << name << " stopped by " << stop << '\n';
    return code;
}

} // namespace

int main(int argc, char** argv)
{
    std::string name = argv[0];
    if (const std::size_t slash = name.find_last_of('/'); slash != std::string::npos)
        name = name.substr(slash + 1);
    {
        std::ofstream log("launch.log", std::ios::app);
        log << name << ' ' << (argc > 1 ? argv[1] : "") << '\n';
    }
    std::vector<std::string> lines;
    {
        std::ifstream in(name + ".codes");
        std::string line;
        while (std::getline(in, line))
            if (!line.empty())
                lines.push_back(line);
    }
    if (lines.empty())
        return 0;
    std::ofstream out(name + ".codes", std::ios::trunc);
    for (std::size_t i = 1; i < lines.size(); ++i)
        out << lines[i] << '\n';
    out.close();
    const std::string& first = lines.front();
    if (first.rfind("wait ", 0) == 0)
        return WaitForStop(name, std::stoi(first.substr(5)));
    return std::stoi(first);
}
