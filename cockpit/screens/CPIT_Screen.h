// The cockpit's full screens: the radio log, the help pages and the
// briefing, laid over the darkened cockpit while the mission stands still.
// The mission loop opens one (Open), hands it the keys once per pass
// (HandleKeys, 0 when it is to close) and closes it (RedrawCockpit); the
// game clock is set back to where the screen opened.
//
// Layout on the 640 x 480 screen: two rules of 86 rule glyphs (code E2h of
// the cockpit fonts) centred at y 96 and 396, whose left edge and width are
// the frame's; the title centred at y 120; body line k at x = frame left + 4,
// y = 144 + 12 k; the footer right-aligned to the frame's right edge - 4 at
// y 408.
//
// Every line is put on the screen over its own darkened background: the
// cockpit picture under the line is copied into a shared line picture
// (640 x 12, 16-bit), every channel shifted right by 2 bits (as the whole
// screen was darkened), the text printed over it, and the picture presented.
//
// Mended: a text wider than the line picture, or reaching past the screen,
// was copied and presented past both pictures; the line is cut to the
// screen. The picture under the line is read where the picture lies on the
// screen (Cockpit::PictureScreenX, Y), not at the line's screen place: the
// small cockpit's picture, its view, lies at (80, 60), and the lines showed
// a shifted copy of its monitors. Titles and footers keep at most 127
// characters (the screens' buffers of 128 bytes).
#pragma once

#include <cstdint>
#include <string>

class Cockpit;
class Scenario;

class CPIT_Screen {
public:
    enum Alignment : std::int32_t { Left = 0, Centred = 1, Right = 2 };
    static constexpr std::int32_t Top = 96;
    static constexpr std::int32_t LineHeight = 12;
    static constexpr std::int32_t LineCount = 25;
    static constexpr std::int32_t RuleLength = 86;
    static constexpr unsigned char RuleGlyph = 0xE2;
    static constexpr std::int32_t TitleY = Top + 2 * LineHeight;              // 120
    static constexpr std::int32_t BodyY = Top + 4 * LineHeight;               // 144
    static constexpr std::int32_t LowerRuleY = Top + LineCount * LineHeight;  // 396
    static constexpr std::int32_t FooterY = LowerRuleY + LineHeight;          // 408
    static constexpr std::int32_t LinePictureWidth = 640;
    static constexpr std::int32_t LinePictureHeight = 12;
    // The part of the cockpit picture copied under a line.
    static constexpr std::int32_t LineBackgroundRows = 10;
    // Titles, footers and log lines keep at most this many characters.
    static constexpr std::size_t MaxLineLength = 127;

    explicit CPIT_Screen(Cockpit* cockpit);
    virtual ~CPIT_Screen();
    CPIT_Screen(const CPIT_Screen&) = delete;
    CPIT_Screen& operator=(const CPIT_Screen&) = delete;

    // Draws the screen when it opens.
    virtual void Open();
    // Reads waiting keys: 0 when the screen is to close, else non-zero.
    virtual int HandleKeys();
    // Puts the monitors' pictures on the screen again (cockpit view only).
    virtual void RedrawCockpit();

    // Prints the text at y: left-aligned at x, centred on the screen, or
    // right-aligned to the frame; font 0, 1 or 2 of the cockpit. The x used.
    std::int32_t PrintLine(const char* text, std::int32_t x, std::int32_t y, std::int32_t alignment,
                           std::int32_t font);
    // Darkens the screen and draws the rules, the title and the footer.
    void DrawPageFrame(const char* title, const char* footer);

    std::int32_t FrameLeft() const { return frameLeft_; }
    std::int32_t FrameWidth() const { return frameWidth_; }
    // Live screens share the line picture; it exists while one does, until
    // ReleaseLinePicture.
    static int LiveScreens();
    static bool HasLinePicture();
    // Frees the line picture, live screens or not. The program's statics
    // call it when the engine stops: a program can end (close box, signal)
    // while screens live on a stack that is never unwound, and the picture's
    // memory must go back before the memory manager does, not to a static
    // destructor.
    static void ReleaseLinePicture();

protected:
    // The text cut to MaxLineLength characters.
    static std::string Cut(const char* text);
    // The keys of the extended-key prefixes, whose next code is dropped.
    static bool IsPrefix(int code) { return code == 0 || code == 0xE0 || code == 0xF0; }

    Cockpit* cockpit_;
    Scenario* scenario_;
    std::int32_t top_ = Top;
    std::int32_t frameLeft_ = 0;
    std::int32_t frameWidth_ = 0;
    std::int32_t lineHeight_ = LineHeight;
    std::int32_t lineCount_ = LineCount;
};
