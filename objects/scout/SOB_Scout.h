// The scout: the fast enemy submarine of a mission, one to a squadron of
// type 2049 (SquadronScout). Its behaviour is the computer-controlled
// craft's (AICraft): the squadron's eight orders, combat with its static
// gun, torpedo magazine and buzzer magazine, the damage and wreck states.
// This class adds its description file, its birth, its engine sound and
// its end.
//
// Kind bit 0x400 (the player's ship has it too), sub-kinds 115-127 by the
// member file. The bioscout (117) sounds its engine with sample 34 instead
// of 23, and its wreck throws none of the heavy pieces 52-54 in 2309.
//
// Member file sections, read in this order (no key is tested for presence:
// a missing one repeats the reader's previous value of its type):
//   CLUSTER        Base: the model (one the collection cannot supply ends the
//                  program with the file layer's error naming it)
//   Size           Scale: the hull and the weapons' mountings
//   Defense, Offense, Collision (RadiusScale)
//   Kinematics     the 16 limits, MinClimbingAngle and MaxClimbingAngle
//                  (degrees), VelocityIncrease, VelocityDecrease
//   Attack         the 26 values (AICraft::AttackData), in the file's order
//   StaticGun      the gun's muzzle points; its prototype is the squadron's
//   Engine         the engine, of the squadron's engine type
//   VolleyGun      the gun's firing rhythm
//   TorpedoMagazine, BuzzerMagazine
//   Noise          Level x 500
//
// The model is the collection's, cloned for the node: the node owns its
// model and scales it.
#pragma once

#include "objects/craft/AICraft.h"

#include <cstdint>

class DescriptionReader;
class Scenario;
class SquadronScout;

class SOB_Scout : public AICraft {
public:
    static constexpr std::int32_t EngineSample = 23;
    static constexpr std::int32_t BioscoutEngineSample = 34;

    // Kind 0x400 with the sub-kind and the squadron's party, the squadron's
    // orders and armament, and its voice. The squadron reads the member file
    // next (ParseDescription).
    SOB_Scout(SquadronScout& squadron, std::int32_t subKindNumber);

    void ParseDescription(DescriptionReader& reader) override;
    // Alive at the squadron's point, twice its radius over the floor; the
    // first order started, the engine sound on, both locker lists as large
    // as the difficulty allows, into the world.
    void Birth(Scenario& scenario) override;
};
