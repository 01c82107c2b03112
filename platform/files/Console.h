// Console output of the stand-in machine.
//
// In text mode the programs print their messages on the console; here that is
// the host's standard output. Tests switch the console into capture mode, in
// which the text is collected instead of written, so that a message can be
// compared with what the program should have printed.
//
// The text screen: a fatal error path that has returned to text mode begins
// one (ProgramExit::BeginFatalMessage), and from then on the console keeps
// what is written (written or captured as ever) as the text that screen
// shows, for a window that shows it when the program ends
// (Machine::HoldMessage).
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

class Console {
public:
    // printf-style output.
    static void Print(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void PrintV(const char* format, std::va_list args);

    // Raw output of the bytes as they are (code page texts stay bytes).
    static void Write(std::string_view text);

    // Capture mode: from BeginCapture on, output is collected (and not
    // written) until EndCapture, which returns everything collected.
    static void BeginCapture();
    static std::string EndCapture();
    static bool Capturing();
    static const std::string& Captured();

    // The text screen: BeginTextScreen starts it empty, EndTextScreen ends
    // it (and gives it up); TextScreen is what was written in between, at
    // most TextScreenLimit bytes (the last ones: a screen shows the last
    // lines written).
    static constexpr std::size_t TextScreenLimit = 65536;
    static void BeginTextScreen();
    static void EndTextScreen();
    static bool TextScreenOn();
    static const std::string& TextScreen();

    // Pushes buffered output to the host (the exit path calls it).
    static void Flush();
};

} // namespace platform
