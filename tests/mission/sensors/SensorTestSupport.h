// A scenario for the sensor tests: the test objects of the object tests,
// entered into the world grid and made the frame's snapshot.
#pragma once

#include "tests/mission/objects/ObjectTestSupport.h"

namespace sensortest {

// Every object made so far enters the scenario's grid (never parked) and,
// after the grid's pass, forms the snapshot in the order they were made.
inline void Activate(Scenario& scenario, std::vector<std::unique_ptr<objecttest::TestObject>>& objects)
{
    ObjectGrid& grid = *scenario.Grid();
    for (auto& object : objects) {
        object->parkable = 0;
        if (object->grid == nullptr) {
            ASSERT_EQ(object->EnterWorld(grid), 1);
        }
    }
    grid.Update(scenario.Time());
    grid.TakeSnapshot();
}

class SensorTest : public objecttest::ObjectTest {
protected:
    void Activate() { sensortest::Activate(*scenario, objects); }
};

} // namespace sensortest
