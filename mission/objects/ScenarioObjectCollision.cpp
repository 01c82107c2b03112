// The collision test of one object against its neighbours in the grid.
#include "mission/objects/ScenarioObject.h"

#include "engine3d/model/ModelNode.h"
#include "mission/scenario/Scenario.h"
#include "mission/steering/SteeringHelper.h"
#include "mission/world/CollisionTypeTable.h"
#include "mission/world/ObjectGrid.h"

std::int32_t ScenarioObject::TestCollisionPair(ScenarioObject& other, Vector& outPoint, float& outDistance)
{
    SteeringHelper& steering = scenario->Steering();
    const std::uint32_t spheres = CollisionTypes().SphereSet();
    const bool selfSphere = (kind & spheres) != 0;
    const bool otherSphere = (other.kind & spheres) != 0;
    if (selfSphere && otherSphere)
        return steering.SweepSpheres(*this, other, outPoint, outDistance);
    if (selfSphere)
        return steering.SweepSphereAgainstParts(other, *this, outPoint, outDistance);
    if (otherSphere)
        return steering.SweepSphereAgainstParts(*this, other, outPoint, outDistance);
    if (other.IsPlayerShip())
        return steering.SweepPlayerHull(*this, other, outPoint, outDistance);
    if (IsPlayerShip())
        return steering.SweepPlayerHull(other, *this, outPoint, outDistance);
    return steering.SweepSpheres(*this, other, outPoint, outDistance);
}

void ScenarioObject::CollisionSweep()
{
    if ((kind & NonSweepingKinds) != 0 || !IsIntact() || collidesWith == 0 || grid == nullptr)
        return;
    float best = contactDistance;
    Vector bestPoint;
    ScenarioObject* partner = nullptr;
    const float ownSpeed = node->speed;
    // First the candidates that make a pair with this object, then their
    // tests, both in the grid's order. Whether a neighbour passes the
    // conditions of a pair (other masks, another party, slower, intact) is
    // a coin toss to the branch predictor, and a wrong guess costs as much
    // as a test; so the conditions are combined without branches and every
    // candidate is written, the end moving on past those that pass. Nothing
    // a test changes enters a later candidate's conditions (a test moves at
    // most the player's ship, which is tested after its own conditions; the
    // damage comes after the loop), so deciding them first selects the same
    // pairs in the same order.
    ScenarioObject* pairs[ObjectGrid::StackCapacity];
    std::size_t count = 0;
    // Everything in a mission's grid is a scenario object.
    for (WorldObject* entry : grid->Query(*this)) {
        auto* candidate = static_cast<ScenarioObject*>(entry);
        const bool masks = ((collidesWith & candidate->kind) | (candidate->collidesWith & kind)) != 0;
        // The conditions as 0 or 1, combined with "&" on purpose: every one
        // is evaluated, none is a branch.
        const unsigned pair = unsigned{masks} & unsigned{party != candidate->party} &
                              unsigned{candidate != this} & unsigned{ownSpeed > candidate->node->speed} &
                              unsigned{candidate->IsIntact()};
        pairs[count] = candidate;
        count += pair;
    }
    for (std::size_t i = 0; i < count; ++i) {
        ScenarioObject& candidate = *pairs[i];
        Vector point;
        float distance = 0.0f;
        if (TestCollisionPair(candidate, point, distance) && distance < best) {
            best = distance;
            bestPoint = point;
            partner = &candidate;
        }
    }
    if (partner == nullptr || best == contactDistance)
        return;
    contactDistance = best;
    contactPoint = bestPoint;
    contactPartner = partner;
    if (best < partner->contactDistance) {
        partner->contactDistance = best;
        partner->contactPoint = bestPoint;
        partner->contactPartner = this;
    }
    scenario->Steering().ApplyContactDamage(*this, *partner, bestPoint);
}
