/*
 * Gives an image button membership in a group. Select puts it down and puts up every selected
 * radio button of the same group among its window's widgets; a press selects it and reports.
 */
#include "display/windows/RadioButton.h"

#include "display/windows/Window.h"

RadioButton::RadioButton(std::int32_t id, std::int32_t x, std::int32_t y, const char* upName,
                         const char* downName, std::int32_t group, std::int32_t selected)
    : ImageButton(id, x, y, upName, downName, RadioKind), group_(group)
{
    // Runs in the constructor, where window_ is not set yet, so only this button goes down.
    if (selected != 0)
        Select();
}

void RadioButton::Select()
{
    SetUpBit(0);
    Draw();
    if (window_ == nullptr)
        return;
    for (ListNode* node = window_->Widgets().FirstNode(); node != nullptr; node = node->Next()) {
        auto* other = static_cast<Widget*>(node);
        // Only radio buttons that are down can need deselecting; the group number is checked next.
        if (other == this || other->GetKind() != RadioKind || other->IsUp())
            continue;
        auto* radio = static_cast<RadioButton*>(other);
        if (radio->group_ == group_)
            radio->SetUp();
    }
}

void RadioButton::LeftDown(std::int32_t, std::int32_t)
{
    // A selected button ignores further presses and reports nothing.
    if (!IsUp())
        return;
    Select();
    Report();
}
