// The run-length coding of PCX pictures.
//
// Each line is coded by itself: a run of equal bytes is cut into pieces of at
// most 63; a piece of n bytes of value v is written as 0xC0 + n and v, except
// that a single byte below 0xC0 is written as itself. Decoding: a byte with
// both top bits set repeats the next byte (b & 0x3F) times; any other byte is
// one pixel.
//
// The working record is the 32-bit number of encoded bytes + 8, the 32-bit
// number of pixels, then the encoded bytes, little-endian.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class ByteArray;

class PcxRleCodec {
public:
    virtual ~PcxRleCodec() = default;

    // A new byte array (owned by the caller) holding the record of the width
    // x height pixels, line by line.
    virtual std::unique_ptr<ByteArray> Encode(const std::uint8_t* pixels, std::int32_t width, std::int32_t height);
    // Sizes target to the record's pixel count and decodes into it; false
    // (target unchanged) for a record that does not hold its own header and
    // bytes, or that claims more pixels than its bytes can give.
    virtual bool DecodeToBuffer(const ByteArray& source, ByteArray& target);
    // Decodes the record's bytes into target, which holds the record's number
    // of pixels; the number of pixels produced.
    virtual std::int64_t Decode(const ByteArray& record, std::uint8_t* target);

    // The coding of one line, appended to out.
    static void EncodeLine(const std::uint8_t* line, std::int32_t width, std::vector<std::uint8_t>& out);
    // Decodes the encoded bytes until they end or pixels have been produced;
    // the number produced. A repeat byte at the very end (its value missing)
    // produces nothing, and a run that would pass the end of the target is
    // cut there.
    static std::int64_t DecodeBytes(const std::uint8_t* data, std::size_t size, std::uint8_t* target,
                                    std::int64_t pixels);
};
