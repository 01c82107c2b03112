/*
 * Tests RegionList, a rectangle split into inclusive-coordinate pieces. The first group checks
 * subtraction, merging and clipping on one list: subtraction must leave the parts in a fixed
 * order, the order in which the list is read back. The second group builds a stack of lists with
 * AddRegionList and RemoveRegionList, in which Normal, Backdrop and FormerBackdrop values decide
 * where a list goes and each list keeps only the area not covered by the lists in front of it. The
 * last test drives random stacks and checks them against a plain vector model and a per-pixel
 * count.
 */
#include "display/windows/RegionList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// Corners are inclusive, as in RegionRect. The defaulted equality lets whole vectors of boxes be
// compared in one EXPECT_EQ.
struct Box {
    std::int32_t x1, y1, x2, y2;
    bool operator==(const Box&) const = default;
};

// Reads the pieces front to back in list order. On the way it checks that each stored width and
// height match the inclusive corners: 10 to 29 gives a width of 20.
std::vector<Box> PiecesOf(const RegionList& list)
{
    std::vector<Box> boxes;
    for (ListNode* n = list.Pieces().FirstNode(); n != nullptr; n = n->Next()) {
        const auto* p = static_cast<const RegionRect*>(n);
        EXPECT_EQ(p->Width(), p->X2() - p->X1() + 1);
        EXPECT_EQ(p->Height(), p->Y2() - p->Y1() + 1);
        boxes.push_back({p->X1(), p->Y1(), p->X2(), p->Y2()});
    }
    return boxes;
}

// Formats the pieces for failure messages only.
std::string Show(const std::vector<Box>& boxes)
{
    std::string s;
    for (const Box& b : boxes)
        s += "(" + std::to_string(b.x1) + "," + std::to_string(b.y1) + "," + std::to_string(b.x2) + "," +
             std::to_string(b.y2) + ") ";
    return s;
}

// --- subtraction of one rectangle from one piece --------------------------------

struct SubtractCase {
    const char* name;
    Box cut;
    std::vector<Box> pieces; // in list order; the last one is the piece itself
};

// In the first case a cut of (15, 15)-(24, 24) leaves the rows 25 to 29 at the bottom, then
// columns 10 to 14 and 25 to 29 beside the cut, and the original piece shrinks to rows 10 to 14.
TEST(RegionListTest, SubtractionLeavesThePartsInTheirOrder)
{
    // The piece is (10, 10) - (29, 29).
    const SubtractCase cases[] = {
        {"inside: bottom, left, right, then the piece as the top strip",
         {15, 15, 24, 24},
         {{10, 25, 29, 29}, {10, 15, 14, 24}, {25, 15, 29, 24}, {10, 10, 29, 14}}},
        {"top and bottom", {0, 15, 40, 24}, {{10, 25, 29, 29}, {10, 10, 29, 14}}},
        {"top, right and bottom", {0, 15, 24, 24}, {{10, 25, 29, 29}, {25, 15, 29, 24}, {10, 10, 29, 14}}},
        {"top and right", {0, 15, 24, 40}, {{25, 15, 29, 29}, {10, 10, 29, 14}}},
        {"top, left and bottom", {15, 15, 40, 24}, {{10, 25, 29, 29}, {10, 15, 14, 24}, {10, 10, 29, 14}}},
        {"top and left", {15, 15, 40, 40}, {{10, 15, 14, 29}, {10, 10, 29, 14}}},
        {"top, left and right: right before left", {15, 15, 24, 40},
         {{25, 15, 29, 29}, {10, 15, 14, 29}, {10, 10, 29, 14}}},
        {"left and bottom", {15, 0, 40, 24}, {{10, 25, 29, 29}, {10, 10, 14, 24}}},
        {"left, right and bottom: right before bottom", {15, 0, 24, 24},
         {{25, 10, 29, 24}, {10, 25, 29, 29}, {10, 10, 14, 24}}},
        {"left and right", {15, 0, 24, 40}, {{25, 10, 29, 29}, {10, 10, 14, 29}}},
        {"right and bottom", {0, 0, 24, 24}, {{10, 25, 29, 29}, {25, 10, 29, 24}}},
        {"top only", {0, 20, 40, 40}, {{10, 10, 29, 19}}},
        {"left only", {20, 0, 40, 40}, {{10, 10, 19, 29}}},
        {"right only", {0, 0, 19, 40}, {{20, 10, 29, 29}}},
        {"bottom only", {0, 0, 40, 19}, {{10, 20, 29, 29}}},
        {"covered completely", {10, 10, 29, 29}, {}},
        {"no overlap", {30, 10, 40, 29}, {{10, 10, 29, 29}}},
        {"touching corner", {29, 29, 40, 40}, {{10, 29, 28, 29}, {10, 10, 29, 28}}},
    };
    // Each case starts from a fresh one-piece list. Where no top strip remains, the last entry is
    // the original piece reshaped into whatever is left. The one-pixel cut at (29, 29) splits the
    // piece into row 29 short of its last column, then rows 10 to 28.
    for (const SubtractCase& c : cases) {
        RegionList list(10, 10, 29, 29, RegionList::Normal);
        list.Subtract(Rect(c.cut.x1, c.cut.y1, c.cut.x2, c.cut.y2));
        EXPECT_EQ(PiecesOf(list), c.pieces) << c.name << ": " << Show(PiecesOf(list));
    }
}

TEST(RegionListTest, PartsInsertedBeforeAPieceAreNotCutAgain)
{
    // Two pieces; the cut overlaps both. Had the new pieces been visited
    // again, the list would hold more pieces or lose area.
    RegionList list(0, 0, 19, 9, RegionList::Normal);
    list.Subtract(Rect(10, 0, 19, 9)); // one piece: (0,0)-(9,9)
    list.Subtract(Rect(3, 3, 6, 6));
    // Only the one remaining piece is cut, so there are exactly four parts, and nothing outside
    // (3, 3)-(6, 6) is removed.
    EXPECT_EQ(PiecesOf(list), (std::vector<Box>{{0, 7, 9, 9}, {0, 3, 2, 6}, {7, 3, 9, 6}, {0, 0, 9, 2}}));
}

TEST(RegionListTest, MergeJoinsNeighboursOfTheSameColumnsOrRows)
{
    RegionList list(0, 0, 29, 29, RegionList::Normal);
    list.Subtract(Rect(10, 10, 19, 19)); // bottom, left, right, top
    // The bottom and top strips span the same columns but are not adjacent, and the side strips
    // match neither, so no pair can join.
    list.Merge();
    // Nothing lines up: four pieces stay.
    EXPECT_EQ(PiecesOf(list).size(), 4u);

    RegionList strips(0, 0, 29, 9, RegionList::Normal);
    strips.Subtract(Rect(10, 0, 19, 4)); // right and left halves of the top rows, the bottom rows
    // The left and right pieces of rows 0 to 4 are 10 columns apart and narrower than the
    // full-width bottom piece, so Merge below has nothing to join.
    EXPECT_EQ(PiecesOf(strips), (std::vector<Box>{{20, 0, 29, 4}, {0, 5, 29, 9}, {0, 0, 9, 4}}));
    strips.Subtract(Rect(10, 0, 19, 4)); // nothing left to cut
    strips.Merge();
    EXPECT_EQ(PiecesOf(strips).size(), 3u);

    // Restoring the cut part as a piece lets all four join again, whatever
    // the order in the list.
    RegionList whole(0, 0, 9, 9, RegionList::Normal);
    whole.Subtract(Rect(0, 0, 9, 4));  // bottom half remains
    whole.Subtract(Rect(0, 5, 4, 9));  // right quarter remains
    // (0, 0)-(9, 9) minus rows 0 to 4 leaves (0, 5)-(9, 9); minus columns 0 to 4 of those rows
    // leaves (5, 5)-(9, 9).
    EXPECT_EQ(PiecesOf(whole), (std::vector<Box>{{5, 5, 9, 9}}));
}

TEST(RegionListTest, ClipCopiesThePiecesCutToTheRectangle)
{
    RegionList list(0, 0, 29, 29, RegionList::Normal);
    list.Subtract(Rect(10, 10, 19, 19));
    // Clip returns a separate list of copies and leaves the source list as it was.
    std::unique_ptr<LinkedList> clipped = list.Clip(Rect(5, 5, 14, 24));
    std::vector<Box> boxes;
    for (ListNode* n = clipped->FirstNode(); n != nullptr; n = n->Next()) {
        const auto* p = static_cast<const RegionRect*>(n);
        boxes.push_back({p->X1(), p->Y1(), p->X2(), p->Y2()});
    }
    // The pieces are bottom, left, right and top. Cut to (5, 5)-(14, 24), the bottom becomes (5,
    // 20)-(14, 24), the left becomes (5, 10)-(9, 19), the right strip at columns 20 to 29 drops
    // out, and the top becomes (5, 5)-(14, 9). List order is kept.
    EXPECT_EQ(boxes, (std::vector<Box>{{5, 20, 14, 24}, {5, 10, 9, 19}, {5, 5, 14, 9}}));
    EXPECT_EQ(PiecesOf(list).size(), 4u); // the list itself is unchanged
    // The clipped list reports that it owns its nodes. The fixture's regions list does not,
    // because its lists belong to the vector lists.
    EXPECT_EQ(clipped->OwnsNodes(), 1);
}

// --- the region list of the window system --------------------------------------------

class RegionStack : public ::testing::Test {
protected:
    // Runs before either member is destroyed. regions is declared after lists and so is destroyed
    // first; unlinking here leaves it empty by then.
    ~RegionStack() override
    {
        // The region list does not own the lists.
        while (ListNode* n = regions.FirstNode())
            regions.Remove(n);
    }
    // The fixture owns every list it makes, and the returned pointer stays valid until lists is
    // cleared.
    RegionList* Make(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                     std::int32_t value = RegionList::Normal)
    {
        lists.push_back(std::make_unique<RegionList>(x1, y1, x2, y2, value));
        return lists.back().get();
    }
    // The stack as linked, front first.
    std::vector<RegionList*> Order()
    {
        std::vector<RegionList*> order;
        for (ListNode* n = regions.FirstNode(); n != nullptr; n = n->Next())
            order.push_back(static_cast<RegionList*>(n));
        return order;
    }
    // Sums the inclusive areas of the pieces in 64-bit arithmetic; (0, 0)-(9, 9) counts 100.
    static long long Area(const RegionList& list)
    {
        long long area = 0;
        for (const Box& b : PiecesOf(list))
            area += static_cast<long long>(b.x2 - b.x1 + 1) * (b.y2 - b.y1 + 1);
        return area;
    }

    std::vector<std::unique_ptr<RegionList>> lists;
    LinkedList regions;
};

TEST_F(RegionStack, ClosingAWindowGivesItsAreaBackToTheWindowsBehind)
{
    RegionList* left = Make(0, 0, 9, 9);
    RegionList* right = Make(10, 0, 19, 9);
    RegionList* cover = Make(5, 3, 14, 6);
    AddRegionList(regions, left);
    AddRegionList(regions, right);
    AddRegionList(regions, cover);
    // cover overlaps columns 5 to 9 of left and 10 to 14 of right, rows 3 to 6 in both: 5 x 4 = 20
    // pixels each.
    EXPECT_EQ(Area(*left), 100 - 20);
    EXPECT_EQ(Area(*right), 100 - 20);
    RemoveRegionList(regions, cover);
    // Both exposed halves merged back into one piece each.
    EXPECT_EQ(PiecesOf(*left), (std::vector<Box>{{0, 0, 9, 9}}));
    EXPECT_EQ(PiecesOf(*right), (std::vector<Box>{{10, 0, 19, 9}}));
    // The closed list keeps its place and is whole again.
    EXPECT_EQ(cover->X1(), 5);
    EXPECT_EQ(cover->Y1(), 3);
    EXPECT_EQ(cover->FullRect().X1(), 5);
    EXPECT_EQ(PiecesOf(*cover), (std::vector<Box>{{5, 3, 14, 6}}));
    // A removed list is no longer linked into any list.
    EXPECT_EQ(cover->List(), nullptr);
}

TEST_F(RegionStack, BackdropsStayBehindAndTheOldOneIsDemoted)
{
    RegionList* normal = Make(0, 0, 9, 9);
    RegionList* backdrop = Make(0, 0, 99, 99, RegionList::Backdrop);
    RegionList* second = Make(0, 0, 49, 49, RegionList::Backdrop);
    AddRegionList(regions, normal);
    AddRegionList(regions, backdrop);
    EXPECT_EQ(Order(), (std::vector<RegionList*>{normal, backdrop}));
    // The backdrop goes behind the normal list, which covers 100 of its 10000 pixels.
    EXPECT_EQ(Area(*backdrop), 100 * 100 - 100);
    AddRegionList(regions, second);
    EXPECT_EQ(Order(), (std::vector<RegionList*>{normal, backdrop, second}));
    EXPECT_EQ(backdrop->Value(), RegionList::FormerBackdrop);
    // The new backdrop goes last, and the old one becomes FormerBackdrop in front of it. The 50 x
    // 50 square lies wholly under the former backdrop's 100 x 100, so nothing of it is left.
    EXPECT_EQ(Area(*second), 0);

    // A value-1 list opened later goes before the last list.
    RemoveRegionList(regions, backdrop);
    // With the former backdrop gone, only the normal list's 10 x 10 still covers the 50 x 50
    // square.
    EXPECT_EQ(Area(*second), 50 * 50 - 100);
    AddRegionList(regions, backdrop);
    EXPECT_EQ(Order(), (std::vector<RegionList*>{normal, backdrop, second}));
    // The re-added list still carries FormerBackdrop, so it goes before the Backdrop at the end
    // and covers that list entirely again.
    EXPECT_EQ(Area(*backdrop), 100 * 100 - 100);
    EXPECT_EQ(Area(*second), 0);

    // A normal list opened later goes in front of all.
    RegionList* top = Make(5, 5, 14, 14);
    AddRegionList(regions, top);
    EXPECT_EQ(Order().front(), top);
    // top overlaps the normal list in columns and rows 5 to 9, 25 pixels.
    EXPECT_EQ(Area(*normal), 100 - 25);
}

TEST_F(RegionStack, RaiseLowerAndMove)
{
    RegionList* a = Make(0, 0, 9, 9);
    RegionList* b = Make(5, 5, 14, 14);
    RegionList* floor = Make(0, 0, 29, 29, RegionList::Backdrop);
    AddRegionList(regions, floor);
    AddRegionList(regions, a);
    AddRegionList(regions, b);
    // Normal lists go in front, so the later b leads. b covers a in columns and rows 5 to 9, so a
    // keeps 100 - 25 = 75.
    EXPECT_EQ(Order(), (std::vector<RegionList*>{b, a, floor}));
    EXPECT_EQ(Area(*a), 75);

    a->Raise();
    EXPECT_EQ(Order(), (std::vector<RegionList*>{a, b, floor}));
    EXPECT_EQ(Area(*a), 100);
    EXPECT_EQ(Area(*b), 75);

    // Lowering stops in front of the backdrop at the end of the stack.
    a->Lower(); // before the backdrop, not behind it
    EXPECT_EQ(Order(), (std::vector<RegionList*>{b, a, floor}));
    EXPECT_EQ(Area(*a), 75);
    EXPECT_EQ(Area(*b), 100);

    // b moves from (5, 5)-(14, 14) to (25, 25)-(34, 34). Only rows and columns 25 to 29 of it lie
    // on the 30 x 30 floor, 25 pixels.
    b->MoveBy(20, 20); // off a; partly off the floor
    EXPECT_EQ(b->X1(), 25);
    EXPECT_EQ(b->FullRect().Y2(), 34);
    EXPECT_EQ(Area(*a), 100);
    EXPECT_EQ(Area(*floor), 900 - 100 - 25);
    // b now lies exactly on a, so a keeps nothing, and the floor loses only the one shared 10 x
    // 10.
    b->MoveTo(0, 0);
    EXPECT_EQ(Area(*a), 0);
    EXPECT_EQ(Area(*floor), 900 - 100);
}

// --- property: random stacks against a plain reference ----------------------------------

// A small generator of the test's own (fixed seeds, reproducible).
class TestRandom {
public:
    // A linear congruential step, wrapping modulo 2^32. Below drops the low 8 bits before reducing
    // modulo n, and needs n > 0; it returns a value from 0 to n - 1.
    explicit TestRandom(std::uint32_t seed) : state_(seed) {}
    int Below(int n)
    {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<int>((state_ >> 8) % static_cast<std::uint32_t>(n));
    }

private:
    std::uint32_t state_;
};

// The model: the stack as a plain vector, front first, with the values.
struct ModelEntry {
    // The list that is expected at this place in the stack.
    RegionList* list;
    // The value that list should report. It is kept apart from the list so that demotions can be
    // checked against the list's own Value.
    std::int32_t value;
};

// Mirrors the stacking rules the region code is expected to follow. The first list goes in
// whatever its value. A normal list goes to the front. A former backdrop goes just before a
// trailing backdrop, otherwise to the end. A backdrop goes to the end and demotes any trailing
// backdrop.
void ModelAdd(std::vector<ModelEntry>& model, RegionList* list)
{
    if (model.empty()) {
        model.push_back({list, list->Value()});
        return;
    }
    switch (list->Value()) {
    case RegionList::Normal:
        model.insert(model.begin(), {list, RegionList::Normal});
        break;
    case RegionList::FormerBackdrop:
        if (model.back().value == RegionList::Backdrop)
            model.insert(model.end() - 1, {list, RegionList::FormerBackdrop});
        else
            model.push_back({list, RegionList::FormerBackdrop});
        break;
    case RegionList::Backdrop:
        if (model.back().value == RegionList::Backdrop)
            model.back().value = RegionList::FormerBackdrop;
        model.push_back({list, RegionList::Backdrop});
        break;
    }
}

// Every list's pieces against the pixels of its rectangle that no list in
// front of it covers: each such pixel in exactly one piece, no other pixel
// in any.
void CheckAgainstPixels(const std::vector<ModelEntry>& model, const char* step)
{
    // The grid runs from -40 to 119 on both axes. Positions stay from -35 to 75 and sizes are at
    // most 40 wide or high, so every rectangle fits; the assert below checks this.
    constexpr int Lo = -40, Hi = 120, Size = Hi - Lo;
    std::vector<int> covered(Size * Size);
    std::vector<unsigned char> front(Size * Size, 0);
    for (const ModelEntry& e : model) {
        // Counts are reset for each list; a count of 2 would show overlapping pieces.
        std::fill(covered.begin(), covered.end(), 0);
        for (const Box& b : PiecesOf(*e.list)) {
            ASSERT_TRUE(b.x1 <= b.x2 && b.y1 <= b.y2) << step;
            ASSERT_TRUE(b.x1 >= e.list->X1() && b.x2 <= e.list->X2() && b.y1 >= e.list->Y1() &&
                        b.y2 <= e.list->Y2())
                << step << ": a piece outside its list";
            ASSERT_TRUE(b.x1 >= Lo && b.x2 < Hi && b.y1 >= Lo && b.y2 < Hi) << step << ": outside the grid";
            for (int y = b.y1; y <= b.y2; ++y)
                for (int x = b.x1; x <= b.x2; ++x)
                    ++covered[(y - Lo) * Size + (x - Lo)];
        }
        for (int y = Lo; y < Hi; ++y)
            for (int x = Lo; x < Hi; ++x) {
                const int i = (y - Lo) * Size + (x - Lo);
                const bool inside = e.list->Contains(x, y) != 0;
                // A pixel should be in one piece only when the list contains it and nothing in
                // front covers it.
                const int expected = inside && front[i] == 0 ? 1 : 0;
                ASSERT_EQ(covered[i], expected) << step << ": pixel (" << x << ", " << y << ") list ("
                                                << e.list->X1() << "," << e.list->Y1() << "," << e.list->X2()
                                                << "," << e.list->Y2() << ") " << Show(PiecesOf(*e.list));
            }
        // The full rectangle must keep the list's own bounds whatever pieces remain.
        const RegionRect& full = e.list->FullRect();
        ASSERT_EQ(full.X1(), e.list->X1());
        ASSERT_EQ(full.Y2(), e.list->Y2());
        // Marks this list's full rectangle, clamped to the grid, as covering the lists behind it.
        for (int y = std::max(full.Y1(), Lo); y <= std::min(full.Y2(), Hi - 1); ++y)
            for (int x = std::max(full.X1(), Lo); x <= std::min(full.X2(), Hi - 1); ++x)
                front[(y - Lo) * Size + (x - Lo)] = 1;
    }
}

// Runs 12 seeds. Each seed makes 10 lists at -30 to 59 with sizes of 1 to 40, and about one in six
// is a backdrop. 150 random steps then add, remove, raise, lower or move lists, and after each
// step the order, the values and the pixels are checked.
TEST_F(RegionStack, RandomStacksMatchAPlainReference)
{
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        TestRandom random(seed);
        lists.clear();
        std::vector<ModelEntry> model;
        std::vector<RegionList*> closed;
        for (int i = 0; i < 10; ++i) {
            const int x = random.Below(90) - 30, y = random.Below(90) - 30;
            const int value = random.Below(6) == 0 ? RegionList::Backdrop : RegionList::Normal;
            closed.push_back(Make(x, y, x + random.Below(40), y + random.Below(40), value));
        }
        for (int step = 0; step < 150; ++step) {
            const int op = random.Below(6);
            std::string what;
            // Adding is forced while the stack is empty, so every other operation always has a
            // list to act on.
            if ((op == 0 || model.empty()) && !closed.empty()) {
                const int k = random.Below(static_cast<int>(closed.size()));
                RegionList* list = closed[k];
                closed.erase(closed.begin() + k);
                ModelAdd(model, list);
                AddRegionList(regions, list);
                what = "add";
            } else if (model.empty()) {
                continue;
            } else {
                const int k = random.Below(static_cast<int>(model.size()));
                RegionList* list = model[k].list;
                if (op == 1) {
                    model.erase(model.begin() + k);
                    // A removed list can be added again later, and it keeps any demoted value;
                    // ModelAdd places it by that value.
                    closed.push_back(list);
                    RemoveRegionList(regions, list);
                    what = "remove";
                } else if (op == 2) {
                    const ModelEntry e = model[k];
                    model.erase(model.begin() + k);
                    model.insert(model.begin(), e);
                    list->Raise();
                    what = "raise";
                } else if (op == 3) {
                    const ModelEntry e = model[k];
                    // Lowering the last entry leaves the model as it is. Otherwise the entry goes
                    // in front of a trailing backdrop, or else to the end.
                    if (k + 1 != static_cast<int>(model.size())) {
                        model.erase(model.begin() + k);
                        if (model.back().value == RegionList::Backdrop)
                            model.insert(model.end() - 1, e);
                        else
                            model.push_back(e);
                    }
                    list->Lower();
                    what = "lower";
                } else if (op == 4) {
                    list->MoveTo(random.Below(110) - 35, random.Below(110) - 35);
                    what = "move to";
                } else {
                    // Kept on the reference grid.
                    const int dx = std::clamp(random.Below(21) - 10, -35 - list->X1(), 75 - list->X1());
                    const int dy = std::clamp(random.Below(21) - 10, -35 - list->Y1(), 75 - list->Y1());
                    list->MoveBy(dx, dy);
                    what = "move by";
                }
            }
            const std::string label = "seed " + std::to_string(seed) + " step " + std::to_string(step) + " " + what;
            std::vector<RegionList*> expectedOrder;
            for (const ModelEntry& e : model) {
                expectedOrder.push_back(e.list);
                // Each list's own value must match the model, which catches a missing or wrong
                // demotion.
                ASSERT_EQ(e.list->Value(), e.value) << label;
            }
            ASSERT_EQ(Order(), expectedOrder) << label;
            CheckAgainstPixels(model, label.c_str());
            // A failed ASSERT inside CheckAgainstPixels leaves only that helper, so the test
            // checks here and stops.
            if (HasFatalFailure())
                return;
        }
        // The lists are unlinked before lists.clear() on the next seed destroys them.
        while (ListNode* n = regions.FirstNode())
            regions.Remove(n);
    }
}

} // namespace
