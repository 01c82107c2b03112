// The ship types and their mountings: what SetType sets, the story's
// upgrade, the compatibility list, the equipment queries and the sort of a
// mounting.
#include "trade/ship/Thing_Ship.h"

#include "base/description/DescriptionReader.h"
#include "display/canvas/Canvas.h"
#include "display/canvas/PixelBuffer.h"
#include "display/images/ResourceLibrary.h"
#include "tests/support/ScratchDirectory.h"
#include "tests/trade/TradeFixture.h"
#include "tools/fixturegen/DisplayFixtures.h"
#include "tools/fixturegen/TradeData.h"
#include "trade/items/ItemCatalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

using tradetest::Cp866;
using tradetest::Codes;
using tradetest::Fill;
using tradetest::TradeTest;

namespace {

// Adds nothing to TradeTest. The tests use its scratch directory, whose ship descriptions some
// tests rewrite or remove, its image library and its text loaders.
class ThingShipTest : public TradeTest {};

// One mounting place of one ship type. Side and index select it through Side(side).At(index), and
// type is the expected Mounting type. The label is compared after Cp866 conversion, arrow is the
// arrow type, and x, y is the label's reference point.
struct PlaceCase {
    std::int32_t ship, side, index, type;
    const char* label; // UTF-8
    std::int32_t arrow, x, y;
};

// The places each type uses. VEDO 2049 has two per side, VERUR 2050 has two and three, and ZEDO
// 2051 and VEDAREZE 2052 have three and three, matching the side counts
// SetTypeSetsTheFixedDataOfTheType expects. Only 2052's hull label is spelt differently.
const PlaceCase kPlaces[] = {
    {2049, 0, 0, 3, "БОРТ", 0, 264, 98},   {2049, 0, 1, 4, "ГЕНЕ", 3, 64, 57},
    {2049, 1, 0, 1, "ГАН", 1, 308, 113},   {2049, 1, 1, 0, "ТОРП", 0, 260, 54},
    {2050, 0, 0, 3, "БОРТ", 1, 224, 108},  {2050, 0, 1, 4, "ГЕНЕ", 2, 40, 88},
    {2050, 1, 0, 1, "ГАН", 0, 295, 88},    {2050, 1, 1, 0, "ТОРП", 3, 159, 73},
    {2050, 1, 2, 2, "БАШ1", 2, 74, 100},   {2051, 0, 0, 3, "БОРТ", 1, 201, 119},
    {2051, 0, 1, 4, "ГЕНЕ", 1, 100, 100},  {2051, 0, 2, 2, "БАШ2", 3, 116, 54},
    {2051, 1, 0, 1, "ГАН", 0, 219, 105},   {2051, 1, 1, 0, "ТОРП", 1, 235, 136},
    {2051, 1, 2, 2, "БАШ1", 2, 103, 71},   {2052, 0, 0, 3, "БАРТ", 1, 200, 116},
    {2052, 0, 1, 4, "ГЕНЕ", 2, 139, 68},   {2052, 0, 2, 2, "БАШ2", 3, 90, 100},
    {2052, 1, 0, 1, "ГАН", 1, 237, 111},   {2052, 1, 1, 0, "ТОРП", 0, 237, 86},
    {2052, 1, 2, 2, "БАШ1", 1, 127, 99},
};

TEST_F(ThingShipTest, SetTypeSetsTheFixedDataOfTheType)
{
    // One row per type: the name, the flight and harbour films, the cockpit directory and number,
    // the two turning films, the buzzer capacity, the mounting counts of both sides and the turret
    // count.
    const struct {
        std::int32_t type;
        const char* name;
        const char* flight;
        const char* harbour;
        const char* cockpit;
        const char* number;
        std::int32_t turning0, turning1, buzzers, side0, side1, turrets;
    } types[] = {
        {2049, "VEDO", "hiobfl.mvi", "hiobhf.mvi", "000\\cockpit", "000", 133, 134, 2, 2, 2, 0},
        {2050, "VERUR", "gatorfl.mvi", "gatorhf.mvi", "001\\cockpit", "001", 131, 132, 4, 2, 3, 1},
        {2051, "ZEDO", "zornfl.mvi", "zornhf.mvi", "002\\cockpit", "002", 189, 190, 6, 3, 3, 2},
        {2052, "VEDAREZE", "succubfl.mvi", "succubhf.mvi", "003\\cockpit", "003", 191, 192, 8, 3, 3, 2},
    };
    for (const auto& t : types) {
        Thing_Ship ship(t.type);
        EXPECT_EQ(ship.Id(), t.type);
        EXPECT_EQ(std::string(ship.Name().CStr()), t.name);
        // The picture, the empty text name and film 210 are the same for all four types. Only the
        // row's values change with the type.
        EXPECT_EQ(std::string(ship.PictureName().CStr()), "ripper.img");
        EXPECT_EQ(ship.TextName().Length(), 0);
        EXPECT_EQ(ship.FilmIndex(), 210);
        EXPECT_EQ(std::string(ship.FlightFilm().CStr()), t.flight);
        EXPECT_EQ(std::string(ship.HarbourFilm().CStr()), t.harbour);
        EXPECT_EQ(std::string(ship.CockpitName().CStr()), t.cockpit);
        EXPECT_EQ(std::string(ship.CockpitNumber().CStr()), t.number);
        EXPECT_EQ(ship.TurningFilm(0), t.turning0);
        EXPECT_EQ(ship.TurningFilm(1), t.turning1);
        EXPECT_EQ(ship.BuzzerCapacity(), t.buzzers);
        EXPECT_EQ(ship.Side(0).Count(), t.side0);
        EXPECT_EQ(ship.Side(1).Count(), t.side1);
        EXPECT_EQ(ship.TurretCount(), t.turrets);
        // A new ship starts with every condition at 1.0, which the save block writes as 1.000000.
        for (int i = 0; i < Thing_Ship::ConditionCount; ++i)
            EXPECT_EQ(ship.GetCondition(i), 1.0f);
        // The compatibility list of the demo description.
        const std::vector<std::int32_t> accepted = fixturegen::DemoCompatibility(t.type);
        // The list must match the demo description in length and in order, since CompatibilityAt
        // is checked index by index.
        ASSERT_EQ(ship.CompatibilityCount(), static_cast<int>(accepted.size())) << t.type;
        for (std::size_t i = 0; i < accepted.size(); ++i)
            EXPECT_EQ(ship.CompatibilityAt(static_cast<int>(i)), accepted[i]);
    }
}

TEST_F(ThingShipTest, EveryTypeLaysOutItsMountingsAndLabels)
{
    // The array is indexed by p.ship - 2049 below, so kPlaces may only hold the four consecutive
    // codes 2049 to 2052.
    Thing_Ship ships[] = {Thing_Ship(2049), Thing_Ship(2050), Thing_Ship(2051), Thing_Ship(2052)};
    for (const PlaceCase& p : kPlaces) {
        const Mounting& m = ships[p.ship - 2049].Side(p.side).At(p.index);
        const std::string where = std::to_string(p.ship) + "/" + std::to_string(p.side) + "/" + std::to_string(p.index);
        EXPECT_EQ(m.GetType(), p.type) << where;
        EXPECT_EQ(std::string(m.Label().GetName().CStr()), Cp866(p.label)) << where;
        EXPECT_EQ(m.Label().GetArrowType(), p.arrow) << where;
        EXPECT_EQ(m.Label().OffsetX(), 10) << where; // the medium arrows
        EXPECT_NE(m.Label().Picture(ArrowName::CornerTopLeft), nullptr) << where;
        EXPECT_EQ(m.Label().refx, p.x) << where;
        EXPECT_EQ(m.Label().refy, p.y) << where;
        EXPECT_EQ(m.Count(), 0u) << where;
        // A freshly made mounting is empty and in separate mode 1.
        // SortOrdersAMountingFamilyByFamily shows what mode 0 keeps.
        EXPECT_EQ(m.Separate(), 1) << where;
    }
    // The places no type uses stay as made: type 5, no label.
    EXPECT_EQ(ships[0].Side(0).At(2).GetType(), Mounting::Unset);
    EXPECT_EQ(ships[0].Side(1).At(2).GetType(), Mounting::Unset);
    // Index 7 is the last of the eight places on a side, so At(7) is in range even though no type
    // uses it.
    EXPECT_EQ(ships[3].Side(0).At(7).GetType(), Mounting::Unset);
    EXPECT_EQ(ships[3].Side(0).At(7).Label().GetName().Length(), 0);
}

TEST_F(ThingShipTest, TheLabelsAreLaidOutOnTheCanvasTheDepotGives)
{
    // The block font: glyph c is 3 + c % 4 pixels wide, lines 5 high. The
    // label names in code page 866: Г 0x83 (6), А 0x80 (3), Н 0x8D (4),
    // Е 0x85 (4), Б 0x81 (4), О 0x8E (5), Р 0x90 (3), Т 0x92 (5).
    // Medium arrows: W = tw + 10 + 1, H = 5 / 2 + 10 - 2 = 10.
    testsupport::ScratchDirectory::WriteBytes(Scratch().Path() / "gfx" / "fnt" / "block.fnt",
                                              fixturegen::BlockFontFile(fixturegen::TagFontShape, 32, 224).Data());
    // A 320 by 200 buffer. Every expected box below lies inside it.
    PixelBuffer buffer(320, 200);
    Canvas canvas(&buffer);
    // Must follow the WriteBytes call above, so that the font with the stated glyph widths is
    // there to be found.
    canvas.SetFont("block.fnt");
    const struct {
        std::int32_t ship, side, index;
        int boxX, boxY, boxW, textX, textY, textW;
    } cases[] = {
        {2049, 0, 0, 236, 88, 28, 236, 88, 17},   // БОРТ, top left of (264, 98)
        {2049, 1, 0, 284, 113, 24, 284, 118, 13}, // ГАН, bottom left of (308, 113)
        {2049, 0, 1, 64, 57, 29, 75, 62, 18},     // ГЕНЕ, bottom right of (64, 57)
        {2050, 0, 1, 40, 78, 29, 51, 78, 18},     // ГЕНЕ, top right of (40, 88)
    };
    // First row: БОРТ is 4 + 5 + 3 + 5 = 17 wide, so the box is 17 + 11 = 28. Arrow 0 puts the box
    // top left of (264, 98), so X1 = 264 - 28 = 236, Y1 = 98 - 10 = 88, and the text starts at the
    // box corner.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.ship) + "/" + std::to_string(c.side) + "/" + std::to_string(c.index));
        Thing_Ship ship(c.ship);
        Mounting& mounting = ship.Side(c.side).At(c.index);
        // For ГЕНЕ (6 + 4 + 4 + 4 = 18, box 29) the box lies right of the point, so the text
        // starts at 64 + 11 = 75. Where the box lies below the point, as for ГАН at y 113, the
        // text starts 5 lower, at 118.
        mounting.LayoutLabel(&canvas);
        const ArrowName& label = mounting.Label();
        EXPECT_EQ(label.GetCanvas(), &canvas);
        EXPECT_EQ(label.GetBox().X1(), c.boxX);
        EXPECT_EQ(label.GetBox().Y1(), c.boxY);
        EXPECT_EQ(label.GetBox().Width(), c.boxW);
        EXPECT_EQ(label.GetBox().Height(), 10);
        EXPECT_EQ(label.GetTextRect().X1(), c.textX);
        EXPECT_EQ(label.GetTextRect().Y1(), c.textY);
        EXPECT_EQ(label.GetTextRect().Width(), c.textW);
        EXPECT_EQ(label.GetTextRect().Height(), 5);
    }
}

TEST_F(ThingShipTest, AShipTakesTheMediumArrowsForEveryMountingAndGivesThemBack)
{
    // Two sides of eight mountings, each label one use of each picture;
    // setting the type again (medium size again) takes no more.
    const char* const pictures[] = {"desktop\\gui\\arrtlmed.img", "desktop\\gui\\arrtrmed.img",
                                    "desktop\\gui\\arrblmed.img", "desktop\\gui\\arrbrmed.img"};
    ResourceLibrary& images = ImageLibrary();
    std::int32_t before[4];
    // Counts are read before the ship exists, so the checks compare differences and do not depend
    // on what other objects hold.
    for (int i = 0; i < 4; ++i)
        before[i] = images.UseCount(pictures[i]);
    {
        // The ship lives only inside this block, so its destructor has run before the counts are
        // checked below.
        Thing_Ship ship(2051);
        ship.SetType(2049);
        // The upgrade from 2049 lays the labels out again as well, and it must not add to the
        // counts either.
        ASSERT_EQ(ship.UpgradeType(2050), 1);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(images.UseCount(pictures[i]), before[i] + 16) << pictures[i];
    }
    // Back to the starting counts: all 16 uses the ship took were given back when it was
    // destroyed.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(images.UseCount(pictures[i]), before[i]) << pictures[i];
}

TEST_F(ThingShipTest, ANewPlayersShipHasNothingButTheSteelArmour)
{
    Thing_Ship ship(2049);
    EXPECT_EQ(ship.GetGun(), nullptr);
    EXPECT_EQ(ship.GetMagazine(), nullptr);
    EXPECT_EQ(ship.GetSonar(), nullptr);
    EXPECT_EQ(ship.GetGenerator(), nullptr);
    // The armour query gives 5121 even though EveryTypeLaysOutItsMountingsAndLabels finds the hull
    // mounting empty.
    ASSERT_NE(ship.GetArmour(), nullptr);
    EXPECT_EQ(ship.GetArmour()->Id(), 5121);
    // VEDO has no turret, so both turret mountings and both turret gun queries are null.
    EXPECT_EQ(ship.TurretCount(), 0);
    EXPECT_EQ(ship.GetTurret1Mounting(), nullptr);
    EXPECT_EQ(ship.GetTurret2Mounting(), nullptr);
    EXPECT_EQ(ship.GetTurret1Gun(), nullptr);
    EXPECT_EQ(ship.GetTurret2Gun(), nullptr);
}

TEST_F(ThingShipTest, TheQueriesFindTheFittedEquipment)
{
    // VEDAREZE has both turrets, so every query has a mounting to look in.
    Thing_Ship ship(2052);
    Fill(*ship.GunMounting(), {3075});
    Fill(*ship.MagazineMounting(), {1027, 8193, 5, 6});
    Fill(*ship.HullMounting(), {5126, 5123, 5122, 6147, 9217});
    Fill(*ship.GeneratorMounting(), {4100, 4098});
    Fill(*ship.GetTurret1Mounting(), {7172, 3080});
    Fill(*ship.GetTurret2Mounting(), {8194, 3073, 3074});
    EXPECT_EQ(ship.GetGun()->Id(), 3075);
    EXPECT_EQ(ship.GetMagazine()->Id(), 1027);
    // The lowest armour code held, whatever the order.
    EXPECT_EQ(ship.GetArmour()->Id(), 5122);
    EXPECT_EQ(ship.GetSonar()->Id(), 6147);
    // The first family-4 entry: here the booster.
    EXPECT_EQ(ship.GetGenerator()->Id(), 4100);
    EXPECT_EQ(ship.GetTurret1Gun()->Id(), 3080);
    // The turret gun query leaves the mounting's cursor on the gun it found: 3080 at index 1,
    // behind 7172.
    EXPECT_EQ(ship.GetTurret1Mounting()->Cursor(), 1u);
    // Turret 2 holds two guns, 3073 and 3074. The first in list order is named, and the cursor
    // again stands at 1, behind 8194.
    EXPECT_EQ(ship.GetTurret2Gun()->Id(), 3073);
    EXPECT_EQ(ship.GetTurret2Mounting()->Cursor(), 1u);
    // Turret 1 is side 1's third place and turret 2 is side 0's, as the БАШ1 and БАШ2 rows of
    // kPlaces say.
    EXPECT_EQ(ship.GetTurret1Mounting(), &ship.Side(1).At(2));
    EXPECT_EQ(ship.GetTurret2Mounting(), &ship.Side(0).At(2));

    // The gun query names the mounting's first entry once it holds a gun.
    Fill(*ship.GunMounting(), {8194, 3081});
    EXPECT_EQ(ship.GetGun()->Id(), 8194);
    Fill(*ship.GunMounting(), {8194});
    // With no gun in the list, the query gives null although the list holds an entry.
    EXPECT_EQ(ship.GetGun(), nullptr);
    // Only the NR skin: no armour.
    Fill(*ship.HullMounting(), {6145, 5126});
    EXPECT_EQ(ship.GetArmour(), nullptr);
    // A turret without a gun.
    Fill(*ship.GetTurret1Mounting(), {7172});
    EXPECT_EQ(ship.GetTurret1Gun(), nullptr);
}

TEST_F(ThingShipTest, TheTurretsByType)
{
    Thing_Ship verur(2050);
    EXPECT_EQ(verur.TurretCount(), 1);
    EXPECT_NE(verur.GetTurret1Mounting(), nullptr);
    EXPECT_EQ(verur.GetTurret2Mounting(), nullptr);
    Fill(verur.Side(0).At(2), {3073}); // a place VERUR does not use
    // The query stays null even with a gun in side 0's third place, since VERUR has only one
    // turret.
    EXPECT_EQ(verur.GetTurret2Gun(), nullptr);
    // Another type: only the code and the conditions change.
    Thing_Ship odd(2049);
    odd.SetCondition(Thing_Ship::Gun, 0.5f);
    // 4711 is none of the four types. The Id takes it, while the name, side counts, turret count
    // and compatibility list stay those of VEDO.
    odd.SetType(4711);
    EXPECT_EQ(odd.Id(), 4711);
    EXPECT_EQ(std::string(odd.Name().CStr()), "VEDO");
    EXPECT_EQ(odd.Side(0).Count(), 2);
    EXPECT_EQ(odd.GetCondition(Thing_Ship::Gun), 1.0f);
    EXPECT_EQ(odd.TurretCount(), 0);
    EXPECT_GT(odd.CompatibilityCount(), 0);
}

TEST_F(ThingShipTest, UpgradingFollowsTheTypesAndKeepsTheEquipment)
{
    Thing_Ship ship(2050);
    Fill(*ship.GunMounting(), {3076});
    Fill(*ship.GetTurret1Mounting(), {3074, 7170});
    for (int i = 0; i < Thing_Ship::ConditionCount; ++i)
        ship.SetCondition(i, 0.25f + 0.05f * i);
    // VERUR to ZEDO: the requested type is not looked at.
    EXPECT_EQ(ship.UpgradeType(9999), 1);
    // The upgrade takes the next type in the row VEDO, VERUR, ZEDO, VEDAREZE, here 2050 to 2051.
    EXPECT_EQ(ship.Id(), 2051);
    EXPECT_EQ(std::string(ship.Name().CStr()), "ZEDO");
    EXPECT_EQ(ship.Side(0).Count(), 3);
    // Conditions are indexed Gun, ToMa, FArm, LArm, RArm, BArm, Tur1, Tur2. Gun 0.25, ToMa 0.30
    // and Tur1 0.25 + 0.05 * 6 = 0.55 survive.
    EXPECT_EQ(ship.GetCondition(Thing_Ship::Gun), 0.25f);
    EXPECT_EQ(ship.GetCondition(Thing_Ship::ToMa), 0.30f);
    EXPECT_EQ(ship.GetCondition(Thing_Ship::Tur1), 0.25f + 0.05f * 6);
    // In each upgrade here, the four armour values are reset, and a turret's value is kept only
    // where the old type had that turret. VERUR has no second one.
    for (const int reset : {Thing_Ship::FArm, Thing_Ship::LArm, Thing_Ship::RArm, Thing_Ship::BArm, Thing_Ship::Tur2})
        EXPECT_EQ(ship.GetCondition(reset), 1.0f) << reset;
    // The fitted gun and turret 1's list are kept as they were. Turret 2, new to the ship, starts
    // empty.
    EXPECT_EQ(Codes(*ship.GunMounting()), (std::vector<std::int32_t>{3076}));
    EXPECT_EQ(Codes(*ship.GetTurret1Mounting()), (std::vector<std::int32_t>{3074, 7170}));
    EXPECT_EQ(ship.GetTurret2Mounting()->Count(), 0u);
    EXPECT_EQ(ship.CompatibilityCount(), static_cast<int>(fixturegen::DemoCompatibility(2051).size()));

    // VEDO to VERUR resets both turrets; ZEDO to VEDAREZE no turret.
    Thing_Ship vedo(2049);
    for (int i = 0; i < Thing_Ship::ConditionCount; ++i)
        vedo.SetCondition(i, 0.5f);
    EXPECT_EQ(vedo.UpgradeType(2050), 1);
    EXPECT_EQ(vedo.Id(), 2050);
    // VEDO has no turret, so only Gun and ToMa keep 0.5.
    const float afterVedo[8] = {0.5f, 0.5f, 1, 1, 1, 1, 1, 1};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(vedo.GetCondition(i), afterVedo[i]) << i;
    EXPECT_EQ(vedo.Side(1).At(2).GetType(), Mounting::Turret);
    for (int i = 0; i < Thing_Ship::ConditionCount; ++i)
        ship.SetCondition(i, 0.5f);
    // 0 is no type code, yet ZEDO still goes to VEDAREZE: the argument is not looked at here
    // either.
    EXPECT_EQ(ship.UpgradeType(0), 1);
    EXPECT_EQ(ship.Id(), 2052);
    const float afterZedo[8] = {0.5f, 0.5f, 1, 1, 1, 1, 0.5f, 0.5f};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(ship.GetCondition(i), afterZedo[i]) << i;
}

TEST_F(ThingShipTest, VedarezeIsTheLastTypeAndItsHullLabelDependsOnTheWay)
{
    const std::string misspelt = Cp866("БАРТ"), proper = Cp866("БОРТ");
    Thing_Ship set(2052);
    EXPECT_EQ(std::string(set.HullMounting()->Label().GetName().CStr()), misspelt);
    set.SetCondition(Thing_Ship::FArm, 0.5f);
    // No type follows VEDAREZE. The call returns 0 and changes neither the type nor the
    // conditions.
    EXPECT_EQ(set.UpgradeType(2053), 0);
    EXPECT_EQ(set.Id(), 2052);
    EXPECT_EQ(set.GetCondition(Thing_Ship::FArm), 0.5f);

    Thing_Ship upgraded(2051);
    // Reached by upgrade, VEDAREZE's hull label reads БОРТ, at the same reference x of 200 that a
    // set VEDAREZE has.
    ASSERT_EQ(upgraded.UpgradeType(2052), 1);
    EXPECT_EQ(std::string(upgraded.HullMounting()->Label().GetName().CStr()), proper);
    EXPECT_EQ(upgraded.HullMounting()->Label().refx, 200);
    // Until the type is set again.
    upgraded.SetType(2052);
    EXPECT_EQ(std::string(upgraded.HullMounting()->Label().GetName().CStr()), misspelt);
    // Other types do not upgrade.
    Thing_Ship odd(2049);
    odd.SetType(2048);
    EXPECT_EQ(odd.UpgradeType(2049), 0);
    EXPECT_EQ(odd.Id(), 2048);
}

TEST_F(ThingShipTest, TheCompatibilityListHoldsTheFirst68Keys)
{
    // comp0 = 1 stands in [Kinematics], so IsCompatible(1) below is 0: only the [Compatibility]
    // keys count.
    std::string text = "[Kinematics]\ncomp0 = 1\n[Compatibility]\n";
    for (int i = 0; i < 70; ++i)
        text += "comp" + std::to_string(i) + " = " + std::to_string(100 + i) + "\n";
    // Written before the ship is built, since the constructor reads the type's description.
    WriteDosText(fixturegen::ShipDescriptionPath(2050), text);
    Thing_Ship ship(2050);
    ASSERT_EQ(ship.CompatibilityCount(), 68);
    // The 68th key, comp67, carries 100 + 67 = 167. comp68 with 168 and comp69 are dropped.
    EXPECT_EQ(ship.CompatibilityAt(67), 167);
    EXPECT_EQ(ship.IsCompatible(167), 1);
    EXPECT_EQ(ship.IsCompatible(168), 0);
    EXPECT_EQ(ship.IsCompatible(1), 0);

    // A gap ends the list; a reader without the section gives none.
    DescriptionReader reader;
    // comp0 is read and comp1 is missing, so comp2 = 6 is never reached.
    LoadText(reader, "[Compatibility]\ncomp0 = 5\ncomp2 = 6\n");
    ship.ReadCompatibility(reader);
    EXPECT_EQ(ship.CompatibilityCount(), 1);
    LoadText(reader, "[Other]\ncomp0 = 5\n");
    // This reader holds no [Compatibility] section, so the list ends empty rather than keeping the
    // previous one.
    reader.SelectSection("Other");
    ship.ReadCompatibility(reader);
    EXPECT_EQ(ship.CompatibilityCount(), 0);
}

// Setting a type reads its description every time: a file changed on the
// disk in between is seen, even when it keeps its length and is rewritten
// at once, and one that fails or went gives an empty list.
TEST_F(ThingShipTest, SettingTheTypeAgainReadsItsDescriptionAgain)
{
    const auto list = [](const Thing_Ship& ship) {
        std::vector<std::int32_t> codes;
        for (int i = 0; i < ship.CompatibilityCount(); ++i)
            codes.push_back(ship.CompatibilityAt(i));
        return codes;
    };
    const std::string path = fixturegen::ShipDescriptionPath(2050);
    WriteDosText(path, "[Compatibility]\ncomp0 = 101\ncomp1 = 102\n");
    Thing_Ship ship(2050);
    EXPECT_EQ(list(ship), (std::vector<std::int32_t>{101, 102}));
    WriteDosText(path, "[Compatibility]\ncomp0 = 201\ncomp1 = 202\n");
    ship.SetType(2050);
    EXPECT_EQ(list(ship), (std::vector<std::int32_t>{201, 202}));

    // A list taken from another reader in between is not the file's.
    DescriptionReader reader;
    LoadText(reader, "[Compatibility]\ncomp0 = 5\n");
    ship.ReadCompatibility(reader);
    // SetType reads the file again, so the list from the other reader is replaced.
    ship.SetType(2050);
    EXPECT_EQ(list(ship), (std::vector<std::int32_t>{201, 202}));

    // An over-long line fails the whole file; the text before it again.
    WriteDosText(path, std::string("[Compatibility]\ncomp0 = 201\ncomp1 = 202\n;").append(300, 'x').append("\n"));
    ship.SetType(2050);
    EXPECT_EQ(ship.CompatibilityCount(), 0);
    WriteDosText(path, "[Compatibility]\ncomp0 = 201\ncomp1 = 202\n");
    ship.SetType(2050);
    EXPECT_EQ(list(ship), (std::vector<std::int32_t>{201, 202}));

    // Another type and back; the upgrade reads the new type's file.
    ship.SetType(2049);
    EXPECT_EQ(list(ship), fixturegen::DemoCompatibility(2049));
    // From VEDO the upgrade goes to VERUR, so the file written above for 2050 is read, not the
    // demo list.
    ship.UpgradeType(0);
    EXPECT_EQ(list(ship), (std::vector<std::int32_t>{201, 202}));

    std::filesystem::remove(Scratch().Path() / "vfx" / "sobjects" / "verur.des");
    ship.SetType(2050);
    EXPECT_EQ(ship.CompatibilityCount(), 0);
}

TEST_F(ThingShipTest, AMissingDescriptionAcceptsNothing)
{
    // Removed before the ship is built, so its constructor finds no ZEDO description.
    std::filesystem::remove(Scratch().Path() / "vfx" / "sobjects" / "zedo.des");
    Thing_Ship ship(2051);
    EXPECT_EQ(ship.CompatibilityCount(), 0);
    for (const std::int32_t code : {1, 3073, 9217})
        EXPECT_EQ(ship.IsCompatible(code), 0);
    // The demo VEDO accepts its first torpedoes and no software.
    Thing_Ship vedo(2049);
    // The demo VEDO still reads its own file, so removing zedo.des leaves other types alone.
    EXPECT_EQ(vedo.IsCompatible(1), 1);
    EXPECT_EQ(vedo.IsCompatible(7169), 0);
}

TEST_F(ThingShipTest, SortOrdersAMountingFamilyByFamily)
{
    Thing_Ship ship(2052);
    const struct {
        Mounting* mounting;
        std::vector<std::int32_t> before, after;
    } cases[] = {
        {ship.MagazineMounting(), {5, 1026, 3}, {1026, 5, 3}},
        {ship.MagazineMounting(), {12, 8193, 3074, 1025, 99, 4}, {1025, 8193, 12, 4}},
        {ship.GunMounting(), {8193, 3081, 5}, {3081, 8193}},
        {ship.GetTurret1Mounting(), {8194, 7170, 3074}, {3074, 7170, 8194}},
        {ship.HullMounting(), {9217, 6145, 9218, 5126, 9217, 5122}, {5126, 5122, 6145, 9217, 9218, 9217}},
        {ship.GeneratorMounting(), {4101, 4098, 4100, 5121}, {4101, 4098, 4100}},
    };
    // Families come in a fixed order and keep their list order within, so torpedo 5 stays before 3
    // and armour 5126 before 5122. For {12, 8193, 3074, 1025, 99, 4}, 1025 leads, then 8193, then
    // 12 and 4. Codes foreign to the mounting, such as 3074, 99 and 5121, are dropped.
    for (const auto& c : cases) {
        Fill(*c.mounting, c.before);
        c.mounting->Sort();
        EXPECT_EQ(Codes(*c.mounting), c.after) << c.mounting->GetType();
    }
    // A list in merged mode keeps its entries and their counts as they
    // stand (never merged) and its mode.
    Mounting* hull = ship.HullMounting();
    Fill(*hull, {9217, 5122, 9217});
    // The first 9217 carries count 3. After the sort it stands at index 1 with that count, while
    // the second 9217 keeps count 1.
    hull->At(0).count = 3;
    hull->SetSeparate(0);
    hull->Sort();
    EXPECT_EQ(Codes(*hull), (std::vector<std::int32_t>{5122, 9217, 9217}));
    EXPECT_EQ(hull->At(1).count, 3);
    EXPECT_EQ(hull->At(2).count, 1);
    EXPECT_EQ(hull->Separate(), 0);
    // A mounting of type 5 stays as it is.
    Mounting unset;
    // A type-5 mounting neither reorders nor drops anything, not even the foreign 99.
    Fill(unset, {5, 1026, 99});
    unset.Sort();
    EXPECT_EQ(Codes(unset), (std::vector<std::int32_t>{5, 1026, 99}));
}

TEST_F(ThingShipTest, FindByTypeCountsOnlyTheMountingsInUse)
{
    Thing_Ship ship(2051);
    MountingSide& side = ship.Side(0);
    // On ZEDO side 0 the hull is place 0 and turret 2 is place 2. The second argument picks the
    // n-th match, and there is only one hull.
    EXPECT_EQ(side.FindByType(Mounting::Hull, 0), &side.At(0));
    EXPECT_EQ(side.FindByType(Mounting::Hull, 1), nullptr);
    EXPECT_EQ(side.FindByType(Mounting::Turret, 0), &side.At(2));
    side.SetCount(2);
    EXPECT_EQ(side.FindByType(Mounting::Turret, 0), nullptr);
    // Places 2 to 7 are then beyond the count, and none is found as Unset, because only the first
    // Count() places are searched.
    EXPECT_EQ(side.FindByType(Mounting::Unset, 0), nullptr);
}

} // namespace
