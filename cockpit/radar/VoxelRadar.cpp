#include "cockpit/radar/VoxelRadar.h"

#include "base/description/DescriptionReader.h"
#include "base/files/DirectoryTable.h"
#include "base/files/File.h"
#include "base/math/Saturating.h"
#include "base/persistence/NamedCollection.h"
#include "cockpit/Cockpit.h"
#include "cockpit/monitors/CPIT_MasterMonitor.h"
#include "cockpit/radar/VoxelRenderer.h"
#include "display/canvas/Canvas.h"
#include "display/canvas/PixelBuffer.h"
#include "engine3d/texture/ShadeTable_3D.h"
#include "engine3d/texture/Texture_3D.h"
#include "engine3d/texture/VECT.h"
#include "mission/scenario/Scenario.h"
#include "ship/player/SOB_Player.h"
#include "ship/sonar/SonarSensor.h"
#include "terrain/query/SurfaceQuery.h"
#include "terrain/surface/Surface.h"
#include "terrain/surface/SurfaceMaps.h"

#include <algorithm>

VoxelRadar::VoxelRadar(Cockpit* cockpit) : cockpit_(cockpit), scenario_(cockpit->GetScenario()) {}

VoxelRadar::~VoxelRadar()
{
    // The canvas, then the renderer; the shading table stays in its
    // collection.
    canvas_.reset();
    renderer_.reset();
}

int VoxelRadar::ParseDescription(DescriptionReader& reader)
{
    const std::int32_t x = reader.GetInt("StartX", "VoxelRadar::ParseDescription no startx");
    const std::int32_t y = reader.GetInt("StartY", "VoxelRadar::ParseDescription no starty");
    const std::int32_t width = reader.GetInt("Width", "VoxelRadar::ParseDescription no Width");
    const std::int32_t height = reader.GetInt("Height", "VoxelRadar::ParseDescription no Height");
    worldMinY_ = static_cast<float>(reader.GetFloat("WorldMinY", "VoxelRadar::ParseDescription no WorldMinY"));
    worldMaxY_ = static_cast<float>(reader.GetFloat("WorldMaxY", "VoxelRadar::ParseDescription no WorldMaxY"));
    projection_ = static_cast<float>(reader.GetFloat("Projection", "VoxelRadar::ParseDescription no Projection"));
    // The eye's row held within the pixel range (ClampToPixels): the
    // renderer adds and subtracts picture rows to it.
    flightY_ = ClampToPixels(reader.GetInt("FlightY", "VoxelRadar::ParseDescription no FlightY"));
    const TextString frame = reader.GetString("FrameColor", "VoxelRadar::ParseDescription no framecolor name");
    // Mended: the shading table's name must be in the radar's own section
    // and not empty. Without it the name was the last string read, of
    // another key or, with the section missing, of the section before (a
    // monitor's "rect" looked for as the table "rect.s16"), and an empty one
    // named no table.
    reader.RequireKey("ShadingTable");
    shadingName_ = reader.GetString("ShadingTable", "VoxelRadar::ParseDescription no shadingtable name");
    area_.SetTopLeft(x, y);
    area_.SetSize(width, height);

    // 1. The frame colour picture's name, by the display's colour depth.
    const std::int32_t colourMode = RenderContext().colourMode;
    frameColour_ = TextString("cockpit\\") + frame + (colourMode == 1 ? ".r15" : ".r16");

    // 2. The canvas: inside the master monitor's own picture on the normal
    //    cockpit, on the cockpit picture at the monitor's place otherwise.
    //    Mended: cut to that picture.
    const CPIT_MasterMonitor* monitor = cockpit_->MasterMonitor();
    const Rect& place = monitor->Area();
    PixelBuffer* buffer;
    std::int32_t originX, originY, limitX, limitY;
    if (cockpit_->Variant() == 0) {
        buffer = monitor->MonitorCanvas()->Buffer();
        originX = 0;
        originY = 0;
        limitX = place.Width();
        limitY = place.Height();
    } else {
        buffer = cockpit_->Picture();
        originX = place.X1();
        originY = place.Y1();
        limitX = cockpit_->PictureWidthPixels();
        limitY = cockpit_->PictureHeightPixels();
    }
    //    (The sums in 64 bits: the place and size from the description may
    //    lie anywhere a 32-bit value does.)
    const std::int64_t left = std::int64_t{originX} + x;
    const std::int64_t top = std::int64_t{originY} + y;
    const auto x1 = static_cast<std::int32_t>(std::clamp<std::int64_t>(left, 0, limitX));
    const auto y1 = static_cast<std::int32_t>(std::clamp<std::int64_t>(top, 0, limitY));
    const auto x2 = static_cast<std::int32_t>(std::clamp<std::int64_t>(left + std::max<std::int32_t>(width, 0), x1, limitX));
    const auto y2 = static_cast<std::int32_t>(std::clamp<std::int64_t>(top + std::max<std::int32_t>(height, 0), y1, limitY));
    canvas_ = std::make_unique<Canvas>(buffer, x1, y1, x2 - x1, y2 - y1);

    // 3. The renderer and its geometry.
    renderer_ = std::make_unique<VoxelRenderer>(canvas_.get(), worldMinY_, worldMaxY_, projection_, flightY_);

    // 4. The shading table of the colour depth from the shade table
    //    collection (loaded on the first request). Mended: one it cannot
    //    supply ends the program with the open error naming it.
    //    The name goes through the reader's check of the names a
    //    description gives (RequireFileName) before the table is looked for.
    VECT& vect = RenderContext();
    const TextString tableName = shadingName_ + ShadingExtension(colourMode);
    const TextString path = vect.shadeTables ? vect.shadeTables->directory + tableName : tableName;
    if (vect.shadeTables && vect.shadeTables->ObjectByName(tableName) == nullptr)
        reader.RequireFileName("ShadingTable", path.CStr());
    TaggedObject* found = vect.shadeTables ? vect.shadeTables->Get(tableName) : nullptr;
    const auto* table = dynamic_cast<const ShadeTable_3D*>(found);
    if (table == nullptr)
        File::FatalUnusable(File::Error::Open, path.CStr());
    if (!table->IsDrawable16())
        File::FatalUnusable(File::Error::Size, path.CStr());
    shading_ = table;

    // 5. The height tables over the scenario surface's maps.
    const Surface* surface = scenario_ != nullptr ? scenario_->GetSurface() : nullptr;
    if (surface != nullptr && surface->Maps() != nullptr)
        renderer_->BuildHeightTables(surface->Maps()->Height().Texels(), surface->Maps()->Shade().Texels());
    return 1;
}

void VoxelRadar::DrawTerrain()
{
    Surface* surface = scenario_->GetSurface();
    if (surface == nullptr || shading_ == nullptr)
        return;
    // The structures' raised cells exist for the radar only.
    SurfaceQuery& query = surface->Query();
    query.ApplyLifts();
    renderer_->Render(*scenario_, 0, *shading_, 0);
    query.RestoreLifts();
}

void VoxelRadar::DrawContacts()
{
    const SOB_Player* ship = scenario_->Ship();
    if (ship == nullptr)
        return;
    if (const SonarSensor* sonar = ship->Sonar()) {
        for (std::int32_t i = 0; i < sonar->contactCount; ++i) {
            const SonarContact& contact = sonar->Contact(i);
            if (contact.IsDetected() && contact.object != nullptr)
                renderer_->DrawMarker(*contact.object, contact.colour);
        }
    }
    renderer_->DrawMarker(*ship, ShipColour);
}
