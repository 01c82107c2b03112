// The ship's blocks of the mission result dat\save\fightout.des, written
// between the [Global] and the [Destination] block: the torpedoes left,
// the buzzers left, and the condition of the weapons and the hull. The
// desktop hands the values back in the next mission's [Defect] section and
// magazine mounting.
#include "ship/player/SOB_Player.h"

#include "engine3d/math/FloatToInt.h"
#include "mission/objects/Shield.h"
#include "mission/scenario/Scenario.h"
#include "mission/shared/HandOverKeys.h"
#include "mission/shared/HandOverText.h"
#include "ship/player/RepairUnit.h"
#include "ship/weapons/WeaponPrototypeTables.h"

namespace hk = handover;

namespace {

// A zone's fraction of strength cut to whole hundredths.
double ZoneValue(const Shield& zone)
{
    const float hundredths = SOB_Player::Ratio(zone) * 100.0f;
    return static_cast<double>(static_cast<float>(TruncateToInt(hundredths)) * 0.01f);
}

void RaiseTo(float* condition, float least)
{
    if (condition != nullptr && *condition < least)
        *condition = least;
}

} // namespace

void SOB_Player::WriteTorpedoes(HandOverText& out)
{
    // The slots in their order; empty slots (22) are skipped, so that the
    // keys Torpedo0, Torpedo1, ... have no gaps.
    std::int32_t n = 0;
    for (std::int32_t slot = 0; slot < MagazineSlots; ++slot) {
        const std::int32_t kind = MagazineSlot(slot);
        if (kind != WeaponPrototypeTables::EmptyTorpedo)
            out.NumberedLine(hk::torpedoes::TorpedoStem, n++, kind);
    }
}

void SOB_Player::WriteFightResult(HandOverText& out)
{
    // 1. The easiest difficulty doubled the hull at the start: halved
    //    again (toward zero; a strength of 1 or less stays).
    if (scenario != nullptr && scenario->Difficulty() == 0) {
        for (std::int32_t i = 0; i < HullZoneCount(); ++i) {
            Shield& zone = Zone(i);
            zone.maximum /= 2;
            if (zone.strength > 1)
                zone.strength /= 2;
        }
    }
    // 2. The repair unit finishes its work on the way home: every part at
    //    least at 0.75.
    if (repairUnit_) {
        RaiseTo(GunCondition(), RepairUnit::Done);
        RaiseTo(MagazineCondition(), RepairUnit::Done);
        for (std::int32_t i = 0; i < HullZoneCount(); ++i) {
            Shield& zone = Zone(i);
            if (Ratio(zone) < RepairUnit::Done)
                zone.strength = TruncateToInt(static_cast<float>(zone.maximum) * RepairUnit::Done);
        }
        for (std::int32_t slot = 0; slot < 2; ++slot)
            RaiseTo(TurretGunCondition(slot), RepairUnit::Done);
    }
    // 3. Only the four ship types write their blocks.
    if (shipType < FirstShipType || shipType > LastShipType)
        return;
    out.Section(hk::torpedoes::Section);
    WriteTorpedoes(out);
    out.Section(hk::buzzers::Section);
    for (std::int32_t d = 0; d < buzzerCount; ++d)
        out.NumberedLine(hk::buzzers::BuzzerStem, d, 0);
    out.Section(hk::defect::Section);
    const float* gun = GunCondition();
    const float* magazine = MagazineCondition();
    out.LineFixed(hk::defect::Gun, gun != nullptr ? *gun : 1.0);
    out.LineFixed(hk::defect::ToMa, magazine != nullptr ? *magazine : 1.0);
    out.LineFixed(hk::defect::FArm, ZoneValue(Zone(Front)));
    out.LineFixed(hk::defect::LArm, ZoneValue(Zone(Left)));
    out.LineFixed(hk::defect::RArm, ZoneValue(Zone(Right)));
    out.LineFixed(hk::defect::BArm, ZoneValue(Zone(Back)));
    // The turret lines by type: 2049 has no turret and writes 1.0 for
    // both, 2050 one turret, 2051 and 2052 two. Mended: a ship of such a
    // type without the turret indexed an empty slot; it writes 1.0 as 2049
    // does.
    const char* keys[2] = {hk::defect::Tur1, hk::defect::Tur2};
    const std::int32_t turrets = shipType == 2049 ? 0 : shipType == 2050 ? 1 : 2;
    for (std::int32_t slot = 0; slot < 2; ++slot) {
        const float* condition = slot < turrets ? TurretGunCondition(slot) : nullptr;
        if (condition != nullptr)
            out.LineFixed(keys[slot], *condition);
        else
            out.Line(keys[slot], "1.0");
    }
}
