// Writes bits most significant first into bytes that fill from bit 7 down to
// bit 0: the bit order of the film's LZW code streams.
#pragma once

#include "base/persistence/ByteArray.h"

#include <cstdint>
#include <memory>

class BitWriter {
public:
    static constexpr std::uint32_t InitialBytes = 4096;

    BitWriter();

    void PutBit(int bit);
    // The low n bits of the value (n at most 32), most significant first.
    void PutBits(std::uint32_t value, int n);
    // Zero bits until the bit count is a multiple of n.
    void Align(int n);
    // A new array holding exactly the completed bytes (a partial byte is left
    // out: callers align first).
    std::unique_ptr<ByteArray> Take() const;
    // Empty again, at bit 7 of byte 0.
    void Reset();

    std::int32_t BitCount() const { return bitCount_; }
    std::int32_t ByteCount() const { return byteIndex_; }

private:
    void StoreByte();

    std::uint8_t current_ = 0;
    std::uint8_t mask_ = 0x80;
    std::int32_t byteIndex_ = 0;
    std::int32_t bitCount_ = 0;
    ByteArray buffer_;
};
