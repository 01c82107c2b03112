// Fixtures for films (.mvi): generated frame sequences with their palettes,
// a sound sample, and one tiny film built byte by byte with the little-endian
// writer, its LZW codes written one by one, so that a film writer and reader
// that misread the format the same way cannot hide it. Nothing here uses the
// engine's classes.
#pragma once

#include "tools/fixturegen/DataSet.h"
#include "tools/fixturegen/DisplayFixtures.h"

#include <cstdint>
#include <functional>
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

// A film built byte by byte, without the engine's coder: the palette
// (variant 0; in half-width mode followed by a blend table that repeats the
// left pixel, entry (i, j) = i), the first picture as a key frame whose LZW
// block codes every pixel as its own byte code (the code widths and clears
// placed by the writer's rules), the later pictures as change frames (the
// changed pixels coded the same way, the mask stored raw; a picture without
// changes is the head alone) and, when asked, seconds of stereo sound: the
// left and right chunk of second k placed before the first picture due
// after k - 0.5 s (never before the first picture). With a key interval n,
// the pictures in the frame slots n, 2n, 3n, ... (the palette chunk holds
// slot 0) are key frames too, where the recorder's countdown puts them: a
// whole frame at least every n slots. The pictures are FilmPicture (stored
// size, time t) of the seed, or picture (stored size, time t) when it is
// given. FrameLimit is the chunk count, SoundChunkCount the sound chunks,
// HasSound 1 with sound.
struct FilmBuildSpec {
    int32_t width = 160;  // the film's Width (stored pictures half of it in half-width mode)
    int32_t height = 120;
    bool halfWidth = false;
    int32_t frameRate = 15;
    int32_t frames = 15;
    int32_t soundSeconds = 0;
    uint32_t seed = 1;
    // 0: the first picture is the only key frame.
    int32_t keyInterval = 0;
    std::function<Picture8(int32_t width, int32_t height, int32_t t)> picture;
};
std::vector<uint8_t> BuildFilm(const FilmBuildSpec& spec);
// A film that the full-screen player shows: 640 x 240 at half width, with a
// key frame at least every second. The player drops a picture that comes
// late and then skips change frames until the next key frame, so a film
// with one key frame would stand still for the rest of its length after
// one late picture; with a key frame a second it moves again within one.
// The small animations step through every chunk and need none.
FilmBuildSpec ScreenFilmSpec(int32_t frames, uint32_t seed);
// The samples of second k of a film's sound: 22050 signed bytes of the
// channel (0 left, 1 right).
std::vector<uint8_t> BuiltFilmSound(int32_t second, int channel);
// An LZW block of the bytes coding each byte as its own code.
std::vector<uint8_t> LiteralLzwBlock(const std::vector<uint8_t>& bytes);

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
