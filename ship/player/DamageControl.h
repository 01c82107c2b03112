// What the player's ship's condition does every frame while it is alive:
// the nearness of the water surface disturbs the monitors and, close to
// the surface, holds the ship down; a breached hull loses the ship; hits on
// a weak hull zone damage the weapons behind it.
//
// Surface lock: free (0) or locked (1). It locks when the surface nearness
// exceeds 0.6 (cruise speed 32, the ship pulled down with the full buoyancy
// constant) and frees when it falls below 0.3; while locked the ship
// cannot rise above 320 units below the water level.
//
// Weapon damage: a zone below 0.45 of its strength that was hit in this
// frame takes (m - r) x 2.2 off the weapons behind it, r its ratio now and
// m its ratio before the hit, at most 0.45: a front hit the magazine and
// the gun, any other hit the turret guns.
#pragma once

#include <cstdint>

class Scenario;
class SOB_Player;

class DamageControl {
public:
    // The ship of the scenario is its player; surface lock 0.
    explicit DamageControl(Scenario* scenario);

    // Once per frame while the ship is alive.
    void Update();

    std::int32_t SurfaceLock() const { return surfaceLock_; }

private:
    void HoldBelowSurface(SOB_Player& ship, float s);
    void CheckHullBreach(SOB_Player& ship);
    void DamageWeapons(SOB_Player& ship);

    Scenario* scenario_;
    std::int32_t surfaceLock_ = 0;
};
