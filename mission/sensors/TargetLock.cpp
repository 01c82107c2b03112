/*
 * Keeps the owner's entry in a target's locker list in step with the stored target. ListOf picks
 * the list from the owner's kind at each call, so the owner's kind must stay the same while a lock
 * is held for Remove to find it.
 */
#include "mission/sensors/TargetLock.h"

#include "engine3d/model/ModelNode.h"
#include "mission/objects/LockerList.h"
#include "mission/objects/ScenarioObject.h"

LockerList& TargetLock::ListOf(ScenarioObject& object) const
{
    return owner != nullptr && owner->kind == ScenarioObject::KindTorpedo ? object.torpedoLockers
                                                                          : object.otherLockers;
}

std::int32_t TargetLock::Lock(ScenarioObject* newTarget)
{
    return LockNode(newTarget, newTarget != nullptr ? newTarget->node.get() : nullptr);
}

std::int32_t TargetLock::LockNode(ScenarioObject* newTarget, ModelNode* node)
{
    // Locking none while holding none lands here and returns 0 without touching any list.
    if (newTarget == target)
        return target != nullptr ? 1 : 0;
    if (target != nullptr)
        ListOf(*target).Remove(owner);
    // Cleared before the capacity check, so a refused lock leaves the owner without any target.
    target = nullptr;
    targetNode = nullptr;
    if (newTarget == nullptr)
        return 0;
    LockerList& list = ListOf(*newTarget);
    if (list.IsFull())
        return 0;
    target = newTarget;
    targetNode = node;
    list.Add(owner);
    return 1;
}

std::int32_t TargetLock::TargetPosition(Vector& out) const
{
    if (target == nullptr || targetNode == nullptr)
        return 0;
    out = targetNode->position;
    if (target->HasBaseOrigin())
        out.z += 0.4f * targetNode->radius;
    return 1;
}
