// The depot's rules without its screen: the offer and the prices of a
// description, the exchange differences, buying, selling and refusals, and
// the repairs, on the demo ship types with a cost table of round numbers.
#include "trade/depot/Depot.h"

#include "base/description/DescriptionReader.h"
#include "tests/support/ExitCapture.h"
#include "tests/trade/TradeFixture.h"
#include "tests/trade/depot/TestTradeGame.h"
#include "tools/fixturegen/TradeData.h"
#include "trade/items/ItemCatalogue.h"
#include "trade/items/Thing.h"
#include "trade/ship/Mounting.h"
#include "trade/ship/Thing_Ship.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using tradetest::Codes;
using tradetest::Fill;

namespace {

using TestGame = tradetest::TestTradeGame;

class DepotTest : public tradetest::TradeTest {
protected:
    void SetUp() override
    {
        TradeTest::SetUp();
        // Round prices: the depot's own factors are tested separately.
        WriteDosText(fixturegen::kWeapCost,
                     fixturegen::WeapCostText({{1, 100},     {2, 100},     {5, 500},     {6, 501},    {18, 1000},
                                               {1025, 300},  {1026, 200},  {1029, 250},  {3073, 1000}, {3074, 10000},
                                               {3075, 100},  {4097, 800},  {4098, 900},  {4100, 300},  {4101, 400},
                                               {5121, 400},  {5122, 1000}, {5123, 2000}, {5126, 600},  {6145, 500},
                                               {6146, 700},  {7169, 300},  {7170, 350},  {9217, 50},   {9218, 700}}));
        RefillCatalogue();
    }

    // A depot that read the [Depot] section of the text (line feeds).
    void Read(Depot& depot, const std::string& text)
    {
        DescriptionReader reader;
        LoadText(reader, text);
        depot.ParseDescriptin(reader);
    }

    static Thing& T(std::int32_t code) { return *ItemCatalogue::Find(code); }

    // The depot working on the game with the mounting selected and the
    // offer chosen.
    static void Choose(Depot& depot, Mounting& mounting, std::int32_t offer)
    {
        depot.SetSelectedMounting(&mounting);
        depot.SetSelectedOffer(&T(offer), 0);
        depot.SetSelectedMountingItem(mounting.Count() > 0 ? &T(mounting.At(0).code) : nullptr, 0);
    }
};

// --- stock and prices ------------------------------------------------------------------

TEST_F(DepotTest, AnEmptySlotThenOneItemGivesOneStockEntryAndOnePrice)
{
    Depot depot;
    Read(depot, "[Depot]\nEntry0 = 99999\nEntry1 = 3073\nEntry1Cost = 1\n");
    EXPECT_EQ(Codes(depot.Stock()), std::vector<std::int32_t>({3073}));
    EXPECT_EQ(depot.Stock().At(0).count, 128);
    EXPECT_EQ(depot.Stock().Separate(), 0);
    ASSERT_EQ(depot.PriceCount(), 1);
    EXPECT_EQ(depot.PriceAt(0).id, 3073);
    EXPECT_EQ(depot.PriceAt(0).factor, 0.9f);
    EXPECT_EQ(depot.PriceAt(0).factor, 0.89999998f);
}

// An offer cut inside an entry's line lost the item or its price: in the
// depot's own section that ends the program naming the key (read on, an
// empty code stocked code 0, and a price taken from the last string read
// made the item free or priced it as another), and one cut inside the next
// entry's name ends it naming the cut. A list cut between two entries is a
// shorter list; an empty slot has no price to lose; without a section of
// its own the depot reads the keys of the section before, as it always did.
TEST_F(DepotTest, AnOfferCutInsideAnEntryIsNamedWithTheKey)
{
    const struct {
        const char* text;
        const char* console; // empty: read, with the prices given
        std::int32_t prices;
    } cases[] = {
        {"[Depot]\nEntry0 = 3073\nEntry0Cost = 1\nEntry1 =", "FILE KEY ERROR: depot.des [Depot] Entry1\n", 0},
        {"[Depot]\nEntry0 = 3073\nEntry0Cost = 1\nEntry1 = 5121\n", "FILE KEY ERROR: depot.des [Depot] Entry1Cost\n", 0},
        {"[Depot]\nEntry0 = 3073\nEntry0Cost = 1\nEntry1 = 5121\nEntry1Co",
         "FILE KEY ERROR: depot.des [Depot] Entry1Cost\n", 0},
        {"[Depot]\nEntry0 = 3073\nEntry0Cost =", "FILE KEY ERROR: depot.des [Depot] Entry0Cost\n", 0},
        // Cut inside the next entry's line, before its '=': the cut is
        // named as well, with what it left of the line.
        {"[Depot]\nEntry0 = 3073\nEntry0Cost = 1\nEntry1", "FILE KEY ERROR: depot.des [Depot] Entry1\n", 0},
        {"[Depot]\nEntry0 = 3073\nEntry0Cost = 1\nEnt", "FILE KEY ERROR: depot.des [Depot] Ent\n", 0},
        {"[Depot]\nEntry0 = 3073\nEntry0Cost = 1\n", "", 1},
        {"[Depot]\nEntry0 = 99999\nEntry1 = 3073\nEntry1Cost = 1\n", "", 1},
        {"[Room1]\nName = Dock\nEntry0 = 3073\n", "", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        WriteDosText("depot.des", c.text);
        Depot depot;
        const testsupport::ExitOutcome out = testsupport::RunCapturingExit([&] {
            DescriptionReader reader;
            ASSERT_EQ(reader.Load("depot.des"), 1);
            reader.SelectSection("Room1"); // as the station's last room
            depot.ParseDescriptin(reader);
        });
        EXPECT_EQ(out.exited, c.console[0] != '\0');
        EXPECT_EQ(out.console, c.console);
        if (!out.exited) {
            EXPECT_EQ(depot.PriceCount(), c.prices);
        }
    }
}

TEST_F(DepotTest, PricesAreTheCostTimesTheFloatFactorTruncated)
{
    const struct {
        const char* factor;
        std::int32_t code;
        std::int32_t price;
    } cases[] = {
        {"1", 3073, 899},   // 1000 x 0.89999998
        {"1", 1, 89},       // 100 x 0.89999998
        {"0.5", 1, 44},     // 100 x float32(0.45) = 44.999998
        {"1", 3074, 8999},  // 10000 x 0.89999998
        {"2", 5121, 719},   // 400 x 1.79999995 (float32 of 1.8)
        {"0", 9217, 0},
    };
    for (const auto& c : cases) {
        Depot depot;
        Read(depot, "[Depot]\nEntry0 = " + std::to_string(c.code) + "\nEntry0Cost = " + c.factor + "\n");
        EXPECT_EQ(depot.GetPrice(T(c.code)), c.price) << c.code << " at " << c.factor;
    }
}

TEST_F(DepotTest, UnlistedTwiceListedAndAGap)
{
    Depot depot;
    Read(depot, "[Depot]\nEntry0 = 3073\nEntry0Cost = 1\nEntry1 = 3073\nEntry1Cost = 0.5\n"
                "Entry2 = 5121\nEntry2Cost = 1\nEntry4 = 1\nEntry4Cost = 1\n");
    // Unlisted: the catalogue cost itself; a code not in the cost table 100.
    EXPECT_EQ(depot.GetPrice(T(3074)), 10000);
    EXPECT_EQ(depot.GetPrice(T(3083)), 100);
    // Twice listed: 256 units in one entry, the first factor.
    ASSERT_EQ(depot.Stock().Count(), 2u);
    EXPECT_EQ(depot.Stock().At(0).count, 256);
    EXPECT_EQ(depot.PriceCount(), 3);
    EXPECT_EQ(depot.GetPrice(T(3073)), 899);
    // The gap after Entry2 ends the list: Entry4 is not read.
    EXPECT_EQ(Codes(depot.Stock()), std::vector<std::int32_t>({3073, 5121}));
    EXPECT_EQ(depot.GetPrice(T(1)), 100);
}

TEST_F(DepotTest, ADescriptionBeyondTheTablesKeepsTheFirstEntries)
{
    // 90 entries of which 80 distinct codes: the first 74 codes are stocked
    // and priced; once 80 prices stand nothing more is read into either.
    std::string text = "[Depot]\n";
    std::vector<std::int32_t> codes;
    for (int i = 0; i < 80; ++i)
        codes.push_back(10000 + i); // codes the catalogue lacks: stocked as they are
    for (int i = 0; i < 10; ++i)
        codes.push_back(10000 + i);
    for (size_t i = 0; i < codes.size(); ++i)
        text += "Entry" + std::to_string(i) + " = " + std::to_string(codes[i]) + "\nEntry" + std::to_string(i) +
                "Cost = 1\n";
    Depot depot;
    Read(depot, text);
    EXPECT_EQ(depot.Stock().Count(), 74u);
    EXPECT_EQ(depot.Stock().At(73).code, 10073);
    // 74 distinct, then six refused codes, then the repeats of the first
    // ten take prices up to 80.
    EXPECT_EQ(depot.PriceCount(), 80);
    EXPECT_EQ(depot.PriceAt(73).id, 10073);
    EXPECT_EQ(depot.PriceAt(74).id, 10000);
    EXPECT_EQ(depot.Stock().At(0).count, 256);
}

TEST_F(DepotTest, OfferListsTakeTheFamiliesOfTheMountingTypeInTheDepotsOrder)
{
    Depot depot;
    Read(depot, "[Depot]\nEntry0 = 5\nEntry0Cost = 1\nEntry1 = 3073\nEntry1Cost = 1\nEntry2 = 1025\nEntry2Cost = 1\n"
                "Entry3 = 7169\nEntry3Cost = 1\nEntry4 = 9217\nEntry4Cost = 1\nEntry5 = 6145\nEntry5Cost = 1\n"
                "Entry6 = 5121\nEntry6Cost = 1\nEntry7 = 4097\nEntry7Cost = 1\nEntry8 = 2049\nEntry8Cost = 1\n"
                "Entry9 = 8193\nEntry9Cost = 1\n");
    const struct {
        std::int32_t type;
        std::vector<std::int32_t> codes;
    } cases[] = {
        {0, {1025, 5}}, {1, {3073}}, {2, {7169, 3073}}, {3, {5121, 6145, 9217}}, {4, {4097}}, {5, {}},
    };
    for (const auto& c : cases) {
        depot.FillOfferList(c.type);
        EXPECT_EQ(Codes(depot.Offers()), c.codes) << "type " << c.type;
        EXPECT_EQ(depot.OfferType(), c.type);
    }
    // The same type again changes nothing, even after a change of the list.
    depot.FillOfferList(3);
    depot.Offers().Remove(5121, 128);
    depot.FillOfferList(3);
    EXPECT_EQ(Codes(depot.Offers()), std::vector<std::int32_t>({6145, 9217}));
}

TEST_F(DepotTest, ExchangeDifferencesAgainstTheFittedItem)
{
    TestGame game(2049);
    Depot depot;
    depot.Attach(game);
    Fill(*game.ship.MagazineMounting(), {1025});
    Fill(*game.ship.HullMounting(), {5121, 6145});
    Fill(*game.ship.GeneratorMounting(), {4097});
    Fill(*game.ship.GunMounting(), {3073});
    depot.SetSelectedMounting(game.ship.HullMounting());
    const struct {
        std::int32_t code;
        std::int32_t result, difference;
    } cases[] = {
        {1026, 1, -100}, {4098, 1, 100}, {5123, 1, 1600}, {6146, 1, 200},
        {4100, 0, 0},    {4101, 0, 0},   {5126, 0, 0},    {3074, 0, 0},  {9217, 0, 0},
    };
    for (const auto& c : cases) {
        std::int32_t difference = 0;
        EXPECT_EQ(depot.GetExchangeDifference(T(c.code), difference), c.result) << c.code;
        EXPECT_EQ(difference, c.difference) << c.code;
    }
    // On a gun mounting any item compares with the fitted gun.
    depot.SetSelectedMounting(game.ship.GunMounting());
    std::int32_t difference = 0;
    EXPECT_EQ(depot.GetExchangeDifference(T(3074), difference), 1);
    EXPECT_EQ(difference, 9000);
    // Nothing of the kind fitted: the full price.
    game.ship.GunMounting()->Clear();
    EXPECT_EQ(depot.GetExchangeDifference(T(3074), difference), 1);
    EXPECT_EQ(difference, 10000);
    game.ship.MagazineMounting()->Clear();
    EXPECT_EQ(depot.GetExchangeDifference(T(1026), difference), 1);
    EXPECT_EQ(difference, 200);
}

// --- buying and selling ----------------------------------------------------------------

TEST_F(DepotTest, TheCreditTestAllowsExactlyTheCredit)
{
    // Credit 500: the torpedo 5 of 500 is bought, the torpedo 6 of 501 not.
    for (const auto& [offer, refused] : {std::pair{5, false}, std::pair{6, true}}) {
        TestGame game(2049);
        game.credit = 500;
        Depot depot;
        depot.Attach(game);
        Mounting& magazine = *game.ship.MagazineMounting();
        Fill(magazine, {1025});
        Choose(depot, magazine, offer);
        depot.Buy();
        EXPECT_EQ(game.credit, refused ? 500 : 0) << offer;
        EXPECT_EQ(depot.LastRefusal(), refused ? Depot::TooExpensive : "") << offer;
        EXPECT_EQ(Codes(magazine).size(), refused ? 1u : 2u) << offer;
    }
}

TEST_F(DepotTest, AnExchangeAtMinus100PassesWithCredit0)
{
    TestGame game(2049);
    Depot depot;
    depot.Attach(game);
    Mounting& magazine = *game.ship.MagazineMounting();
    Fill(magazine, {1025, 1, 2});
    Choose(depot, magazine, 1026);
    depot.Buy();
    EXPECT_EQ(depot.LastRefusal(), "");
    EXPECT_EQ(game.credit, 100); // +300 for the old one, -200 for the new one
    // The new magazine first (sorted), the torpedoes stay.
    EXPECT_EQ(Codes(magazine), std::vector<std::int32_t>({1026, 1, 2}));
}

TEST_F(DepotTest, TheMagazineCases)
{
    // 1026 holds 6 torpedoes, 1025 4, 1029 6.
    const struct {
        std::vector<std::int32_t> fitted;
        std::int32_t offer;
        const char* refusal;
        std::vector<std::int32_t> after;
    } cases[] = {
        {{1026, 1, 1, 1, 1, 1}, 2, "", {1026, 1, 1, 1, 1, 1, 2}},
        {{1026, 1, 1, 1, 1, 1, 1}, 2, Depot::MagazineFull, {1026, 1, 1, 1, 1, 1, 1}},
        {{1026, 1, 1, 1, 1, 1}, 1025, Depot::MagazineTooSmall, {1026, 1, 1, 1, 1, 1}},
        {{1026, 1, 1, 1, 1, 1, 1}, 1029, "", {1029, 1, 1, 1, 1, 1, 1}},
        {{1026, 1, 1, 1}, 1025, "", {1025, 1, 1, 1}},
        {{}, 1, Depot::NoMagazine, {}},
        {{}, 1025, "", {1025}},
        // Torpedoes are appended unsorted.
        {{1026, 5, 1}, 2, "", {1026, 5, 1, 2}},
    };
    for (const auto& c : cases) {
        TestGame game(2049);
        game.credit = 100000;
        Depot depot;
        depot.Attach(game);
        Mounting& magazine = *game.ship.MagazineMounting();
        magazine.Clear();
        for (const std::int32_t code : c.fitted)
            magazine.Add(code, 1);
        Choose(depot, magazine, c.offer);
        depot.Buy();
        EXPECT_EQ(depot.LastRefusal(), c.refusal) << c.offer << " onto " << c.fitted.size();
        EXPECT_EQ(Codes(magazine), c.after) << c.offer << " onto " << c.fitted.size();
    }
}

TEST_F(DepotTest, ADamagedMagazineIsNotExchanged)
{
    for (const float toma : {0.8f, 1.0f}) {
        TestGame game(2049);
        game.credit = 1000;
        game.ship.SetCondition(Thing_Ship::ToMa, toma);
        Depot depot;
        depot.Attach(game);
        Mounting& magazine = *game.ship.MagazineMounting();
        Fill(magazine, {1025, 1});
        Choose(depot, magazine, 1026);
        depot.Buy();
        EXPECT_EQ(depot.LastRefusal(), toma != 1.0f ? Depot::Defective : "") << toma;
        EXPECT_EQ(magazine.At(0).code, toma != 1.0f ? 1025 : 1026);
    }
}

TEST_F(DepotTest, ADamagedGunIsTradedInAtTheFullDepotPrice)
{
    TestGame game(2049);
    game.credit = 0;
    game.ship.SetCondition(Thing_Ship::Gun, 0.5f);
    Depot depot;
    Read(depot, "[Depot]\nEntry0 = 3073\nEntry0Cost = 1\n");
    depot.Attach(game);
    Mounting& gun = *game.ship.GunMounting();
    Fill(gun, {3074});
    Choose(depot, gun, 3073);
    depot.Buy();
    // +10000 for the old gun (unlisted: its catalogue cost), -899.
    EXPECT_EQ(game.credit, 9101);
    EXPECT_EQ(Codes(gun), std::vector<std::int32_t>({3073}));
}

TEST_F(DepotTest, HullPurchasesAndTheirRefusals)
{
    const struct {
        std::int32_t ship;
        std::vector<std::int32_t> fitted;
        std::int32_t offer;
        const char* refusal;
        std::vector<std::int32_t> after;
        std::int32_t credit; // after, from 10000
    } cases[] = {
        {2049, {5121, 9217, 9217}, 9217, Depot::TooManyBuzzers, {5121, 9217, 9217}, 10000},
        {2050, {5121, 9217, 9217}, 9217, "", {5121, 9217, 9217, 9217}, 9950},
        {2049, {5121, 9218}, 9218, Depot::OneFixer, {5121, 9218}, 10000},
        {2049, {5121, 5126}, 5126, Depot::OneNrSkin, {5121, 5126}, 10000},
        {2049, {5121}, 5126, "", {5121, 5126}, 9400},
        {2049, {5121, 6145}, 5122, "", {5122, 6145}, 9400},
        {2049, {5121, 6145}, 6146, "", {5121, 6146}, 9800},
        {2049, {5121}, 6146, "", {5121, 6146}, 9300},
    };
    for (const auto& c : cases) {
        TestGame game(c.ship);
        game.credit = 10000;
        Depot depot;
        depot.Attach(game);
        Mounting& hull = *game.ship.HullMounting();
        Fill(hull, c.fitted);
        Choose(depot, hull, c.offer);
        depot.Buy();
        EXPECT_EQ(depot.LastRefusal(), c.refusal) << c.offer;
        EXPECT_EQ(Codes(hull), c.after) << c.offer;
        EXPECT_EQ(game.credit, c.credit) << c.offer;
    }
}

TEST_F(DepotTest, WithoutArmourTheCreditTestTakesTheFullPrice)
{
    // The ship reports the steel armour 5121 (400) as fitted, but nothing
    // is taken back: 5122 costs its full 1000.
    for (const auto& [credit, bought] : {std::pair{999, false}, std::pair{1000, true}}) {
        TestGame game(2049);
        game.credit = credit;
        Depot depot;
        depot.Attach(game);
        Mounting& hull = *game.ship.HullMounting();
        Fill(hull, {6145});
        Choose(depot, hull, 5122);
        depot.Buy();
        EXPECT_EQ(depot.LastRefusal(), bought ? "" : Depot::TooExpensive) << credit;
        EXPECT_EQ(game.credit, bought ? 0 : credit);
        EXPECT_GE(game.credit, 0);
    }
}

TEST_F(DepotTest, GeneratorAndTurretPurchases)
{
    const struct {
        std::int32_t ship;
        bool turret;
        std::vector<std::int32_t> fitted;
        std::int32_t offer;
        const char* refusal;
        std::vector<std::int32_t> after;
    } cases[] = {
        {2049, false, {4097}, 4098, "", {4098}},
        {2049, false, {4097, 4100}, 4100, Depot::OneBooster, {4097, 4100}},
        {2049, false, {4097, 4101}, 4101, Depot::OneSilator, {4097, 4101}},
        {2049, false, {4097}, 4100, "", {4097, 4100}},
        {2050, true, {3073}, 3074, Depot::OneGun, {3073}},
        {2050, true, {3073, 7169}, 7170, Depot::OneSoftware, {3073, 7169}},
        {2050, true, {3073}, 7169, "", {3073, 7169}},
        {2050, true, {7169}, 3074, "", {3074, 7169}},
    };
    for (const auto& c : cases) {
        TestGame game(c.ship);
        game.credit = 100000;
        Depot depot;
        depot.Attach(game);
        Mounting& mounting = c.turret ? *game.ship.GetTurret1Mounting() : *game.ship.GeneratorMounting();
        Fill(mounting, c.fitted);
        Choose(depot, mounting, c.offer);
        depot.Buy();
        EXPECT_EQ(depot.LastRefusal(), c.refusal) << c.offer;
        EXPECT_EQ(Codes(mounting), c.after) << c.offer;
    }
}

TEST_F(DepotTest, SellingTestsTheTurretsConditionAndOffersWhatWasSold)
{
    TestGame game(2050);
    game.ship.SetCondition(Thing_Ship::Tur1, 0.9f);
    Depot depot;
    Read(depot, "[Depot]\nEntry0 = 3073\nEntry0Cost = 1\n");
    depot.Attach(game);
    depot.FillOfferList(2);
    Mounting& turret = *game.ship.GetTurret1Mounting();
    Fill(turret, {3074, 7169});
    depot.SetSelectedMounting(&turret);
    depot.SetSelectedMountingItem(&T(3074), 0);
    depot.Sell();
    EXPECT_EQ(depot.LastRefusal(), Depot::Defective);
    EXPECT_EQ(game.credit, 0);
    depot.SetSelectedMountingItem(&T(7169), 1);
    depot.Sell();
    EXPECT_EQ(depot.LastRefusal(), Depot::Defective); // unchanged: no new refusal
    EXPECT_EQ(game.credit, 300);
    EXPECT_EQ(Codes(turret), std::vector<std::int32_t>({3074}));
    EXPECT_EQ(Codes(depot.Offers()), std::vector<std::int32_t>({3073, 7169}));

    // A torpedo the depot does not list: paid at its catalogue cost and
    // offered from then on; the stock does not change.
    Mounting& magazine = *game.ship.MagazineMounting();
    Fill(magazine, {1025, 18});
    depot.FillOfferList(0);
    depot.SetSelectedMounting(&magazine);
    depot.SetSelectedMountingItem(&T(18), 1);
    depot.Sell();
    EXPECT_EQ(game.credit, 1300);
    EXPECT_EQ(Codes(depot.Offers()), std::vector<std::int32_t>({18}));
    EXPECT_EQ(Codes(depot.Stock()), std::vector<std::int32_t>({3073}));
}

TEST_F(DepotTest, AnItemSoldIntoAFullOfferListIsPaidButNotOffered)
{
    TestGame game(2049);
    Depot depot;
    depot.Attach(game);
    for (std::int32_t i = 0; i < 74; ++i)
        depot.Offers().Add(20000 + i, 1);
    Mounting& magazine = *game.ship.MagazineMounting();
    Fill(magazine, {1025, 18});
    depot.SetSelectedMounting(&magazine);
    depot.SetSelectedMountingItem(&T(18), 1);
    depot.Sell();
    EXPECT_EQ(game.credit, 1000);
    EXPECT_EQ(depot.Offers().Count(), 74u);
    EXPECT_EQ(depot.Offers().CountItem(18), 0);
}

TEST_F(DepotTest, DefectsByMountingType)
{
    TestGame game(2051); // ZEDO: two turrets
    Depot depot;
    depot.Attach(game);
    Thing_Ship& ship = game.ship;
    const struct {
        Mounting* mounting;
        int condition;
        std::int32_t item;
        std::int32_t defective;
    } cases[] = {
        {ship.MagazineMounting(), Thing_Ship::ToMa, 1025, 1},  {ship.MagazineMounting(), Thing_Ship::ToMa, 1, 0},
        {ship.GunMounting(), Thing_Ship::Gun, 3073, 1},        {ship.GetTurret1Mounting(), Thing_Ship::Tur1, 3073, 1},
        {ship.GetTurret2Mounting(), Thing_Ship::Tur1, 3073, 0}, {ship.GetTurret2Mounting(), Thing_Ship::Tur2, 3073, 1},
        {ship.GetTurret1Mounting(), Thing_Ship::Tur1, 7169, 0}, {ship.HullMounting(), Thing_Ship::BArm, 5122, 1},
        {ship.HullMounting(), Thing_Ship::BArm, 5126, 0},      {ship.HullMounting(), Thing_Ship::BArm, 6145, 0},
        {ship.GeneratorMounting(), Thing_Ship::Gun, 4097, 0},
    };
    for (const auto& c : cases) {
        for (int i = 0; i < Thing_Ship::ConditionCount; ++i)
            ship.SetCondition(i, 1.0f);
        ship.SetCondition(c.condition, 0.99f);
        depot.SetSelectedMounting(c.mounting);
        EXPECT_EQ(depot.IsDefective(T(c.item)), c.defective) << c.item << " on type " << c.mounting->GetType();
    }
}

// --- repairs -----------------------------------------------------------------------------

TEST_F(DepotTest, RepairCostsOfTheComponents)
{
    TestGame game(2049);
    Depot depot;
    depot.Attach(game);
    Thing_Ship& ship = game.ship;
    Fill(*ship.GunMounting(), {3074});
    Fill(*ship.MagazineMounting(), {1025});
    Fill(*ship.HullMounting(), {5123});
    // Intact: every cost 0.
    EXPECT_EQ(depot.TotalRepairCost(), 0);
    // Gun at 0.5 priced 10000: 10000 x 0.5 x 0.025 = 125.
    ship.SetCondition(Thing_Ship::Gun, 0.5f);
    EXPECT_EQ(depot.GunRepairCost(), 125);
    // Magazine 300 at 0.5: 300 x 0.5 x 0.055 = 8.25.
    ship.SetCondition(Thing_Ship::ToMa, 0.5f);
    EXPECT_EQ(depot.MagazineRepairCost(), 8);
    // Armour 1, 1, 0.5, 0.5: mean 0.75; 2000 x 0.25 x 0.125 = 62.5.
    ship.SetCondition(Thing_Ship::LArm, 0.5f);
    ship.SetCondition(Thing_Ship::RArm, 0.5f);
    EXPECT_EQ(depot.ArmourRepairCost(), 62);
    // A VEDO has no turrets: their damage costs nothing.
    ship.SetCondition(Thing_Ship::Tur1, 0.5f);
    EXPECT_EQ(depot.Turret1RepairCost(), 0);
    EXPECT_EQ(depot.TotalRepairCost(), 195);
    // A component without fitted item costs 0.
    ship.GunMounting()->Clear();
    EXPECT_EQ(depot.GunRepairCost(), 0);
}

TEST_F(DepotTest, TurretRowsByShipType)
{
    for (const auto& [type, first, second] : {std::tuple{2049, 0, 0}, std::tuple{2050, 250, 0},
                                               std::tuple{2051, 250, 250}, std::tuple{2052, 250, 250}}) {
        TestGame game(type);
        Depot depot;
        depot.Attach(game);
        game.ship.SetCondition(Thing_Ship::Tur1, 0.0f);
        game.ship.SetCondition(Thing_Ship::Tur2, 0.0f);
        if (Mounting* t1 = game.ship.GetTurret1Mounting())
            Fill(*t1, {3074});
        if (Mounting* t2 = game.ship.GetTurret2Mounting())
            Fill(*t2, {3074});
        // 10000 x 1 x 0.025.
        EXPECT_EQ(depot.Turret1RepairCost(), first) << type;
        EXPECT_EQ(depot.Turret2RepairCost(), second) << type;
    }
}

TEST_F(DepotTest, APartialRepairMovesByTheShareTheCreditPays)
{
    TestGame game(2049);
    game.credit = 50;
    Depot depot;
    depot.Attach(game);
    Fill(*game.ship.GunMounting(), {3074});
    game.ship.SetCondition(Thing_Ship::Gun, 0.5f);
    depot.RepairGun(1, 1);
    // 0.5 + 0.4 x 0.5, stored as float32 just below 0.7: 69 %, $75 more.
    EXPECT_EQ(game.ship.GetCondition(Thing_Ship::Gun), 0.7f);
    EXPECT_LT(game.ship.GetCondition(Thing_Ship::Gun), 0.7);
    EXPECT_EQ(static_cast<int>(game.ship.GetCondition(Thing_Ship::Gun) * 100.0), 69);
    EXPECT_EQ(game.credit, 0);
    EXPECT_EQ(depot.GunRepairCost(), 75);
}

TEST_F(DepotTest, NoRepairWithoutCredit)
{
    for (const std::int32_t credit : {0, -100}) {
        TestGame game(2049);
        game.credit = credit;
        Depot depot;
        depot.Attach(game);
        Fill(*game.ship.GunMounting(), {3074});
        game.ship.SetCondition(Thing_Ship::Gun, 0.5f);
        depot.RepairGun(1, 1);
        depot.RepairAll(1, 1);
        EXPECT_EQ(game.ship.GetCondition(Thing_Ship::Gun), 0.5f) << credit;
        EXPECT_EQ(game.credit, credit);
    }
}

TEST_F(DepotTest, RepairAllRunsOutOfMoney)
{
    TestGame game(2049);
    Depot depot;
    depot.Attach(game);
    Thing_Ship& ship = game.ship;
    Fill(*ship.GunMounting(), {3074});
    Fill(*ship.MagazineMounting(), {1025});
    Fill(*ship.HullMounting(), {5123});
    ship.SetCondition(Thing_Ship::Gun, 0.5f);    // 125
    ship.SetCondition(Thing_Ship::ToMa, 0.0f);   // 300 x 0.055 = 16.5: 16
    ship.SetCondition(Thing_Ship::FArm, 0.0f);   // 2000 x 0.25 x 0.125 = 62
    game.credit = 133;                           // the gun and half the magazine
    depot.RepairAll(1, 1);
    EXPECT_EQ(ship.GetCondition(Thing_Ship::Gun), 1.0f);
    // 8 of 16 paid: 0 + 0.5 x 1.
    EXPECT_EQ(ship.GetCondition(Thing_Ship::ToMa), 0.5f);
    EXPECT_EQ(ship.GetCondition(Thing_Ship::FArm), 0.0f);
    EXPECT_EQ(game.credit, 0);
    // With enough money everything is whole and the rest stays.
    game.credit = 1000;
    depot.RepairAll(1, 1);
    EXPECT_EQ(depot.TotalRepairCost(), 0);
    EXPECT_EQ(ship.GetCondition(Thing_Ship::FArm), 1.0f);
    EXPECT_EQ(ship.GetCondition(Thing_Ship::LArm), 1.0f);
    EXPECT_EQ(game.credit, 1000 - 8 - 62);
}

} // namespace
