// IFF pictures of the kind setup's picture loader reads: a FORM of chunks
// (a 4-byte tag, a big-endian 32-bit length, the data and a fill byte after
// odd data), BMHD with a big-endian width and height and the compression at
// data byte 10, CMAP with 256 colours of red, green, blue, and BODY with one
// byte per pixel, raw or packed with ByteRun1. Built byte by byte here,
// without the loader, so that the two cannot agree on a wrong format.
#pragma once

#include "tools/fixturegen/DisplayFixtures.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fixturegen {

enum class IffPacking {
    Raw,         // compression 0: the rows as they are
    RowByRow,    // ByteRun1, each row packed on its own
    Stream,      // ByteRun1 over all rows at once: runs cross the rows' ends
};

struct IffChunk {
    std::string tag;
    std::vector<uint8_t> data;
};

// The BMHD data (20 bytes): width, height, position 0, 8 planes, no
// masking, the compression, transparent colour 0, aspect 1:1, page size.
std::vector<uint8_t> IffBitmapHeader(int32_t width, int32_t height, int compression);
// ByteRun1 of the bytes: repeat runs of 3 to 128 equal bytes, literal runs
// of up to 128 others.
std::vector<uint8_t> ByteRun1(const uint8_t* bytes, size_t count);
// The BODY data of the picture packed the given way; with padRows, every
// odd row gets a fill byte (value 0) first, as some writers do.
std::vector<uint8_t> IffBody(const Picture8& picture, IffPacking packing, bool padRows = false);
// The FORM "PBM " holding the chunks in order.
std::vector<uint8_t> IffForm(const std::vector<IffChunk>& chunks);
// A whole picture: BMHD, CMAP of rgb (768 bytes), BODY.
std::vector<uint8_t> IffPictureFile(const Picture8& picture, const std::vector<uint8_t>& rgb, IffPacking packing);

} // namespace fixturegen
