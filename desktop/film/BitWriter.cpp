/*
 * Packs bits into a byte buffer that doubles when full. PutBit ORs each 1 into current_ at mask_
 * and shifts the mask right, and StoreByte stores the byte once all eight positions are used.
 * PutBits and Align are loops over PutBit. Take copies only the stored bytes, so callers align to
 * 8 first.
 */
#include "desktop/film/BitWriter.h"

#include <cstring>
#include <new>

BitWriter::BitWriter() : buffer_(InitialBytes, InitialBytes)
{
}

void BitWriter::StoreByte()
{
    // The buffer doubles when full, so a long stream costs few copies.
    if (static_cast<std::uint32_t>(byteIndex_) >= buffer_.Size() && buffer_.Resize(buffer_.Size() * 2) == nullptr)
        throw std::bad_alloc();
    buffer_.Data()[byteIndex_++] = current_;
    current_ = 0;
    mask_ = 0x80;
}

void BitWriter::PutBit(int bit)
{
    if (bit != 0)
        current_ |= mask_;
    mask_ >>= 1;
    ++bitCount_;
    if (mask_ == 0)
        StoreByte();
}

void BitWriter::PutBits(std::uint32_t value, int n)
{
    for (int i = n - 1; i >= 0; --i)
        PutBit(static_cast<int>((value >> i) & 1u));
}

void BitWriter::Align(int n)
{
    // Align(8) after 13 bits writes 3 zero bits, which stores the second byte.
    while (bitCount_ % n != 0)
        PutBit(0);
}

std::unique_ptr<ByteArray> BitWriter::Take() const
{
    auto bytes = std::make_unique<ByteArray>(static_cast<std::uint32_t>(byteIndex_), ByteArray::DefaultStep);
    if (byteIndex_ > 0)
        std::memcpy(bytes->Data(), buffer_.Data(), static_cast<std::size_t>(byteIndex_));
    return bytes;
}

void BitWriter::Reset()
{
    current_ = 0;
    mask_ = 0x80;
    byteIndex_ = 0;
    bitCount_ = 0;
}
