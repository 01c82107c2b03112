#include "desktop/gui/TextButton.h"

#include "desktop/gui/FramedWindow.h"
#include "display/canvas/Canvas.h"
#include "display/images/Font.h"
#include "display/images/Glyph.h"
#include "display/images/Image.h"
#include "display/images/ResourceLibrary.h"
#include "display/windows/Window.h"

TextButton::TextButton(std::int32_t id, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                       const char* upPicture, const char* downPicture, const TextString& caption)
    : PushButton(id, x, y, upPicture, downPicture)
{
    if (caption.Length() > 0) {
        caption_ = caption;
        SetSize(width, height);
    }
}

TextButton::~TextButton()
{
    ReleaseFont();
}

void TextButton::ReleaseFont()
{
    if (fontObject_ != nullptr)
        FontLibrary().Release(fontObject_);
    fontObject_ = nullptr;
    font_ = nullptr;
}

void TextButton::SetFont(const char* name)
{
    ReleaseFont();
    if (name == nullptr || *name == '\0')
        return;
    fontObject_ = FontLibrary().Get(name);
    font_ = dynamic_cast<Font*>(fontObject_);
}

void TextButton::Draw()
{
    if (window_ == nullptr)
        return;
    Canvas& canvas = window_->GetCanvas();
    auto* framed = dynamic_cast<FramedWindow*>(window_);

    // The button's area first shows what lies under it. Only this rectangle
    // is erased (and copied to the screen below): a caption that reaches past
    // it, by the pressed shift or because it is wider or higher than the
    // button, keeps its pressed edge in the window outside the rectangle,
    // seen at the window's next redraw. Kept as the system draws it.
    if (framed == nullptr || (framed->BackgroundFlags() & FramedWindow::NoPicture)) {
        canvas.FillRect(X1(), Y1(), Width(), Height(), 0);
    } else {
        const Rect area(X1() - framed->Left(), Y1() - framed->Top(), X2() - framed->Left(), Y2() - framed->Top());
        framed->PaintBackground(&area);
    }

    if (caption_.Length() > 0) {
        Font* font = font_ != nullptr ? font_ : canvas.GetFont();
        if (font != nullptr) {
            const std::int32_t shift = IsDown() ? 1 : 0;
            font->SetColour(canvas.GetColour());
            font->SetBackground(Canvas::NoBackground);
            std::int32_t x = X1() + shift;
            const std::int32_t y = Y1() + shift;
            for (const char c : caption_.View()) {
                Glyph* glyph = font->GetGlyph(static_cast<unsigned char>(c));
                if (glyph == nullptr)
                    continue;
                glyph->Draw(canvas, x, y);
                x += glyph->Width();
            }
        }
    } else if (Image* picture = IsUp() ? UpImage() : DownImage()) {
        picture->Draw(canvas, X1(), Y1());
    }
    if (!Enabled())
        canvas.FillRectDithered(X1(), Y1(), Width(), Height(), 0);
    window_->RedrawWidget(*this);
}
