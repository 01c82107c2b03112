// The radio-log screen ('m'): the last 20 texts of the radio's log, oldest
// first, each as minutes ":" seconds " : " text of its arrival time
// (scenario seconds truncated; two digits at least, minutes not limited).
// A text that starts with '#' is printed without it in the second cockpit
// font, one that starts with '~' (a squadron notice) without it in the
// third; the others in the first. 'm' or Escape closes the screen.
//
// Mended: a log line keeps at most 127 characters.
#pragma once

#include "cockpit/screens/CPIT_Screen.h"

#include <string>

class CPIT_ScreenRadioLog : public CPIT_Screen {
public:
    static constexpr std::int32_t ShownEntries = 20;

    explicit CPIT_ScreenRadioLog(Cockpit* cockpit);
    ~CPIT_ScreenRadioLog() override;

    void Open() override;
    int HandleKeys() override;

    // The line of a log entry and the font its marker selects (0, 1, 2).
    static std::string EntryLine(float time, const char* text, std::int32_t& font);
};
