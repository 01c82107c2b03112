// The cockpit's radio: the panel that shows one radio text at a time, and
// the log of the last 24 texts with their arrival times, which the
// radio-log screen shows.
//
// The panel is a 512 x 12 picture of 16-bit pixels. A text is centred in it
// (a text starting with '#' in the second cockpit font, the '#' printed as a
// blank), blinks at first (shown, hidden, shown, hidden, shown at 0.1 s
// steps) and stays until 5 s after it arrived; meanwhile every other text
// is refused and not logged. Sample 22 sounds with each text. Where the
// panel goes depends on the display mode:
//   draw into picture  the panel is copied into the cockpit picture (centred
//                      across it, at row Y) in every frame it is visible;
//   present to screen  the panel is put on the screen at (X, Y) whenever its
//                      visibility changes; hidden, it is overwritten with
//                      the background picture (the cockpit picture behind
//                      it, taken at column 64, row Y) or, with erase with
//                      blank, with black.
//
// The log: a block of 2,304 bytes from the memory manager, 24 slots of 96
// bytes, each holding a zero-terminated text; the entries of the ring pair a
// slot with the scenario time at which its text arrived. The next index runs
// round the ring, so the 25th text overwrites the first; the total counts
// every text ever logged. Squadron notices start with '~'.
//
// Mended: the texts were copied into their slots without a bound, so a text
// of more than 95 characters wrote into the next slot (and past the block
// from the last one). A longer text keeps its first 95 characters. The
// background was copied from row Y of the cockpit picture without looking
// at the picture's height; rows below the picture stay black.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

class Canvas;
class Cockpit;
class DescriptionReader;
class PixelBuffer;
class Squadron;
class TextString;

class CPIT_Radio {
public:
    static constexpr std::int32_t LogSlots = 24;
    static constexpr std::int32_t SlotBytes = 96;
    static constexpr std::int32_t LogBytes = LogSlots * SlotBytes; // 2,304
    static constexpr std::int32_t MaxTextLength = SlotBytes - 1;   // 95
    static constexpr std::int32_t PanelWidth = 512;
    static constexpr std::int32_t PanelHeight = 12;
    static constexpr float ShowTime = 5.0f;
    static constexpr float BlinkTime = 0.1f;
    static constexpr std::int32_t Blinks = 4;
    static constexpr std::int32_t MessageSample = 22;
    // The column of the cockpit picture behind the panel: it centres 512
    // pixels on the 640 of the picture.
    static constexpr std::int32_t BackgroundColumn = 64;

    struct LogEntry {
        float time = 0.0f;
        char* text = nullptr; // its slot of the block
    };

    // The log block from the memory manager; slot i's text at block + 96 i;
    // times, indices and counters 0; no pictures until ParseDescription.
    explicit CPIT_Radio(Cockpit* cockpit);
    ~CPIT_Radio();
    CPIT_Radio(const CPIT_Radio&) = delete;
    CPIT_Radio& operator=(const CPIT_Radio&) = delete;

    // [RadioMessage] X and Y (no test: a missing key repeats the reader's
    // last integer), the three pictures cleared, the background from the
    // normal cockpit's picture; no text, display mode (0, 1, 0).
    void ParseDescription(DescriptionReader& reader);

    // Shows and logs the text: 1. 0 while a text is still showing; the text
    // is then neither shown nor logged (the caller tries again later).
    std::int32_t ShowMessage(const TextString& text);
    // Append a text to the log only (with the scenario time now).
    void LogMessage(const TextString& text);
    void LogText(const char* text);
    // A squadron notice for the log: "~", for events 0-5 the squadron's
    // name and a blank, for events 0-8 fight text 5 + event. Without the
    // verbose log only squadrons with win conditions are reported, and
    // nothing without a squadron or for a squadron without a name (which
    // the verbose log calls "???").
    void SquadronEvent(const Squadron* squadron, std::int32_t event);

    // The flags of the display mode. When present to screen goes from 1 to
    // 0 while the panel is shown on the screen, it is first overwritten
    // there (blank or background, by the old erase flag).
    void SetMode(std::int32_t drawIntoPicture, std::int32_t presentToScreen, std::int32_t eraseWithBlank);
    // The frame's step (from Cockpit::DrawOverlay): blink, end, and the
    // panel onto the screen or into the picture.
    void Draw();
    // Presents the panel again when it goes to the screen and is shown.
    void Repaint();

    // The debug switch that reports every squadron event.
    void ToggleVerbose() { verbose_ = verbose_ ? 0 : 1; }
    std::int32_t Verbose() const { return verbose_; }

    const LogEntry& Entry(std::int32_t slot) const { return log_[static_cast<std::size_t>(slot % LogSlots)]; }
    std::int32_t NextLogIndex() const { return nextLogIndex_; }
    std::int32_t TotalLogged() const { return totalLogged_; }
    std::int32_t X() const { return x_; }
    std::int32_t Y() const { return y_; }
    float MessageEndTime() const { return messageEndTime_; }
    std::int32_t BlinkPhase() const { return blinkPhase_; }
    std::int32_t BlinksLeft() const { return blinksLeft_; }
    std::int32_t ShownOnScreen() const { return shownOnScreen_; }
    std::int32_t DrawsIntoPicture() const { return drawIntoPicture_; }
    std::int32_t PresentsToScreen() const { return presentToScreen_; }
    std::int32_t ErasesWithBlank() const { return eraseWithBlank_; }
    PixelBuffer* MessagePicture() const { return messagePicture_.get(); }
    PixelBuffer* BackgroundPicture() const { return backgroundPicture_.get(); }

private:
    float Now() const;
    // The panel's picture on the screen at (X, Y).
    void PresentAt(Canvas& picture);
    // The panel onto the screen where it was: blank or background.
    void Erase(std::int32_t withBlank);
    void CopyIntoPicture();

    Cockpit* cockpit_;
    std::unique_ptr<PixelBuffer> messagePicture_;
    std::unique_ptr<Canvas> messageCanvas_;
    std::unique_ptr<Canvas> messageCopyCanvas_;
    std::unique_ptr<PixelBuffer> backgroundPicture_;
    std::unique_ptr<Canvas> backgroundPanel_;
    std::unique_ptr<Canvas> backgroundCanvas_;
    std::unique_ptr<PixelBuffer> blankPicture_;
    std::unique_ptr<Canvas> blankPanel_;
    std::unique_ptr<Canvas> blankCanvas_;
    float messageEndTime_ = 0.0f;
    float nextBlinkTime_ = 0.0f;
    std::int32_t blinkPhase_ = 0;
    std::int32_t blinksLeft_ = 0;
    std::int32_t x_ = 0;
    std::int32_t y_ = 0;
    char* logBuffer_ = nullptr;
    std::array<LogEntry, LogSlots> log_{};
    std::int32_t nextLogIndex_ = 0;
    std::int32_t totalLogged_ = 0;
    std::int32_t verbose_ = 0;
    std::int32_t drawIntoPicture_ = 0;
    std::int32_t presentToScreen_ = 1;
    std::int32_t eraseWithBlank_ = 0;
    std::int32_t shownOnScreen_ = 0;
};
