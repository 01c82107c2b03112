// The conversation window: one conversation of the story played in a small
// framed window. The current sentence shows in the upper text pane, the
// answers that the current node offers in the lower pane under the mouse;
// after the last sentence a "continue" mark ends the conversation when it is
// clicked. The room screen opens one per conversation and steps it every
// pass of its loop until Run answers 1; then the tree's end code tells how
// the conversation ended.
//
// The window's palette "dialog\diapal.pal" (of gfx\pal\) holds four ramps of
// 32 shades: 16-47, 48-79, 80-111 and 112-143. A sentence is printed into an
// off-screen buffer and tinted row by row within the ramp of each pixel's
// colour, a vertical gradient, before it is copied to the pane.
//
// States of Run: 0 a sentence is due (a first, plain rendering once the
// timer has passed), 2 its final rendering 0.1 s later and then the answers
// or the continue mark, 3 answers shown (hover and choice), 4 ended with the
// continue mark shown, 5 finished.
//
// Texts may carry colour codes: "~" and one character inside a word; the
// code, and whatever came before it in the word, is not printed, and with
// codes on it sets the text colour (1: 48, 2: 143, 3: 111, anything else:
// 16).
//
// Faults of the original mended here:
// - A "~" as the text's last character skipped the terminator with the
//   code's second character and printed what lay behind the text; here the
//   text ends there.
// - A tree or sentence file that does not read whole (a short or corrupt
//   .dia, a missing .sen) opened a conversation over a broken tree, or
//   none at all, and the story stood still without a word. Here it ends
//   the program with the file layer's message naming it (the open error
//   with the system's number when it does not open, else the size error);
//   a sentence file that lacks a text its tree shows does not read whole.
#pragma once

#include "base/dialogue/DialogueTree.h"
#include "base/strings/TextString.h"

#include <array>
#include <cstdint>
#include <memory>

class Canvas;
class DialogueDescription;
class FramedWindow;
class MouseArea;
class PixelBuffer;
class Rect;
class SoundEffects;
class Window;
class WindowCanvas;

class DialogueWindow : public DialogueTree {
public:
    static constexpr std::int32_t Width = 360;
    static constexpr std::int32_t Height = 135;
    static constexpr std::int32_t PaneWidth = 328;
    static constexpr std::int32_t TextHeight = 36;
    static constexpr std::int32_t AnswerHeight = 64;
    static constexpr std::int32_t AnswerAreaId = 5;
    static constexpr std::int32_t TitleText = 98;
    static constexpr std::int32_t ContinueText = 142;
    static constexpr const char* Font = "dpsmamon.fnt";
    static constexpr const char* PaletteFile = "gfx\\pal\\dialog\\diapal.pal";
    static constexpr const char* FallbackPicture = "bground\\d_ew1.img";
    static constexpr const char* Separator = "desktop\\gui\\horline2.img";
    enum State : std::int32_t { SentenceDue = 0, SentenceFinal = 2, Answers = 3, Ended = 4, Finished = 5 };

    DialogueWindow();
    ~DialogueWindow() override;

    // Loads <directory><name>.dia and .sen of the dialogue, builds the
    // window with the picture (gfx\img\desktop\ + picture, else the
    // fallback picture) and places it next to the anchor window (none: at
    // (114, 50)); the conversation starts. A file that does not read whole
    // ends the program naming it.
    void Open(const TextString& directory, const DialogueDescription& dialogue, const char* picture,
              const Window* anchor);
    // One step: 1 once, when the continue mark was clicked, else 0.
    std::int32_t Run();
    // Takes the window away (effect 9) and destroys panes, buffer and window.
    void Close();

    // --- drawing steps ------------------------------------------------------------
    // The sentence into the text buffer (cleared, from its top left).
    void ShowText(const TextString& text, int codes);
    // The same on any canvas: cleared to 0, the words from (0, 0).
    static void LayOutText(Canvas& canvas, const TextString& text, int codes);
    void TintRows();
    void ShowBuffer();
    void ShowAnswers(std::int32_t hovered, std::int32_t colour, std::int32_t hoveredColour);
    // The words at the canvas's cursor, wrapped at its width, each (and its
    // blank) on a dithered background of the highlight colour unless it is
    // -1; a line feed and carriage return after them.
    static void PrintRow(Canvas& canvas, const TextString& text, std::int32_t highlight, int codes);
    void ShowMoreMark(std::int32_t hovered);
    // The answer row under y (answer-area coordinates): the first whose
    // bottom is not above y, at most the last one. A change of row plays
    // the woop.
    std::int32_t HoveredRow(std::int32_t y);

    // Where the window goes for an anchor rectangle on a screen of W x H.
    static void Place(const Rect& anchor, std::int32_t screenWidth, std::int32_t screenHeight, std::int32_t width,
                      std::int32_t height, std::int32_t& x, std::int32_t& y);
    // The colour of a code's character.
    static std::int32_t CodeColour(char code);

    FramedWindow* GetWindow() const { return window_.get(); }
    Canvas& Buffer() const { return *bufferCanvas_; }
    WindowCanvas& TextPane() const { return *textPane_; }
    WindowCanvas& AnswerPane() const { return *answerPane_; }
    std::int32_t GetState() const { return state_; }
    std::int32_t RowBottom(int i) const { return rowBottoms_[static_cast<std::size_t>(i)]; }
    std::int32_t MoreMarkState() const { return moreMark_; }

protected:
    // The halves of Open, for a conversation window built another way (the
    // notebook's). LoadFiles reads <directory><name>.dia and .sen under the
    // busy pointer; one that does not read whole ends the program naming it.
    void LoadFiles(const TextString& directory, const TextString& name);
    // The separator picture drawn on the canvas at (x, y).
    static void DrawSeparator(Canvas& canvas, std::int32_t x, std::int32_t y);
    // Takes the built window: the panes at (paneX, textY) and (paneX,
    // answerY) of the width given, the text buffer, the answer area; the
    // window added (with the opening effect when asked) and moved to
    // (x, y); the conversation starts.
    void Begin(std::unique_ptr<FramedWindow> window, std::int32_t paneX, std::int32_t textY, std::int32_t answerY,
               std::int32_t paneWidth, std::int32_t x, std::int32_t y, bool openEffect);

private:
    // The pointer inside the answer area (its y there), or false.
    bool PointerInArea(std::int32_t& y) const;
    void ShowSentence(std::int32_t colour, int codes);
    void AfterSentence();
    void DropAreaEvents();

    std::unique_ptr<SoundEffects> effects_;
    std::unique_ptr<FramedWindow> window_;
    std::unique_ptr<WindowCanvas> textPane_;
    std::unique_ptr<WindowCanvas> answerPane_;
    std::unique_ptr<PixelBuffer> buffer_;
    std::unique_ptr<Canvas> bufferCanvas_;
    MouseArea* area_ = nullptr; // owned by the window
    std::array<std::int32_t, 4> rowBottoms_{};
    std::int32_t lastHovered_ = -1;
    std::int32_t moreMark_ = -1;
    std::int32_t hovered_ = -1;
    std::int32_t answerCount_ = 0;
    float lastChoice_ = 0.0f;
    std::int32_t state_ = SentenceDue;
    float timer_ = 0.0f;
    bool open_ = false;
};
