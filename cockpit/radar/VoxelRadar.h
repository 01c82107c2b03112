// The cockpit's terrain radar (section [VoxelRadar0] of the cockpit
// description): a small perspective picture of the sea floor ahead of the
// player's ship with a vertical marker line for every contact the sonar
// detected or heard and, last and on top, one for the ship itself. It draws
// into a rectangle of the master monitor's picture (on the transparent and
// small cockpits, of the cockpit picture at the monitor's place); the
// master monitor decides when.
//
// The radar's frame colour picture name is read and kept, as the
// description has always given one, but nothing draws it.
//
// Mended:
// - A shading table the shade table collection could not find was left to
//   the collection, which answers none, and the renderer read through it.
//   The file layer's open error naming the table ends the program before
//   the mission starts (a table that is not a 15- or 16-bit table, whose
//   rows are too short for the drawer, ends it with the size error).
// - The radar rectangle is cut to the picture it lies on, as every monitor
//   area is.
// - The shading table's name was read without a test: a description cut
//   short before it (or without the radar's section) named a table of
//   another key's value. The key must be there and not empty; the key
//   error names the description, the section and the key.
#pragma once

#include "base/strings/TextString.h"
#include "display/canvas/Rect.h"

#include <cstdint>
#include <memory>

class Canvas;
class Cockpit;
class DescriptionReader;
class Scenario;
class ShadeTable_3D;
class VoxelRenderer;

class VoxelRadar {
public:
    // The ship's own marker.
    static constexpr std::int32_t ShipColour = 0xAC20;

    // Stores the cockpit and its scenario; no renderer, no canvas yet.
    explicit VoxelRadar(Cockpit* cockpit);
    ~VoxelRadar();
    VoxelRadar(const VoxelRadar&) = delete;
    VoxelRadar& operator=(const VoxelRadar&) = delete;

    // The keys of the section selected last (read without tests, but for
    // ShadingTable, which must be there), the canvas, the renderer, the
    // shading table and the height tables. Called after the master monitor
    // exists.
    int ParseDescription(DescriptionReader& reader);
    // The sea floor, with the structures' lifts applied for the draw only.
    void DrawTerrain();
    // The markers of the detected contacts, then the ship's own.
    void DrawContacts();

    const Rect& Area() const { return area_; }
    float WorldMinY() const { return worldMinY_; }
    float WorldMaxY() const { return worldMaxY_; }
    float Projection() const { return projection_; }
    std::int32_t FlightY() const { return flightY_; }
    const TextString& FrameColourName() const { return frameColour_; }
    const TextString& ShadingTableName() const { return shadingName_; }
    VoxelRenderer* Renderer() const { return renderer_.get(); }
    const ShadeTable_3D* ShadingTable() const { return shading_; }
    Canvas* RadarCanvas() const { return canvas_.get(); }

private:
    Cockpit* cockpit_;
    Scenario* scenario_;
    Rect area_;
    float worldMinY_ = 0.0f;
    float worldMaxY_ = 0.0f;
    float projection_ = 0.0f;
    std::int32_t flightY_ = 0;
    TextString frameColour_;
    TextString shadingName_;
    std::unique_ptr<VoxelRenderer> renderer_;
    const ShadeTable_3D* shading_ = nullptr;
    std::unique_ptr<Canvas> canvas_;
};
