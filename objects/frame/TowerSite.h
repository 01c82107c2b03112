// What the towers on the sea floor (gun towers, torpedo towers) share: the
// levelled, darkened map cell they stand on, the mounting of their turret
// on a patch of their model, and the fixed sequence of explosions and
// debris in which a tower is destroyed.
#pragma once

#include "engine3d/math/SOB_TerrainReference.h"
#include "engine3d/math/Vector.h"

#include <cstdint>

class DescriptionReader;
class ModelNode;
class SOB_State;
class ScenarioObject;
class Squadron;

class TowerSite {
public:
    // The wreck's codes: 1024 the frame the hull emptied, 1030 the end.
    static constexpr std::int32_t WreckStart = 1024;
    static constexpr std::int32_t WreckEnd = 1030;

    // The tower's node at (x, y) on the raw 8-bit height value of the cell
    // under the point (cx = floor(x / cell width), cy likewise, each ANDed
    // with the map's index mask) x the height step, not interpolated;
    // without velocity, angles or spin. The cell's four corners then take
    // that value (flattened) and its corner normals are scaled by shade
    // (darkened; the radar's shade map stays). Answers the cell. Without a
    // floor the node stands at z 0 and nothing is edited.
    static SOB_TerrainReference Stand(ScenarioObject& tower, float x, float y, float shade);

    // The tower's model, from the description's start: Size Scale (the
    // size scale s, answered), CLUSTER Base (the model collection's model,
    // a copy of it on the node); the node scaled by s in x, y and z and
    // flat shaded (mode 1).
    static float ReadBase(DescriptionReader& reader, ModelNode& node);

    // The turret's mounting, from the section the tower selected: Alpha,
    // PatchNumber (a float, truncated toward zero: KindSquadron::PatchKey),
    // RelativePositionX/Y/Z, Plane (KindSquadron::PatchPlane). The turret's
    // node is scaled by the tower's scale (children included), placed on the patch (ModelNode::MountOnPatch) and made a
    // child of the tower's node.
    // Mended: a Plane outside the three left its code undefined, and a patch
    // the tower's model lacks left the turret unplaced at the tower's foot;
    // either stops the mission before it starts with the kinds' message
    // ("SCENARIO ERROR: Movable<n>: no member for Plane <value>" or
    // "... PatchNumber <n>", exit 0).
    static void MountTurret(DescriptionReader& reader, ModelNode& turretNode, ModelNode& towerNode, float scale,
                            const Squadron* squadron);

    // The pause of a tower's sweep at each turn it reached: 0.5 + 2.0 x
    // rand()/32768 seconds (0.5 to 2.5 s), from the system's generator.
    static float RandomPause();

    // One frame of the wreck (codes 1024 to 1029, each step after more than
    // its delay has passed since the state's entry; 1024 at once):
    //
    //   1024  explosions 10 x 0.6, 13 x 0.6, 13 x 0.6       -> 1025, 0.4 s
    //   1025  explosion 14 x 0.5                             -> 1026, 0.5 s
    //   1026  explosions 11 x 0.4, 14 x 0.4, 14 x 0.7;
    //         debris 40, 40, 39, 41, 41 thrown high          -> 1027, 0.4 s
    //   1027  explosion 15 x 0.3                             -> 1028, 0.3 s
    //   1028  explosions 15 x 0.6, 12 x 0.6                  -> 1029, 0.4 s
    //   1029  explosions 12 x 0.1, 12 x 0.4;
    //         debris 40, 40, 40, 39, 41, 41 thrown low       -> 1030
    //
    // (variant x spread factor of SOB_ExplosionServer::SpawnScattered; the
    // debris from 0.1 to 0.6 radii out, all round, at 36 to 72 degrees up,
    // then at 0 to 36). About 2.0 s in all. The caller ends the tower at
    // 1030.
    static void WreckStep(ScenarioObject& tower, SOB_State& state, float& stepDelay, float now);
};
