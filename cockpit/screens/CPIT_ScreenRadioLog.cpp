/*
 * Shows the radio log. Open draws the frame and prints the latest 20 logged entries, oldest first,
 * one per body row, each formatted by EntryLine. HandleKeys closes the screen on 'm' or Escape
 * after redrawing the cockpit. The screen keeps no state of its own.
 */
#include "cockpit/screens/CPIT_ScreenRadioLog.h"

#include "base/devices/Keyboard.h"
#include "cockpit/Cockpit.h"
#include "cockpit/radio/CPIT_Radio.h"
#include "engine3d/math/FloatToInt.h"
#include "mission/shared/FightText.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int KeyEscape = 27;
constexpr std::int32_t TitleText = 60;
constexpr std::int32_t FooterText = 59;

} // namespace

CPIT_ScreenRadioLog::CPIT_ScreenRadioLog(Cockpit* cockpit) : CPIT_Screen(cockpit) {}

CPIT_ScreenRadioLog::~CPIT_ScreenRadioLog() = default;

std::string CPIT_ScreenRadioLog::EntryLine(float time, const char* text, std::int32_t& font)
{
    font = 0;
    if (text[0] == '#') {
        font = 1;
        ++text;
    } else if (text[0] == '~') {
        font = 2;
        ++text;
    }
    // Seconds are truncated, not rounded: a time of 125.9 gives 125, printed as "02:05 : ".
    const std::int32_t seconds = TruncateToInt(time);
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%02d:%02d : ", static_cast<int>(seconds / 60), static_cast<int>(seconds % 60));
    std::string line = stamp;
    line += text;
    if (line.size() > MaxLineLength)
        line.resize(MaxLineLength);
    return line;
}

void CPIT_ScreenRadioLog::Open()
{
    const FightText texts;
    DrawPageFrame(texts[TitleText].CStr(), texts[FooterText].CStr());
    if (const CPIT_Radio* radio = cockpit_->Radio()) {
        // The latest 20 entries, following the ring from the oldest of them.
        const std::int32_t total = radio->TotalLogged();
        // With 25 entries logged, start is 5 and count is 20, covering entries 5 to 24; with 7,
        // start is 0 and count is 7. The modulo turns each running number into a ring slot.
        const std::int32_t start = std::max(0, total - ShownEntries);
        const std::int32_t count = std::min(ShownEntries, total);
        for (std::int32_t k = 0; k < count; ++k) {
            const CPIT_Radio::LogEntry& entry = radio->Entry((start + k) % CPIT_Radio::LogSlots);
            // An empty slot leaves its row blank, and later entries keep their own rows.
            if (entry.text == nullptr)
                continue;
            std::int32_t font = 0;
            const std::string line = EntryLine(entry.time, entry.text, font);
            PrintLine(line.c_str(), frameLeft_ + 4, BodyY + LineHeight * k, Left, font);
        }
    }
    // Keys waiting from before the screen opened are dropped, so only keys pressed afterwards
    // reach HandleKeys.
    Keyboard::Instance().Flush();
}

int CPIT_ScreenRadioLog::HandleKeys()
{
    Keyboard& keyboard = Keyboard::Instance();
    if (!keyboard.KeyAvailable())
        return 1;
    const int code = keyboard.GetKey();
    if (code == 'm' || code == KeyEscape) {
        cockpit_->Redraw();
        return 0;
    }
    if (IsPrefix(code))
        keyboard.GetKey();
    return 1;
}
