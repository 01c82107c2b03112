// The row converters and line doublers the video driver's copy loops call.
// They lie in a code range the driver locks: the mouse callback runs them at
// interrupt time.
//
// Row converters take a source, a destination, the gaps added after each row
// (bytes), the pixels per row and the rows; nothing happens when the pixel or
// the row count is 0.
//
// Line doublers (8-bit) write each source line of n pixels as 2n pixels,
// with blended pixels between neighbours: blend is a 65,536-byte table,
// blend[left + 256 x right] being the index shown between left and right.
//   even phase: p0, b(p0,p1), p1, b(p1,p2), ..., p(n-1), p(n-1)
//   odd phase:  p0, p0, b(p0,p1), p1, b(p1,p2), ..., p(n-1)
#pragma once

#include <cstddef>
#include <cstdint>

class Canvas;
struct SpanRecord;

// Each source byte i becomes the 16-bit word table[i].
void ConvertRows8To16(const std::uint8_t* source, std::uint8_t* destination, std::ptrdiff_t sourceGap,
                      std::ptrdiff_t destinationGap, int pixels, int rows, const std::uint16_t* table);
// As above; a source byte 0 leaves the destination word alone.
void ConvertRows8To16Transparent(const std::uint8_t* source, std::uint8_t* destination,
                                 std::ptrdiff_t sourceGap, std::ptrdiff_t destinationGap, int pixels,
                                 int rows, const std::uint16_t* table);
// Copies bytes; a source byte 0 leaves the destination byte alone.
void CopyRows8Transparent(const std::uint8_t* source, std::uint8_t* destination, std::ptrdiff_t sourceGap,
                          std::ptrdiff_t destinationGap, int pixels, int rows);
// Each 16-bit word w becomes table[w] (65,536 entries).
void TranslateWords(const std::uint8_t* source, std::uint8_t* destination, const std::uint16_t* table,
                    int count);

// One bank group of span records (the video driver's presentation of a span
// record list): from the group's first record, copies each run's bytes
// (multiples of 4, as double words) from its source to its display address
// (a linear or window address, turned into host memory by the machine's
// translation). The first record copies its run, or, when its count is
// negative, |count| bytes (second count 0) or its second part: second-count
// bytes from |count| bytes into the source to the second destination. A
// later record with a negative count ends the group (after copying its first
// part when it has a second one) and starts the next. Returns the record that
// starts the next group, or the terminator (count -32768).
const SpanRecord* CopySpanGroup(const SpanRecord* records);

// Per pair of lines: the first in even phase, the second in odd phase; an odd
// last line in even phase. DoubleLineOdd swaps the phases.
void DoubleLineEven(const std::uint8_t* source, std::uint8_t* destination, std::ptrdiff_t sourceGap,
                    std::ptrdiff_t destinationGap, int pixels, int lines, const std::uint8_t* blend);
void DoubleLineOdd(const std::uint8_t* source, std::uint8_t* destination, std::ptrdiff_t sourceGap,
                   std::ptrdiff_t destinationGap, int pixels, int lines, const std::uint8_t* blend);
// One line in one phase.
void DoubleOneLine(const std::uint8_t* source, std::uint8_t* destination, int pixels, bool oddPhase,
                   const std::uint8_t* blend);

// Source row k becomes destination rows 2k and 2k + 1:
//   first:  b01, p1, b12, p2, ..., b(n-2,n-1), p(n-1), p(n-1), p(n-1)
//   second: p0, b01, p1, b12, ..., b(n-2,n-1), p(n-1), p(n-1)
// for destination height / 2 pairs (as far as the source reaches); n is the
// source width, at most half the destination width.
void ScaleCanvas2x(const Canvas& source, Canvas& destination, const std::uint8_t* blend);
// Row i of the source becomes row i of the destination, twice as wide:
// alternately in even and odd phase, or every row in even phase.
void DoubleRowsAlternating(const Canvas& source, Canvas& destination, const std::uint8_t* blend);
void DoubleRows(const Canvas& source, Canvas& destination, const std::uint8_t* blend);
