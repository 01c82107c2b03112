/*
 * Tests joystick detection, polling, calibration and the config file against the simulated game
 * port. Stick builds a port state from raw readings, subtracting the 2 that the poll adds, and
 * kCalibration supplies fixed limits, centre bands and scales. A poll reads 0 inside the centre
 * band. Outside it, the reading is the distance from the band's edge × 32 / the side's scale,
 * truncated and clamped to ±100. Calibration runs as centre, range and dead-zone steps, then
 * ComputeScale. Load and Save move the twelve calibration values as a 48-byte file, and Load
 * clamps values that would break the scaling.
 */
#include "base/devices/Joystick.h"

#include "base/devices/Keyboard.h"
#include "base/files/File.h"
#include "platform/input/GamePort.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/machine/Machine.h"
#include "tests/support/MachineTest.h"
#include "tools/fixturegen/LeWriter.h"

#include <vector>

using testsupport::Headless;
using testsupport::ScratchDirectory;
using testsupport::TheMachine;

namespace {

// The game port's count for a raw reading: the poll measures count + 2.
constexpr std::int32_t CountFor(std::int32_t raw)
{
    return raw - 2;
}

platform::JoystickState Stick(std::int32_t rawX, std::int32_t rawY, bool b1 = false, bool b2 = false)
{
    platform::JoystickState s;
    s.connected = true;
    s.xCount = CountFor(rawX);
    s.yCount = CountFor(rawY);
    s.buttons = {b1, b2, false, false};
    return s;
}

// x: 10..210 with the centre band 100..120; y: 20..420 with the band 200..220.
constexpr Joystick::Calibration kCalibration = {10, 210, 20, 420, 100, 120, 200, 220, 28, 28, 57, 64};

class JoystickTest : public testsupport::MachineTest {
protected:
    Joystick& Connected()
    {
        // Raw 110 and 210 sit inside both centre bands, so this stick reads 0,0 once kCalibration
        // is set.
        TheMachine().Joystick().SetState(Stick(110, 210));
        Joystick& j = Joystick::Instance();
        EXPECT_EQ(j.Enabled(), 1);
        return j;
    }
};

TEST_F(JoystickTest, NoStickIsDisabledAndNotPolled)
{
    Joystick& j = Joystick::Instance();
    EXPECT_EQ(j.Enabled(), 0);
    EXPECT_EQ(TheMachine().Now(), 100000u) << "detection waits 100 ms";
    const int triggers = TheMachine().Joystick().Triggers();
    // Detection found no stick, so Poll does not trigger the game port.
    j.Poll();
    EXPECT_EQ(TheMachine().Joystick().Triggers(), triggers);
}

TEST_F(JoystickTest, PollScalesWithTheDeadZone)
{
    Joystick& j = Connected();
    j.SetCalibration(kCalibration);
    struct Case {
        std::int32_t raw;
        std::int32_t x;
    };
    const Case cases[] = {
        {110, 0},    // strictly inside the band
        {100, 0},    // on the band's low edge: (100 - 100) x 32 / 28
        {120, 0},    // on the high edge
        {121, 1},    // 32 / 28
        {150, 34},   // 30 x 32 / 28 = 34.3
        {60, -45},   // -40 x 32 / 28 = -45.7, truncated toward zero
        {210, 100},  // 90 x 32 / 28 = 102.8, clamped
        {5, -100},   // below min: clamped to min, then to -100
        {2, -100},
    };
    for (const Case& c : cases) {
        // y stays at raw 210, inside its band, and button 1 is held, so only x varies between the
        // cases.
        TheMachine().Joystick().SetState(Stick(c.raw, 210, true, false));
        j.Poll();
        EXPECT_EQ(j.X(), c.x) << "raw " << c.raw;
        EXPECT_EQ(j.Y(), 0);
        EXPECT_EQ(j.Button(1), 1);
        EXPECT_EQ(j.Button(2), 0);
    }
}

TEST_F(JoystickTest, UnpluggedStickReadsCentre)
{
    Joystick& j = Connected();
    j.SetCalibration(kCalibration);
    TheMachine().Joystick().SetState(platform::JoystickState{}); // unplugged
    TheMachine().Ports().StartLog({Joystick::Port});
    j.Poll();
    // With no stick, both axes read as centre.
    EXPECT_EQ(j.X(), 0);
    EXPECT_EQ(j.Y(), 0);
    // The timing loop ended at x's limit, 210 + 105 reads (plus the
    // start and the button read).
    EXPECT_LE(TheMachine().Ports().Log().size(), 320u);
}

TEST_F(JoystickTest, SideWithoutRangeGetsScaleOne)
{
    Joystick& j = Connected();
    Joystick::Calibration c = kCalibration;
    // maxX equal to centreHighX leaves the plus side with no range, so ComputeScale uses 1 there
    // instead of 0.
    c.maxX = 120; // equal to centre high x
    j.SetCalibration(c);
    j.ComputeScale();
    const Joystick::Calibration s = j.GetCalibration();
    c = s;
    EXPECT_EQ(s.scaleXPlus, 1);
    // (100 - 10) × 32 / 100 = 28.8, truncated to 28.
    EXPECT_EQ(s.scaleXMinus, (100 - 10) * 32 / 100);
    EXPECT_EQ(s.scaleYMinus, (200 - 20) * 32 / 100);
    EXPECT_EQ(s.scaleYPlus, (420 - 220) * 32 / 100);
    TheMachine().Joystick().SetState(Stick(200, 210));
    j.Poll();
    // Raw 200 is first clamped to maxX 120, the band's high edge, giving 0.
    EXPECT_EQ(j.X(), 0); // clamped to max 120: on the edge

    // With scale 1 any distance past the band is clamped to 100.
    c = j.GetCalibration();
    c.maxX = 210;
    j.SetCalibration(c);
    TheMachine().Joystick().SetState(Stick(124, 210));
    j.Poll();
    // Raw 124 is 4 past the band edge: 4 × 32 / 1 = 128, clamped to 100.
    EXPECT_EQ(j.X(), 100); // 4 x 32 / 1
}

TEST_F(JoystickTest, CalibrationStepsWithStickAndKeys)
{
    Joystick& j = Connected();
    Headless().ScriptJoystick(0, Stick(150, 300));
    Headless().ScriptJoystick(200000, Stick(150, 300, true));
    Headless().ScriptJoystick(300000, Stick(150, 300));
    // The stick rests at 150,300, button 1 goes down at 200 ms and up at 300 ms. Centre
    // calibration takes that reading as both ends of the band and returns only after the release.
    j.CalibrateCentre();
    // Raw mode stays on during calibration; ComputeScale switches it off, as checked below.
    EXPECT_EQ(j.RawMode(), 1);
    Joystick::Calibration c = j.GetCalibration();
    EXPECT_EQ(c.centreLowX, 150);
    EXPECT_EQ(c.centreHighX, 150);
    EXPECT_EQ(c.centreLowY, 300);
    EXPECT_GE(TheMachine().Now(), 300000u) << "waits until the button is released";

    // The range: the stick moves to both ends, then a key ends the step.
    const std::uint64_t t = TheMachine().Now();
    Headless().ScriptJoystick(t + 10000, Stick(20, 40));
    Headless().ScriptJoystick(t + 20000, Stick(400, 600));
    Headless().ScriptJoystick(t + 30000, Stick(150, 300));
    Headless().ScriptConsoleKeys(t + 40000, {' '});
    // The range step keeps the extremes seen (x 20..400, y 40..600) until the space key, which it
    // consumes.
    j.CalibrateRange();
    c = j.GetCalibration();
    EXPECT_EQ(c.minX, 20);
    EXPECT_EQ(c.maxX, 400);
    EXPECT_EQ(c.minY, 40);
    EXPECT_EQ(c.maxY, 600);
    EXPECT_EQ(Keyboard::Instance().KeyAvailable(), 0) << "the ending key is discarded";

    // The dead zone: pressed off-centre widens the band.
    const std::uint64_t u = TheMachine().Now();
    Headless().ScriptJoystick(u + 10000, Stick(170, 280, false, true));
    Headless().ScriptJoystick(u + 20000, Stick(150, 300));
    // Button 2 is held at 170,280 and released at 150,300, so the bands grow to span both
    // readings: x 150..170 and y 280..300.
    j.CalibrateDeadZone();
    c = j.GetCalibration();
    EXPECT_EQ(c.centreLowX, 150);
    EXPECT_EQ(c.centreHighX, 170);
    EXPECT_EQ(c.centreLowY, 280);
    EXPECT_EQ(c.centreHighY, 300);

    j.ComputeScale();
    EXPECT_EQ(j.RawMode(), 0);
    c = j.GetCalibration();
    // (400 - 170) × 32 / 100 = 73.6, truncated to 73; likewise 41, 76 and 96 for the others.
    EXPECT_EQ(c.scaleXPlus, (400 - 170) * 32 / 100);
    EXPECT_EQ(c.scaleXMinus, (150 - 20) * 32 / 100);
    EXPECT_EQ(c.scaleYMinus, (280 - 40) * 32 / 100);
    EXPECT_EQ(c.scaleYPlus, (600 - 300) * 32 / 100);
    // A stick at the end of its range gives about 100.
    TheMachine().Joystick().SetState(Stick(400, 40));
    j.Poll();
    // x: 230 × 32 / 73 = 100.8, clamped to 100; y: -240 × 32 / 76 = -101.05, clamped to -100.
    EXPECT_EQ(j.X(), 100);
    EXPECT_EQ(j.Y(), -100);
}

// Each value becomes a 4-byte integer, so twelve values make the 48-byte file that Load expects.
fixturegen::LeWriter ConfigFile(const std::vector<std::int32_t>& values)
{
    fixturegen::LeWriter w;
    for (std::int32_t v : values)
        w.I32(v);
    return w;
}

TEST_F(JoystickTest, ConfigFileRoundTrip)
{
    Joystick& j = Connected();
    const std::vector<std::int32_t> values = {10, 210, 20, 420, 100, 120, 200, 220, 28, 28, 57, 64};
    const fixturegen::LeWriter w = ConfigFile(values);
    ASSERT_TRUE(w.SaveTo("in.cfg"));
    // Load returns 1 after reading all twelve values; Save later writes them back byte for byte.
    ASSERT_EQ(j.Load("in.cfg"), 1);
    const Joystick::Calibration c = j.GetCalibration();
    EXPECT_EQ(c.minX, 10);
    EXPECT_EQ(c.centreHighY, 220);
    EXPECT_EQ(c.scaleYPlus, 64);

    ASSERT_EQ(j.Save("joystick.cfg"), 1);
    const std::vector<std::uint8_t> written = ScratchDirectory::ReadBytes("joystick.cfg");
    EXPECT_EQ(written.size(), 48u);
    EXPECT_EQ(written, w.Data());
}

TEST_F(JoystickTest, HostileConfigIsClamped)
{
    Joystick& j = Connected();
    const fixturegen::LeWriter w =
        ConfigFile({-5, 0x7FFFFFFF, 0, 0x40000000, 100, 120, 200, 220, 0, -7, 0, 0x7FFFFFFF});
    ASSERT_TRUE(w.SaveTo("joystick.cfg"));
    ASSERT_EQ(j.Load("joystick.cfg"), 1);
    const Joystick::Calibration c = j.GetCalibration();
    EXPECT_EQ(c.minX, 0);
    EXPECT_EQ(c.maxX, Joystick::RawLimit);
    EXPECT_EQ(c.maxY, Joystick::RawLimit);
    EXPECT_EQ(c.scaleXMinus, 1);
    EXPECT_EQ(c.scaleXPlus, 1);
    EXPECT_EQ(c.scaleYMinus, 1);
    EXPECT_EQ(c.scaleYPlus, 0x7FFFFFFF);
    // No division by zero, no overflow.
    TheMachine().Joystick().SetState(Stick(50, 210));
    j.Poll();
    // Raw 50 is 50 below centreLowX 100: -50 × 32 / 1 = -1600, clamped to -100.
    EXPECT_EQ(j.X(), -100);

    // A short file reads nothing.
    ASSERT_TRUE(ConfigFile({1, 2, 3}).SaveTo("short.cfg"));
    // Three values are only 12 bytes, so Load returns 0.
    EXPECT_EQ(j.Load("short.cfg"), 0);
}

} // namespace
