// The cockpit's voxel radar in the demo mission: its description, the
// shading table, the markers of the contacts and the ship, and the
// structures' lifts around each draw.
#include "cockpit/radar/VoxelRadar.h"

#include "base/persistence/NamedCollection.h"
#include "cockpit/Cockpit.h"
#include "cockpit/monitors/CPIT_MasterMonitor.h"
#include "cockpit/radar/VoxelRenderer.h"
#include "engine3d/math/SOB_TerrainReference.h"
#include "engine3d/texture/ShadeTable_3D.h"
#include "engine3d/texture/VECT.h"
#include "ship/player/SOB_Player.h"
#include "ship/sonar/SonarSensor.h"
#include "terrain/query/SurfaceQuery.h"
#include "terrain/surface/Surface.h"
#include "terrain/surface/SurfaceMaps.h"
#include "tests/cockpit/support/MonitorTestSupport.h"
#include "tests/support/MachineTest.h"

#include <vector>

using monitortest::AtFrame;
using monitortest::Pixels;
using monitortest::Probe;

namespace {

// Each test runs its checks inside the AtFrame callback at frame 10, on the running scenario's
// cockpit and ship.
class VoxelRadarTest : public testsupport::MachineTest {};

// A world position n map cells ahead of the ship (and right cells to its
// right), at the ship's height.
Vector Ahead(const Scenario& s, float n, float right = 0.0f)
{
    // The forward direction is (-sine, cosine) and the right one is (cosine, sine), each scaled
    // per axis by the surface's cell size. With heading sine 0 and cosine 1, Ahead(s, 12, 3) gives
    // (x + 3 * scale.x, y + 12 * scale.y, z).
    const ModelNode& node = s.Ship()->Node();
    const Vector& scale = s.GetSurface()->Scale();
    const float sine = node.heading.sine, cosine = node.heading.cosine;
    return Vector(node.position.x + (-sine * n + cosine * right) * scale.x,
                  node.position.y + (cosine * n + sine * right) * scale.y, node.position.z);
}

TEST_F(VoxelRadarTest, DescriptionAndShadingTable)
{
    AtFrame(10, [](Scenario& s) {
        const VoxelRadar& radar = *s.GetCockpit()->Radar();
        namespace c = fixturegen::cockpit;
        EXPECT_EQ(radar.Area().X1(), c::RadarX);
        EXPECT_EQ(radar.Area().Y1(), c::RadarY);
        EXPECT_EQ(radar.Area().Width(), c::RadarWidth);
        EXPECT_EQ(radar.Area().Height(), c::RadarHeight);
        // The square runs from 4 cells behind the ship to 28 ahead, so the ship itself lies inside
        // it.
        EXPECT_FLOAT_EQ(radar.WorldMinY(), -4.0f);
        EXPECT_FLOAT_EQ(radar.WorldMaxY(), 28.0f);
        EXPECT_FLOAT_EQ(radar.Projection(), 12.0f);
        EXPECT_EQ(radar.FlightY(), c::RadarFlightY);
        EXPECT_STREQ(radar.FrameColourName().CStr(), "cockpit\\radframe.r16");
        // The 16-bit table of the collection.
        EXPECT_STREQ(ShadingExtension(2), ".s16");
        EXPECT_STREQ(ShadingExtension(1), ".s15");
        EXPECT_STREQ(ShadingExtension(0), ".s08");
        ASSERT_NE(radar.ShadingTable(), nullptr);
        // The pointers are compared, so the radar must hold the very table stored under
        // "radar.s16" in the render context's collection, not a copy.
        EXPECT_EQ(static_cast<const TaggedObject*>(radar.ShadingTable()), RenderContext().shadeTables->Get("radar.s16"));
        // The canvas lies in the master monitor's own picture.
        const Canvas& canvas = *radar.RadarCanvas();
        // Sharing the buffer means radar drawing lands directly in the master monitor's picture,
        // placed at the radar's offset.
        EXPECT_EQ(canvas.Buffer(), s.GetCockpit()->MasterMonitor()->MonitorCanvas()->Buffer());
        EXPECT_EQ(canvas.GetX(), c::RadarX);
        EXPECT_EQ(canvas.GetY(), c::RadarY);
    });
}

TEST_F(VoxelRadarTest, MarkersOfHeardOrDetectedContactsAndOfTheShip)
{
    AtFrame(10, [](Scenario& s) {
        VoxelRadar& radar = *s.GetCockpit()->Radar();
        const Canvas& canvas = *radar.RadarCanvas();
        SonarSensor& sonar = *s.Ship()->Sonar();
        // The probe sits 12 cells ahead, well inside the -4 to 28 square, so only the contact's
        // flags decide whether its marker appears.
        Probe probe(ScenarioObject::KindCraft);
        probe.Node().position = Ahead(s, 12.0f);
        constexpr std::uint16_t Colour = 0x1234;
        const struct {
            std::uint32_t flags;
            bool drawn;
        } cases[] = {{SonarContact::Heard, true},
                     {SonarContact::Detected, true},
                     {SonarContact::Identified | SonarContact::PartyKnown | SonarContact::Extra1, false},
                     {0, false}};
        // Each case clears the canvas and redraws the terrain first, so a marker left by an
        // earlier case cannot be counted.
        for (const auto& k : cases) {
            monitortest::Fill(canvas, 0);
            radar.DrawTerrain();
            sonar.contactCount = 1;
            // The contact is reset to its default each time, so no flag or field carries over from
            // the previous case.
            sonar.contacts[0] = SonarContact{};
            sonar.contacts[0].object = &probe;
            sonar.contacts[0].flags = k.flags;
            sonar.contacts[0].colour = Colour;
            radar.DrawContacts();
            EXPECT_EQ(monitortest::Count(canvas, Colour) > 0, k.drawn) << k.flags;
            // The ship lies in the square (-4 < 0 < 28): its own marker.
            EXPECT_GT(monitortest::Count(canvas, VoxelRadar::ShipColour), 0) << k.flags;
        }
        // The contact table is emptied again because it points at the probe, a local that is
        // destroyed when the callback returns.
        sonar.contactCount = 0;
    });
}

TEST_F(VoxelRadarTest, LiftsAreAppliedForTheDrawOnly)
{
    AtFrame(10, [](Scenario& s) {
        VoxelRadar& radar = *s.GetCockpit()->Radar();
        const Canvas& canvas = *radar.RadarCanvas();
        monitortest::Fill(canvas, 0);
        radar.DrawTerrain();
        // This lift-free picture is the baseline that the walled picture must differ from.
        const std::vector<std::uint16_t> plain = Pixels(canvas);
        // A wall of full height across the square, 8 cells ahead.
        SurfaceQuery& query = s.GetSurface()->Query();
        const Vector& inverse = s.GetSurface()->InverseScale();
        std::vector<std::pair<SOB_TerrainReference, std::uint8_t>> cells;
        // The vector holds all 17 lifts (k from -8 to 8) up front, so no element is relocated
        // after being passed to AddLift.
        std::vector<SurfaceLift> lifts(17);
        for (int k = -8; k <= 8; ++k) {
            const Vector p = Ahead(s, 8.0f, static_cast<float>(k));
            SOB_TerrainReference cell;
            // The & 255 wraps the cell index into the 256-cell map, so a position at cell -1 maps
            // to cell 255.
            cell.refx = static_cast<std::int32_t>(p.x * inverse.x) & 255;
            cell.refy = static_cast<std::int32_t>(p.y * inverse.y) & 255;
            // Each cell's height before any lift is recorded, to prove after the draw that it was
            // put back.
            cells.emplace_back(cell, SurfaceMaps::At(s.GetSurface()->Maps()->Height(), cell.refx, cell.refy));
            SurfaceLift& lift = lifts[static_cast<std::size_t>(k + 8)];
            lift.Set(cell, 255, 63);
            // A return of 1 means the query accepted that lift.
            ASSERT_EQ(query.AddLift(lift), 1);
        }
        monitortest::Fill(canvas, 0);
        radar.DrawTerrain();
        EXPECT_NE(Pixels(canvas), plain) << "the wall shows";
        // The height map must show the recorded heights again, so the lifts affected only the draw
        // itself.
        for (const auto& [cell, height] : cells)
            EXPECT_EQ(SurfaceMaps::At(s.GetSurface()->Maps()->Height(), cell.refx, cell.refy), height)
                << "restored after the draw";
    });
}

} // namespace
