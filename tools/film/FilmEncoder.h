// Making a whole film file from pictures with the desktop's film recorder,
// and what the recorder leaves to its user: the header words it never sets
// and the sound chunks.
//
// Chunk order: the palette, the first picture, then the pictures in turn;
// a picture whose palette differs from the one before gets a palette chunk
// in front of it. Sound comes as pairs of chunks (kind 3 then 4, one second
// of the left and right channel), each pair placed before the first picture
// or palette that is due after it (pair k is due at k - 0.5 seconds), but
// never before the first picture, which the recorder always codes whole as
// chunk 1. Header: FrameRate and HalfWidth as asked, FrameLimit the chunk
// count (a looping animation runs to the last chunk), SoundChunkCount the
// sound chunks, HasSound 1 when there are any; words 0, 1, 10, 11 stay 1,
// 0, 0, 0.
#pragma once

#include "desktop/film/MovieRecorder.h"

#include <cstdint>
#include <string>
#include <vector>

class Canvas;
class Palette;
class SoundSample;

namespace filmtool {

struct SourcePicture {
    Canvas* canvas = nullptr;
    const Palette* palette = nullptr;
};

struct EncodeSettings {
    std::int32_t frameRate = 15;
    bool halfWidth = false;
    // A whole frame at least every n chunks; 0: none forced.
    std::uint32_t keyInterval = 0;
    // Palette reduction (0 or less: none); the recorder's default.
    float reduceThreshold = 3.0f;
    // Mono, 22050 Hz: its samples go to both channels.
    const SoundSample* sound = nullptr;
};

// The recorder with sound chunks.
class FilmEncoder : public MovieRecorder {
public:
    // Fills the next chunk with one second of one channel (kind 3 or 4) and
    // writes its bytes. 0 when the table is full or the write failed.
    int AddSoundChunk(File& file, std::int32_t kind, const std::int8_t* samples, std::uint32_t count);
};

// Writes the film; false with a message when it cannot (no pictures,
// pictures of different sizes, a sound sample not at 22050 Hz, a size the
// format cannot hold, a failed write).
bool WriteFilm(const char* name, const std::vector<SourcePicture>& pictures, const EncodeSettings& settings,
               std::string* error);

} // namespace filmtool
