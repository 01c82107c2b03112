// The depot screen headless: opened over the demo station's offer and a
// VEDO fitted as the demo chapter fits it, driven by scripted clicks on the
// virtual clock, looked at through its canvases, the screen and the sound
// kit's log.
//
// GAME_TEST_DUMPS=<dir> writes the screen at the checked moments as PPM
// pictures there.
#include "trade/depot/Depot.h"

#include "base/description/DescriptionReader.h"
#include "base/devices/GameClock.h"
#include "base/sound/SoundSystem.h"
#include "desktop/film/MiniMovie.h"
#include "desktop/game/Game.h"
#include "desktop/gui/Cursor.h"
#include "desktop/gui/FramedWindow.h"
#include "desktop/gui/WindowCanvas.h"
#include "desktop/sound/SoundEffects.h"
#include "display/windows/Mouse.h"
#include "display/windows/Widget.h"
#include "display/windows/WindowSystem.h"
#include "platform/machine/Machine.h"
#include "platform/sound/SoundKit.h"
#include "platform/sound/SoundLog.h"
#include "tests/support/ScratchDirectory.h"
#include "tests/trade/TradeFixture.h"
#include "tests/trade/depot/TestTradeGame.h"
#include "tools/fixturegen/DepotData.h"
#include "tools/fixturegen/DesktopData.h"
#include "tools/fixturegen/StoryData.h"
#include "trade/items/ItemCatalogue.h"
#include "trade/items/Thing.h"
#include "trade/ship/Mounting.h"
#include "trade/ship/Thing_Ship.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using tradetest::Codes;
using tradetest::Fill;

namespace {

// The screen's windows: the offer strip's cells from (113, 66), the ship
// view at (67, 133), the mounting strip's cells from (113, 351).
constexpr int kOfferX = 9 + 63 + 41, kOfferY = 15 + 51;
constexpr int kShipX = 9 + 58, kShipY = 15 + 118;
constexpr int kMountingX = kOfferX, kMountingY = 15 + 336;


class DepotScreenTest : public tradetest::TradeTest {
protected:
    void SetUp() override
    {
        TradeTest::SetUp();
        InitThingMovies();
        SoundSystem::Instance().Init();
        SoundSystem::Instance().AllocateVoices(8);
        Game& game = Game::Instance();
        ASSERT_EQ(game.InitGraphics(), 1);
        ASSERT_EQ(WindowSystem::Instance().SetVideoMode(game.DisplayMode()), 1);
        if (DesktopCursor() == nullptr)
            CreateDesktopCursor();
        DesktopCursor()->SetNormal();
        DesktopCursor()->ApplyPalette();
        WindowSystem::Instance().GetMouse().ShowCursor();
        Log().SetEnabled(true);
        // Made on the data just written: the ship reads its compatibility
        // list, the first thing the cost table.
        game_ = std::make_unique<tradetest::TestTradeGame>(2049, 5000);
        game_->FitDemoVedo();
    }

    void TearDown() override
    {
        if (depot_.IsOpen())
            depot_.Close();
        TradeTest::TearDown();
    }

    static platform::SoundLog& Log() { return platform::Machine::Instance().Kit().Log(); }

    // The depot of the description's text (line feeds), or of a demo
    // station's description file.
    void ReadDepot(const std::string& text)
    {
        DescriptionReader reader;
        LoadText(reader, text);
        depot_.ParseDescriptin(reader);
    }
    void ReadStation(int n)
    {
        DescriptionReader reader;
        ASSERT_EQ(reader.Load(("dat\\world\\" + fixturegen::DemoStationName(n) + ".des").c_str()), 1);
        depot_.ParseDescriptin(reader);
    }

    // Passes of the screen as the room's loop runs them, up to the machine
    // time (seconds); true when the depot asked to be left.
    bool RunUntil(double seconds)
    {
        WindowSystem& windows = WindowSystem::Instance();
        while (Seconds() < seconds) {
            windows.ProcessEvents();
            if (depot_.Run())
                return true;
            platform::Wait("depot test");
        }
        return false;
    }
    // Open, then the turn of the opening to its end.
    void OpenAndTurn()
    {
        ASSERT_EQ(depot_.Open(*game_), 1);
        const double start = Seconds();
        while (depot_.TurningFilm() != nullptr && Seconds() < start + 5.0)
            RunUntil(Seconds() + 0.02);
        ASSERT_EQ(depot_.TurningFilm(), nullptr);
    }

    // The 8-bit pixel of a canvas.
    static std::uint8_t Pixel(const WindowCanvas& canvas, int x, int y)
    {
        return canvas.Origin()[static_cast<std::ptrdiff_t>(y) * canvas.Pitch() + x];
    }
    static int CountColour(const WindowCanvas& canvas, int x0, int y0, int x1, int y1, std::uint8_t colour)
    {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += Pixel(canvas, x, y) == colour ? 1 : 0;
        return n;
    }
    Widget* Button(int window, std::int32_t id) { return depot_.ScreenWindow(window)->FindWidget(id); }
    // The screen point of a widget's centre.
    void ClickWidget(double time, int window, std::int32_t id)
    {
        const Widget* w = Button(window, id);
        ASSERT_NE(w, nullptr) << id;
        const FramedWindow* owner = depot_.ScreenWindow(window);
        ClickAt(time, owner->X1() + (w->X1() + w->X2()) / 2, owner->Y1() + (w->Y1() + w->Y2()) / 2);
    }

    static std::string HashOf(const char* dosPath) { return desktoptest::SampleHash(dosPath); }
    // The times (microseconds) of the log's starts of the sample.
    static std::vector<std::uint64_t> Starts(const std::string& hash)
    {
        std::vector<std::uint64_t> times;
        for (const std::string& line : Log().Lines())
            if (line.find(" start ") != std::string::npos && line.find(hash) != std::string::npos)
                times.push_back(std::stoull(line.substr(0, line.find(' '))));
        return times;
    }
    static std::vector<std::uint64_t> StartsSince(const std::string& hash, std::uint64_t since)
    {
        std::vector<std::uint64_t> times;
        for (const std::uint64_t t : Starts(hash))
            if (t >= since)
                times.push_back(t);
        return times;
    }
    static std::uint64_t Now() { return platform::Machine::Instance().Now(); }

    void Dump(const char* name)
    {
        const char* dir = std::getenv("GAME_TEST_DUMPS");
        if (dir == nullptr)
            return;
        const std::vector<std::uint32_t> pixels = Screen();
        std::ofstream out(std::string(dir) + "/" + name + ".ppm", std::ios::binary);
        out << "P6\n640 480\n255\n";
        for (const std::uint32_t p : pixels) {
            const char rgb[3] = {static_cast<char>(p >> 16), static_cast<char>(p >> 8), static_cast<char>(p)};
            out.write(rgb, 3);
        }
    }

    std::unique_ptr<tradetest::TestTradeGame> game_;
    Depot depot_;
};

TEST_F(DepotScreenTest, TheOpeningPlaysTheSecondFilmThenTheLabelsAndSelectsTheFirstMounting)
{
    ReadStation(1);
    ASSERT_EQ(depot_.Open(*game_), 1);
    const std::string cursor2 = HashOf("sfx\\snd\\desktop\\cursor2.pcm");
    const std::string turn = HashOf("sfx\\snd\\desktop\\shipdreh.pcm");
    EXPECT_EQ(Starts(turn).size(), 1u);
    // The VEDO's second turning film turns; nothing is selected yet and
    // the strips are empty.
    ASSERT_NE(depot_.TurningFilm(), nullptr);
    EXPECT_EQ(std::string(depot_.TurningFilm()->Name().CStr()), fixturegen::TurningFilmName(2049, 1));
    EXPECT_EQ(depot_.ShownSide(), 0);
    EXPECT_EQ(depot_.SelectedMounting(), nullptr);
    EXPECT_EQ(depot_.LabelButtonCount(), 0);
    EXPECT_FALSE(Button(2, Depot::TurnId)->Enabled());
    // Button 11 during the turn changes nothing.
    ClickWidget(Seconds() + 0.05, 2, Depot::TurnId);
    const std::uint64_t opened = Now();
    RunUntil(Seconds() + 0.15);
    EXPECT_NE(depot_.TurningFilm(), nullptr);
    const double start = Seconds();
    while (depot_.TurningFilm() != nullptr && Seconds() < start + 5.0)
        RunUntil(Seconds() + 0.02);
    ASSERT_EQ(depot_.TurningFilm(), nullptr);
    Dump("depot-opened");

    // Side 1 shows the first mounting array: hull and generator, labelled
    // 0.1 s apart with effect 3 each, then the hull's strip cell by cell.
    EXPECT_EQ(depot_.ShownSide(), 1);
    EXPECT_EQ(depot_.SideMountings(), &game_->ship.Side(0));
    EXPECT_EQ(depot_.LabelButtonCount(), 2);
    EXPECT_EQ(depot_.SelectedMounting(), &game_->ship.Side(0).At(0));
    EXPECT_EQ(depot_.SelectionMode(), Depot::MountingItemSelected);
    EXPECT_EQ(depot_.SelectedMountingIndex(), 0);
    EXPECT_EQ(depot_.InfoItem()->Id(), 5121);
    EXPECT_TRUE(Button(2, Depot::TurnId)->Enabled());
    const std::vector<std::uint64_t> effects = StartsSince(cursor2, opened);
    // Two labels, three fitted items, five offered hull items of Nereus
    // (none: the dock man sells no hull equipment).
    ASSERT_GE(effects.size(), 2u);
    EXPECT_EQ(effects[1] - effects[0], 100000u);
    EXPECT_EQ(Starts(turn).size(), 1u);
    // The armour is an exchange kind: no sale; nothing offered is selected.
    EXPECT_FALSE(Button(3, Depot::SellId)->Enabled());
    EXPECT_FALSE(Button(3, Depot::BuyId)->Enabled());
    EXPECT_TRUE(Button(3, Depot::TextId)->Enabled());

    // The turn button now turns to side 0 with the first film.
    ClickWidget(Seconds() + 0.05, 2, Depot::TurnId);
    RunUntil(Seconds() + 0.3);
    ASSERT_NE(depot_.TurningFilm(), nullptr);
    EXPECT_EQ(std::string(depot_.TurningFilm()->Name().CStr()), fixturegen::TurningFilmName(2049, 0));
    EXPECT_EQ(depot_.SelectedMounting(), nullptr);
    EXPECT_EQ(Starts(turn).size(), 2u);
    const double again = Seconds();
    while (depot_.TurningFilm() != nullptr && Seconds() < again + 5.0)
        RunUntil(Seconds() + 0.02);
    EXPECT_EQ(depot_.ShownSide(), 0);
    EXPECT_EQ(depot_.SelectedMounting(), &game_->ship.Side(1).At(0)); // the gun
    EXPECT_EQ(Codes(depot_.Offers()), std::vector<std::int32_t>({3073, 3075, 3076, 3077}));
}

TEST_F(DepotScreenTest, OfferClicksTheRedCheckAndAClickPastTheLastOffer)
{
    ReadStation(2); // Triton: armour, sonars, the buzzer and the repair unit for the hull
    OpenAndTurn();
    // Family 5 (5121-5124, 5126), 6 (6145-6148), 9 (9217, 9218).
    EXPECT_EQ(Codes(depot_.Offers()),
              std::vector<std::int32_t>({5121, 5122, 5123, 5124, 5126, 6145, 6146, 6147, 6148, 9217, 9218}));
    // The VEDO takes 5121, 5122 and 5126 of the armour: 5123 in cell 2
    // carries the red check, 5122 in cell 1 the green one.
    const WindowCanvas& offers = *depot_.OfferCanvas();
    EXPECT_GT(CountColour(offers, 54 * 1 + 4, 4, 54 * 1 + 12, 12, fixturegen::GreenCheckColour), 0);
    EXPECT_GT(CountColour(offers, 54 * 2 + 4, 4, 54 * 2 + 12, 12, fixturegen::RedCheckColour), 0);
    EXPECT_FALSE(Button(1, Depot::OfferBackId)->Enabled());
    EXPECT_TRUE(Button(1, Depot::OfferOnId)->Enabled());

    ClickAt(Seconds() + 0.05, kOfferX + 54 * 2 + 20, kOfferY + 20);
    RunUntil(Seconds() + 0.3);
    EXPECT_EQ(depot_.SelectionMode(), Depot::OfferSelected);
    EXPECT_EQ(depot_.SelectedOfferIndex(), 2);
    EXPECT_FALSE(Button(3, Depot::BuyId)->Enabled());
    EXPECT_FALSE(Button(3, Depot::SellId)->Enabled());
    ClickAt(Seconds() + 0.05, kOfferX + 54 * 1 + 20, kOfferY + 20);
    RunUntil(Seconds() + 0.3);
    EXPECT_EQ(depot_.SelectedOfferIndex(), 1);
    EXPECT_TRUE(Button(3, Depot::BuyId)->Enabled());
    Dump("depot-offer");

    // The ninth and later offers are reached by the arrow; past the last
    // entry a click only plays effect 3.
    ClickWidget(Seconds() + 0.05, 1, Depot::OfferOnId);
    RunUntil(Seconds() + 0.3);
    EXPECT_EQ(depot_.OfferFirst(), 1);
    EXPECT_TRUE(Button(1, Depot::OfferBackId)->Enabled());
    ClickWidget(Seconds() + 0.05, 1, Depot::OfferOnId);
    ClickWidget(Seconds() + 0.3, 1, Depot::OfferOnId);
    RunUntil(Seconds() + 0.6);
    EXPECT_EQ(depot_.OfferFirst(), 3);
    EXPECT_FALSE(Button(1, Depot::OfferOnId)->Enabled());
}

TEST_F(DepotScreenTest, ArrowsWithEightAndNineOffers)
{
    for (const int count : {8, 9}) {
        std::string text = "[Depot]\n";
        static const std::int32_t codes[] = {5121, 5122, 5123, 5124, 5126, 6145, 6146, 6147, 6148};
        for (int i = 0; i < count; ++i)
            text += "Entry" + std::to_string(i) + " = " + std::to_string(codes[i]) + "\nEntry" + std::to_string(i) +
                    "Cost = 1\n";
        Depot depot;
        {
            DescriptionReader reader;
            LoadText(reader, text);
            depot.ParseDescriptin(reader);
        }
        ASSERT_EQ(depot.Open(*game_), 1);
        const double start = Seconds();
        WindowSystem& windows = WindowSystem::Instance();
        while (depot.TurningFilm() != nullptr && Seconds() < start + 5.0) {
            windows.ProcessEvents();
            depot.Run();
            platform::Wait("depot test");
        }
        EXPECT_EQ(depot.Offers().Count(), static_cast<std::uint32_t>(count));
        EXPECT_FALSE(depot.ScreenWindow(1)->FindWidget(Depot::OfferBackId)->Enabled()) << count;
        EXPECT_EQ(depot.ScreenWindow(1)->FindWidget(Depot::OfferOnId)->Enabled(), count == 9 ? 1 : 0) << count;
        // The hull's three items: both mounting arrows disabled.
        EXPECT_FALSE(depot.ScreenWindow(4)->FindWidget(Depot::MountingBackId)->Enabled());
        EXPECT_FALSE(depot.ScreenWindow(4)->FindWidget(Depot::MountingOnId)->Enabled());
        depot.Close();
    }
}

TEST_F(DepotScreenTest, ClickPastTheLastOfferOnlyPlaysTheEffect)
{
    ReadDepot("[Depot]\nEntry0 = 5122\nEntry0Cost = 1\nEntry1 = 6147\nEntry1Cost = 1\n");
    OpenAndTurn();
    ClickAt(Seconds() + 0.05, kOfferX + 20, kOfferY + 20);
    RunUntil(Seconds() + 0.3);
    ASSERT_EQ(depot_.SelectedOfferIndex(), 0);
    const std::string cursor2 = HashOf("sfx\\snd\\desktop\\cursor2.pcm");
    const std::uint64_t before = Now();
    ClickAt(Seconds() + 0.05, kOfferX + 54 * 5 + 20, kOfferY + 20);
    RunUntil(Seconds() + 0.3);
    EXPECT_EQ(depot_.SelectedOfferIndex(), 0);
    EXPECT_EQ(depot_.SelectionMode(), Depot::OfferSelected);
    EXPECT_EQ(StartsSince(cursor2, before).size(), 1u);
}

TEST_F(DepotScreenTest, SaleOnlyForOtherKindsAndTheFilmFrameCarriesOver)
{
    ReadStation(2);
    OpenAndTurn();
    // The hull: 5121 (exchange kind, selected), 6146 (exchange kind), 9217.
    ClickAt(Seconds() + 0.05, kMountingX + 54 * 2 + 20, kMountingY + 20);
    RunUntil(Seconds() + 0.2);
    EXPECT_EQ(depot_.SelectedMountingIndex(), 2);
    EXPECT_TRUE(Button(3, Depot::SellId)->Enabled());
    ClickAt(Seconds() + 0.05, kMountingX + 54 * 1 + 20, kMountingY + 20);
    RunUntil(Seconds() + 0.2);
    EXPECT_EQ(depot_.InfoItem()->Id(), 6146);
    EXPECT_FALSE(Button(3, Depot::SellId)->Enabled());

    // Let the sonar's film reach chunk 17, then show the buzzer: its film
    // starts at 17.
    MiniMovie* film = depot_.InfoItem()->Film();
    ASSERT_NE(film, nullptr);
    const double start = Seconds();
    while (film->CurrentChunk() != 17 && Seconds() < start + 10.0)
        RunUntil(Seconds() + 0.005);
    ASSERT_EQ(film->CurrentChunk(), 17u);
    // The pass that takes the click shows the buzzer: its film stands at 17.
    ClickAt(Seconds() + 0.001, kMountingX + 54 * 2 + 20, kMountingY + 20);
    WindowSystem& windows = WindowSystem::Instance();
    const double click = Seconds();
    while (depot_.InfoItem()->Id() != 9217 && Seconds() < click + 1.0) {
        windows.ProcessEvents();
        depot_.Run();
        if (depot_.InfoItem()->Id() != 9217)
            platform::Wait("depot test");
    }
    ASSERT_EQ(depot_.InfoItem()->Id(), 9217);
    EXPECT_EQ(depot_.SavedFilmFrame(), 17);
    EXPECT_EQ(depot_.InfoItem()->Film()->CurrentChunk(), 17u);
    Dump("depot-info");
}

TEST_F(DepotScreenTest, TheTextButtonTogglesTheDescriptionAtTheNextFrame)
{
    ReadStation(2);
    OpenAndTurn();
    // The description's text in colour 3 over the film.
    const WindowCanvas& info = *depot_.InfoCanvas();
    RunUntil(Seconds() + 0.2);
    EXPECT_GT(CountColour(info, 64, 30, 128, 60, 3), 0);
    EXPECT_EQ(depot_.DescriptionFlag(), 1);
    ClickWidget(Seconds() + 0.05, 3, Depot::TextId);
    RunUntil(Seconds() + 0.4);
    EXPECT_EQ(depot_.DescriptionFlag(), 0);
    EXPECT_EQ(CountColour(info, 64, 30, 128, 60, 3), 0);
    ClickWidget(Seconds() + 0.05, 3, Depot::TextId);
    RunUntil(Seconds() + 0.4);
    EXPECT_EQ(depot_.DescriptionFlag(), 1);
    EXPECT_GT(CountColour(info, 64, 30, 128, 60, 3), 0);
}

TEST_F(DepotScreenTest, AnItemWithoutFilmShowsItsTextOnce)
{
    // The buzzer without its film: its name and price are drawn when it is
    // shown, and stay while no film frame comes.
    ItemCatalogue::Find(9217)->SetFilmIndex(Thing::NoFilm);
    ReadStation(2);
    OpenAndTurn();
    ClickAt(Seconds() + 0.05, kMountingX + 54 * 2 + 20, kMountingY + 20);
    RunUntil(Seconds() + 0.3);
    ASSERT_EQ(depot_.InfoItem()->Id(), 9217);
    EXPECT_EQ(depot_.InfoItem()->Film(), nullptr);
    const WindowCanvas& info = *depot_.InfoCanvas();
    // The text colour of the canvas in the name's line and the price's.
    const auto colour = static_cast<std::uint8_t>(info.GetColour());
    EXPECT_GT(CountColour(info, 0, 0, 128, 12, colour), 0);
    EXPECT_GT(CountColour(info, 0, 12, 128, 24, colour), 0);
    RunUntil(Seconds() + 0.5);
    EXPECT_GT(CountColour(info, 0, 0, 128, 12, colour), 0);
}

TEST_F(DepotScreenTest, APurchaseASaleAndARepairOnTheScreen)
{
    ReadStation(2);
    game_->credit = 100000;
    game_->ship.SetCondition(Thing_Ship::FArm, 0.5f);
    OpenAndTurn();
    const std::string change = HashOf("sfx\\snd\\desktop\\weapchng.pcm");
    // Buy the repair unit (the last offer, through the arrow).
    for (int i = 0; i < 3; ++i)
        ClickWidget(Seconds() + 0.05 + 0.3 * i, 1, Depot::OfferOnId);
    RunUntil(Seconds() + 1.2);
    ASSERT_EQ(depot_.OfferFirst(), 3);
    ClickAt(Seconds() + 0.05, kOfferX + 54 * 7 + 20, kOfferY + 20);
    RunUntil(Seconds() + 0.3);
    ASSERT_EQ(depot_.SelectedOffer()->Id(), 9218);
    const std::int32_t price = depot_.GetPrice(*depot_.SelectedOffer());
    ClickWidget(Seconds() + 0.05, 3, Depot::BuyId);
    RunUntil(Seconds() + 0.3);
    EXPECT_EQ(Codes(game_->ship.Side(0).At(0)), std::vector<std::int32_t>({5121, 6146, 9217, 9218}));
    EXPECT_EQ(game_->credit, 100000 - price);
    EXPECT_EQ(Starts(change).size(), 1u);
    // A second one is refused with the error effect.
    const std::string error = HashOf("sfx\\snd\\desktop\\error.pcm");
    ClickWidget(Seconds() + 0.05, 3, Depot::BuyId);
    RunUntil(Seconds() + 0.3);
    EXPECT_EQ(depot_.LastRefusal(), Depot::OneFixer);
    EXPECT_EQ(Starts(error).size(), 1u);

    // Sell the buzzer.
    ClickAt(Seconds() + 0.05, kMountingX + 54 * 2 + 20, kMountingY + 20);
    RunUntil(Seconds() + 0.3);
    ASSERT_EQ(depot_.SelectedMountingItem()->Id(), 9217);
    ClickWidget(Seconds() + 0.05, 3, Depot::SellId);
    RunUntil(Seconds() + 0.3);
    EXPECT_EQ(Codes(game_->ship.Side(0).At(0)), std::vector<std::int32_t>({5121, 6146, 9218}));
    EXPECT_EQ(game_->credit, 100000 - price + depot_.GetPrice(*ItemCatalogue::Find(9217)));
    EXPECT_EQ(Starts(change).size(), 2u);
    Dump("depot-traded");

    // The repair panel: the armour at 87 %, repair all.
    ClickWidget(Seconds() + 0.05, 2, Depot::RepairPanelId);
    RunUntil(Seconds() + 0.3);
    ASSERT_EQ(depot_.RepairPanelShown(), 1);
    ASSERT_NE(Button(2, Depot::RepairAllId), nullptr);
    EXPECT_EQ(Button(2, Depot::RepairTurret1Id), nullptr); // a VEDO has no turrets
    EXPECT_TRUE(Button(2, Depot::RepairArmourId)->Enabled());
    EXPECT_FALSE(Button(2, Depot::RepairGunId)->Enabled());
    EXPECT_FALSE(Button(2, Depot::TurnId)->Enabled());
    Dump("depot-repair");
    const std::int32_t before = game_->credit;
    const std::int32_t cost = depot_.ArmourRepairCost();
    EXPECT_GT(cost, 0);
    ClickWidget(Seconds() + 0.05, 2, Depot::RepairAllId);
    RunUntil(Seconds() + 0.3);
    EXPECT_EQ(game_->ship.GetCondition(Thing_Ship::FArm), 1.0f);
    EXPECT_EQ(game_->credit, before - cost);
    EXPECT_FALSE(Button(2, Depot::RepairAllId)->Enabled());
    // Button 15 again: the ship view is back.
    ClickWidget(Seconds() + 0.05, 2, Depot::RepairPanelId);
    RunUntil(Seconds() + 0.3);
    EXPECT_EQ(depot_.RepairPanelShown(), 0);
    EXPECT_EQ(Button(2, Depot::RepairAllId), nullptr);
    EXPECT_TRUE(Button(2, Depot::TurnId)->Enabled());

    // The exit button ends the screen.
    ClickWidget(Seconds() + 0.05, 0, FramedWindow::ExitButton);
    EXPECT_TRUE(RunUntil(Seconds() + 0.5));
    EXPECT_EQ(depot_.Close(), 1);
    EXPECT_FALSE(depot_.IsOpen());
}

TEST_F(DepotScreenTest, TheSoundEffectsAreHeldFromOpenToClose)
{
    const int uses = SoundEffects::UseCount();
    Depot depot;
    EXPECT_EQ(SoundEffects::UseCount(), uses) << "a depot that is only made loads no effects";
    ASSERT_EQ(depot.Open(*game_), 1);
    EXPECT_EQ(SoundEffects::UseCount(), uses + 1);
    ASSERT_EQ(depot.Close(), 1);
    EXPECT_EQ(SoundEffects::UseCount(), uses);
}

TEST_F(DepotScreenTest, HidingTheRepairPanelBringsEachLabelBackWithEffect3)
{
    ReadStation(1);
    OpenAndTurn();
    ASSERT_EQ(depot_.LabelButtonCount(), 2); // side 1 of a VEDO: the hull and the generator
    ClickWidget(Seconds() + 0.05, 2, Depot::RepairPanelId);
    RunUntil(Seconds() + 0.3);
    ASSERT_EQ(depot_.RepairPanelShown(), 1);
    const std::string cursor2 = HashOf("sfx\\snd\\desktop\\cursor2.pcm");
    const std::uint64_t before = Now();
    ClickWidget(Seconds() + 0.05, 2, Depot::RepairPanelId);
    RunUntil(Seconds() + 0.3);
    ASSERT_EQ(depot_.RepairPanelShown(), 0);
    // One effect for each label, at the same moment.
    const std::vector<std::uint64_t> effects = StartsSince(cursor2, before);
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_EQ(effects[0], effects[1]);
}

TEST_F(DepotScreenTest, CloseLeavesTheMountingsAndTheNextOpenResetsThem)
{
    ReadStation(1);
    OpenAndTurn();
    ASSERT_EQ(depot_.SelectedMounting(), &game_->ship.Side(0).At(0));
    // Closing clears the selection and the label buttons, not the side
    // and the mounting chosen on it.
    ASSERT_EQ(depot_.Close(), 1);
    EXPECT_EQ(depot_.SelectionMode(), Depot::NothingSelected);
    EXPECT_EQ(depot_.LabelButtonCount(), 0);
    EXPECT_EQ(depot_.SideMountings(), &game_->ship.Side(0));
    EXPECT_EQ(depot_.SelectedMounting(), &game_->ship.Side(0).At(0));
    // Opening again starts without them, turning to side 0.
    ASSERT_EQ(depot_.Open(*game_), 1);
    EXPECT_EQ(depot_.SideMountings(), nullptr);
    EXPECT_EQ(depot_.SelectedMounting(), nullptr);
    EXPECT_EQ(depot_.ShownSide(), 0);
}

// What the player does in a walk through the depot, and what the screen
// shows after it: the strip and visible cell (0-7) whose selection frame is
// drawn, and the code of the item in the info panel (0: none).
enum class Act { Opened, ClickOffer, ClickFitted, OfferOn, OfferBack, FittedOn, FittedBack, Buy, Sell, Turn, Label };
struct WalkStep {
    Act act;
    int arg; // the cell clicked, the label's mounting
    const char* frame; // "offer c", "fitted c" or "none"
    std::int32_t shown;
};

class DepotFrameTest : public DepotScreenTest {
protected:
    // The screen colour of the frame (GUI colour 9, which every strip's
    // palette keeps) as the 5-6-5 card shows it.
    static std::uint32_t FrameColour()
    {
        const std::vector<std::uint8_t> rgb = fixturegen::GuiPaletteRgb();
        const std::uint8_t* c = &rgb[3 * fixturegen::SelectionFrameColour];
        return desktoptest::Rgb565(static_cast<std::uint16_t>((c[0] >> 3) << 11 | (c[1] >> 2) << 5 | c[2] >> 3));
    }
    // The frames on the screen: each strip cell whose ring of 2 pixels
    // along its edge (where the frame lies, in the icons' transparent band)
    // is mostly the frame's colour; "?" marks a ring only partly in it.
    std::string FramesSeen()
    {
        const std::vector<std::uint32_t> screen = Screen();
        const std::uint32_t colour = FrameColour();
        std::string seen;
        for (const auto& [name, top] : {std::pair<const char*, int>{"offer", kOfferY}, {"fitted", kMountingY}})
            for (int cell = 0; cell < Depot::StripCells; ++cell) {
                int ring = 0, framed = 0;
                for (int y = 0; y < Depot::CellHeight; ++y)
                    for (int x = 0; x < Depot::CellWidth; ++x) {
                        if (x >= 2 && y >= 2 && x < Depot::CellWidth - 2 && y < Depot::CellHeight - 2)
                            continue;
                        ++ring;
                        const int sx = kOfferX + Depot::CellWidth * cell + x;
                        framed += screen[static_cast<std::size_t>(top + y) * 640 + sx] == colour ? 1 : 0;
                    }
                // The mouse pointer may cover a little of a ring.
                if (4 * framed < ring)
                    continue;
                seen += seen.empty() ? "" : ", ";
                seen += std::string(4 * framed < 3 * ring ? "?" : "") + name + " " + std::to_string(cell);
            }
        return seen.empty() ? "none" : seen;
    }

    void Do(const WalkStep& step)
    {
        const double t = Seconds() + 0.05;
        switch (step.act) {
        case Act::Opened: OpenAndTurn(); return;
        case Act::ClickOffer: ClickAt(t, kOfferX + Depot::CellWidth * step.arg + 27, kOfferY + 10); break;
        case Act::ClickFitted: ClickAt(t, kMountingX + Depot::CellWidth * step.arg + 27, kMountingY + 10); break;
        case Act::OfferOn: ClickWidget(t, 1, Depot::OfferOnId); break;
        case Act::OfferBack: ClickWidget(t, 1, Depot::OfferBackId); break;
        case Act::FittedOn: ClickWidget(t, 4, Depot::MountingOnId); break;
        case Act::FittedBack: ClickWidget(t, 4, Depot::MountingBackId); break;
        case Act::Buy: ClickWidget(t, 3, Depot::BuyId); break;
        case Act::Sell: ClickWidget(t, 3, Depot::SellId); break;
        case Act::Turn: ClickWidget(t, 2, Depot::TurnId); break;
        case Act::Label: ClickWidget(t, 2, Depot::FirstLabelId + step.arg); break;
        }
        RunUntil(Seconds() + 0.35);
        const double start = Seconds();
        while (depot_.TurningFilm() != nullptr && Seconds() < start + 5.0)
            RunUntil(Seconds() + 0.02);
    }

    // The walk, step by step; each step's frames and info item.
    void Walk(const std::vector<WalkStep>& steps)
    {
        static const char* const names[] = {"opened",   "click offer", "click fitted", "offer on", "offer back",
                                            "fitted on", "fitted back", "buy",          "sell",     "turn",
                                            "label"};
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const WalkStep& step = steps[i];
            Do(step);
            if (HasFatalFailure())
                return;
            const std::string where = "step " + std::to_string(i) + ": " + names[static_cast<int>(step.act)] + " " +
                                      std::to_string(step.arg);
            EXPECT_EQ(FramesSeen(), step.frame) << where;
            EXPECT_EQ(depot_.InfoItem() != nullptr ? depot_.InfoItem()->Id() : 0, step.shown) << where;
            Dump(("depot-frame-" + std::to_string(i)).c_str());
        }
    }
};

// Nereus's dock man with the demo chapter's VEDO: the hull's three fitted
// items clicked one by one; the buzzer sold (it joins the offer) and bought
// back, which takes its entry out of the offer; the generator's booster
// bought and a generator exchanged; the turn to the gun and the magazine,
// a torpedo bought into it and the magazine exchanged.
TEST_F(DepotFrameTest, TheFrameFollowsTheShownItemAtNereus)
{
    ReadStation(1);
    game_->credit = 100000;
    Walk({
        {Act::Opened, 0, "fitted 0", 5121},
        {Act::ClickFitted, 1, "fitted 1", 6146},
        {Act::ClickFitted, 2, "fitted 2", 9217},
        {Act::ClickFitted, 0, "fitted 0", 5121},
        {Act::ClickFitted, 2, "fitted 2", 9217},
        // Sold: the hull keeps 5121 and 6146, the last of which is framed.
        {Act::Sell, 0, "fitted 1", 6146},
        {Act::ClickOffer, 0, "offer 0", 9217},
        // Bought back: the offer is gone with its selection.
        {Act::Buy, 0, "none", 0},
        {Act::ClickFitted, 2, "fitted 2", 9217},
        {Act::ClickFitted, 1, "fitted 1", 6146},
        // The generator: 4098 fitted; 4097 to 4101 offered.
        {Act::Label, 1, "fitted 0", 4098},
        {Act::ClickOffer, 3, "offer 3", 4100},
        {Act::Buy, 0, "offer 3", 4100},
        {Act::ClickFitted, 1, "fitted 1", 4100},
        {Act::ClickFitted, 0, "fitted 0", 4098},
        // The exchange: 4098 goes, 4097 comes after the booster.
        {Act::ClickOffer, 0, "offer 0", 4097},
        {Act::Buy, 0, "offer 0", 4097},
        {Act::ClickFitted, 1, "fitted 1", 4097},
        {Act::ClickFitted, 0, "fitted 0", 4100},
        // The other side: the gun, then the magazine 1026 with two 5s;
        // offered 1025, 1026, 1027, 1029, then the torpedoes 1, 2, 5, 6.
        {Act::Turn, 0, "fitted 0", 3074},
        {Act::Label, 1, "fitted 0", 1026},
        {Act::ClickFitted, 2, "fitted 2", 5},
        {Act::ClickOffer, 5, "offer 5", 2},
        {Act::Buy, 0, "offer 5", 2},
        {Act::ClickFitted, 3, "fitted 3", 2},
        {Act::ClickOffer, 2, "offer 2", 1027},
        {Act::Buy, 0, "offer 2", 1027},
        {Act::ClickFitted, 0, "fitted 0", 1027},
        {Act::ClickFitted, 3, "fitted 3", 2},
        {Act::Label, 0, "fitted 0", 3074},
    });
    EXPECT_EQ(Codes(game_->ship.Side(0).At(0)), std::vector<std::int32_t>({5121, 6146, 9217}));
    EXPECT_EQ(Codes(game_->ship.Side(0).At(1)), std::vector<std::int32_t>({4100, 4097}));
    EXPECT_EQ(Codes(game_->ship.Side(1).At(1)), std::vector<std::int32_t>({1027, 5, 5, 2}));
}

// Triton's weapon man, whose hull offer (11 items) scrolls, with a hull of
// ten fitted items that scrolls too: clicks after an offer, both strips
// scrolled with the selection in and out of sight, a sale from a strip
// scrolled to its end, a purchase and an armour exchange while it is
// scrolled on, the label of the selected mounting, and turns to the other
// side and back.
TEST_F(DepotFrameTest, TheFrameFollowsTheShownItemAtTritonInScrolledStrips)
{
    ReadStation(2);
    game_->credit = 100000;
    Fill(game_->ship.Side(0).At(0), {5121, 5126, 6146, 9217, 9217, 9217, 9217, 9217, 9217, 9218});
    Walk({
        {Act::Opened, 0, "fitted 0", 5121},
        // Offered: 5121 5122 5123 5124 5126 6145 6146 6147 | 6148 9217 9218.
        {Act::ClickOffer, 1, "offer 1", 5122},
        {Act::ClickFitted, 1, "fitted 1", 5126},
        {Act::ClickOffer, 1, "offer 1", 5122},
        {Act::ClickFitted, 2, "fitted 2", 6146},
        // Scrolled to its end (entries 2 to 9 in sight).
        {Act::FittedOn, 0, "fitted 1", 6146},
        {Act::FittedOn, 0, "fitted 0", 6146},
        {Act::ClickFitted, 7, "fitted 7", 9218},
        {Act::FittedBack, 0, "none", 9218},
        {Act::FittedOn, 0, "fitted 7", 9218},
        // Sold from the strip's end: nine entries left, the strip moves back
        // one, the last buzzer (now the last entry) framed in the last cell.
        {Act::Sell, 0, "fitted 7", 9217},
        {Act::ClickFitted, 0, "fitted 0", 5126},
        {Act::OfferOn, 0, "fitted 0", 5126},
        {Act::OfferOn, 0, "fitted 0", 5126},
        {Act::OfferOn, 0, "fitted 0", 5126},
        {Act::ClickOffer, 7, "offer 7", 9218},
        // The repair unit back on the hull (ten entries, the strip still
        // from its second); the offer keeps its entry and its frame.
        {Act::Buy, 0, "offer 7", 9218},
        {Act::ClickFitted, 7, "fitted 7", 9217},
        {Act::FittedOn, 0, "fitted 6", 9217},
        {Act::ClickFitted, 7, "fitted 7", 9218},
        {Act::OfferBack, 0, "fitted 7", 9218},
        {Act::ClickOffer, 0, "offer 0", 5123},
        {Act::OfferBack, 0, "offer 1", 5123},
        {Act::OfferBack, 0, "offer 2", 5123},
        // The armour exchange: 5121 goes, 5122 comes after the NR skin.
        {Act::ClickOffer, 1, "offer 1", 5122},
        {Act::Buy, 0, "offer 1", 5122},
        {Act::FittedBack, 0, "offer 1", 5122},
        {Act::FittedBack, 0, "offer 1", 5122},
        {Act::ClickFitted, 1, "fitted 1", 5122},
        {Act::FittedOn, 0, "fitted 0", 5122},
        // The selected mounting's label changes nothing.
        {Act::Label, 0, "fitted 0", 5122},
        {Act::ClickFitted, 1, "fitted 1", 6146},
        // The other side (the gun) and back: each strip from its start.
        {Act::Turn, 0, "fitted 0", 3074},
        {Act::Turn, 0, "fitted 0", 5126},
        {Act::ClickFitted, 1, "fitted 1", 5122},
    });
    EXPECT_EQ(Codes(game_->ship.Side(0).At(0)),
              std::vector<std::int32_t>({5126, 5122, 6146, 9217, 9217, 9217, 9217, 9217, 9217, 9218}));
}

TEST_F(DepotScreenTest, TheRightButtonOverTheScreenLeaves)
{
    ReadStation(1);
    OpenAndTurn();
    Mouse().Click(static_cast<std::uint64_t>((Seconds() + 0.05) * 1e6), kShipX + 100, kShipY + 100, 100000,
                  platform::HostMouse::RightButton);
    EXPECT_TRUE(RunUntil(Seconds() + 0.5));
}

} // namespace
