// Scripts for the tests of the install-script language: made from text as
// setup loads a file (a block of SETUP_Alloc with a NUL after the bytes),
// and run statement by statement with the lines they visit recorded.
#pragma once

#include "setup/messages/FatalError.h"
#include "setup/script/Executor.h"
#include "setup/script/Script.h"
#include "tests/setup/SetupTest.h"
#include "tests/support/ExitCapture.h"

#include <cstring>
#include <string>
#include <vector>

namespace setuptest {

inline Script MakeScript(const std::string& text)
{
    auto* buffer = static_cast<char*>(SETUP_Alloc(static_cast<std::uint32_t>(text.size() + 1)));
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
    Script script;
    SETUP_CleanScript(&script, buffer, static_cast<std::uint32_t>(text.size()));
    return script;
}

// The lines joined with CR LF after each.
inline std::string Lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

// The statement loop of the program, with the 0-based lines it executed.
struct Trace {
    std::vector<int> lines;
    int depth = 0;
    testsupport::ExitOutcome outcome; // a fatal error: exited with 255
};

inline Trace RunTraced(Script& script, int limit = 1000)
{
    Trace trace;
    trace.outcome = testsupport::RunCapturingExit([&] {
        int line = 0;
        while (line != -1 && limit-- > 0) {
            trace.lines.push_back(line);
            line = SETUP_ExecuteLine(&script, line, trace.depth);
        }
        if (trace.depth != 0)
            SETUP_FatalError(SETUP_ERR_EOF_IN_IF);
    });
    return trace;
}

// The bytes of a text written in UTF-8 in code page 437 (the letters the
// message tables use), from the code page's own chart.
inline std::string Cp437(const std::string& utf8)
{
    static const struct {
        const char* letter;
        char byte;
    } chart[] = {
        {"ü", '\x81'}, {"é", '\x82'}, {"â", '\x83'}, {"ä", '\x84'}, {"à", '\x85'}, {"ç", '\x87'},
        {"ê", '\x88'}, {"è", '\x8a'}, {"ï", '\x8b'}, {"î", '\x8c'}, {"Ä", '\x8e'}, {"É", '\x90'},
        {"ô", '\x93'}, {"ö", '\x94'}, {"û", '\x96'}, {"Ö", '\x99'}, {"Ü", '\x9a'}, {"á", '\xa0'},
        {"í", '\xa1'}, {"ó", '\xa2'}, {"ú", '\xa3'}, {"ñ", '\xa4'}, {"ß", '\xe1'},
    };
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        bool found = false;
        for (const auto& c : chart) {
            const std::size_t n = std::strlen(c.letter);
            if (utf8.compare(i, n, c.letter) == 0) {
                out += c.byte;
                i += n;
                found = true;
                break;
            }
        }
        if (!found)
            out += utf8[i++];
    }
    return out;
}

} // namespace setuptest
