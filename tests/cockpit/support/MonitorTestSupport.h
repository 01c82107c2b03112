// What the monitor tests share: the demo mission run to a frame, pixels of
// a canvas, texts looked for on a canvas, and a stand-in object kind.
#pragma once

#include "display/canvas/Canvas.h"
#include "display/canvas/CanvasTextRecorder.h"
#include "display/canvas/PixelBuffer.h"
#include "engine3d/model/ModelNode.h"
#include "mission/app/FightApplication.h"
#include "mission/objects/ScenarioObject.h"
#include "mission/scenario/Scenario.h"
#include "tests/runner/FightRun.h"
#include "tools/fixturegen/FightFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace monitortest {

// Runs the demo mission (or the named scenario; without the file when one
// is named) and calls the check at the frame; the mission is left
// afterwards.
inline void AtFrame(std::uint64_t at, const std::function<void(Scenario&)>& check, const char* dramaturgy = "demo",
                    int cockpitVariant = 0, const std::optional<std::string>& missingFile = std::nullopt)
{
    fixturegen::FightInOptions options;
    options.dramaturgy = dramaturgy;
    options.cockpit = cockpitVariant;
    runner::ProgramRun run = runner::FightRun(options);
    if (missingFile)
        run.data.Remove(*missingFile);
    run.timeLimit = 4.0;
    bool called = false;
    run.onFrame = [&](std::uint64_t frame) {
        if (frame != at)
            return;
        check(FightApplication::Current()->GetScenario());
        called = true;
    };
    const runner::RunResult result = runner::Run(run);
    EXPECT_TRUE(called) << result.console << result.failure;
}

// A 16-bit pixel of the canvas.
inline std::uint16_t At(const Canvas& c, int x, int y)
{
    const PixelBuffer& b = *c.Buffer();
    const std::uint8_t* p = b.Pixels() + static_cast<std::ptrdiff_t>(c.GetY() + y) * b.Width() + 2 * (c.GetX() + x);
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

inline void Fill(const Canvas& c, std::uint16_t colour)
{
    const PixelBuffer& b = *c.Buffer();
    for (int y = 0; y < c.GetHeight(); ++y)
        for (int x = 0; x < c.GetWidth(); ++x) {
            std::uint8_t* p = b.Pixels() + static_cast<std::ptrdiff_t>(c.GetY() + y) * b.Width() + 2 * (c.GetX() + x);
            p[0] = static_cast<std::uint8_t>(colour);
            p[1] = static_cast<std::uint8_t>(colour >> 8);
        }
}

// Every pixel of the canvas, row by row.
inline std::vector<std::uint16_t> Pixels(const Canvas& c)
{
    std::vector<std::uint16_t> pixels;
    for (int y = 0; y < c.GetHeight(); ++y)
        for (int x = 0; x < c.GetWidth(); ++x)
            pixels.push_back(At(c, x, y));
    return pixels;
}

inline int Count(const Canvas& c, std::uint16_t colour)
{
    int n = 0;
    for (int y = 0; y < c.GetHeight(); ++y)
        for (int x = 0; x < c.GetWidth(); ++x)
            n += At(c, x, y) == colour ? 1 : 0;
    return n;
}

// Whether the text, printed in the font with the cursor at (x, y), shows
// on the canvas: every pixel the font sets there has the font's colour.
inline ::testing::AssertionResult TextShown(const Canvas& c, int x, int y, const char* font, const std::string& text)
{
    constexpr std::uint16_t Unset = 0x0001;
    PixelBuffer buffer(2 * c.GetWidth(), c.GetHeight());
    Canvas scratch(&buffer, 0, 0, c.GetWidth(), c.GetHeight());
    Fill(scratch, Unset);
    scratch.SetBackground(Canvas::NoBackground);
    scratch.SetFont(font);
    scratch.SetCursor(x, y);
    scratch.PrintText(text.c_str());
    int set = 0;
    for (int py = 0; py < c.GetHeight(); ++py)
        for (int px = 0; px < c.GetWidth(); ++px) {
            const std::uint16_t want = At(scratch, px, py);
            if (want == Unset)
                continue;
            ++set;
            if (At(c, px, py) != want)
                return ::testing::AssertionFailure() << "\"" << text << "\" differs at " << px << "," << py;
        }
    if (set == 0)
        return ::testing::AssertionFailure() << "\"" << text << "\" sets no pixel at " << x << "," << y;
    return ::testing::AssertionSuccess();
}

// The x at which text printed centred on the canvas starts.
inline int CentredX(Canvas& c, const std::string& text)
{
    return (c.GetWidth() - c.TextWidth(text.c_str())) / 2;
}

// The texts the canvases print while it lives, with their places (x and y
// of the canvas's buffer).
class Texts : public CanvasTextRecorder {
public:
    struct Text {
        int x, y;
        std::string text;
    };
    Texts() { CanvasTextRecorder::Set(this); }
    ~Texts() override { CanvasTextRecorder::Set(nullptr); }
    Texts(const Texts&) = delete;
    Texts& operator=(const Texts&) = delete;
    void Printed(std::int32_t x, std::int32_t y, const char* text) override { texts.push_back({x, y, text}); }
    std::vector<Text> texts;
};

// A stand-in object of a kind, with no model; not born.
class Probe : public ScenarioObject {
public:
    explicit Probe(std::uint32_t kindBit, std::int32_t partyNumber = 1)
    {
        SetKind(kindBit, 0, partyNumber);
    }
    std::int32_t Update(float) override { return 0; }
    void ParseDescription(DescriptionReader&) override {}
};

} // namespace monitortest
