// Reads arbitrary description text as a station's depot offer, beside the
// demo set's cost table and ship descriptions (written once into a
// directory of the run), then prices every catalogue item, builds the offer
// list of every mounting type and takes every exchange difference and
// repair cost on a VEDAREZE with every mounting filled and damaged. The
// tables must stay within their 74 stock entries and 80 prices, the offer
// list within the stock.
#include "base/description/DescriptionReader.h"
#include "fuzz/FuzzInput.h"
#include "tests/trade/depot/TestTradeGame.h"
#include "tools/fixturegen/TradeData.h"
#include "trade/depot/Depot.h"
#include "trade/items/ItemCatalogue.h"
#include "trade/items/ItemCodes.h"
#include "trade/items/Thing.h"
#include "trade/ship/Thing_Ship.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

void Fit(Mounting* mounting, std::initializer_list<std::int32_t> codes)
{
    if (mounting == nullptr)
        __builtin_trap();
    for (const std::int32_t code : codes)
        mounting->Add(code, 1);
}

} // namespace

int FuzzOneInput(const std::uint8_t* data, std::size_t size)
{
    static tradetest::TestTradeGame* game = nullptr;
    static const bool ready = [] {
        const std::filesystem::path& root = fuzzinput::RunDataDirectory("depot");
        fixturegen::DataSet set;
        fixturegen::AddTradeData(set);
        if (!set.WriteTo(root.string()))
            return false;
        std::filesystem::current_path(root);
        ItemCatalogue::Fill();
        game = new tradetest::TestTradeGame(itemcode::Vedareze);
        Thing_Ship& ship = game->ship;
        Fit(ship.GunMounting(), {3075});
        Fit(ship.MagazineMounting(), {1032, 5, 12});
        Fit(ship.HullMounting(), {5123, 5126, 6147, 9217, 9218});
        Fit(ship.GeneratorMounting(), {4099, 4100});
        Fit(ship.GetTurret1Mounting(), {3080, 7173});
        Fit(ship.GetTurret2Mounting(), {3073});
        for (int i = 0; i < Thing_Ship::ConditionCount; ++i)
            ship.SetCondition(i, 0.25f * static_cast<float>(i % 4));
        return true;
    }();
    if (!ready)
        return 0;
    fuzzinput::ScratchInput input("depot", data, size, ".des");
    if (!input)
        return 0;
    DescriptionReader reader;
    if (!reader.Load(input.Path()))
        return 0;

    Depot depot;
    depot.Attach(*game);
    depot.ParseDescriptin(reader);
    if (depot.Stock().Count() > ItemList::Capacity || depot.PriceCount() < 0 ||
        depot.PriceCount() > Depot::PriceCapacity)
        __builtin_trap();
    std::int64_t sum = 0;
    for (int i = 0; i < ItemCatalogue::Count(); ++i) {
        const Thing& thing = *ItemCatalogue::At(i);
        sum += depot.GetPrice(thing);
        std::int32_t difference = 0;
        for (int side = 0; side < 2; ++side) {
            for (std::int32_t m = 0; m < game->ship.Side(side).Count(); ++m) {
                depot.SetSelectedMounting(&game->ship.Side(side).At(m));
                sum += depot.GetExchangeDifference(thing, difference) ? difference : 0;
                sum += depot.IsDefective(thing);
            }
        }
    }
    for (std::int32_t type = 0; type <= Mounting::Unset; ++type) {
        depot.FillOfferList(type);
        if (depot.Offers().Count() > depot.Stock().Count())
            __builtin_trap();
    }
    sum += depot.TotalRepairCost();
    static volatile std::int64_t sink = 0;
    sink = sink + sum;
    return 0;
}
