// The visible pieces of one window on the screen.
//
// Every open window owns a RegionList: its screen rectangle (the Rect part),
// a copy of that rectangle that the lists behind it subtract (the full
// rectangle), and the pieces: disjoint rectangles that together cover exactly
// the parts of the window that no window in front of it covers. The window
// system keeps the RegionLists of its open windows in one LinkedList, front
// first, and recomputes the pieces of the lists whose visibility can change
// whenever a window opens, closes, moves, rises or sinks. Window pixels reach
// the screen only through these pieces, so nothing is drawn twice and no
// window paints over one in front of it.
//
// The stacking class (Value):
//   0  a normal window;
//   2  the bottom-most backdrop: stays behind all others;
//   1  a former backdrop, pushed in front of a newer one, that still stays
//      behind the normal windows.
//
// Subtracting a rectangle R from a piece P keeps the parts of P outside R:
// top (all of P's columns above R), bottom (all columns below R), left and
// right (beside R, on the rows the two share). P itself becomes the first of
// top, left, right, bottom that exists (it is destroyed when none does); the
// other parts are linked directly before P. After each subtraction the
// pieces are merged: two pieces of the same columns that meet vertically,
// or of the same rows that meet horizontally, become one.
#pragma once

#include "base/containers/LinkedList.h"
#include "display/canvas/Rect.h"
#include "display/windows/RegionRect.h"

#include <cstdint>
#include <memory>

class RegionList : public Rect, public ListNode {
public:
    static constexpr std::int32_t Normal = 0;
    static constexpr std::int32_t FormerBackdrop = 1;
    static constexpr std::int32_t Backdrop = 2;
    // Where a closing list is moved to free the area it covered: far outside
    // every screen.
    static constexpr std::int32_t FarAway = 32000;

    // Rectangle and full rectangle from the corners; one piece, the whole
    // rectangle.
    RegionList(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t value);
    ~RegionList() override;
    RegionList(const RegionList&) = delete;
    RegionList& operator=(const RegionList&) = delete;

    // A region list is never copied into another list: null.
    std::unique_ptr<ListNode> Clone() const override;

    // One piece again, the whole rectangle.
    void Reset();
    // Removes the rectangle from every piece, in list order (the parts a
    // piece leaves are not visited again).
    void Subtract(const Rect& rect);
    // Joins pieces that continue each other with the same columns or rows.
    void Merge();
    // A new owning list (the caller destroys it) of copies of the pieces that
    // overlap the rectangle, each cut to the intersection.
    std::unique_ptr<LinkedList> Clip(const Rect& rect) const;

    // Changes of position and stacking inside the window system's region
    // list, with the recomputation of every list whose visibility can change.
    void MoveTo(std::int32_t x, std::int32_t y);
    void MoveBy(std::int32_t dx, std::int32_t dy);
    void Raise();
    void Lower();

    // The pieces (RegionRects), owned.
    const LinkedList& Pieces() const { return pieces_; }
    const RegionRect& FullRect() const { return full_; }
    std::int32_t Value() const { return value_; }
    void SetValue(std::int32_t value) { value_ = value; }

    // Recomputes the pieces against every list in front of this one in its
    // region list: subtract each front list's full rectangle, then merge.
    void RecomputeAgainstFront();

private:
    void SubtractFromPiece(RegionRect* piece, const Rect& rect);
    void MoveCorner(std::int32_t x, std::int32_t y);

    LinkedList pieces_;
    RegionRect full_;
    std::int32_t value_;
};

// Opens a list: links it into the window system's region list by its value
// and computes the visible pieces of every list this changes.
void AddRegionList(LinkedList& regions, RegionList* list);
// Closes a list: every list behind it gets back the area it covered; the
// list is unlinked, keeps its rectangle and is reset (ready to be added
// again).
void RemoveRegionList(LinkedList& regions, RegionList* list);
