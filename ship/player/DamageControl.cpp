#include "ship/player/DamageControl.h"

#include "cockpit/Cockpit.h"
#include "cockpit/hud/CPIT_MasterHUD.h"
#include "cockpit/hud/HUDSymbolBlock.h"
#include "cockpit/monitors/CPIT_MasterMonitor.h"
#include "cockpit/monitors/CPIT_Monitor.h"
#include "cockpit/radio/CPIT_Radio.h"
#include "engine3d/model/ModelNode.h"
#include "mission/objects/Shield.h"
#include "mission/scenario/Scenario.h"
#include "ship/player/SOB_Player.h"

namespace {

// The lock's limits of the surface nearness, and what it holds the ship to.
constexpr float LockAbove = 0.6f;
constexpr float FreeBelow = 0.3f;
constexpr float LockedSpeed = 32.0f;
constexpr float BelowWaterLevel = 320.0f;
// The surface symbol from this nearness on (about 99 m below the
// surface), the alert from 0.4 (60 m) or a hull zone below 0.15.
constexpr float SurfaceSymbolAbove = 0.01f;
constexpr float AlertAbove = 0.4f;
constexpr float AlertZoneBelow = 0.15f;
// Weapon damage from zones below this ratio.
constexpr float WeakZone = 0.45f;
constexpr float WeaponDamageFactor = 2.2f;
// The radio's event of a lost ship (fight text 13).
constexpr std::int32_t EventShipLost = 8;
// The master monitor's ship-lost page.
constexpr std::int32_t CommandShipLost = 25;

void Lower(float* condition, float d)
{
    if (condition == nullptr)
        return;
    *condition -= d;
    if (*condition < 0.0f)
        *condition = 0.0f;
}

} // namespace

DamageControl::DamageControl(Scenario* scenario) : scenario_(scenario) {}

void DamageControl::Update()
{
    SOB_Player* ship = scenario_ != nullptr ? scenario_->Ship() : nullptr;
    if (ship == nullptr)
        return;
    const float s = ship->surfaceNearness;
    Cockpit* hudCockpit = scenario_->GetCockpit();
    CPIT_MasterHUD* hud = hudCockpit != nullptr ? hudCockpit->HUD() : nullptr;
    // 1. The surface symbol.
    if (HUDSymbolBlock* symbol = hud != nullptr ? hud->Symbol(0) : nullptr) {
        if (s > SurfaceSymbolAbove)
            symbol->Show();
        else
            symbol->Hide();
    }
    // 2. The alert near the surface.
    bool alert = s > AlertAbove;
    // 3. Near the surface the monitors lose their picture: each draws it in
    //    a frame with the probability 1 - 0.7 s.
    if (Cockpit* cockpit = scenario_->GetCockpit()) {
        for (CPIT_Monitor* monitor : cockpit->Monitors())
            monitor->SetPictureProbability(1.0f - 0.7f * s);
    }
    // 4. The surfacing limit.
    HoldBelowSurface(*ship, s);
    // 5. The alert also for a weak hull zone.
    for (std::int32_t i = 0; i < SOB_Player::HullZones; ++i)
        alert = alert || ship->ZoneRatio(i) < AlertZoneBelow;
    // 6. A breached hull loses the ship.
    CheckHullBreach(*ship);
    // 7.
    if (hud != nullptr) {
        if (alert)
            hud->ShowAlert();
        else
            hud->HideAlert();
    }
    // 8. Hits on weak zones damage the weapons.
    DamageWeapons(*ship);
}

void DamageControl::HoldBelowSurface(SOB_Player& ship, float s)
{
    if (surfaceLock_ == 1) {
        if (s >= FreeBelow) {
            ship.throttleSetPoint = LockedSpeed;
            ship.cruiseSpeed = LockedSpeed;
            const float limit = scenario_->Depth() - BelowWaterLevel;
            ModelNode& node = ship.Node();
            if (node.position.z > limit) {
                Vector at = node.position;
                at.z = limit;
                node.SetPosition(ModelNode::kAxisZ, at);
            }
        } else {
            surfaceLock_ = 0;
            ship.sinkFactor = 0.0f;
        }
        return;
    }
    if (s > LockAbove) {
        // Pulled down with the full buoyancy constant.
        ship.throttleSetPoint = LockedSpeed;
        ship.cruiseSpeed = LockedSpeed;
        ship.sinkFactor = -1.0f;
        surfaceLock_ = 1;
    } else if (s <= 0.0f) {
        ship.sinkFactor = 0.0f;
    }
}

void DamageControl::CheckHullBreach(SOB_Player& ship)
{
    if (scenario_->PlayerLost() != 0)
        return;
    bool breached = false;
    for (std::int32_t i = 0; i < SOB_Player::HullZones; ++i)
        breached = breached || ship.ZoneRatio(i) <= 0.0f;
    if (!breached)
        return;
    // From now on the keys choose only how the mission ends.
    Cockpit* cockpit = scenario_->GetCockpit();
    if (cockpit != nullptr && cockpit->MasterMonitor() != nullptr)
        cockpit->MasterMonitor()->HandleCommand(CommandShipLost);
    scenario_->SetPlayerLost(1);
    ship.throttleSetPoint = 0.0f;
    ship.cruiseSpeed = 0.0f;
    if (cockpit != nullptr && cockpit->Radio() != nullptr)
        cockpit->Radio()->SquadronEvent(nullptr, EventShipLost);
}

void DamageControl::DamageWeapons(SOB_Player& ship)
{
    // In the order front, back, left, right.
    static constexpr std::int32_t Order[4] = {SOB_Player::Front, SOB_Player::Back, SOB_Player::Left,
                                              SOB_Player::Right};
    for (std::int32_t zoneIndex : Order) {
        if (zoneIndex >= ship.HullZoneCount())
            continue;
        const Shield& zone = ship.Zone(zoneIndex);
        const float r = SOB_Player::Ratio(zone);
        if (r >= WeakZone || zone.change >= 0)
            continue;
        // The ratio before the hit, at most 0.45.
        float m = zone.maximum != 0 ? static_cast<float>(std::int64_t{zone.strength} - zone.change) / static_cast<float>(zone.maximum)
                                    : 0.0f;
        if (m > WeakZone)
            m = WeakZone;
        const float d = (m - r) * WeaponDamageFactor;
        if (zoneIndex == SOB_Player::Front) {
            Lower(ship.MagazineCondition(), d);
            Lower(ship.GunCondition(), d);
        } else {
            Lower(ship.TurretGunCondition(0), d);
            Lower(ship.TurretGunCondition(1), d);
        }
    }
}
