// A copy of setup's screen that a dialog puts back when it closes.
#pragma once

#include "setup/app/SetupState.h"
#include "setup/support/PixelMap.h"
#include "setup/support/Screen.h"

class SETUP_SavedScreen {
public:
    SETUP_SavedScreen()
    {
        // Without memory for the copy the dialog leaves its picture behind.
        have_ = OPM_New(SETUP_SCREEN_WIDTH, SETUP_SCREEN_HEIGHT, 1, &copy_, nullptr) == 1;
        if (have_)
            OPM_CopyOPMOPM(&SETUP_State.screen, &copy_, 0, 0, SETUP_SCREEN_WIDTH, SETUP_SCREEN_HEIGHT, 0, 0);
    }
    ~SETUP_SavedScreen() { OPM_Del(&copy_); }
    SETUP_SavedScreen(const SETUP_SavedScreen&) = delete;
    SETUP_SavedScreen& operator=(const SETUP_SavedScreen&) = delete;

    // The copy back on the screen, presented.
    void Restore()
    {
        if (have_)
            OPM_CopyOPMOPM(&copy_, &SETUP_State.screen, 0, 0, SETUP_SCREEN_WIDTH, SETUP_SCREEN_HEIGHT, 0, 0);
        DSA_ShowScreen(1);
    }

private:
    OPM copy_;
    bool have_ = false;
};

inline OPM* SETUP_Screen()
{
    return &SETUP_State.screen;
}

// The screen's centre.
constexpr int SETUP_CX = SETUP_SCREEN_WIDTH / 2;
constexpr int SETUP_CY = SETUP_SCREEN_HEIGHT / 2;
