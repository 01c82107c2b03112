/*
 * Builds the mission briefing. The constructor reads the mission named in the hand-over file, Open
 * draws the frame and page 0, and HandleKeys switches between page 0 and page 1. currentPage_ is
 * the only state they share: Open sets it to 0 before ShowPage reads it, and ShowPage rewrites all
 * 20 body rows on every call.
 */
#include "cockpit/screens/CPIT_ScreenBriefing.h"

#include "base/description/DescriptionReader.h"
#include "base/devices/Keyboard.h"
#include "cockpit/Cockpit.h"
#include "display/images/Font.h"
#include "mission/scenario/Scenario.h"
#include "mission/scenario/ScenarioHost.h"
#include "mission/shared/FightText.h"
#include "mission/shared/HandOverKeys.h"
#include "mission/shared/Mission.h"

#include <string>

namespace {

constexpr int KeyEscape = 27;
constexpr int KeyEnter = 13;
constexpr std::int32_t TitleText = 24;
constexpr std::int32_t FooterText = 23;
constexpr std::int32_t IndentCharacters = 18;

} // namespace

CPIT_ScreenBriefing::CPIT_ScreenBriefing(Cockpit* cockpit)
    : CPIT_Screen(cockpit), mission_(std::make_unique<Mission>())
{
    // The mission's name from the hand-over file, not tested: a missing key
    // gives the reader's previous string.
    TextString name;
    if (scenario_ != nullptr && scenario_->Host() != nullptr) {
        DescriptionReader& player = scenario_->Host()->PlayerDescription();
        player.SelectSection(handover::global::Section);
        name = player.GetString(handover::global::Mission, "CPIT_ScreenBriefing no mission");
    }
    mission_->ParseDescription(name.CStr());
}

CPIT_ScreenBriefing::~CPIT_ScreenBriefing() = default;

void CPIT_ScreenBriefing::Open()
{
    const FightText texts;
    DrawPageFrame(texts[TitleText].CStr(), texts[FooterText].CStr());
    currentPage_ = 0;
    ShowPage();
    Keyboard::Instance().Flush();
}

void CPIT_ScreenBriefing::ShowPage()
{
    const FightText texts;
    const std::string blanks(BlankLength, ' ');
    const Font* font = cockpit_->GetFont(0);
    // Page 1's column, as a worked example: a frame left of 20 and a character width of 8 give 20
    // + 4 + 18 * 8 = 168. Without font 0 it falls back to the body's left edge.
    const std::int32_t indent = frameLeft_ + 4 + IndentCharacters * (font != nullptr ? font->GetCharWidth() : 0);
    const Mission& m = *mission_;
    for (std::int32_t k = 0; k < ShownLines; ++k) {
        const std::int32_t y = BodyY + LineHeight * k;
        // Each row is blanked first so that the other page's text cannot show through. Page 0
        // blanks in font 1, page 1 in font 0.
        PrintLine(blanks.c_str(), frameLeft_ + 4, y, Left, currentPage_ == 0 ? 1 : 0);
        if (currentPage_ == 0) {
            if (k < m.BLineCount())
                PrintLine(m.BLine(k), 0, y, Centred, 0);
            continue;
        }
        const char* text = nullptr;
        if (k == 0)
            text = texts[0].CStr();
        else if (k == 1)
            text = texts[1].CStr();
        else if (k < 2 + PartLines && k - 2 < m.PLineCount())
            text = m.PLine(k - 2);
        else if (k == 10)
            text = texts[2].CStr();
        else if (k == 11)
            text = texts[3].CStr();
        else if (k >= 12 && k - 12 < m.SLineCount())
            text = m.SLine(k - 12);
        if (text != nullptr)
            PrintLine(text, indent, y, Left, 0);
    }
}

int CPIT_ScreenBriefing::HandleKeys()
{
    Keyboard& keyboard = Keyboard::Instance();
    if (!keyboard.KeyAvailable())
        return 1;
    const int code = keyboard.GetKey();
    if (code == KeyEscape) {
        cockpit_->Redraw();
        return 0;
    }
    if (code == 'b' || code == KeyEnter) {
        currentPage_ = currentPage_ == 0 ? 1 : 0;
        ShowPage();
        return 1;
    }
    // After a prefix code the next code is read and dropped, so the second half of an extended key
    // is not taken as 'b' or Enter.
    if (IsPrefix(code))
        keyboard.GetKey();
    return 1;
}
