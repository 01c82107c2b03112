/*
 * Keeps all console state in one function-local static that every method shares: a capture buffer
 * and a text-screen buffer, each with an on flag. Print and PrintV format text and pass it to
 * Write. Write appends the text to the screen buffer when that is on, then either collects it
 * while capturing or writes it to stdout. The Begin and End pairs switch these paths on and off
 * and empty their buffers.
 */
#include "platform/files/Console.h"

#include <cstdio>
#include <vector>

namespace platform {

namespace {

struct ConsoleState {
    bool capturing = false;
    std::string captured;
    bool screenOn = false;
    std::string screen;
};

ConsoleState& State()
{
    static ConsoleState state;
    return state;
}

} // namespace

void Console::Print(const char* format, ...)
{
    std::va_list args;
    va_start(args, format);
    PrintV(format, args);
    va_end(args);
}

void Console::PrintV(const char* format, std::va_list args)
{
    // Formats twice: first into nothing to learn the length, on a copy because a va_list can be
    // used only once, then into a buffer one byte longer for the closing zero.
    std::va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // Empty output, or a formatting error (negative n), writes nothing.
    if (n <= 0)
        return;
    std::vector<char> text(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(text.data(), text.size(), format, args);
    Write(std::string_view(text.data(), static_cast<std::size_t>(n)));
}

void Console::Write(std::string_view text)
{
    ConsoleState& state = State();
    if (state.screenOn) {
        state.screen.append(text);
        // Only the last TextScreenLimit bytes stay: at 65540 bytes the first 4 are erased.
        if (state.screen.size() > TextScreenLimit)
            state.screen.erase(0, state.screen.size() - TextScreenLimit);
    }
    // The screen takes the text before this check, so captured text reaches it as well.
    if (state.capturing) {
        state.captured.append(text);
        return;
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
    // The DOS console shows text at once; here a finished line reaches a
    // pipe (a launcher, a log) at once too.
    if (text.find('\n') != std::string_view::npos)
        std::fflush(stdout);
}

void Console::BeginCapture()
{
    ConsoleState& state = State();
    state.capturing = true;
    state.captured.clear();
}

std::string Console::EndCapture()
{
    ConsoleState& state = State();
    state.capturing = false;
    std::string text;
    // The swap hands the text back and leaves the buffer empty for the next capture.
    text.swap(state.captured);
    return text;
}

bool Console::Capturing()
{
    return State().capturing;
}

const std::string& Console::Captured()
{
    return State().captured;
}

void Console::BeginTextScreen()
{
    ConsoleState& state = State();
    state.screenOn = true;
    state.screen.clear();
}

void Console::EndTextScreen()
{
    ConsoleState& state = State();
    state.screenOn = false;
    state.screen.clear();
    // Frees the up to 64 KB the screen held.
    state.screen.shrink_to_fit();
}

bool Console::TextScreenOn()
{
    return State().screenOn;
}

const std::string& Console::TextScreen()
{
    return State().screen;
}

void Console::Flush()
{
    std::fflush(stdout);
}

} // namespace platform
