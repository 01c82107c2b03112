/*
 * Runs test code with the program exit turned into an ExitCalled exception and the console
 * captured, then restores the previous exit handler and any capture already running.
 */
#include "tests/support/ExitCapture.h"

#include "platform/files/Console.h"
#include "platform/machine/ProgramExit.h"

namespace testsupport {

ExitOutcome RunCapturingExit(const std::function<void()>& body)
{
    ExitOutcome outcome;
    const bool wasCapturing = platform::Console::Capturing();
    // An outer capture's text is kept so it can be rewritten into a fresh capture once the body's
    // own capture has ended.
    const std::string earlier = wasCapturing ? platform::Console::Captured() : std::string();
    platform::ProgramExit::Handler previous =
        platform::ProgramExit::SetHandler([](int code) { throw ExitCalled{code}; });
    platform::Console::BeginCapture();
    try {
        body();
    } catch (const ExitCalled& exit) {
        outcome.exited = true;
        outcome.code = exit.code;
    } catch (...) {
        outcome.console = platform::Console::EndCapture();
        platform::ProgramExit::SetHandler(std::move(previous));
        throw;
    }
    outcome.console = platform::Console::EndCapture();
    platform::ProgramExit::SetHandler(std::move(previous));
    if (wasCapturing) {
        platform::Console::BeginCapture();
        platform::Console::Write(earlier);
    }
    return outcome;
}

ConsoleCapture::ConsoleCapture()
{
    platform::Console::BeginCapture();
}

ConsoleCapture::~ConsoleCapture()
{
    platform::Console::EndCapture();
}

const std::string& ConsoleCapture::Text() const
{
    return platform::Console::Captured();
}

} // namespace testsupport
