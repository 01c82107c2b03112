// The screen as setup runs its dialogs (the system library with the
// keyboard off, the screen open, the pointer shown, the background drawn),
// keys typed through DOS at times ahead of the machine's clock, and copies
// of the screen taken while a dialog waits.
#pragma once

#include "setup/app/SetupProgram.h"
#include "setup/app/SetupState.h"
#include "setup/kit/Drawing.h"
#include "setup/kit/Pointer.h"
#include "setup/support/Screen.h"
#include "setup/support/SystemInterrupts.h"
#include "setup/support/SystemPointer.h"
#include "tests/setup/SetupTest.h"

#include "platform/headless/HeadlessBackend.h"
#include "platform/machine/Machine.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

namespace setuptest {

constexpr std::uint64_t kMs = 1000;

// A copy of setup's screen at a time: an interrupt source that comes in at
// the first poll point after it.
class ScreenSnapshot : public platform::InterruptSource {
public:
    explicit ScreenSnapshot(std::uint64_t at) : at_(at) { platform::Machine::Instance().AddSource(this, 15); }
    ~ScreenSnapshot() override { platform::Machine::Instance().RemoveSource(this); }
    ScreenSnapshot(const ScreenSnapshot&) = delete;
    ScreenSnapshot& operator=(const ScreenSnapshot&) = delete;

    std::uint64_t NextDue() override { return taken_ ? NoEvent : at_; }
    void Deliver() override
    {
        const OPM& screen = SETUP_State.screen;
        pixels.assign(screen.data, screen.data + screen.size);
        taken_ = true;
    }
    std::uint8_t At(int x, int y) const { return pixels.empty() ? 0 : pixels[static_cast<std::size_t>(y * 320 + x)]; }
    // How many pixels of the colour the rectangle holds.
    int Count(int x1, int y1, int x2, int y2, std::uint8_t colour) const
    {
        int n = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                n += At(x, y) == colour ? 1 : 0;
        return n;
    }
    std::vector<std::uint8_t> pixels;

private:
    std::uint64_t at_;
    bool taken_ = false;
};

class DialogTest : public SetupTest {
protected:
    void SetUp() override
    {
        SetupTest::SetUp();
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
        DSA_ShowScreen(1);
        start_ = platform::Machine::Instance().Now();
    }
    void TearDown() override
    {
        DSA_CloseScreen();
        SETUP_State.screenOpen = 0;
        OPM_Del(&SETUP_State.screen);
        SYSTEM_Exit();
        SetupTest::TearDown();
    }
    // Keys typed ms milliseconds after the test's start (or the last Later).
    void Type(std::uint64_t ms, std::initializer_list<std::uint8_t> bytes)
    {
        testsupport::Headless().ScriptConsoleKeys(start_ + ms * kMs, bytes);
    }
    std::uint64_t At(std::uint64_t ms) const { return start_ + ms * kMs; }
    // A new start for the keys of the next dialog.
    void Later() { start_ = platform::Machine::Instance().Now(); }
    std::vector<std::uint8_t> Screen() const
    {
        const OPM& screen = SETUP_State.screen;
        return std::vector<std::uint8_t>(screen.data, screen.data + screen.size);
    }

    std::uint64_t start_ = 0;
};

} // namespace setuptest
