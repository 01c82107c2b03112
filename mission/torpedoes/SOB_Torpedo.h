// The pooled torpedo: one of the 8 objects of the torpedo server, launched
// by the player's magazine and by the computer's launchers. Its type
// (61-82) selects its model, kinematics and guidance. Once launched it runs
// on its own: straight, steered toward its target or pursuing it, over the
// terrain between, diverted once by a decoy if it is influenceable, sinking
// when its lifetime ends or its target is gone, and detonating when its
// nose touches the sea floor or its hull is destroyed. It trails bubbles
// and plays its running sound on its own voice.
//
// Guidance classes: straight runners 61, 62, 77, 78, 79, 82; steered homers
// 63-67, 69, 72, 73, 75, 76; pursuit homers 68, 70, 71, 74, 80, 81.
//
// States (code = mode x 256 + step): 0 guidance starting; 1 pursuit launch
// run; 2 steered homer, target in sight; 3 pursuit homer, target in sight;
// 4 terrain between, detour; 257 ground contact; 259 type 79's first ring;
// 260 type 79 waiting for the second ring; 261 done, removed at the end of
// the update; 262 destroyed; 512 lost, begins to sink; 513 sinking.
//
// The torpedo has no model of its own: its node shows the shared model of
// its type, which the torpedo only borrows (ShowModel, ReleaseModel).
#pragma once

#include "engine3d/math/Vector.h"
#include "mission/objects/Kinematics.h"
#include "mission/objects/SOB_State.h"
#include "mission/objects/ScenarioObject.h"
#include "mission/sensors/OrderSensor.h"
#include "mission/sensors/TargetLock.h"
#include "mission/sound/SoundVoice.h"

#include <cstdint>

class FreeStack;
class Object_3D;

class SOB_Torpedo : public ScenarioObject {
public:
    enum State : std::int32_t {
        Starting = 0,
        LaunchRun = 1,
        Steering = 2,
        Pursuing = 3,
        Detour = 4,
        GroundHit = 257,
        FirstRing = 259,
        SecondRingWait = 260,
        Done = 261,
        Shattered = 262,
        Lost = 512,
        Sinking = 513,
    };
    enum class Guidance { Straight, Steered, Pursuit };

    // Segment tests toward the aim come every this many seconds.
    static constexpr float SegmentInterval = 0.5f;
    // The pursuit homer's straight run after launch.
    static constexpr float LaunchRunTime = 0.7f;
    // Trail bubbles begin at this age.
    static constexpr float BubbleAge = 0.5f;
    // The sample of the running sound and of the trail bubble's explosion.
    static constexpr std::int32_t RunningSample = 4;
    static constexpr std::int32_t BubbleExplosion = 32;

    // Kind 0x10, sub-kind 0, party 10; the pool's stack; one kinetic and
    // one shock shield; its own voice; sensor and lock owned by it.
    explicit SOB_Torpedo(FreeStack* pool);
    // Gives the borrowed model back before the node is destroyed.
    ~SOB_Torpedo() override;

    static Guidance GuidanceOf(std::int32_t type);

    std::int32_t Update(float now) override;
    void ParseDescription(DescriptionReader&) override {}
    const OrderSensor* OwnSensor() const override { return &sensor; }
    // State 0, first bubble after 0.2 s, drawn flat without spin, the
    // running sound, empty locker lists, the influenceable flag drawn, into
    // the world.
    void Birth(Scenario& scenario) override;
    // The model given back, the lock released, then the base's Die.
    void Die() override;
    const SOB_State* BehaviourState() const override { return &state_; }
    ScenarioObject* Originator() const override { return launcher; }

    // The node shows the shared model (null: nothing), scaled as the
    // collection holds it; the torpedo does not own it.
    void ShowModel(Object_3D* model);
    // The node lets go of the shared model without destroying it.
    void ReleaseModel();

    // --- what the server sets at launch ----------------------------------------
    Kinematics kinematics;
    float sizeScale = 0.0f;
    float lifetime = 0.0f;
    float initialDistance = 0.0f;
    ScenarioObject* launcher = nullptr;
    float nextBubbleTime = 0.0f;
    float velocityIncrease = 0.0f;
    float velocityDecrease = 0.0f;
    float agility = 0.0f;
    TargetLock lock;
    OrderSensor sensor;
    float influenceProbability = 0.0f;
    // Drawn at birth; while set, one decoy may divert the torpedo.
    std::int32_t influenceable = 0;

    const SOB_State& StateRecord() const { return state_; }
    // The contact point the last contact check found on the sea floor.
    const Vector& ContactPoint() const { return groundContact_; }
    SoundVoice& Voice() { return ownVoice_; }

private:
    void SetState(std::int32_t code);
    // Mode 0: the guidance of the torpedo's class.
    void Guide(float now, float dt);
    // Whether the sea floor lies on the segment from the position to the
    // point.
    bool TerrainBetween(const Vector& to) const;
    // Mode 1: the detonation table, and type 79's two rings.
    void Detonate(float now);
    // 18 ground-hugging shots around the torpedo: 6 of id 8 every 60
    // degrees from the start angle, 12 of id 9 every 30 degrees from 15
    // degrees past it, at the radius, slightly upward.
    void FireRing(float start, float radius);
    // Mode 2: sinking nose down.
    void Sink();
    // The trail of bubble explosions behind the tail.
    void TrailBubbles(float now);

    SOB_State state_;
    Vector groundContact_{0.0f, 0.0f, 0.0f};
    SoundVoice ownVoice_;
};
