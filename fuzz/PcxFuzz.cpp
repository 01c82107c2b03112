// Reads a PCX picture from arbitrary bytes (as a file and as a record with
// its length in a stream) and writes it again: dimensions and run lengths
// must be checked against the data.
#include "base/files/File.h"
#include "base/persistence/ByteArray.h"
#include "display/canvas/Canvas.h"
#include "display/canvas/PixelBuffer.h"
#include "display/images/PcxPicture.h"
#include "display/images/PcxRleCodec.h"
#include "fuzz/DisplayFuzzSupport.h"

#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = displayfuzz::ScratchFile("pcx", data, size);
    if (path.empty())
        return 0;
    PcxPicture picture;
    if (picture.LoadFile(path.c_str()) == 1) {
        picture.GetCanvas()->FillRect(1, 1, 3, 3, 7);
        const std::vector<std::uint8_t> again = picture.Encode();
        PcxPicture second;
        second.Decode(again.data(), again.size());
    }
    // The same bytes as a stream record: the first four bytes are the length.
    File file;
    file.Open(path.c_str());
    picture.Read(file);
    file.Close();
    // The codec's own record.
    PcxRleCodec codec;
    ByteArray record;
    if (record.Resize(static_cast<std::uint32_t>(size)) != nullptr)
        std::memcpy(record.Data(), data, size);
    ByteArray out;
    codec.DecodeToBuffer(record, out);
    std::remove(path.c_str());
    return 0;
}
