#include "desktop/film/BlendTable.h"

#include "base/files/File.h"
#include "display/canvas/Palette.h"

#include <cstring>

BlendTable::BlendTable() : bytes_(new std::uint8_t[Size]())
{
}

BlendTable::BlendTable(const Palette& palette) : BlendTable()
{
    Build(palette);
}

BlendTable::~BlendTable() = default;

// Only the lower triangle is searched (j <= i); the mean of i and j is the
// mean of j and i, so the other half is a copy.
void BlendTable::Build(const Palette& palette)
{
    for (int i = 0; i < 256; ++i) {
        for (int j = 0; j <= i; ++j) {
            const auto nearest = static_cast<std::uint8_t>(palette.FindNearestMix(i, j));
            bytes_[(i << 8) | j] = nearest;
            bytes_[(j << 8) | i] = nearest;
        }
    }
}

std::unique_ptr<BlendTable> BlendTable::Clone() const
{
    auto copy = std::make_unique<BlendTable>();
    copy->CopyFrom(*this);
    return copy;
}

void BlendTable::CopyFrom(const BlendTable& other)
{
    CopyFrom(other.Data());
}

void BlendTable::CopyFrom(const std::uint8_t* bytes)
{
    if (bytes != bytes_.get())
        std::memcpy(bytes_.get(), bytes, Size);
}

int BlendTable::Read(File& file)
{
    return file.ReadBlock(bytes_.get(), Size);
}

int BlendTable::Write(File& file)
{
    return file.WriteBlock(bytes_.get(), Size);
}
