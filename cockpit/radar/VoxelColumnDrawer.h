// The inner loops of the voxel radar: the 16.16 stepping of a row of ground
// samples over the wrapped 256 x 256 map, the occluding column drawer and
// the single-colour column fill of the markers.
//
// The drawer keeps, as constants of its loops, the two map bases (the
// height map and the radar shade map, installed once per surface), per
// ground row a colour table (256 16-bit colours of the row's distance) and
// a height table (256 bytes: height byte to picture rows), the step from one
// row's sample of a column to the next row's and the picture's line pitch
// (installed once per frame).
//
// A column is drawn front to back, from the bottom pixel upward: each row
// covers only the pixels above what nearer rows already covered, so every
// pixel is written at most once and a sample behind nearer, higher ground
// writes nothing. After each row the column's sample entry of that row is
// overwritten with the running top, which the markers read afterwards.
//
// Mended: the row tables held 480 rows and nothing checked a row index
// against them; rows at or past 480 are refused. A height byte plus a
// bias past the table's 256 entries reads the last entry. The drawer is
// also given the number of pixels the picture has above the column's
// bottom pixel and writes none past it (the radar's description decides
// the geometry, and a bad one drew above the picture).
#pragma once

#include <array>
#include <cstdint>

class VoxelColumnDrawer {
public:
    static constexpr std::int32_t MaxRows = 480;

    VoxelColumnDrawer() = default;

    // The two map bases (each 256 x 256 bytes, row after row).
    void Setup(const std::uint8_t* heightMap, const std::uint8_t* shadeMap);
    // The step between a column's samples of two neighbouring rows (bytes of
    // the sample array) and the picture's line pitch (bytes).
    void SetPitch(std::int32_t rowStepBytes, std::int32_t linePitch);
    // Row's colour table (256 little-endian 16-bit colours) and height table
    // (256 bytes); rows from 480 on are refused.
    void SetRowTables(std::int32_t row, const std::uint8_t* colours, const std::uint8_t* heights);

    // Draws one picture column upward from its bottom pixel at destination:
    // rows 0 .. rows - 1 of the samples column (map indices), at most room
    // pixels (the pixels of the picture from the bottom one up). The
    // nearest row only sets the start height unless firstRowColour is not 0.
    void DrawColumn(std::int32_t* samples, std::uint8_t* destination, std::int32_t rows, std::int32_t room,
                    std::int32_t firstRowColour, std::int32_t bias) const;

    // count words: word j = (v_j mod 256) x 256 + (u_j mod 256), with
    // u_j = u + j du and v_j = v + j dv in 16.16 fixed point taken to their
    // integer parts (negative values wrap: -0.5 is cell 255).
    static void BuildAffineStepTable(std::int32_t u, std::int32_t v, std::int32_t du, std::int32_t dv,
                                     std::int32_t* destination, std::int32_t count);
    // count 16-bit pixels downward from destination; the address after the
    // last one.
    std::uint8_t* FillColumn16(std::uint8_t* destination, std::int32_t count, std::int32_t colour) const;

    std::int32_t LinePitch() const { return linePitch_; }

private:
    struct RowTables {
        const std::uint8_t* colours = nullptr;
        const std::uint8_t* heights = nullptr;
    };

    // The picture rows of height byte h + bias in row i's table.
    std::int32_t Lift(std::int32_t row, std::int32_t sample, std::int32_t bias) const;
    // Writes the pixels from..to (pixels above the bottom, both included)
    // that lie within room.
    void WriteUp(std::uint8_t* bottom, std::int32_t from, std::int32_t to, std::int32_t room,
                 std::int32_t colour) const;

    const std::uint8_t* heightMap_ = nullptr;
    const std::uint8_t* shadeMap_ = nullptr;
    std::int32_t rowStep_ = 0; // in samples
    std::int32_t linePitch_ = 0;
    std::array<RowTables, MaxRows> rows_{};
};
