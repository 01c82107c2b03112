// The per-line chain of open and covered runs of a mask (the cockpit's
// openings), which the 3D drawers consult and cover while they draw a scene
// front to back; the restore routine compiled from the mask picture; and the
// fill of the pixels still open after the scene.
//
// Chain encoding of one row of width + 2 signed 32-bit cells, values in
// bytes (4 per column): the walk starts at column 0; a cell 4n is a covered
// run of n pixels, a cell -4n an open run, and the walk goes on n columns
// further. An open run that reaches the end of the line counts one extra
// column, so that the walk lands on column width + 1, which always holds 0.
// A covered run that reaches the end is followed by -4 at column width. Cells
// the walk jumps over are stale and never read. A fully open row is the one
// cell -4(width + 1) at column 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class SpanMask;
class Canvas;

// The routine that restores a mask's chain: its stores in order, each the
// 32-bit value to put at a byte offset (row x row stride + column x 4) of
// the table.
class MaskSpanCode {
public:
    struct Store {
        uint32_t offset;
        int32_t value;
    };

    // The stores in the order they are made.
    const std::vector<Store>& Stores() const { return stores_; }
    // The size of the routine as ten-byte store instructions and a return.
    int32_t Size() const { return static_cast<int32_t>(1 + 10 * stores_.size()); }

    // Makes every store on the mask's table. 0 (and nothing stored) when the
    // routine was compiled for a mask of another size.
    static int Run(const MaskSpanCode& code, SpanMask& mask);

private:
    friend class SpanMask;
class Canvas;
    int32_t width_ = 0;
    int32_t height_ = 0;
    std::vector<Store> stores_;
};

class SpanMask {
public:
    // Every row fully open.
    SpanMask(int32_t width, int32_t height);
    // A mask of no lines.
    SpanMask() : SpanMask(0, 0) {}
    ~SpanMask();

    SpanMask(const SpanMask&) = delete;
    SpanMask& operator=(const SpanMask&) = delete;

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    // Cells per row (width + 2) and the row size in bytes.
    int32_t RowCells() const { return width_ + 2; }
    int32_t RowStride() const { return RowCells() * 4; }
    int32_t* Table() { return table_.data(); }
    int32_t* Row(int32_t y) { return table_.data() + static_cast<size_t>(y) * RowCells(); }

    // Makes every row fully open.
    void ResetRows();

    // The restore routine of a mask picture of this mask's size: pixel (x, y)
    // at pixels[y * pitch + x], 0 marking an open pixel.
    MaskSpanCode Compile(const uint8_t* pixels, int32_t pitch) const;
    void CompileInto(MaskSpanCode& code, const uint8_t* pixels, int32_t pitch) const;
    int32_t CodeSize(const uint8_t* pixels, int32_t pitch) const;
    // The same from an 8-bit mask canvas of the mask's size.
    MaskSpanCode Compile(const Canvas& mask) const;
    void CompileInto(MaskSpanCode& code, const Canvas& mask) const;
    int32_t CodeSize(const Canvas& mask) const;

    // Paints every open pixel of a 16-bit surface in the colour, on every line
    // (lineStep 1) or every second line (lineStep 2): rows = lines / lineStep,
    // table row and surface line r x lineStep. Pixels past the surface's width
    // are not written.
    void Fill(uint8_t* origin, int32_t pitch, int32_t width, int32_t lines, int32_t lineStep, uint16_t colour);
    // On a 16-bit canvas (its width and height in pixels).
    void Fill(const Canvas& canvas, int32_t lineStep, uint16_t colour);

    // Covers [x, x + width) of one row (clamped to the row) and answers the
    // scratch list of the range's pieces: a positive byte length for each
    // piece that was open, a negative one for each piece already covered,
    // ended by 0. Null (and a list holding only 0) when nothing was open.
    const int32_t* ClipRow(int32_t* row, int32_t x, int32_t width);

    // The walk shared by ClipRow and the 3D renderers' coverage of a span:
    // list receives the pieces of [x, x + width) in units of 4 per pixel
    // (positive open, negative covered, 0 at the end); with update the open
    // pieces become covered, merged with the covered runs around them.
    // Answers 0 when nothing was open (list empty, row unchanged), else 1.
    // The caller keeps 0 <= x, 1 <= width and x + width <= the row's width;
    // list has room for width + 1 entries.
    //
    // A row of a live SpanMask is walked from its run index (below); any
    // other row from column 0.
    static int CoverRow(int32_t* list, int32_t* row, int32_t x, int32_t width, bool update);
    // The same on row y of this mask.
    int CoverLine(int32_t y, int32_t* list, int32_t x, int32_t width, bool update);
    // A hint to the processor that row y will be walked near column x soon.
    void Prefetch(int32_t y, int32_t x)
    {
        if (y >= 0 && y < height_ && x >= 0 && x <= width_) {
            __builtin_prefetch(Hints(y) + (x >> kIndexShift));
            __builtin_prefetch(Row(y) + x);
        }
    }

    // The run index: for every 16th column p of a row (and column width),
    // the first column of the run that holds p. It lets a walk start next to
    // the span instead of at column 0; every operation here that changes the
    // chain keeps it up to date, and MaskSpanCode::Run rebuilds it. Code that
    // stores into the table by hand calls RebuildIndex afterwards.
    static constexpr int kIndexShift = 4;
    void RebuildIndex();

private:
    template <class Emit>
    void WalkMask(const uint8_t* pixels, int32_t pitch, Emit&& emit) const;
    int32_t* Hints(int32_t y) { return hints_.data() + static_cast<size_t>(y) * HintCells(); }
    int32_t HintCells() const { return (width_ >> kIndexShift) + 1; }
    // The mask whose table holds the row, and the row's number.
    static SpanMask* Owner(const int32_t* row, int32_t& y);

    int32_t width_;
    int32_t height_;
    std::vector<int32_t> table_;
    std::vector<int32_t> scratch_;
    std::vector<int32_t> hints_;
};
