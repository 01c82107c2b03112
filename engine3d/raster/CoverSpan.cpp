/*
 * Both calls pass the span to SpanMask::CoverRow; only its last flag, covering the listed pieces,
 * differs.
 */
#include "engine3d/raster/CoverSpan.h"

#include "display/canvas/SpanMask.h"

int CoverSpan(int32_t* list, int32_t* row, int32_t x, int32_t width)
{
    return SpanMask::CoverRow(list, row, x, width, true);
}

int QuerySpan(int32_t* list, int32_t* row, int32_t x, int32_t width)
{
    return SpanMask::CoverRow(list, row, x, width, false);
}
