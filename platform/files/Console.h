// Console output of the stand-in machine.
//
// In text mode the programs print their messages on the console; here that is
// the host's standard output. Tests switch the console into capture mode, in
// which the text is collected instead of written, so that a message can be
// compared with what the program should have printed.
#pragma once

#include <cstdarg>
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

    // Pushes buffered output to the host (the exit path calls it).
    static void Flush();
};

} // namespace platform
