#include "mission/shared/Mission.h"

#include "base/description/DescriptionReader.h"
#include "base/files/DirectoryTable.h"
#include "base/files/File.h"
#include "mission/shared/DataName.h"

#include <cerrno>
#include <string>
#include <vector>

namespace {

constexpr int kDataDirectory = 3; // "dat\"

// The characters a line keeps: printable ASCII and the code page 437
// letters of German.
bool Kept(unsigned char c)
{
    if (c >= 0x20 && c <= 0x7E)
        return true;
    switch (c) {
    case 0x81: case 0x84: case 0x8E: case 0x94: case 0x99: case 0x9A: case 0xE1:
        return true;
    default:
        return false;
    }
}

bool Visible(unsigned char c)
{
    return c != ' ' && Kept(c);
}

} // namespace

Mission::Mission() = default;
Mission::~Mission() = default;

std::int32_t Mission::CutPart(std::string_view text, std::string_view tag, Line* lines, int slots)
{
    const std::size_t at = text.find(tag);
    if (at == std::string_view::npos)
        return 0;
    const std::size_t open = text.find('{', at + tag.size());
    const std::size_t close = text.find('}', at + tag.size());
    if (open == std::string_view::npos || close == std::string_view::npos || close < open)
        return 0;
    std::size_t first = open + 1;
    std::size_t end = close; // one past the last character of the part
    while (first < end && !Visible(static_cast<unsigned char>(text[first])))
        ++first;
    while (end > first && !Visible(static_cast<unsigned char>(text[end - 1])))
        --end;

    std::int32_t count = 0;
    int length = 0;
    if (slots > 0)
        lines[0].fill('\0');
    for (std::size_t i = first; i < end; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            ++count;
            length = 0;
            if (count < slots)
                lines[count].fill('\0');
            continue;
        }
        if (count < slots && length < LineLength && Kept(c))
            lines[count][length++] = static_cast<char>(c);
    }
    ++count;
    return count < slots ? count : slots;
}

TextString Mission::PathOf(const char* name)
{
    return DirectoryTable::Entry(kDataDirectory) + "MISSION\\" + name + ".des";
}

int Mission::ParseDescription(const char* name)
{
    return Parse(name, false);
}

int Mission::ParseRequiredDescription(const char* name)
{
    return Parse(name, true);
}

int Mission::Parse(const char* name, bool required)
{
    name_ = name;
    const TextString path = PathOf(name_.CStr());
    // A name that would leave the mission directory (a drive, a leading
    // backslash, a ".." part) reads as a missing file: every field empty.
    if (!IsInsideName(name_.View())) {
        if (required)
            File::Fatal(File::Error::Open, path.CStr(), ENOENT);
        dramaturgy_ = "";
        areaMapName_ = "";
        bCount_ = pCount_ = sCount_ = 0;
        return 1;
    }
    DescriptionReader reader;
    if (required) {
        // Every mission description has [Mission]: one that does not load,
        // or loads without it (empty, noise, cut before it), is no mission
        // description. The scenario fight plays is the one key a program
        // that hands the mission on cannot do without; a file cut before it,
        // inside the key or just after its "=" is named with the key.
        reader.LoadRequired(path.CStr(), "Mission");
        reader.RequireKey("Dramaturgy");
    } else {
        reader.Load(path.CStr());
        reader.SelectSection("Mission");
    }
    dramaturgy_ = reader.GetString("Dramaturgy", "Mission::ParseDescription no Dramaturgy found");
    // The scenario's name on the description's last line without a line
    // end may be what a cut left of a longer one: when no scenario opens
    // under it, the description is named with the key here, where fight
    // named the scenario the part left makes up ("vfx\scenario\sc.des").
    if (required)
        reader.RequireFileName("Dramaturgy",
                               (DirectoryTable::Entry(0) + "scenario\\" + dramaturgy_ + ".des").CStr());
    reader.SelectSection("AreaMap");
    areaMapName_ = reader.GetString("Name", "Mission::ParseDescription no AreaMap Name found");
    if (reader.Get("X", DescriptionReader::Integer))
        point_.refx = reader.IntegerValue();
    if (reader.Get("Y", DescriptionReader::Integer))
        point_.refy = reader.IntegerValue();

    bCount_ = pCount_ = sCount_ = 0;
    if (!File::Exists(path.CStr()))
        return 1;
    const std::int32_t size = File::Size(path.CStr());
    std::vector<char> bytes(size > 0 ? static_cast<std::size_t>(size) : 0);
    if (!bytes.empty()) {
        File file;
        file.Open(path.CStr());
        if (!file.ReadBlock(bytes.data(), bytes.size()))
            bytes.clear();
        file.Close();
    }
    const std::string_view text(bytes.data(), bytes.size());
    bCount_ = CutPart(text, "[B]", bLines_.data(), BLineSlots);
    pCount_ = CutPart(text, "[P]", pLines_.data(), PLineSlots);
    sCount_ = CutPart(text, "[S]", sLines_.data(), SLineSlots);
    return 1;
}
