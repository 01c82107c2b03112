// The item films: the names InitThingMovies gives the item-film table, the
// films the items and ships point at, and a thing's film opened and closed.
#include "trade/items/Thing.h"

#include "desktop/film/ItemFilms.h"
#include "tests/support/ExitCapture.h"
#include "tests/support/ScratchDirectory.h"
#include "tests/trade/TradeFixture.h"
#include "tools/fixturegen/FilmFixtures.h"
#include "trade/items/ItemCatalogue.h"
#include "trade/items/ItemCodes.h"
#include "trade/ship/Thing_Ship.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <string>

using tradetest::TradeTest;

namespace {

class ThingFilmTest : public TradeTest {
protected:
    void SetUp() override
    {
        TradeTest::SetUp();
        InitThingMovies();
    }
    void TearDown() override
    {
        // The table outlives a test only within its engine run; leave no
        // film open.
        for (int i = 0; i < ItemFilms::Count; ++i)
            ItemFilms::Instance().At(i).Close();
        TradeTest::TearDown();
    }

    // A generated film of 32 x 24 with three pictures below gfx\mvi\.
    static void WriteFilm(const std::string& path)
    {
        fixturegen::FilmBuildSpec spec;
        spec.width = 32;
        spec.height = 24;
        spec.frames = 3;
        testsupport::ScratchDirectory::WriteBytes(path, fixturegen::BuildFilm(spec));
    }
};

std::string FilmName(int index)
{
    return ItemFilms::Instance().At(index).Name().CStr();
}

TEST_F(ThingFilmTest, TheEntriesFrom131OnAreNamedPlacedAtTheCornerAndLoop)
{
    struct Case {
        int index;
        const char* name;
    };
    const Case cases[] = {
        {131, "sflip\\verur1.mvi"},   {132, "sflip\\verur2.mvi"},   {133, "sflip\\vedo1.mvi"},
        {134, "sflip\\vedo2.mvi"},    {135, "thing\\stanley1.mvi"}, {150, "thing\\bigbang1.mvi"},
        {153, "thing\\melter1.mvi"},  {154, "thing\\melter2.mvi"},  {160, "thing\\estroker.mvi"},
        {161, "thing\\s02_mag.mvi"},  {168, "thing\\f10_mag.mvi"},  {169, "thing\\plasgun1.mvi"},
        {174, "thing\\d-mortar.mvi"}, {179, "thing\\vendett3.mvi"}, {180, "thing\\softw11.mvi"},
        {188, "thing\\softw33.mvi"},  {189, "sflip\\zedo1.mvi"},    {190, "sflip\\zedo2.mvi"},
        {191, "sflip\\succub1.mvi"},  {192, "sflip\\succub2.mvi"},  {193, "thing\\generat1.mvi"},
        {197, "thing\\silator.mvi"},  {198, "thing\\armor1.mvi"},   {202, "thing\\nrskin.mvi"},
        {203, "thing\\sonar1.mvi"},   {206, "thing\\sonar4.mvi"},   {207, "thing\\buzzer1.mvi"},
        {208, "thing\\repair.mvi"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FilmName(c.index), c.name) << c.index;
    ItemFilms& films = ItemFilms::Instance();
    for (int i = 0; i < ItemFilms::Count; ++i) {
        const MiniMovie& movie = films.At(i);
        // 0-130 are the table's own business: untouched here.
        EXPECT_EQ(movie.Name().Length() > 0, i >= 131) << i;
        EXPECT_EQ(movie.X(), 0) << i;
        EXPECT_EQ(movie.Y(), 0) << i;
        EXPECT_EQ(movie.Type(), MiniMovie::TypeLoop) << i;
        EXPECT_FALSE(movie.IsOpen()) << i;
    }
}

TEST_F(ThingFilmTest, EveryItemPointsAtTheFilmOfItsPicture)
{
    // The item table pairs each picture with the film of the same name; the
    // symbol items borrow the films of 1032 and 7177; ships have none.
    for (int i = 0; i < ItemCatalogue::Count(); ++i) {
        const Thing& thing = *ItemCatalogue::At(i);
        if (thing.Family() == itemcode::ShipFamily) {
            EXPECT_EQ(thing.FilmIndex(), Thing::NoFilm) << thing.Id();
            continue;
        }
        std::string picture = thing.PictureName().CStr();
        if (thing.Id() == itemcode::MagazineSymbol)
            picture = "f10_mag.img";
        else if (thing.Id() == itemcode::SoftwareSymbol)
            picture = "softw33.img";
        ASSERT_EQ(picture.substr(picture.size() - 4), ".img") << thing.Id();
        EXPECT_EQ(FilmName(thing.FilmIndex()), "thing\\" + picture.substr(0, picture.size() - 4) + ".mvi")
            << thing.Id();
    }
    // The ships' turning films.
    const char* bases[] = {"vedo", "verur", "zedo", "succub"};
    for (std::int32_t type = itemcode::FirstShip; type <= itemcode::LastShip; ++type) {
        const Thing_Ship ship(type);
        const std::string base = std::string("sflip\\") + bases[type - itemcode::FirstShip];
        EXPECT_EQ(FilmName(ship.TurningFilm(0)), base + "1.mvi") << type;
        EXPECT_EQ(FilmName(ship.TurningFilm(1)), base + "2.mvi") << type;
    }
}

TEST_F(ThingFilmTest, OpenFilmOpensTheItemsEntryAndCloseFilmGivesItUp)
{
    WriteFilm("gfx/mvi/thing/stanley2.mvi");
    Thing& stanley = *ItemCatalogue::Find(1);
    ASSERT_EQ(stanley.FilmIndex(), 136);
    stanley.OpenFilm();
    ASSERT_EQ(stanley.Film(), &ItemFilms::Instance().At(136));
    EXPECT_TRUE(stanley.Film()->IsOpen());
    EXPECT_EQ(stanley.Film()->Width(), 32);
    stanley.CloseFilm();
    EXPECT_EQ(stanley.Film(), nullptr);
    EXPECT_FALSE(ItemFilms::Instance().At(136).IsOpen());
    // Closing again does nothing.
    stanley.CloseFilm();
    EXPECT_EQ(stanley.Film(), nullptr);

    // A ship has no film: nothing is opened.
    Thing& vedo = *ItemCatalogue::Find(2049);
    vedo.OpenFilm();
    EXPECT_EQ(vedo.Film(), nullptr);
    vedo.CloseFilm();
}

TEST_F(ThingFilmTest, AMissingFilmEndsTheProgramNamingIt)
{
    // The demo set holds every item's film: this one goes.
    std::filesystem::remove(Scratch().Path() / "gfx/mvi/thing/sonar2.mvi");
    Thing& sonar = *ItemCatalogue::Find(6146);
    const testsupport::ExitOutcome outcome = testsupport::RunCapturingExit([&] { sonar.OpenFilm(); });
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.code, 0);
    EXPECT_EQ(outcome.console, "FILE OPEN ERROR: gfx\\mvi\\thing\\sonar2.mvi ERRNO: 2\n");
}

} // namespace
