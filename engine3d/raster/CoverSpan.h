// Front-to-back coverage of one line: which parts of a span are still open
// on a coverage row of the canvas's SpanMask, and marking them covered.
//
// The span list receives signed lengths in units of 4 per pixel from the
// span's start: negative = skip (already covered), positive = draw, 0 at the
// end. It needs room for width + 1 entries.
#pragma once

#include <cstdint>

// Lists the open pieces of [x, x + width) and covers them; 0 when nothing
// was open (empty list, row unchanged), else 1.
int CoverSpan(int32_t* list, int32_t* row, int32_t x, int32_t width);
// The same list without changing the row.
int QuerySpan(int32_t* list, int32_t* row, int32_t x, int32_t width);
