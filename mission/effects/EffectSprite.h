// What the pooled effect objects share: the models of the model
// collection, their own copy of the quad model "square.mod", the turn of
// their node toward the cockpit camera, and their entry into the world.
#pragma once

#include <memory>

class Object_3D;
class ScenarioObject;
class TextString;

namespace effects {

// The model collection's own object of the name (shared, not a copy), or
// none when there is no collection or it has no such model.
Object_3D* CollectionModel(const TextString& name);
// The model collection's "square.mod" cloned (Object_3D::Clone), or none
// when the collection does not have it (the effect then draws nothing).
std::unique_ptr<Object_3D> CloneSquare();
// The object's node takes the heading and pitch of the cockpit's camera, so
// that its quad faces the viewer; nothing while the scenario has no camera.
void FaceCamera(ScenarioObject& object);
// The object enters its scenario's world grid. A grid that is full refuses
// it; the object then dies at once and so goes back to its pool (it would
// otherwise be lost to the pool for the rest of the mission, never updated
// and never returned). 1 when it entered.
int EnterWorld(ScenarioObject& object);
// A uniform draw in [0, 1) and in [a, b) (a + r x (b - a)).
float Random();
float Uniform(float a, float b);

} // namespace effects
