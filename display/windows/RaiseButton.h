// Buttons that raise or lower their window when released over them; they
// never report. Leaving while pressed cancels.
#pragma once

#include "display/windows/ImageButton.h"

class RaiseButton : public ImageButton {
public:
    RaiseButton(std::int32_t id, std::int32_t x, std::int32_t y, const char* upName, const char* downName)
        : ImageButton(id, x, y, upName, downName, RaiseKind, true)
    {
    }

    void LeftDown(std::int32_t x, std::int32_t y) override;
    void LeftUp(std::int32_t x, std::int32_t y) override;
    int MouseLeave(std::int32_t x, std::int32_t y) override;
};
