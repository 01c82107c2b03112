// Observing the program exit in a test.
//
// RunCapturingExit runs the body with an exit handler that throws ExitCalled
// instead of ending the process, and with the console captured. The outcome
// tells whether the body called platform::ProgramExit::Exit, with which code,
// and what it printed.
#pragma once

#include <functional>
#include <string>

namespace testsupport {

struct ExitCalled {
    int code;
};

struct ExitOutcome {
    bool exited = false;
    int code = -1;
    std::string console;
};

ExitOutcome RunCapturingExit(const std::function<void()>& body);

// Captures the console for the lifetime of the object.
class ConsoleCapture {
public:
    ConsoleCapture();
    ~ConsoleCapture();
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;
    const std::string& Text() const;
};

} // namespace testsupport
