// A button of a group: pressing it selects it (down) and deselects the
// selected button of the same group in the same window; it reports itself
// when it becomes selected. Pressing the selected button does nothing.
#pragma once

#include "display/windows/ImageButton.h"

class RadioButton : public ImageButton {
public:
    // selected non-zero: starts selected (without a window no other button
    // is deselected).
    RadioButton(std::int32_t id, std::int32_t x, std::int32_t y, const char* upName, const char* downName,
                std::int32_t group, std::int32_t selected);

    // Bit 0 := 0 and Draw; then every other radio button of the group in the
    // window that is selected goes up and is drawn.
    void Select();
    void SetDown() override { Select(); }

    void LeftDown(std::int32_t x, std::int32_t y) override;

    std::int32_t Group() const { return group_; }

private:
    std::int32_t group_;
};
