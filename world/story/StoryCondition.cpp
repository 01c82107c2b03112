#include "world/story/StoryCondition.h"

#include <cstdint>

namespace {

// The decimal digits from position at on, as the C library's conversion of
// a digit string gives them (at most the 32-bit extreme); at is left on the
// first character that is not a digit.
std::int32_t ReadNumber(std::string_view text, std::size_t& at)
{
    std::int64_t value = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        if (value <= INT32_MAX)
            value = value * 10 + (text[at] - '0');
        ++at;
    }
    return value > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(value);
}

} // namespace

void StoryCondition::Parse(std::string_view text)
{
    std::int8_t* fields[4] = {&area, &station, &room, &person};
    Clear();
    std::size_t at = 0;
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            // Exactly one separator character; none left ends the text.
            if (at >= text.size())
                return;
            ++at;
        }
        *fields[i] = static_cast<std::int8_t>(static_cast<std::uint8_t>(ReadNumber(text, at) & 0xFF));
    }
}

std::string StoryCondition::Format() const
{
    return std::to_string(area) + "/" + std::to_string(station) + "/" + std::to_string(room) + "/" +
           std::to_string(person);
}

int StoryCondition::Matches(const StoryCondition& a, const StoryCondition& b)
{
    // The special persons match only themselves.
    if ((a.person == RoomConversation || b.person == RoomConversation) && a.person != b.person)
        return 0;
    if ((a.person == NotebookMessage || b.person == NotebookMessage) && a.person != b.person)
        return 0;
    auto field = [](std::int8_t x, std::int8_t y) { return x == 0 || y == 0 || x == y; };
    return (field(a.area, b.area) && field(a.station, b.station) && field(a.room, b.room) &&
            field(a.person, b.person))
               ? 1
               : 0;
}
