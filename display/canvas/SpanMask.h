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
    int CoverLine(int32_t y, int32_t* list, int32_t x, int32_t width, bool update)
    {
        const Lines lines = GetLines();
        const int result = update ? lines.Cover<true>(y, list, x, width) : lines.Cover<false>(y, list, x, width);
        return result != 0 ? 1 : 0;
    }

    // The rows and their run index as plain values, for drawers that walk
    // many lines: kept in locals, they need no reload after each store into
    // the rows.
    struct Lines {
        int32_t* table;
        uint64_t* index;
        int32_t cells;  // per row, width + 2
        int32_t words;  // index words per row
        int32_t width;

        int32_t* Row(int32_t y) const { return table + static_cast<ptrdiff_t>(y) * cells; }
        uint64_t* Index(int32_t y) const { return index + static_cast<ptrdiff_t>(y) * words; }
        // CoverLine on row y; answers 2 instead of 1 when the whole span was
        // open in one run (the list is then the one draw of the span).
        template <bool kUpdate>
        [[gnu::always_inline]] inline int Cover(int32_t y, int32_t* list, int32_t x, int32_t width) const;
        // The same walk handing each entry of the list, in order, to
        // piece(entry) instead of storing it (no terminating 0).
        template <bool kUpdate, class Piece>
        [[gnu::always_inline]] inline int Walk(int32_t y, int32_t x, int32_t width, Piece&& piece) const
        {
            return WalkAt<kUpdate>(Row(y), Index(y), x, width, piece);
        }
        // The same on a row and its index block given by address.
        template <bool kUpdate, class Piece>
        [[gnu::always_inline]] inline int WalkAt(int32_t* row, uint64_t* bits, int32_t x, int32_t width,
                                                 Piece&& piece) const;
    };
    Lines GetLines() { return Lines{table_.data(), starts_.data(), RowCells(), StartWords(), width_}; }

    // The run index: one bit per column of each row, set where a run of the
    // chain starts (column 0, every later run, and the end cell at column
    // width + 1). The run that holds a column is found from the last set bit
    // at or before it, without a walk along the chain. Every operation here
    // that changes the chain keeps the bits up to date, and MaskSpanCode::Run
    // rebuilds them. Code that stores into the table by hand calls
    // RebuildIndex afterwards.
    void RebuildIndex();

private:
    template <class Emit>
    void WalkMask(const uint8_t* pixels, int32_t pitch, Emit&& emit) const;
    // Row y's index: a summary word followed by the bits, one word per 64
    // columns. Summary bit w & 63 is set whenever a bit of word w is set and
    // cleared only once word w is found empty (by a lookup), so that every
    // word 0..63 that holds a set bit has its summary bit.
    uint64_t* Starts(int32_t y) { return starts_.data() + static_cast<size_t>(y) * StartWords(); }
    int32_t StartWords() const { return 1 + ((width_ + 2 + 63) >> 6); }
    // The index bits of row y from its chain.
    void RebuildRowIndex(int32_t y) { RebuildRowIndex(Row(y), Starts(y), width_); }

public:
    // The same for any row of a mask of that width and its index block.
    static void RebuildRowIndex(const int32_t* row, uint64_t* index, int32_t width);

private:
    // The mask whose table holds the row, and the row's number.
    static SpanMask* Owner(const int32_t* row, int32_t& y);

    int32_t width_;
    int32_t height_;
    std::vector<int32_t> table_;
    std::vector<int32_t> scratch_;
    std::vector<uint64_t> starts_;
};

namespace spanmask_detail {

// An index block: the summary word, then the bits of the columns.

// The last set bit at or before column x (bit 0 of a row is always set).
// An empty word is passed over through the summary, so that a long run
// costs no more than a short one; a summary bit found stale is cleared.
[[gnu::always_inline]] inline int32_t LastStartAtOrBefore(uint64_t* block, int32_t x)
{
    const uint64_t* bits = block + 1;
    int32_t w = x >> 6;
    // The bits at or before x moved to the top: x less the leading zeros.
    const uint64_t top = bits[w] << (~x & 63);
    if (top != 0) [[likely]]
        return x - __builtin_clzll(top);
    uint64_t m;
    if (w > 0 && (m = bits[w - 1]) != 0) {
        --w;  // the word before, most often
    } else {
        while (w > 64)
            if ((m = bits[--w]) != 0)
                return (w << 6) + (63 - __builtin_clzll(m));
        // Words 0..w-1 (w >= 1: word 0 holds bit 0) through the summary.
        uint64_t summary = block[0] & (~uint64_t{0} >> (64 - w));
        for (;;) {
            w = 63 - __builtin_clzll(summary);
            m = bits[w];
            if (m != 0)
                break;
            summary &= ~(uint64_t{1} << w);
            block[0] &= ~(uint64_t{1} << w);
        }
    }
    return (w << 6) + (63 - __builtin_clzll(m));
}

[[gnu::always_inline]] inline void SetStart(uint64_t* block, int32_t x)
{
    const int32_t w = x >> 6;
    block[1 + w] |= uint64_t{1} << (x & 63);
    block[0] |= uint64_t{1} << (w & 63);
}

[[gnu::always_inline]] inline void ClearStart(uint64_t* block, int32_t x)
{
    block[1 + (x >> 6)] &= ~(uint64_t{1} << (x & 63));
}

// Clears the bits of columns [from, to); the summary stays (see above).
[[gnu::always_inline]] inline void ClearStarts(uint64_t* block, int32_t from, int32_t to)
{
    if (from >= to)
        return;
    uint64_t* bits = block + 1;
    const int32_t wl = from >> 6, wh = (to - 1) >> 6;
    const uint64_t low = ~uint64_t{0} << (from & 63);
    const uint64_t high = ~uint64_t{0} >> (63 - ((to - 1) & 63));
    if (wl == wh) {
        bits[wl] &= ~(low & high);
        return;
    }
    bits[wl] &= ~low;
    for (int32_t w = wl + 1; w < wh; ++w)
        bits[w] = 0;
    bits[wh] &= ~high;
}

} // namespace spanmask_detail

// The walk of one span on an indexed row. It makes exactly the stores of a
// walk from column 0: the open run cut at x0, the remainder of an open run
// cut at x1, and the one cell of the covered run that the span joins.
template <bool kUpdate, class Piece>
inline int SpanMask::Lines::WalkAt(int32_t* row, uint64_t* bits, int32_t x, int32_t width, Piece&& piece) const
{
    using namespace spanmask_detail;
    const int32_t x0 = x, x1 = x + width;
    if (width <= 0)
        return 0;
    const int32_t start = LastStartAtOrBefore(bits, x0);
    int32_t value = row[start];
    if (value == 0)
        return 0;  // the end of the row: nothing there to draw

    int32_t coverStart = x0;  // where the covered run that the span joins begins
    int32_t p;                // the first position of the current run not yet listed
    int32_t runStart;
    if (value > 0) {
        const int32_t end = start + (value >> 2);
        if (end >= x1)
            return 0;
        const int32_t next = row[end];
        if (next < 0 && end + (-next >> 2) > x1) {
            // Common too: the span begins in a covered run and ends inside
            // the open run after it, which is cut at x1; the covered run
            // takes in the open part.
            piece(-(end - x0) * 4);
            piece((x1 - end) * 4);
            if constexpr (kUpdate) {
                row[x1] = -(end + (-next >> 2) - x1) * 4;
                row[start] = (x1 - start) * 4;
                ClearStart(bits, end);
                SetStart(bits, x1);
            }
            return 1;
        }
        piece(-(end - x0) * 4);
        coverStart = start;
        p = end;
        runStart = end;
        value = next;
    } else {
        const int32_t end = start + (-value >> 2);
        if (end > x1) {
            // The common case: the span lies inside one open run and is
            // drawn whole. The run is cut at x0 and at x1.
            if constexpr (kUpdate) {
                if (start < x0) {
                    row[start] = -(x0 - start) * 4;
                    SetStart(bits, x0);
                } else if (x0 > 0) {
                    const int32_t before = LastStartAtOrBefore(bits, x0 - 1);
                    if (row[before] > 0) {
                        coverStart = before;
                        ClearStarts(bits, x0, x0 + 1);
                    }
                }
                row[x1] = -(end - x1) * 4;
                row[coverStart] = (x1 - coverStart) * 4;
                SetStart(bits, x1);
            }
            piece(width * 4);
            return 2;
        }
        if (start < x0 && end < x1) {
            const int32_t next = row[end];
            if (next > 0 && end + (next >> 2) >= x1) {
                // And the span that begins inside an open run and ends in
                // the covered run after it: the open run is cut at x0 and
                // the covered run starts there.
                piece((end - x0) * 4);
                piece(-(x1 - end) * 4);
                if constexpr (kUpdate) {
                    row[start] = -(x0 - start) * 4;
                    row[x0] = (end + (next >> 2) - x0) * 4;
                    ClearStart(bits, end);
                    SetStart(bits, x0);
                }
                return 1;
            }
        }
        if constexpr (kUpdate) {
            if (start < x0) {
                // The open run is cut at x0, where the covered run begins.
                row[start] = -(x0 - start) * 4;
            } else if (x0 > 0) {
                // A covered run ending at x0 merges with the span.
                const int32_t before = LastStartAtOrBefore(bits, x0 - 1);
                if (row[before] > 0)
                    coverStart = before;
            }
        }
        p = x0;
        runStart = start;
    }

    int32_t coverEnd = x1;  // the end of the covered run; an open rest follows when restOpen
    bool restOpen = false;
    for (;;) {
        if (value < 0) {
            const int32_t end = runStart + (-value >> 2);
            if (end > x1) {
                // x1 falls inside an open run: its remainder stays open.
                piece((x1 - p) * 4);
                if constexpr (kUpdate) {
                    row[x1] = -(end - x1) * 4;
                    row[coverStart] = (x1 - coverStart) * 4;
                }
                restOpen = true;
                break;
            }
            piece((end - p) * 4);
            if (end == x1) {
                // The span ends with the open run: a covered run after it merges.
                const int32_t next = row[end];
                coverEnd = next > 0 ? x1 + (next >> 2) : x1;
                if constexpr (kUpdate)
                    row[coverStart] = (coverEnd - coverStart) * 4;
                break;
            }
            p = end;
            runStart = end;
        } else {
            const int32_t end = runStart + (value >> 2);
            if (end >= x1) {
                piece(-(x1 - p) * 4);
                coverEnd = end;
                if constexpr (kUpdate)
                    row[coverStart] = (end - coverStart) * 4;
                break;
            }
            piece(-(end - p) * 4);
            p = end;
            runStart = end;
        }
        value = row[runStart];
        if (value == 0) {
            // Past the row's end (a span wider than the row): the chain is
            // left as the walk from column 0 leaves it, and so is the index.
            if constexpr (kUpdate)
                SpanMask::RebuildRowIndex(row, bits, this->width);
            return 1;
        }
    }
    if constexpr (kUpdate) {
        // One covered run [coverStart, coverEnd), and a run start at x1 when
        // an open rest follows it.
        // Run starts lie only at x0 .. x1 inside it: the covered runs it
        // took in whole, or cut, had none inside them.
        ClearStarts(bits, coverStart < x0 ? x0 : coverStart + 1, coverEnd <= x1 ? coverEnd : x1 + 1);
        SetStart(bits, coverStart);
        if (restOpen)
            SetStart(bits, x1);
    }
    return 1;
}

template <bool kUpdate>
inline int SpanMask::Lines::Cover(int32_t y, int32_t* list, int32_t x, int32_t width) const
{
    int k = 0;
    const int result = Walk<kUpdate>(y, x, width, [&](int32_t entry) { list[k++] = entry; });
    list[k] = 0;
    return result;
}
