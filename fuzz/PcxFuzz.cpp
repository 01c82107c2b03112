// Reads a PCX picture from arbitrary bytes (as a file and as a record with
// its length in a stream) and writes it again: dimensions and run lengths
// must be checked against the data.
#include "base/persistence/ByteArray.h"
#include "display/canvas/Canvas.h"
#include "display/canvas/PixelBuffer.h"
#include "display/images/PcxPicture.h"
#include "display/images/PcxRleCodec.h"
#include "fuzz/FuzzInput.h"

#include <cstring>
#include <vector>

int FuzzOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzinput::ScratchInput input("pcx", data, size);
    if (!input)
        return 0;
    PcxPicture picture;
    if (picture.LoadFile(input.Path()) == 1) {
        picture.GetCanvas()->FillRect(1, 1, 3, 3, 7);
        const std::vector<std::uint8_t> again = picture.Encode();
        PcxPicture second;
        second.Decode(again.data(), again.size());
    }
    // The same bytes as a stream record: the first four bytes are the length.
    picture.Read(input.Open());
    // The codec's own record.
    PcxRleCodec codec;
    ByteArray record;
    if (record.Resize(static_cast<std::uint32_t>(size)) != nullptr)
        std::memcpy(record.Data(), data, size);
    ByteArray out;
    codec.DecodeToBuffer(record, out);
    return 0;
}
