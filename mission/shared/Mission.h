// The description of one mission as players read it: the scenario it plays
// (its dramaturgy), the area map on which it lies with its point there, and
// three blocks of text cut into display lines, the B, P and S parts. fight
// shows it on its intro and briefing screens; desktop uses the same class for
// the missions it offers at stations, in areas and in training. A mission is
// named after its file, "dat\MISSION\<name>.des".
//
// The file is at once a description file (sections [Mission] with
// Dramaturgy and [AreaMap] with Name, X and Y) and a text in which each part
// is its tag "[B]", "[P]" or "[S]" followed somewhere by a block in braces.
// A part's text runs from its first to its last visible character inside
// the braces; it is cut at line feeds into lines that keep the printable
// ASCII characters and the code page 437 umlauts and sharp s (81h, 84h,
// 8Eh, 94h, 99h, 9Ah, E1h), at most 50 of them; everything else is dropped.
//
// Choices where the original left things open or went wrong:
// - A part with more lines than its slots keeps its first lines (32 for B,
//   16 for P and S); nothing is written past them.
// - The visible characters that bound a part are the non-blank characters a
//   line keeps (so a block may begin with an umlaut, and blanks before the
//   closing brace are not part of the text).
// - The map point of a file without X or Y keeps 0 for the missing value.
// - A name with a drive, a leading backslash or a ".." part (it would leave
//   the mission directory) reads as a missing file.
#pragma once

#include "base/strings/TextString.h"
#include "engine3d/math/SOB_TerrainReference.h"

#include <array>
#include <cstdint>
#include <string_view>

class Mission {
public:
    static constexpr int LineLength = 50;
    static constexpr int BLineSlots = 32;
    static constexpr int PLineSlots = 16;
    static constexpr int SLineSlots = 16;

    using Line = std::array<char, LineLength + 1>; // zero-terminated

    // Empty strings, point (0, 0), no lines.
    Mission();
    ~Mission();

    // Fills the mission from "dat\MISSION\" + name + ".des"; a missing file
    // leaves every field empty. Always 1.
    int ParseDescription(const char* name);
    // ParseDescription for the program that hands the mission to fight or
    // shows it (desktop): a description that cannot give the mission ends
    // the program with the file layer's error naming it, as a missing data
    // file does (text mode, exit code 0), and the mission goes no further.
    // A missing file (or a name that would leave the mission directory) is
    // the open error ("FILE OPEN ERROR: dat\MISSION\m01.des ERRNO: 2"); one
    // that opens but is no mission description (empty, noise, a line over
    // 250 characters, an empty section name, no [Mission]: cut before it)
    // the size error ("FILE SIZE ERROR: dat\MISSION\m01.des ERRNO: 22"); a
    // [Mission] without Dramaturgy, or with an empty one (cut before the
    // key or inside it), the key error naming the description, the section
    // and the key ("FILE KEY ERROR: dat\MISSION\m01.des [Mission]
    // Dramaturgy"). (The original went on with an empty dramaturgy, wrote
    // it into the hand-over file, and fight failed on that file.) The rest
    // reads as ParseDescription reads it: a file cut after the dramaturgy
    // keeps the area map's name the reader gives, the point 0 for a missing
    // X or Y, and no lines for a part that is not there. Always 1.
    int ParseRequiredDescription(const char* name);
    // The description's path for the name: "dat\MISSION\" + name + ".des"
    // (for a reader that checks a name another description gives before
    // the mission is read).
    static TextString PathOf(const char* name);

    const TextString& Dramaturgy() const { return dramaturgy_; }
    const TextString& AreaMapName() const { return areaMapName_; }
    const TextString& Name() const { return name_; }
    const SOB_TerrainReference& AreaMapPoint() const { return point_; }

    std::int32_t BLineCount() const { return bCount_; }
    std::int32_t PLineCount() const { return pCount_; }
    std::int32_t SLineCount() const { return sCount_; }
    const char* BLine(int i) const { return (i >= 0 && i < bCount_) ? bLines_[i].data() : ""; }
    const char* PLine(int i) const { return (i >= 0 && i < pCount_) ? pLines_[i].data() : ""; }
    const char* SLine(int i) const { return (i >= 0 && i < sCount_) ? sLines_[i].data() : ""; }

    // Cuts the part of the tag out of the text into at most slots lines;
    // returns the line count.
    static std::int32_t CutPart(std::string_view text, std::string_view tag, Line* lines, int slots);

private:
    int Parse(const char* name, bool required);

    TextString dramaturgy_;
    TextString areaMapName_;
    TextString name_;
    SOB_TerrainReference point_;
    std::array<Line, BLineSlots> bLines_{};
    std::int32_t bCount_ = 0;
    std::array<Line, PLineSlots> pLines_{};
    std::int32_t pCount_ = 0;
    std::array<Line, SLineSlots> sLines_{};
    std::int32_t sCount_ = 0;
};
