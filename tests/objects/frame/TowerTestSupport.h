// What the gun tower's and torpedo tower's tests share: the towers' births
// and the hit of a shot that names its shooter.
#pragma once

#include "mission/objects/ScenarioObject.h"
#include "mission/scenario/Scenario.h"
#include "mission/squadrons/Squadron.h"
#include "tests/mission/objects/ObjectTestSupport.h"
#include "tests/objects/frame/KindTestSupport.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace towertest {

// Every member made unparkable (the grid parks a tower far from the viewer
// otherwise), then the birth conditions checked over two frames 0.1 s apart.
inline void BirthsUnparked(Scenario& scenario)
{
    for (std::int32_t i = 0; i < scenario.SquadronCount(); ++i)
        if (Squadron* s = scenario.SquadronAt(i))
            for (std::int32_t m = 0; m < s->MemberCount(); ++m)
                s->Member(m)->parkable = 0;
    kindtest::CheckBirths(scenario, 2, 0.1f);
}

// A shot of the tests: it names its shooter.
class TestShot : public objecttest::TestObject {
public:
    explicit TestShot(ScenarioObject* from) : TestObject(KindShot, 1), shooter(from) {}
    ScenarioObject* Originator() const override { return shooter; }
    ScenarioObject* shooter;
};

// The shots that hit towers in a test.
class TowerHits {
public:
    // The tower hit in this frame by a shot of the attacker.
    void HitBy(ScenarioObject& tower, ScenarioObject& attacker)
    {
        shots_.push_back(std::make_unique<TestShot>(&attacker));
        tower.contactPartner = shots_.back().get();
        tower.defense.Kinetic(0).change = -5;
    }

private:
    std::vector<std::unique_ptr<TestShot>> shots_;
};

} // namespace towertest
