// The encodings of the image kinds: run-length lines and compiled stores.
//
// Run-length lines: each of the height lines is a sequence of pairs of
// unsigned 16-bit values (skip, count): skip transparent pixels, then count
// visible ones, whose pixels follow the pair (one byte each for Image_Rle,
// two for Image_Rle16, none for the shapes). A pair with count 0 ends the
// line. A line of width 0 has no pairs.
//
// Compiled stores: for each line, each run of non-zero bytes starting at
// column d is cut into pieces of 4 bytes while at least 4 remain, then one of
// 2 if 2 or 3 remain, then one of 1; each piece is one x86 store of an
// immediate at line pointer + d:
//   4 bytes  C7 47 d8 imm32 (d < 128)     C7 87 d32 imm32
//   2 bytes  66 C7 47 d8 imm16            66 C7 87 d32 imm16
//   1 byte   C6 47 d8 imm8                C6 87 d32 imm8
// Every line ends with 03 F9 (add the pitch to the line pointer), the last
// one with C3 (return) instead. The stores are never executed: drawing walks
// the list and performs each store itself.
#pragma once

#include <cstdint>

class PixelBuffer;

namespace imagecodec {

enum class RunKind {
    Bytes8,   // Image_Rle: one pixel byte per visible pixel
    Shape,    // Image_Shape, Image_Shape16: no pixel data
    Pixels16, // Image_Rle16: two bytes per visible pixel
};

// Bytes of pixel data per visible pixel.
constexpr int DataBytes(RunKind kind)
{
    return kind == RunKind::Bytes8 ? 1 : kind == RunKind::Pixels16 ? 2 : 0;
}

inline std::uint32_t Le16(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8);
}

inline void Store16(std::uint8_t* p, std::uint32_t value)
{
    p[0] = static_cast<std::uint8_t>(value);
    p[1] = static_cast<std::uint8_t>(value >> 8);
}

// Whether size bytes are height well-formed lines of the width: every pair
// lies within the data with its pixels, no pair reaches past the width, and
// every line (of a width above 0) ends with a pair of count 0.
bool ValidateRunLength(const std::uint8_t* data, std::int32_t size, std::int32_t width, std::int32_t height,
                       RunKind kind);

// Encodes the rectangle of the buffer. 8-bit sources (Image_Rle and the two
// shapes, whose mask is any non-zero byte) are read at x in bytes; a 16-bit
// source (Pixels16) is read at x in pixels, lines stepped by the pitch with
// its lowest bit cleared. Pixels outside the buffer count as 0. The result is
// a counted block of exactly the encoded size (null when it is empty or the
// width is beyond what a 16-bit count can hold); size receives its length.
std::uint8_t* EncodeRunLength(const PixelBuffer& buffer, std::int32_t x, std::int32_t y, std::int32_t width,
                              std::int32_t height, RunKind kind, std::int32_t& size);

// Walks the compiled stores of an image of the size. With a destination it
// performs every store (the line pointer starting at destination, pitch
// added at each line end); without one it only checks. false when the list
// is not well formed: an unknown instruction, a store outside 0..width-1, a
// line count other than height, or data beyond the return.
bool WalkCompiled(const std::uint8_t* data, std::int32_t size, std::int32_t width, std::int32_t height,
                  std::uint8_t* destination, std::int32_t pitch);

// Compiles the rectangle of the 8-bit buffer (pixels outside the buffer count
// as 0); null for an image of height 0.
std::uint8_t* EncodeCompiled(const PixelBuffer& buffer, std::int32_t x, std::int32_t y, std::int32_t width,
                             std::int32_t height, std::int32_t& size);

} // namespace imagecodec
