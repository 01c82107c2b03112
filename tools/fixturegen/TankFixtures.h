// The tank kind's data (typ 2051), built as plain text and bytes:
//
// - vfx\sobjects\tank0.des .. tank4.des: the five tanks (dtyp 2, 3, 4, 65,
//   66), each with the sections in the order a tank reads them. tank0,
//   tank2 and tank4 carry a gun turret (tanktur1.des, one arm; tank2's
//   tanktur2.des, two arms), tank1 and tank3 a fixed gun; tank2 and tank3
//   are scaled by 1.25;
// - vfx\module\tank.mod (the hull: a box 60 wide, 90 long and 24 high
//   standing on its origin, its top the mounting patch 1044), tkgun.mod
//   (the fixed gun's barrel along +y), tkbody.mod and tkarm.mod (the
//   turret's body and arm);
// - vfx\scenario\tanks.des: the demo sea floor with the player's ship on
//   the south flank of the round hill (a slope of about a quarter) and two
//   enemy tanks uphill of it, a turret tank and a fixed-gun tank, each on
//   an attack order against the ship.
#pragma once

#include "tools/fixturegen/DataSet.h"
#include "tools/fixturegen/EffectFixtures.h"
#include "tools/fixturegen/KindFixtures.h"

#include <string>
#include <utility>
#include <vector>

namespace fixturegen {

namespace tank {
inline constexpr float HalfWidth = 30.0f, HalfLength = 45.0f, Height = 24.0f;
inline constexpr int TopPatch = 1044;
inline constexpr float MaxVelocity = 150.0f, MinVelocity = 60.0f;
inline constexpr float VelocityIncrease = 0.5f, VelocityDecrease = 0.8f;
inline constexpr int KineticShield = 300, ShockShield = 200;
// The gun and engine of the scenario's tanks; the sensor: active (2),
// 80 x 32 = 2560 units.
inline constexpr int Gun = 1, Engine = 0;
inline constexpr int Sensor = 2, SensorRange = 80;
// The scenario: the ship on the hill's south flank, the two tanks uphill of
// it (the turret tank about 1010 units away, within its sensor, the
// fixed-gun tank about 3040, beyond it; the ship stands on a cell's corner),
// attacking around the ship's cell; the ship
// low over the floor (4 height steps), looking at them.
inline constexpr int ShipX = 64, ShipY = 92;
inline constexpr int TurretSection = 2049, TurretX = 63, TurretY = 90;
inline constexpr int FixedSection = 2050, FixedX = 65, FixedY = 87;
} // namespace tank

// tankN.des, n = 0..4.
EffectFile TankFile(int n);
// The turrets: tanktur1.des (one arm) and tanktur2.des (two).
EffectFile TankTurretFile(int arms);
// The entry [Movable<section>] of a tank squadron at the cell: the common
// keys, gun, eng, dtyp, the sensor and the orders' keys ("o0typ", ...);
// every order not given is empty.
std::string TankEntryText(int section, int x, int y, const std::string& dtyp,
                          const std::vector<std::pair<std::string, std::string>>& keys);
// The attack order (type 4) of order n on the cell with the radius (map
// units of 32), speed percent, duration and enemy section.
std::vector<std::pair<std::string, std::string>> TankAttackOrder(int n, int x, int y, int rad, int vel, int dur,
                                                                 int enemy);
// vfx\scenario\tanks.des.
std::string TankScenarioText(int endType = 3);

void AddTanks(DataSet& set);
std::vector<KindSeed> TankSeeds();

inline constexpr const char* kTankScenario = "vfx\\scenario\\tanks.des";

} // namespace fixturegen
