// The random defect test that the gun and the torpedo magazine run before
// every shot or launch.
//
// With c := max(condition, 0.2) and r, r' two draws of the system's
// generator scaled to [0, 1): a defect starts when r x damping >= c, and it
// lasts delay x (0.5 + r') seconds. A condition below 0.2 counts as 0.2, so
// a prototype whose damping is 0.2 or less never has a defect; an intact
// weapon (condition 1.0) only with a damping above 1.
#pragma once

class WeaponDefect {
public:
    // True when a defect starts; then endTime := now + its length. Draws r,
    // and r' only for a defect.
    static bool Test(float condition, float damping, float delay, float now, float& endTime);
};
