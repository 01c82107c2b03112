// The object a computer-controlled object attacks. A lock stands in one of
// the target's two locker lists: the torpedo lockers when its owner is a
// torpedo, the other lockers otherwise. While a target is set the owner is
// in that list, so a full list bounds how many attackers one target draws.
//
// The lock is not released when it is destroyed: owners let go with
// Lock(nullptr), as a torpedo does when it sinks or is destroyed.
#pragma once

#include "engine3d/math/Vector.h"

#include <cstdint>

class LockerList;
class ModelNode;
class ScenarioObject;

class TargetLock {
public:
    TargetLock() = default;

    void SetOwner(ScenarioObject* object) { owner = object; }
    // LockNode with the target's model node (none for none).
    std::int32_t Lock(ScenarioObject* newTarget);
    // The same target again: nothing changes, 1 when it is set. Otherwise
    // the owner leaves the old target's list; then none: 0; a full list of
    // the new target: 0 and no target (the old lock is gone too); else the
    // owner enters the new target's list: 1.
    std::int32_t LockNode(ScenarioObject* newTarget, ModelNode* node);
    // The point to aim at: the target node's position, raised by 0.4 x its
    // radius for the kinds whose origin is at their foot; 1. Without target
    // 0 and the output untouched.
    std::int32_t TargetPosition(Vector& out) const;

    ScenarioObject* owner = nullptr;
    ScenarioObject* target = nullptr;
    ModelNode* targetNode = nullptr;

private:
    // The list of the target that takes the owner.
    LockerList& ListOf(ScenarioObject& object) const;
};
