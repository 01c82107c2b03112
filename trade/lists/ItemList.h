// A small fixed list of items: up to 74 entries of {item code, count}.
//
// Every ship mounting is one (each unit its own entry: "separate entries"),
// and so are the depot's stock and offer (units of a code merged into one
// entry with a count). Family operations take a family code, any code of
// the family (in practice family x 1024), and look every entry's code up in
// the item catalogue: an entry matches when its thing's family is the
// code's; the code 9222 matches every entry the catalogue holds. An entry
// whose code the catalogue does not hold matches no family code and no
// code: it is never counted, found or drawn, not even by its own number
// (Add and Remove still take such a code as it is).
//
// The original did not test the capacity of 74 entries when adding or
// appending and wrote past its array; here a full list takes nothing more:
// Add answers -1 and AppendFamily stops.
#pragma once

#include <cstdint>

class Image;
class Thing;
class Thing_Ship;
class WindowCanvas;

class ItemList {
public:
    static constexpr std::uint32_t Capacity = 74;

    struct Entry {
        std::int32_t code = 0;
        std::int32_t count = 0;
    };

    // Empty, separate entries on, cursor 0.
    ItemList() = default;
    ~ItemList() = default;

    void Clear() { count_ = 0; }

    // Separate entries: appends {code, n}. Otherwise adds n to the first
    // entry of the code, or appends {code, n} when there is none. The
    // entry's index; -1 when the list is full and nothing was added.
    std::int32_t Add(std::int32_t code, std::int32_t n);
    // Separate entries: removes the first entry of the code (n unused): 1,
    // or 0 when there is none. Otherwise subtracts n from the first entry of
    // the code: 0 while more than 0 remains, else the entry goes and the
    // result is 1; 0 when no entry has the code. The followers of a removed
    // entry move up, keeping their order.
    int Remove(std::int32_t code, std::int32_t n);

    // Entries (not units) of the family code, and of the code (0 for a code
    // the catalogue does not hold).
    std::int32_t CountFamily(std::int32_t familyCode) const;
    std::int32_t CountItem(std::int32_t code) const;
    // Appends every entry of the other list that matches the family code,
    // with its count, at the end, never merging; stops when this list is
    // full. The number appended.
    std::int32_t AppendFamily(const ItemList& other, std::int32_t familyCode);
    // Removes every entry of the family code; the list's last entry takes
    // each freed place (and is looked at there in turn). The number removed.
    std::int32_t RemoveFamily(std::int32_t familyCode);

    void ResetCursor() { cursor_ = 0; }
    // From the cursor on (the entry at the cursor first): the first entry
    // of the code, with the cursor put on it; none, with the cursor at the
    // count, when there is none (always for a code the catalogue does not
    // hold).
    Entry* FindNextItem(std::int32_t code);
    // The same for an entry of the family code.
    Entry* FindNextFamily(std::int32_t familyCode);

    // The first entry of the family code, the cursor untouched; null when
    // there is none.
    const Entry* FirstOfFamily(std::int32_t familyCode) const;

    // Whether the code's catalogue thing belongs to the family code (9222:
    // any family); never for a code the catalogue does not hold.
    static bool Matches(std::int32_t code, std::int32_t familyCode);

    // Drawing flags.
    static constexpr std::int32_t NoCount = 1; // leave the counts out
    static constexpr std::int32_t NoName = 2;  // leave the names out

    // Draws the list as a grid of pictures into the canvas (see ItemList.cpp).
    // The things of the drawn entries must be acquired.
    void Draw(WindowCanvas& canvas, std::uint32_t first, std::int32_t columns, std::int32_t rows, std::int32_t x0,
              std::int32_t y0, std::int32_t width, std::int32_t height, std::int32_t flags, std::int32_t familyCode,
              std::int32_t selected, Image* selection, float delay, std::int32_t effect, const Thing_Ship* ship,
              Image* compatibleMark, Image* incompatibleMark);

    std::uint32_t Count() const { return count_; }
    const Entry& At(std::uint32_t index) const { return entries_[index]; }
    Entry& At(std::uint32_t index) { return entries_[index]; }
    std::int32_t Separate() const { return separate_; }
    void SetSeparate(std::int32_t separate) { separate_ = separate; }
    std::uint32_t Cursor() const { return cursor_; }

private:
    // Whether the catalogue holds the code.
    static bool Known(std::int32_t code);
    void RemoveAt(std::uint32_t index);

    Entry entries_[Capacity];
    std::uint32_t count_ = 0;
    std::int32_t separate_ = 1;
    std::uint32_t cursor_ = 0;
};
