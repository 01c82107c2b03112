// One entry of the scenario description (a section "Movable" + number, from
// 2048): a group of scenario objects of one kind that appear together when
// the squadron's birth condition fires, share a party, a position, orders
// and win conditions, and are counted as a group. The counts drive the
// conditions of other squadrons and radio messages, the goal slots (through
// the sixteen win words) and the cockpit radio's squadron notices.
//
// Each object kind derives its squadron class from this one: its reader
// calls Squadron::ReadDescription first, then reads its own keys and
// creates the members (AllocateMembers, then one member per slot); its
// CheckBirth is BirthWhenDue.
//
// Radio events (CPIT_Radio::SquadronEvent): 0 the last member destroyed,
// 1 the first hit, 2 the last member identified, 3 the last disabled, 4 the
// last arrived, 5 the last infiltrated.
//
// Ownership: the squadron owns its members and destroys every one of them
// with itself. The world grid only holds the members that are in the world
// and destroys nothing; the scenario takes the grid down first, so no
// member is ever destroyed twice, whether it is in the world, never entered
// it, was refused by a full grid or finished.
#pragma once

#include "base/strings/TextString.h"
#include "engine3d/math/Vector.h"
#include "mission/squadrons/SOB_BirthCondition.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class DescriptionReader;
class Scenario;
class ScenarioObject;

class Squadron {
public:
    static constexpr std::int32_t WinWords = 16;
    static constexpr std::int32_t FirstSection = 2048;

    // Radio events.
    static constexpr std::int32_t EventDestroyed = 0;
    static constexpr std::int32_t EventHit = 1;
    static constexpr std::int32_t EventIdentified = 2;
    static constexpr std::int32_t EventDisabled = 3;
    static constexpr std::int32_t EventArrived = 4;
    static constexpr std::int32_t EventInfiltrated = 5;

    // Counters and flags 0, id -1, type 0, parkable 1, party 10 until read,
    // a cleared birth condition, win words 0, texts empty, no members.
    explicit Squadron(Scenario* scenario);
    virtual ~Squadron();
    Squadron(const Squadron&) = delete;
    Squadron& operator=(const Squadron&) = delete;

    // The common keys of the current section, in this order: typ, id, px,
    // py, pz (cells, times the sea floor's cell size and height unit), sle
    // (parkable unless present with a value other than 1), iff (10 when
    // absent), wccond0..15 (0 when absent), the birth condition's plain
    // keys, the information text (infe in English, inff in French, else inf)
    // and the cargo text (carge, cargf, carg), empty when absent.
    virtual void ReadDescription(DescriptionReader& reader);
    // Every frame: the base does nothing and returns 1.
    virtual std::int32_t CheckBirth();

    // The member array of n empty slots; memberCount := n.
    void AllocateMembers(std::int32_t n);
    // Places the member in slot i (the squadron owns it from then on) and
    // gives it its squadron and index.
    void SetMember(std::int32_t i, std::unique_ptr<ScenarioObject> member);
    ScenarioObject* Member(std::int32_t i) const;
    std::int32_t MemberCount() const { return memberCount; }

    // --- counting (the members' behaviour code reports) -----------------------
    // Destroyed: clamped at the member count; the squadron completes once.
    void MemberDestroyed(ScenarioObject& member);
    // Every hit is counted for the party; the first one is reported.
    void MemberHit(ScenarioObject& member);
    // Not clamped: a member reported twice can push a counter past the
    // member count, after which nothing is reported again.
    void MemberIdentified(ScenarioObject& member);
    void MemberArrived(ScenarioObject& member);
    void MemberInfiltrated(ScenarioObject& member);
    void MemberDisabled(ScenarioObject& member);

    bool AllDestroyed() const { return destroyedCount == memberCount; }
    bool AnyHit() const { return hitCount > 0; }
    bool AnyIdentified() const { return identifiedCount > 0; }
    bool AnyArrived() const { return arrivedCount > 0; }
    bool AnyInfiltrated() const { return infiltratedCount > 0; }
    bool AnyDisabled() const { return disabledCount > 0; }
    // Any of the win words 0-7 (the primary goal's) non-zero.
    bool HasWinConditions() const;
    // The goal state (0 completed, 1 failed, 2 open, 3 none) that win word k
    // gives for goal slot k.
    std::int32_t WinState(std::int32_t k) const;

    // The first member in member order whose state is 1; for a cargo ship,
    // its first live module block instead, or the ship when none lives.
    // Null when no member lives.
    ScenarioObject* FirstLiveMember() const;
    // The same, but for a cargo ship with blocks a block is drawn (the
    // system's generator modulo the block count) and returned when it lives,
    // else the ship.
    ScenarioObject* RandomLiveMember() const;
    // The module blocks of a cargo-ship member (the cargo ship's squadron
    // gives them; none for every other kind).
    virtual std::int32_t BlockCount(const ScenarioObject& member) const;
    virtual ScenarioObject* Block(const ScenarioObject& member, std::int32_t i) const;

    // The ship type (dtyp) of a cargo ship's squadron, by which the master
    // monitor chooses the ship's picture; -1 for every other kind.
    virtual std::int32_t CargoShipType() const { return -1; }
    // The squadron's name on the radio: its information text.
    const TextString& Name() const { return infoText; }
    Scenario* GetScenario() const { return scenario; }

    // --- the fields, in the system's order -------------------------------------
    std::int32_t born = 0;
    Scenario* scenario;
    std::int32_t memberCount = 0;
    Vector position{0.0f, 0.0f, 0.0f};
    std::int32_t id = -1;
    std::int32_t type = 0;
    // The number of the scenario section it was read from (Movable + n);
    // the scenario reader sets it before ReadDescription, 0 otherwise.
    std::int32_t section = 0;
    SOB_BirthCondition birthCondition;
    std::array<std::int32_t, WinWords> winConditions{};
    std::int32_t destroyedCount = 0;
    std::int32_t hitCount = 0;
    std::int32_t identifiedCount = 0;
    std::int32_t arrivedCount = 0;
    std::int32_t infiltratedCount = 0;
    std::int32_t disabledCount = 0;
    std::int32_t parkable = 1;
    std::int32_t party = 10;
    TextString infoText;
    TextString cargoText;

protected:
    // Lets member i go without destroying it (the slot becomes empty): for a
    // squadron whose member another part of the mission owns.
    void ReleaseMember(std::int32_t i);
    // What every concrete class's CheckBirth does: once the birth condition
    // fires, every member is born (ScenarioObject::Birth, in member order)
    // and born := 1. Returns 1.
    std::int32_t BirthWhenDue();

private:
    // A counter reaching the member count exactly: the party's counter and
    // the radio event.
    void Completed(std::int32_t partyCounter, std::int32_t event);
    void Report(std::int32_t event);

    std::vector<std::unique_ptr<ScenarioObject>> members_;
};
