// The game a depot works on in its tests, benchmarks and fuzz target: a
// credit and a ship of its own, the credit kept in the 32-bit range as the
// game object keeps it.
#pragma once

#include "trade/depot/TradeGame.h"
#include "trade/ship/Thing_Ship.h"

#include <cstdint>
#include <initializer_list>

namespace tradetest {

class TestTradeGame final : public TradeGame {
public:
    // The ship is made here: its type's compatibility list and the cost
    // table are read from the data of the current directory.
    explicit TestTradeGame(std::int32_t shipType, std::int32_t startCredit = 0) : credit(startCredit), ship(shipType)
    {
    }
    std::int32_t Credit() const override { return credit; }
    void SetCredit(std::int32_t value) override { credit = value; }
    void AddCredit(std::int64_t amount) override
    {
        std::int64_t sum = credit + amount;
        sum = sum > INT32_MAX ? INT32_MAX : sum < INT32_MIN ? INT32_MIN : sum;
        credit = static_cast<std::int32_t>(sum);
    }
    Thing_Ship* Ship() const override { return const_cast<Thing_Ship*>(&ship); }

    // Units of the codes added to the mounting (side, index).
    void Fit(int side, int index, std::initializer_list<std::int32_t> codes)
    {
        for (const std::int32_t code : codes)
            ship.Side(side).At(index).Add(code, 1);
    }
    // The demo chapter's VEDO: hull 5121, 6146, 9217; generator 4098; gun
    // 3074; magazine 1026 with two torpedoes 5.
    void FitDemoVedo()
    {
        Fit(0, 0, {5121, 6146, 9217});
        Fit(0, 1, {4098});
        Fit(1, 0, {3074});
        Fit(1, 1, {1026, 5, 5});
    }

    std::int32_t credit;
    Thing_Ship ship;
};

} // namespace tradetest
