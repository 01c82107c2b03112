// Reads arbitrary bytes as a mission description, dat\MISSION\f.des, and
// cuts its B, P and S parts. Every count must stay within its slots, every
// line must end with its zero within 50 characters and hold only the
// characters a line keeps (printable ASCII and the seven code page 437
// letters). The cutter is also run on its own with fewer slots, down to
// none, where it must write nothing.
#include "fuzz/FuzzInput.h"
#include "mission/shared/Mission.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace {

bool Kept(unsigned char c)
{
    return (c >= 0x20 && c <= 0x7E) || c == 0x81 || c == 0x84 || c == 0x8E || c == 0x94 || c == 0x99 ||
           c == 0x9A || c == 0xE1;
}

void CheckLine(const char* line)
{
    const std::size_t length = strnlen(line, Mission::LineLength + 1);
    if (length > static_cast<std::size_t>(Mission::LineLength))
        __builtin_trap();
    for (std::size_t i = 0; i < length; ++i)
        if (!Kept(static_cast<unsigned char>(line[i])))
            __builtin_trap();
}

void CheckPart(std::int32_t count, int slots, const Mission& mission, const char* (Mission::*line)(int) const)
{
    if (count < 0 || count > slots)
        __builtin_trap();
    for (int i = 0; i < count; ++i)
        CheckLine((mission.*line)(i));
}

} // namespace

int FuzzOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzinput::ScratchTree tree("mission", "dat/MISSION");
    if (!tree)
        return 0;
    tree.Write("dat/MISSION/f.des", data, size);
    Mission mission;
    mission.ParseDescription("f");
    CheckPart(mission.BLineCount(), Mission::BLineSlots, mission, &Mission::BLine);
    CheckPart(mission.PLineCount(), Mission::PLineSlots, mission, &Mission::PLine);
    CheckPart(mission.SLineCount(), Mission::SLineSlots, mission, &Mission::SLine);

    // The cutter alone, with 0 to 3 slots between two guard lines that must
    // stay untouched.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (int slots = 0; slots <= 3; ++slots) {
        std::array<Mission::Line, 5> lines{};
        for (Mission::Line& l : lines)
            l.fill('g');
        const std::int32_t count = Mission::CutPart(text, "[B]", lines.data() + 1, slots);
        if (count < 0 || count > slots)
            __builtin_trap();
        for (int i = 0; i < count; ++i)
            CheckLine(lines[static_cast<std::size_t>(i) + 1].data());
        for (const std::size_t guard : {std::size_t{0}, static_cast<std::size_t>(slots) + 1})
            for (const char c : lines[guard])
                if (c != 'g')
                    __builtin_trap();
    }
    return 0;
}
