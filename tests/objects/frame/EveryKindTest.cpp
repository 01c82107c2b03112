// One scenario holding a squadron of every type code a scenario entry can
// name, 2049-2063: each kind's own entry (the first well-formed one of its
// generator module), the trigger zone and the beacon of the mission
// framework, and the player's ship of the demo scenario (2057). The
// mission starts, every squadron is read into the scenario with its
// class, and it runs on without a scenario error.
#include "mission/scenario/Scenario.h"
#include "mission/squadrons/Squadron.h"
#include "ship/player/SquadronPlayer.h"
#include "tests/runner/FightRun.h"
#include "tests/support/MachineTest.h"
#include "tools/fixturegen/FightFixtures.h"
#include "tools/fixturegen/KindFixtures.h"
#include "tools/fixturegen/TextLines.h"
#include "tools/fixturegen/ZoneFixtures.h"

#include <set>
#include <string>

namespace {

class EveryKindTest : public testsupport::MachineTest {};

// The seed of the given name as the corpus names it (kind, "-", seed);
// empty sections when none has it.
fixturegen::KindSeed Seed(const std::string& name)
{
    for (const fixturegen::KindModule& module : fixturegen::KindModules())
        for (const fixturegen::KindSeed& seed : module.seeds())
            if (std::string(module.kind) + "-" + seed.name == name)
                return seed;
    return {};
}

TEST_F(EveryKindTest, AScenarioWithEveryTypeCodeLoadsAndRuns)
{
    // In type-code order; 2057 is the demo scenario's own [Movable2048],
    // 2060 and 2061 come after the kinds.
    const char* seeds[] = {"scout-hunter",       "bomber-hunter",    "tank-attack-turret", "guntower-wait",
                           "groundvehicle-route", "trash-field",     "structures-tube",    "structures-site",
                           "mine-fixed-column",  "torpedotower-wait", "structures-building", "cargoship-wait"};
    std::string sections;
    int section = 2049;
    for (const char* name : seeds) {
        const fixturegen::KindSeed seed = Seed(name);
        ASSERT_FALSE(seed.sections.empty()) << name;
        // Every seed is written as the first entry after the player's.
        std::string text = seed.sections;
        const std::string first = "[Movable2049]";
        const std::size_t at = text.find(first);
        ASSERT_NE(at, std::string::npos) << name;
        text.replace(at, first.size(), "[Movable" + std::to_string(section) + "]");
        sections += text;
        ++section;
    }
    sections += fixturegen::ZoneEntryText(section, 90, 140, 4, 4, 0, 40, {});
    ++section;
    sections += fixturegen::BeaconEntryText(section, 110, 120, 0, "0");

    fixturegen::FightInOptions options;
    options.dramaturgy = "allkinds";
    runner::ProgramRun run = runner::FightRun(options);
    run.data.Add("vfx\\scenario\\allkinds.des",
                 fixturegen::TextBytes(fixturegen::KindFuzzScenario(sections)));
    run.timeLimit = 4.0;
    std::set<std::int32_t> types;
    std::int32_t count = 0;
    bool checked = false;
    const runner::RunResult result = runner::RunCheckingScenario(
        run, 90,
        [&](Scenario& s) {
            count = s.SquadronCount();
            // The player's squadron reads nothing of its entry (the scenario
            // does), so its own type stays 0: it is known by its class.
            for (std::int32_t i = 0; i < s.SquadronCount(); ++i) {
                Squadron* squadron = s.SquadronAt(i);
                types.insert(dynamic_cast<SquadronPlayer*>(squadron) != nullptr ? 2057 : squadron->type);
            }
        },
        checked);
    ASSERT_TRUE(checked) << result.console << result.failure;
    EXPECT_EQ(count, 15);
    std::set<std::int32_t> every;
    for (std::int32_t t = 2049; t <= 2063; ++t)
        every.insert(t);
    EXPECT_EQ(types, every);
    EXPECT_EQ(result.console.find("ERROR"), std::string::npos) << result.console;
    EXPECT_FALSE(result.exited) << result.console;
}

} // namespace

// An entry cut short where its kind reads dtyp, the key that chooses the
// members' description file: cut before the key or after its "=", the
// mission does not start and the message names the scenario description,
// the entry and the key (the reader's last integer would have chosen a
// member the entry never named, or none, with a message naming neither the
// file nor the key).
TEST_F(EveryKindTest, AnEntryCutBeforeItsDtypNamesTheKey)
{
    const char* seeds[] = {"scout-hunter",      "bomber-hunter",     "tank-attack-turret",  "guntower-wait",
                           "mine-fixed-column", "torpedotower-wait", "structures-building", "cargoship-wait"};
    for (const char* name : seeds) {
        const fixturegen::KindSeed seed = Seed(name);
        const std::size_t dtyp = seed.sections.find("\ndtyp =");
        ASSERT_NE(dtyp, std::string::npos) << name;
        for (const std::size_t cut : {dtyp + 1, dtyp + 7}) {
            SCOPED_TRACE(std::string(name) + " cut at " + std::to_string(cut));
            fixturegen::FightInOptions options;
            options.dramaturgy = "kindcut";
            runner::ProgramRun run = runner::FightRun(options);
            run.data.Add("vfx\\scenario\\kindcut.des",
                         fixturegen::TextBytes(fixturegen::KindFuzzScenario(seed.sections.substr(0, cut))));
            run.timeLimit = 4.0;
            const runner::RunResult result = runner::Run(run);
            EXPECT_TRUE(result.exited) << result.failure;
            EXPECT_EQ(result.exitCode, 0);
            EXPECT_EQ(result.console, "FILE KEY ERROR: vfx\\scenario\\kindcut.des [Movable2049] dtyp\n");
        }
    }
}
