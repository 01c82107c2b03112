// What the torpedo tests share: the effect tests' scenario (over the flat
// floor or the demo sea floor with its ridge) with the five effect servers,
// a test owner (party 1) that launches and a test target (party 2), and the
// record of a torpedo's state codes frame by frame.
#pragma once

#include "mission/effects/SOB_TorpedoServer.h"
#include "mission/torpedoes/SOB_Torpedo.h"
#include "tests/mission/effects/EffectTestSupport.h"

#include <cstdint>
#include <vector>

namespace torpedotest {

using objecttest::TestObject;

constexpr float Cell = 640.0f;

class TorpedoTest : public effecttest::EffectTest {
protected:
    // The scenario with its servers and sound daemon, time 1.0, frames of
    // dt, over the demo sea floor or the flat one (height 720).
    Scenario& MakeTorpedoes(bool demoFloor, float dt = 0.02f)
    {
        MakeScenario(demoFloor, dt);
        return AddServers();
    }
    // The same over the heights on cells of the size.
    Scenario& MakeTorpedoesOver(const std::vector<std::uint8_t>& heights, float dt, float cell)
    {
        MakeScenarioOver(heights, dt, cell);
        return AddServers();
    }
    Scenario& AddServers()
    {
        Scenario& s = AddEffectServers();
        owner_ = &Make({0.0f, 0.0f, 5000.0f}, ScenarioObject::KindCraft, 1);
        return s;
    }

    SOB_TorpedoServer& Torpedoes() { return *scenario->GetTorpedoServer(); }
    TestObject& Owner() { return *owner_; }

    // A test target of party 2 at the position, entered into the grid.
    TestObject& MakeTarget(const Vector& at, std::uint32_t kindBit = ScenarioObject::KindCraft)
    {
        TestObject& t = Make(at, kindBit, 2);
        t.parkable = 0;
        t.WorldObject::EnterWorld(*scenario->Grid());
        return t;
    }

    // A launch by the test owner: from the position along the direction at
    // the speed, at the target (or none).
    static TorpedoLaunch LaunchRecord(std::int32_t type, const Vector& from, const Vector& direction, float speed,
                                      ScenarioObject* target, ScenarioObject* launcher)
    {
        TorpedoLaunch l;
        l.target = target;
        l.direction = direction;
        l.position = from;
        Vector v = direction;
        v.SetLength(speed);
        l.velocity = v;
        l.type = type;
        l.launcher = launcher;
        return l;
    }
    SOB_Torpedo& Launch(std::int32_t type, const Vector& from, const Vector& direction, ScenarioObject* target,
                        float speed = 300.0f)
    {
        EXPECT_EQ(Torpedoes().Launch(LaunchRecord(type, from, direction, speed, target, owner_)), 1);
        SOB_Torpedo* t = Torpedoes().LastLaunchedTorpedo();
        EXPECT_NE(t, nullptr);
        codes_.clear();
        return *t;
    }

    // One frame with the torpedo's state codes recorded when they changed:
    // an update may pass through a state within itself (257 to 261), which
    // the state record keeps as its previous code.
    void Step(const SOB_Torpedo& t)
    {
        // As the scenario's frame: the snapshot the sensors scan, the
        // collision pass when asked for, the grid's pass.
        scenario->Grid()->TakeSnapshot();
        if (collisions)
            scenario->CollisionPass();
        Frame();
        const SOB_State& s = t.StateRecord();
        const std::int32_t last = codes_.empty() ? 0 : codes_.back();
        if (s.code != last) {
            if (s.previousCode != last)
                codes_.push_back(s.previousCode);
            codes_.push_back(s.code);
        }
    }
    // Frames until the torpedo is back in its pool, or n frames at most;
    // true when it finished.
    bool RunOut(const SOB_Torpedo& t, int n)
    {
        for (int i = 0; i < n; ++i) {
            Step(t);
            if (t.state != ScenarioObject::Alive)
                return true;
        }
        return false;
    }
    // The state codes of the torpedo since its launch, each once in a row
    // (Starting first: the launch sets it).
    std::vector<std::int32_t> StateCodes() const
    {
        std::vector<std::int32_t> all{0};
        for (std::int32_t c : codes_) {
            if (all.back() != c)
                all.push_back(c);
        }
        return all;
    }
    float Age(const SOB_Torpedo& t) const { return scenario->Time() - t.birthTime; }

    // Whether the frames run the collision pass.
    bool collisions = false;

private:
    TestObject* owner_ = nullptr;
    std::vector<std::int32_t> codes_;
};

} // namespace torpedotest
