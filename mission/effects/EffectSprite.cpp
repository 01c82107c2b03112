/*
 * Helpers the pooled effect objects call from their constructors, Birth and Update. Each follows a
 * chain of links (model collection, scenario, cockpit, camera, grid) and stops at the first
 * missing one, giving null, doing nothing or, for EnterWorld, killing the object.
 */
#include "mission/effects/EffectSprite.h"

#include "base/persistence/NamedCollection.h"
#include "cockpit/Cockpit.h"
#include "engine3d/math/AsinAcosTables.h"
#include "engine3d/model/ModelNode.h"
#include "engine3d/model/Object_3D.h"
#include "engine3d/texture/VECT.h"
#include "engine3d/view/PerspectiveCamera.h"
#include "mission/objects/ScenarioObject.h"
#include "mission/scenario/Scenario.h"

namespace effects {

Object_3D* CollectionModel(const TextString& name)
{
    VECT& vect = RenderContext();
    if (!vect.models)
        return nullptr;
    // A named entry that is not an Object_3D casts to null and counts as missing.
    return dynamic_cast<Object_3D*>(vect.models->Get(name));
}

std::unique_ptr<Object_3D> CloneSquare()
{
    const Object_3D* square = CollectionModel(TextString("square.mod"));
    return square != nullptr ? square->Clone() : nullptr;
}

void FaceCamera(ScenarioObject& object)
{
    if (object.scenario == nullptr)
        return;
    const Cockpit* cockpit = object.scenario->GetCockpit();
    if (cockpit == nullptr || cockpit->Camera() == nullptr)
        return;
    object.Node().TakeCameraAngles(*cockpit->Camera());
}

int EnterWorld(ScenarioObject& object)
{
    ObjectGrid* grid = object.scenario != nullptr ? object.scenario->Grid() : nullptr;
    // No scenario or no grid also ends in Die.
    if (grid != nullptr && object.WorldObject::EnterWorld(*grid))
        return 1;
    object.Die();
    return 0;
}

float Random()
{
    return AsinAcosTables::RandomUnit();
}

float Uniform(float a, float b)
{
    // Example: Uniform(-2, 2) with a draw of 0.25 gives -2 + 0.25 x 4 = -1.
    return a + Random() * (b - a);
}

} // namespace effects
