#include "setup/kit/Text.h"

#include <cstring>

namespace {

// A word of the text being drawn: where it starts and how many characters
// it has.
struct Word {
    const char* start = nullptr;
    int length = 0;
};

// Draws the word with every '_' as a blank, in pieces of a bounded buffer.
void DrawWord(OPM* map, const Word& word, int x, int y, std::uint8_t colour)
{
    char piece[64];
    for (int done = 0; done < word.length;) {
        int n = 0;
        while (n < static_cast<int>(sizeof piece) - 1 && done + n < word.length) {
            const char c = word.start[done + n];
            piece[n++] = c == '_' ? ' ' : c;
        }
        piece[n] = '\0';
        OPM_Text(map, piece, x + done * SETUP_CHAR_WIDTH, y, colour);
        done += n;
    }
}

} // namespace

int SETUP_TextWidth(const char* text)
{
    return static_cast<int>(std::strlen(text)) * SETUP_CHAR_WIDTH;
}

int SETUP_DrawText(const char* text, std::uint8_t colour, OPM* map, int x1, int y1, int x2, int y2)
{
    if (x1 >= x2 || y1 + SETUP_LINE_HEIGHT >= y2)
        return 0;
    int x = x1;
    int y = y1;
    Word word{text, 0};
    bool joined = false;
    for (const char* p = text;; ++p) {
        const char c = *p;
        if (c != ' ' && c != '~' && c != '\0' && c != '\n') {
            ++word.length;
            continue;
        }
        const bool previousJoined = joined;
        joined = c == '~';
        const int width = word.length * SETUP_CHAR_WIDTH;
        // A word that no line of the box can hold.
        if (width + (joined ? SETUP_CHAR_WIDTH : 0) > x2 - x1 - 1)
            return 0;
        const bool needsBlank = x != x1 && !previousJoined;
        if (width + (needsBlank ? SETUP_CHAR_WIDTH : 0) > x2 - x - 1) {
            // The line is full; a word broken at a '~' gets its hyphen.
            if (previousJoined)
                OPM_Text(map, "-", x, y, colour);
            x = x1;
            y += SETUP_LINE_HEIGHT;
            if (y >= y2 - SETUP_LINE_HEIGHT)
                return 0;
        }
        if (x != x1 && !previousJoined) {
            OPM_Text(map, " ", x, y, colour);
            x += SETUP_CHAR_WIDTH;
        }
        DrawWord(map, word, x, y, colour);
        x += width;
        if (c == '\n') {
            x = x1;
            y += SETUP_LINE_HEIGHT;
            if (y >= y2 - SETUP_LINE_HEIGHT)
                return 0;
        }
        if (c == '\0')
            return 1;
        word = Word{p + 1, 0};
    }
}

int SETUP_DrawCentredText(const char* text, std::uint8_t colour, OPM* map, int x1, int y1, int x2, int y2)
{
    return SETUP_DrawText(text, colour, map, (x1 + x2) / 2 - SETUP_TextWidth(text) / 2, y1, x2, y2);
}
