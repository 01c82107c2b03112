// The turrets that bombers carry: member files vfx\sobjects\<name>.des with
// every section and key the turret reads, in its order, for a turret of one
// arm (ArmL "no") and one of two arms, and their models vfx\module\*.mod (a
// body 24 across, arms 30 long along +y).
#pragma once

#include "tools/fixturegen/DataSet.h"

#include <string>

namespace fixturegen {

namespace turret {
inline constexpr int HullShield = 120;
inline constexpr int ShockShield = 80;
inline constexpr float Scale = 1.0f;
// ArmR's two muzzle points (x +-4, y 30), ArmL's the same in its own axes.
inline constexpr float MuzzleY = 30.0f;
inline constexpr float ArmROffsetX = 8.0f, ArmLOffsetX = -8.0f, ArmOffsetZ = 10.0f;
inline constexpr const char* OneArm = "turret1";
inline constexpr const char* TwoArms = "turret2";
} // namespace turret

// A turret file: ArmR and ArmL name models or "no"; soft selects the
// adjust keys ("yes" or "no").
std::string TurretFileText(const std::string& armR, const std::string& armL, const std::string& soft = "yes",
                           int hullShield = turret::HullShield, int shockShield = turret::ShockShield);
// Both turret files and the three models.
void AddTurrets(DataSet& set);

} // namespace fixturegen
