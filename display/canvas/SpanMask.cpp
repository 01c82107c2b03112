#include "display/canvas/SpanMask.h"

#include "display/canvas/Canvas.h"

#include <algorithm>
#include <cstring>

namespace {

// The live masks, so that a coverage walk given only a row can find the run
// index of the row's mask. The engine has one or two masks at a time.
std::vector<SpanMask*>& LiveMasks()
{
    static std::vector<SpanMask*> masks;
    return masks;
}

// The chain walk of one span on a row that belongs to no mask, from column 0.
int CoverWalk(int32_t* list, int32_t* row, int32_t x, int32_t width, bool update);

} // namespace

SpanMask::SpanMask(int32_t width, int32_t height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      table_(static_cast<size_t>(height_) * static_cast<size_t>(width_ + 2), 0),
      scratch_(static_cast<size_t>(width_ + 2), 0),
      starts_(static_cast<size_t>(height_) * static_cast<size_t>(StartWords()), 0)
{
    ResetRows();
    LiveMasks().push_back(this);
}

SpanMask::~SpanMask()
{
    auto& masks = LiveMasks();
    masks.erase(std::remove(masks.begin(), masks.end(), this), masks.end());
}

void SpanMask::ResetRows()
{
    std::fill(starts_.begin(), starts_.end(), 0);
    for (int32_t y = 0; y < height_; ++y) {
        Row(y)[0] = -4 * (width_ + 1);
        uint64_t* bits = Starts(y);
        spanmask_detail::SetStart(bits, 0);
        spanmask_detail::SetStart(bits, width_ + 1);
    }
}

void SpanMask::RebuildRowIndex(const int32_t* row, uint64_t* index, int32_t width)
{
    std::fill(index, index + 1 + ((width + 2 + 63) >> 6), 0);
    // The chain from column 0; a damaged chain (a run of no length, or one
    // that leaves the row) ends the walk.
    for (int32_t c = 0; c <= width + 1;) {
        spanmask_detail::SetStart(index, c);
        const int64_t v = row[c];
        const int64_t n = (v < 0 ? -v : v) >> 2;
        if (v == 0 || n == 0)
            break;
        c = static_cast<int32_t>(std::min<int64_t>(c + n, width + 2));
    }
    spanmask_detail::SetStart(index, 0);
}

void SpanMask::RebuildIndex()
{
    for (int32_t y = 0; y < height_; ++y)
        RebuildRowIndex(y);
}

SpanMask* SpanMask::Owner(const int32_t* row, int32_t& y)
{
    for (SpanMask* mask : LiveMasks()) {
        const int32_t* table = mask->table_.data();
        if (!mask->table_.empty() && row >= table && row < table + mask->table_.size()) {
            const ptrdiff_t offset = row - table;
            if (offset % mask->RowCells() != 0)
                return nullptr;
            y = static_cast<int32_t>(offset / mask->RowCells());
            return mask;
        }
    }
    return nullptr;
}

template <class Emit>
void SpanMask::WalkMask(const uint8_t* pixels, int32_t pitch, Emit&& emit) const
{
    for (int32_t y = 0; y < height_; ++y) {
        const uint8_t* line = pixels + static_cast<ptrdiff_t>(y) * pitch;
        int32_t c = 0;
        while (c < width_) {
            int32_t n = 0;
            while (c + n < width_ && line[c + n] == 0)
                ++n;
            if (n > 0) {
                // An open run reaching the end counts the extra column.
                emit(y, c, -4 * (n + (c + n == width_ ? 1 : 0)));
                c += n;
            }
            if (c >= width_)
                break;
            int32_t m = 0;
            while (c + m < width_ && line[c + m] != 0)
                ++m;
            emit(y, c, 4 * m);
            if (c + m == width_)
                emit(y, width_, -4);
            c += m;
        }
    }
}

void SpanMask::CompileInto(MaskSpanCode& code, const uint8_t* pixels, int32_t pitch) const
{
    code.stores_.clear();
    code.width_ = width_;
    code.height_ = height_;
    if (pixels == nullptr)
        return;
    const uint32_t stride = static_cast<uint32_t>(RowStride());
    WalkMask(pixels, pitch, [&](int32_t y, int32_t column, int32_t value) {
        code.stores_.push_back({static_cast<uint32_t>(y) * stride + static_cast<uint32_t>(column) * 4, value});
    });
}

MaskSpanCode SpanMask::Compile(const uint8_t* pixels, int32_t pitch) const
{
    MaskSpanCode code;
    CompileInto(code, pixels, pitch);
    return code;
}

int32_t SpanMask::CodeSize(const uint8_t* pixels, int32_t pitch) const
{
    int32_t size = 1;
    if (pixels != nullptr)
        WalkMask(pixels, pitch, [&](int32_t, int32_t, int32_t) { size += 10; });
    return size;
}

MaskSpanCode SpanMask::Compile(const Canvas& mask) const
{
    return Compile(mask.Origin(), mask.Pitch());
}

void SpanMask::CompileInto(MaskSpanCode& code, const Canvas& mask) const
{
    CompileInto(code, mask.Origin(), mask.Pitch());
}

int32_t SpanMask::CodeSize(const Canvas& mask) const
{
    return CodeSize(mask.Origin(), mask.Pitch());
}

void SpanMask::Fill(const Canvas& canvas, int32_t lineStep, uint16_t colour)
{
    Fill(canvas.Origin(), canvas.Pitch(), canvas.GetWidth(), canvas.GetHeight(), lineStep, colour);
}

int MaskSpanCode::Run(const MaskSpanCode& code, SpanMask& mask)
{
    // A routine made for another mask would store outside this one's table.
    if (code.width_ != mask.Width() || code.height_ != mask.Height())
        return 0;
    int32_t* table = mask.Table();
    for (const Store& store : code.stores_)
        table[store.offset / 4] = store.value;
    mask.RebuildIndex();
    return 1;
}

void SpanMask::Fill(uint8_t* origin, int32_t pitch, int32_t width, int32_t lines, int32_t lineStep,
                    uint16_t colour)
{
    if (origin == nullptr || lineStep < 1)
        return;
    const int32_t rows = lines / lineStep;
    const int32_t limit = std::min(width, width_);
    const uint8_t lo = static_cast<uint8_t>(colour), hi = static_cast<uint8_t>(colour >> 8);
    for (int32_t r = 0; r < rows; ++r) {
        const int32_t y = r * lineStep;
        if (y >= height_)
            break;
        const int32_t* row = Row(y);
        uint8_t* line = origin + static_cast<ptrdiff_t>(y) * pitch;
        int32_t c = 0;
        while (c <= width_) {
            const int32_t v = row[c];
            if (v == 0)
                break;
            const int32_t n = (v < 0 ? -v : v) >> 2;
            const int32_t end = std::min(c + n, limit);
            if (v < 0 && end > c) {
                // The extra column of an open run reaching the end is not a
                // pixel. The first pixel is written, then the part written
                // so far copied behind itself, doubling it, until the run is
                // full: a few copies instead of a store per byte.
                uint8_t* run = line + static_cast<ptrdiff_t>(c) * 2;
                const size_t bytes = static_cast<size_t>(end - c) * 2;
                run[0] = lo;
                run[1] = hi;
                for (size_t done = 2; done < bytes;) {
                    const size_t part = std::min(done, bytes - done);
                    std::memcpy(run + done, run, part);
                    done += part;
                }
            }
            c += n;
        }
    }
}

const int32_t* SpanMask::ClipRow(int32_t* row, int32_t x, int32_t width)
{
    int32_t* list = scratch_.data() + 1;
    int64_t x0 = std::max<int64_t>(x, 0);
    int64_t x1 = std::min<int64_t>(int64_t{x} + width, width_);
    list[0] = 0;
    if (row == nullptr || x1 <= x0)
        return nullptr;
    if (!CoverRow(list, row, static_cast<int32_t>(x0), static_cast<int32_t>(x1 - x0), true))
        return nullptr;
    return list;
}

int SpanMask::CoverRow(int32_t* list, int32_t* row, int32_t x, int32_t width, bool update)
{
    int32_t y = 0;
    if (SpanMask* owner = Owner(row, y))
        return owner->CoverLine(y, list, x, width, update);
    return CoverWalk(list, row, x, width, update);
}

namespace {

// Walks from column 0 to the run that holds x0, keeping the run before it.
struct RunAt {
    int32_t start, value, prevStart, prevValue;
};

RunAt FindRun(const int32_t* row, int32_t x0)
{
    RunAt r{0, row[0], -1, 0};
    for (;;) {
        if (r.value == 0)
            return r;
        const int32_t n = (r.value < 0 ? -r.value : r.value) >> 2;
        if (r.start + n > x0)
            return r;
        r.prevStart = r.start;
        r.prevValue = r.value;
        r.start += n;
        r.value = row[r.start];
    }
}

int CoverWalk(int32_t* list, int32_t* row, int32_t x, int32_t width, bool update)
{
    const int32_t x0 = x, x1 = x + width;
    list[0] = 0;
    if (width <= 0)
        return 0;
    // Find the run that holds x0, and the one before it.
    const RunAt at = FindRun(row, x0);
    if (at.value == 0)
        return 0;  // the end of the row: nothing there to draw
    int32_t start = at.start, value = at.value;

    int k = 0;
    int32_t coverStart;  // where the covered run that the span joins begins
    int32_t p;           // the first position of the current run not yet listed
    int32_t runStart = start;
    if (value > 0) {
        const int32_t end = start + (value >> 2);
        if (end >= x1)
            return 0;
        list[k++] = -(end - x0) * 4;
        coverStart = start;
        p = end;
        runStart = end;
        value = row[end];
    } else {
        if (start < x0) {
            // The open run is cut at x0, where the covered run begins.
            coverStart = x0;
            if (update)
                row[start] = -(x0 - start) * 4;
        } else {
            // A covered run ending at x0 merges with the span.
            coverStart = at.prevStart >= 0 && at.prevValue > 0 ? at.prevStart : x0;
        }
        p = x0;
    }

    for (;;) {
        const int32_t n = (value < 0 ? -value : value) >> 2;
        const int32_t end = runStart + n;
        if (value < 0) {
            if (end > x1) {
                // x1 falls inside an open run: its remainder stays open.
                list[k++] = (x1 - p) * 4;
                if (update) {
                    row[x1] = -(end - x1) * 4;
                    row[coverStart] = (x1 - coverStart) * 4;
                }
                break;
            }
            list[k++] = (end - p) * 4;
            if (end == x1) {
                // The span ends with the open run: a covered run after it merges.
                const int32_t next = row[end];
                const int32_t coverEnd = next > 0 ? x1 + (next >> 2) : x1;
                if (update)
                    row[coverStart] = (coverEnd - coverStart) * 4;
                break;
            }
        } else {
            if (end >= x1) {
                list[k++] = -(x1 - p) * 4;
                if (update)
                    row[coverStart] = (end - coverStart) * 4;
                break;
            }
            list[k++] = -(end - p) * 4;
        }
        p = end;
        runStart = end;
        value = row[end];
        if (value == 0) {
            list[k] = 0;
            return 1;  // past the row's end (a span wider than the row)
        }
    }
    list[k] = 0;
    return 1;
}

} // namespace
