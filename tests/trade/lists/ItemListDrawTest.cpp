// Drawing an item list as a grid of pictures into a window canvas: the
// cells' pixels against the generated pictures, entries of other families
// passed over, names, counts, the selection and the compatibility marks,
// and the cells shown one by one with a delay.
#include "trade/lists/ItemList.h"

#include "desktop/gui/FramedWindow.h"
#include "desktop/gui/WindowCanvas.h"
#include "desktop/sound/SoundEffects.h"
#include "display/images/Image.h"
#include "display/windows/WindowSystem.h"
#include "platform/machine/Machine.h"
#include "tests/trade/TradeFixture.h"
#include "tools/fixturegen/TradeData.h"
#include "trade/items/ItemCatalogue.h"
#include "trade/items/Thing.h"
#include "trade/ship/Thing_Ship.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using tradetest::Separate;
using tradetest::TradeTest;

namespace {

// Cells of the icons' size (the depot's strip cells), two rows of three.
constexpr std::int32_t kCellWidth = fixturegen::IconWidth, kCellHeight = fixturegen::IconHeight, kX0 = 5, kY0 = 5;

class ItemListDrawTest : public TradeTest {
protected:
    void SetUp() override
    {
        TradeTest::SetUp();
        ASSERT_EQ(WindowSystem::Instance().SetVideoMode(7), 1);
        window_ = std::make_unique<FramedWindow>(0, 0, 300, 200, 1, 0, "",
                                                 FramedWindow::NoExitButton | FramedWindow::NoDragStrips);
        canvas_ = std::make_unique<WindowCanvas>(*window_, 10, 20, 200, 110);
        for (int i = 0; i < ItemCatalogue::Count(); ++i)
            ItemCatalogue::At(i)->Acquire();
    }
    void TearDown() override
    {
        for (int i = 0; i < ItemCatalogue::Count(); ++i)
            ItemCatalogue::At(i)->Release();
        canvas_.reset();
        window_.reset();
        TradeTest::TearDown();
    }

    std::uint8_t Pixel(std::int32_t x, std::int32_t y) const
    {
        return canvas_->Origin()[static_cast<std::size_t>(y) * canvas_->Pitch() + x];
    }
    // Whether the cell at (x, y) shows the item's picture, pixel for pixel
    // (its transparent band, colour 0, shows what lies below).
    bool ShowsIcon(std::int32_t x, std::int32_t y, std::int32_t code) const
    {
        const fixturegen::Picture8 icon = fixturegen::ItemIcon(code);
        for (std::int32_t j = 0; j < icon.height; ++j)
            for (std::int32_t i = 0; i < icon.width; ++i)
                if (icon.At(i, j) != 0 && Pixel(x + i, y + j) != icon.At(i, j))
                    return false;
        return true;
    }
    bool Blank(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) const
    {
        for (std::int32_t j = 0; j < height; ++j)
            for (std::int32_t i = 0; i < width; ++i)
                if (Pixel(x + i, y + j) != 0)
                    return false;
        return true;
    }
    void Draw(ItemList& list, std::int32_t flags, std::int32_t family, std::int32_t selected = -1,
              const Thing_Ship* ship = nullptr, float delay = 0.0f, std::uint32_t first = 0)
    {
        list.Draw(*canvas_, first, 3, 2, kX0, kY0, kCellWidth, kCellHeight, flags, family, selected, Picture(9217), delay,
                  SoundEffects::Click, ship, Picture(9218), Picture(8193));
    }
    static Image* Picture(std::int32_t code) { return ItemCatalogue::Find(code)->Picture(); }

    std::unique_ptr<FramedWindow> window_;
    std::unique_ptr<WindowCanvas> canvas_;
};

TEST_F(ItemListDrawTest, OnlyTheFamilysEntriesTakeCells)
{
    ItemList list = Separate({3074, 7170, 3081});
    canvas_->Clear(77);
    Draw(list, ItemList::NoName | ItemList::NoCount, 3072);
    EXPECT_TRUE(ShowsIcon(kX0, kY0, 3074));
    EXPECT_TRUE(ShowsIcon(kX0 + kCellWidth, kY0, 3081));
    // The rest of the canvas is erased: the third cell, the second row.
    EXPECT_TRUE(Blank(kX0 + 2 * kCellWidth, kY0, kCellWidth, kCellHeight));
    EXPECT_TRUE(Blank(kX0, kY0 + kCellHeight, 3 * kCellWidth, kCellHeight));
    EXPECT_TRUE(Blank(0, 0, 200, kY0));

    // All families: three cells in order; from the second entry on, two.
    Draw(list, ItemList::NoName | ItemList::NoCount, 9222);
    EXPECT_TRUE(ShowsIcon(kX0 + kCellWidth, kY0, 7170));
    EXPECT_TRUE(ShowsIcon(kX0 + 2 * kCellWidth, kY0, 3081));
    Draw(list, ItemList::NoName | ItemList::NoCount, 9222, -1, nullptr, 0.0f, 1);
    EXPECT_TRUE(ShowsIcon(kX0, kY0, 7170));
    EXPECT_TRUE(ShowsIcon(kX0 + kCellWidth, kY0, 3081));
}

TEST_F(ItemListDrawTest, TheGridFillsRowByRowAndEndsWithItsCells)
{
    // Seven torpedoes and a code the catalogue does not hold: six cells.
    ItemList list = Separate({1, 99, 2, 3, 4, 5, 6, 7});
    Draw(list, ItemList::NoName | ItemList::NoCount, 0);
    EXPECT_TRUE(ShowsIcon(kX0, kY0, 1));
    EXPECT_TRUE(ShowsIcon(kX0 + kCellWidth, kY0, 2));
    EXPECT_TRUE(ShowsIcon(kX0 + 2 * kCellWidth, kY0, 3));
    EXPECT_TRUE(ShowsIcon(kX0, kY0 + kCellHeight, 4));
    EXPECT_TRUE(ShowsIcon(kX0 + 2 * kCellWidth, kY0 + kCellHeight, 6));
    // Torpedo 7 finds no cell: nothing below the grid or right of it.
    EXPECT_TRUE(Blank(kX0 + 3 * kCellWidth, 0, 200 - kX0 - 3 * kCellWidth, 100));
}

TEST_F(ItemListDrawTest, NamesAndCountsAQuarterCellDown)
{
    ItemList merged;
    merged.SetSeparate(0);
    merged.Add(3074, 12);
    Draw(merged, ItemList::NoName | ItemList::NoCount, 3072);
    std::vector<std::uint8_t> bare;
    for (std::int32_t y = 0; y < kCellHeight; ++y)
        for (std::int32_t x = 0; x < kCellWidth; ++x)
            bare.push_back(Pixel(kX0 + x, kY0 + y));
    // Where a drawing differs from the bare picture: the leftmost column
    // and the topmost row of the change.
    const auto firstChange = [&](std::int32_t& fx, std::int32_t& fy) {
        fx = fy = 1000;
        for (std::int32_t y = 0; y < kCellHeight; ++y)
            for (std::int32_t x = 0; x < kCellWidth; ++x)
                if (Pixel(kX0 + x, kY0 + y) != bare[static_cast<std::size_t>(y) * kCellWidth + x]) {
                    fx = std::min(fx, x);
                    fy = std::min(fy, y);
                }
    };
    std::int32_t x = 0, y = 0;
    Draw(merged, ItemList::NoCount, 3072);
    firstChange(x, y);
    // The name from the cell's corner, a quarter of its height down.
    EXPECT_GE(y, kCellHeight / 4);
    EXPECT_LT(x, 4);
    Draw(merged, ItemList::NoName, 3072);
    firstChange(x, y);
    // The count's two digits from the middle less one.
    EXPECT_GE(y, kCellHeight / 4);
    EXPECT_GE(x, kCellWidth / 2 - 1);
    EXPECT_LT(x, kCellWidth / 2 + 4);
}

TEST_F(ItemListDrawTest, TheSelectionAndTheCompatibilityMarks)
{
    ItemList list = Separate({3074, 3081, 3075});
    Thing_Ship vedo(2049); // takes guns up to 3076
    Draw(list, ItemList::NoName | ItemList::NoCount, 3072, 1, &vedo);
    // The pictures stand in for the selection and the marks.
    const fixturegen::Picture8 selection = fixturegen::ItemIcon(9217);
    const fixturegen::Picture8 compatible = fixturegen::ItemIcon(9218);
    const fixturegen::Picture8 incompatible = fixturegen::ItemIcon(8193);
    // A cell as the layers make it, each over the one before where it is
    // not transparent: the item's picture, the selection, the mark from
    // (4, 4) on. A mark reaches one column into the next cell (and the
    // next cell's transparent band leaves it there): the first column and
    // the columns from 50 on are not compared.
    const auto expectCell = [&](std::int32_t cell, std::int32_t code, bool selected, const fixturegen::Picture8& mark) {
        const fixturegen::Picture8 icon = fixturegen::ItemIcon(code);
        for (std::int32_t y = 0; y < kCellHeight; ++y)
            for (std::int32_t x = 1; x < 50; ++x) {
                std::uint8_t want = icon.At(x, y);
                if (selected && selection.At(x, y) != 0)
                    want = selection.At(x, y);
                if (x >= 4 && y >= 4 && mark.At(x - 4, y - 4) != 0)
                    want = mark.At(x - 4, y - 4);
                ASSERT_EQ(Pixel(kX0 + cell * kCellWidth + x, kY0 + y), want) << cell << ": " << x << ", " << y;
            }
    };
    expectCell(0, 3074, false, compatible);
    // Cell 1 is selected and not compatible.
    expectCell(1, 3081, true, incompatible);
    expectCell(2, 3075, false, compatible);
}

TEST_F(ItemListDrawTest, AnEmptyListIsErasedAndShown)
{
    ItemList empty;
    canvas_->Clear(77);
    const int uses = SoundEffects::UseCount();
    Draw(empty, 0, 9222);
    EXPECT_TRUE(Blank(0, 0, 200, 100));
    EXPECT_EQ(SoundEffects::UseCount(), uses);
}

TEST_F(ItemListDrawTest, WithADelayTheCellsAppearOneByOne)
{
    ItemList list = Separate({1, 2, 3074, 3});
    const int uses = SoundEffects::UseCount();
    platform::Machine& machine = platform::Machine::Instance();
    const std::uint64_t before = machine.Now();
    Draw(list, ItemList::NoName | ItemList::NoCount, 0, -1, nullptr, 0.25f);
    // Three cells, a quarter second each (the game clock's 200 ticks a
    // second: at least 0.75 s, less than a tick more per cell).
    const std::uint64_t spent = machine.Now() - before;
    EXPECT_GE(spent, 750000u);
    EXPECT_LT(spent, 800000u);
    EXPECT_EQ(SoundEffects::UseCount(), uses);
    EXPECT_TRUE(ShowsIcon(kX0 + 2 * kCellWidth, kY0, 3));
}

} // namespace
