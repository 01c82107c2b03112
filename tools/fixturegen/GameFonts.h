// The game's fonts of the demo sets (gfx\fnt\*.fnt), drawn from the console
// font tables (ConsoleFontTable.h) and written byte by byte in the font
// format: letters, digits and signs for codes 32..255.
//
//   desktop's fonts   one-colour shape glyphs (tag 1028) in colour 1, which
//                     the canvas's colour replaces: dpsmall, dpsmamon,
//                     nfont1a, nfont1b, std1 6 x 10; dpmedium, dpmedmon,
//                     std2 7 x 13; dplarge, std3 9 x 15
//   cockpit's fonts   cpit1ahc, cpit1bhc, cpit1chc: 16-bit run-length glyphs
//                     (tag 1044) in their own colour, 8 pixels high, 5
//                     wide (6 for the letters that fill the table's whole
//                     cell, so that a column stays between two letters)
//
// Codes 80h..FFh are those of code page 866, whose Cyrillic letters the
// programs' own Russian texts and the items' names use. The texts a
// sentence file, a mission description or a text field gives keep only
// code page 437's German letters ü ä Ä ö Ö Ü ß there (81h, 84h, 8Eh, 94h,
// 99h, 9Ah, E1h), which are Б Д О Ф Щ Ъ с in code page 866: a font shows
// one set or the other. The fonts that print the Russian texts (the
// depot's, the title's version line, the cockpit's) keep the Cyrillic
// letters; the fonts that print only German texts (the conversation
// window's, the notebook's, fight's intro, the monitor and standard fonts
// the programs print no Russian text in) carry the German letters there.
//
// The full stop, the colon and the semicolon have square dots of 2 x 2
// pixels, where the tables draw small plus signs (ConsoleFont::Ink).
//
// Some codes hold a picture of the programs' own:
//   E2h in the cockpit fonts   the Cyrillic т with its bar across the whole
//                              cell, so that a row of them (the help and
//                              briefing screens' rules) joins into a line
//   E2h in nfont1b             the save page's caret: two rows under the
//                              character it stands at
//   E3h..E6h, E7h..EAh in nfont1a   the task page's scroll buttons: an up
//                              arrow and a down arrow, four cells wide each
#pragma once

#include "tools/fixturegen/ConsoleFontTable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fixturegen {

enum class FontLetters { Russian, German };
enum class FontExtra { None, Caret, Arrows };

struct ShapeFont {
    const char* name; // the file name below gfx\fnt\ .
    const ConsoleFont& source;
    FontLetters letters;
    FontExtra extra;
};

// The desktop's fonts and the notebook's (the notebook's nfont1a is fight's
// intro font too).
const std::vector<ShapeFont>& ShapeFonts();
// The file of the shape font of that name; empty for another name.
std::vector<uint8_t> ShapeFontFile(const std::string& name);

// A cockpit font in the colour (a 5-6-5 pixel value).
std::vector<uint8_t> CockpitLetterFontFile(uint16_t colour);

inline constexpr uint8_t CaretCode = 0xE2;        // nfont1b
inline constexpr uint8_t RuleCode = 0xE2;         // the cockpit fonts
inline constexpr uint8_t FirstUpArrowCode = 0xE3; // nfont1a: E3h..E6h
inline constexpr uint8_t FirstDownArrowCode = 0xE7; // nfont1a: E7h..EAh
inline constexpr int ArrowCells = 4;

} // namespace fixturegen
