// Reads a whole film into memory and applies its chunks one by one, as the
// film tool's decode and info commands and the tests need it: the header
// (which rejects malformed films), the data area, and the current picture
// and palette.
#pragma once

#include "desktop/film/MovieHeader.h"

#include <cstdint>
#include <memory>
#include <vector>

class Canvas;
class DeltaFrameCoder;
class FullFrameCoder;
class Palette;
class PixelBuffer;

namespace filmtool {

class FilmReader {
public:
    FilmReader();
    ~FilmReader();
    FilmReader(const FilmReader&) = delete;
    FilmReader& operator=(const FilmReader&) = delete;

    // false when the file does not exist or the film is rejected.
    bool Open(const char* name);

    const MovieHeader& Header() const { return header_; }
    MovieHeader& Header() { return header_; }
    const std::uint8_t* Payload(std::uint32_t i) const { return data_.data() + header_.Chunk(i).offset; }

    // Applies chunk i: a palette becomes the current palette (and, in a
    // half-width film, the blend table); a picture is decoded into the
    // current frame by its encoding; other chunks change nothing. false when
    // the payload is rejected.
    bool Apply(std::uint32_t i);

    // The stored picture (Width / 2 wide in a half-width film).
    Canvas& Frame() { return *frame_; }
    const Palette& CurrentPalette() const { return header_.GetPalette(); }

private:
    MovieHeader header_;
    std::vector<std::uint8_t> data_;
    std::unique_ptr<PixelBuffer> frameBuffer_;
    std::unique_ptr<Canvas> frame_;
    std::unique_ptr<FullFrameCoder> fullCoder_;
    std::unique_ptr<DeltaFrameCoder> deltaCoder_;
};

} // namespace filmtool
