// One pending change of a cell's height byte and radar shade byte, laid over
// the maps only while the cockpit's voxel radar draws (SurfaceQuery's lift
// list: AddLift, ApplyLifts, RestoreLifts).
//
// The two addresses point into the height map and the radar shade map of
// the surface whose query filled them; they stay valid while those maps
// exist.
#pragma once

#include <cstdint>

class SOB_TerrainReference;

class SurfaceLift {
public:
    // x, y and the two new bytes; the addresses and saved bytes stay.
    void Set(const SOB_TerrainReference& cell, uint8_t newHeightByte, uint8_t newShadeByte);

    // Every record in list order: saved byte := the byte at the address,
    // which then receives the new one (height, then shade).
    static void ApplyList(SurfaceLift* records, int32_t count);
    // Every record's saved bytes written back, in reverse list order. The
    // original restored in list order as well, so that a cell listed twice
    // kept the first record's new bytes (the second record had saved them);
    // going backwards undoes the application exactly for every list.
    static void RestoreList(SurfaceLift* records, int32_t count);

    uint8_t* heightAddress = nullptr;
    uint8_t* shadeAddress = nullptr;
    uint8_t savedHeight = 0;
    uint8_t newHeight = 0;
    uint8_t savedShade = 0;
    uint8_t newShade = 0;
    int32_t x = 0;
    int32_t y = 0;
};
