/*
 * Builds and stores shading tables with 32 levels, each mapping the 256 palette colours to an
 * 8-bit index (type 0) or a 16-bit colour (types 1 and 2). All levels live in one byte block.
 * RebuildRows points rows_ into that block whenever the block or the row size changes. The Build
 * functions fill every level from the owned palette, packing 16-bit colours through PackColour.
 * Read and Write move the row size, type, palette and block as one record.
 */
#include "engine3d/texture/ShadeTable_3D.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/files/File.h"
#include "display/canvas/PixelBuffer.h"
#include "display/images/PcxPicture.h"
#include "engine3d/math/FloatToInt.h"

namespace {

// Gives the bytes per row: one per colour for type 0, two per colour for types 1 and 2, and 0 for
// any other type.
int32_t RowSizeOfType(int32_t type)
{
    return type == 0 ? 256 : (type == 1 || type == 2) ? 512 : 0;
}

} // namespace

ShadeTable_3D::ShadeTable_3D() : levels_(std::make_unique<ByteArray>()), palette_(std::make_unique<Palette>()) {}

// Takes ownership of the given palette or makes a new one, and calls ConvertTo with 15 or 16 for
// types 1 and 2. Every level starts as the unshaded colour: the index itself for type 0, the
// palette's 16-bit colour otherwise. A type outside 0..2 returns before any level block is made.
ShadeTable_3D::ShadeTable_3D(int type, Palette* palette)
    : levels_(std::make_unique<ByteArray>()), palette_(palette != nullptr ? palette : new Palette())
{
    if (type < 0 || type > 2)
        return;
    if (type != 0)
        palette_->ConvertTo(type == 1 ? 15 : 16);
    tableType_ = type;
    rowSize_ = RowSizeOfType(type);
    levels_ = std::make_unique<ByteArray>(static_cast<uint32_t>(kLevels * rowSize_), ByteArray::DefaultStep);
    // Points the rows into the new block before the SetEntry calls below fill it.
    RebuildRows();
    for (int level = 0; level < kLevels; ++level) {
        for (int c = 0; c < 256; ++c)
            SetEntry(level, c, type == 0 ? c : palette_->Colour16(c));
    }
}

ShadeTable_3D::~ShadeTable_3D() = default;

void ShadeTable_3D::SetPalette(Palette* palette)
{
    // Deletes the palette held until now and takes ownership of the new one.
    palette_.reset(palette);
}

Palette* ShadeTable_3D::DetachPalette()
{
    // Hands the palette to the caller. The Build functions then return at once until SetPalette
    // gives the table another palette, and Write writes a default palette in its place.
    return palette_.release();
}

void ShadeTable_3D::RebuildRows()
{
    // Rows are cleared first, so a block too short for 32 rows leaves every row null instead of
    // some still pointing into an older block.
    rows_.fill(nullptr);
    if (rowSize_ <= 0 || levels_->Size() < static_cast<uint32_t>(kLevels * rowSize_))
        return;
    for (int level = 0; level < kLevels; ++level)
        rows_[level] = levels_->Data() + level * rowSize_;
}

bool ShadeTable_3D::IsDrawable8() const
{
    // True only for type 0 with a block that holds all 32 rows of 256 one-byte entries.
    return tableType_ == 0 && rowSize_ == 256 && levels_->Size() >= 256u * kLevels;
}

// The same check for 15- and 16-bit tables: all 32 rows of 512 bytes.
bool ShadeTable_3D::IsDrawable16() const
{
    return (tableType_ == 1 || tableType_ == 2) && rowSize_ == 512 && levels_->Size() >= 512u * kLevels;
}

// A missing row or a colour outside 0..255 gives 0. 16-bit entries are stored low byte first, so
// the bytes 0x34, 0x12 read as 0x1234.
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
        // Low byte first, the order Entry reads back.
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

// Fills every level with each colour moving from the fog colour toward itself. Type 0 steps by
// (colour - fog) / steps per level and stores the nearest palette index; types 1 and 2 blend fog
// toward the brightness-scaled colour by t to the power exponent.
void ShadeTable_3D::BuildFog(uint8_t fogR, uint8_t fogG, uint8_t fogB, int32_t steps, float brightness,
                             float exponent)
{
    const float fog[3] = {static_cast<float>(fogR), static_cast<float>(fogG), static_cast<float>(fogB)};
    if (!palette_)
        return;
    const uint8_t* colours = palette_->Rgb();
    if (tableType_ == 0) {
        if (!IsDrawable8())
            return;
        // The index found last is kept when no colour is near enough.
        int found = 0;
        for (int i = 0; i < 256; ++i) {
            const uint8_t* c = &colours[3 * i];
            float current[3], step[3];
            for (int k = 0; k < 3; ++k) {
                current[k] = fog[k];
                step[k] = (static_cast<float>(c[k]) - fog[k]) / static_cast<float>(steps);
            }
            for (int level = 0; level < kLevels; ++level) {
                float best = 200.0f;
                // Candidates start at 1, so index 0 is never picked, and best starts at 200, so
                // only a squared distance under 200 counts as near.
                for (int candidate = 1; candidate < 256; ++candidate) {
                    const uint8_t* p = &colours[3 * candidate];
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
                // Level 30 jumps straight to the colour itself, so level 31 gets the index nearest
                // colour i rather than a point short of it.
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
    // t runs from (steps - 32) / steps at level 0 to 1 at level 31. With steps 64, t0 is 0.5 and
    // dt is 0.5 / 31, so level 31 reaches 0.5 + 31 * dt = 1.
    const float t0 = static_cast<float>(steps - 32) / static_cast<float>(steps);
    const float dt = (1.0f - t0) / 31.0f;
    for (int i = 0; i < 256; ++i) {
        const uint8_t* c = &colours[3 * i];
        float t = t0;
        for (int level = 0; level < kLevels; ++level) {
            // f = 0 gives the fog colour and f = 1 gives the colour scaled by brightness; an
            // exponent above 1 keeps the lower levels nearer the fog.
            const float f = std::pow(t, exponent);
            float v[3];
            for (int k = 0; k < 3; ++k)
                v[k] = fog[k] + f * (brightness * static_cast<float>(c[k]) - fog[k]);
            SetEntry(level, i, PackColour(v[0], v[1], v[2]));
            t += dt;
        }
    }
}

// Levels below split blend linearly from the dark colour at level 0 to the palette colour at
// split. Levels from split on move toward the light colour with the square of their distance,
// reaching it at level 31. A zero factor takes the fixed dark or light colour / 256; a nonzero
// factor scales the palette colour instead.
void ShadeTable_3D::BuildRamp(const uint8_t (&dark)[3], float darkFactor, const uint8_t (&light)[3],
                              float lightFactor, int32_t split)
{
    // split may be 0, leaving no dark part, or 32, leaving every level in the dark part.
    if (!IsDrawable16() || split < 0 || split > kLevels || !palette_)
        return;
    const uint8_t* colours = palette_->Rgb();
    for (int i = 0; i < 256; ++i) {
        float w[3], lo[3], hi[3];
        for (int k = 0; k < 3; ++k) {
            w[k] = static_cast<float>(colours[3 * i + k]) / 256.0f;
            lo[k] = darkFactor != 0.0f ? darkFactor * w[k] : static_cast<float>(dark[k]) / 256.0f;
            hi[k] = lightFactor != 0.0f ? lightFactor * w[k] : static_cast<float>(light[k]) / 256.0f;
        }
        for (int level = 0; level < kLevels; ++level) {
            float v[3];
            // With split 16, level 8 gets (8 * lo + 8 * w) / 16, halfway between the dark colour
            // and the palette colour.
            if (level < split) {
                for (int k = 0; k < 3; ++k)
                    v[k] = (static_cast<float>(split - level) * lo[k] + static_cast<float>(level) * w[k]) /
                           static_cast<float>(split);
            } else {
                // f is 0 at split and 1 at level 31. Squaring keeps the first levels near the
                // palette colour: halfway along, f * f is 0.25.
                const float f = static_cast<float>(level - split) / static_cast<float>(31 - split);
                for (int k = 0; k < 3; ++k)
                    v[k] = w[k] + (hi[k] - w[k]) * (f * f);
            }
            SetEntry(level, i, PackColour(v[0], v[1], v[2]));
        }
    }
}

// Shapes the levels after a curve drawn in a PCX picture. A curve value of 0 gives the colour (r,
// g, b) / 256, and a value of 1 gives the palette colour times scale / 256.
void ShadeTable_3D::BuildFromPicture(float r, float g, float b, const char* pictureName, float scale)
{
    if (!IsDrawable16() || !palette_)
        return;
    PcxPicture picture;
    if (!picture.LoadFile(pictureName) || picture.GetBuffer() == nullptr)
        return;
    const PixelBuffer& buffer = *picture.GetBuffer();
    const int32_t width = buffer.Width(), height = buffer.Height();
    auto pixel = [&](int32_t x, int32_t y) { return buffer.Pixels()[static_cast<size_t>(y) * width + x]; };
    // The graph's frame: row 0 and column 0 hold the frame colour up to the
    // graph's right and bottom ends; the column-0 pixel below the frame is
    // the graph's background.
    const uint8_t frame = pixel(0, 0);
    int32_t graphWidth = 0, graphHeight = 0;
    // graphWidth is the first column whose row-0 pixel differs from the frame, less 2; a change at
    // column 1, or none at all, leaves 0.
    for (int32_t x = 0; x < width; ++x)
        if (pixel(x, 0) != frame) {
            if (x > 1)
                graphWidth = x - 2;
            break;
        }
    uint8_t background = frame;
    // The pixel that ends the frame in column 0 is taken as the background that the curve columns
    // are scanned against.
    for (int32_t y = 0; y < height; ++y)
        if (pixel(0, y) != frame) {
            if (y > 1)
                graphHeight = y - 2;
            background = pixel(0, y);
            break;
        }
    // Without a graph there is no curve to follow (and 32 / W would divide by 0).
    if (graphWidth <= 0 || graphHeight <= 0)
        return;

    // Each graph column's curve height gives the next ramp entries, the index
    // advancing to the integer part of an accumulator that grows by 32 / W
    // per column; entries the columns did not reach keep the last value.
    float ramp[kLevels] = {};
    float accumulator = 0.0f, value = 0.0f;
    int index = 0;
    // With a width of 64 the accumulator grows by 0.5 per column, so column 2 fills ramp[0],
    // column 4 fills ramp[1], and so on; with a width of 16 each column fills two entries.
    for (int32_t x = 1; x <= graphWidth; ++x) {
        int32_t j = 0;
        // j stops on the last row of the background run that starts at row 1, so value = (H - j) /
        // H is 1 when row 1 is already curve, and 0 when j reaches H.
        while (j + 1 < height && pixel(x, j + 1) == background)
            ++j;
        value = static_cast<float>(graphHeight - j) / static_cast<float>(graphHeight);
        accumulator += 32.0f / static_cast<float>(graphWidth);
        const int reach = std::min(TruncateToInt(accumulator), kLevels);
        while (index < reach)
            ramp[index++] = value;
    }
    while (index < kLevels)
        ramp[index++] = value;

    // A ramp value of 0 keeps the given colour and 1 the scaled palette colour; with scale 1, a
    // palette component of 128 comes out as 0.5 at full ramp.
    const float a[3] = {r / 256.0f, g / 256.0f, b / 256.0f};
    const uint8_t* colours = palette_->Rgb();
    for (int i = 0; i < 256; ++i) {
        for (int level = 0; level < kLevels; ++level) {
            float v[3];
            for (int k = 0; k < 3; ++k)
                v[k] = a[k] + (static_cast<float>(colours[3 * i + k]) * scale / 256.0f - a[k]) * ramp[level];
            SetEntry(level, i, PackColour(v[0], v[1], v[2]));
        }
    }
}

// Builds the table's file name from a source path. The directory is dropped, the name loses its
// last three characters and takes the type's suffix, and the extension stays. For type 1,
// C:/dir/texture.pcx gives texts15.pcx, and abc.pcx gives s15.pcx. A null path gives just the
// suffix.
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

// Everything is read into locals and committed only after the row size, type, palette and block
// have all passed their checks, so a failed read leaves the table as it was.
int ShadeTable_3D::Read(File& file)
{
    int32_t rowSize = 0, type = 0;
    auto palette = std::make_unique<Palette>();
    auto levels = std::make_unique<ByteArray>();
    if (!file.ReadInt(rowSize) || !file.ReadInt(type))
        return 0;
    // The row size must be the type's and the level block exactly 32 rows of
    // it, or a drawer indexing row 31 would read past the block.
    if (type < 0 || type > 3 || rowSize != RowSizeOfType(type))
        return 0;
    // The length left in the file is checked before the palette record is read from it.
    if (file.Remaining() < Palette::RecordSize || !palette->Read(file))
        return 0;
    const uint32_t expected = static_cast<uint32_t>(kLevels * rowSize);
    if (!levels->Read(file) || levels->Size() != expected)
        return 0;
    rowSize_ = rowSize;
    tableType_ = type;
    palette_ = std::move(palette);
    levels_ = std::move(levels);
    // The new block needs new row pointers, since the old ones pointed into the block just
    // replaced.
    RebuildRows();
    return 1;
}

int ShadeTable_3D::Write(File& file)
{
    // Bitwise & rather than && makes each part's write happen even after an earlier one fails.
    int ok = file.WriteInt(rowSize_) & file.WriteInt(tableType_);
    // A table without a palette writes a default one, so a palette record always sits between the
    // header and the level block.
    ok &= palette_ ? palette_->Write(file) : Palette().Write(file);
    ok &= levels_->Write(file);
    return ok;
}

int ShadeTable_3D::TaggedRead(File& file)
{
    // Skips the two-byte class tag that TaggedWrite puts before the record.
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
