/*
 * Keeps, for each rectangle in a shared list ordered front to back, the pieces of it that no list
 * in front covers. A RegionList is a node of that list and owns its pieces_; full_ keeps the whole
 * rectangle while the pieces shrink as rectangles in front are subtracted, and Merge joins
 * neighbouring pieces again. Moving, raising, lowering, adding and removing reset the affected
 * lists to one full piece and subtract again, and a Backdrop list is kept last.
 */
#include "display/windows/RegionList.h"

#include <algorithm>
#include <vector>

namespace {

RegionList* AsRegionList(ListNode* node)
{
    return static_cast<RegionList*>(node);
}

RegionRect* AsPiece(ListNode* node)
{
    return static_cast<RegionRect*>(node);
}

} // namespace

RegionList::RegionList(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t value)
    : Rect(x1, y1, x2, y2), full_(x1, y1, x2, y2), value_(value)
{
    // The list owns its pieces, so the pieces it removes are deleted explicitly.
    pieces_.SetOwnsNodes(1);
    pieces_.AddLast(new RegionRect(x1, y1, x2, y2));
}

RegionList::~RegionList() = default;

std::unique_ptr<ListNode> RegionList::Clone() const
{
    return nullptr;
}

void RegionList::Reset()
{
    // Every piece is deleted before one piece is added back as the whole rectangle; callers then
    // subtract again.
    while (ListNode* piece = pieces_.FirstNode())
        delete pieces_.Remove(piece);
    pieces_.AddLast(new RegionRect(X1(), Y1(), X2(), Y2()));
}

void RegionList::SubtractFromPiece(RegionRect* piece, const Rect& r)
{
    if (!piece->Intersects(r))
        return;
    // Copied because piece is overwritten below. Example: piece (0,0)-(99,99) minus r
    // (10,20)-(49,59) gives top (0,0)-(99,19), bottom (0,60)-(99,99), left (0,20)-(9,59) and right
    // (50,20)-(99,59).
    const RegionRect p(*piece);
    const bool top = r.Y1() > p.Y1();
    const bool bottom = r.Y2() < p.Y2();
    const bool left = r.X1() > p.X1();
    const bool right = r.X2() < p.X2();
    // The rows that the side parts share with the rectangle.
    const std::int32_t rowsFrom = std::max(p.Y1(), r.Y1());
    const std::int32_t rowsTo = std::min(p.Y2(), r.Y2());
    const Rect topPart(p.X1(), p.Y1(), p.X2(), r.Y1() - 1);
    const Rect bottomPart(p.X1(), r.Y2() + 1, p.X2(), p.Y2());
    const Rect leftPart(p.X1(), rowsFrom, r.X1() - 1, rowsTo);
    const Rect rightPart(r.X2() + 1, rowsFrom, p.X2(), rowsTo);

    // The piece becomes the first part that exists; the others go before it
    // in this order (two combinations list them differently).
    const Rect* keep = nullptr;
    // In the example all four parts exist, so the list ends bottom, left, right, then the piece
    // reshaped to the top part.
    const Rect* before[3] = {nullptr, nullptr, nullptr};
    int n = 0;
    if (top) {
        keep = &topPart;
        if (left && right && !bottom) {
            before[n++] = &rightPart;
            before[n++] = &leftPart;
        } else {
            if (bottom)
                before[n++] = &bottomPart;
            if (left)
                before[n++] = &leftPart;
            if (right)
                before[n++] = &rightPart;
        }
    } else if (left) {
        keep = &leftPart;
        if (right)
            before[n++] = &rightPart;
        if (bottom)
            before[n++] = &bottomPart;
    } else if (right) {
        keep = &rightPart;
        if (bottom)
            before[n++] = &bottomPart;
    } else if (bottom) {
        keep = &bottomPart;
    }

    // No part exists when r covers the piece, so the piece is removed and deleted.
    if (keep == nullptr) {
        delete pieces_.Remove(piece);
        return;
    }
    // Each InsertBefore goes directly before piece, so the parts keep the order of before.
    for (int i = 0; i < n; ++i)
        piece->InsertBefore(new RegionRect(*before[i]));
    piece->Assign(*keep);
}

void RegionList::Subtract(const Rect& rect)
{
    ListNode* node = pieces_.FirstNode();
    while (node != nullptr) {
        // Saved first, because SubtractFromPiece may delete node; parts are inserted before node,
        // so none is visited twice.
        ListNode* next = node->Next();
        SubtractFromPiece(AsPiece(node), rect);
        node = next;
    }
}

void RegionList::Merge()
{
    // Fewer than two pieces leave nothing to join.
    if (pieces_.Count() < 2)
        return;
    std::vector<RegionRect*> entries;
    entries.reserve(pieces_.Count());
    // All pieces are detached and then added back in their order, minus those that were absorbed.
    while (ListNode* node = pieces_.FirstNode())
        entries.push_back(AsPiece(pieces_.Remove(node)));

    for (std::size_t i = 0; i < entries.size(); ++i) {
        RegionRect* a = entries[i];
        if (a == nullptr)
            continue;
        for (std::size_t j = i + 1; j < entries.size(); ++j) {
            RegionRect* b = entries[j];
            if (b == nullptr)
                continue;
            // Pieces join when they share a column span and touch vertically, or share a row span
            // and touch horizontally; (0,0)-(99,19) and (0,20)-(99,59) become (0,0)-(99,59).
            bool joined = false;
            if (a->X1() == b->X1() && a->Width() == b->Width()) {
                if (b->Y1() == a->Y2() + 1) {
                    a->SetY2(b->Y2());
                    joined = true;
                } else if (b->Y2() == a->Y1() - 1) {
                    a->SetY1(b->Y1());
                    joined = true;
                }
            } else if (a->Y1() == b->Y1() && a->Height() == b->Height()) {
                if (b->X1() == a->X2() + 1) {
                    a->SetX2(b->X2());
                    joined = true;
                } else if (b->X2() == a->X1() - 1) {
                    a->SetX1(b->X1());
                    joined = true;
                }
            }
            if (joined) {
                delete b;
                entries[j] = nullptr;
            }
        }
    }
    // One pass: each piece is compared only with the pieces after it, and a grown piece keeps
    // being compared with the later ones.
    for (RegionRect* piece : entries)
        if (piece != nullptr)
            pieces_.AddLast(piece);
}

std::unique_ptr<LinkedList> RegionList::Clip(const Rect& rect) const
{
    // The caller owns the new list and its copies; it is empty when no piece meets rect.
    auto clipped = std::make_unique<LinkedList>();
    clipped->SetOwnsNodes(1);
    for (ListNode* node = pieces_.FirstNode(); node != nullptr; node = node->Next()) {
        const RegionRect* piece = AsPiece(node);
        if (!piece->Intersects(rect))
            continue;
        auto copy = std::make_unique<RegionRect>(*piece);
        copy->ClipTo(rect);
        clipped->AddLast(copy.release());
    }
    return clipped;
}

void RegionList::RecomputeAgainstFront()
{
    LinkedList* regions = List();
    if (regions == nullptr)
        return;
    // Subtracts the whole rectangle of every list in front, and none of their pieces; the walk
    // stops at this list.
    for (ListNode* node = regions->FirstNode(); node != nullptr && node != this; node = node->Next()) {
        Subtract(AsRegionList(node)->full_);
        Merge();
    }
}

void RegionList::MoveCorner(std::int32_t x, std::int32_t y)
{
    // The base rectangle and full_ move together, so full_ keeps matching it.
    Rect::MoveTo(x, y);
    full_.Rect::MoveTo(x, y);
}

void RegionList::MoveTo(std::int32_t x, std::int32_t y)
{
    MoveCorner(x, y);
    LinkedList* regions = List();
    // Outside a list nothing can cover it, so one full piece is all it has.
    if (regions == nullptr) {
        Reset();
        return;
    }
    // Everything behind this list may see more or less of itself now.
    for (ListNode* node = Next(); node != nullptr; node = node->Next())
        AsRegionList(node)->Reset();
    // All lists behind are reset before any of them is recomputed; recomputing only subtracts, so
    // it needs full pieces to start from.
    for (ListNode* node = Next(); node != nullptr; node = node->Next())
        AsRegionList(node)->RecomputeAgainstFront();
    // This list is done last, against the unchanged lists in front of it.
    Reset();
    RecomputeAgainstFront();
}

void RegionList::MoveBy(std::int32_t dx, std::int32_t dy)
{
    MoveTo(X1() + dx, Y1() + dy);
}

void RegionList::Raise()
{
    LinkedList* regions = List();
    // After the raise nothing is in front of it, so it gets back its whole rectangle.
    Reset();
    if (regions == nullptr)
        return;
    // The lists in front lose what it covers; lists behind already had it subtracted.
    for (ListNode* node = regions->FirstNode(); node != nullptr && node != this; node = node->Next()) {
        RegionList* front = AsRegionList(node);
        front->Subtract(full_);
        front->Merge();
    }
    // Moved to the front of the list.
    regions->Remove(this);
    regions->AddFirst(this);
}

void RegionList::Lower()
{
    LinkedList* regions = List();
    if (regions == nullptr) {
        Reset();
        return;
    }
    // Every list starts again from its whole rectangle, since the order is about to change.
    for (ListNode* node = regions->FirstNode(); node != nullptr; node = node->Next())
        AsRegionList(node)->Reset();
    RegionList* last = AsRegionList(regions->LastNode());
    if (last != this) {
        regions->Remove(this);
        // A Backdrop at the end stays last: the lowered list goes just before it.
        if (last->value_ == Backdrop) {
            regions->SetCursor(last);
            regions->InsertBeforeCurrent(this);
        } else {
            regions->AddLast(this);
        }
    }
    // From the last list back to the second: each against those in front.
    for (ListNode* node = regions->LastNode(); node != nullptr && node != regions->FirstNode();
         node = node->Prev())
        AsRegionList(node)->RecomputeAgainstFront();
}

void AddRegionList(LinkedList& regions, RegionList* list)
{
    // The first list added has nothing to subtract from, whatever its value.
    if (regions.FirstNode() == nullptr) {
        regions.AddFirst(list);
        return;
    }
    switch (list->Value()) {
    case RegionList::Normal:
    default: {
        // Added at the front, so only the lists behind it lose its rectangle.
        regions.AddFirst(list);
        for (ListNode* node = list->Next(); node != nullptr; node = node->Next()) {
            RegionList* behind = AsRegionList(node);
            behind->Subtract(list->FullRect());
            behind->Merge();
        }
        break;
    }
    case RegionList::FormerBackdrop: {
        RegionList* last = AsRegionList(regions.LastNode());
        // Placed just before a Backdrop at the end, so the Backdrop is the only list behind it and
        // the only one to subtract.
        if (last->Value() == RegionList::Backdrop) {
            last->Subtract(list->FullRect());
            last->Merge();
            regions.SetCursor(last);
            regions.InsertBeforeCurrent(list);
        } else {
            regions.AddLast(list);
        }
        list->RecomputeAgainstFront();
        break;
    }
    case RegionList::Backdrop: {
        RegionList* last = AsRegionList(regions.LastNode());
        // The old Backdrop stays in place but is marked FormerBackdrop, so the new Backdrop is the
        // last list.
        if (last->Value() == RegionList::Backdrop)
            last->SetValue(RegionList::FormerBackdrop);
        regions.AddLast(list);
        list->RecomputeAgainstFront();
        break;
    }
    }
}

void RemoveRegionList(LinkedList& regions, RegionList* list)
{
    // A list that is not in regions is left as it is.
    if (list->List() != &regions)
        return;
    const Rect where(*list);
    // Moved to FarAway while still in the list, so MoveTo rebuilds the lists behind it without its
    // rectangle where it stood.
    list->MoveTo(RegionList::FarAway, RegionList::FarAway);
    regions.Remove(list);
    // Moved back to its old corner and reset to one full piece, so it can be added again.
    list->MoveTo(where.X1(), where.Y1());
    list->Reset();
}
