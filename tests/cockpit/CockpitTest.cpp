// The cockpit in a running mission (on the headless runner): the steering
// keys, the shake, the view modes, the variants without a picture, and its
// description cut short.
#include "cockpit/Cockpit.h"

#include "cockpit/ParticleField.h"
#include "cockpit/monitors/CPIT_MasterMonitor.h"
#include "cockpit/monitors/CPIT_SlaveMonitor.h"
#include "display/canvas/Canvas.h"
#include "display/canvas/PixelBuffer.h"

#include "display/canvas/SpanRecordList.h"
#include "engine3d/texture/VECT.h"
#include "engine3d/view/PerspectiveCamera.h"
#include "mission/app/FightApplication.h"
#include "mission/scenario/Scenario.h"
#include "platform/dpmi/DpmiHost.h"
#include "platform/machine/Machine.h"
#include "platform/video/VideoCard.h"
#include "ship/player/SOB_Player.h"
#include "tests/runner/FightRun.h"
#include "tests/support/MachineTest.h"
#include "tools/fixturegen/FightFixtures.h"
#include "tools/fixturegen/TextLines.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using testsupport::TheMachine;

namespace {

class CockpitTest : public testsupport::MachineTest {};

Cockpit& TheCockpit()
{
    return *FightApplication::Current()->GetScenario().GetCockpit();
}

constexpr const char* kLeave = " 8:esc 8.5:2 9:1";

// Without a joystick the cursor keys work by their edges: holding Left and
// then pressing Right gives +1; releasing Right gives 0 although Left is
// still held.
TEST_F(CockpitTest, CursorKeysSteerByTheirEdges)
{
    runner::ProgramRun run = runner::FightRun(std::string("2:left/2 2.5:right/0.5 5:up/0.5") + kLeave);
    runner::Timeline<float> x, y;
    run.onFrame = [&](std::uint64_t) {
        const CockpitControls& c = TheCockpit().Controls();
        x.Add(TheMachine().Now(), c.x);
        y.Add(TheMachine().Now(), c.y);
    };
    const runner::RunResult result = runner::Run(run);
    ASSERT_FALSE(result.stopped) << result.failure;
    EXPECT_EQ(x.At(1500000, -9.0f), 0.0f);
    EXPECT_EQ(x.At(2100000, -9.0f), -1.0f);
    EXPECT_EQ(x.At(2600000, -9.0f), 1.0f);
    EXPECT_EQ(x.At(3200000, -9.0f), 0.0f) << "Right released, Left still held";
    EXPECT_EQ(x.At(4200000, -9.0f), 0.0f);
    EXPECT_EQ(y.At(5100000, -9.0f), -1.0f);
    EXPECT_EQ(y.At(5600000, -9.0f), 0.0f);
}

// A shake moves the display start by up to the amplitude right and down,
// decaying to rest, and puts it back at the origin when it ends.
TEST_F(CockpitTest, AShakeMovesTheDisplayStartAndReturnsIt)
{
    runner::ProgramRun run = runner::FightRun(kLeave);
    struct Sample {
        float elapsed;
        int x, y;
        int active;
    };
    std::vector<Sample> samples;
    float start = 0.0f;
    run.onFrame = [&](std::uint64_t frame) {
        Cockpit& cockpit = TheCockpit();
        const float now = FightApplication::Current()->GetScenario().Time();
        if (frame == 40) {
            cockpit.Shake(1.0f, 12.0f, 188.49556f);
            start = now;
            return;
        }
        if (frame > 40 && frame < 90) {
            const platform::VideoCard& card = TheMachine().Card();
            const std::uint32_t offset = card.DisplayStart();
            const std::uint32_t pitch = card.Mode().pitch;
            samples.push_back({now - start, static_cast<int>(offset % pitch / 2), static_cast<int>(offset / pitch),
                               cockpit.ShakeActive()});
        }
    };
    const runner::RunResult result = runner::Run(run);
    ASSERT_FALSE(result.stopped) << result.failure;
    ASSERT_FALSE(samples.empty());
    int moved = 0;
    for (const Sample& s : samples) {
        if (s.active) {
            // The frame's shake step saw the time before this frame's update.
            const float bound = 12.0f * (1.0f - (s.elapsed - 0.05f));
            EXPECT_LE(s.x, bound + 1) << s.elapsed;
            EXPECT_LE(s.y, bound + 1) << s.elapsed;
            EXPECT_GE(s.x, 0);
            EXPECT_GE(s.y, 0);
            moved += s.x != 0 || s.y != 0;
        } else {
            EXPECT_EQ(s.x, 0) << s.elapsed;
            EXPECT_EQ(s.y, 0) << s.elapsed;
            EXPECT_GT(s.elapsed, 1.0f);
        }
    }
    EXPECT_GT(moved, 10);
    EXPECT_FALSE(samples.back().active);
}

// Alt+F5 cycles the view modes 0, 1, 2, 0; modes 1 and 2 draw at half
// height, mode 2 presents every second row.
TEST_F(CockpitTest, AltF5CyclesTheViewModes)
{
    runner::ProgramRun run = runner::FightRun(std::string("2:lalt+f5 3:lalt+f5 4:lalt+f5") + kLeave);
    runner::Timeline<int> mode, half, row;
    run.onFrame = [&](std::uint64_t) {
        Cockpit& cockpit = TheCockpit();
        const std::uint64_t now = TheMachine().Now();
        mode.Add(now, cockpit.ViewMode());
        half.Add(now, cockpit.Camera()->halfHeight);
        row.Add(now, cockpit.PresentList().Count() > 1 ? cockpit.PresentList().Records()[1].y : -1);
    };
    const runner::RunResult result = runner::Run(run);
    ASSERT_FALSE(result.stopped) << result.failure;
    const int want[4][2] = {{0, 0}, {1, 1}, {2, 1}, {0, 0}}; // mode, half height at 1.5, 2.5, 3.5, 4.5 s
    for (int i = 0; i < 4; ++i) {
        const std::uint64_t t = 1500000 + 1000000 * static_cast<std::uint64_t>(i);
        EXPECT_EQ(mode.At(t, -1), want[i][0]) << t;
        EXPECT_EQ(half.At(t, -1), want[i][1]) << t;
    }
    // The second run of the every-second-row list lies two rows below the
    // first (each row of the demo mask's view is one run).
    EXPECT_EQ(row.At(3500000, -1), row.At(1500000, -1) + 1);
}

TEST_F(CockpitTest, TheCockpitsWithoutAPictureShowTheViewAlone)
{
    // Variant 2, the small cockpit: the view is a 480 x 360 window at
    // (80, 60) of a black screen.
    fixturegen::FightInOptions options;
    options.cockpit = 2;
    runner::ProgramRun run = runner::FightRun(options, "2:esc");
    run.timeLimit = 3.0;
    run.hashFrames = false;
    const runner::RunResult result = runner::Run(run);
    ASSERT_EQ(result.screenWidth, 640);
    auto pixel = [&](int x, int y) { return result.screen[static_cast<std::size_t>(y) * 640 + x]; };
    EXPECT_EQ(pixel(10, 10), 0u);
    EXPECT_EQ(pixel(600, 400), 0u);
    EXPECT_NE(pixel(300, 100), 0u) << "the background colour";
    EXPECT_EQ(pixel(300, 100), pixel(90, 70));
    // Variant 1, transparent: the view is the whole screen.
    options.cockpit = 1;
    runner::ProgramRun transparent = runner::FightRun(options, "2:esc 2.5:2 3:1");
    const runner::RunResult t = runner::Run(transparent);
    ASSERT_FALSE(t.stopped) << t.failure;
    EXPECT_EQ(t.exitCode, 2);
}

TEST_F(CockpitTest, TheDescriptionGivesTheCameraAndTheNames)
{
    runner::ProgramRun run = runner::FightRun(kLeave);
    bool checked = false;
    run.onFrame = [&](std::uint64_t frame) {
        if (frame != 5)
            return;
        Cockpit& cockpit = TheCockpit();
        const PerspectiveCamera& camera = *cockpit.Camera();
        namespace c = fixturegen::cockpit;
        EXPECT_EQ(cockpit.MaskName(), "vfx\\cockpit\\cpit000.pcx");
        EXPECT_EQ(cockpit.ColourName(), "vfx\\cockpit\\cpit000.r16");
        EXPECT_EQ(cockpit.ViewRect().X1(), c::ViewX);
        EXPECT_EQ(cockpit.ViewRect().Width(), c::ViewWidth);
        EXPECT_EQ(cockpit.ViewRect().Height(), c::ViewHeight);
        // The projection centre is the flight point, not the view's centre.
        EXPECT_EQ(camera.centre.x, static_cast<float>(c::ViewWidth / 2));
        EXPECT_EQ(camera.centre.z, static_cast<float>(c::FlightY));
        EXPECT_EQ(camera.nearPlane, 16.0f);
        EXPECT_EQ(camera.farPlane, 6000.0f);
        // The camera rides on the ship.
        EXPECT_EQ(camera.position.x, FightApplication::Current()->GetScenario().Ship()->Node().position.x);
        EXPECT_EQ(camera.position.z, FightApplication::Current()->GetScenario().Ship()->Node().position.z);
        EXPECT_EQ(RenderContext().ambientBrightness, 0.3f);
        EXPECT_EQ(RenderContext().cueingBackPlane, 6000.0f);
        EXPECT_EQ(cockpit.OrbitDistance(), 3.0f);
        EXPECT_EQ(cockpit.OrbitHeading().value, -1.5707964f);
        EXPECT_EQ(cockpit.CameraMode(), 0);
        checked = true;
    };
    const runner::RunResult result = runner::Run(run);
    ASSERT_FALSE(result.stopped) << result.failure;
    EXPECT_TRUE(checked);
}

// The mission's cockpit has no particle field; one given to it is drawn
// into the view after the 3D scene, every frame.
TEST_F(CockpitTest, AParticleFieldGivenToTheCockpitIsDrawnIntoTheView)
{
    runner::ProgramRun run = runner::FightRun(kLeave);
    // View pixels in the brightest eight shades: the field's near specks.
    auto bright = [](Cockpit& cockpit, const ParticleField& shades) {
        const Canvas& view = *cockpit.ViewCanvas();
        const PixelBuffer& buffer = *cockpit.Picture();
        int n = 0;
        for (int y = 0; y < view.GetHeight(); ++y) {
            const std::uint8_t* row = cockpit.ViewOrigin() + static_cast<std::ptrdiff_t>(y) * buffer.Width();
            for (int x = 0; x < view.GetWidth(); ++x) {
                const auto pixel = static_cast<std::uint16_t>(row[2 * x] | (row[2 * x + 1] << 8));
                for (int i = 24; i < ParticleField::ShadeCount; ++i)
                    n += pixel == shades.Shade(i) ? 1 : 0;
            }
        }
        return n;
    };
    const ParticleField shades(1.0f, 0);
    int before = -1, after = -1;
    bool emptyAtStart = false;
    run.onFrame = [&](std::uint64_t frame) {
        Cockpit& cockpit = TheCockpit();
        if (frame == 5) {
            emptyAtStart = cockpit.Particles() == nullptr;
            before = bright(cockpit, shades);
            // A cube far larger than the ship's distance from the origin,
            // so that the first draw's jump leaves the specks inside it.
            cockpit.SetParticleField(std::make_unique<ParticleField>(100000.0f, 20000));
        } else if (frame == 7) {
            after = bright(cockpit, shades);
        }
    };
    const runner::RunResult result = runner::Run(run);
    ASSERT_FALSE(result.stopped) << result.failure;
    EXPECT_TRUE(emptyAtStart);
    EXPECT_GE(before, 0);
    EXPECT_GT(after, before + 10);
}

// A cockpit description cut short, as a copy that stopped leaves it, in each
// variant: cut before each of the sections the cockpit reads, and inside
// the first key of each. The message names the description, the section
// and the key the cockpit cannot go on without: every key of [Front] and
// [Camera], each monitor's Type, the radar's ShadingTable, every section of
// the head-up display (alone, when it is not there) and every key it draws
// with. The radio's X and Y keep the last integer read, so a cut there is
// named by the next monitor; a cut inside a monitor's Type reads a kind
// ("re" a rectangle, "ro" too), whose place is cut off, and the next
// section names it.
class CockpitCutTest : public testsupport::MachineTest, public ::testing::WithParamInterface<int> {};

const char* const kCockpitFiles[3] = {"vfx\\cockpit\\000.des", "vfx\\cockpit\\000trans.des",
                                      "vfx\\cockpit\\000small.des"};

using TextEdit = std::function<std::string(const std::string&)>;

std::size_t SectionLine(const std::string& text, const std::string& section)
{
    const std::size_t at = text.find("\r\n[" + section + "]\r\n");
    EXPECT_NE(at, std::string::npos) << section;
    return at == std::string::npos ? text.size() : at + 2;
}

// The text up to the line of the section.
TextEdit CutBefore(const std::string& section)
{
    return [section](const std::string& text) { return text.substr(0, SectionLine(text, section)); };
}

// The text up to the middle of the value of the section's first key, its
// blanks left out, rounded down ("rect" keeps "re", "round" keeps "ro").
TextEdit CutInside(const std::string& section)
{
    return [section](const std::string& text) {
        const std::size_t line = SectionLine(text, section) + section.size() + 4;
        const std::size_t value = text.find_first_not_of(' ', text.find('=', line) + 1);
        return text.substr(0, value + (text.find("\r\n", value) - value) / 2);
    };
}

// The text up to the line of the section's key.
TextEdit CutBeforeKey(const std::string& section, const std::string& key)
{
    return [section, key](const std::string& text) {
        const std::size_t at = text.find("\r\n" + key + " = ", SectionLine(text, section));
        EXPECT_NE(at, std::string::npos) << key;
        return text.substr(0, at == std::string::npos ? text.size() : at + 2);
    };
}

// The text up to the value of the section's key, and the first characters
// of it that are kept.
TextEdit CutValue(const std::string& section, const std::string& key, const std::string& kept)
{
    return [section, key, kept](const std::string& text) {
        std::string cut = CutBeforeKey(section, key)(text) + key + " =";
        if (!kept.empty()) {
            cut += " " + kept;
            EXPECT_EQ(text.compare(0, cut.size(), cut), 0) << key << " does not start with " << kept;
        }
        return cut;
    };
}

// The edit of the text with the horizon's DN count set first.
TextEdit WithDownPoints(int count, const TextEdit& edit)
{
    return [count, edit](std::string text) {
        const std::string key = "\r\nDN_NumOfPoints = ";
        const std::size_t at = text.find(key, SectionLine(text, "HUDSyntheticHorizon"));
        EXPECT_NE(at, std::string::npos);
        if (at != std::string::npos) {
            const std::size_t value = at + key.size();
            text.replace(value, text.find("\r\n", value) - value, std::to_string(count));
        }
        return edit(text);
    };
}

// The whole text with the value of the section's key emptied.
TextEdit Emptied(const std::string& section, const std::string& key)
{
    return [section, key](std::string text) {
        const std::size_t at = text.find("\r\n" + key + " = ", SectionLine(text, section)) + 2;
        return text.erase(at + key.size() + 2, text.find("\r\n", at) - (at + key.size() + 2));
    };
}

// The whole text without the section and the blank line after it.
TextEdit Without(const std::string& section)
{
    return [section](const std::string& text) {
        const std::size_t at = SectionLine(text, section);
        return text.substr(0, at) + text.substr(text.find("\r\n\r\n", at) + 4);
    };
}

// The generated cockpit description of the variant.
std::string WholeText(int variant)
{
    fixturegen::FightInOptions options;
    options.cockpit = variant;
    const runner::ProgramRun run = runner::FightRun(options, "");
    const fixturegen::DataFile* whole = run.data.Find(kCockpitFiles[variant]);
    EXPECT_NE(whole, nullptr) << kCockpitFiles[variant];
    return whole != nullptr ? std::string(whole->bytes.begin(), whole->bytes.end()) : std::string();
}

runner::ProgramRun EditedRun(int variant, const TextEdit& edit)
{
    fixturegen::FightInOptions options;
    options.cockpit = variant;
    runner::ProgramRun run = runner::FightRun(options, "2:esc 2.5:2 3:1");
    const fixturegen::DataFile* whole = run.data.Find(kCockpitFiles[variant]);
    EXPECT_NE(whole, nullptr) << kCockpitFiles[variant];
    if (whole != nullptr)
        run.data.Add(kCockpitFiles[variant],
                     fixturegen::TextBytes(edit(std::string(whole->bytes.begin(), whole->bytes.end()))));
    run.timeLimit = 10.0;
    return run;
}

TEST_P(CockpitCutTest, ACutDescriptionNamesTheKeyTheCockpitLacks)
{
    const int variant = GetParam();
    const std::string file = kCockpitFiles[variant];
    // The normal cockpit's GFX_Color names its pictures: without it the
    // name's key is named (the message of a name the description did not
    // give); the other cockpits read no picture and lack VFX_StartX first.
    // Cut inside, "cpi" of "cpit000" is a name, and the cut is named in
    // [Front] (by the name's key where the name finds no file, else by the
    // next key).
    const std::string front = variant == 0 ? "GFX_Color" : "VFX_StartX";
    const std::string whole = WholeText(variant);
    struct Case {
        std::string where;
        TextEdit edit;
        std::string named; // "[Section] Key", or "[Section]" and more
    };
    std::vector<Case> cases = {
        {"before [Front]", CutBefore("Front"), "[Front] " + front},
        {"inside [Front]", CutInside("Front"), variant == 0 ? "[Front]" : "[Front] VFX_StartX"},
        {"before [Camera]", CutBefore("Camera"), "[Camera] LightBrightness"},
        {"inside [Camera]", CutInside("Camera"), "[Camera] LightPower"},
        {"before [RadioMessage]", CutBefore("RadioMessage"), "[MasterMonitor] Type"},
        {"inside [RadioMessage]", CutInside("RadioMessage"), "[MasterMonitor] Type"},
        {"before [MasterMonitor]", CutBefore("MasterMonitor"), "[MasterMonitor] Type"},
        {"inside [MasterMonitor]", CutInside("MasterMonitor"), "[SlaveMonitor0] Type"},
        {"before [SlaveMonitor0]", CutBefore("SlaveMonitor0"), "[SlaveMonitor0] Type"},
        {"inside [SlaveMonitor0]", CutInside("SlaveMonitor0"), "[RoundMonitor0] Type"},
        {"before [SlaveMonitor1]", CutBefore("SlaveMonitor1"), "[RoundMonitor0] Type"},
        {"inside [SlaveMonitor1]", CutInside("SlaveMonitor1"), "[RoundMonitor0] Type"},
        {"before [RoundMonitor0]", CutBefore("RoundMonitor0"), "[RoundMonitor0] Type"},
        {"inside [RoundMonitor0]", CutInside("RoundMonitor0"), "[RoundMonitor1] Type"},
        {"before [RoundMonitor1]", CutBefore("RoundMonitor1"), "[RoundMonitor1] Type"},
        {"inside [RoundMonitor1]", CutInside("RoundMonitor1"), "[VoxelRadar0] ShadingTable"},
        {"before [VoxelRadar0]", CutBefore("VoxelRadar0"), "[VoxelRadar0] ShadingTable"},
        {"inside [VoxelRadar0]", CutInside("VoxelRadar0"), "[VoxelRadar0] ShadingTable"},
        // The radar's keys under the section before, its line lost: the
        // table's name is not the radar's, though it finds a file.
        {"[VoxelRadar0]'s line lost",
         [](std::string text) { return text.erase(SectionLine(text, "VoxelRadar0"), 15); },
         "[VoxelRadar0] ShadingTable"},
        // A name that is there but empty names no file of the description.
        {"an empty ShadingTable", Emptied("VoxelRadar0", "ShadingTable"), "[VoxelRadar0] ShadingTable"},
        {"an empty ArmorImagePrefix", Emptied("SlaveMonitor1", "ArmorImagePrefix"),
         "[SlaveMonitor1] ArmorImagePrefix"},
        // The head-up display: a block's section that is not there is named
        // alone (the message ends after it), also where its line alone was
        // lost and its keys follow those of the block before; inside a
        // block the key after the cut is named, and so is a key cut to a
        // value with no digit on the file's last line.
        {"[HUDKMeter]'s line lost",
         [](std::string text) { return text.erase(SectionLine(text, "HUDKMeter"), 13); }, "[HUDKMeter]\n"},
        {"before [HUDMeter] BarX1", CutBeforeKey("HUDMeter", "BarX1"), "[HUDMeter] BarX1"},
        {"before [HUDKMeter] BarY1", CutBeforeKey("HUDKMeter", "BarY1"), "[HUDKMeter] BarY1"},
        {"[HUDShield] Height cut after its =", CutValue("HUDShield", "Height", ""), "[HUDShield] Height"},
        // The horizon: its counts, and every point a set of that count draws
        // (the colour of each segment its first point's).
        {"before DN_NumOfPoints", CutBeforeKey("HUDSyntheticHorizon", "DN_NumOfPoints"),
         "[HUDSyntheticHorizon] DN_NumOfPoints"},
        {"before point 2 of 3", WithDownPoints(3, CutBeforeKey("HUDSyntheticHorizon", "DN_PointX2")),
         "[HUDSyntheticHorizon] DN_PointX2"},
        {"before point 4 of 5", WithDownPoints(5, CutBeforeKey("HUDSyntheticHorizon", "DN_PointY4")),
         "[HUDSyntheticHorizon] DN_PointY4"},
        {"before point 4 of 9", WithDownPoints(9, CutBeforeKey("HUDSyntheticHorizon", "DN_PointY4")),
         "[HUDSyntheticHorizon] DN_PointY4"},
        {"before colour 1 of 3", WithDownPoints(3, CutBeforeKey("HUDSyntheticHorizon", "DN_Color1")),
         "[HUDSyntheticHorizon] DN_Color1"},
        {"point 2 of 3 cut after its =", WithDownPoints(3, CutValue("HUDSyntheticHorizon", "DN_PointY2", "")),
         "[HUDSyntheticHorizon] DN_PointY2"},
        {"point 2 of 3 cut to its sign", WithDownPoints(3, CutValue("HUDSyntheticHorizon", "DN_PointY2", "-")),
         "[HUDSyntheticHorizon] DN_PointY2"},
    };
    // Before each section of the head-up display, and inside its first key:
    // a block's X1 cut to no digit is named, else its Y1 is.
    for (const char* section :
         {"MasterHUD", "HUDDigiBlock1", "HUDHeading", "HUDBeta", "HUDMeter", "HUDKMeter", "HUDSymbolBlock1",
          "HUDAlertBlock", "HUDThreatBlock", "HUDPauseBlock", "HUDEnergyBar", "HUDActiveSonarPhase", "HUDAutopilot",
          "HUDShield", "HUDSyntheticHorizon"}) {
        const std::string name = std::string("[") + section + "]";
        cases.push_back({"before " + name, CutBefore(section), name + "\n"});
        const std::string cut = CutInside(section)(whole);
        const std::size_t value = cut.rfind('=');
        const bool digit = cut.find_first_of("0123456789", value) != std::string::npos;
        const bool horizon = std::string(section) == "HUDSyntheticHorizon";
        cases.push_back({"inside " + name, CutInside(section),
                         name + (horizon ? " UP_NumOfPoints" : digit ? " Y1" : " X1")});
    }
    for (const auto& c : cases) {
        const runner::RunResult result = runner::Run(EditedRun(variant, c.edit));
        EXPECT_FALSE(result.stopped) << c.where << result.failure;
        EXPECT_EQ(result.exitCode, 0) << c.where;
        EXPECT_EQ(result.frames, 0u) << c.where;
        EXPECT_EQ(result.console.rfind("FILE ", 0), 0u) << c.where << ": " << result.console;
        EXPECT_NE(result.console.find(file + " " + c.named), std::string::npos) << c.where << ": " << result.console;
        EXPECT_FALSE(result.HasFile("dat\\save\\fightout.des")) << c.where;
    }
}

// What the cockpit can go without goes on: [SlaveMonitor1] left out (one
// slave monitor), the radio's section left out (the last integer read), a
// monitor's empty Type (a rectangle), no ArmorImagePrefix (no armour
// pictures), a meter's BarHeight (drawn with nowhere), and the horizon's
// values that no segment is drawn with: a set's points beyond its count,
// the colour of its last point. A number on the last line cut to a shorter
// number is a number.
TEST_P(CockpitCutTest, WhatHasAValueWhenAbsentGoesOn)
{
    const int variant = GetParam();
    const auto withoutPrefix = [](std::string text) {
        const std::string line = "\r\nArmorImagePrefix = arm";
        return text.erase(text.find(line + "\r\n", SectionLine(text, "SlaveMonitor0")), line.size());
    };
    const struct {
        const char* name;
        TextEdit edit;
        int slaves;
        int armourPictures;
    } cases[] = {
        {"without a BarHeight",
         [](std::string text) {
             const std::size_t at = text.find("\r\nBarHeight = ", SectionLine(text, "HUDKMeter"));
             return text.erase(at, text.find("\r\n", at + 2) - at);
         },
         2, 1},
        {"cut before the points beyond the count",
         WithDownPoints(3, CutBeforeKey("HUDSyntheticHorizon", "DN_PointX3")), 2, 1},
        {"cut before the last point's colour", WithDownPoints(3, CutBeforeKey("HUDSyntheticHorizon", "DN_Color2")),
         2, 1},
        {"no point drawn of a count of 1", WithDownPoints(1, CutBeforeKey("HUDSyntheticHorizon", "DN_PointX0")), 2,
         1},
        {"a point cut to a shorter number", WithDownPoints(3, CutValue("HUDSyntheticHorizon", "DN_PointY2", "-8")), 2,
         1},
        {"without [SlaveMonitor1]", Without("SlaveMonitor1"), 1, 1},
        {"without [RadioMessage]", Without("RadioMessage"), 2, 1},
        {"an empty Type", Emptied("MasterMonitor", "Type"), 2, 1},
        {"without ArmorImagePrefix", withoutPrefix, 2, 0},
    };
    for (const auto& c : cases) {
        runner::ProgramRun run = EditedRun(variant, c.edit);
        int slaves = -1, armourPictures = -1;
        bool rectangular = false;
        run.onFrame = [&](std::uint64_t frame) {
            if (frame != 5)
                return;
            slaves = TheCockpit().SlaveMonitor(1) != nullptr ? 2 : 1;
            armourPictures = TheCockpit().SlaveMonitor(0)->PicturesLoaded();
            rectangular = TheCockpit().MasterMonitor()->Round() == 0;
        };
        const runner::RunResult result = runner::Run(run);
        EXPECT_FALSE(result.stopped) << c.name << result.failure;
        EXPECT_EQ(result.exitCode, 2) << c.name << ": " << result.console;
        EXPECT_EQ(result.console, "") << c.name;
        EXPECT_EQ(slaves, c.slaves) << c.name;
        EXPECT_EQ(armourPictures, c.armourPictures) << c.name;
        EXPECT_TRUE(rectangular) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, CockpitCutTest, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == 0 ? "Normal" : info.param == 1 ? "Transparent" : "Small");
                         });

} // namespace
