// Fixtures for films (.mvi): generated frame sequences with their palettes,
// a sound sample, and one tiny film built byte by byte with the little-endian
// writer, its LZW codes written one by one, so that a film writer and reader
// that misread the format the same way cannot hide it. Nothing here uses the
// engine's classes.
#pragma once

#include "tools/fixturegen/DataSet.h"
#include "tools/fixturegen/DisplayFixtures.h"

#include <cstdint>
#include <vector>

namespace fixturegen {

// 256 colours as 768 bytes (red, green, blue), each component a multiple of
// 4, so that they survive the film's 6-bit palettes unchanged, and all 256
// different in 6 bits. Variant 0 and 1 differ in every entry.
std::vector<uint8_t> FilmPalette(int variant);

// One frame of a generated film and the variant of its palette.
struct FilmFrame {
    Picture8 picture;
    int palette = 0;
};

// The picture at time t: a tiled background, three rectangles and a disc
// moving across it, wrapping at the edges.
Picture8 FilmPicture(int32_t width, int32_t height, int32_t t, uint32_t seed);

// count frames: the shapes move one step a frame, stand still for four
// frames from count / 3 on (the still stretch) and move again; from
// 2 x count / 3 on (when count is at least 6) palette variant 1 replaces
// variant 0.
std::vector<FilmFrame> FilmSequence(int32_t width, int32_t height, int32_t count, uint32_t seed);

// A sound sample record (.pcm) of seconds x 22050 unsigned 8-bit samples at
// 22050 Hz: a rising and falling tone.
std::vector<uint8_t> FilmSoundSample(double seconds);

// The demo film material: films\<name>\frameNNN.pcx for the sequences
// "swim" (320 x 200, 45 frames) and "half" (320 x 200, 30 frames, for a
// half-width film), and films\swim.pcm (3 seconds).
DataSet FilmDataSet();

// A film of an 8 x 2 picture in three chunks, every byte written here:
//   chunk 0: palette variant 0 (768 bytes);
//   chunk 1: the key frame 1 1 1 1 2 1 1 1 / 3 3 3 3 3 3 3 3, one LZW block
//            of the codes 4 259 4 5 260 6 264 265 264 2 at 9 bits;
//   chunk 2: a change setting pixels 8..13 to 7: the pixel block of the
//            codes 10 259 260 2, the raw mask 00 FC FF.
// Width 8, Height 2, FrameRate 15, FrameLimit 3, no sound, not half width.
struct HandBuiltFilm {
    std::vector<uint8_t> bytes;
    Picture8 keyFrame;
    Picture8 changeFrame;
    std::vector<uint8_t> rgb;
    // Offsets in the file of the three payloads.
    uint32_t paletteOffset, keyOffset, changeOffset;
    uint32_t keySize, changeSize;
};
HandBuiltFilm MakeHandBuiltFilm();

// Codes written most significant bit first into bytes filled from bit 7
// down, each at its own width; Align pads with zero bits to a byte.
class CodePacker {
public:
    void Put(uint32_t code, int width);
    void Align();
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
    int used_ = 8; // bits used of the last byte
};

} // namespace fixturegen
