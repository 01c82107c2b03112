/*
 * Writes the bombers' turret member files and their models. TurretFileText concatenates the
 * turret's sections in one fixed order, with only the arm models, the adjust value and the two
 * shields taken from its arguments. AddTurrets writes the one-arm file (ArmL "no") and the two-arm
 * file with the default adjust value and shields. It also writes the body and arm cubes that those
 * files name.
 */
#include "tools/fixturegen/TurretFixtures.h"

#include "tools/fixturegen/FightFixtures.h"
#include "tools/fixturegen/ModelFixtures.h"
#include "tools/fixturegen/TextLines.h"

namespace fixturegen {

std::string TurretFileText(const std::string& armR, const std::string& armL, const std::string& soft,
                           int hullShield, int shockShield)
{
    // A comment line (';') opens the file. It ends in CR LF like the section lines.
    std::string t = "; A turret: every key in the order the turret reads it.\r\n";
    t += SectionText("Size", {{"Scale", "1.0"}});
    // The arm offsets mirror each other in x (+8 and -8) and share z = 10.
    t += SectionText("CLUSTER", {{"Body", "turbody.mod"},
                                 {"ArmR", armR},
                                 {"ArmL", armL},
                                 {"BodyOffsetX", "0.0"},
                                 {"BodyOffsetY", "0.0"},
                                 {"BodyOffsetZ", "0.0"},
                                 {"ArmROffsetX", "8.0"},
                                 {"ArmROffsetY", "0.0"},
                                 {"ArmROffsetZ", "10.0"},
                                 {"ArmLOffsetX", "-8.0"},
                                 {"ArmLOffsetY", "0.0"},
                                 {"ArmLOffsetZ", "10.0"}});
    // Two muzzle points either side of the arm's axis (x +4 and -4) at y 30, matching
    // turret::MuzzleY.
    t += SectionText("StaticGun", {{"Relative0X", "4.0"},
                                   {"Relative0Y", "30.0"},
                                   {"Relative0Z", "0.0"},
                                   {"Relative1X", "-4.0"},
                                   {"Relative1Y", "30.0"},
                                   {"Relative1Z", "0.0"},
                                   {"model", "6"}});
    t += SectionText("Engine", {{"type", "2"}});
    // The only section whose values come from the arguments, 120 and 80 by default.
    t += SectionText("Defense", {{"KineticShield0", std::to_string(hullShield)},
                                 {"ShockShield0", std::to_string(shockShield)}});
    t += SectionText("Offense", {{"KineticStrength", "20"}, {"ShockStrength", "0"}});
    t += SectionText("Collision", {{"RadiusScale", "1.0"}});
    // Two states of 0.5 each, both with zero tolerance.
    t += SectionText("VolleyGun", {{"State0", "a"},
                                   {"Duration0", "0.5"},
                                   {"Tolerance0", "0.0"},
                                   {"State1", "p"},
                                   {"Duration1", "0.5"},
                                   {"Tolerance1", "0.0"}});
    // All three angle axes share the same limits. The same soft value feeds both adjust keys, so
    // the body and ArmR are adjusted alike.
    t += SectionText("Kinematics", {{"MaxAngleAccelerationA", "12.0"},
                                    {"MaxAngleAccelerationB", "12.0"},
                                    {"MaxAngleAccelerationC", "12.0"},
                                    {"MaxAngleVelocityA", "2.0"},
                                    {"MaxAngleVelocityB", "2.0"},
                                    {"MaxAngleVelocityC", "2.0"},
                                    {"AngleFrictionA", "4.0"},
                                    {"AngleFrictionB", "4.0"},
                                    {"AngleFrictionC", "4.0"},
                                    {"MaxOrientationAcceleration", "0.0"},
                                    {"MaxOrientationRetardation", "0.0"},
                                    {"MaxVelocity", "0.0"},
                                    {"MinVelocity", "0.0"},
                                    {"OrientationFrictionX", "1.0"},
                                    {"OrientationFrictionY", "1.0"},
                                    {"OrientationFrictionZ", "1.0"},
                                    {"SoftBodyAdjust", soft},
                                    {"SoftArmRAdjust", soft}});
    t += SectionText("Noise", {{"Level", "1"}});
    t += SectionText("Sensor", {{"sen", "2"}, {"senr", "100"}});
    return t;
}

void AddTurrets(DataSet& set)
{
    // Both files use the defaults: soft "yes", hull shield 120 and shock shield 80.
    set.Add(std::string("vfx\\sobjects\\") + turret::OneArm + ".des", TextBytes(TurretFileText("turarm.mod", "no")));
    set.Add(std::string("vfx\\sobjects\\") + turret::TwoArms + ".des",
            TextBytes(TurretFileText("turarm.mod", "turarm.mod")));
    // These file names match the Body and ArmR/ArmL values that the turret files give.
    set.Add("vfx\\module\\turbody.mod", ModelFile(CubeModel(12.0f, {"plate", "plate", "plate", "plate", "plate", "plate"})));
    set.Add("vfx\\module\\turarm.mod", ModelFile(CubeModel(3.0f, {"plate", "plate", "plate", "plate", "plate", "plate"})));
}

} // namespace fixturegen
