// What the computer's craft read of their member files: the hull, its
// weapons and engine (everything up to the torpedo magazine) and the
// fittings after it. A kind that mounts more on its hull (the bomber's
// turrets) reads its own sections between the two.
#include "objects/craft/AICraft.h"

#include "base/description/DescriptionReader.h"
#include "engine3d/model/ModelNode.h"
#include "engine3d/model/Object_3D.h"
#include "mission/armament/BuzzerMagazine.h"
#include "mission/armament/TorpedoMagazine.h"
#include "ship/engine/SOB_Engine.h"
#include "ship/weapons/Weapon_Gun.h"

#include <string>

namespace {

// Degrees to radians, in the program's single-precision steps.
float Radians(double degrees)
{
    return static_cast<float>(degrees * 3.1415927f * 0.005555555555555555);
}

} // namespace

void AICraft::ParseHull(DescriptionReader& reader, const char* owner)
{
    // The getters' messages name the reading class, as the kinds' own
    // readers did.
    const std::string prefix = std::string(owner) + "::ParseDescription ";
    auto message = [&prefix](const char* what) { return prefix + what; };
    auto read = [&](const char* key, const std::string& text) {
        return static_cast<float>(reader.GetFloat(key, text.c_str()));
    };
    // 1. The model.
    reader.SelectSection("CLUSTER");
    const TextString base = ModelName(reader, "Base", message("no Base").c_str());
    node->SetModel(RequiredModel(base).Clone());
    node->shadingMode = 1;
    // 2. The size, for the hull now and the mountings below.
    reader.SelectSection("Size");
    sizeScale = read("Scale", message("no Scale"));
    node->Scale(1, sizeScale, sizeScale, sizeScale);
    // 3., 4.
    if (reader.SelectSection("Defense"))
        defense.ParseDescription(reader);
    if (reader.SelectSection("Offense"))
        offense.ParseDescription(reader);
    reader.SelectSection("Collision");
    radiusScale = read("RadiusScale", message("no RadiusScale"));
    // 5. The limits, then the climbing angles and the speed changes, which
    //    are kept though no behaviour reads them.
    reader.SelectSection("Kinematics");
    Kinematics::ParseLimits(kinematics, reader);
    minClimbingAngle = Radians(reader.GetFloat("MinClimbingAngle", message("no MinClimbingAngle").c_str()));
    maxClimbingAngle = Radians(reader.GetFloat("MaxClimbingAngle", message("no MaxClimbingAngle").c_str()));
    velocityIncrease = read("VelocityIncrease", message("no VelocityIncrease"));
    velocityDecrease = read("VelocityDecrease", message("no VelocityDecrease"));
    // 6. The attack values, in the file's order.
    reader.SelectSection("Attack");
    const std::string attackMessage = message("no Attack value");
    auto value = [&](const char* key) { return read(key, attackMessage); };
    AttackData& a = attack;
    a.alignFront = value("AlignProbabilityFront");
    a.alignBack = value("AlignProbabilityBack");
    a.alignLeft = value("AlignProbabilityLeft");
    a.alignRight = value("AlignProbabilityRight");
    a.attackHit = value("AttackProbabilityHit");
    a.attackTurn = value("AttackProbabilityTurn");
    a.minAlignRadius = value("MinAlignRadius");
    a.maxAlignRadius = value("MaxAlignRadius");
    a.minAlignGamma = value("MinAlignGamma");
    a.maxAlignGamma = value("MaxAlignGamma");
    a.minAlignTime = value("MinAlignTime");
    a.maxAlignTime = value("MaxAlignTime");
    a.minAttackTime = value("MinAttackTime");
    a.maxAttackTime = value("MaxAttackTime");
    a.minFlightRadius = value("MinFlightRadius");
    a.maxFlightRadius = value("MaxFlightRadius");
    a.minFlightTime = value("MinFlightTime");
    a.maxFlightTime = value("MaxFlightTime");
    a.flightUL = value("FlightPointProbabilityUL");
    a.flightUR = value("FlightPointProbabilityUR");
    a.flightDL = value("FlightPointProbabilityDL");
    a.flightDR = value("FlightPointProbabilityDR");
    a.flightHit = value("FlightProbabilityHit");
    a.alignTorpedo = value("AlignProbabilityTorpedoFire");
    a.attackTorpedo = value("AttackProbabilityTorpedoFire");
    a.flightTorpedo = value("FlightProbabilityTorpedoFire");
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
    // 9., 10.
    reader.SelectSection("VolleyGun");
    volley.ParseDescription(reader);
    reader.SelectSection("TorpedoMagazine");
    torpedoMagazine = std::make_unique<TorpedoMagazine>(this);
    torpedoMagazine->ParseDescription(reader);
    torpedoMagazine->ScaleMounting(sizeScale);
}

void AICraft::ParseFittings(DescriptionReader& reader)
{
    reader.SelectSection("BuzzerMagazine");
    buzzerMagazine = std::make_unique<BuzzerMagazine>(this);
    buzzerMagazine->ParseDescription(reader);
    buzzerMagazine->ScaleMounting(sizeScale);
    ParseNoiseClass(reader);
    lock.SetOwner(this);
}
