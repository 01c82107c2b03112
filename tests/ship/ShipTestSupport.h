// What the ship's tests share: the demo weapon description and pictures
// and the cockpit fonts in the scratch directory, the display classes
// registered, and the weapon tables in their program-start state for every
// test; on the scenario and small owners of the sensor tests (ShipTest) or
// of the effect tests, with the effect servers (GunTestBase); and a ship of
// the player's party.
#pragma once

#include "base/persistence/ClassFactory.h"
#include "display/canvas/Canvas.h"
#include "display/canvas/PixelBuffer.h"
#include "display/images/DisplayClasses.h"
#include "display/images/ResourceLibrary.h"
#include "ship/weapons/WeaponPrototypeTables.h"
#include "tests/mission/effects/EffectTestSupport.h"
#include "tests/mission/sensors/SensorTestSupport.h"
#include "tools/fixturegen/DataSet.h"
#include "tools/fixturegen/FightFixtures.h"
#include "tools/fixturegen/WeaponFixtures.h"

#include "mission/sound/SoundDaemon.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

class SonarSensor;

namespace shiptest {

// The player's ship of the tests: a craft of the player's party whose
// current target and sonar the test chooses.
class TestShip : public objecttest::TestObject {
public:
    TestShip() : TestObject(ScenarioObject::KindCraft, ScenarioObject::PlayerParty)
    {
        subKind = ScenarioObject::SubKindPlayer;
    }
    ScenarioObject* CurrentTarget() const override { return target; }
    SonarSensor* GetSonar() const override { return sonar; }
    ScenarioObject* target = nullptr;
    SonarSensor* sonar = nullptr;
};

// A ship with a box model of half side 40, born at the position and made
// the scenario's player; the objects keep it.
inline TestShip& AddShip(std::vector<std::unique_ptr<objecttest::TestObject>>& objects, Scenario& scenario,
                         const Vector& at)
{
    objects.push_back(std::make_unique<TestShip>());
    auto& ship = static_cast<TestShip&>(*objects.back());
    ship.Node().SetModel(objecttest::BoxModel({-40, -40, -40}, {40, 40, 40}));
    ship.Birth(scenario);
    ship.SetMotion(&at, nullptr, 0.0f);
    ship.Node().UpdateTransform(0);
    scenario.SetPlayer(&ship);
    return ship;
}

// The weapon data and the program-start state of the tables.
inline void StartWeapons()
{
    RegisterDisplayClasses();
    WeaponPrototypeTables::Destroy();
    WeaponPrototypeTables::Create();
    fixturegen::DataSet set;
    fixturegen::AddWeapons(set);
    set.Add("gfx\\fnt\\cpit1ahc.fnt", fixturegen::CockpitFontFile(fixturegen::FontColourA));
    set.Add("gfx\\fnt\\cpit1bhc.fnt", fixturegen::CockpitFontFile(fixturegen::FontColourB));
    ASSERT_TRUE(set.WriteTo("."));
}
inline void StopWeapons()
{
    WeaponPrototypeTables::Destroy();
    DestroyResourceLibraries();
    ClearClassRegistry();
}
// Replaces the weapon description with the text (CR LF line ends).
inline void WriteWeapons(const std::string& text)
{
    testsupport::ScratchDirectory::WriteText("vfx/sobjects/globweap.des", text);
}

// Whether an own voice of the daemon was asked for the sample.
inline bool OwnVoiceStarted(const SoundDaemon& daemon, std::int32_t sample)
{
    for (std::int32_t k = 0; k < SoundDaemon::OwnVoiceCount; ++k)
        if (daemon.OwnVoice(k).sampleNumber == sample && daemon.OwnVoice(k).state != SoundVoice::Idle)
            return true;
    return false;
}
// Two frames of the daemon with sound off free its own voices again.
inline void QuietDaemon(SoundDaemon& daemon)
{
    daemon.Update({});
    daemon.Update({});
}

// A monitor's canvas of W x H 16-bit pixels in the cockpit's normal font,
// on which the weapons' panel operations draw (between StartPanel and
// StopPanel, while the fonts are in the scratch directory).
class PanelDrawing {
protected:
    static constexpr int W = 160, H = 80;
    static constexpr const char* NormalFont = "cpit1ahc.fnt";

    void StartPanel()
    {
        buffer = std::make_unique<PixelBuffer>(2 * W, H);
        std::memset(buffer->Pixels(), 0, static_cast<std::size_t>(2 * W * H));
        canvas = std::make_unique<Canvas>(buffer.get(), 0, 0, W, H);
        canvas->SetFont(NormalFont);
    }
    void StopPanel()
    {
        canvas.reset();
        buffer.reset();
    }
    std::uint16_t Pixel(int x, int y) const
    {
        const std::uint8_t* p = buffer->Pixels() + y * 2 * W + 2 * x;
        return static_cast<std::uint16_t>(p[0] | p[1] << 8);
    }
    // The pixels of the colour on the rows y0 .. y1 - 1.
    int Count(std::uint16_t colour, int y0 = 0, int y1 = H) const
    {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < W; ++x)
                n += Pixel(x, y) == colour ? 1 : 0;
        return n;
    }
    // Whether the picture lies with its top left corner at (x, y), seen on
    // the rows from y0 down to its foot and a column beyond either side:
    // its pixels where it has them, nothing (the cleared 0) elsewhere.
    ::testing::AssertionResult ShowsPicture(const fixturegen::Picture16& p, int x, int y, int y0) const
    {
        for (int row = y0; row < y + p.height; ++row)
            for (int column = x - 1; column <= x + p.width; ++column) {
                const bool inside = column >= x && column < x + p.width && row >= y;
                const std::uint16_t want = inside ? p.At(column - x, row - y) : 0;
                if (Pixel(column, row) != want)
                    return ::testing::AssertionFailure() << "differs at " << column << "," << row;
            }
        return ::testing::AssertionSuccess();
    }
    // Draws with the operation from a fresh picture at the cursor (4, 40):
    // the pixels of the normal and of the highlight font, and the cursor's
    // advance.
    struct Ink {
        int normal, highlight, advance;
    };
    template <typename F>
    Ink Draw(F draw)
    {
        std::memset(buffer->Pixels(), 0, static_cast<std::size_t>(2 * W * H));
        canvas->SetCursor(4, 40);
        draw(*canvas);
        return {Count(fixturegen::FontColourA), Count(fixturegen::FontColourB), canvas->GetCursorX() - 4};
    }
    // The width of the text in the font; the normal font again after.
    int Width(const char* text, const char* font)
    {
        canvas->SetFont(font);
        const int w = canvas->TextWidth(text);
        canvas->SetFont(NormalFont);
        return w;
    }

    std::unique_ptr<PixelBuffer> buffer;
    std::unique_ptr<Canvas> canvas;
};

class ShipTest : public sensortest::SensorTest {
protected:
    void SetUp() override
    {
        SensorTest::SetUp();
        StartWeapons();
    }
    void TearDown() override
    {
        StopWeapons();
        SensorTest::TearDown();
    }
};

class GunTestBase : public effecttest::EffectTest {
protected:
    void SetUp() override
    {
        EffectTest::SetUp();
        StartWeapons();
    }
    void TearDown() override
    {
        StopWeapons();
        EffectTest::TearDown();
    }
};

} // namespace shiptest
