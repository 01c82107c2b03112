/*
 * Each left press flips the state bit, redraws and reports.
 */
#include "display/windows/ToggleButton.h"

void ToggleButton::LeftDown(std::int32_t, std::int32_t)
{
    SetUpBit(IsUp() ? 0 : 1);
    Draw();
    Report();
}
