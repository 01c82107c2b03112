// The slave monitors: their pages and commands, the armour levels, the
// condition bars and their styles, the refresh pace.
#include "cockpit/monitors/CPIT_SlaveMonitor.h"

#include "cockpit/Cockpit.h"
#include "display/images/Font.h"
#include "mission/objects/Shield.h"
#include "ship/player/SOB_Player.h"
#include "ship/weapons/Weapon_Gun.h"
#include "ship/weapons/Weapon_TorpedoMagazine.h"
#include "ship/weapons/Weapon_Turret.h"
#include "tests/cockpit/support/MonitorTestSupport.h"
#include "tests/support/MachineTest.h"
#include "tools/fixturegen/WeaponFixtures.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

using monitortest::At;
using monitortest::AtFrame;

namespace {

class SlaveMonitorTest : public testsupport::MachineTest {};

TEST_F(SlaveMonitorTest, PagesByCommand)
{
    AtFrame(20, [](Scenario& s) {
        Cockpit& cockpit = *s.GetCockpit();
        CPIT_SlaveMonitor& first = *cockpit.SlaveMonitor(0);
        CPIT_SlaveMonitor& second = *cockpit.SlaveMonitor(1);
        // The run started with the magazine on the first, the armour on
        // the second.
        EXPECT_EQ(first.Page(), CPIT_SlaveMonitor::PageMagazine);
        EXPECT_EQ(second.Page(), CPIT_SlaveMonitor::PageArmour);
        // F2 twice returns to the weapon table; F1 toggles the gun page.
        struct Step {
            int command, page;
        };
        for (const Step& k : {Step{2, 0}, Step{2, 2}, Step{2, 0}, Step{1, 1}, Step{3, 3}, Step{4, 4}, Step{4, 0},
                              Step{23, 5}, Step{23, 6}, Step{23, 5}, Step{4, 4}, Step{23, 5}}) {
            EXPECT_EQ(first.HandleCommand(k.command), 1) << k.command;
            EXPECT_EQ(first.Page(), k.page) << k.command;
        }
        for (int refused : {0, 5, 8, 22, 24})
            EXPECT_EQ(first.HandleCommand(refused), 0) << refused;
        // Outside the cockpit view nothing is taken.
        cockpit.SetCameraMode(1, s.Ship());
        EXPECT_EQ(first.HandleCommand(1), 0);
        EXPECT_EQ(first.Page(), 5);
        cockpit.SetCameraMode(0);
    });
}

TEST(SlaveMonitorArmour, LevelsOfTheZoneRatio)
{
    const struct {
        float ratio;
        int level;
    } cases[] = {{1.0f, 1}, {0.76f, 1}, {0.75f, 2}, {0.51f, 2}, {0.5f, 3}, {0.26f, 3}, {0.25f, 4}, {0.0f, 4},
                 {-0.5f, 4}};
    for (const auto& k : cases)
        EXPECT_EQ(CPIT_SlaveMonitor::ArmourLevel(k.ratio), k.level) << k.ratio;
}

TEST_F(SlaveMonitorTest, Bars)
{
    // On a canvas of 40 x 8: which columns are filled (6 rows) and which
    // thin (rows 2 and 3 only).
    PixelBuffer buffer(2 * 40, 8);
    Canvas canvas(&buffer, 0, 0, 40, 8);
    const struct {
        float fraction;
        int filled, thin;
    } cases[] = {{0.5f, 7, 8}, {1.0f, 15, 0}, {0.0f, 0, 15}, {1.5f, 15, 0}, {-0.5f, 0, 15}};
    for (const auto& k : cases) {
        monitortest::Fill(canvas, 0);
        CPIT_SlaveMonitor::DrawBar(canvas, 2, 1, 30.0f, k.fraction, 0x1111, 0x2222);
        int filled = 0, thin = 0;
        for (int x = 0; x < 40; ++x) {
            const bool full = At(canvas, x, 1) == 0x2222 && At(canvas, x, 6) == 0x2222;
            const bool rest = At(canvas, x, 3) == 0x1111 && At(canvas, x, 4) == 0x1111 && At(canvas, x, 1) == 0;
            filled += full ? 1 : 0;
            thin += rest ? 1 : 0;
            // Columns two pixels apart from x = 2, none past the length.
            if (full || rest) {
                EXPECT_TRUE(x >= 2 && x < 32 && x % 2 == 0) << k.fraction << " column " << x;
            }
        }
        EXPECT_EQ(filled, k.filled) << k.fraction;
        EXPECT_EQ(thin, k.thin) << k.fraction;
    }
}

TEST_F(SlaveMonitorTest, HullStyleOnTheSystemsPage)
{
    AtFrame(20, [](Scenario& s) {
        CPIT_SlaveMonitor& first = *s.GetCockpit()->SlaveMonitor(0);
        Canvas& c = *first.MonitorCanvas();
        SOB_Player& ship = *s.Ship();
        // The hull row is the first row after the title: its bar's first
        // column is filled in the style's colour, its label in its font.
        const struct {
            int strength;
            std::uint16_t fill;
            const char* font;
        } cases[] = {{51, 0x46A7, "cpit1ahc.fnt"}, {50, 0xEEA0, "cpit1chc.fnt"}, {26, 0xEEA0, "cpit1chc.fnt"},
                     {25, 0xF900, "cpit1bhc.fnt"}};
        for (const auto& k : cases) {
            for (int zone = 0; zone < 4; ++zone) {
                ship.Zone(zone).maximum = 100;
                ship.Zone(zone).strength = zone == 2 ? k.strength : 100;
            }
            monitortest::Fill(c, 0);
            first.DrawSystemsPage(c);
            const int x0 = (c.GetWidth() - (c.TextWidth("xxx: ") + 30)) / 2;
            const int lineHeight = c.GetFont()->GetLineHeight();
            // The title at 0, 3 pixels down, a line feed, 2 pixels down.
            const int y = 3 + lineHeight + 2;
            const std::string label = "\x81\x90\x8e\x8d ";
            EXPECT_TRUE(monitortest::TextShown(c, x0, y, k.font, label)) << k.strength;
            PixelBuffer probe(2, 1);
            Canvas measure(&probe, 0, 0, 1, 1);
            measure.SetFont(k.font);
            EXPECT_EQ(At(c, x0 + measure.TextWidth(label.c_str()), y), k.fill) << k.strength;
        }
    });
}

TEST_F(SlaveMonitorTest, RefreshAtMostFiveTimesASecond)
{
    // 0.2 s on the normal cockpit: the first slave monitor redraws at most
    // five times in a second of the scenario.
    int first = -1, last = -1;
    float t0 = 0.0f, t1 = 0.0f;
    fixturegen::FightInOptions options;
    runner::ProgramRun run = runner::FightRun(options);
    run.timeLimit = 4.0;
    run.onFrame = [&](std::uint64_t frame) {
        Scenario& s = FightApplication::Current()->GetScenario();
        const CPIT_SlaveMonitor& m = *s.GetCockpit()->SlaveMonitor(0);
        if (frame == 20) {
            first = m.Redraws();
            t0 = s.Time();
        } else if (frame == 80) {
            last = m.Redraws();
            t1 = s.Time();
        }
    };
    runner::Run(run);
    ASSERT_GT(t1 - t0, 1.0f);
    const int redraws = last - first;
    EXPECT_GE(redraws, static_cast<int>((t1 - t0) / 0.2f) - 1);
    EXPECT_LE(redraws, static_cast<int>((t1 - t0) / 0.2f) + 1);
}

} // namespace

namespace {

TEST_F(SlaveMonitorTest, ArmourPicturesByLevelAndAMissingOne)
{
    for (bool missing : {false, true}) {
        std::optional<std::string> fault;
        if (missing)
            fault = "gfx\\img\\cockpit\\arm2l.img";
        AtFrame(
            20,
            [missing](Scenario& s) {
                CPIT_SlaveMonitor& first = *s.GetCockpit()->SlaveMonitor(0);
                Canvas& c = *first.MonitorCanvas();
                SOB_Player& ship = *s.Ship();
                // Front 100 % (level 1), left 75 % (level 2), back 25 %
                // (level 4), right 50 % (level 3).
                const int strengths[4] = {100, 75, 25, 50};
                for (int zone = 0; zone < 4; ++zone) {
                    ship.Zone(zone).maximum = 100;
                    ship.Zone(zone).strength = strengths[zone];
                }
                monitortest::Fill(c, 0);
                first.DrawArmourPage(c);
                const int x = (c.GetWidth() - 64) / 2, y = (c.GetHeight() - 64) / 2;
                namespace m = fixturegen::monitors;
                // Away from the texts: a pixel of each zone's band.
                EXPECT_EQ(At(c, x + 30, y + 8), m::ArmourColour(1));
                EXPECT_EQ(At(c, x + 30, y + 60), m::ArmourColour(4));
                EXPECT_EQ(At(c, x + 60, y + 20), m::ArmourColour(3));
                const bool leftShown = At(c, x + 2, y + 20) == m::ArmourColour(2);
                EXPECT_EQ(leftShown, !missing);
            },
            "demo", 0, fault);
    }
}

} // namespace

namespace {

// The gun, magazine and turret pages print their lines over the weapon's
// picture: for every gun (on the gun and the turret page) and every
// torpedo, each pixel of a line's cells is the monitor's ground or a
// letter's, and the picture shows beside the lines.
TEST_F(SlaveMonitorTest, EveryWordOfTheWeaponPagesStaysReadable)
{
    fixturegen::FightInOptions options;
    options.mountings = fixturegen::FullShipMountings(1);
    runner::ProgramRun run = runner::FightRun(options);
    run.timeLimit = 2.0;
    bool checked = false;
    run.onFrame = [&](std::uint64_t frame) {
        if (frame != 20)
            return;
        Scenario& s = FightApplication::Current()->GetScenario();
        Canvas& c = *s.GetCockpit()->SlaveMonitor(0)->MonitorCanvas();
        SOB_Player& ship = *s.Ship();
        ASSERT_NE(ship.Gun(), nullptr);
        ASSERT_NE(ship.Magazine(), nullptr);
        ASSERT_NE(ship.Turret(0), nullptr);
        const std::uint16_t ground = fixturegen::cockpit::SlaveMonitor0.colour;
        const auto letter = [](std::uint16_t p) {
            return p == fixturegen::FontColourA || p == fixturegen::FontColourB || p == fixturegen::FontColourC;
        };
        const int lineHeight = c.GetFont()->GetLineHeight();
        const auto page = [&](const std::string& what, const std::function<void(Canvas&)>& draw) {
            SCOPED_TRACE(what);
            monitortest::Fill(c, ground);
            monitortest::Texts printed;
            draw(c);
            ASSERT_GE(printed.texts.size(), 2u);
            for (const monitortest::Texts::Text& t : printed.texts) {
                const int x0 = t.x - c.GetX(), y0 = t.y - c.GetY(), w = c.TextWidth(t.text.c_str());
                for (int y = y0; y < y0 + lineHeight; ++y)
                    for (int x = x0; x < x0 + w; ++x) {
                        const std::uint16_t p = At(c, x, y);
                        ASSERT_TRUE(p == ground || letter(p)) << "\"" << t.text << "\" at " << x << "," << y;
                    }
            }
            int picture = 0;
            for (int y = 0; y < c.GetHeight(); ++y)
                for (int x = 0; x < c.GetWidth(); ++x)
                    picture += At(c, x, y) != ground && !letter(At(c, x, y)) ? 1 : 0;
            EXPECT_GE(picture, 100);
        };
        Weapon_Gun& gun = *ship.Gun();
        Weapon_Turret& turret = *ship.Turret(0);
        // (The traces built in steps: gcc 12 takes a literal joined to a
        // temporary string for an overlapping copy.)
        const auto named = [](const char* what, int number) {
            std::string name = what;
            name += std::to_string(number);
            return name;
        };
        for (int model = 0; model < fixturegen::weapons::GunCount - 1; ++model) {
            gun.SetModel(model);
            page(named("gun ", model), [&](Canvas& on) { gun.DrawInfo(on); });
            turret.Gun()->SetModel(model);
            page(named("turret gun ", model), [&](Canvas& on) { turret.DrawInfo(on); });
        }
        Weapon_TorpedoMagazine& magazine = *ship.Magazine();
        ASSERT_GT(magazine.count, 0);
        const std::int32_t kept = magazine.slots[static_cast<std::size_t>(magazine.selectedSlot)];
        for (int kind = 0; kind < fixturegen::weapons::TorpedoCount - 1; ++kind) {
            Weapon_TorpedoMagazine::LoadTorpedoPicture(kind);
            magazine.slots[static_cast<std::size_t>(magazine.selectedSlot)] = kind;
            page(named("torpedo ", kind), [&](Canvas& on) { magazine.DrawInfo(&on); });
            Weapon_TorpedoMagazine::ReleaseTorpedoPicture(kind);
        }
        magazine.slots[static_cast<std::size_t>(magazine.selectedSlot)] = kept;
        checked = true;
    };
    const runner::RunResult result = runner::Run(run);
    EXPECT_TRUE(checked) << result.failure << result.console;
}

} // namespace
