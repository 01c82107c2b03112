// What the gun tower's and torpedo tower's mission tests share: the faults
// of a tower's turret mounting.
#pragma once

#include "tests/objects/frame/KindMissionSupport.h"
#include "tools/fixturegen/EffectFixtures.h"

#include <string>
#include <vector>

namespace towertest {

using kindtest::BadData;

// The tower's file (vfx\sobjects\<fileName>) of the entry Movable2049 with
// Plane xz and with PatchNumber 77 in its turret's section.
inline std::vector<BadData> BadMountData(const std::string& fileName, const fixturegen::EffectFile& file,
                                         const std::string& turretSection)
{
    fixturegen::EffectFile plane = file;
    fixturegen::SetKey(plane, turretSection, "Plane", "xz");
    fixturegen::EffectFile patch = file;
    fixturegen::SetKey(patch, turretSection, "PatchNumber", "77");
    const std::string path = "vfx\\sobjects\\" + fileName;
    return {{"plane xz", path, fixturegen::EffectText(plane), "SCENARIO ERROR: Movable2049: no member for Plane xz"},
            {"patch 77", path, fixturegen::EffectText(patch),
             "SCENARIO ERROR: Movable2049: no member for PatchNumber 77"}};
}

} // namespace towertest
