// The bomber: a computer-controlled craft (AICraft: the scout's orders,
// combat, manoeuvres and damage checks) that carries up to eight turrets
// (SOB_Turret) mounted on patches of its hull. One to a squadron of type
// 2050 (SquadronBomber). It runs its turrets every frame after its own
// step, hands them each new order, disables them with itself, resets them
// when it parks and destroys them in its own wreck sequence; it is finished
// only when the wreck has ended and none of them lives.
//
// Kind bit 0x800, sub-kinds 134-139 by the member file; the turrets are
// objects of their own in the grid (kind 0x80000, sub-kind 170) that belong
// to no squadron's member list: the bomber owns them.
//
// Member file: the scout's sections up to the torpedo magazine
// (AICraft::ParseHull), then the sections "Turret0", "Turret1", ... (at
// most eight; the first missing number ends the list): Name (the turret's
// file vfx\sobjects\<Name>.des), Alpha (radians), PatchNumber (truncated),
// RelativePositionX/Y/Z (times the bomber's Scale), Plane ("xy", "zx",
// "yz" in any case; another value keeps the previous turret's plane); then
// BuzzerMagazine and Noise.
//
// The wreck (mode 9, replacing the craft's): the timed steps of the craft's
// wreck without its jolts; turrets 0 to count/2 - 1 are killed in 2304, the
// rest in 2308 (or, when the sinking wreck met the floor first, in 2311);
// one wreck in five sinks under way, spinning, for up to 5 s in 2310; 2309
// throws its pieces and 2311 waits, hull still, for the last turret's end.
// Then the bow and the stern explode, pulled toward the camera.
//
// Mended:
// - A first turret whose Plane is none of the three names had no previous
//   plane to keep: such a file stops the mission before it starts with the
//   kinds' message, "SCENARIO ERROR: Movable<n>: no member for Plane <v>".
// - The destructor freed only the live turrets, so that every turret that
//   had died before its bomber was lost. Every turret is freed once, dead
//   or alive.
// - A ring of eight empty orders: the craft keeps its state (AICraft) and
//   the turrets are given no order (they hold their rest position).
#pragma once

#include "objects/craft/AICraft.h"

#include <array>
#include <cstdint>
#include <memory>

class DescriptionReader;
class Scenario;
class SOB_Turret;
class SquadronBomber;

class SOB_Bomber : public AICraft {
public:
    static constexpr std::int32_t MaxTurrets = 8;
    static constexpr std::int32_t EngineSample = 23;
    // The bio-bomber, whose wreck throws no extra set of pieces.
    static constexpr std::int32_t SubKindBiobomber = 138;
    static constexpr std::int32_t WreckBlast = 2305, WreckPieces = 2306, WreckLast = 2308;

    // Kind 0x800 with the sub-kind and the squadron's party, the squadron's
    // orders and armament, and its voice. The squadron reads the member file
    // next (ParseDescription), which makes the turrets.
    SOB_Bomber(SquadronBomber& squadron, std::int32_t subKindNumber);
    // Every turret freed, then the craft.
    ~SOB_Bomber() override;

    void ParseDescription(DescriptionReader& reader) override;
    // Alive at the squadron's point, twice its radius over the floor, into
    // the world; its turrets born on it (never parked by the grid); the
    // first order started and handed to them; the engine sound on; both
    // locker lists as large as the difficulty allows.
    void Birth(Scenario& scenario) override;
    // The craft's step, its own node's transform, then each live turret's
    // step and transform. 1 (after the hull ends' explosions and Die) in
    // state 2311 once no turret lives, else 0.
    std::int32_t Update(float now) override;
    // The craft's park; agreed, every live turret is reset.
    std::int32_t Park(float now) override;
    // The craft's order step, then every turret's order := the new current
    // one (none when the ring is empty) and last order := none, so that it
    // takes the order afresh, types 7 and 8 too.
    void NextOrder() override;
    // The craft's disabled mode; in 768 every live turret's first shock
    // shield is set to 0 (its own damage check then disables it).
    void DisabledMode() override;
    void WreckMode() override;
    // The two explosions at the bow and the stern (half the hull model's
    // largest and smallest y), each pulled toward the camera by the node's
    // horizontal radius.
    void ExplodeHullEnds();

    std::int32_t TurretCount() const { return turretCount_; }
    SOB_Turret* Turret(std::int32_t i) const
    {
        return i >= 0 && i < turretCount_ ? turrets_[static_cast<std::size_t>(i)].get() : nullptr;
    }

private:
    // The turret's destruction sequence started (1024 at the bomber's now)
    // when it lives.
    void Kill(SOB_Turret& turret);
    void KillRange(std::int32_t from, std::int32_t to);
    // The hull's motion of a wreck frame: held and levelled, or sinking
    // nose down and spinning until it meets the floor.
    void WreckMotion();

    SquadronBomber* bomberSquadron_;
    std::array<std::unique_ptr<SOB_Turret>, MaxTurrets> turrets_;
    std::int32_t turretCount_ = 0;
};
