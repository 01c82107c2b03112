// A push button with a text caption: the desktop's buttons. With a caption
// the button is as large as the caller says and draws its text over the
// window's background (one pixel right and down while pressed); without
// one it is a picture button of its pictures' size. The caption is printed
// in the button's own font, or in the window's font when it has none, at the
// button's top-left corner (no centring), in the window canvas's colour.
#pragma once

#include "base/strings/TextString.h"
#include "display/windows/PushButton.h"

#include <cstdint>

class Font;
class PersistentObject;

class TextButton : public PushButton {
public:
    TextButton(std::int32_t id, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
               const char* upPicture, const char* downPicture, const TextString& caption);
    ~TextButton() override;

    // Releases the own font and takes the named one from the font library;
    // the empty name means the window's font.
    void SetFont(const char* name);
    Font* OwnFont() const { return font_; }
    const TextString& Caption() const { return caption_; }
    // A new caption in the button's place and size (drawn when the window's
    // widgets are drawn).
    void SetCaption(const TextString& caption) { caption_ = caption; }

    void Draw() override;

private:
    void ReleaseFont();

    TextString caption_;
    PersistentObject* fontObject_ = nullptr;
    Font* font_ = nullptr;
};
