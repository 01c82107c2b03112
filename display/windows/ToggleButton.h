// A button that flips between up and down on every left press and reports
// itself each time; the owner asks IsUp or IsDown.
#pragma once

#include "display/windows/ImageButton.h"

class ToggleButton : public ImageButton {
public:
    ToggleButton(std::int32_t id, std::int32_t x, std::int32_t y, const char* upName, const char* downName)
        : ImageButton(id, x, y, upName, downName, ToggleKind)
    {
    }

    void LeftDown(std::int32_t x, std::int32_t y) override;
};
