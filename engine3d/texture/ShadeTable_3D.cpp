#include "engine3d/texture/ShadeTable_3D.h"

#include <cmath>
#include <cstring>

#include "base/files/File.h"
#include "engine3d/math/FloatToInt.h"

namespace {

int32_t RowSizeOfType(int32_t type)
{
    return type == 0 ? 256 : (type == 1 || type == 2) ? 512 : 0;
}

// The palette's colour as a 15- (format 15) or 16-bit (format 16) pixel.
uint16_t Colour16(const uint8_t* rgb, int format)
{
    const uint32_t r = rgb[0], g = rgb[1], b = rgb[2];
    if (format == 15)
        return static_cast<uint16_t>((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
    return static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}

} // namespace

ShadeTable_3D::ShadeTable_3D() : levels_(std::make_unique<ByteArray>()) {}

ShadeTable_3D::ShadeTable_3D(int type, const uint8_t (&rgb)[kPaletteBytes]) : levels_(std::make_unique<ByteArray>())
{
    std::memcpy(palette_.data(), rgb, kPaletteBytes);
    if (type < 0 || type > 2)
        return;
    tableType_ = type;
    rowSize_ = RowSizeOfType(type);
    levels_ = std::make_unique<ByteArray>(static_cast<uint32_t>(kLevels * rowSize_), ByteArray::DefaultStep);
    RebuildRows();
    for (int level = 0; level < kLevels; ++level) {
        for (int c = 0; c < 256; ++c)
            SetEntry(level, c, type == 0 ? c : Colour16(&palette_[3 * c], type == 1 ? 15 : 16));
    }
}

ShadeTable_3D::~ShadeTable_3D() = default;

void ShadeTable_3D::RebuildRows()
{
    rows_.fill(nullptr);
    if (rowSize_ <= 0 || levels_->Size() < static_cast<uint32_t>(kLevels * rowSize_))
        return;
    for (int level = 0; level < kLevels; ++level)
        rows_[level] = levels_->Data() + level * rowSize_;
}

bool ShadeTable_3D::IsDrawable8() const
{
    return tableType_ == 0 && rowSize_ == 256 && levels_->Size() >= 256u * kLevels;
}

bool ShadeTable_3D::IsDrawable16() const
{
    return (tableType_ == 1 || tableType_ == 2) && rowSize_ == 512 && levels_->Size() >= 512u * kLevels;
}

int32_t ShadeTable_3D::Entry(int level, int colour) const
{
    const uint8_t* row = Row(level);
    if (row == nullptr || colour < 0 || colour > 255)
        return 0;
    if (tableType_ == 0)
        return row[colour];
    return row[2 * colour] | row[2 * colour + 1] << 8;
}

void ShadeTable_3D::SetEntry(int level, int colour, int32_t value)
{
    uint8_t* row = Row(level);
    if (row == nullptr)
        return;
    if (tableType_ == 0) {
        row[colour] = static_cast<uint8_t>(value);
    } else {
        row[2 * colour] = static_cast<uint8_t>(value);
        row[2 * colour + 1] = static_cast<uint8_t>(value >> 8);
    }
}

int32_t ShadeTable_3D::PackColour(float r, float g, float b) const
{
    // A component not below 1.0 becomes 0.99 (the comparison is made so that a
    // value that is not a number counts as not below 1.0), a negative one 0.
    float c[3] = {r, g, b};
    for (float& v : c) {
        if (!(v < 1.0f))
            v = 0.99f;
        else if (v < 0.0f)
            v = 0.0f;
    }
    if (tableType_ == 1)
        return TruncateToInt(c[0] * 32.0f) << 10 | TruncateToInt(c[1] * 32.0f) << 5 | TruncateToInt(c[2] * 32.0f);
    if (tableType_ == 2)
        return TruncateToInt(c[0] * 32.0f) << 11 | TruncateToInt(c[1] * 64.0f) << 5 | TruncateToInt(c[2] * 32.0f);
    return 0;
}

void ShadeTable_3D::BuildFog(uint8_t fogR, uint8_t fogG, uint8_t fogB, int32_t steps, float brightness,
                             float exponent)
{
    const float fog[3] = {static_cast<float>(fogR), static_cast<float>(fogG), static_cast<float>(fogB)};
    if (tableType_ == 0) {
        if (!IsDrawable8())
            return;
        // The index found last is kept when no colour is near enough.
        int found = 0;
        for (int i = 0; i < 256; ++i) {
            const uint8_t* c = &palette_[3 * i];
            float current[3], step[3];
            for (int k = 0; k < 3; ++k) {
                current[k] = fog[k];
                step[k] = (static_cast<float>(c[k]) - fog[k]) / static_cast<float>(steps);
            }
            for (int level = 0; level < kLevels; ++level) {
                float best = 200.0f;
                for (int candidate = 1; candidate < 256; ++candidate) {
                    const uint8_t* p = &palette_[3 * candidate];
                    float d = 0.0f;
                    for (int k = 0; k < 3; ++k) {
                        const float e = static_cast<float>(p[k]) - current[k];
                        d += e * e;
                    }
                    if (d < best) {
                        best = d;
                        found = candidate;
                    }
                }
                SetEntry(level, i, found);
                if (level == 30) {
                    for (int k = 0; k < 3; ++k)
                        current[k] = static_cast<float>(c[k]);
                } else {
                    for (int k = 0; k < 3; ++k)
                        current[k] += step[k];
                }
            }
        }
        return;
    }
    if (!IsDrawable16())
        return;
    const float t0 = static_cast<float>(steps - 32) / static_cast<float>(steps);
    const float dt = (1.0f - t0) / 31.0f;
    for (int i = 0; i < 256; ++i) {
        const uint8_t* c = &palette_[3 * i];
        float t = t0;
        for (int level = 0; level < kLevels; ++level) {
            const float f = std::pow(t, exponent);
            float v[3];
            for (int k = 0; k < 3; ++k)
                v[k] = fog[k] + f * (brightness * static_cast<float>(c[k]) - fog[k]);
            SetEntry(level, i, PackColour(v[0], v[1], v[2]));
            t += dt;
        }
    }
}

void ShadeTable_3D::BuildRamp(const uint8_t (&dark)[3], float darkFactor, const uint8_t (&light)[3],
                              float lightFactor, int32_t split)
{
    if (!IsDrawable16() || split < 0 || split > kLevels)
        return;
    for (int i = 0; i < 256; ++i) {
        float w[3], lo[3], hi[3];
        for (int k = 0; k < 3; ++k) {
            w[k] = static_cast<float>(palette_[3 * i + k]) / 256.0f;
            lo[k] = darkFactor != 0.0f ? darkFactor * w[k] : static_cast<float>(dark[k]) / 256.0f;
            hi[k] = lightFactor != 0.0f ? lightFactor * w[k] : static_cast<float>(light[k]) / 256.0f;
        }
        for (int level = 0; level < kLevels; ++level) {
            float v[3];
            if (level < split) {
                for (int k = 0; k < 3; ++k)
                    v[k] = (static_cast<float>(split - level) * lo[k] + static_cast<float>(level) * w[k]) /
                           static_cast<float>(split);
            } else {
                const float f = static_cast<float>(level - split) / static_cast<float>(31 - split);
                for (int k = 0; k < 3; ++k)
                    v[k] = w[k] + (hi[k] - w[k]) * (f * f);
            }
            SetEntry(level, i, PackColour(v[0], v[1], v[2]));
        }
    }
}

void ShadeTable_3D::MakeFileName(const char* sourcePath, std::string& out) const
{
    const std::string path = sourcePath ? sourcePath : "";
    // Drive and directory end at the last separator or drive colon.
    const size_t slash = path.find_last_of("\\/:");
    const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = file.find_last_of('.');
    const std::string name = dot == std::string::npos ? file : file.substr(0, dot);
    const std::string extension = dot == std::string::npos ? std::string() : file.substr(dot);
    out = name.size() > 3 ? name.substr(0, name.size() - 3) : std::string();
    static const char* const kTypeSuffix[] = {"s08", "s15", "s16"};
    if (tableType_ >= 0 && tableType_ <= 2)
        out += kTypeSuffix[tableType_];
    out += extension;
}

int ShadeTable_3D::Read(File& file)
{
    int32_t rowSize = 0, type = 0;
    int16_t first = 0, count = 0;
    std::array<uint8_t, kPaletteBytes> palette{};
    auto levels = std::make_unique<ByteArray>();
    if (!file.ReadInt(rowSize) || !file.ReadInt(type) || !file.ReadShort(first) || !file.ReadShort(count) ||
        !file.ReadBlock(palette.data(), palette.size()))
        return 0;
    // The row size must be the type's and the level block exactly 32 rows of
    // it, or a drawer indexing row 31 would read past the block.
    if (type < 0 || type > 3 || rowSize != RowSizeOfType(type))
        return 0;
    const uint32_t expected = static_cast<uint32_t>(kLevels * rowSize);
    if (!levels->Read(file) || levels->Size() != expected)
        return 0;
    rowSize_ = rowSize;
    tableType_ = type;
    palette_ = palette;
    levels_ = std::move(levels);
    RebuildRows();
    return 1;
}

int ShadeTable_3D::Write(File& file)
{
    int ok = file.WriteInt(rowSize_) & file.WriteInt(tableType_);
    ok &= file.WriteShort(0) & file.WriteShort(256);
    ok &= file.WriteBlock(palette_.data(), palette_.size());
    ok &= levels_->Write(file);
    return ok;
}

int ShadeTable_3D::TaggedRead(File& file)
{
    if (!file.SeekCurrent(2))
        return 0;
    return Read(file);
}

int ShadeTable_3D::TaggedWrite(File& file)
{
    if (!file.WriteShort(kClassTag))
        return 0;
    return Write(file);
}
