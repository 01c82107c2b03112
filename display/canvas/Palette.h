// 256 RGB colours for 8-bit pictures, and the same colours as 15-bit (5-5-5)
// or 16-bit (5-6-5) pixel values.
//
// The .pal record is 772 bytes: a 16-bit 0, a 16-bit 256 (both ignored when
// read), then 256 x (red, green, blue), one byte each. Every change of the
// colours marks the 16-bit table out of date, so that the next ConvertTo
// rebuilds it.
#pragma once

#include "base/persistence/PersistentObject.h"

#include <cstdint>

class Palette : public PersistentObject {
public:
    static constexpr int RecordSize = 772;

    // Writes count entries, 6 bits per component (each byte divided by 4),
    // to the hardware colour table from index first on. The video driver
    // installs it; without one Apply does nothing.
    using DacRangeWriter = void (*)(int first, int count, const std::uint8_t* rgb);
    static void SetDacRangeWriter(DacRangeWriter writer);

    Palette();
    ~Palette() override;
    Palette(const Palette&) = delete;
    Palette& operator=(const Palette&) = delete;

    // index is taken as 16-bit unsigned; an index beyond 255 changes nothing.
    void SetColour(int index, int r, int g, int b);
    void GetColour(int index, std::uint8_t rgb[3]) const;
    // count entries of source from sourceIndex on to this palette from
    // targetIndex on; the 16-bit table's format is left as it is. Entries
    // outside 0..255 on either side are not copied.
    void CopyRange(const Palette& source, int sourceIndex, int count, int targetIndex);
    void CopyFrom(const Palette& other);
    Palette* Clone() const;
    void SetAllUsable();
    void ClearAllUsable();
    void SetUsable(int index, std::int32_t flag);
    std::int32_t Usable(int index) const;
    void Apply() const;
    // Builds the 16-bit table for format 15 or 16 (nothing for another
    // format or when it is already built for the format).
    void ConvertTo(int format);
    std::int32_t Colour16Format() const { return colour16Format_; }
    // Entry of the 16-bit table (valid when Colour16Format is not 0).
    std::uint16_t Colour16(int index) const { return colour16_[index & 0xFF]; }
    const std::uint16_t* Colour16Table() const { return colour16_; }
    const std::uint8_t* Rgb() const { return rgb_; }

    // The index of the nearest usable entry (lowest index among equals, 0
    // when none is usable); the tolerance has no effect.
    int FindNearest(const std::uint8_t rgb[3], int tolerance = 0) const;
    // The nearest usable entry to the average of entries a and b.
    int FindNearestMix(int a, int b) const;
    static float ColourDistance(const std::uint8_t p[3], const std::uint8_t q[3]);
    void SortByNearestChain();
    // A new palette (owned by the caller) with the same colours in which one
    // representative of each run of similar colours is usable.
    Palette* Reduce(float threshold) const;

    int Lock();
    int Unlock();

    int Read(File& file) override;
    int Write(File& file) override;

private:
    int FindNearestTo(float r, float g, float b) const;

    std::uint16_t* colour16_ = nullptr; // 256 entries, memory manager
    std::int32_t colour16Format_ = 0;
    std::uint8_t* rgb_ = nullptr;       // 768 bytes, memory manager
    std::int32_t* usable_ = nullptr;    // 256 flags
};
