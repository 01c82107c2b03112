// A shading table: 32 light levels of one row each, a row holding one entry
// per palette colour. Level 0 belongs to the least light (in a fog table the
// fog colour), level 31 to full light.
//
// Type 0 tables hold 8-bit palette indices (rows of 256 bytes); types 1 and 2
// hold 15-bit 5:5:5 and 16-bit 5:6:5 pixels (rows of 512 bytes, entry c the
// little-endian word at 2c); type 3 is the empty table of the default
// constructor. The drawers index the level block as one contiguous array,
// row 0's address + L * rowSize + entry.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "base/persistence/PersistentObject.h"
#include "base/persistence/ByteArray.h"
#include "display/canvas/Palette.h"

class ShadeTable_3D : public TaggedObject {
public:
    static constexpr uint16_t kClassTag = 2050;
    static constexpr int kLevels = 32;
    static constexpr int kPaletteBytes = 768;

    // Type 3, no levels, a new empty palette.
    ShadeTable_3D();
    // Type 0, 1 or 2 from a palette, which the table takes over: every level
    // holds full colour (type 0 the identity, types 1 and 2 the palette's 15-
    // or 16-bit colours). Any other type gives the empty table.
    ShadeTable_3D(int type, Palette* palette);
    ~ShadeTable_3D() override;

    ShadeTable_3D(const ShadeTable_3D&) = delete;
    ShadeTable_3D& operator=(const ShadeTable_3D&) = delete;

    int32_t RowSize() const { return rowSize_; }
    int32_t TableType() const { return tableType_; }
    const uint8_t* LevelData() const { return levels_->Data(); }
    uint8_t* LevelData() { return levels_->Data(); }
    uint32_t LevelBytes() const { return levels_->Size(); }
    const ByteArray& LevelArray() const { return *levels_; }
    // Row L (0..31) as the row table gives it; null when the table has no levels.
    uint8_t* Row(int level) const { return level >= 0 && level < kLevels ? rows_[level] : nullptr; }
    // Entry (L, c): a byte of a type-0 table, a little-endian word otherwise.
    int32_t Entry(int level, int colour) const;

    // A type-0 table with its 32 rows of 256 bytes.
    bool IsDrawable8() const;
    // A type-1 or type-2 table with its 32 rows of 256 words.
    bool IsDrawable16() const;

    // The palette the table was built from (null after DetachPalette).
    Palette* GetPalette() const { return palette_.get(); }
    // Deletes the current palette and takes the new one.
    void SetPalette(Palette* palette);
    // Gives the palette away.
    Palette* DetachPalette();

    // Rebuilds the 32 row addresses from the level block and the row size.
    void RebuildRows();

    // r, g, b in [0, 1) as a pixel of the table's type (0 for types 0 and 3).
    int32_t PackColour(float r, float g, float b) const;
    // Fog from colour F over n steps, brightness x, exponent e.
    void BuildFog(uint8_t fogR, uint8_t fogG, uint8_t fogB, int32_t steps, float brightness, float exponent);
    // Types 1 and 2: a ramp from a dark colour (or a x the colour) up to the
    // colour at level k, then an ease-in to a light colour (or b x the colour).
    void BuildRamp(const uint8_t (&dark)[3], float darkFactor, const uint8_t (&light)[3], float lightFactor,
                   int32_t split);
    // Types 1 and 2: the levels follow a curve drawn in a PCX picture (see
    // the .cpp), from the colour (r, g, b) / 256 at no light to the palette
    // colour x scale / 256 at the curve's value 1. A picture whose graph has
    // no width or height leaves the table unchanged.
    void BuildFromPicture(float r, float g, float b, const char* pictureName, float scale);
    // The source path's name without its last three characters, then "s08",
    // "s15" or "s16" by type, then the source extension.
    void MakeFileName(const char* sourcePath, std::string& out) const;

    // The record: rowSize, tableType, the palette record (0, 256, 768 bytes
    // of RGB) and the level block. Read checks the row size against the type
    // and the level block against 32 rows, and leaves the table unchanged
    // when they disagree.
    int Read(File& file) override;
    int Write(File& file) override;
    int TaggedRead(File& file) override;
    int TaggedWrite(File& file) override;

private:
    void SetEntry(int level, int colour, int32_t value);

    int32_t rowSize_ = 0;
    std::unique_ptr<ByteArray> levels_;  // never null
    std::array<uint8_t*, kLevels> rows_{};
    std::unique_ptr<Palette> palette_;
    int32_t tableType_ = 3;
};
