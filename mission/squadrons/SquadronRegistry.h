// Which squadron class a scenario entry's type code ("typ", 2049-2063)
// creates. Each object kind registers its class under its code; the
// scenario reader asks here. This table is the scenario's own and has
// nothing to do with the class tags of the engine's persistent objects
// (where 2048-2050 name engine classes).
//
//   2049 SquadronScout        2054 SquadronTrash        2059 SquadronTorpedoTower
//   2050 SquadronBomber       2055 SquadronTube         2060 SquadronSpace
//   2051 SquadronTank         2056 SquadronGroundPlan   2061 SquadronNavpoint
//   2052 SquadronGunTower     2057 SquadronPlayer       2062 SquadronBuilding
//   2053 SquadronGroundVehicle 2058 SquadronMine        2063 SquadronCargoShip
#pragma once

#include <cstdint>
#include <memory>

class Scenario;
class Squadron;

class SquadronRegistry {
public:
    static constexpr std::int32_t FirstType = 2049;
    static constexpr std::int32_t LastType = 2063;
    using Factory = std::unique_ptr<Squadron> (*)(Scenario* scenario);

    // Registers (or, with null, removes) the class of a type code; codes
    // outside 2049-2063 are ignored.
    static void Register(std::int32_t type, Factory factory);
    // The class's factory; null when the code is outside 2049-2063 or no
    // class is registered for it.
    static Factory Find(std::int32_t type);
    static bool InRange(std::int32_t type) { return type >= FirstType && type <= LastType; }
    // Removes every registration (the program-start state).
    static void Clear();
};
