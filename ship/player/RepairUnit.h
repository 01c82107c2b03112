// The ship's optional repair unit (the equipment key Fixer): one part at a
// time, one step a second, a hull zone by a 160th of its maximum and a
// weapon by 0.00625 (also a 160th); a part is left once it is above 0.75.
//
// Parts: 1 hull, 2 gun, 3 magazine, 4 turret 1's gun, 5 turret 2's gun.
// The player's choice (0 automatic) holds until that part is done; then
// the unit goes back to choosing by itself: at every due step the first
// part below 0.25, else below 0.5, else below 0.75, in the order hull, gun,
// magazine, turret guns. The hull counts with the zone it last repaired
// (1.0 when it remembers none), so a hull hit elsewhere waits until a
// weapon or that zone calls for it.
#pragma once

#include <cstdint>

class Scenario;
class Shield;
class SOB_Player;

class RepairUnit {
public:
    static constexpr std::int32_t Hull = 1;
    static constexpr std::int32_t GunPart = 2;
    static constexpr std::int32_t MagazinePart = 3;
    static constexpr std::int32_t Turret1 = 4;
    static constexpr std::int32_t Turret2 = 5;
    // A part is done above this condition.
    static constexpr float Done = 0.75f;
    static constexpr float WeaponStep = 0.00625f;

    // Current part 1, chosen part 0, next step at 0, no zone remembered.
    explicit RepairUnit(Scenario* scenario);

    // Once per frame while the ship is alive.
    void Repair();
    // The automatic choice: 1 with the current part set when some part is
    // below 0.75; 0 when nothing is, and at once while the player has
    // chosen a part.
    std::int32_t ChoosePart();
    // The player's command: 0 -> 1 -> 2 -> 3 -> 4 (with turret 1, else 0)
    // -> 5 (with turret 2, else 0) -> 0; the next step a second from now.
    void SelectNextPart();

    std::int32_t CurrentPart() const { return currentPart_; }
    std::int32_t ChosenPart() const { return chosenPart_; }
    float NextStepTime() const { return nextStepTime_; }
    const Shield* RememberedZone() const { return zone_; }
    void SetCurrentPart(std::int32_t part) { currentPart_ = part; }
    void SetChosenPart(std::int32_t part) { chosenPart_ = part; }
    void RememberZone(Shield* zone) { zone_ = zone; }

private:
    SOB_Player* Ship() const;
    float Now() const;
    // The value of a part for the choice (null: the ship has no such part).
    const float* PartValue(SOB_Player& ship, std::int32_t part, float& hull) const;
    void RepairHull(SOB_Player& ship);
    // One weapon step; true when the weapon was done already (above 0.75)
    // or is missing.
    static bool RepairWeapon(float* condition);

    Scenario* scenario_;
    std::int32_t currentPart_ = Hull;
    std::int32_t chosenPart_ = 0;
    float nextStepTime_ = 0.0f;
    Shield* zone_ = nullptr;
};
