// The briefing screen ('b'): the mission's texts in two pages. Page 0 shows
// the B part's lines centred; page 1 the P part under fight texts 0 and 1
// (lines 2-9) and the S part under fight texts 2 and 3 (lines 12-19),
// indented by 18 character widths of the font. Every body line is cleared
// first with 70 blanks. 'b' or Enter turns the page, Escape closes.
//
// The mission is the hand-over file's [Global] Mission, read when the
// cockpit is built.
#pragma once

#include "cockpit/screens/CPIT_Screen.h"

#include <memory>

class Mission;

class CPIT_ScreenBriefing : public CPIT_Screen {
public:
    static constexpr std::int32_t ShownLines = 20;
    static constexpr std::int32_t BlankLength = 70;
    static constexpr std::int32_t PartLines = 8;

    // Reads the mission.
    explicit CPIT_ScreenBriefing(Cockpit* cockpit);
    ~CPIT_ScreenBriefing() override;

    void Open() override;
    int HandleKeys() override;
    void ShowPage();

    const Mission& GetMission() const { return *mission_; }
    std::int32_t CurrentPage() const { return currentPage_; }

private:
    std::unique_ptr<Mission> mission_;
    std::int32_t currentPage_ = 0;
};
