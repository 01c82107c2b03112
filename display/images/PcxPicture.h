// An 8-bit PCX picture (version 5, one plane, 8 bits per pixel, run-length
// coded, 256 colours at the end of the file) with a pixel buffer, a canvas
// over it and a palette.
//
// The file is the 128-byte header, the run-length data of height lines of
// width pixels, the byte 12 and 768 palette bytes (red, green, blue of
// entries 0 to 255). Reading takes width = xmax - xmin + 1 and height = ymax -
// ymin + 1, the data between the header and the last 769 bytes, and the
// palette from the last 768 bytes; the other header fields are not looked at.
// A file too short for a header and a palette, with no pixels, or whose data
// does not fill its declared pixels is refused: the picture is left empty.
#pragma once

#include "base/persistence/PersistentObject.h"

#include <cstdint>
#include <vector>

class Canvas;
class Palette;
class PixelBuffer;

class PcxPicture : public PersistentObject {
public:
    static constexpr int HeaderSize = 128;
    static constexpr int PaletteMarker = 12;

    PcxPicture();
    ~PcxPicture() override;
    PcxPicture(const PcxPicture&) = delete;
    PcxPicture& operator=(const PcxPicture&) = delete;

    // Destroys canvas, buffer and palette.
    void Clear();

    // Replaces the picture by the file (found through the search path; a
    // missing file is fatal). 1 on success; 0 for a refused file, which
    // leaves the picture empty.
    int LoadFile(const char* name);
    // Creates the file in the current directory (fatal when it cannot be
    // created) and writes the picture; 0 for an empty picture (nothing is
    // created then).
    int SaveFile(const char* name);
    int Load(const char* name) override { return LoadFile(name); }
    int Save(const char* name) override { return SaveFile(name); }

    // From an open file: a 32-bit length, then that many bytes of PCX file.
    int Read(File& file) override;
    // The 32-bit length, then the bytes SaveFile writes.
    int Write(File& file) override;

    // Sets the header to the written values for the current buffer.
    void FillHeader();

    // The picture as the bytes of a PCX file (empty for an empty picture).
    std::vector<std::uint8_t> Encode();
    // Replaces the picture by the PCX file bytes; 0 when refused.
    int Decode(const std::uint8_t* bytes, std::size_t size);

    Palette* GetPalette() const { return palette_; }
    PixelBuffer* GetBuffer() const { return buffer_; }
    Canvas* GetCanvas() const { return canvas_; }
    const std::uint8_t* Header() const { return header_; }
    std::int32_t Width() const;
    std::int32_t Height() const;

    // Takes over a buffer and a palette (for pictures made in memory); a
    // canvas over the whole buffer is made.
    void Adopt(PixelBuffer* buffer, Palette* palette);

private:
    Palette* palette_ = nullptr;
    PixelBuffer* buffer_ = nullptr;
    Canvas* canvas_ = nullptr;
    std::uint8_t header_[HeaderSize] = {};
};
