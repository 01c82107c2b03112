#include "ship/player/SOB_Player.h"

#include "base/description/DescriptionReader.h"
#include "base/files/DirectoryTable.h"
#include "base/files/File.h"
#include "base/math/Saturating.h"
#include "base/persistence/NamedCollection.h"
#include "base/strings/TextString.h"
#include "engine3d/math/FloatToInt.h"
#include "engine3d/model/ModelNode.h"
#include "engine3d/model/Object_3D.h"
#include "engine3d/texture/VECT.h"
#include "mission/objects/Shield.h"
#include "mission/scenario/Scenario.h"
#include "mission/shared/HandOverKeys.h"
#include "mission/sound/SoundVoice.h"
#include "ship/engine/SOB_Engine.h"
#include "ship/player/DamageControl.h"
#include "ship/player/RepairUnit.h"
#include "ship/sonar/SonarSensor.h"
#include "ship/weapons/Weapon_Gun.h"
#include "ship/weapons/Weapon_TorpedoMagazine.h"
#include "ship/weapons/Weapon_Turret.h"

#include <algorithm>
#include <utility>

namespace hk = handover;

namespace {

// Armour classes 0-3 add this much to each hull zone; class 4 (none) and
// any other value add nothing.
std::int32_t ArmourBonus(std::int32_t armourClass)
{
    switch (armourClass) {
    case 0:
        return 2000;
    case 1:
        return 3500;
    case 2:
        return 6500;
    case 3:
        return 7500;
    default:
        return 0;
    }
}

// A key's presence in the current section, whatever its value.
bool Present(DescriptionReader& reader, const char* key)
{
    return reader.Get(key, DescriptionReader::String) != 0;
}

// The factor of a [Defect] hull key applied to a zone: strength x factor,
// truncated, becomes the current and the previous strength (the zone starts
// damaged without a recorded change); the maximum stays. The product is
// formed in double precision, as the original's floating point unit formed
// it.
void ScaleZone(Shield& zone, double factor)
{
    zone.strength = TruncateToInt(static_cast<double>(zone.strength) * factor);
    zone.previousStrength = zone.strength;
}

} // namespace

SOB_Player::SOB_Player()
{
    SetKind(KindCraft, SubKindPlayer, PlayerParty);
    // The collision-type table is looked up as for every object and then
    // overruled: it never decides what the player's ship collides with.
    InitCollisionMask();
    collidesWith = CollisionMask;
    const Vector origin(0.0f, 0.0f, 0.0f);
    SetMotion(&origin, nullptr, 0.0f);
    sway.Create(4, 1.0f);
    currentFactor = 1.0f;
    engineVoice_ = std::make_unique<SoundVoice>(this);
    voice = engineVoice_.get();
}

SOB_Player::~SOB_Player()
{
    // Each weapon gives back the pictures it took: the gun (unless its
    // model is 14 or 15), the magazine its own and its torpedoes', each
    // turret its gun's.
    gun_.reset();
    magazine_.reset();
    turrets_[0].reset();
    turrets_[1].reset();
    voice = nullptr;
    engineVoice_.reset();
    sonar_.reset();
    damageControl_.reset();
    repairUnit_.reset();
    engine_.reset();
}

// --- reading ---------------------------------------------------------------------------

void SOB_Player::ParseDescription(DescriptionReader& handOver)
{
    // 1. [Ship]: the ship description's name and the ship type.
    handOver.SelectSection(hk::ship::Section);
    const TextString name = handOver.GetString(hk::ship::Name, "SOB_Player::ParseDescription no shipname");
    shipType = handOver.GetInt(hk::ship::Type, "SOB_Player::ParseDescription no shiptype");
    DescriptionReader ship;
    const TextString shipName = DirectoryTable::Entry(0) + "sobjects\\" + name + ".des";
    if (!ship.Load(shipName.CStr())) {
        // Mended: a ship description that cannot be read left the model's
        // name empty, and the model collection then opened its directory.
        // One that cannot be opened ends the program as its open through
        // File does, naming it.
        File probe;
        probe.Open(shipName.CStr());
        probe.Close();
    }

    // 2. [Kinematics]; 3. and 4. the model.
    ReadKinematics(ship);
    ReadModel(ship);

    // 5. Defense, offense, collision radius and noise.
    ship.SelectSection("Defense");
    defense.ParseDescription(ship);
    ship.SelectSection("Offense");
    offense.ParseDescription(ship);
    ship.SelectSection("Collision");
    radiusScale = static_cast<float>(
        ship.GetFloat("RadiusScale", "SOB_Player::ParseDescription of cluster.des no radiusscale"));
    ParseNoiseClass(ship);

    // 6. and 7. The mountings; the engine noise as the equipment left it.
    ReadMountings(handOver, ship);
    SupplyMissingParts();
    engineNoise = noise;

    // 8. The conditions of the hand-over's [Defect].
    ReadDefects(handOver);

    // 9. No target, no notices; the damage control.
    currentTarget = nullptr;
    targetLockSlot = -1;
    completedCue = 0;
    secondCue = 0;
    nextFailedCueTime = 0.0f;
    failedCueCount = 0;
    damageControl_ = std::make_unique<DamageControl>(scenario);

    // 10. The easiest difficulty doubles the hull, after armour and defects
    //     (WriteFightResult halves it again).
    if (scenario != nullptr && scenario->Difficulty() == 0) {
        for (std::int32_t i = 0; i < HullZoneCount(); ++i) {
            Shield& zone = Zone(i);
            zone.maximum *= 2;
            zone.strength *= 2;
            zone.previousStrength *= 2;
        }
    }
}

void SOB_Player::ReadKinematics(DescriptionReader& ship)
{
    ship.SelectSection("Kinematics");
    Kinematics::ParseLimits(kinematics, ship);
    rollCenterVelocity =
        static_cast<float>(ship.GetFloat("RollCenterVelocity", "Kinematics::ParseDescription no RollCenterVelocity"));
    bottomAlphaSupport =
        static_cast<float>(ship.GetFloat("BottomAlphaSupport", "Kinematics::ParseDescription no BottomAlphaSupport"));
    topAlphaSupport =
        static_cast<float>(ship.GetFloat("TopAlphaSupport", "Kinematics::ParseDescription no TopAlphaSupport"));
    freeAlphaSupport =
        static_cast<float>(ship.GetFloat("FreeAlphaSupport", "Kinematics::ParseDescription no FreeAlphaSupport"));
    // The throttle commands raise and restore the kinematics' values from
    // these copies.
    baseAcceleration = kinematics.maxAccel;
    baseRetardation = kinematics.maxRetard;
    cruiseSpeed = throttleSetPoint;
    currentAmplitude[0] =
        static_cast<float>(ship.GetFloat("CurrentAmplitudeA", "Kinematics::ParseDescription no CurrentAmplitudeA"));
    currentAmplitude[1] =
        static_cast<float>(ship.GetFloat("CurrentAmplitudeB", "Kinematics::ParseDescription no CurrentAmplitudeB"));
    currentAmplitude[2] =
        static_cast<float>(ship.GetFloat("CurrentAmplitudeC", "Kinematics::ParseDescription no CurrentAmplitudeC"));
    currentFactor = static_cast<float>(ship.GetFloat("Current", "Kinematics::ParseDescription no Current"));
}

void SOB_Player::ReadModel(DescriptionReader& ship)
{
    // 3. The model of the [Cluster] name from the model collection.
    ship.SelectSection("Cluster");
    const TextString cluster = ModelName(ship, "Name", "SOB_Player::ParseDescription no cluster name");
    // Mended: the ship went on without a model; one the collection cannot
    // supply ends the program (ScenarioObject::RequiredModel).
    const Object_3D& loaded = RequiredModel(cluster);
    node->SetModel(loaded.Clone());
    shipModel_ = node->GetModel();
    // 4. The scale; then the model is taken off again: the ship starts in
    //    the cockpit view, where it is not drawn (ShowModel puts it back).
    ship.SelectSection("Size");
    const float scale = static_cast<float>(ship.GetFloat("Scale", "SOB_Player::ParseDescription no scale"));
    node->Scale(1, scale, scale, scale);
    hiddenModel_ = node->DetachModel();
}

namespace {

void RequireMountPoints(DescriptionReader& ship, const TextString& section)
{
    // Mended: the section was selected without a test, so a ship
    // description cut short before it gave the magazine, the gun or the
    // turret the mount points of the section last selected (or the values
    // read last), and the ship fought with its weapons misplaced. The
    // hand-over names the section; a magazine, a gun or a turret reads its
    // mount points from it, so without it the program ends with the key
    // error naming the ship description and the section. An equipment or
    // engine mounting reads nothing of the ship description and needs none.
    ship.RequireSection(section.CStr());
}

} // namespace

void SOB_Player::ReadMountings(DescriptionReader& handOver, DescriptionReader& ship)
{
    // ShipMounting0, 1, ... up to the first missing number; the ship
    // description's section of the same name gives the mount points.
    for (std::int32_t n = 0;; ++n) {
        const TextString section = DescriptionReader::NumberedKey(hk::mounting::SectionStem, n);
        if (!handOver.SelectSection(section.CStr()))
            break;
        ship.SelectSection(section.CStr());
        const std::int32_t type = handOver.GetInt(hk::mounting::Type, "SOB_Player::ParseDescription no mountingtype");
        switch (type) {
        case MountingMagazine:
            RequireMountPoints(ship, section);
            magazine_ = std::make_unique<Weapon_TorpedoMagazine>(this);
            magazine_->ParseDescription(ship);
            magazine_->ParseModel(handOver);
            break;
        case MountingTurret: {
            // The next free slot. Mended: a third turret overran the two
            // slots; it is skipped.
            const std::int32_t slot = !turrets_[0] ? 0 : !turrets_[1] ? 1 : -1;
            if (slot < 0)
                break;
            RequireMountPoints(ship, section);
            auto turret = std::make_unique<Weapon_Turret>(this);
            turret->CreateGun(ship);
            turret->ParseDescription(handOver);
            turrets_[slot] = std::move(turret);
            break;
        }
        case MountingGun:
            RequireMountPoints(ship, section);
            gun_ = std::make_unique<Weapon_Gun>(this);
            gun_->ParseDescription(ship);
            gun_->ParseModel(handOver);
            break;
        case MountingEquipment:
            ReadEquipmentMounting(handOver);
            break;
        case MountingEngine:
            ReadEngineMounting(handOver);
            break;
        default:
            // A type outside 0-4 is skipped.
            break;
        }
    }
    // 7. With two turrets the second mounting's becomes turret 1.
    if (turrets_[0] && turrets_[1])
        std::swap(turrets_[0], turrets_[1]);
}

void SOB_Player::SupplyMissingParts()
{
    // Mended (see the header): the parts the rest of the ship uses without
    // a test.
    if (!gun_) {
        gun_ = std::make_unique<Weapon_Gun>(this);
        gun_->SetModel(WeaponPrototypeTables::NoGun);
    }
    if (!magazine_)
        magazine_ = std::make_unique<Weapon_TorpedoMagazine>(this);
    if (!sonar_)
        CreateSonar(0);
    if (!engine_)
        engine_ = std::make_unique<SOB_Engine>(this);
}

void SOB_Player::CreateSonar(std::int32_t type)
{
    sonar_ = std::make_unique<SonarSensor>(this, scenario, SonarSensor::ShipContactCapacity,
                                           SonarSensor::ShipLockCapacity);
    sonar_->SetType(type, SonarRange, Angle(SonarCone));
    sonar_->excludedKinds = SonarExclusion;
}

void SOB_Player::ReadEquipmentMounting(DescriptionReader& handOver)
{
    // 1. One buzzer per consecutive key buzzer0, buzzer1, ...
    buzzerCount = 0;
    while (Present(handOver, DescriptionReader::NumberedKey(hk::mounting::BuzzerStem, buzzerCount).CStr()))
        ++buzzerCount;
    // 2. The sonar of the sensor type (0 without the key).
    const std::int32_t type =
        handOver.Get(hk::mounting::Sensor, DescriptionReader::Integer) ? handOver.IntegerValue() : 0;
    CreateSonar(type);
    // 3. The repair unit.
    if (Present(handOver, hk::mounting::Fixer))
        repairUnit_ = std::make_unique<RepairUnit>(scenario);
    else
        repairUnit_.reset();
    // 4. The noise reducer.
    nrsFitted = Present(handOver, hk::mounting::Nrs) ? 1 : 0;
    if (nrsFitted)
        noise -= 500.0f;
    // 5. The armour and its bonus on the maximum, current and previous
    //    strength of every zone (not on the recorded change).
    armourClass = handOver.Get(hk::mounting::Armor, DescriptionReader::Integer) ? handOver.IntegerValue() : 4;
    const std::int32_t bonus = ArmourBonus(armourClass);
    for (std::int32_t i = 0; i < HullZoneCount(); ++i) {
        Shield& zone = Zone(i);
        // Held at the 32-bit extreme: a zone's strength from the ship's
        // description may be as large as a 32-bit value (the original's sum
        // wrapped).
        zone.maximum = SaturatingAdd(zone.maximum, bonus);
        zone.strength = SaturatingAdd(zone.strength, bonus);
        zone.previousStrength = SaturatingAdd(zone.previousStrength, bonus);
    }
}

void SOB_Player::ReadEngineMounting(DescriptionReader& handOver)
{
    // 1. The engine of the type; without the key type 2 (1 s).
    engine_ = std::make_unique<SOB_Engine>(this);
    engine_->SetType(handOver.Get(hk::mounting::Engine, DescriptionReader::Integer) ? handOver.IntegerValue() : 2);
    // 2. The silencer; 3. the booster.
    silatorFitted = Present(handOver, hk::mounting::Silator) ? 1 : 0;
    if (silatorFitted)
        noise -= 500.0f;
    boosterFitted = Present(handOver, hk::mounting::Booster) ? 1 : 0;
}

void SOB_Player::ReadDefects(DescriptionReader& handOver)
{
    if (!handOver.SelectSection(hk::defect::Section)) {
        // Everything intact: the hull stays as read.
        if (float* c = GunCondition())
            *c = 1.0f;
        if (float* c = MagazineCondition())
            *c = 1.0f;
        for (std::int32_t slot = 0; slot < 2; ++slot)
            if (float* c = TurretGunCondition(slot))
                *c = 1.0f;
        return;
    }
    // The getters are not tested: a missing key gives the reader's previous
    // value, as it always did.
    const double gun = handOver.GetFloat(hk::defect::Gun, "Thing_Ship::LoadGame no defect gun");
    if (float* c = GunCondition())
        *c = static_cast<float>(gun);
    const double magazine = handOver.GetFloat(hk::defect::ToMa, "Thing_Ship::LoadGame no defect toma");
    if (float* c = MagazineCondition())
        *c = static_cast<float>(magazine);
    const double front = handOver.GetFloat(hk::defect::FArm, "Thing_Ship::LoadGame no defect farm");
    const double left = handOver.GetFloat(hk::defect::LArm, "Thing_Ship::LoadGame no defect larm");
    const double right = handOver.GetFloat(hk::defect::RArm, "Thing_Ship::LoadGame no defect rarm");
    const double back = handOver.GetFloat(hk::defect::BArm, "Thing_Ship::LoadGame no defect barm");
    const double factors[HullZones] = {front, left, back, right};
    for (std::int32_t i = 0; i < HullZoneCount(); ++i)
        ScaleZone(Zone(i), factors[i]);
    // The turret keys apply to the slots after their exchange.
    if (HasTurret(0)) {
        const double t = handOver.GetFloat(hk::defect::Tur1, "Thing_Ship::LoadGame no defect tur1");
        *TurretGunCondition(0) = static_cast<float>(t);
    }
    if (HasTurret(1)) {
        const double t = handOver.GetFloat(hk::defect::Tur2, "Thing_Ship::LoadGame no defect tur2");
        *TurretGunCondition(1) = static_cast<float>(t);
    }
}

// --- the model ---------------------------------------------------------------------------

void SOB_Player::ShowModel()
{
    if (node->GetModel() == nullptr && hiddenModel_)
        node->SetModel(std::move(hiddenModel_));
}

void SOB_Player::HideModel()
{
    if (node->GetModel() != nullptr)
        hiddenModel_ = node->DetachModel();
}

// --- hull and equipment ------------------------------------------------------------------

std::int32_t SOB_Player::HullZoneCount() const
{
    return std::min<std::int32_t>(defense.KineticCount(), HullZones);
}

Shield& SOB_Player::Zone(std::int32_t i)
{
    return defense.Kinetic(i >= 0 && i < HullZoneCount() ? i : 0);
}

const Shield& SOB_Player::Zone(std::int32_t i) const
{
    return defense.Kinetic(i >= 0 && i < HullZoneCount() ? i : 0);
}

float SOB_Player::Ratio(const Shield& zone)
{
    // Mended: a zone of maximum 0 divided by zero.
    if (zone.maximum == 0)
        return 0.0f;
    return static_cast<float>(zone.strength) / static_cast<float>(zone.maximum);
}

float SOB_Player::ZoneRatio(std::int32_t i) const
{
    return Ratio(Zone(i));
}

float* SOB_Player::GunCondition()
{
    return gun_ ? &gun_->condition : nullptr;
}

float* SOB_Player::MagazineCondition()
{
    return magazine_ ? &magazine_->condition : nullptr;
}

Weapon_Turret* SOB_Player::Turret(std::int32_t slot) const
{
    return slot >= 0 && slot < 2 ? turrets_[slot].get() : nullptr;
}

float* SOB_Player::TurretGunCondition(std::int32_t slot)
{
    Weapon_Turret* turret = Turret(slot);
    return turret != nullptr && turret->Gun() != nullptr ? &turret->Gun()->condition : nullptr;
}

bool SOB_Player::HasTurret(std::int32_t slot) const
{
    return Turret(slot) != nullptr;
}

std::int32_t SOB_Player::MagazineSlot(std::int32_t slot) const
{
    if (!magazine_ || slot < 0 || slot >= Weapon_TorpedoMagazine::SlotCount)
        return WeaponPrototypeTables::EmptyTorpedo;
    return magazine_->slots[static_cast<std::size_t>(slot)];
}
