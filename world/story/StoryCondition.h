// A story position: four signed 8-bit numbers, the area code, the station
// code, the room index and the person number. 0 in any of them is a
// wildcard. Person 20 is a room's own conversation (and, with room 0 in a
// query, a conversation that pulls the player into its room); person 99 a
// notebook message. Both match only themselves.
//
// Text form "%d/%d/%d/%d" (save games, the dialogue descriptions' Position):
// Parse reads the decimal digits of a number up to the first other
// character, skips exactly one character and reads the next number. Any
// single non-digit separates ("3/2/1/4" and "3 2 1 4" read alike); a
// two-character separator leaves an empty field, which is 0 ("12, 7, 3, 1"
// reads as 12/0/7/0); a sign is not part of a number. Each value keeps its
// low 8 bits.
//
// The original copied the digits without bound and skipped its one
// character also past the end of a short text; here parsing stops at the
// text's end, the numbers not reached are 0, and a number too long for 32
// bits is taken as the 32-bit extreme before its low 8 bits are kept.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct StoryCondition {
    static constexpr std::int8_t RoomConversation = 20;
    static constexpr std::int8_t NotebookMessage = 99;

    std::int8_t area = 0;
    std::int8_t station = 0;
    std::int8_t room = 0;
    std::int8_t person = 0;

    StoryCondition() = default;
    StoryCondition(std::int32_t a, std::int32_t s, std::int32_t r, std::int32_t p)
        : area(static_cast<std::int8_t>(a)), station(static_cast<std::int8_t>(s)),
          room(static_cast<std::int8_t>(r)), person(static_cast<std::int8_t>(p))
    {
    }

    void Clear() { area = station = room = person = 0; }
    void Parse(std::string_view text);
    // "%d/%d/%d/%d".
    std::string Format() const;

    static int Matches(const StoryCondition& a, const StoryCondition& b);
    static int Differs(const StoryCondition& a, const StoryCondition& b) { return Matches(a, b) ? 0 : 1; }

    bool operator==(const StoryCondition&) const = default;
};
