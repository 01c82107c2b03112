// When something scripted happens: a squadron's members appear, a radio
// message is sent, an order's condition holds. Two tests over the state of
// the squadrons, the parties and the goal slots, combined by "and" (op 0) or
// "or" (op 1), then a delay in seconds.
//
// Test kinds (dep 1: the ref is a squadron's section number, from 2048;
// dep 2: the ref is a party):
//   0            always true
//   1 / 39       all members destroyed / not  (party: a squadron of it completely destroyed / not)
//   2 / 40       a member hit / not           (party: a hit on a member of it / not)
//   3 / 41       a member identified / not    (party: a squadron of it completely identified / not)
//   38 / 42      a member disabled / not      (party: likewise)
//   43 / 44      a member arrived / not       (party: likewise)
//   45 / 46      a member infiltrated / not   (party: likewise)
//   4, 5         the primary goal completed, failed
//   6 + 2k, 7 + 2k (k = 0..15)  goal slot k completed, failed
//   47 and above never true
// For the squadron and party kinds a dep other than 1 or 2 makes the test
// false, the negations too. Mended: a squadron left out for the difficulty,
// a section number outside the loaded squadrons and a party outside 0-15
// have nothing to test: such a test is false, the negations too (the
// program read whatever lay beside its arrays).
//
// Check: waiting (0) -> the tests hold -> delay running (1, fire time = now
// + delay) -> the scenario time passes the fire time -> fired (2, final).
// A condition never fires in the call in which its tests first hold, and
// once running it no longer looks at the tests.
#pragma once

#include <cstdint>
#include <string>

class DescriptionReader;
class Scenario;

class SOB_BirthCondition {
public:
    static constexpr std::int32_t Waiting = 0;
    static constexpr std::int32_t Running = 1;
    static constexpr std::int32_t Fired = 2;
    static constexpr std::int32_t NeverKind = 47;

    // Every word 0 but both references -1.
    SOB_BirthCondition() = default;

    // The plain keys bccond1, bcdep1, bcref1, bcop, bccond2, bcdep2, bcref2,
    // bcdel of the current section. With bccond1 the seven others follow it
    // without defaults (a missing one repeats the reader's last integer);
    // without it the condition is always true at once: kinds 0, op "and",
    // delay 0, references -1. State 0 either way.
    void ReadDescription(DescriptionReader& reader);
    // The same keys with the prefix in front of each name ("o3" reads
    // o3bccond1 ...). Returns whether the prefixed bccond1 was there.
    bool ReadDescription(DescriptionReader& reader, const std::string& prefix);

    // 1 once the condition has fired.
    std::int32_t Check(const Scenario& scenario);
    // One test: 1 or 0.
    static std::int32_t Test(const Scenario& scenario, std::int32_t kind, std::int32_t dep, std::int32_t ref);
    // Whether a test of the kind with the dep names a squadron by its
    // section number in its ref (dep 1 with a squadron kind).
    static bool RefersToSquadron(std::int32_t kind, std::int32_t dep);

    // Back to a cleared condition (references -1, all else 0).
    void Clear() { *this = SOB_BirthCondition(); }

    std::int32_t kind1 = 0;
    std::int32_t dep1 = 0;
    std::int32_t ref1 = -1;
    std::int32_t op = 0;
    std::int32_t kind2 = 0;
    std::int32_t dep2 = 0;
    std::int32_t ref2 = -1;
    std::int32_t delay = 0;
    std::int32_t state = Waiting;
    float fireTime = 0.0f;
};
