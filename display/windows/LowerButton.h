// A button that lowers its window when released over it (see RaiseButton).
#pragma once

#include "display/windows/ImageButton.h"

class LowerButton : public ImageButton {
public:
    LowerButton(std::int32_t id, std::int32_t x, std::int32_t y, const char* upName, const char* downName)
        : ImageButton(id, x, y, upName, downName, LowerKind, true)
    {
    }

    void LeftDown(std::int32_t x, std::int32_t y) override;
    void LeftUp(std::int32_t x, std::int32_t y) override;
    int MouseLeave(std::int32_t x, std::int32_t y) override;
};
