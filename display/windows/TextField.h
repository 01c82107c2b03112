// A one-line text field edited with the keyboard while the pointer rests on
// it.
//
// A left press starts editing: the game's keyboard handler (if installed) is
// removed so that keys come through DOS console input, pending console keys
// are discarded, and the caret is shown. While editing, the pump calls
// Update on every pass, which reads at most one key: Home, Left, Right and
// End move the caret, Delete removes the character at it, Backspace the one
// before it, Enter ends editing and reports the field, and a printable
// character (ASCII 32-126 or a code page 437 umlaut or sharp s) is inserted
// at the caret unless the text already has its maximum length. Leaving the
// field with the pointer ends editing silently. When editing ends, the
// keyboard handler is installed again if it was installed at the start.
//
// The owner reads the text directly (Text) after the field reported itself.
#pragma once

#include "base/strings/TextString.h"
#include "display/windows/Widget.h"

class Canvas;
class PixelBuffer;

class TextField : public Widget {
public:
    static constexpr std::int32_t CaretColour = 2;

    TextField(std::int32_t id, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
              const TextString& text, const char* fontName, std::int32_t maxLength);
    ~TextField() override;

    void Draw() override;
    void Update() override;
    // Empties the text and draws.
    void Clear();

    void LeftDown(std::int32_t x, std::int32_t y) override;
    int MouseLeave(std::int32_t x, std::int32_t y) override;

    const TextString& Text() const { return text_; }
    std::int32_t Editing() const { return editing_; }
    std::int32_t MaxLength() const { return maxLength_; }
    Canvas& GetCanvas() const { return *canvas_; }

    // Whether the character is one the field accepts.
    static bool Accepts(int c);

private:
    void StartEditing();
    void StopEditing();
    // Draws when the caret moved (result of a TextString cursor operation).
    void DrawIf(int moved);

    PixelBuffer* pixels_ = nullptr;
    Canvas* canvas_ = nullptr;
    TextString text_;
    std::int32_t editing_ = 0;
    std::int32_t maxLength_;
    std::int32_t keyboardWasInstalled_ = 0;
};
