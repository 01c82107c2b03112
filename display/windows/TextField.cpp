/*
 * Redraws the field's own pixel buffer from the text on every change and copies it into the
 * window's canvas. StartEditing and StopEditing take the game keyboard handler away and give it
 * back. Between them, Update turns one key per call into a caret move, a deletion, an insertion or
 * the end of editing, and Draw adds a one-pixel caret.
 */
#include "display/windows/TextField.h"

#include "base/devices/Keyboard.h"
#include "display/canvas/Canvas.h"
#include "display/canvas/PixelBuffer.h"
#include "display/images/Font.h"
#include "display/windows/Window.h"

#include <algorithm>

namespace {

// Extended keys (00h and this code).
constexpr int HomeKey = 71;
constexpr int LeftKey = 75;
constexpr int RightKey = 77;
constexpr int EndKey = 79;
constexpr int DeleteKey = 83;
constexpr int Backspace = 8;
constexpr int Enter = 13;

} // namespace

TextField::TextField(std::int32_t id, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                     const TextString& text, const char* fontName, std::int32_t maxLength)
    : Widget(id, x, y, width, height, TextFieldKind), text_(text), maxLength_(maxLength)
{
    pixels_ = new PixelBuffer(width, height);
    if (pixels_->Pixels() != nullptr)
        std::fill_n(pixels_->Pixels(), static_cast<std::size_t>(pixels_->Width()) * pixels_->Height(), 0);
    canvas_ = new Canvas(pixels_, 0, 0, width, height);
    canvas_->SetFont(fontName);
    canvas_->Print(text_);
}

TextField::~TextField()
{
    // A field destroyed while it edits gives the keyboard back to the game.
    if (editing_ && keyboardWasInstalled_)
        Keyboard::Instance().Install();
    delete canvas_;
    delete pixels_;
}

bool TextField::Accepts(int c)
{
    if (c >= 32 && c <= 126)
        return true;
    switch (c) {
    case 0x81: // u umlaut
    case 0x84: // a umlaut
    case 0x8E: // A umlaut
    case 0x94: // o umlaut
    case 0x99: // O umlaut
    case 0x9A: // U umlaut
    case 0xE1: // sharp s
        return true;
    default:
        return false;
    }
}

void TextField::Draw()
{
    if (window_ == nullptr)
        return;
    canvas_->Clear(0);
    canvas_->SetCursor(0, 0);
    canvas_->Print(text_);
    if (editing_) {
        Font* font = canvas_->GetFont();
        std::int32_t x = 0;
        std::int32_t lineHeight = 0;
        if (font != nullptr) {
            // The caret column is the sum of the glyph widths before the cursor (capped at the
            // length), less one so it sits on the previous glyph's last column: two glyphs 6 wide
            // give 11.
            const std::int32_t before = std::min(text_.Cursor(), text_.Length());
            for (std::int32_t i = 0; i < before; ++i)
                x += font->GlyphWidth(static_cast<unsigned char>(text_.View()[static_cast<std::size_t>(i)]));
            lineHeight = font->GetLineHeight();
        }
        if (x > 0)
            --x;
        // A caret outside the canvas width is skipped; its height is the font's line height cut to
        // the canvas height, and 0 without a font.
        if (x >= 0 && x < canvas_->GetWidth()) {
            for (std::int32_t line = 0; line < lineHeight && line < canvas_->GetHeight(); ++line)
                canvas_->Origin()[line * canvas_->Pitch() + x] = static_cast<std::uint8_t>(CaretColour);
        }
    }
    // The finished image goes into the window's canvas at the field's position, then to the screen
    // through the widget's rectangle.
    canvas_->Blit(window_->GetCanvas(), 0, 0, Width(), Height(), X1(), Y1());
    window_->RedrawWidget(*this);
}

void TextField::DrawIf(int moved)
{
    if (moved)
        Draw();
}

void TextField::Clear()
{
    text_.Clear();
    text_.ClampCursor();
    Draw();
}

void TextField::StartEditing()
{
    Keyboard& keyboard = Keyboard::Instance();
    // The handler's state is recorded so only an installed handler is restored; flushing drops
    // keys typed before editing began.
    keyboardWasInstalled_ = keyboard.Installed();
    if (keyboardWasInstalled_)
        keyboard.Remove();
    keyboard.Flush();
    editing_ = 1;
    Draw();
}

void TextField::StopEditing()
{
    editing_ = 0;
    Draw();
    if (keyboardWasInstalled_)
        Keyboard::Instance().Install();
}

void TextField::LeftDown(std::int32_t, std::int32_t)
{
    if (!editing_)
        StartEditing();
}

int TextField::MouseLeave(std::int32_t, std::int32_t)
{
    if (editing_)
        StopEditing();
    return 1;
}

void TextField::Update()
{
    if (!editing_)
        return;
    Keyboard& keyboard = Keyboard::Instance();
    if (!keyboard.KeyAvailable())
        return;
    const int key = keyboard.GetKey();
    // A 0 marks an extended key whose code is the next key read.
    if (key == 0) {
        switch (keyboard.GetKey()) {
        case HomeKey:
            DrawIf(text_.CursorHome());
            break;
        case LeftKey:
            DrawIf(text_.CursorLeft());
            break;
        case RightKey:
            DrawIf(text_.CursorRight());
            break;
        case EndKey:
            DrawIf(text_.CursorEnd());
            break;
        case DeleteKey:
            // Delete redraws whatever DeleteChar did, unlike the caret moves, which draw only when
            // the caret moved.
            text_.DeleteChar(text_.Cursor());
            Draw();
            break;
        default:
            break;
        }
        return;
    }
    switch (key) {
    case Backspace:
        // Backspace deletes only when the caret could step left, so at the start of the text
        // nothing happens.
        if (text_.CursorLeft()) {
            text_.DeleteChar(text_.Cursor());
            Draw();
        }
        return;
    case Enter:
        // Editing ends before the report, so the owner finds the caret gone and the handler back.
        StopEditing();
        Report();
        return;
    default:
        // A key is dropped when the text is already maxLength_ long or Accepts rejects it;
        // otherwise it goes in at the caret, which moves past it.
        if (text_.Length() >= maxLength_ || !Accepts(key))
            return;
        text_.InsertChar(text_.Cursor(), static_cast<char>(key));
        text_.CursorRight();
        Draw();
        return;
    }
}
