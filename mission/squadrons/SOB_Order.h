// One of the eight orders of an AI squadron, the script its members follow:
// a type, its parameters and a condition of its own. What a member does with
// each type is its kind's behaviour code; here is the record and how it is
// read from the squadron's section.
//
//   type  order                    parameters (keys, in reading order)
//   1     wait                     dur (integer)
//   2     go to                    position, vel, hei (integers)
//   3     patrol                   position, vel (integer), mih, mah, rad, dur (floats)
//   4     patrol and engage        as 3, then ene (integer)
//   5     escort                   vel (integer), mih, mah, dur (floats), esc, xof, yof, zof,
//                                  ran (integers; ran 150 when absent)
//   6     ambush                   position, vel (integer), mih, mah, dur (floats), car, ene
//   7     cardinal patrol          senr (float, the squadron's plain key), car, dur (float)
//   8     cardinal attack          as 7, then ene
//   9     go to with arrival       position, vel, hei (integers)
//   10    go to with infiltration  vel, mih, mah (integers), ene, dur (float)
//   11    explode                  dur (float), con (integer)
// Type 0 and any type above 11 are empty orders with no parameter. Every key
// of order n carries the prefix "o" + n (o3typ, o3dur, o3refx...), except
// senr. Integers are kept as floats where the order uses them as lengths,
// speeds or times. Positions are terrain cells; "ene" and "esc" are
// squadron section numbers.
//
// The condition is read for every type with the prefixed keys; without the
// prefixed bccond1 both its tests are kind 47, so it never fires.
#pragma once

#include "engine3d/math/SOB_TerrainReference.h"
#include "mission/squadrons/SOB_BirthCondition.h"

#include <cstdint>
#include <memory>

class DescriptionReader;

class SOB_Order {
public:
    static constexpr std::int32_t Orders = 8;
    enum Type : std::int32_t {
        Empty = 0,
        Wait = 1,
        GoTo = 2,
        Patrol = 3,
        PatrolEngage = 4,
        Escort = 5,
        Ambush = 6,
        CardinalPatrol = 7,
        CardinalAttack = 8,
        GoToArrive = 9,
        GoToInfiltrate = 10,
        Explode = 11,
    };
    static constexpr float DefaultEscortRange = 150.0f;

    // Type 0, no position, no condition.
    SOB_Order() = default;
    SOB_Order(const SOB_Order&) = delete;
    SOB_Order& operator=(const SOB_Order&) = delete;

    // Reads order `number` (0..7) of the current section (see the header).
    void ReadDescription(DescriptionReader& reader, std::int32_t number);
    // A new type: the old position and condition go; a new position (0, 0)
    // for the types that own one, and a new cleared condition.
    void SetType(std::int32_t newType);
    // The other order's type (as SetType), its parameters, its position's
    // cell and its condition's ten words.
    void Assign(const SOB_Order& other);

    // Types 2, 3, 4, 6 and 9 own a position.
    static bool OwnsPosition(std::int32_t type);

    std::int32_t type = Empty;
    float duration = 0.0f;
    float velocity = 0.0f;
    float height = 0.0f;
    float minHeight = 0.0f;
    float maxHeight = 0.0f;
    float radius = 0.0f;
    float sensorRange = 0.0f;
    float xOffset = 0.0f, yOffset = 0.0f, zOffset = 0.0f;
    float range = 0.0f;
    std::int32_t enemy = 0;
    std::int32_t escorted = 0;
    std::int32_t cardinal = 0;
    std::int32_t explodeCondition = 0;
    std::unique_ptr<SOB_TerrainReference> position;
    std::unique_ptr<SOB_BirthCondition> condition;
};
