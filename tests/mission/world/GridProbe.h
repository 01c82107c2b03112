// A world object for the grid's tests: it counts its updates, wakes and park
// questions, finishes on request and runs an optional action in its update.
#pragma once

#include "mission/objects/WorldObject.h"

#include <cstdint>
#include <functional>

namespace gridtest {

class Probe : public WorldObject {
public:
    Probe(float x, float y, float radius = 10.0f)
    {
        node->position = Vector(x, y, 0.0f);
        node->radius = radius;
    }

    std::int32_t Update(float now) override
    {
        ++updates;
        lastUpdate = now;
        if (action)
            action(*this);
        return finish;
    }
    std::int32_t Park(float now) override
    {
        ++parkQuestions;
        return parkAnswer < 0 ? WorldObject::Park(now) : parkAnswer;
    }
    std::int32_t Wake(float now) override
    {
        ++wakes;
        lastWake = now;
        return 1;
    }

    int updates = 0;
    int wakes = 0;
    int parkQuestions = 0;
    float lastUpdate = -1.0f;
    float lastWake = -1.0f;
    std::int32_t finish = 0;
    // -1: the default answer (the parkable flag).
    std::int32_t parkAnswer = -1;
    std::function<void(Probe&)> action;
};

} // namespace gridtest

#include "mission/world/ObjectGrid.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace gridtest {

// The grid's invariants over the objects a test made: each object is on at
// most one stack; an active or waiting object is linked exactly into the
// cells of its rectangle (a cell as often as the rectangle covers it); a
// parked object or one on no stack is linked nowhere; every link is either
// in a cell or free.
inline void ExpectInvariants(const ObjectGrid& grid, const std::vector<WorldObject*>& objects)
{
    std::map<const WorldObject*, int> stacks;
    std::map<const WorldObject*, bool> linkedState;
    for (std::int32_t i = 0; i < grid.ActiveCount(); ++i)
        ++stacks[grid.ActiveObject(i)], linkedState[grid.ActiveObject(i)] = true;
    for (std::int32_t i = 0; i < grid.WaitingCount(); ++i)
        ++stacks[grid.WaitingObject(i)], linkedState[grid.WaitingObject(i)] = true;
    for (std::int32_t i = 0; i < grid.ParkedCount(); ++i)
        ++stacks[grid.ParkedObject(i)], linkedState[grid.ParkedObject(i)] = false;
    EXPECT_EQ(grid.ObjectCount(), grid.ActiveCount() + grid.WaitingCount() + grid.ParkedCount());

    // Links per object and cell.
    std::map<const WorldObject*, std::map<int, int>> links;
    std::int32_t used = 0;
    for (std::int32_t y = 0; y < ObjectGrid::CellsPerSide; ++y)
        for (std::int32_t x = 0; x < ObjectGrid::CellsPerSide; ++x)
            for (const GridLink* l = grid.CellList(x, y), *previous = nullptr; l != nullptr;
                 previous = l, l = l->next) {
                // Each entry knows where it is held.
                const GridLink* const* holder =
                    previous == nullptr ? &grid.CellHeads()[ObjectGrid::CellIndex(x, y)] : &previous->next;
                EXPECT_EQ(l->holder, holder) << "cell " << x << "," << y;
                ++links[l->object][ObjectGrid::CellIndex(x, y)];
                ++used;
            }
    EXPECT_EQ(used + grid.FreeLinkCount(), ObjectGrid::LinkCount);

    for (const WorldObject* o : objects) {
        const auto s = stacks.find(o);
        const int onStacks = s == stacks.end() ? 0 : s->second;
        ASSERT_LE(onStacks, 1) << "object " << o->SerialNumber() << " on two stacks";
        const bool linked = onStacks == 1 && linkedState[o];
        EXPECT_EQ(o->inGrid, linked ? 1 : 0) << "object " << o->SerialNumber();
        const auto l = links.find(o);
        if (!linked) {
            EXPECT_TRUE(l == links.end()) << "object " << o->SerialNumber() << " left in a cell";
            continue;
        }
        std::map<int, int> expected;
        for (std::int64_t y = o->firstCell.refy; y <= o->lastCell.refy; ++y)
            for (std::int64_t x = o->firstCell.refx; x <= o->lastCell.refx; ++x)
                ++expected[ObjectGrid::CellIndex(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y))];
        const std::map<int, int> none;
        EXPECT_EQ(l == links.end() ? none : l->second, expected) << "object " << o->SerialNumber();
    }
}

} // namespace gridtest
