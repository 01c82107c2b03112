// An integer x and y, mostly a cell of the sea-floor map or a reference
// point on it; persistent with class tag 2049.
//
// Record: refx and refy as two little-endian int32 (8 bytes); the tagged
// record puts the 16-bit tag in front (10 bytes).
#pragma once

#include <cstdint>

#include "base/persistence/PersistentObject.h"

class DescriptionReader;

class SOB_TerrainReference : public TaggedObject {
public:
    static constexpr int kClassTag = 2049;

    SOB_TerrainReference() : refx(0), refy(0) {}
    SOB_TerrainReference(int32_t x, int32_t y) : refx(x), refy(y) {}

    // 1 when both integers were transferred; Read changes nothing when the
    // record is cut short.
    int Read(File& file) override;
    int Write(File& file) override;
    // The tag 2049, then Write.
    int TaggedWrite(File& file) override;
    // Skips two bytes without looking at them, then Read.
    int TaggedRead(File& file) override;

    // The integer keys "refx" and "refy" of the reader's current section,
    // with the prefix put in front of both names when one is given (an
    // order's position reads "o2refx"); a missing key repeats the reader's
    // last integer.
    void ReadDescription(DescriptionReader& reader, const char* prefix = "");

    int32_t refx;
    int32_t refy;
};
