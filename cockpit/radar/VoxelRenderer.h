// The voxel radar's picture: the sea floor in a square of map cells ahead of
// the player's ship, seen in perspective from an eye behind and above the
// ship, drawn column by column from the 256 x 256 height map with
// occlusion and shaded by distance, and vertical marker lines for objects.
//
// Ship-local coordinates are map cells: x to the right, y forward, z up.
// The ground square spans x in (-D/2, D/2) and y in (Ymin, Ymax), with
// D = Ymax - Ymin; the eye is P cells behind the ship and Z1 above the
// ground plane. Everything that depends only on the description (the
// picture rows of the ground, their depths, column counts, the coverage of
// each column, the distance bands and the height tables) is computed once;
// a frame rotates and moves the sampling grid with the ship, steps each row
// in 16.16 fixed point and draws each column.
//
// Rows run from 0 (near, the bottom picture row) to N - 1 (far); row i lies
// on picture row y_0 - i and covers C_i picture columns from x_i. A picture
// column is covered by rows 0 .. coverage - 1 only: the rows narrow with
// distance, so the edge columns have a few near rows and the middle one all.
//
// Mended: the row count was not checked against the column drawer's 480
// rows; it is clamped to 480 (and at least 1 row). Every row's samples are
// kept inside row 0's columns, and a marker whose ground row lies past the
// rows draws nothing. The geometry's places are held within the pixel range
// and a row's columns to 4096 (a description beyond every number gave
// places that wrapped and more samples than memory holds).
#pragma once

#include "cockpit/radar/VoxelColumnDrawer.h"
#include "engine3d/math/Vector.h"

#include <cstdint>
#include <memory>
#include <vector>

class Angle;
class Canvas;
class Scenario;
class ScenarioObject;
class ShadeTable_3D;
class Surface;

class VoxelRenderer {
public:
    static constexpr std::int32_t MaxRows = VoxelColumnDrawer::MaxRows;
    // The most columns of a row: more than any picture is wide.
    static constexpr std::int32_t MaxColumns = 4096;
    // Map cells of object height per world unit of the marker, over fx.
    static constexpr float MarkerScale = 14.0f;

    // The ship's place for one frame: its map position (world position times
    // the surface's world-to-map factors) and heading.
    struct View {
        float x = 0.0f, y = 0.0f; // world
        float sine = 0.0f, cosine = 1.0f;
        float fx = 1.0f, fy = 1.0f;
    };

    // The geometry of the canvas and the ground square (see the header).
    VoxelRenderer(Canvas* canvas, float minY, float maxY, float projection, std::int32_t flightY);
    ~VoxelRenderer();
    VoxelRenderer(const VoxelRenderer&) = delete;
    VoxelRenderer& operator=(const VoxelRenderer&) = delete;

    // Installs the two maps (256 x 256 bytes each) and fills the height
    // tables of the distance bands.
    void BuildHeightTables(const std::uint8_t* heightMap, const std::uint8_t* shadeMap);

    // One frame around the scenario's player ship (nothing without a ship or
    // a surface).
    void Render(const Scenario& scenario, std::int32_t firstRowColour, const ShadeTable_3D& shading,
                std::int32_t bias);
    // One frame around the view.
    void Render(const View& view, std::int32_t firstRowColour, const ShadeTable_3D& shading, std::int32_t bias);
    // The object's marker on the picture of the last Render.
    void DrawMarker(const ScenarioObject& object, std::int32_t colour);
    void DrawMarker(const Vector& position, std::int32_t colour);
    // A world position in ship-local map cells of the last Render's view.
    Vector ToViewSpace(const Vector& position) const;

    // --- the geometry, for the radar and its tests ---------------------------
    std::int32_t RowCount() const { return rows_; }
    std::int32_t ColumnCount(std::int32_t row) const { return columns_[static_cast<std::size_t>(row)]; }
    std::int32_t RowX(std::int32_t row) const { return rowX_[static_cast<std::size_t>(row)]; }
    std::int32_t RowY(std::int32_t row) const { return rowY_[static_cast<std::size_t>(row)]; }
    // The number of rows covering picture column x_0 + c.
    std::int32_t Coverage(std::int32_t c) const { return coverage_[static_cast<std::size_t>(c)]; }
    std::int32_t Band(std::int32_t row) const { return bands_[static_cast<std::size_t>(row)]; }
    float HeightFactor(std::int32_t row) const { return factors_[static_cast<std::size_t>(row)]; }
    // Ground depth (y) of row i's left edge, map cells from the ship.
    float RowDepth(std::int32_t row) const { return left_[static_cast<std::size_t>(row)].y; }
    // Row i's entry of column c after a Render: the column's running top
    // (pixels above the bottom row covered by the rows up to i).
    std::int32_t Sample(std::int32_t row, std::int32_t c) const;
    const ShadeTable_3D& HeightTables() const { return *heightTables_; }
    float Scale() const { return scale_; }
    float EyeHeight() const { return z1_; }

private:
    Canvas* canvas_;
    const std::uint8_t* heightMap_ = nullptr;
    std::int32_t width_, height_, half_;
    float minY_, maxY_, depth_, projection_;
    std::int32_t flightY_;
    float scale_ = 0.0f; // S
    float z1_ = 0.0f;    // eye height over the ground plane
    float z0_ = 0.0f;    // limit of a marker's top
    std::int32_t rows_ = 0;
    std::int32_t columns0_ = 0; // C0
    std::vector<std::int32_t> samples_;
    std::vector<std::int32_t> columns_;
    std::vector<std::int32_t> coverage_;
    std::vector<std::int32_t> bands_;
    std::vector<float> factors_;
    std::vector<std::int32_t> rowX_, rowY_;
    std::vector<Vector> left_, right_;
    std::vector<float> steps_;
    std::unique_ptr<ShadeTable_3D> heightTables_;
    VoxelColumnDrawer drawer_;
    View view_;
};
