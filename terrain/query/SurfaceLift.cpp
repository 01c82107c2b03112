/*
 * Lift records: Set fills the cell and the new bytes; ApplyList saves each addressed byte and
 * writes the new one; RestoreList writes the saved bytes back.
 */
#include "terrain/query/SurfaceLift.h"

#include "engine3d/math/SOB_TerrainReference.h"

void SurfaceLift::Set(const SOB_TerrainReference& cell, uint8_t newHeightByte, uint8_t newShadeByte)
{
    x = cell.refx;
    y = cell.refy;
    newHeight = newHeightByte;
    newShade = newShadeByte;
}

void SurfaceLift::ApplyList(SurfaceLift* records, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        SurfaceLift& r = records[i];
        // The byte is saved before it is overwritten, so a later record of the same cell saves
        // this record's new byte.
        r.savedHeight = *r.heightAddress;
        *r.heightAddress = r.newHeight;
        r.savedShade = *r.shadeAddress;
        *r.shadeAddress = r.newShade;
    }
}

void SurfaceLift::RestoreList(SurfaceLift* records, int32_t count)
{
    for (int32_t i = count - 1; i >= 0; --i) {
        SurfaceLift& r = records[i];
        *r.heightAddress = r.savedHeight;
        *r.shadeAddress = r.savedShade;
    }
}
