// A button that goes down on a left press and reports itself when the
// button is released over it; leaving it while pressed cancels the press
// (shown up again, nothing reported). With repeat set it also reports on
// every left repeat while held (0.5 s after the press, then every 0.2 s).
//
// Only the push button heeds the enabled flag: a disabled one ignores the
// mouse and is drawn dithered in colour 0 over its image.
#pragma once

#include "display/windows/ImageButton.h"

class PushButton : public ImageButton {
public:
    PushButton(std::int32_t id, std::int32_t x, std::int32_t y, const char* upName, const char* downName)
        : ImageButton(id, x, y, upName, downName, PushKind)
    {
    }

    void Draw() override;
    // Enable: enabled, Draw. Disable: not enabled; a pressed button goes up;
    // Draw.
    int Enable() override;
    int Disable() override;

    void LeftDown(std::int32_t x, std::int32_t y) override;
    void LeftUp(std::int32_t x, std::int32_t y) override;
    void LeftRepeat(std::int32_t x, std::int32_t y) override;
    int MouseLeave(std::int32_t x, std::int32_t y) override;
};
