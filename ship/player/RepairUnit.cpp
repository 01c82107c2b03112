#include "ship/player/RepairUnit.h"

#include "base/math/Saturating.h"
#include "mission/objects/Shield.h"
#include "mission/scenario/Scenario.h"
#include "ship/player/SOB_Player.h"

namespace {

// One repair step a second.
constexpr float StepInterval = 1.0f;
// The thresholds of the automatic choice's three passes.
constexpr float Thresholds[3] = {0.25f, 0.5f, 0.75f};

} // namespace

RepairUnit::RepairUnit(Scenario* scenario) : scenario_(scenario) {}

SOB_Player* RepairUnit::Ship() const
{
    return scenario_ != nullptr ? scenario_->Ship() : nullptr;
}

float RepairUnit::Now() const
{
    return scenario_ != nullptr ? scenario_->Time() : 0.0f;
}

const float* RepairUnit::PartValue(SOB_Player& ship, std::int32_t part, float& hull) const
{
    switch (part) {
    case Hull:
        // The zone last repaired; 1.0 when none is remembered.
        hull = zone_ != nullptr ? SOB_Player::Ratio(*zone_) : 1.0f;
        return &hull;
    case GunPart:
        return ship.GunCondition();
    case MagazinePart:
        return ship.MagazineCondition();
    case Turret1:
        return ship.TurretGunCondition(0);
    case Turret2:
        return ship.TurretGunCondition(1);
    default:
        return nullptr;
    }
}

std::int32_t RepairUnit::ChoosePart()
{
    if (chosenPart_ != 0)
        return 0;
    SOB_Player* ship = Ship();
    if (ship == nullptr)
        return 0;
    for (float threshold : Thresholds) {
        for (std::int32_t part = Hull; part <= Turret2; ++part) {
            float hull = 0.0f;
            const float* value = PartValue(*ship, part, hull);
            if (value != nullptr && *value < threshold) {
                currentPart_ = part;
                return 1;
            }
        }
    }
    return 0;
}

void RepairUnit::SelectNextPart()
{
    SOB_Player* ship = Ship();
    const bool turret1 = ship != nullptr && ship->HasTurret(0);
    const bool turret2 = ship != nullptr && ship->HasTurret(1);
    switch (chosenPart_) {
    case 0:
        chosenPart_ = Hull;
        break;
    case Hull:
        chosenPart_ = GunPart;
        break;
    case GunPart:
        chosenPart_ = MagazinePart;
        break;
    case MagazinePart:
        chosenPart_ = turret1 ? Turret1 : 0;
        break;
    case Turret1:
        chosenPart_ = turret2 ? Turret2 : 0;
        break;
    default:
        chosenPart_ = 0;
        break;
    }
    nextStepTime_ = Now() + StepInterval;
}

bool RepairUnit::RepairWeapon(float* condition)
{
    if (condition == nullptr || *condition > Done)
        return true;
    *condition += WeaponStep;
    if (*condition > 1.0f)
        *condition = 1.0f;
    return false;
}

void RepairUnit::RepairHull(SOB_Player& ship)
{
    bool allDone = true;
    for (std::int32_t i = 0; i < SOB_Player::HullZones; ++i)
        allDone = allDone && ship.ZoneRatio(i) > Done;
    if (allDone) {
        chosenPart_ = 0;
        zone_ = nullptr;
        currentPart_ = GunPart;
        return;
    }
    // The weakest zone: the weaker of front and left, the weaker of back
    // and right, and the weaker of those two (the first on equal ratios).
    auto weaker = [&ship](std::int32_t a, std::int32_t b) { return ship.ZoneRatio(b) < ship.ZoneRatio(a) ? b : a; };
    const std::int32_t weakest =
        weaker(weaker(SOB_Player::Front, SOB_Player::Left), weaker(SOB_Player::Back, SOB_Player::Right));
    Shield& zone = ship.Zone(weakest);
    zone_ = &zone;
    // A 160th of the maximum (integer division) on the current and the
    // previous strength, so that the recorded change keeps its value.
    // (Sums held at the 32-bit extremes: the strengths may lie anywhere a
    // 32-bit value does, where the original's sums wrapped.)
    const std::int32_t a = zone.maximum / 160;
    zone.strength = SaturatingAdd(zone.strength, a);
    zone.previousStrength = SaturatingAdd(zone.previousStrength, a);
    zone.change = SaturatingSubtract(zone.strength, zone.previousStrength);
    if (zone.strength > zone.maximum) {
        zone.previousStrength =
            SaturatingSubtract(zone.previousStrength, SaturatingSubtract(zone.strength, zone.maximum));
        zone.strength = zone.maximum;
        zone.change = SaturatingSubtract(zone.strength, zone.previousStrength);
    }
}

void RepairUnit::Repair()
{
    const float now = Now();
    // 1.
    if (now < nextStepTime_)
        return;
    // 2. The player's new choice is taken up at the next step.
    if (chosenPart_ != 0 && chosenPart_ != currentPart_) {
        currentPart_ = chosenPart_;
        nextStepTime_ = now + StepInterval;
        return;
    }
    SOB_Player* ship = Ship();
    if (ship == nullptr)
        return;
    // 3.
    if (chosenPart_ == 0)
        ChoosePart();
    // 4. One step on the current part.
    switch (currentPart_) {
    case Hull:
        nextStepTime_ = now + StepInterval;
        RepairHull(*ship);
        break;
    case GunPart:
        nextStepTime_ = now + StepInterval;
        if (RepairWeapon(ship->GunCondition())) {
            chosenPart_ = 0;
            currentPart_ = MagazinePart;
        }
        break;
    case MagazinePart:
        nextStepTime_ = now + StepInterval;
        if (RepairWeapon(ship->MagazineCondition())) {
            currentPart_ = ship->HasTurret(0) ? Turret1 : Hull;
            chosenPart_ = 0;
        }
        break;
    case Turret1:
        nextStepTime_ = now + StepInterval;
        if (RepairWeapon(ship->TurretGunCondition(0))) {
            currentPart_ = ship->HasTurret(1) ? Turret2 : Hull;
            chosenPart_ = 0;
        }
        break;
    case Turret2:
        nextStepTime_ = now + StepInterval;
        if (RepairWeapon(ship->TurretGunCondition(1))) {
            chosenPart_ = 0;
            currentPart_ = Hull;
        }
        break;
    default:
        break;
    }
}
