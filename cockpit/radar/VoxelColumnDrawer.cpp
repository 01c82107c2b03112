/*
 * Implements the radar's inner loops: the map bases and per-row colour and height tables are
 * stored first, then DrawColumn walks one column's samples front to back and writes each picture
 * pixel at most once, leaving the running covered height in each sample entry.
 * BuildAffineStepTable fills those sample entries with wrapped map indices beforehand, and
 * FillColumn16 draws the marker lines afterwards.
 */
#include "cockpit/radar/VoxelColumnDrawer.h"

#include <algorithm>
#include <cstddef>

namespace {

constexpr std::int32_t MapMask = 0xFFFF; // 256 x 256 cells

// The low byte goes first, so the pixel is little-endian whatever the host's byte order.
void Store16(std::uint8_t* p, std::int32_t colour)
{
    p[0] = static_cast<std::uint8_t>(colour & 0xFF);
    p[1] = static_cast<std::uint8_t>((colour >> 8) & 0xFF);
}

} // namespace

void VoxelColumnDrawer::Setup(const std::uint8_t* heightMap, const std::uint8_t* shadeMap)
{
    heightMap_ = heightMap;
    shadeMap_ = shadeMap;
}

void VoxelColumnDrawer::SetPitch(std::int32_t rowStepBytes, std::int32_t linePitch)
{
    // Samples are 32-bit, so a byte step of columns x 4 becomes a step of that many samples.
    rowStep_ = rowStepBytes / 4;
    linePitch_ = linePitch;
}

void VoxelColumnDrawer::SetRowTables(std::int32_t row, const std::uint8_t* colours, const std::uint8_t* heights)
{
    // A refused row keeps whatever tables it had before.
    if (row < 0 || row >= MaxRows)
        return;
    rows_[static_cast<std::size_t>(row)] = {colours, heights};
}

std::int32_t VoxelColumnDrawer::Lift(std::int32_t row, std::int32_t sample, std::int32_t bias) const
{
    // A height plus bias of 0 or less means no ground (-1); above 255 it reads the last entry, so
    // 250 with bias 10 uses entry 255.
    const std::int32_t h = heightMap_[sample & MapMask] + bias;
    if (h <= 0)
        return -1;
    return rows_[static_cast<std::size_t>(row)].heights[std::min<std::int32_t>(h, 255)];
}

void VoxelColumnDrawer::WriteUp(std::uint8_t* bottom, std::int32_t from, std::int32_t to, std::int32_t room,
                                std::int32_t colour) const
{
    // Both ends are clipped: with room 5, from 3 and to 9 write only pixels 3 and 4.
    to = std::min(to, room - 1);
    for (std::int32_t k = std::max(from, 0); k <= to; ++k)
        Store16(bottom - static_cast<std::ptrdiff_t>(k) * linePitch_, colour);
}

void VoxelColumnDrawer::DrawColumn(std::int32_t* samples, std::uint8_t* destination, std::int32_t rows,
                                   std::int32_t room, std::int32_t firstRowColour, std::int32_t bias) const
{
    rows = std::min(rows, MaxRows);
    if (rows <= 0 || heightMap_ == nullptr)
        return;
    // top: the highest pixel (counted up from the bottom one) covered so
    // far; -1 before the first row.
    std::int32_t top = -1;
    {
        const std::int32_t p = Lift(0, samples[0], bias);
        if (p < 0) {
            top = 0;
        } else {
            // The nearest row covers p + 1 pixels; the radar leaves them
            // showing the background (first-row colour 0).
            top = p;
            if (firstRowColour != 0)
                WriteUp(destination, 0, p, room, firstRowColour);
        }
        samples[0] = top;
    }
    for (std::int32_t i = 1; i < rows; ++i) {
        // Row i's sample of this column lies i row steps further on in the shared sample array.
        std::int32_t& sample = samples[static_cast<std::ptrdiff_t>(i) * rowStep_];
        const std::int32_t p = Lift(i, sample, bias);
        if (p < 0) {
            // Height 0: nothing drawn, but the ground of this row's own
            // picture row counts as covered.
            top = std::max(top, i);
        } else if (p + i > top) {
            // Only what rises above the nearer ground shows.
            const std::uint8_t* colours = rows_[static_cast<std::size_t>(i)].colours;
            const std::int32_t index = shadeMap_[sample & MapMask];
            const std::int32_t colour = colours[2 * index] | (colours[2 * index + 1] << 8);
            WriteUp(destination, top + 1, p + i, room, colour);
            top = p + i;
        }
        sample = top;
    }
}

void VoxelColumnDrawer::BuildAffineStepTable(std::int32_t u, std::int32_t v, std::int32_t du, std::int32_t dv,
                                             std::int32_t* destination, std::int32_t count)
{
    // Unsigned sums: the integer parts wrap at 256 whatever the carries.
    std::uint32_t uu = static_cast<std::uint32_t>(u);
    std::uint32_t vv = static_cast<std::uint32_t>(v);
    for (std::int32_t j = 0; j < count; ++j) {
        // With u = 3.5 (0x38000) and v = 2.0 (0x20000) the word is 2 x 256 + 3 = 515.
        destination[j] = static_cast<std::int32_t>((((vv >> 16) & 0xFF) << 8) | ((uu >> 16) & 0xFF));
        uu += static_cast<std::uint32_t>(du);
        vv += static_cast<std::uint32_t>(dv);
    }
}

std::uint8_t* VoxelColumnDrawer::FillColumn16(std::uint8_t* destination, std::int32_t count,
                                              std::int32_t colour) const
{
    for (std::int32_t k = 0; k < count; ++k) {
        Store16(destination, colour);
        destination += linePitch_;
    }
    // The returned address lets a caller continue the same column.
    return destination;
}
