// The 256 x 256 table of palette indices that doubles a half-width picture:
// entry (i, j), byte i x 256 + j, is the colour put between neighbouring
// pixels of indices i and j (and the colour a halving puts in place of such a
// pair). A table built from a palette is symmetric.
//
// The persistent record is the 65536 bytes alone.
#pragma once

#include "base/persistence/PersistentObject.h"

#include <cstdint>
#include <memory>

class Palette;

class BlendTable : public PersistentObject {
public:
    static constexpr std::uint32_t Size = 65536;

    // Every entry 0.
    BlendTable();
    // Built from the palette (Build).
    explicit BlendTable(const Palette& palette);
    ~BlendTable() override;
    BlendTable(const BlendTable&) = delete;
    BlendTable& operator=(const BlendTable&) = delete;

    // Entries (i, j) and (j, i) := the usable palette entry nearest to the
    // mean of colours i and j (Palette::FindNearestMix).
    void Build(const Palette& palette);
    std::unique_ptr<BlendTable> Clone() const;
    void CopyFrom(const BlendTable& other);
    // The 65536 bytes from a payload (a film's palette chunk).
    void CopyFrom(const std::uint8_t* bytes);

    std::uint8_t At(int i, int j) const { return bytes_[(static_cast<std::uint32_t>(i & 0xFF) << 8) | (j & 0xFF)]; }
    const std::uint8_t* Data() const { return bytes_.get(); }
    std::uint8_t* Data() { return bytes_.get(); }

    int Read(File& file) override;
    int Write(File& file) override;

private:
    std::unique_ptr<std::uint8_t[]> bytes_;
};
