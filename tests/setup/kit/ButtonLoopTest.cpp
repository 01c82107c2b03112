// The button loop with keys typed through DOS and the mouse moved and
// pressed on the virtual clock, as setup runs it: the system library with
// the keyboard off, the screen open, setup's pointer shown.
#include "setup/app/SetupProgram.h"
#include "setup/app/SetupState.h"
#include "setup/kit/Buttons.h"
#include "setup/kit/Drawing.h"
#include "setup/kit/Input.h"
#include "setup/kit/Pointer.h"
#include "setup/support/Screen.h"
#include "setup/support/SystemInterrupts.h"
#include "setup/support/SystemPointer.h"
#include "tests/setup/SetupTest.h"

#include "platform/headless/HeadlessBackend.h"
#include "platform/input/MouseScript.h"
#include "platform/machine/Machine.h"

#include <initializer_list>
#include <memory>
#include <vector>

using testsupport::Headless;
using testsupport::TheMachine;

namespace {

constexpr std::uint64_t kMs = 1000;

// A copy of setup's screen taken at a time while the loop runs: an
// interrupt source that comes in at the first poll point after it.
class Snapshot : public platform::InterruptSource {
public:
    explicit Snapshot(std::uint64_t at) : at_(at) { TheMachine().AddSource(this, 15); }
    ~Snapshot() override { TheMachine().RemoveSource(this); }
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;

    std::uint64_t NextDue() override { return taken_ ? NoEvent : at_; }
    void Deliver() override
    {
        const OPM& screen = SETUP_State.screen;
        pixels.assign(screen.data, screen.data + screen.size);
        taken_ = true;
    }
    std::vector<std::uint8_t> pixels;

private:
    std::uint64_t at_;
    bool taken_ = false;
};

// The rectangle's pixels of a 320-pixel-wide picture.
std::vector<std::uint8_t> Area(const std::vector<std::uint8_t>& picture, const SetupButton& b)
{
    std::vector<std::uint8_t> area;
    for (int y = b.y1; y <= b.y2; ++y)
        for (int x = b.x1; x <= b.x2; ++x)
            area.push_back(picture[static_cast<std::size_t>(y * 320 + x)]);
    return area;
}

class ButtonLoopTest : public setuptest::SetupTest {
protected:
    void SetUp() override
    {
        SetupTest::SetUp();
        mouse_ = std::make_unique<platform::MouseScript>(Headless());
        SYSTEM_Pointer.options |= SYSTEM_OPTION_NO_KEYBOARD;
        SYSTEM_TimerStartHook = SETUP_TimerStartHook;
        SYSTEM_TimerEndHook = SETUP_TimerEndHook;
        ASSERT_EQ(SYSTEM_Init(), 1);
        OPM& screen = SETUP_State.screen;
        ASSERT_EQ(OPM_New(320, 200, 1, &screen, nullptr), 1);
        ASSERT_EQ(DSA_OpenScreen(&screen, 0), 1);
        SETUP_State.screenOpen = 1;
        SETUP_SetUiColours();
        SETUP_ShowStandardPointer();
        SETUP_TripleBevel(&screen, 0, 0, 319, 199, 249, 248, 247, 246);
        for (const SetupButton& b : buttons_)
            SETUP_ButtonFace(&screen, b.x1, b.y1, b.x2, b.y2, SETUP_TITLE_BAR);
        DSA_ShowScreen(1);
        // The first mouse record gives the handler its reference: from then
        // on the host pointer and setup's pointer agree.
        mouse_->MoveTo(TheMachine().Now() + kMs, 159, 99);
        TheMachine().RunFor(5 * kMs);
        ASSERT_EQ(SYSTEM_Pointer.x, 159);
        before_.assign(screen.data, screen.data + screen.size);
    }

    void TearDown() override
    {
        DSA_CloseScreen();
        OPM_Del(&SETUP_State.screen);
        SYSTEM_Exit();
        SetupTest::TearDown();
    }

    std::uint64_t At(std::uint64_t ms) const { return start_ + ms * kMs; }
    void Type(std::uint64_t ms, std::initializer_list<std::uint8_t> bytes) { Headless().ScriptConsoleKeys(At(ms), bytes); }
    int Loop(int focus) { return SETUP_Buttons(focus, {buttons_[0], buttons_[1], buttons_[2]}); }

    // Yes, No and a third button without hot keys.
    const SetupButton buttons_[3] = {
        {"Ja", "jJyY", -1, 30, 150, 90, 163},
        {"Nein", "nN\x1b", -1, 130, 150, 190, 163},
        {"Drei", nullptr, -1, 230, 150, 290, 163},
    };
    std::unique_ptr<platform::MouseScript> mouse_;
    std::uint64_t start_ = 10 * kMs;
    std::vector<std::uint8_t> before_;
};

TEST_F(ButtonLoopTest, HotKeysEnterAndSpaceChoose)
{
    struct Case {
        std::vector<std::uint8_t> keys;
        int focus;
        int chosen;
    };
    const Case cases[] = {
        {{'y'}, 2, 0}, {{'J'}, 2, 0}, {{'n'}, 0, 1}, {{0x1B}, 0, 1}, {{'x', 'N'}, 0, 1},
        {{'Y'}, 1, 0}, {{13}, 2, 2},  {{' '}, 1, 1},  {{0x00, 0x15}, 0, -1}, // Alt+Y's scan code 15h is no 'y'
    };
    for (const Case& c : cases) {
        start_ = TheMachine().Now() + 10 * kMs;
        std::uint64_t ms = 0;
        for (std::uint8_t key : c.keys) {
            Type(ms, {key});
            ms += 5;
        }
        if (c.chosen < 0)
            Type(ms + 5, {13}); // the focus is chosen in the end
        const int chosen = Loop(c.focus);
        EXPECT_EQ(chosen, c.chosen < 0 ? c.focus : c.chosen) << static_cast<int>(c.keys[0]);
        // The picture is the one before the loop: the focus frame is gone.
        EXPECT_EQ(std::vector<std::uint8_t>(SETUP_State.screen.data, SETUP_State.screen.data + 64000), before_);
    }
}

TEST_F(ButtonLoopTest, CursorKeysMoveTheFocusRoundAtBothEnds)
{
    struct Case {
        std::vector<std::uint8_t> keys;
        int focus;
        int chosen;
    };
    const Case cases[] = {
        {{0x00, 0x48}, 0, 2}, // Up from the first to the last
        {{0x00, 0x4B}, 0, 2}, // Left
        {{0x00, 0x50}, 2, 0}, // Down from the last to the first
        {{0x00, 0x4D}, 1, 2}, // Right
        {{0x00, 0x50, 0x00, 0x50, 0x00, 0x48}, 0, 1},
    };
    for (const Case& c : cases) {
        start_ = TheMachine().Now() + 10 * kMs;
        Headless().ScriptConsoleKeys(At(0), {});
        std::uint64_t ms = 0;
        for (std::size_t i = 0; i < c.keys.size(); i += 2, ms += 10)
            Type(ms, {c.keys[i], c.keys[i + 1]});
        Snapshot moved(At(ms));
        Type(ms + 10, {13});
        EXPECT_EQ(Loop(c.focus), c.chosen);
        // The focus frame, 249, around the focused button only.
        const SetupButton& b = buttons_[c.chosen];
        ASSERT_FALSE(moved.pixels.empty());
        EXPECT_EQ(moved.pixels[static_cast<std::size_t>((b.y1 - 2) * 320 + b.x1)], SETUP_LIGHT_EDGE);
        EXPECT_EQ(moved.pixels[static_cast<std::size_t>((b.y1 - 1) * 320 + b.x1)], SETUP_LIGHT_EDGE);
        for (int other = 0; other < 3; ++other)
            if (other != c.chosen) {
                const SetupButton& o = buttons_[other];
                EXPECT_EQ(moved.pixels[static_cast<std::size_t>((o.y1 - 2) * 320 + o.x1)],
                          before_[static_cast<std::size_t>((o.y1 - 2) * 320 + o.x1)]);
            }
    }
}

TEST_F(ButtonLoopTest, AClickOnAButtonChoosesIt)
{
    mouse_->MoveTo(At(0), 160, 156).Press(At(50)).Release(At(150));
    Snapshot held(At(100));
    EXPECT_EQ(Loop(0), 1);
    // While held the button is drawn pressed.
    std::vector<std::uint8_t> pressed = before_;
    OPM copy;
    ASSERT_EQ(OPM_New(320, 200, 1, &copy, pressed.data()), 1);
    SETUP_PressButton(&copy, 130, 150, 190, 163);
    EXPECT_EQ(Area(held.pixels, buttons_[1]), Area(pressed, buttons_[1]));
}

TEST_F(ButtonLoopTest, APressMovedOffItsButtonChoosesNothing)
{
    mouse_->MoveTo(At(0), 60, 156).Press(At(50)).MoveTo(At(100), 60, 100).Release(At(150));
    Snapshot held(At(75));
    Snapshot released(At(200));
    Type(250, {13});
    // Nothing was chosen by the mouse; Enter chooses the focused button.
    EXPECT_EQ(Loop(2), 0);
    EXPECT_NE(Area(held.pixels, buttons_[0]), Area(before_, buttons_[0])) << "drawn pressed while held";
    EXPECT_EQ(Area(released.pixels, buttons_[0]), Area(before_, buttons_[0])) << "released again";
}

TEST_F(ButtonLoopTest, AKeyTypedWhileTheButtonIsHeldIsLost)
{
    // Pressed on Yes, 'n' typed (No's hot key) while held, released on Yes.
    mouse_->MoveTo(At(0), 60, 156).Press(At(20));
    Type(60, {'n'});
    mouse_->Release(At(120));
    EXPECT_EQ(Loop(0), 0);
    EXPECT_EQ(SETUP_KeyWaiting(), 0);
}

TEST_F(ButtonLoopTest, ReleasingOverAnotherButtonFocusesIt)
{
    // Pressed on empty space, released over No: No gets the focus (the
    // release comes a hand's shortest press, 0.1 s, after the press).
    mouse_->MoveTo(At(0), 100, 100).Press(At(20)).MoveTo(At(40), 160, 156).Release(At(60));
    Type(200, {13});
    EXPECT_EQ(Loop(0), 1);
    SetupButtonSet empty;
    EXPECT_EQ(SETUP_ButtonLoop(&empty, 3), 0);
}

} // namespace
