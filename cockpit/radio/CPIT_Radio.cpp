#include "cockpit/radio/CPIT_Radio.h"

#include "base/description/DescriptionReader.h"
#include "base/math/Saturating.h"
#include "base/memory/MemoryManager.h"
#include "base/strings/TextString.h"
#include "cockpit/Cockpit.h"
#include "cockpit/hud/CPIT_MasterHUD.h"
#include "display/canvas/Canvas.h"
#include "display/canvas/PixelBuffer.h"
#include "display/images/Font.h"
#include "display/vesa/VideoDriver.h"
#include "mission/scenario/Scenario.h"
#include "mission/shared/FightText.h"
#include "mission/sound/SoundDaemon.h"
#include "mission/squadrons/Squadron.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr std::int32_t PanelBytes = 2 * CPIT_Radio::PanelWidth; // one row of 16-bit pixels

// A cleared 16-bit panel picture.
std::unique_ptr<PixelBuffer> PanelPicture()
{
    auto picture = std::make_unique<PixelBuffer>(PanelBytes, CPIT_Radio::PanelHeight);
    if (picture->Pixels() != nullptr)
        MemoryManager::Fill(picture->Pixels(), 0, static_cast<std::size_t>(PanelBytes) * CPIT_Radio::PanelHeight);
    return picture;
}

// The first fight text of the squadron notices (Text5 .. Text13).
constexpr std::int32_t FirstNoticeText = 5;

} // namespace

CPIT_Radio::CPIT_Radio(Cockpit* cockpit) : cockpit_(cockpit)
{
    // Not filled: a slot is read only after a text was logged into it.
    logBuffer_ = static_cast<char*>(MemoryManager::Instance().Alloc(LogBytes));
    for (std::int32_t i = 0; i < LogSlots; ++i) {
        log_[static_cast<std::size_t>(i)].time = 0.0f;
        log_[static_cast<std::size_t>(i)].text = logBuffer_ != nullptr ? logBuffer_ + SlotBytes * i : nullptr;
    }
}

CPIT_Radio::~CPIT_Radio()
{
    MemoryManager::Release(logBuffer_);
}

float CPIT_Radio::Now() const
{
    const Scenario* scenario = cockpit_ != nullptr ? cockpit_->GetScenario() : nullptr;
    return scenario != nullptr ? scenario->Time() : 0.0f;
}

void CPIT_Radio::ParseDescription(DescriptionReader& reader)
{
    // 1. The panel's corner.
    reader.SelectSection("RadioMessage");
    //    Held within the pixel range (ClampToPixels): the panel's rows are
    //    the corner plus the panel's height, which the original's sums
    //    wrapped for a corner near the 32-bit extremes.
    x_ = ClampToPixels(reader.GetInt("X", "CPIT_Radio::ParseDescription no x"));
    y_ = ClampToPixels(reader.GetInt("Y", "CPIT_Radio::ParseDescription no y"));

    // 2. The three pictures, black, and their canvases.
    messagePicture_ = PanelPicture();
    messageCanvas_ = std::make_unique<Canvas>(messagePicture_.get(), 0, 0, PanelWidth, PanelHeight);
    messageCopyCanvas_ = std::make_unique<Canvas>(messagePicture_.get(), 0, 0, PanelWidth, PanelHeight);
    const char* font = cockpit_ != nullptr ? cockpit_->FontName(0).CStr() : "cpit1ahc.fnt";
    messageCanvas_->SetFont(font);
    messageCanvas_->SetBackground(Canvas::NoBackground);
    backgroundPicture_ = PanelPicture();
    backgroundPanel_ = std::make_unique<Canvas>(backgroundPicture_.get(), 0, 0, PanelWidth, PanelHeight);
    backgroundCanvas_ = std::make_unique<Canvas>(backgroundPicture_.get(), 0, 0, PanelWidth, PanelHeight);
    blankPicture_ = PanelPicture();
    blankPanel_ = std::make_unique<Canvas>(blankPicture_.get(), 0, 0, PanelWidth, PanelHeight);
    blankCanvas_ = std::make_unique<Canvas>(blankPicture_.get(), 0, 0, PanelWidth, PanelHeight);

    // 3. The normal cockpit: the picture behind the panel, from column 64
    //    of row Y (mended: only the rows inside the picture).
    if (cockpit_ != nullptr && cockpit_->Variant() == 0 && cockpit_->Picture() != nullptr &&
        cockpit_->Picture()->Pixels() != nullptr && backgroundPicture_->Pixels() != nullptr) {
        const PixelBuffer& from = *cockpit_->Picture();
        const std::int32_t first = std::max<std::int32_t>(y_, 0);
        const std::int32_t last = std::min<std::int32_t>(y_ + PanelHeight, from.Height());
        const std::int32_t bytes = std::min<std::int32_t>(PanelBytes, from.Width() - 2 * BackgroundColumn);
        for (std::int32_t row = first; row < last && bytes > 0; ++row)
            std::memcpy(backgroundPicture_->Pixels() + static_cast<std::ptrdiff_t>(row - y_) * PanelBytes,
                        from.Pixels() + static_cast<std::ptrdiff_t>(row) * from.Width() + 2 * BackgroundColumn,
                        static_cast<std::size_t>(bytes));
    }

    // 4. No text; the cockpit sets the mode of its variant afterwards.
    messageEndTime_ = 0.0f;
    blinksLeft_ = 0;
    shownOnScreen_ = 0;
    drawIntoPicture_ = 0;
    presentToScreen_ = 1;
    eraseWithBlank_ = 0;
}

std::int32_t CPIT_Radio::ShowMessage(const TextString& text)
{
    // 1. One text at a time.
    if (messageEndTime_ != 0.0f)
        return 0;
    const float now = Now();
    if (messagePicture_ && messageCanvas_) {
        // 2. A black panel.
        if (messagePicture_->Pixels() != nullptr)
            MemoryManager::Fill(messagePicture_->Pixels(), 0, static_cast<std::size_t>(PanelBytes) * PanelHeight);
        // 3. Centred, measured in the first font (with a leading '#').
        Canvas& canvas = *messageCanvas_;
        const std::int32_t width = canvas.TextWidth(text.CStr());
        const std::int32_t lineHeight = canvas.GetFont() != nullptr ? canvas.GetFont()->GetLineHeight() : 0;
        canvas.CentreCursor((PanelHeight - lineHeight) / 2, width);
        // 4. A text that starts with '#' is printed in the second font, the
        //    '#' as a blank.
        if (text.CStr()[0] == '#') {
            std::string shown = text.CStr();
            shown[0] = ' ';
            canvas.SetFont(cockpit_ != nullptr ? cockpit_->FontName(1).CStr() : "cpit1bhc.fnt");
            canvas.PrintText(shown.c_str());
            canvas.SetFont(cockpit_ != nullptr ? cockpit_->FontName(0).CStr() : "cpit1ahc.fnt");
        } else {
            canvas.PrintText(text.CStr());
        }
        // 5. The head-up display's frame corners around the panel.
        if (const CPIT_MasterHUD* hud = cockpit_ != nullptr ? cockpit_->HUD() : nullptr)
            hud->DrawCorners(canvas, PanelWidth, PanelHeight);
    }
    // 6. Shown for 5 s, blinking first.
    messageEndTime_ = now + ShowTime;
    nextBlinkTime_ = now + BlinkTime;
    blinkPhase_ = 1;
    blinksLeft_ = Blinks;
    shownOnScreen_ = 0;
    // 7. The radio's sound.
    const Scenario* scenario = cockpit_ != nullptr ? cockpit_->GetScenario() : nullptr;
    if (scenario != nullptr && scenario->GetSoundDaemon() != nullptr)
        scenario->GetSoundDaemon()->Play(MessageSample, 1, -1, -1, 4);
    // 8. Logged.
    LogMessage(text);
    return 1;
}

void CPIT_Radio::LogMessage(const TextString& text)
{
    LogText(text.CStr());
}

void CPIT_Radio::LogText(const char* text)
{
    LogEntry& entry = log_[static_cast<std::size_t>(nextLogIndex_)];
    entry.time = Now();
    if (entry.text != nullptr) {
        // At most 95 characters and the terminator (see the header).
        const std::size_t length = text != nullptr ? strnlen(text, MaxTextLength) : 0;
        if (length > 0)
            std::memcpy(entry.text, text, length);
        entry.text[length] = '\0';
    }
    nextLogIndex_ = (nextLogIndex_ + 1) % LogSlots;
    ++totalLogged_;
}

void CPIT_Radio::SquadronEvent(const Squadron* squadron, std::int32_t event)
{
    // 1. Without the verbose log, only squadrons with win conditions.
    if (verbose_ == 0 && (squadron == nullptr || !squadron->HasWinConditions()))
        return;
    // 2. A notice starts with "~".
    TextString notice("~");
    // 3. The squadron's name for its own events.
    if (event >= 0 && event <= 5 && squadron != nullptr) {
        if (squadron->Name().Length() > 0) {
            notice += squadron->Name();
        } else {
            if (verbose_ == 0)
                return;
            notice += "???";
        }
        notice += " ";
    }
    // 4. The event's fight text.
    if (event >= 0 && event <= 8) {
        const FightText texts;
        notice += texts[FirstNoticeText + event];
    }
    // 5. Into the log.
    LogMessage(notice);
}

void CPIT_Radio::PresentAt(Canvas& picture)
{
    VideoDriver::Instance().Present16(picture, 0, 0, PanelWidth, PanelHeight, x_, y_);
}

void CPIT_Radio::Erase(std::int32_t withBlank)
{
    Canvas* picture = withBlank ? blankCanvas_.get() : backgroundCanvas_.get();
    if (picture != nullptr)
        PresentAt(*picture);
}

void CPIT_Radio::SetMode(std::int32_t drawIntoPicture, std::int32_t presentToScreen, std::int32_t eraseWithBlank)
{
    if (presentToScreen_ == 1 && presentToScreen == 0 && shownOnScreen_ == 1)
        Erase(eraseWithBlank_);
    drawIntoPicture_ = drawIntoPicture;
    presentToScreen_ = presentToScreen;
    eraseWithBlank_ = eraseWithBlank;
}

void CPIT_Radio::Draw()
{
    // 1. Nothing without a text.
    if (messageEndTime_ == 0.0f)
        return;
    const float now = Now();
    // 2. Four phase changes at 0.1 s, then shown until the end time.
    std::int32_t visible;
    if (blinksLeft_ > 0) {
        if (now >= nextBlinkTime_) {
            blinkPhase_ = blinkPhase_ ? 0 : 1;
            --blinksLeft_;
            nextBlinkTime_ = now + BlinkTime;
        }
        visible = blinkPhase_;
    } else if (now > messageEndTime_) {
        messageEndTime_ = 0.0f;
        visible = 0;
    } else {
        visible = 1;
    }
    // 3. Onto the screen when the visibility changed.
    if (presentToScreen_ == 1 && visible != shownOnScreen_ && messageCopyCanvas_) {
        if (visible == 1)
            PresentAt(*messageCopyCanvas_);
        else
            Erase(eraseWithBlank_);
        shownOnScreen_ = visible;
    }
    // 4. Into the cockpit picture while visible.
    if (drawIntoPicture_ == 1 && visible == 1)
        CopyIntoPicture();
}

void CPIT_Radio::CopyIntoPicture()
{
    if (cockpit_ == nullptr || cockpit_->Picture() == nullptr || cockpit_->Picture()->Pixels() == nullptr ||
        !messagePicture_ || messagePicture_->Pixels() == nullptr)
        return;
    // Centred across the picture at row Y, cut to the picture.
    PixelBuffer& to = *cockpit_->Picture();
    const std::int32_t pictureWidth = cockpit_->PictureWidthPixels();
    const std::int32_t left = (pictureWidth - PanelWidth) / 2;
    const std::int32_t firstColumn = std::max<std::int32_t>(0, -left);
    const std::int32_t lastColumn = std::min<std::int32_t>(PanelWidth, pictureWidth - left);
    if (lastColumn <= firstColumn)
        return;
    for (std::int32_t row = 0; row < PanelHeight; ++row) {
        const std::int32_t y = y_ + row;
        if (y < 0 || y >= to.Height())
            continue;
        std::memcpy(to.Pixels() + static_cast<std::ptrdiff_t>(y) * to.Width() + 2 * (left + firstColumn),
                    messagePicture_->Pixels() + static_cast<std::ptrdiff_t>(row) * PanelBytes + 2 * firstColumn,
                    static_cast<std::size_t>(2 * (lastColumn - firstColumn)));
    }
}

void CPIT_Radio::Repaint()
{
    if (presentToScreen_ == 1 && shownOnScreen_ == 1 && messageCopyCanvas_)
        PresentAt(*messageCopyCanvas_);
}
