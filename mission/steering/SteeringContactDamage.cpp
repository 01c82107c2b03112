// The damage of a collision contact.
//
// Damage is a plain integer subtraction, with no armour factor, randomness
// or minimum; strength may go far below 0. The exchange is simultaneous:
// both life tests are made before any damage, so an object killed by the
// contact still deals its own.
#include "mission/steering/SteeringHelper.h"

#include "engine3d/math/Angle.h"
#include "engine3d/math/FloatToInt.h"
#include "engine3d/model/ModelNode.h"
#include "mission/objects/ScenarioObject.h"
#include "mission/scenario/Scenario.h"

namespace {

using SO = ScenarioObject;

// What the player's shots and torpedoes must not hit: gun towers, tanks,
// ships, bombers, ground vehicles, torpedo towers and buildings of a
// friendly party.
constexpr std::uint32_t FriendlyTargets = SO::KindGunTower | SO::KindTank | SO::KindCraft | SO::KindBomber |
                                          SO::KindGroundVehicle | SO::KindTorpedoTower | SO::KindBuilding;
static_assert(FriendlyTargets == 0x45c60);
constexpr std::uint32_t Projectiles = SO::KindShot | SO::KindTorpedo;

// The friendly-fire report of the player's projectile hitting the target.
bool Report(const ScenarioObject& projectile, ScenarioObject& target, Scenario& scenario)
{
    if (projectile.party != SO::PlayerParty || !(projectile.kind & Projectiles) || !(target.kind & FriendlyTargets))
        return false;
    if (scenario.Attitude(target.party, SO::PlayerParty) != 0)
        return false;
    Scenario::FriendlyFireReport& report = scenario.FriendlyFire();
    if (target.defense.Hull() <= 0) {
        report.kill = 1;
        report.killTarget = &target;
    } else {
        report.hit = 1;
        report.hitTarget = &target;
    }
    return true;
}

} // namespace

std::int32_t SteeringHelper::ZoneOfAzimuth(float azimuth)
{
    if (azimuth < 0.0f)
        azimuth += Angle::kTwoPi;
    switch (TruncateToInt(azimuth * 4.0f / Angle::kPi)) {
    case 1:
    case 2:
        return 1;
    case 3:
    case 4:
        return 2;
    case 5:
    case 6:
        return 3;
    default: // 0, 7, and anything outside the eight sectors
        return 0;
    }
}

std::int32_t SteeringHelper::ContactZone(const ScenarioObject& victim, const Vector& contactPoint)
{
    if (victim.defense.KineticCount() != 4)
        return 0;
    const ModelNode& node = victim.Node();
    float azimuth = 0.0f;
    node.AzimuthTo(node.position, contactPoint, azimuth);
    return ZoneOfAzimuth(azimuth);
}

void SteeringHelper::ApplyContactDamage(ScenarioObject& a, ScenarioObject& b, const Vector& contactPoint) const
{
    const bool aAlive = a.IsIntact();
    const bool bAlive = b.IsIntact();
    if (bAlive)
        a.defense.TakeHit(ContactZone(a, contactPoint), b.offense);
    if (aAlive)
        b.defense.TakeHit(ContactZone(b, contactPoint), a.offense);
    Scenario* scenario = a.scenario != nullptr ? a.scenario : b.scenario;
    if (scenario != nullptr && !Report(a, b, *scenario))
        Report(b, a, *scenario);
}
