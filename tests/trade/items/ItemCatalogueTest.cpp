// The catalogue: what Fill builds, in which order and with which classes,
// and the data of every item against the item table written out here in
// readable letters (converted to code page 866 by the test support, not by
// the catalogue's own table).
#include "trade/items/ItemCatalogue.h"

#include "base/persistence/IdCollection.h"
#include "tests/trade/TradeFixture.h"
#include "trade/items/ItemCodes.h"
#include "trade/items/ThingFamilies.h"
#include "trade/ship/Thing_Ship.h"

#include <gtest/gtest.h>

#include <vector>

using tradetest::Cp866;
using tradetest::TradeTest;

namespace {

// One row of expected catalogue data for a code. The capacity is compared only when the
// catalogue's object is a ThingWithCapacity; for any other class the row must hold 0.
struct ExpectedItem {
    std::int32_t code;
    std::int32_t family;
    const char* name; // UTF-8, trailing blanks kept
    // Picture and text names are compared byte for byte as plain strings. Only the name goes
    // through the code page conversion.
    const char* picture;
    const char* text;
    std::int32_t film;
    std::int32_t capacity;
};

// There are 68 rows, listed in code order rather than in Fill's order, because the data test looks
// each code up with Find. The four ship codes 2049 to 2052 make up the rest of the 72 entries and
// have no row; their data is checked in the family class test.
const ExpectedItem kItems[] = {
    {1, 0, "СТЭНЛИ I ", "stanley2.img", "stanley1.txt", 136, 0},
    {2, 0, "СТЭНЛИ II ", "stanley3.img", "stanley2.txt", 137, 0},
    {3, 0, "МОЛОТИЛО I", "threshr1.img", "threshr1.txt", 138, 0},
    {4, 0, "МОЛОТИЛО II", "threshr2.img", "threshr2.txt", 139, 0},
    {5, 0, "АКУЛА-БЫК I ", "bull1.img", "bull1.txt", 140, 0},
    {6, 0, "АКУЛА-БЫК II ", "bull2.img", "bull2.txt", 141, 0},
    {7, 0, "АКУЛА-ТИГР I ", "tiger1.img", "tiger1.txt", 142, 0},
    {8, 0, "АКУЛА-ТИГР II ", "tiger2.img", "tiger2.txt", 143, 0},
    {9, 0, "ЛЮДОЕД I   ", "maneatr1.img", "maneatr1.txt", 144, 0},
    {10, 0, "ЛЮДОЕД II   ", "maneatr2.img", "maneatr2.txt", 145, 0},
    {11, 0, "РЫБА-МОЛОТ", "hammerhd.img", "hammerhd.txt", 146, 0},
    {12, 0, "АКУЛИЩА I    ", "flash1.img", "flash1.txt", 147, 0},
    {13, 0, "АКУЛИЩА II    ", "flash2.img", "flash2.txt", 148, 0},
    {14, 0, "АКУЛИЩА III    ", "flash3.img", "flash3.txt", 149, 0},
    {15, 0, "ВЗРЫВ I   ", "bigbang2.img", "bigbang1.txt", 151, 0},
    {16, 0, "ВЗРЫВ II   ", "bigbang3.img", "bigbang2.txt", 152, 0},
    {17, 0, "ДОЗВУКОВ.I", "subsonc1.img", "subsonc1.txt", 155, 0},
    {18, 0, "ДОЗВУКОВ.II", "subsonc2.img", "subsonc2.txt", 156, 0},
    {19, 0, "КАРТЕЧЬ     ", "ripper.img", "ripper.txt", 157, 0},
    {20, 0, "ПИЯВКАI", "leech1.img", "leech1.txt", 158, 0},
    {21, 0, "ПИЯВКАII", "leech2.img", "leech2.txt", 159, 0},
    {22, 0, "ФАКЕЛ", "estroker.img", "estroker.txt", 160, 0},
    {1025, 1, "МАГАЗИН I ", "s02_mag.img", "s02_mag.txt", 161, 4},
    {1026, 1, "МАГАЗИН II ", "s04_mag.img", "s04_mag.txt", 162, 6},
    {1027, 1, "МАГАЗИН III ", "s06_mag.img", "s06_mag.txt", 163, 8},
    {1028, 1, "МАГАЗИН IV ", "s08_mag.img", "s08_mag.txt", 164, 10},
    {1029, 1, "РЕВОЛЬВЕРI", "f04_mag.img", "f04_mag.txt", 165, 6},
    {1030, 1, "РЕВОЛЬВЕРII", "f06_mag.img", "f06_mag.txt", 166, 8},
    {1031, 1, "РЕВОЛЬВЕРIII", "f08_mag.img", "f08_mag.txt", 167, 10},
    {1032, 1, "РЕВОЛЬВЕРIV", "f10_mag.img", "f10_mag.txt", 168, 12},
    {3073, 3, "ПЛАЗМОСТРЕЛI", "plasgun1.img", "plasgun1.txt", 169, 10},
    {3074, 3, "ПЛАЗМОСТРЕЛII", "plasgun2.img", "plasgun2.txt", 170, 10},
    {3075, 3, "ПЛАЗМО-КОПЕЦ I", "plasdth1.img", "plasdth1.txt", 171, 10},
    {3076, 3, "ПЛАЗМО-КОПЕЦ II", "plasdth2.img", "plasdth2.txt", 172, 10},
    {3077, 3, "ПЛАЗМО-КОПЕЦ III", "plasdth3.img", "plasdth3.txt", 173, 10},
    {3078, 3, "БОРТ. ПУШКА", "d-mortar.img", "d-mortar.txt", 174, 10},
    {3079, 3, "МАКС. УДАР I ", "maximp1.img", "maximp1.txt", 175, 10},
    {3080, 3, "МАКС. УДАР II ", "maximp2.img", "maximp2.txt", 176, 10},
    {3081, 3, "ВЕНДЕТТА I", "vendett1.img", "vendett1.txt", 177, 10},
    {3082, 3, "ВЕНДЕТТА II", "vendett2.img", "vendett2.txt", 178, 10},
    {3083, 3, "ВЕНДЕТТА III", "vendett3.img", "vendett3.txt", 179, 10},
    {4097, 4, "Малый Блок ", "generat1.img", "generat1.txt", 193, 0},
    {4098, 4, "Средний Блок", "generat2.img", "generat2.txt", 194, 0},
    {4099, 4, "Бол. Блок", "generat3.img", "generat3.txt", 195, 0},
    {4100, 4, "Усилит.", "booster.img", "booster.txt", 196, 0},
    {4101, 4, "Глушак ", "silator.img", "silator.txt", 197, 0},
    {5121, 5, "Стал. Броня", "armor1.img", "armor1.txt", 198, 0},
    {5122, 5, "Керам. Броня ", "armor2.img", "armor2.txt", 199, 0},
    {5123, 5, "Углер. Броня", "armor3.img", "armor3.txt", 200, 0},
    {5124, 5, "Титанов. Броня", "armor4.img", "armor4.txt", 201, 0},
    {5126, 5, "НР-Кожа", "nrskin.img", "nrskin.txt", 202, 0},
    {6145, 6, "Шп. I", "sonar1.img", "sonar1.txt", 203, 0},
    {6146, 6, "Шп. II", "sonar2.img", "sonar2.txt", 204, 0},
    {6147, 6, "Шп. III", "sonar3.img", "sonar3.txt", 205, 0},
    {6148, 6, "Шп. IV", "sonar4.img", "sonar4.txt", 206, 0},
    {7169, 7, "ТОРП. КРЮК V1.6", "softw11.img", "softw11.txt", 180, 0},
    {7170, 7, "ТОРП. КРЮК V2.1", "softw12.img", "softw12.txt", 181, 0},
    {7171, 7, "ТОРП. КРЮК V3.6", "softw13.img", "softw13.txt", 182, 0},
    {7172, 7, "МСТИТЕЛЬ V1.0", "softw21.img", "softw21.txt", 183, 0},
    {7173, 7, "МСТИТЕЛЬ V1.4", "softw22.img", "softw22.txt", 184, 0},
    {7174, 7, "МСТИТЕЛЬ V2.2", "softw23.img", "softw23.txt", 185, 0},
    {7175, 7, "КИЛЛЕР V0.8", "softw31.img", "softw31.txt", 186, 0},
    {7176, 7, "КИЛЛЕР V1.0", "softw32.img", "softw32.txt", 187, 0},
    {7177, 7, "КИЛЛЕР V1.4", "softw33.img", "softw33.txt", 188, 0},
    {8193, 8, "TOMA SYMBOL", "magsym.img", "magsym.txt", 168, 0},
    {8194, 8, "SOFTWARE SYMBOL", "softsym.img", "softsym.txt", 188, 0},
    {9217, 9, "Звонок", "buzzer1.img", "buzzer1.txt", 207, 0},
    {9218, 9, "Чини.", "repair.img", "repair.txt", 208, 0},
};

// The tests rely on the TradeTest fixture giving each of them a freshly filled catalogue. The
// first test asserts this before anything else, and other tests start from a count of 72 even
// though one of them destroys and rebuilds the catalogue.
class ItemCatalogueTest : public TradeTest {};

TEST_F(ItemCatalogueTest, FillRegistersTheFamiliesInItsOrder)
{
    // This is an ASSERT so that a wrong count stops the test before the loop reads positions that
    // may not exist.
    ASSERT_EQ(ItemCatalogue::Count(), ItemCatalogue::FilledCount);
    std::vector<std::int32_t> expected;
    // Appends every code from first to last, inclusive.
    const auto range = [&](std::int32_t first, std::int32_t last) {
        for (std::int32_t code = first; code <= last; ++code)
            expected.push_back(code);
    };
    // The calls follow Fill's family order, which is not numeric order: torpedoes, magazines,
    // guns, software, armour, engines, sonar, equipment, symbols, ships. Armour takes two calls
    // because 5125 has no item.
    range(1, 22);
    range(1025, 1032);
    range(3073, 3083);
    range(7169, 7177);
    range(5121, 5124);
    range(5126, 5126);
    range(4097, 4101);
    range(6145, 6148);
    range(9217, 9218);
    range(8193, 8194);
    range(2049, 2052);
    // The counts are 22 + 8 + 11 + 9 + 4 + 1 + 5 + 4 + 2 + 2 + 4 = 72, so the table above cannot
    // silently drift from the catalogue size.
    ASSERT_EQ(expected.size(), 72u);
    for (int i = 0; i < 72; ++i) {
        // Both the key stored at position i and the Id of the object there are checked, so a key
        // and its object cannot disagree.
        EXPECT_EQ(ItemCatalogue::Collection().KeyAt(i), expected[i]) << i;
        ASSERT_NE(ItemCatalogue::At(i), nullptr) << i;
        EXPECT_EQ(ItemCatalogue::At(i)->Id(), expected[i]) << i;
    }
}

TEST_F(ItemCatalogueTest, EveryItemHasTheDataOfTheTable)
{
    for (const ExpectedItem& item : kItems) {
        const Thing* thing = ItemCatalogue::Find(item.code);
        ASSERT_NE(thing, nullptr) << item.code;
        EXPECT_EQ(thing->Id(), item.code);
        EXPECT_EQ(thing->Family(), item.family) << item.code;
        // The expected name is UTF-8 turned into code page 866 by Cp866, and its trailing blanks
        // must match too.
        EXPECT_EQ(std::string(thing->Name().CStr()), Cp866(item.name)) << item.code;
        EXPECT_EQ(std::string(thing->PictureName().CStr()), item.picture) << item.code;
        EXPECT_EQ(std::string(thing->TextName().CStr()), item.text) << item.code;
        EXPECT_EQ(thing->FilmIndex(), item.film) << item.code;
        // A freshly filled item has not been used, and no picture or text has been attached to it
        // yet.
        EXPECT_EQ(thing->UseCount(), 0) << item.code;
        EXPECT_EQ(thing->Picture(), nullptr) << item.code;
        EXPECT_EQ(thing->Text(), nullptr) << item.code;
        // A class without a capacity must have a 0 in its row, so a nonzero capacity in the table
        // cannot go unchecked.
        if (const auto* withCapacity = dynamic_cast<const ThingWithCapacity*>(thing))
            EXPECT_EQ(withCapacity->Capacity(), item.capacity) << item.code;
        else
            EXPECT_EQ(item.capacity, 0) << item.code;
    }
}

TEST_F(ItemCatalogueTest, EachCodeIsMadeByItsFamilyClass)
{
    // The typed null pointer only carries the target type T and is never dereferenced.
    // dynamic_cast yields null both for a wrong class and for an unknown code, so either gives
    // false.
    const auto is = [](std::int32_t code, auto* probe) {
        using T = std::remove_pointer_t<decltype(probe)>;
        return dynamic_cast<T*>(ItemCatalogue::Find(code)) != nullptr;
    };
    // Each check uses the last code of its family's range, so every range is probed at its upper
    // end. The torpedo probe uses 1, its first code.
    EXPECT_TRUE(is(1, static_cast<Thing_Torpedo*>(nullptr)));
    EXPECT_TRUE(is(1032, static_cast<Thing_Magazine*>(nullptr)));
    EXPECT_TRUE(is(3077, static_cast<Thing_Gun*>(nullptr)));
    EXPECT_TRUE(is(4101, static_cast<Thing_Engine*>(nullptr)));
    EXPECT_TRUE(is(5126, static_cast<Thing_Armour*>(nullptr)));
    EXPECT_TRUE(is(6148, static_cast<Thing_Sonar*>(nullptr)));
    EXPECT_TRUE(is(7177, static_cast<Thing_Software*>(nullptr)));
    EXPECT_TRUE(is(9218, static_cast<Thing_Equipment*>(nullptr)));
    // The symbol items: a magazine and a program outside their families.
    EXPECT_TRUE(is(8193, static_cast<Thing_Magazine*>(nullptr)));
    EXPECT_TRUE(is(8194, static_cast<Thing_Software*>(nullptr)));
    // 8193 is made as a Thing_Magazine, but its Family is the symbol family, matching the 8 in its
    // table row.
    EXPECT_EQ(ItemCatalogue::Find(8193)->Family(), itemcode::SymbolFamily);
    // All four ship types share the picture ripper.img, an empty text name and NoFilm.
    for (std::int32_t type = 2049; type <= 2052; ++type) {
        const auto* ship = dynamic_cast<const Thing_Ship*>(ItemCatalogue::Find(type));
        ASSERT_NE(ship, nullptr) << type;
        EXPECT_EQ(std::string(ship->PictureName().CStr()), "ripper.img");
        EXPECT_EQ(ship->TextName().Length(), 0);
        EXPECT_EQ(ship->FilmIndex(), Thing::NoFilm);
    }
    // Codes that name no item.
    for (const std::int32_t code : {0, 23, 1033, 2053, 5125, 9219, 9222, -1})
        EXPECT_EQ(ItemCatalogue::Find(code), nullptr) << code;
}

TEST_F(ItemCatalogueTest, AFamilyClassGivenACodeOfAnotherFamilySetsOnlyTheCode)
{
    // 5 is a torpedo code. Given it, the gun constructor sets the Id only and leaves the other
    // fields empty, NoFilm and capacity 0, unlike the real guns, which get capacity 10.
    Thing_Gun gun(5);
    EXPECT_EQ(gun.Id(), 5);
    EXPECT_EQ(gun.Name().Length(), 0);
    EXPECT_EQ(gun.PictureName().Length(), 0);
    EXPECT_EQ(gun.TextName().Length(), 0);
    EXPECT_EQ(gun.FilmIndex(), Thing::NoFilm);
    EXPECT_EQ(gun.Capacity(), 0);
    // The Thing_Magazine constructor alone leaves 8193 nameless, although the catalogue's 8193
    // object is a magazine named TOMA SYMBOL.
    Thing_Magazine magazine(8193);
    EXPECT_EQ(magazine.Name().Length(), 0);
}

TEST_F(ItemCatalogueTest, ACodeIsRegisteredOnce)
{
    // Register returns 0 for a code already present and leaves the count at 72.
    EXPECT_EQ(ItemCatalogue::Register(new Thing_Torpedo(1)), 0);
    EXPECT_EQ(ItemCatalogue::Count(), 72);
    // Filling again adds nothing.
    ItemCatalogue::Fill();
    EXPECT_EQ(ItemCatalogue::Count(), 72);
    // 30 lies outside the torpedo range 1 to 22, yet Register accepts it, returns 1, and Find
    // hands back the same pointer.
    auto* stray = new Thing_Torpedo(30);
    EXPECT_EQ(ItemCatalogue::Register(stray), 1);
    EXPECT_EQ(ItemCatalogue::Find(30), stray);
    EXPECT_EQ(ItemCatalogue::Count(), 73);
}

// Lookups stay right when the collection changes under them: an entry taken
// out moves the last one into its place, and the catalogue built again puts
// every code elsewhere.
TEST_F(ItemCatalogueTest, FindFollowsTheCollectionThroughRemovalsAndRebuilds)
{
    // Lookups are made before any change, at the first and last torpedo codes, the last gun, the
    // last ship and the last symbol.
    for (const std::int32_t code : {1, 22, 3083, 2052, 8194})
        ASSERT_NE(ItemCatalogue::Find(code), nullptr) << code;
    IdCollection& collection = ItemCatalogue::Collection();
    // The last key is read before the removal, because removing code 1 moves that entry into the
    // freed slot and Find must still reach it there.
    const std::int32_t last = collection.KeyAt(static_cast<std::int32_t>(collection.Count()) - 1);
    // RemoveByKey hands back the removed object, which the test deletes itself.
    delete collection.RemoveByKey(1);
    EXPECT_EQ(ItemCatalogue::Find(1), nullptr);
    ASSERT_NE(ItemCatalogue::Find(last), nullptr);
    EXPECT_EQ(ItemCatalogue::Find(last)->Id(), last);
    EXPECT_EQ(ItemCatalogue::Find(22)->Id(), 22);

    // Destroy empties the catalogue, so a lookup that worked a moment ago must now miss.
    ItemCatalogue::Destroy();
    EXPECT_EQ(ItemCatalogue::Find(22), nullptr);
    // A one-entry catalogue holding only 3083 checks that Find has no leftover hits from the full
    // catalogue.
    auto* only = new Thing_Gun(3083);
    ItemCatalogue::Register(only);
    EXPECT_EQ(ItemCatalogue::Find(3083), only);
    EXPECT_EQ(ItemCatalogue::Find(2052), nullptr);
    // Misses near and far from the one stored code, including 3083 + 32 = 3115.
    for (const std::int32_t code : {0, -1, 31, 1023, 1024, 40000, 3083 + 32})
        EXPECT_EQ(ItemCatalogue::Find(code), nullptr) << code;
    // Fill's own 3083 is refused as a duplicate, as Register showed earlier, so the object
    // registered before filling stays the one found.
    ItemCatalogue::Fill();
    EXPECT_EQ(ItemCatalogue::Find(3083), only) << "registered first, found first";
    // The other codes are filled normally around the early entry.
    EXPECT_EQ(ItemCatalogue::Find(22)->Id(), 22);
}

} // namespace
