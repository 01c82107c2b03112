/*
 * Evaluates scripted conditions. Test turns a kind number into one check on the primary goal, a
 * goal slot, a squadron's members or a party's counters, flipping the answer for the negating
 * kinds. Check combines the two tests by op, then waits out the delay against the scenario time
 * and from then on reports 1. ReadDescription fills the fields from a section's keys, plain or
 * prefixed, and puts the state back to waiting.
 */
#include "mission/squadrons/SOB_BirthCondition.h"

#include "base/description/DescriptionReader.h"
#include "mission/scenario/Scenario.h"
#include "mission/squadrons/Squadron.h"

namespace {

// The squadron and party kinds: the positive test of each and the counter
// of the party statistics that holds it.
enum class Fact { Destroyed, Hit, Identified, Disabled, Arrived, Infiltrated };

// The positive test of a squadron.
bool SquadronFact(const Squadron& s, Fact fact)
{
    // Only the positive fact; Test applies the negation after this lookup.
    switch (fact) {
    case Fact::Destroyed:
        return s.AllDestroyed();
    case Fact::Hit:
        return s.AnyHit();
    case Fact::Identified:
        return s.AnyIdentified();
    case Fact::Disabled:
        return s.AnyDisabled();
    case Fact::Arrived:
        return s.AnyArrived();
    case Fact::Infiltrated:
        return s.AnyInfiltrated();
    }
    return false;
}

std::int32_t PartyCounter(Fact fact)
{
    // The counter index handed to Scenario::PartyStatistic; a party test holds when that counter
    // is above 0.
    switch (fact) {
    case Fact::Destroyed:
        return Scenario::PartyDestroyed;
    case Fact::Hit:
        return Scenario::PartyHits;
    case Fact::Identified:
        return Scenario::PartyIdentified;
    case Fact::Disabled:
        return Scenario::PartyDisabled;
    case Fact::Arrived:
        return Scenario::PartyArrived;
    case Fact::Infiltrated:
        return Scenario::PartyInfiltrated;
    }
    return 0;
}

// The fact of a squadron or party kind and whether the kind negates it;
// false for the other kinds.
bool FactOfKind(std::int32_t kind, Fact& fact, bool& negated)
{
    negated = false;
    // Each negating kind sets the flag and falls through into its positive partner: 39 gives
    // Destroyed negated, 42 gives Disabled negated. Kinds 0 and 4-37 are not listed and give
    // false.
    switch (kind) {
    case 39: negated = true; [[fallthrough]];
    case 1: fact = Fact::Destroyed; return true;
    case 40: negated = true; [[fallthrough]];
    case 2: fact = Fact::Hit; return true;
    case 41: negated = true; [[fallthrough]];
    case 3: fact = Fact::Identified; return true;
    case 42: negated = true; [[fallthrough]];
    case 38: fact = Fact::Disabled; return true;
    case 44: negated = true; [[fallthrough]];
    case 43: fact = Fact::Arrived; return true;
    case 46: negated = true; [[fallthrough]];
    case 45: fact = Fact::Infiltrated; return true;
    default: return false;
    }
}

} // namespace

void SOB_BirthCondition::ReadDescription(DescriptionReader& reader)
{
    ReadDescription(reader, std::string());
}

bool SOB_BirthCondition::ReadDescription(DescriptionReader& reader, const std::string& prefix)
{
    auto key = [&prefix](const char* name) { return prefix + name; };
    // Get reports whether the key is there and loads the value that IntegerValue reads next; the
    // seven other keys are read only when bccond1 exists.
    if (!reader.Get(key("bccond1").c_str(), DescriptionReader::Integer)) {
        // Always true at once: both tests kind 0, "and", no delay.
        Clear();
        return false;
    }
    kind1 = reader.IntegerValue();
    dep1 = reader.GetInt(key("bcdep1").c_str(), "SOB_BirthCondition::ReadDescription no bcdep1");
    ref1 = reader.GetInt(key("bcref1").c_str(), "SOB_BirthCondition::ReadDescription no bcref1");
    op = reader.GetInt(key("bcop").c_str(), "SOB_BirthCondition::ReadDescription no bcop");
    kind2 = reader.GetInt(key("bccond2").c_str(), "SOB_BirthCondition::ReadDescription no bccond2");
    dep2 = reader.GetInt(key("bcdep2").c_str(), "SOB_BirthCondition::ReadDescription no bcdep2");
    ref2 = reader.GetInt(key("bcref2").c_str(), "SOB_BirthCondition::ReadDescription no bcref2");
    delay = reader.GetInt(key("bcdel").c_str(), "SOB_BirthCondition::ReadDescription no bcdel");
    // Reading restarts the state machine, so a condition read again while running or fired waits
    // again.
    state = Waiting;
    fireTime = 0.0f;
    return true;
}

bool SOB_BirthCondition::RefersToSquadron(std::int32_t kind, std::int32_t dep)
{
    Fact fact;
    bool negated;
    // Goal and constant kinds never name a squadron, even with dep 1.
    return dep == 1 && FactOfKind(kind, fact, negated);
}

std::int32_t SOB_BirthCondition::Test(const Scenario& scenario, std::int32_t kind, std::int32_t dep, std::int32_t ref)
{
    if (kind == 0)
        return 1;
    if (kind == 4)
        return scenario.Primary() == Scenario::Completed ? 1 : 0;
    if (kind == 5)
        return scenario.Primary() == Scenario::Failed ? 1 : 0;
    // Worked: kind 6 gives slot 0 completed; kind 9 gives (9 - 6) / 2 = 1 with remainder 1, slot 1
    // failed; kind 37 gives slot 15 failed.
    if (kind >= 6 && kind <= 37) {
        // 6 + 2k completed, 7 + 2k failed.
        const std::int32_t slot = (kind - 6) / 2;
        const std::int32_t wanted = (kind - 6) % 2 == 0 ? Scenario::Completed : Scenario::Failed;
        return scenario.GoalSlot(slot) == wanted ? 1 : 0;
    }
    Fact fact;
    bool negated;
    if (!FactOfKind(kind, fact, negated))
        return 0; // 47 and above, and below 0: never
    bool holds;
    if (dep == 1) {
        const Squadron* squadron = scenario.SquadronOfSection(ref);
        if (squadron == nullptr)
            return 0; // nothing to test (see the header)
        holds = SquadronFact(*squadron, fact);
    } else if (dep == 2) {
        if (ref < 0 || ref >= Scenario::PartyStatisticsCount)
            return 0;
        holds = scenario.PartyStatistic(ref, PartyCounter(fact)) > 0;
    } else {
        return 0;
    }
    // A negated kind flips the answer only here; the early returns above give 0 for negated kinds
    // too.
    return holds != negated ? 1 : 0;
}

std::int32_t SOB_BirthCondition::Check(const Scenario& scenario)
{
    const float now = scenario.Time();
    switch (state) {
    case Fired:
        return 1;
    case Running:
        // Strictly later: even with delay 0 the condition fires only in a call whose time is past
        // the time at which the tests held.
        if (now > fireTime) {
            state = Fired;
            return 1;
        }
        return 0;
    case Waiting: {
        bool held = false;
        // An op other than 0 or 1 leaves held false, so such a condition stays waiting.
        if (op == 0)
            held = Test(scenario, kind1, dep1, ref1) != 0 && Test(scenario, kind2, dep2, ref2) != 0;
        else if (op == 1)
            held = Test(scenario, kind1, dep1, ref1) != 0 || Test(scenario, kind2, dep2, ref2) != 0;
        if (held) {
            state = Running;
            // Worked: the tests hold at time 12.5 with delay 3, so fireTime is 15.5 and Check
            // returns 1 from the first call whose time is above 15.5.
            fireTime = now + static_cast<float>(delay);
        }
        return 0;
    }
    // A state outside 0-2 never fires.
    default:
        return 0;
    }
}
