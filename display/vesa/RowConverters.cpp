/*
 * Provides pixel-format converters, line doublers and a span copier for the video driver's copy
 * loops. All of them are plain loops over byte pointers with no state of their own. The row
 * functions walk row by row and add a caller-given gap after each row, so source and destination
 * pitches can differ. The doublers build on DoubleOneLine and a 256 x 256 blend table, and the
 * canvas variants clamp to both canvases' sizes. CopySpanGroup walks SpanRecord entries and sends
 * each run through CopyRun, which writes through LinearMemory's address translation.
 */
#include "display/vesa/RowConverters.h"

#include "display/canvas/Canvas.h"
#include "display/canvas/SpanRecordList.h"
#include "platform/dpmi/LinearMemory.h"

#include <algorithm>
#include <cstring>

namespace {

inline void Store16(std::uint8_t* p, std::uint16_t v)
{
    std::memcpy(p, &v, 2); // the host is little-endian, as the PC
}

inline std::uint8_t Blend(const std::uint8_t* blend, std::uint8_t left, std::uint8_t right)
{
    // left indexes the low byte and right the high one: Blend(t, 3, 5) reads t[3 + 1280], so
    // swapping the arguments reads a different entry.
    return blend[left + 256 * right];
}

} // namespace

void ConvertRows8To16(const std::uint8_t* source, std::uint8_t* destination, std::ptrdiff_t sourceGap,
                      std::ptrdiff_t destinationGap, int pixels, int rows, const std::uint16_t* table)
{
    if (pixels <= 0 || rows <= 0)
        return;
    for (int row = 0; row < rows; ++row) {
        int i = 0;
        // Eight pixels per pass, then the rest one at a time: 13 pixels gives one pass of 8 and a
        // tail of 5.
        for (; i + 8 <= pixels; i += 8) {
            Store16(destination + 0, table[source[0]]);
            Store16(destination + 2, table[source[1]]);
            Store16(destination + 4, table[source[2]]);
            Store16(destination + 6, table[source[3]]);
            Store16(destination + 8, table[source[4]]);
            Store16(destination + 10, table[source[5]]);
            Store16(destination + 12, table[source[6]]);
            Store16(destination + 14, table[source[7]]);
            source += 8;
            destination += 16;
        }
        for (; i < pixels; ++i, ++source, destination += 2)
            Store16(destination, table[*source]);
        // The pointers already sit at the row's end, so the gap is the bytes between rows, not the
        // whole pitch.
        source += sourceGap;
        destination += destinationGap;
    }
}

void ConvertRows8To16Transparent(const std::uint8_t* source, std::uint8_t* destination,
                                 std::ptrdiff_t sourceGap, std::ptrdiff_t destinationGap, int pixels,
                                 int rows, const std::uint16_t* table)
{
    if (pixels <= 0 || rows <= 0)
        return;
    for (int row = 0; row < rows; ++row) {
        for (int i = 0; i < pixels; ++i, ++source, destination += 2)
            if (*source != 0)
                Store16(destination, table[*source]);
        source += sourceGap;
        destination += destinationGap;
    }
}

void CopyRows8Transparent(const std::uint8_t* source, std::uint8_t* destination, std::ptrdiff_t sourceGap,
                          std::ptrdiff_t destinationGap, int pixels, int rows)
{
    if (pixels <= 0 || rows <= 0)
        return;
    for (int row = 0; row < rows; ++row) {
        for (int i = 0; i < pixels; ++i, ++source, ++destination)
            if (*source != 0)
                *destination = *source;
        source += sourceGap;
        destination += destinationGap;
    }
}

void TranslateWords(const std::uint8_t* source, std::uint8_t* destination, const std::uint16_t* table, int count)
{
    for (int i = 0; i < count; ++i, source += 2, destination += 2) {
        std::uint16_t w;
        // memcpy reads the word with no alignment requirement, so source may sit at an odd
        // address; table must cover every 16-bit value.
        std::memcpy(&w, source, 2);
        Store16(destination, table[w]);
    }
}

void DoubleOneLine(const std::uint8_t* source, std::uint8_t* destination, int pixels, bool oddPhase,
                   const std::uint8_t* blend)
{
    if (pixels <= 0)
        return;
    // Each phase writes exactly 2 x pixels bytes. For 3 pixels, even gives p0 b01 p1 b12 p2 p2 and
    // odd gives p0 p0 b01 p1 b12 p2; a single pixel gives p0 p0 in either phase.
    const std::uint8_t last = source[pixels - 1];
    if (oddPhase) {
        *destination++ = source[0];
        // The leading duplicate shifts the pattern one byte right, so the odd phase ends with
        // p(n-1) written only once.
        for (int i = 0; i + 1 < pixels; ++i) {
            *destination++ = source[i];
            *destination++ = Blend(blend, source[i], source[i + 1]);
        }
        *destination = last;
    } else {
        for (int i = 0; i + 1 < pixels; ++i) {
            *destination++ = source[i];
            *destination++ = Blend(blend, source[i], source[i + 1]);
        }
        *destination++ = last;
        *destination = last;
    }
}

namespace {

void DoubleLines(const std::uint8_t* source, std::uint8_t* destination, std::ptrdiff_t sourceGap,
                 std::ptrdiff_t destinationGap, int pixels, int lines, const std::uint8_t* blend, bool oddFirst)
{
    if (pixels <= 0 || lines <= 0)
        return;
    for (int line = 0; line < lines; ++line) {
        // An odd last line takes the first line's phase.
        const bool odd = (line % 2 == 1) != oddFirst;
        DoubleOneLine(source, destination, pixels, odd, blend);
        // DoubleOneLine does not advance the caller's pointers, so the row width is added here
        // with the gap: pixels on the source side, 2 x pixels on the destination side.
        source += pixels + sourceGap;
        destination += 2 * pixels + destinationGap;
    }
}

} // namespace

void DoubleLineEven(const std::uint8_t* source, std::uint8_t* destination, std::ptrdiff_t sourceGap,
                    std::ptrdiff_t destinationGap, int pixels, int lines, const std::uint8_t* blend)
{
    DoubleLines(source, destination, sourceGap, destinationGap, pixels, lines, blend, false);
}

void DoubleLineOdd(const std::uint8_t* source, std::uint8_t* destination, std::ptrdiff_t sourceGap,
                   std::ptrdiff_t destinationGap, int pixels, int lines, const std::uint8_t* blend)
{
    DoubleLines(source, destination, sourceGap, destinationGap, pixels, lines, blend, true);
}

void ScaleCanvas2x(const Canvas& source, Canvas& destination, const std::uint8_t* blend)
{
    // n limits the source width to what fits doubled: a 400-wide source into a 640-wide
    // destination gives n 320. pairs limits rows the same way.
    const int n = std::min(source.GetWidth(), destination.GetWidth() / 2);
    const int pairs = std::min(destination.GetHeight() / 2, source.GetHeight());
    if (n <= 0)
        return;
    for (int k = 0; k < pairs; ++k) {
        const std::uint8_t* p = source.Origin() + static_cast<std::ptrdiff_t>(k) * source.Pitch();
        std::uint8_t* first = destination.Origin() + static_cast<std::ptrdiff_t>(2 * k) * destination.Pitch();
        std::uint8_t* second = first + destination.Pitch();
        // Each blend is computed once and written to both rows one byte apart, so row 2k+1 is row
        // 2k shifted right by one pixel.
        const std::uint8_t last = p[n - 1];
        *second++ = p[0];
        for (int i = 0; i + 1 < n; ++i) {
            const std::uint8_t b = Blend(blend, p[i], p[i + 1]);
            *first++ = b;
            *first++ = p[i + 1];
            *second++ = b;
            *second++ = p[i + 1];
        }
        *first++ = last;
        *first = last;
        *second = last;
    }
}

namespace {

void DoubleCanvasRows(const Canvas& source, Canvas& destination, const std::uint8_t* blend, bool alternate)
{
    const int n = std::min(source.GetWidth(), destination.GetWidth() / 2);
    // Rows are widened but not doubled here; the row count is the smaller of the two heights.
    const int rows = std::min(source.GetHeight(), destination.GetHeight());
    for (int row = 0; row < rows; ++row)
        DoubleOneLine(source.Origin() + static_cast<std::ptrdiff_t>(row) * source.Pitch(),
                      destination.Origin() + static_cast<std::ptrdiff_t>(row) * destination.Pitch(), n,
                      alternate && row % 2 == 1, blend);
}

} // namespace

void DoubleRowsAlternating(const Canvas& source, Canvas& destination, const std::uint8_t* blend)
{
    DoubleCanvasRows(source, destination, blend, true);
}

void DoubleRows(const Canvas& source, Canvas& destination, const std::uint8_t* blend)
{
    DoubleCanvasRows(source, destination, blend, false);
}

namespace {

void CopyRun(const std::uint8_t* source, std::uint32_t destination, int bytes)
{
    if (bytes <= 0)
        return;
    // Counts are rounded down to whole double words: 13 bytes copies 12, and 1 to 3 bytes copy
    // nothing.
    const std::uint32_t size = static_cast<std::uint32_t>(bytes) & ~3u; // double words
    // ToHost translates the display address for size bytes; a null result skips the copy without
    // any report.
    if (std::uint8_t* to = platform::LinearMemory::Instance().ToHost(destination, size))
        std::memcpy(to, source, size);
}

} // namespace

const SpanRecord* CopySpanGroup(const SpanRecord* records)
{
    const SpanRecord* r = records;
    // A group that starts on the terminator copies nothing and returns it, so a caller's loop can
    // stop there.
    if (r->length == SpanRecordList::kTerminatorLength)
        return r;
    if (r->length >= 0)
        CopyRun(r->source, r->destination, r->length);
    else if (r->length2 == 0)
        CopyRun(r->source, r->destination, -r->length);
    else
        CopyRun(r->source + (-r->length), r->destination2, r->length2);
    for (++r; r->length != SpanRecordList::kTerminatorLength; ++r) {
        if (r->length >= 0) {
            CopyRun(r->source, r->destination, r->length);
            continue;
        }
        // A negative record ends the group and is returned as the next group's start. Its first
        // part is copied now when it has a second part; otherwise the whole run is copied by the
        // next call.
        if (r->length2 != 0)
            CopyRun(r->source, r->destination, -r->length);
        break;
    }
    return r;
}
