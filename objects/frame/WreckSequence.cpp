/*
 * Plays the shared wreck steps from a fixed table and places the closing face blast. Step reads
 * one row, spawns its blasts through the scenario's explosion server, throws its debris through
 * KindSquadron::ThrowDebris and returns the row's delay. A caller runs the sequence by calling
 * Step with k from 0 to Steps - 1 and waiting the returned time between calls.
 */
#include "objects/frame/WreckSequence.h"

#include "cockpit/Cockpit.h"
#include "engine3d/math/Angle.h"
#include "engine3d/model/ModelNode.h"
#include "engine3d/model/Object_3D.h"
#include "mission/effects/SOB_ExplosionServer.h"
#include "mission/objects/ScenarioObject.h"
#include "mission/scenario/Scenario.h"
#include "objects/frame/KindSquadron.h"

namespace {

struct Blast {
    std::int32_t variant;
    float factor;
};
struct WreckStep {
    Blast blasts[3];
    std::int32_t blastCount;
    std::int32_t debris[4];
    std::int32_t debrisCount;
    // The debris' elevation band in fifths of pi.
    float elevationLow, elevationHigh;
    float delay;
};
// Each row is read only up to its blastCount and debrisCount; the `{}` entries are zero and never
// used.
constexpr WreckStep Table[WreckSequence::Steps] = {
    {{{10, 0.6f}, {13, 0.6f}, {13, 0.6f}}, 3, {}, 0, 0.0f, 0.0f, 0.4f},
    {{{14, 0.5f}}, 1, {}, 0, 0.0f, 0.0f, 0.5f},
    {{{11, 0.4f}, {14, 0.4f}, {14, 0.7f}}, 3, {40, 40, 39}, 3, 1.0f, 2.0f, 0.4f},
    {{{15, 0.3f}}, 1, {}, 0, 0.0f, 0.0f, 0.3f},
    {{{15, 0.6f}, {12, 0.6f}}, 2, {}, 0, 0.0f, 0.0f, 0.4f},
    {{{12, 0.1f}, {12, 0.4f}}, 2, {40, 39, 40, 39}, 4, 0.0f, 1.0f, 0.7f},
};

} // namespace

float WreckSequence::Step(ScenarioObject& object, std::int32_t k)
{
    // An out-of-range k spawns nothing and returns a delay of 0.
    if (k < 0 || k >= Steps)
        return 0.0f;
    const WreckStep& step = Table[k];
    // Without an explosion server the blasts are skipped, but the debris below is still thrown.
    if (SOB_ExplosionServer* explosions = object.scenario->GetExplosionServer())
        for (std::int32_t i = 0; i < step.blastCount; ++i)
            explosions->SpawnScattered(object.Node(), step.blasts[i].variant, step.blasts[i].factor);
    // The elevation band is stored in fifths of pi, so step 2's band of 1 to 2 becomes pi/5 to 2
    // pi/5 radians here.
    const float fifth = Angle::kPi / 5.0f;
    for (std::int32_t i = 0; i < step.debrisCount; ++i)
        KindSquadron::ThrowDebris(object, step.debris[i], step.elevationLow * fifth, step.elevationHigh * fifth);
    return step.delay;
}

void WreckSequence::FaceBlast(ScenarioObject& object)
{
    Cockpit* cockpit = object.scenario->GetCockpit();
    SOB_ExplosionServer* explosions = object.scenario->GetExplosionServer();
    if (explosions == nullptr || cockpit == nullptr || cockpit->CameraNode() == nullptr)
        return;
    const ModelNode& node = object.Node();
    const Object_3D* model = node.GetModel();
    Vector point = node.position;
    // Example: a model box whose max.z is 10 raises the point by 5; with no model the point stays
    // at the node's centre.
    point.z += 0.5f * (model != nullptr ? model->Box().max.z : 0.0f);
    Vector toward = cockpit->CameraNode()->position - point;
    // The offset toward the camera is set to node.radius whatever the camera's distance.
    toward.SetLength(node.radius);
    explosions->SpawnScaled(point + toward, 0.6f, 0.35f * node.radius, 12, object.party);
}
