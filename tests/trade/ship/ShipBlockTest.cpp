// The ship block: written in both modes against the golden files, read
// back from save games (a round trip gives the same bytes), and the ship's
// results of a mission taken from fightout.des within the capacities.
#include "trade/ship/Thing_Ship.h"

#include "base/description/DescriptionReader.h"
#include "mission/shared/HandOverText.h"
#include "tests/support/ExitCapture.h"
#include "tests/trade/TradeFixture.h"
#include "trade/items/ItemCodes.h"

#include <gtest/gtest.h>

#include <vector>

using tradetest::DosLines;
using tradetest::Golden;
using tradetest::Codes;
using tradetest::Fill;
using tradetest::TradeTest;

namespace {

class ShipBlockTest : public TradeTest {
protected:
    static std::string Block(const Thing_Ship& ship, int mode)
    {
        HandOverText text;
        ship.SaveGame(text, mode);
        return text.Text();
    }
    // The ship read back from a block text by a fresh VEDO.
    void Load(Thing_Ship& ship, const std::string& text)
    {
        DescriptionReader reader;
        LoadText(reader, DosLines(text));
        ship.LoadGame(reader);
    }
    void Result(Thing_Ship& ship, const std::string& text)
    {
        DescriptionReader reader;
        LoadText(reader, DosLines(text));
        ship.LoadFightResult(reader);
    }
};

// The VEDO of the golden files.
void FitExampleVedo(Thing_Ship& ship)
{
    Fill(*ship.GunMounting(), {3074});
    Fill(*ship.MagazineMounting(), {1026, 5, 5, 12});
    Fill(*ship.HullMounting(), {5121, 6146, 9217, 9217});
    Fill(*ship.GeneratorMounting(), {4098});
}

const std::string kIntactDefect = "[Defect]\nGun = 1.000000\nToMa = 1.000000\nFArm = 1.000000\nLArm = 1.000000\n"
                                  "RArm = 1.000000\nBArm = 1.000000\nTur1 = 1.000000\nTur2 = 1.000000\n";

TEST_F(ShipBlockTest, TheExampleVedoIsWrittenByteForByteInBothModes)
{
    Thing_Ship ship(2049);
    FitExampleVedo(ship);
    EXPECT_EQ(DosLines(Block(ship, FightInputMode)), Golden("handover/ship-vedo.des"));
    EXPECT_EQ(DosLines(Block(ship, SaveMode)), Golden("trade/ship-vedo-save.des"));
    // The order of the list does not matter for the ranges' first codes.
    Fill(*ship.HullMounting(), {9217, 6146, 9217, 5121});
    EXPECT_EQ(DosLines(Block(ship, FightInputMode)), Golden("handover/ship-vedo.des"));
}

TEST_F(ShipBlockTest, AShipWithNothingFittedWritesTheNoneMarkers)
{
    Thing_Ship ship(2049);
    EXPECT_EQ(DosLines(Block(ship, FightInputMode)), Golden("handover/ship-bare.des"));
    const std::string save = Block(ship, SaveMode);
    EXPECT_EQ(save, "[Ship]\ntype = 2049\n\n"
                    "[ShipMounting0]\nside = 0\ntype = 3\narmor = 5125\nsensor = 6149\n\n"
                    "[ShipMounting1]\nside = 0\ntype = 4\nengine = 4102\n\n"
                    "[ShipMounting2]\nside = 1\ntype = 1\nmodel = 3084\n\n"
                    "[ShipMounting3]\nside = 1\ntype = 0\nmodel = 1033\n\n" +
                        kIntactDefect);
    // The markers read back as nothing.
    Thing_Ship back(2052);
    Load(back, save);
    EXPECT_EQ(back.Id(), 2049);
    for (int side = 0; side < 2; ++side)
        for (std::int32_t i = 0; i < back.Side(side).Count(); ++i)
            EXPECT_EQ(back.Side(side).At(i).Count(), 0u) << side << "/" << i;
}

TEST_F(ShipBlockTest, TheDemoHandOversShipIsWhatTheWriterWrites)
{
    // The fight demo's fightin.des carries a VEDO with armour 5122, sonar
    // 6145, two buzzers, generator 4097, gun 3073, magazine 1025 with the
    // torpedoes 1 and 4.
    Thing_Ship ship(2049);
    Fill(*ship.GunMounting(), {3073});
    Fill(*ship.MagazineMounting(), {1025, 1, 4});
    Fill(*ship.HullMounting(), {5122, 6145, 9217, 9217});
    Fill(*ship.GeneratorMounting(), {4097});
    const std::string golden = Golden("handover/fightin.des");
    const std::size_t begin = golden.find("[Ship]"), end = golden.find("[Station]");
    ASSERT_NE(begin, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(DosLines(Block(ship, FightInputMode)), golden.substr(begin, end - begin));
}

TEST_F(ShipBlockTest, MountingsWriteTheFirstCodeOfEachRangeAndTheirPresenceKeys)
{
    const struct {
        Mounting::Type type;
        std::vector<std::int32_t> codes;
        const char* save;
        const char* fight;
    } cases[] = {
        // A hull without armour.
        {Mounting::Hull, {6148}, "type = 3\narmor = 5125\nsensor = 6148\n\n", "type = 3\narmor = 4\nsensor = 3\n\n"},
        {Mounting::Hull, {9218, 5126, 5124, 5122, 9217},
         "type = 3\narmor = 5122\nnrs = 0\nsensor = 6149\nbuzzer0 = 0\nfixer = 0\n\n",
         "type = 3\narmor = 1\nnrs = 0\nsensor = 4\nbuzzer0 = 0\nfixer = 0\n\n"},
        // A gun mounting without a gun: no model at all for fight.
        {Mounting::Gun, {8193}, "type = 1\nmodel = 3084\n\n", "type = 1\n\n"},
        {Mounting::Gun, {3083, 3075}, "type = 1\nmodel = 3075\n\n", "type = 1\nmodel = 2\n\n"},
        // The generator 4099 and the silator.
        {Mounting::Generator, {4101, 4099}, "type = 4\nengine = 4099\nsilator = 0\n\n",
         "type = 4\nengine = 2\nsilator = 0\n\n"},
        // The booster alone is named as the engine.
        {Mounting::Generator, {4100}, "type = 4\nengine = 4100\nbooster = 0\n\n", "type = 4\nengine = 3\nbooster = 0\n\n"},
        {Mounting::Turret, {7177, 3080, 8194}, "type = 2\nmodel = 3080\nsoftware = 7177\n\n",
         "type = 2\nmodel = 7\nsoftware = 8\n\n"},
        {Mounting::Turret, {}, "type = 2\n\n", "type = 2\n\n"},
        // Symbol items are not written; torpedoes in list order.
        {Mounting::TorpedoMagazine, {22, 8193, 1032, 1, 22},
         "type = 0\nmodel = 1032\ntorpedo0 = 22\ntorpedo1 = 1\ntorpedo2 = 22\n\n",
         "type = 0\nmodel = 7\ntorpedo0 = 21\ntorpedo1 = 0\ntorpedo2 = 21\n\n"},
        // A type-5 mounting: its type only, and no empty line.
        {Mounting::Unset, {5, 3074}, "type = 5\n", "type = 5\n"},
    };
    for (const auto& c : cases) {
        Mounting mounting;
        mounting.SetType(c.type);
        Fill(mounting, c.codes);
        HandOverText save, fight;
        mounting.SaveGame(save, SaveMode);
        mounting.SaveGame(fight, FightInputMode);
        EXPECT_EQ(save.Text(), c.save);
        EXPECT_EQ(fight.Text(), c.fight);
    }
}

TEST_F(ShipBlockTest, ConditionValuesAreWrittenWithSixDecimals)
{
    Thing_Ship ship(2051);
    const float values[8] = {0.1234567f, 0.5f, 0.0f, 1.0f, 0.999999f, 0.0000004f, 0.25f, 0.75f};
    for (int i = 0; i < 8; ++i)
        ship.SetCondition(i, values[i]);
    const std::string block = Block(ship, SaveMode);
    EXPECT_NE(block.find("[Defect]\nGun = 0.123457\nToMa = 0.500000\nFArm = 0.000000\nLArm = 1.000000\n"
                         "RArm = 0.999999\nBArm = 0.000000\nTur1 = 0.250000\nTur2 = 0.750000\n"),
              std::string::npos)
        << block;
    // Nothing follows the last value.
    EXPECT_EQ(block.substr(block.size() - 16), "Tur2 = 0.750000\n");
    // Read back, the values are the floats of the six decimals.
    Thing_Ship back(2049);
    Load(back, block);
    EXPECT_EQ(back.GetCondition(Thing_Ship::Gun), 0.123457f);
    EXPECT_EQ(back.GetCondition(Thing_Ship::Tur2), 0.75f);
}

TEST_F(ShipBlockTest, AShipWithOneItemOfEachKindComesBackTheSame)
{
    Thing_Ship ship(2052);
    Fill(*ship.GunMounting(), {8193, 3079});
    Fill(*ship.MagazineMounting(), {12, 1030, 8193, 3, 12});
    Fill(*ship.HullMounting(), {9218, 6147, 5126, 5123, 9217});
    Fill(*ship.GeneratorMounting(), {4101, 4100, 4097});
    Fill(*ship.GetTurret1Mounting(), {7175, 3076, 8194});
    Fill(*ship.GetTurret2Mounting(), {3082, 7170});
    for (int i = 0; i < 8; ++i)
        ship.SetCondition(i, 0.125f * static_cast<float>(i + 1));
    const std::string first = Block(ship, SaveMode);

    Thing_Ship back(2049);
    Load(back, first);
    EXPECT_EQ(back.Id(), 2052);
    EXPECT_EQ(Block(back, SaveMode), first);
    // The lists in the sorted order; the symbol items stay behind.
    EXPECT_EQ(Codes(*back.GunMounting()), (std::vector<std::int32_t>{3079}));
    EXPECT_EQ(Codes(*back.MagazineMounting()), (std::vector<std::int32_t>{1030, 12, 3, 12}));
    EXPECT_EQ(Codes(*back.HullMounting()), (std::vector<std::int32_t>{5126, 5123, 6147, 9218, 9217}));
    EXPECT_EQ(Codes(*back.GeneratorMounting()), (std::vector<std::int32_t>{4097, 4100, 4101}));
    EXPECT_EQ(Codes(*back.GetTurret1Mounting()), (std::vector<std::int32_t>{3076, 7175}));
    EXPECT_EQ(Codes(*back.GetTurret2Mounting()), (std::vector<std::int32_t>{3082, 7170}));
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(back.GetCondition(i), 0.125f * static_cast<float>(i + 1)) << i;
}

TEST_F(ShipBlockTest, AMissingSectionGivesAnEmptyMountingAndAMissingKeyItsNoneMarker)
{
    // ShipMounting1 is missing: the original read ShipMounting0's keys
    // again for the generator. The hull has no armor key: the original
    // took the previous integer (the sensor's 6146) as the armour and
    // fitted a second sonar. The magazine has no model: the original took
    // the hull's last integer.
    Thing_Ship ship(2049);
    Fill(*ship.GeneratorMounting(), {4098});
    Load(ship, "[Ship]\ntype = 2049\n\n"
               "[ShipMounting0]\nside = 0\ntype = 3\nsensor = 6146\nengine = 4099\n\n"
               "[ShipMounting2]\nside = 1\ntype = 1\nmodel = 3075\n\n"
               "[ShipMounting3]\nside = 1\ntype = 0\ntorpedo0 = 7\n\n" +
                   kIntactDefect);
    EXPECT_EQ(Codes(*ship.HullMounting()), (std::vector<std::int32_t>{6146}));
    EXPECT_EQ(ship.GeneratorMounting()->Count(), 0u);
    EXPECT_EQ(Codes(*ship.GunMounting()), (std::vector<std::int32_t>{3075}));
    EXPECT_EQ(Codes(*ship.MagazineMounting()), (std::vector<std::int32_t>{7}));
    // Values the catalogue does not hold and items of other families add
    // nothing; the file's type keys are not read.
    Load(ship, "[Ship]\ntype = 2049\n"
               "[ShipMounting0]\nside = 0\ntype = 4\narmor = 99\nsensor = 4\nbuzzer0 = 0\nnrs = 7\n"
               "[ShipMounting1]\nside = 0\ntype = 3\nengine = 5121\nsilator = yes\n"
               "[ShipMounting2]\nside = 1\ntype = 1\nmodel = 2049\n"
               "[ShipMounting3]\nside = 1\ntype = 0\nmodel = 1025\ntorpedo0 = 23\ntorpedo1 = 0\ntorpedo2 = 1\n");
    EXPECT_EQ(ship.HullMounting()->GetType(), Mounting::Hull);
    EXPECT_EQ(Codes(*ship.HullMounting()), (std::vector<std::int32_t>{5126, 9217}));
    EXPECT_EQ(Codes(*ship.GeneratorMounting()), (std::vector<std::int32_t>{4101}));
    EXPECT_EQ(ship.GunMounting()->Count(), 0u);
    EXPECT_EQ(Codes(*ship.MagazineMounting()), (std::vector<std::int32_t>{1025, 1}));
}

TEST_F(ShipBlockTest, ConditionsFromAFileAreClampedAndAMissingDefectMeansIntact)
{
    Thing_Ship ship(2051);
    Load(ship, "[Ship]\ntype = 2051\n[Defect]\nGun = 0.5\nToMa = -0.25\nFArm = 1.5\nLArm = nan\nRArm = 0.75\n"
               "BArm = 1e30\nTur1 = -inf\nTur2 = 0.000001\n");
    const float expected[8] = {0.5f, 0.0f, 1.0f, 0.0f, 0.75f, 1.0f, 0.0f, 0.000001f};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(ship.GetCondition(i), expected[i]) << i;
    // No Defect section: every value 1.0, also after a mission.
    Load(ship, "[Ship]\ntype = 2051\n");
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(ship.GetCondition(i), 1.0f) << i;
    ship.SetCondition(Thing_Ship::Gun, 0.5f);
    Result(ship, "[Destination]\nDestination = AutoEnd\n");
    EXPECT_EQ(ship.GetCondition(Thing_Ship::Gun), 1.0f);
    Result(ship, "[defect]\ngun = 0.25\ntoma = 2\nfarm = 0\nlarm = 0\nrarm = 0\nbarm = 0\ntur1 = 0\ntur2 = 0\n");
    EXPECT_EQ(ship.GetCondition(Thing_Ship::Gun), 0.25f);
    EXPECT_EQ(ship.GetCondition(Thing_Ship::ToMa), 1.0f);
}

TEST_F(ShipBlockTest, AMissionResultReplacesTheTorpedoesAndBuzzers)
{
    Thing_Ship ship(2049);
    Fill(*ship.MagazineMounting(), {1026, 8193, 3, 12});
    Fill(*ship.HullMounting(), {9217, 5121, 9217, 6145});
    Result(ship, "[Global]\ncompleted = 1\n[TorpedoMagazine]\nTorpedo0 = 4\nTorpedo1 = 4\n");
    // Two entries of torpedo 5 after the magazine; no buzzers.
    EXPECT_EQ(Codes(*ship.MagazineMounting()), (std::vector<std::int32_t>{1026, 8193, 5, 5}));
    EXPECT_EQ(Codes(*ship.HullMounting()), (std::vector<std::int32_t>{5121, 6145}));

    // fight writes its buzzer keys in lower case; they are found.
    Result(ship, "[TorpedoMagazine]\n[BuzzerMagazine]\nbuzzer0 = 1\nbuzzer1 = 1\n");
    EXPECT_EQ(Codes(*ship.MagazineMounting()), (std::vector<std::int32_t>{1026, 8193}));
    EXPECT_EQ(Codes(*ship.HullMounting()), (std::vector<std::int32_t>{5121, 6145, 9217, 9217}));
    // No TorpedoMagazine section: the magazine keeps no torpedoes.
    Fill(*ship.MagazineMounting(), {1026, 3});
    Result(ship, "[BuzzerMagazine]\n");
    EXPECT_EQ(Codes(*ship.MagazineMounting()), (std::vector<std::int32_t>{1026}));
    EXPECT_EQ(Codes(*ship.HullMounting()), (std::vector<std::int32_t>{5121, 6145}));
}

TEST_F(ShipBlockTest, AMissionResultStaysWithinTheCapacities)
{
    std::string keys = "[TorpedoMagazine]\n";
    for (int n = 0; n < 100; ++n)
        keys += "Torpedo" + std::to_string(n) + " = " + std::to_string(n % 22) + "\n";
    keys += "[BuzzerMagazine]\n";
    for (int n = 0; n < 100; ++n)
        keys += "buzzer" + std::to_string(n) + " = 1\n";
    const struct {
        std::int32_t type;
        std::vector<std::int32_t> magazine;
        std::int32_t torpedoes, buzzers;
    } cases[] = {
        {2049, {1025}, 4, 2},        // magazine I holds 4, VEDO carries 2 buzzers
        {2052, {1032}, 12, 8},       // revolver IV holds 12, VEDAREZE 8 buzzers
        {2050, {8193}, 0, 4},        // no magazine: no torpedoes
        {2051, {1028, 1029}, 10, 6}, // the first magazine counts
    };
    for (const auto& c : cases) {
        Thing_Ship ship(c.type);
        Fill(*ship.MagazineMounting(), c.magazine);
        Fill(*ship.HullMounting(), {5122});
        Result(ship, keys);
        EXPECT_EQ(ship.MagazineMounting()->CountFamily(0), c.torpedoes) << c.type;
        EXPECT_EQ(ship.HullMounting()->CountItem(itemcode::Buzzer), c.buzzers) << c.type;
        // In key order: torpedoes 1, 2, 3, ...
        if (c.torpedoes > 0) {
            EXPECT_EQ(ship.MagazineMounting()->At(static_cast<std::uint32_t>(c.magazine.size())).code, 1);
        }
    }
    // A magazine mounting with 71 entries takes 3 torpedoes: 74 in all.
    Thing_Ship crowded(2052);
    std::vector<std::int32_t> many = {1032};
    for (int i = 0; i < 70; ++i)
        many.push_back(8193);
    Fill(*crowded.MagazineMounting(), many);
    Result(crowded, keys);
    EXPECT_EQ(crowded.MagazineMounting()->Count(), ItemList::Capacity);
    EXPECT_EQ(crowded.MagazineMounting()->CountFamily(0), 3);
}

TEST_F(ShipBlockTest, ValuesThatAreNoTorpedoIndexAddNothing)
{
    Thing_Ship ship(2052);
    Fill(*ship.MagazineMounting(), {1032});
    Result(ship, "[TorpedoMagazine]\nTorpedo0 = -1\nTorpedo1 = 22\nTorpedo2 = 21\ntorpedo3 = 0\nTorpedo4 = 2147483647\n"
                 "Torpedo5 = x\nTorpedo7 = 3\n");
    // "x" reads as 0; the keys end at the gap before Torpedo7.
    EXPECT_EQ(Codes(*ship.MagazineMounting()), (std::vector<std::int32_t>{1032, 22, 1, 1}));
}

TEST_F(ShipBlockTest, AnUnknownShipTypeTakesOnlyTheConditions)
{
    Thing_Ship ship(2049);
    Fill(*ship.MagazineMounting(), {1025, 3});
    ship.SetType(3000);
    Result(ship, "[TorpedoMagazine]\nTorpedo0 = 4\n[Defect]\nGun = 0.5\n");
    EXPECT_EQ(Codes(*ship.MagazineMounting()), (std::vector<std::int32_t>{1025, 3}));
    EXPECT_EQ(ship.GetCondition(Thing_Ship::Gun), 0.5f);
}

// The block of a save game as the ship's own writer writes it, cut short
// before each section or inside a key: what the file lacks is named, the
// first section or key in the file's order. A chapter description may end
// after the mountings' keys the reader needs: without [Defect] the ship is
// intact, and the torpedoes and buzzers are lists.
TEST_F(ShipBlockTest, ABlockCutShortIsNamedWithTheFirstSectionOrKeyItLacks)
{
    Thing_Ship vedo(2049);
    FitExampleVedo(vedo);
    const std::string block = Block(vedo, SaveMode);
    const struct {
        const char* at;     // the cut lies in front of this text...
        std::size_t inside; // ...after so many of its characters
        const char* save;   // what is named in a save game
        const char* chapter; // in a chapter description; empty: it goes on
    } cases[] = {
        {"[Ship]", 0, "[Ship] type", "[Ship] type"},
        {"type = 2049", 7, "[Ship] type", "[Ship] type"},   // empty
        {"type = 2049", 9, "[Ship] type", "[Ship] type"},   // 20: no ship type
        {"[ShipMounting0]", 0, "[ShipMounting0]", "[ShipMounting0]"},
        {"armor = 5121", 3, "[ShipMounting0] armor", "[ShipMounting0] armor"},
        {"sensor = 6146", 0, "[ShipMounting0] sensor", "[ShipMounting0] sensor"},
        {"[ShipMounting1]", 4, "[ShipMounting1]", "[ShipMounting1]"},
        {"engine = 4098", 8, "[ShipMounting1] engine", "[ShipMounting1] engine"},
        {"[ShipMounting2]", 0, "[ShipMounting2]", "[ShipMounting2]"},
        {"model = 3074", 0, "[ShipMounting2] model", "[ShipMounting2] model"},
        {"[ShipMounting3]", 0, "[ShipMounting3]", "[ShipMounting3]"},
        {"model = 1026", 5, "[ShipMounting3] model", "[ShipMounting3] model"},
        {"torpedo1", 0, "[Defect] Gun", ""},
        {"[Defect]", 0, "[Defect] Gun", ""},
        {"ToMa", 2, "[Defect] ToMa", "[Defect] ToMa"},
        {"Tur2", 7, "[Defect] Tur2", "[Defect] Tur2"}, // empty
        {"Tur2", 12, "", ""},                          // "1.000": whole
    };
    for (const auto& c : cases) {
        const std::size_t at = block.find(c.at);
        ASSERT_NE(at, std::string::npos) << c.at;
        const std::string cut = block.substr(0, at + c.inside);
        for (const Thing_Ship::BlockFile file : {Thing_Ship::BlockFile::Save, Thing_Ship::BlockFile::Chapter}) {
            const std::string named = file == Thing_Ship::BlockFile::Save ? c.save : c.chapter;
            SCOPED_TRACE(cut.substr(cut.size() > 30 ? cut.size() - 30 : 0));
            DescriptionReader reader;
            LoadText(reader, cut);
            const auto outcome = testsupport::RunCapturingExit([&] { Thing_Ship::RequireBlock(reader, file); });
            EXPECT_EQ(outcome.exited, !named.empty());
            EXPECT_EQ(outcome.console, named.empty() ? "" : "FILE KEY ERROR: block.des " + named + "\n");
        }
    }
}

// The mountings a block must hold are those of the type it gives: a ZEDO
// has six, side 0 with the hull, the generator and the second turret, side
// 1 with the gun, the magazine and the first turret; a VEDO four.
TEST_F(ShipBlockTest, TheTypeOfTheBlockNamesTheMountingsItMustHold)
{
    Thing_Ship zedo(2051);
    const std::string block = Block(zedo, SaveMode);
    ASSERT_NE(block.find("[ShipMounting5]"), std::string::npos);
    DescriptionReader reader;
    LoadText(reader, block.substr(0, block.find("[ShipMounting5]")) + kIntactDefect);
    auto outcome = testsupport::RunCapturingExit([&] { Thing_Ship::RequireBlock(reader, Thing_Ship::BlockFile::Save); });
    EXPECT_EQ(outcome.console, "FILE KEY ERROR: block.des [ShipMounting5]\n");

    // A VEDO's block that says it is a ZEDO: its third mounting, the gun, is
    // read as the turret (no key needed), its fourth, the magazine, as the
    // gun (its model there); the fifth is not there.
    Thing_Ship vedo(2049);
    FitExampleVedo(vedo);
    std::string mislabelled = Block(vedo, SaveMode);
    mislabelled.replace(mislabelled.find("type = 2049"), 11, "type = 2051");
    LoadText(reader, mislabelled);
    outcome = testsupport::RunCapturingExit([&] { Thing_Ship::RequireBlock(reader, Thing_Ship::BlockFile::Save); });
    EXPECT_EQ(outcome.console, "FILE KEY ERROR: block.des [ShipMounting4]\n");
}

// The mission result as fight writes it, cut short: the sections of the
// ship's results and the conditions are named; a ship of a type whose
// results fight does not write needs none of them.
TEST_F(ShipBlockTest, AMissionResultCutShortIsNamedWithTheFirstSectionOrKeyItLacks)
{
    const std::string result = Golden("handover/fightout.des");
    const struct {
        const char* at;
        std::size_t inside;
        const char* named; // empty: the result is read
    } cases[] = {
        {"user = 3", 3, "[TorpedoMagazine]"},
        {"[TorpedoMagazine]", 0, "[TorpedoMagazine]"},
        {"Torpedo1", 0, "[BuzzerMagazine]"},
        {"[BuzzerMagazine]", 9, "[BuzzerMagazine]"},
        {"[Defect]", 0, "[Defect] Gun"},
        {"Gun = ", 6, "[Defect] Gun"},
        {"Tur2", 0, "[Defect] Tur2"},
        {"[Destination]", 0, ""},
    };
    for (const auto& c : cases) {
        const std::size_t at = result.find(c.at);
        ASSERT_NE(at, std::string::npos) << c.at;
        SCOPED_TRACE(::testing::Message() << c.at << " +" << c.inside);
        for (const std::int32_t type : {2049, 2052, 3000}) {
            Thing_Ship ship(2049);
            ship.SetType(type);
            DescriptionReader reader;
            LoadText(reader, result.substr(0, at + c.inside));
            const auto outcome = testsupport::RunCapturingExit([&] { ship.RequireFightResult(reader); });
            const std::string named = type == 3000 ? "" : c.named;
            EXPECT_EQ(outcome.exited, !named.empty()) << type;
            EXPECT_EQ(outcome.console, named.empty() ? "" : "FILE KEY ERROR: block.des " + named + "\n") << type;
        }
    }
}

} // namespace
