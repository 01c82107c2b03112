// The pooled projectile of the guns: a camera-facing sprite that flies for
// its variant's range, dies in the first collision that empties its shield
// (exploding as 19 on the player's party, 20 on anything else), explodes on
// the sea floor (24) and otherwise vanishes when its flight time is over.
//
// Ids 1-6 fly straight with a flickering size and a spin; id 7 only serves
// its animation (the muzzle look) and does not move; ids 8 and 9 hug the
// sea floor about 64 units above it, and 8 leaves a trail of explosions.
// Shots of enemies (ids 1-7 fired by anyone but the player's ship) show the
// first stage of id 7's animation for their first 0.08 s.
#pragma once

#include "mission/effects/AnimationComplex.h"
#include "mission/objects/ScenarioObject.h"
#include "mission/sound/SoundVoice.h"
#include "terrain/render/SurfaceShadow.h"

#include <cstdint>
#include <memory>

class FreeStack;
class Object_3D;
class SOB_ShootServer;

class SOB_Shoot : public ScenarioObject {
public:
    // The muzzle look lasts this long.
    static constexpr float MuzzleTime = 0.08f;
    // Ground-hugging shots keep about this height above the sea floor.
    static constexpr float HugHeight = 64.0f;

    // Kind 0x1, sub-kind 0, party 10; the pool's stack; one kinetic shield;
    // two copies of "square.mod" (its own look and the muzzle look), drawn
    // flat; a shadow of brightness 0.5 and range 1.0; its own voice. The
    // server lends the muzzle look's template.
    SOB_Shoot(FreeStack* pool, const SOB_ShootServer* server);
    ~SOB_Shoot() override;

    std::int32_t Update(float now) override;
    void ParseDescription(DescriptionReader&) override {}
    void Birth(Scenario& scenario) override;
    ScenarioObject* Originator() const override { return shooter; }

    // What the server sets before Birth.
    AnimationComplex animation;
    float sizeScale = 0.0f;
    float flightTimeLeft = 0.0f;
    ScenarioObject* shooter = nullptr;

    float NextTrailTime() const { return nextTrailTime_; }
    bool ShowsMuzzle() const { return showingMuzzle_; }
    Object_3D* OwnQuad() const;
    Object_3D* MuzzleQuad() const;
    SurfaceShadow& ShadowRecord() { return shadowRecord_; }
    SoundVoice& Voice() { return ownVoice_; }

private:
    // The node shows the muzzle quad (true) or the own quad (false); the
    // other waits in spare_.
    void Show(bool muzzle);
    // The own animation bound, scaled to the size and reset.
    void StartOwnLook();
    // Spawns the explosion of the id at the point (no delay, party 10).
    void Explode(const Vector& at, std::int32_t id);

    const SOB_ShootServer* owner_;
    std::unique_ptr<Object_3D> spare_;
    bool showingMuzzle_ = false;
    float nextTrailTime_ = 0.0f;
    SurfaceShadow shadowRecord_;
    SoundVoice ownVoice_;
};
