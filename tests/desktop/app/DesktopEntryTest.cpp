#include "desktop/app/DesktopEntry.h"

#include "desktop/film/ItemFilms.h"
#include "desktop/game/Game.h"
#include "desktop/game/GameStates.h"
#include "platform/dpmi/DpmiHost.h"
#include "platform/input/DosMouseDriver.h"
#include "platform/machine/EngineStartup.h"
#include "platform/machine/Machine.h"
#include "platform/video/CardProfiles.h"
#include "platform/video/VideoCard.h"
#include "tests/desktop/DesktopFixture.h"
#include "tests/runner/ProgramRunner.h"
#include "tests/support/ScratchDirectory.h"
#include "trade/items/ItemCatalogue.h"
#include "trade/ship/Thing_Ship.h"

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>

using desktoptest::DesktopTest;
using testsupport::ScratchDirectory;

namespace {

const std::string kVersionLine = "\x90\x93\x91\x91\x8a\x80\x9f \x82\x85\x90\x91\x88\x9f # 1.115  05/04/1997 \x90\x93\n";
const std::string kGerman = "FEHLER: Bitte starten Sie MV.EXE um Morvaten zu spielen.\n";
const std::string kRussian =
    "\x8f\xae\xa6\xa0\xab\xe3\xa9\xe1\xe2\xa0 \xa7\xa0\xaf\xe3\xe1\xe2\xa8\xe2\xa5 kq.exe \xa4\xab\xef \xa8\xa3\xe0\xeb "
    "\xa2 \x92\x85\x90\x82\x80\x8b\x8e\x8d\n";

class DesktopEntryTest : public DesktopTest {
protected:
    bool Exists(const char* name) { return std::filesystem::exists(Scratch().Path() / name); }
};

struct RefusalCase {
    std::vector<std::string> arguments;
    bool german;
};

class RefusalTest : public DesktopEntryTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusalTest, WordsThatAreNoStartWordsAreRefusedInTheGamesLanguage)
{
    const RefusalCase& c = GetParam();
    fixturegen::DesktopDataOptions options;
    options.german = c.german;
    std::filesystem::remove(Scratch().Path() / "txt" / "german.lan");
    WriteData(options);
    const int code = RunMain(c.arguments);
    StopEngine(); // the game goes, the options files are written
    EXPECT_EQ(code, 0);
    EXPECT_EQ(console_, "\n" + kVersionLine + "\n" + (c.german ? kGerman : kRussian) + "\n");
    // The options files are written at every end.
    EXPECT_TRUE(Exists("config.des"));
    EXPECT_TRUE(Exists("configi.des"));
}

INSTANTIATE_TEST_SUITE_P(Words, RefusalTest,
                         ::testing::Values(RefusalCase{{}, true}, RefusalCase{{"COLD"}, true},
                                           RefusalCase{{"Cold"}, false}, RefusalCase{{"solo"}, true},
                                           RefusalCase{{"autosaves"}, false}, RefusalCase{{""}, true},
                                           RefusalCase{{"lizl", "cold"}, false}),
                         [](const ::testing::TestParamInfo<RefusalCase>& info) {
                             const std::vector<std::string>& a = info.param.arguments;
                             std::string name = a.empty() ? "none" : a[0].empty() ? "empty" : a[0];
                             return std::to_string(info.index) + "_" + name + (info.param.german ? "_de" : "_ru");
                         });

TEST_F(DesktopEntryTest, TheStartWordsChooseTheFirstState)
{
    EXPECT_EQ(desktop::FirstStateFor("cold"), 400);
    EXPECT_EQ(desktop::FirstStateFor("ice"), 401);
    EXPECT_EQ(desktop::FirstStateFor("warm"), 700);
    EXPECT_EQ(desktop::FirstStateFor("autosave"), 398);
    EXPECT_EQ(desktop::FirstStateFor("COLD"), -1);
    EXPECT_EQ(desktop::FirstStateFor(nullptr), -1);
}

TEST_F(DesktopEntryTest, TheStartUpBuildsTheEnginesMathTablesAndRenderContext)
{
    platform::EngineStartup startup;
    desktop::RegisterStartup(startup);
    EXPECT_TRUE(startup.Registered(platform::SingletonSlot::MathTables));
    EXPECT_TRUE(startup.Registered(platform::SingletonSlot::RenderContext));
}

struct SettingCase {
    const char* card;
    bool mouse;
    int code;
};

class SettingTest : public DesktopEntryTest, public ::testing::WithParamInterface<SettingCase> {};

TEST_P(SettingTest, TheDisplayAndTheMouseAreCheckedBeforeAnythingIsDrawn)
{
    const SettingCase& c = GetParam();
    platform::Machine& machine = platform::Machine::Instance();
    machine.Card().SelectProfile(c.card == std::string("novesa") ? platform::cards::NoVesa()
                                 : c.card == std::string("no16") ? platform::cards::No16Bit()
                                                                 : platform::cards::Vbe2());
    machine.Mouse().SetInstalled(c.mouse);
    const int code = RunMain({"cold"});
    StopEngine();
    EXPECT_EQ(code, c.code);
    EXPECT_TRUE(console_.empty());
    EXPECT_TRUE(Exists("config.des"));
    EXPECT_TRUE(Exists("configi.des"));
}

INSTANTIATE_TEST_SUITE_P(Settings, SettingTest,
                         ::testing::Values(SettingCase{"novesa", true, 101}, SettingCase{"novesa", false, 101},
                                           SettingCase{"no16", true, 110}, SettingCase{"no16", false, 110},
                                           SettingCase{"vbe2", false, 102}),
                         [](const ::testing::TestParamInfo<SettingCase>& info) {
                             return std::string(info.param.card) + (info.param.mouse ? "_mouse" : "_nomouse");
                         });

// How a data file is spoiled for a case of the table below.
enum class Damage { Missing, Cut, Noise, Picture };

void Spoil(const std::filesystem::path& directory, const std::string& file, Damage damage)
{
    const std::filesystem::path path = directory / file;
    switch (damage) {
    case Damage::Missing:
        std::filesystem::remove(path);
        return;
    case Damage::Cut:
        // The tag and part of the header: the glyph count promises more.
        std::filesystem::resize_file(path, 9);
        return;
    case Damage::Noise: {
        // 3000 bytes of the system's generator.
        ScratchDirectory::WriteText(path, runner::NoiseBytes(3000));
        return;
    }
    case Damage::Picture:
        // A picture of the image library in the font's place: a class the
        // factory knows, but no font.
        std::filesystem::copy_file(directory / "gfx/img/desktop/gui/edgetl.img", path,
                                   std::filesystem::copy_options::overwrite_existing);
        return;
    }
}

// A data file the program cannot go on without, missing or damaged: the
// file layer's message naming it, exit code 0, and the program's exit ran
// the game's end, as DOS ran its static destructors: both options files are
// there, the player's ship and the catalogue are gone. The fonts are those
// desktop cannot do without (Game::RequiredFonts): the title's entries, the
// map's room names, the rooms' labels, the conversations, the notebook and
// the monitor (before, each such font left its screens with nothing to read
// or click and said nothing).
// (Each case a test of its own: every case writes the whole demo set and
// runs the program, which takes long with the sanitizers on.)
struct SpoiltFile {
    const char* file;
    Damage damage;
    const char* message;
};

void PrintTo(const SpoiltFile& c, std::ostream* out)
{
    *out << c.file;
}

class SpoiltFileTest : public DesktopEntryTest, public ::testing::WithParamInterface<SpoiltFile> {};

TEST_P(SpoiltFileTest, AFileItCannotDoWithoutEndsWithItsMessageAndStillWritesTheOptions)
{
    const SpoiltFile& c = GetParam();
    Restart();
    WriteData();
    Spoil(Scratch().Path(), c.file, c.damage);
    std::filesystem::remove(Scratch().Path() / "config.des");
    std::filesystem::remove(Scratch().Path() / "configi.des");
    const int code = RunMain({"cold"});
    EXPECT_EQ(code, 0);
    EXPECT_EQ(console_, c.message);
    EXPECT_TRUE(Exists("config.des"));
    EXPECT_TRUE(Exists("configi.des"));
    EXPECT_EQ(PlayerShip, nullptr);
    EXPECT_EQ(ItemCatalogue::Count(), 0);
}

std::string SpoiltFileName(const ::testing::TestParamInfo<SpoiltFile>& info)
{
    static const char* const damages[] = {"missing", "cut", "noise", "picture"};
    const std::string path = info.param.file;
    std::string stem = path.substr(path.rfind('/') + 1);
    stem = stem.substr(0, stem.find('.'));
    return stem + "_" + damages[static_cast<int>(info.param.damage)];
}

INSTANTIATE_TEST_SUITE_P(
    Files, SpoiltFileTest,
    ::testing::Values(
        SpoiltFile{"gfx/pal/gui/border.pal", Damage::Missing, "FILE OPEN ERROR: gfx\\pal\\gui\\border.pal ERRNO: 2\n"},
        SpoiltFile{"gfx/fnt/dplarge.fnt", Damage::Missing, "FILE OPEN ERROR: gfx\\fnt\\dplarge.fnt ERRNO: 2\n"},
        SpoiltFile{"gfx/fnt/dplarge.fnt", Damage::Cut, "FILE OPEN ERROR: gfx\\fnt\\dplarge.fnt ERRNO: 22\n"},
        SpoiltFile{"gfx/fnt/dplarge.fnt", Damage::Noise, "FILE OPEN ERROR: gfx\\fnt\\dplarge.fnt ERRNO: 22\n"},
        SpoiltFile{"gfx/fnt/dplarge.fnt", Damage::Picture, "FILE OPEN ERROR: gfx\\fnt\\dplarge.fnt ERRNO: 22\n"},
        SpoiltFile{"gfx/fnt/dpmedium.fnt", Damage::Cut, "FILE OPEN ERROR: gfx\\fnt\\dpmedium.fnt ERRNO: 22\n"},
        SpoiltFile{"gfx/fnt/dpsmall.fnt", Damage::Noise, "FILE OPEN ERROR: gfx\\fnt\\dpsmall.fnt ERRNO: 22\n"},
        SpoiltFile{"gfx/fnt/dpsmamon.fnt", Damage::Missing, "FILE OPEN ERROR: gfx\\fnt\\dpsmamon.fnt ERRNO: 2\n"},
        SpoiltFile{"gfx/fnt/nfont1b.fnt", Damage::Noise, "FILE OPEN ERROR: gfx\\fnt\\nfont1b.fnt ERRNO: 22\n"}),
    SpoiltFileName);

// A title that quits at once.
class QuittingTitle : public desktoptest::TitleProbe {
public:
    std::int32_t RunTitle(Game&) override { return -2; }
};

// The fonts desktop can do without, damaged: it goes on to its title (here
// a probe's, which quits), saying nothing. Each font is a test of its own.
class SpoiltFontTest : public DesktopEntryTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SpoiltFontTest, AFontItCanDoWithoutLeavesTheProgramRunning)
{
    Restart();
    WriteData();
    Spoil(Scratch().Path(), GetParam(), Damage::Noise);
    StartEngine();
    QuittingTitle probe;
    Game::Instance().SetStates(&probe);
    EXPECT_EQ(RunMain({"cold"}), 0);
    EXPECT_EQ(console_, "");
    Game::Instance().SetStates(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Fonts, SpoiltFontTest,
                         ::testing::Values("gfx/fnt/dpmedmon.fnt", "gfx/fnt/nfont1a.fnt", "gfx/fnt/std3.fnt"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             const std::string file = info.param;
                             return file.substr(8, file.size() - 12);
                         });

// The title's state records what the entry point prepared and quits.
class StartProbe : public desktoptest::TitleProbe {
public:
    std::int32_t RunTitle(Game& game) override
    {
        catalogue = ItemCatalogue::Count();
        ship = PlayerShip;
        shipType = PlayerShip != nullptr ? PlayerShip->Id() : 0;
        held = game.Ship();
        turningFilm = ItemFilms::Instance().At(133).Name().CStr();
        itemFilm = ItemFilms::Instance().At(208).Name().CStr();
        return -2;
    }

    int catalogue = 0;
    const Thing_Ship* ship = nullptr;
    const Thing_Ship* held = nullptr;
    std::int32_t shipType = 0;
    std::string turningFilm;
    std::string itemFilm;
};

TEST_F(DesktopEntryTest, TheLoopRunsWithTheCatalogueFilledAndTheShipOfType2049)
{
    StartEngine();
    StartProbe probe;
    Game::Instance().SetStates(&probe);
    EXPECT_EQ(RunMain({"cold"}), 0);
    EXPECT_EQ(probe.catalogue, 72);
    ASSERT_NE(probe.ship, nullptr);
    EXPECT_EQ(probe.held, probe.ship);
    EXPECT_EQ(probe.shipType, 2049);
    // The item films were named with the catalogue.
    EXPECT_EQ(probe.turningFilm, "sflip\\vedo1.mvi");
    EXPECT_EQ(probe.itemFilm, "thing\\repair.mvi");
    // The ship goes with the loop's end, the catalogue with the program.
    EXPECT_EQ(PlayerShip, nullptr);
    EXPECT_EQ(Game::Instance().Ship(), nullptr);
    EXPECT_EQ(ItemCatalogue::Count(), 72);
    Game::Instance().SetStates(nullptr);
    StopEngine();
    EXPECT_EQ(ItemCatalogue::Count(), 0);
}

} // namespace
