// The film's LZW code: compresses byte runs into LZW blocks and decodes them.
//
// A block is two little-endian words, the block length minus 16 (not read)
// and the number of bytes it decodes to (rawLength), then the code stream.
// Codes are 9 to 15 bits wide, written most significant bit first into bytes
// filled from bit 7 down. Stream codes: 0 widen (the next code is one bit
// wider), 1 clear (back to 9 bits and dictionary code 259), 2 end, 3..258
// the bytes 0..255, 259 and above the dictionary strings in the order they
// were made. After codes 0, 1 and 2 the stream is padded with zero bits to
// the next byte. The first code, and the first after a clear, is a byte;
// every later code makes a new string: the previous code's string plus the
// first byte of this one (a code equal to the next free one stands for the
// previous string plus its own first byte).
//
// All codecs share one dictionary of 35023 entries: the first live codec
// allocates it, the last one frees it. The encoder uses it as a hash table
// over (prefix, byte); the decoder as an array indexed by code. Encoding and
// decoding never interleave within one call.
#pragma once

#include "base/persistence/ByteArray.h"

#include <cstdint>
#include <memory>

class LzwCodec {
public:
    static constexpr std::int32_t DictionarySize = 35023;
    static constexpr std::int32_t FirstCode = 259;
    static constexpr std::int32_t CodeWiden = 0;
    static constexpr std::int32_t CodeClear = 1;
    static constexpr std::int32_t CodeEnd = 2;
    static constexpr std::int32_t ByteCodeBase = 3;
    static constexpr std::uint32_t BlockHeadSize = 8;

    // State of the shared dictionary.
    static constexpr std::int32_t StateNone = 0;
    static constexpr std::int32_t StateEncoding = 1;
    static constexpr std::int32_t StateDecoding = 2;

    LzwCodec();
    ~LzwCodec();
    LzwCodec(const LzwCodec&) = delete;
    LzwCodec& operator=(const LzwCodec&) = delete;

    // One LZW block of length bytes of the source from start on (the caller
    // keeps start + length within the source).
    std::unique_ptr<ByteArray> Encode(const ByteArray& source, std::uint32_t start, std::uint32_t length);
    std::unique_ptr<ByteArray> Encode(const std::uint8_t* bytes, std::uint32_t length);

    // Decodes a block of blockSize bytes into the destination. The output
    // stops at rawLength and at destinationSize: a stream that would write
    // past either, holds a code above the next free one, starts (or restarts
    // after a clear) with anything but a byte, or ends before its end code is
    // rejected (false). The original trusted the stream and wrote whatever it
    // said. A block of rawLength 0 decodes to nothing without its stream being
    // read (the encoder writes no codes for an empty run). produced receives
    // the bytes written, which is rawLength for a sound stream.
    bool Decode(const std::uint8_t* block, std::uint32_t blockSize, std::uint8_t* destination,
                std::uint32_t destinationSize, std::uint32_t* produced = nullptr);
    // Resizes the array to the block's rawLength, then decodes into it. A
    // rawLength above the limit is rejected before anything is allocated.
    bool DecodeToArray(const std::uint8_t* block, std::uint32_t blockSize, ByteArray& array, std::uint32_t limit);

    // Every slot empty, 9-bit codes, next code 259.
    void ResetEncoder();
    // The 256 byte entries, unless the dictionary already holds them.
    void PrepareDecoder();

    // The rawLength word of a block of at least 8 bytes (0 for a shorter one).
    static std::uint32_t RawLength(const std::uint8_t* block, std::uint32_t blockSize);

    // For tests: the live codecs, whether the dictionary exists, its state.
    static std::int32_t LiveCount();
    static bool DictionaryAllocated();
    static std::int32_t State();

    std::int32_t NextCode() const { return nextCode_; }
    std::int32_t CodeWidth() const { return codeWidth_; }
    std::int32_t MaxCode() const { return maxCode_; }

private:
    std::int32_t nextCode_ = FirstCode;
    std::int32_t codeWidth_ = 9;
    std::int32_t maxCode_ = 511;
};
