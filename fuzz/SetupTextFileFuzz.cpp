// Arbitrary bytes as a text file for setup's viewer: loaded and cut into
// lines, every line cut to the viewer's 38 characters, and the viewer's
// paging over it. Every line must stay inside the buffer.
#include "fuzz/FuzzInput.h"
#include "setup/dialogs/Dialogs.h"
#include "setup/messages/FatalError.h"

#include "platform/files/Console.h"

#include <cstdint>
#include <cstring>

int FuzzOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzinput::ScratchInput input("SetupTextFile", data, size);
    if (!input)
        return 0;
    platform::Console::BeginCapture();
    SETUP_FreeAll();
    try {
        SetupTextFile text;
        SETUP_LoadTextFile(&text, input.Path());
        int top = 0;
        for (int line = 0; line < text.lineCount; ++line) {
            char* start = text.buffer + text.lines[line];
            if (std::strlen(start) > static_cast<std::size_t>(SETUP_VIEWER_LINE_LENGTH))
                start[SETUP_VIEWER_LINE_LENGTH] = '\0';
            int page = 0, pages = 0;
            top = SETUP_ViewerTop(top, line % 4, text.lineCount);
            SETUP_ViewerPage(top, text.lineCount, page, pages);
        }
        SETUP_FreeTextFile(&text);
    } catch (...) {
        SETUP_FreeAll();
        platform::Console::EndCapture();
        throw;
    }
    SETUP_FreeAll();
    platform::Console::EndCapture();
    return 0;
}
