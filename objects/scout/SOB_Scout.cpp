#include "objects/scout/SOB_Scout.h"

#include "base/description/DescriptionReader.h"
#include "engine3d/model/ModelNode.h"
#include "engine3d/model/Object_3D.h"
#include "mission/armament/BuzzerMagazine.h"
#include "mission/armament/TorpedoMagazine.h"
#include "mission/scenario/Scenario.h"
#include "mission/sound/SoundVoice.h"
#include "mission/world/ObjectGrid.h"
#include "objects/scout/SquadronScout.h"
#include "ship/engine/SOB_Engine.h"
#include "ship/weapons/Weapon_Gun.h"

namespace {

float Read(DescriptionReader& reader, const char* key, const char* message)
{
    return static_cast<float>(reader.GetFloat(key, message));
}

// Degrees to radians, in the program's single-precision steps.
float Radians(double degrees)
{
    return static_cast<float>(degrees * 3.1415927f * 0.005555555555555555);
}

} // namespace

SOB_Scout::SOB_Scout(SquadronScout& squadron, std::int32_t subKindNumber)
{
    SetKind(KindCraft, subKindNumber, squadron.party);
    InitCollisionMask();
    orders = squadron.orders.data();
    armament = squadron.armament;
    engineVoice_ = std::make_unique<SoundVoice>(this);
    voice = engineVoice_.get();
}

SOB_Scout::~SOB_Scout()
{
    torpedoMagazine.reset();
    gun.reset();
    buzzerMagazine.reset();
    engine.reset();
    voice = nullptr;
    engineVoice_.reset();
}

void SOB_Scout::ParseDescription(DescriptionReader& reader)
{
    // 1. The model.
    reader.SelectSection("CLUSTER");
    const TextString base = reader.GetString("Base", "SOB_Scout::ParseDescription no Base");
    node->SetModel(RequiredModel(base).Clone());
    node->shadingMode = 1;
    // 2. The size, for the hull now and the mountings below.
    reader.SelectSection("Size");
    sizeScale = Read(reader, "Scale", "SOB_Scout::ParseDescription no Scale");
    node->Scale(1, sizeScale, sizeScale, sizeScale);
    // 3., 4.
    if (reader.SelectSection("Defense"))
        defense.ParseDescription(reader);
    if (reader.SelectSection("Offense"))
        offense.ParseDescription(reader);
    reader.SelectSection("Collision");
    radiusScale = Read(reader, "RadiusScale", "SOB_Scout::ParseDescription no RadiusScale");
    // 5. The limits, then the climbing angles and the speed changes, which
    //    are kept though no behaviour reads them.
    reader.SelectSection("Kinematics");
    Kinematics::ParseLimits(kinematics, reader);
    minClimbingAngle = Radians(reader.GetFloat("MinClimbingAngle", "SOB_Scout::ParseDescription no MinClimbingAngle"));
    maxClimbingAngle = Radians(reader.GetFloat("MaxClimbingAngle", "SOB_Scout::ParseDescription no MaxClimbingAngle"));
    velocityIncrease = Read(reader, "VelocityIncrease", "SOB_Scout::ParseDescription no VelocityIncrease");
    velocityDecrease = Read(reader, "VelocityDecrease", "SOB_Scout::ParseDescription no VelocityDecrease");
    // 6. The attack values, in the file's order.
    reader.SelectSection("Attack");
    const char* const message = "SOB_Scout::ParseDescription no Attack value";
    AttackData& a = attack;
    a.alignFront = Read(reader, "AlignProbabilityFront", message);
    a.alignBack = Read(reader, "AlignProbabilityBack", message);
    a.alignLeft = Read(reader, "AlignProbabilityLeft", message);
    a.alignRight = Read(reader, "AlignProbabilityRight", message);
    a.attackHit = Read(reader, "AttackProbabilityHit", message);
    a.attackTurn = Read(reader, "AttackProbabilityTurn", message);
    a.minAlignRadius = Read(reader, "MinAlignRadius", message);
    a.maxAlignRadius = Read(reader, "MaxAlignRadius", message);
    a.minAlignGamma = Read(reader, "MinAlignGamma", message);
    a.maxAlignGamma = Read(reader, "MaxAlignGamma", message);
    a.minAlignTime = Read(reader, "MinAlignTime", message);
    a.maxAlignTime = Read(reader, "MaxAlignTime", message);
    a.minAttackTime = Read(reader, "MinAttackTime", message);
    a.maxAttackTime = Read(reader, "MaxAttackTime", message);
    a.minFlightRadius = Read(reader, "MinFlightRadius", message);
    a.maxFlightRadius = Read(reader, "MaxFlightRadius", message);
    a.minFlightTime = Read(reader, "MinFlightTime", message);
    a.maxFlightTime = Read(reader, "MaxFlightTime", message);
    a.flightUL = Read(reader, "FlightPointProbabilityUL", message);
    a.flightUR = Read(reader, "FlightPointProbabilityUR", message);
    a.flightDL = Read(reader, "FlightPointProbabilityDL", message);
    a.flightDR = Read(reader, "FlightPointProbabilityDR", message);
    a.flightHit = Read(reader, "FlightProbabilityHit", message);
    a.alignTorpedo = Read(reader, "AlignProbabilityTorpedoFire", message);
    a.attackTorpedo = Read(reader, "AttackProbabilityTorpedoFire", message);
    a.flightTorpedo = Read(reader, "FlightProbabilityTorpedoFire", message);
    // 7. The static gun: its mounting from the file, its prototype from the
    //    squadron.
    gun = std::make_unique<Weapon_Gun>(this);
    reader.SelectSection("StaticGun");
    gun->ParseDescription(reader);
    gun->ScaleMounting(sizeScale);
    gun->SetModel(armament.gun);
    // 8. The engine.
    engine = std::make_unique<SOB_Engine>(this);
    reader.SelectSection("Engine");
    engine->SetType(armament.engine);
    // 9.-11.
    reader.SelectSection("VolleyGun");
    volley.ParseDescription(reader);
    reader.SelectSection("TorpedoMagazine");
    torpedoMagazine = std::make_unique<TorpedoMagazine>(this);
    torpedoMagazine->ParseDescription(reader);
    torpedoMagazine->ScaleMounting(sizeScale);
    reader.SelectSection("BuzzerMagazine");
    buzzerMagazine = std::make_unique<BuzzerMagazine>(this);
    buzzerMagazine->ParseDescription(reader);
    buzzerMagazine->ScaleMounting(sizeScale);
    // 12., 13.
    ParseNoiseClass(reader);
    lock.SetOwner(this);
}

void SOB_Scout::Birth(Scenario& s)
{
    ScenarioObject::Birth(s);
    // Over the squadron's cell centre, two radii above the floor (the
    // entry's pz is not used).
    const Vector& at = squadron->position;
    const Vector place(at.x, at.y, GroundHeight(at.x, at.y) + 2.0f * node->radius);
    SetMotion(&place, nullptr, 0.0f);
    orderIndex = -1;
    NextOrder();
    engineVoice_->Start(scenario, subKind == SubKindBioscout ? BioscoutEngineSample : EngineSample, 0, -1, -1, 0);
    torpedoLockers.SetCapacity(s.AttackerLockCapacity());
    otherLockers.SetCapacity(s.AttackerLockCapacity());
    EnterWorld(*s.Grid());
}
