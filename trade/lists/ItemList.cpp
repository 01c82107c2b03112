#include "trade/lists/ItemList.h"

#include "desktop/gui/Delay.h"
#include "desktop/gui/WindowCanvas.h"
#include "desktop/sound/SoundEffects.h"
#include "display/images/Image.h"
#include "trade/items/ItemCatalogue.h"
#include "trade/items/ItemCodes.h"
#include "trade/items/Thing.h"
#include "trade/ship/Thing_Ship.h"

#include <string>

bool ItemList::Matches(std::int32_t code, std::int32_t familyCode)
{
    const Thing* thing = ItemCatalogue::Find(code);
    if (thing == nullptr)
        return false;
    if (familyCode == itemcode::AnyFamily)
        return true;
    return itemcode::FamilyOf(thing->Id()) == itemcode::FamilyOf(familyCode);
}

std::int32_t ItemList::Add(std::int32_t code, std::int32_t n)
{
    if (!separate_) {
        for (std::uint32_t i = 0; i < count_; ++i) {
            if (entries_[i].code == code) {
                entries_[i].count += n;
                return static_cast<std::int32_t>(i);
            }
        }
    }
    if (count_ >= Capacity)
        return -1;
    entries_[count_] = Entry{code, n};
    return static_cast<std::int32_t>(count_++);
}

void ItemList::RemoveAt(std::uint32_t index)
{
    for (std::uint32_t i = index; i + 1 < count_; ++i)
        entries_[i] = entries_[i + 1];
    --count_;
}

int ItemList::Remove(std::int32_t code, std::int32_t n)
{
    for (std::uint32_t i = 0; i < count_; ++i) {
        if (entries_[i].code != code)
            continue;
        if (!separate_) {
            entries_[i].count -= n;
            if (entries_[i].count > 0)
                return 0;
        }
        RemoveAt(i);
        return 1;
    }
    return 0;
}

std::int32_t ItemList::CountFamily(std::int32_t familyCode) const
{
    std::int32_t n = 0;
    for (std::uint32_t i = 0; i < count_; ++i)
        if (Matches(entries_[i].code, familyCode))
            ++n;
    return n;
}

// A code the catalogue does not hold names no entry, not even one that
// stores that very number: such an entry matches no code.
bool ItemList::Known(std::int32_t code)
{
    return ItemCatalogue::Find(code) != nullptr;
}

std::int32_t ItemList::CountItem(std::int32_t code) const
{
    if (!Known(code))
        return 0;
    std::int32_t n = 0;
    for (std::uint32_t i = 0; i < count_; ++i)
        if (entries_[i].code == code)
            ++n;
    return n;
}

std::int32_t ItemList::AppendFamily(const ItemList& other, std::int32_t familyCode)
{
    // The other list's count is taken first, so that appending a list to
    // itself ends.
    const std::uint32_t available = other.count_;
    std::int32_t n = 0;
    for (std::uint32_t i = 0; i < available && count_ < Capacity; ++i) {
        if (!Matches(other.entries_[i].code, familyCode))
            continue;
        entries_[count_++] = other.entries_[i];
        ++n;
    }
    return n;
}

std::int32_t ItemList::RemoveFamily(std::int32_t familyCode)
{
    std::int32_t n = 0;
    std::uint32_t i = 0;
    while (i < count_) {
        if (Matches(entries_[i].code, familyCode)) {
            entries_[i] = entries_[count_ - 1];
            --count_;
            ++n;
        } else {
            ++i;
        }
    }
    return n;
}

ItemList::Entry* ItemList::FindNextItem(std::int32_t code)
{
    if (!Known(code)) {
        cursor_ = count_;
        return nullptr;
    }
    for (; cursor_ < count_; ++cursor_)
        if (entries_[cursor_].code == code)
            return &entries_[cursor_];
    return nullptr;
}

ItemList::Entry* ItemList::FindNextFamily(std::int32_t familyCode)
{
    for (; cursor_ < count_; ++cursor_)
        if (Matches(entries_[cursor_].code, familyCode))
            return &entries_[cursor_];
    return nullptr;
}

const ItemList::Entry* ItemList::FirstOfFamily(std::int32_t familyCode) const
{
    for (std::uint32_t i = 0; i < count_; ++i)
        if (Matches(entries_[i].code, familyCode))
            return &entries_[i];
    return nullptr;
}

// The grid: rows from y0 down in steps of the cell height, cells from x0
// to the right in steps of the cell width, filled with the entries from
// `first` on; an entry of another family is passed over without using a
// cell. A cell shows the thing's picture at its corner, unless flag 2 the
// name a quarter cell down, unless flag 1 the count centred on the cell's
// middle at the same height (centred by half its digit count, as the
// original did, not by its width in pixels), the selection picture over
// the selected entry and, beside a ship, its compatibility mark 4 pixels
// into the cell. With a delay the cells appear one by one, each shown,
// waited for and announced by the sound effect; otherwise showing the
// canvas is the caller's task (an empty list is shown here).
void ItemList::Draw(WindowCanvas& canvas, std::uint32_t first, std::int32_t columns, std::int32_t rows,
                    std::int32_t x0, std::int32_t y0, std::int32_t width, std::int32_t height, std::int32_t flags,
                    std::int32_t familyCode, std::int32_t selected, Image* selection, float delay,
                    std::int32_t effect, const Thing_Ship* ship, Image* compatibleMark, Image* incompatibleMark)
{
    SoundEffects::Acquire();
    canvas.Erase();
    if (count_ == 0) {
        canvas.Show();
        SoundEffects::Release();
        return;
    }
    // The bounds in 64 bits: a grid past the 32-bit range ends there. A
    // cell without width or height holds nothing, so such a grid draws
    // nothing (and does not walk its empty rows).
    if (width <= 0 || height <= 0) {
        SoundEffects::Release();
        return;
    }
    const std::int64_t bottom = static_cast<std::int64_t>(y0) + static_cast<std::int64_t>(rows) * height;
    const std::int64_t right = static_cast<std::int64_t>(x0) + static_cast<std::int64_t>(columns) * width;
    std::uint32_t next = first;
    for (std::int64_t y = y0; y < bottom && next < count_; y += height) {
        for (std::int64_t x = x0; x < right && next < count_;) {
            const std::uint32_t index = next++;
            const Entry& entry = entries_[index];
            if (!Matches(entry.code, familyCode))
                continue;
            const Thing* thing = ItemCatalogue::Find(entry.code);
            const auto cx = static_cast<std::int32_t>(x);
            const auto cy = static_cast<std::int32_t>(y);
            if (thing->Picture() != nullptr)
                thing->Picture()->Draw(canvas, cx, cy);
            if ((flags & NoName) == 0) {
                canvas.SetCursor(cx, cy + height / 4);
                canvas.Print(thing->Name());
            }
            if ((flags & NoCount) == 0) {
                const auto digits = static_cast<std::int32_t>(std::to_string(entry.count).size());
                canvas.CentreCursorAt(cx + width / 2, cy + height / 4, digits);
                canvas.PrintInt(entry.count);
            }
            if (static_cast<std::int64_t>(index) == selected && selection != nullptr)
                selection->Draw(canvas, cx, cy);
            if (ship != nullptr) {
                Image* mark = ship->IsCompatible(entry.code) ? compatibleMark : incompatibleMark;
                if (mark != nullptr)
                    mark->Draw(canvas, cx + 4, cy + 4);
            }
            x += width;
            if (delay > 0.0f) {
                canvas.Show();
                Delay(delay);
                SoundEffects::Play(effect);
            }
        }
    }
    SoundEffects::Release();
}
