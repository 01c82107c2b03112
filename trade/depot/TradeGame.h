// What the depot changes and reads of the running game: the credit and the
// player's ship. The desktop's game object implements it (through the
// story's interface, which extends it), so that the trade, below the story
// and the desktop program, never names the game object.
#pragma once

#include <cstdint>

class Thing_Ship;

class TradeGame {
public:
    virtual std::int32_t Credit() const = 0;
    virtual void SetCredit(std::int32_t credit) = 0;
    // Credit + amount, computed in 64 bits and kept in the 32-bit range.
    virtual void AddCredit(std::int64_t amount) = 0;
    // The player's ship, null when none.
    virtual Thing_Ship* Ship() const = 0;

protected:
    ~TradeGame() = default;
};
