// Loads arbitrary bytes as setup's install script and takes every line
// apart as the executor would: its token, its label, its arguments (quoted
// and plain), an integer argument, the IF depth at it and the skip of a
// block from it. A fatal error of one line (an open quote, a statement too
// long for the argument room, a bad integer) ends that line's work only. The
// loader must keep every line inside the buffer, and the splitter must never
// write past its copy of the line or its table.
#include "fuzz/FuzzInput.h"
#include "setup/messages/FatalError.h"
#include "setup/script/Executor.h"
#include "setup/script/Script.h"

#include "platform/files/Console.h"

#include <cstdint>

namespace {

// The fatal output goes to a captured console, not to the fuzzer's.
class QuietConsole {
public:
    QuietConsole() { platform::Console::BeginCapture(); }
    ~QuietConsole() { platform::Console::EndCapture(); }
    QuietConsole(const QuietConsole&) = delete;
    QuietConsole& operator=(const QuietConsole&) = delete;
};

// Gives the run's blocks back however it ends.
class Blocks {
public:
    Blocks() { SETUP_FreeAll(); }
    ~Blocks() { SETUP_FreeAll(); }
    Blocks(const Blocks&) = delete;
    Blocks& operator=(const Blocks&) = delete;
};

template <class Body>
void Line(const Body& body)
{
    try {
        body();
    } catch (const fuzzinput::ProgramEnded&) {
    }
}

} // namespace

int FuzzOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzinput::ScratchInput input("SetupScript", data, size);
    if (!input)
        return 0;
    QuietConsole quiet;
    Blocks blocks;
    Script script;
    SETUP_LoadScript(&script, input.Path());
    for (int line = 0; line < script.lineCount; ++line) {
        const int token = SETUP_FindToken(&script, line);
        const char* text = SETUP_LineText(&script, line);
        if (text[0] == ':')
            SETUP_FindLabel(&script, text + 1);
        if (token <= 0)
            continue;
        Line([&] {
            const int count = SETUP_SplitArguments(&script, line);
            for (int i = 1; i < count; ++i)
                SETUP_FindLabel(&script, SETUP_Arguments.args[i]);
            if (count > 1)
                SETUP_ParseInteger(SETUP_Arguments.args[1], line);
        });
        if (line % 16 == 0)
            SETUP_IfDepthAt(&script, line);
        if (token >= SETUP_TOKEN_IF_EXISTS && token <= SETUP_TOKEN_ELSE)
            Line([&] { SETUP_SkipBlock(&script, line, token == SETUP_TOKEN_ELSE ? SETUP_TOKEN_ENDIF : SETUP_TOKEN_ELSE); });
    }
    return 0;
}
