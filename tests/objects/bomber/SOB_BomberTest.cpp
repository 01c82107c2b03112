// The bomber: its squadron entry (one bomber, the dtyp table), its turret
// sections and their mounting, its orders handed to the turrets, parking,
// the disabled turrets, and its wreck, which destroys the turrets in two
// halves and ends only when none lives; and the mended faults of its data.
#include "objects/bomber/SOB_Bomber.h"
#include "objects/bomber/SquadronBomber.h"

#include "base/description/DescriptionReader.h"
#include "engine3d/model/ModelNode.h"
#include "mission/effects/SOB_DebrisServer.h"
#include "mission/effects/SOB_ExplosionServer.h"
#include "mission/squadrons/SquadronRegistry.h"
#include "mission/world/ObjectGrid.h"
#include "objects/turret/SOB_Turret.h"
#include "tests/objects/craft/CraftTestSupport.h"
#include "tests/ship/ShipTestSupport.h"
#include "tests/support/ExitCapture.h"
#include "tools/fixturegen/BomberFixtures.h"
#include "tools/fixturegen/FightFixtures.h"
#include "tools/fixturegen/TurretFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fg = fixturegen;
using crafttest::CraftTest;
using Keys = std::vector<std::pair<std::string, std::string>>;

constexpr std::int32_t Section = 2048;
constexpr int CellX = 20, CellY = 20;

class BomberTest : public CraftTest {
protected:
    void SetUp() override
    {
        CraftTest::SetUp();
        shiptest::StartWeapons();
        fg::DataSet set;
        fg::AddBombers(set);
        ASSERT_TRUE(set.WriteTo("."));
        SquadronRegistry::Clear();
        SquadronRegistry::Register(SquadronBomber::Type, &SquadronBomber::Create);
    }
    void TearDown() override
    {
        objects.clear();
        scenario.reset();
        SquadronRegistry::Clear();
        shiptest::StopWeapons();
        CraftTest::TearDown();
    }
    // The entry of a bomber of the dtyp at the test cell: order 0 a wait of
    // 1000 s unless other keys replace it or `orders` is false.
    static std::string Entry(int dtyp, const Keys& more = {}, bool orders = true)
    {
        Keys keys = {{"typ", "2050"}, {"id", "2"},     {"px", std::to_string(CellX)}, {"py", std::to_string(CellY)},
                     {"pz", "0"},     {"iff", "2"},    {"gun", "1"},                  {"tor", "0"},
                     {"ntor", "2"},   {"eng", "2"},    {"dtyp", std::to_string(dtyp)}, {"sen", "2"},
                     {"senr", "100"}};
        if (orders) {
            keys.push_back({"o0typ", "1"});
            keys.push_back({"o0dur", "1000"});
        }
        for (const auto& kv : more) {
            bool replaced = false;
            for (auto& k : keys)
                if (k.first == kv.first) {
                    k.second = kv.second;
                    replaced = true;
                }
            if (!replaced)
                keys.push_back(kv);
        }
        return fg::SectionText("Movable" + std::to_string(Section), keys);
    }
    static void WriteMember(const std::string& file, const std::string& text)
    {
        testsupport::ScratchDirectory::WriteText("vfx/sobjects/" + file + ".des", text);
    }
    // The entry read into the craft tests' world; the bomber not born yet.
    SOB_Bomber& Read(const std::string& entry)
    {
        MakeWorld(0.05f);
        testsupport::ScratchDirectory::WriteText("scenario.des", entry);
        DescriptionReader reader;
        reader.Load("scenario.des");
        scenario->ReadSquadrons(reader);
        squadron_ = scenario->SquadronOfSection(Section);
        return *static_cast<SOB_Bomber*>(squadron_->Member(0));
    }
    // Read and born (never parked by the grid), active from the next frame.
    SOB_Bomber& Born(const std::string& entry)
    {
        SOB_Bomber& bomber = Read(entry);
        bomber.parkable = 0;
        // The birth condition is checked over two frames.
        for (int f = 0; f < 2 && bomber.state != ScenarioObject::Alive; ++f) {
            scenario->SetTime(scenario->Time() + 0.1f);
            squadron_->CheckBirth();
        }
        EXPECT_EQ(bomber.state, ScenarioObject::Alive);
        scenario->Grid()->Update(scenario->Time());
        return bomber;
    }
    // One frame; the state code whose step ran in it for the bomber (the
    // code it left, or the code it stayed in).
    std::int32_t StepOf(SOB_Bomber& bomber)
    {
        const std::int32_t before = bomber.behaviour.code;
        Step(bomber);
        return bomber.behaviour.code != before ? bomber.behaviour.previousCode : before;
    }
    // The wreck started by the hull's exhaustion; the first wreck frame run
    // and the sinking draw replaced by `sinking`.
    void Wreck(SOB_Bomber& bomber, std::int32_t sinking)
    {
        bomber.defense.Kinetic(0).strength = 0;
        Step(bomber);
        ASSERT_EQ(bomber.behaviour.code, SOB_Bomber::WreckBlast);
        bomber.sinking = sinking;
    }
    // Frames until the bomber is dropped (its life state no longer alive)
    // or n frames passed; each turret's first destroyed frame is noted with
    // the bomber's step of that frame.
    std::map<std::int32_t, std::int32_t> RunWreck(SOB_Bomber& bomber, int n = 400)
    {
        std::map<std::int32_t, std::int32_t> killedIn;
        for (int f = 0; f < n && bomber.state == ScenarioObject::Alive; ++f) {
            const std::int32_t step = StepOf(bomber);
            for (std::int32_t i = 0; i < bomber.TurretCount(); ++i)
                if (bomber.Turret(i)->behaviour.mode == SOB_Turret::ModeDestroyed && killedIn.count(i) == 0)
                    killedIn[i] = step;
        }
        return killedIn;
    }

    Squadron* squadron_ = nullptr;
};

TEST_F(BomberTest, DtypChoosesTheMemberFile)
{
    struct Case {
        std::int32_t dtyp;
        const char* file;
        std::int32_t subKind;
    };
    const Case table[] = {{16, "anbombr1", 134}, {40, "anbombr2", 135}, {41, "atbomber", 136},
                          {42, "prbomber", 137}, {43, "biobombr", 138}, {44, "russbomb", 139}};
    for (const Case& c : table) {
        const char* file = nullptr;
        std::int32_t subKind = 0;
        ASSERT_TRUE(SquadronBomber::DescriptionOf(c.dtyp, file, subKind)) << c.dtyp;
        EXPECT_STREQ(file, c.file);
        EXPECT_EQ(subKind, c.subKind);
    }
    for (std::int32_t outside : {0, 15, 17, 39, 45, -16, 2049}) {
        const char* file = nullptr;
        std::int32_t subKind = 0;
        EXPECT_FALSE(SquadronBomber::DescriptionOf(outside, file, subKind)) << outside;
    }
    // dtyp 40 as read: one bomber of sub-kind 135 from anbombr2 (two
    // turrets); the entry's card is not read.
    SOB_Bomber& bomber = Read(Entry(40, {{"card", "5"}}));
    EXPECT_EQ(squadron_->MemberCount(), 1);
    EXPECT_EQ(bomber.kind, ScenarioObject::KindBomber);
    EXPECT_EQ(bomber.subKind, 135);
    EXPECT_EQ(bomber.party, crafttest::CraftParty);
    EXPECT_EQ(bomber.TurretCount(), 2);
    EXPECT_EQ(bomber.Turret(1)->armL, nullptr) << "the second is the one-armed turret";
    EXPECT_EQ(bomber.defense.Kinetic(0).maximum, fg::bomber::HullShield);
}

TEST_F(BomberTest, TurretSectionsEndAtTheFirstGapAndAtEight)
{
    const std::vector<fg::TurretMount>& three = fg::BomberMembers()[0].turrets;
    std::vector<fg::TurretMount> ten;
    for (int i = 0; i < 10; ++i)
        ten.push_back({fg::turret::OneArm, "0.0", std::to_string(fg::bomber::TopPatch), "0.0",
                       std::to_string(-90 + 20 * i), "0.0", "xy"});
    const struct {
        const char* name;
        std::string text;
        std::int32_t count;
    } cases[] = {
        {"0, 1, 3", fg::BomberFileText(three, "1.0", {0, 1, 3}), 2},
        {"0 to 9", fg::BomberFileText(ten), 8},
        {"none", fg::BomberFileText({}), 0},
        {"1, 2, 3 without 0", fg::BomberFileText(three, "1.0", {1, 2, 3}), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteMember("anbombr1", c.text);
        SOB_Bomber& bomber = Read(Entry(16));
        EXPECT_EQ(bomber.TurretCount(), c.count);
        for (std::int32_t i = 0; i < c.count; ++i) {
            EXPECT_EQ(bomber.Turret(i)->index, i);
            EXPECT_EQ(bomber.Turret(i)->subKind, SOB_Turret::SubKindTurret);
            EXPECT_EQ(bomber.Turret(i)->carrier, &bomber);
        }
        EXPECT_EQ(bomber.Turret(c.count), nullptr);
    }
}

TEST_F(BomberTest, TurretsAreMountedOnTheHullPatchScaledAndInTheirPlane)
{
    // The top face at z = 25 x Scale; plane "xy" puts the turret where the
    // vertical through (x, y) meets it.
    fg::TurretMount mount{fg::turret::TwoArms, "0.0", std::to_string(fg::bomber::TopPatch), "10.0", "30.0", "0.0",
                          "xy"};
    fg::TurretMount upper = mount, later = mount;
    upper.plane = "XY";
    later.plane = "qq";
    later.x = "-10.0";
    WriteMember("anbombr1", fg::BomberFileText({upper, later}, "2.0"));
    SOB_Bomber& bomber = Read(Entry(16));
    ASSERT_EQ(bomber.TurretCount(), 2);
    EXPECT_EQ(bomber.sizeScale, 2.0f);
    const Vector& a = bomber.Turret(0)->Node().offset;
    EXPECT_NEAR(a.x, 20.0f, 1e-4f) << "RelativePositionX 10 with Scale 2";
    EXPECT_NEAR(a.y, 60.0f, 1e-4f);
    EXPECT_NEAR(a.z, 50.0f, 1e-4f) << "\"XY\" is plane 0";
    // An unknown later plane keeps the first one's.
    const Vector& b = bomber.Turret(1)->Node().offset;
    EXPECT_NEAR(b.x, -20.0f, 1e-4f);
    EXPECT_NEAR(b.y, 60.0f, 1e-4f);
    EXPECT_NEAR(b.z, 50.0f, 1e-4f);
    // The turret's own models keep their size.
    EXPECT_EQ(bomber.Turret(0)->scale, fg::turret::Scale);
}

TEST_F(BomberTest, BirthMountsTheTurretsAndHandsThemTheFirstOrder)
{
    SOB_Bomber& bomber = Born(Entry(16));
    ASSERT_EQ(bomber.TurretCount(), 3);
    EXPECT_EQ(bomber.state, ScenarioObject::Alive);
    EXPECT_EQ(bomber.behaviour.code, 0);
    EXPECT_NEAR(bomber.Node().position.z, crafttest::Floor + 2.0f * bomber.Node().radius, 1e-3f);
    for (std::int32_t i = 0; i < 3; ++i) {
        const SOB_Turret& turret = *bomber.Turret(i);
        EXPECT_EQ(turret.state, ScenarioObject::Alive);
        EXPECT_EQ(turret.parkable, 0);
        EXPECT_EQ(turret.Node().Parent(), &bomber.Node());
        EXPECT_EQ(turret.order, &bomber.orders[0]);
        EXPECT_EQ(turret.lastOrder, nullptr);
    }
    // The turrets ride on the hull: a frame later they are where the hull
    // carries them, and have taken the wait order (state 0, then 2).
    bomber.Node().position.x += 100.0f;
    Step(bomber);
    Vector top;
    bomber.Node().LocalToWorld(bomber.Turret(0)->Node().offset, top);
    EXPECT_NEAR(bomber.Turret(0)->Node().position.x, top.x, 1e-3f);
    EXPECT_NEAR(bomber.Turret(0)->Node().position.z, top.z, 1e-3f);
    EXPECT_EQ(bomber.Turret(0)->lastOrder, &bomber.orders[0]);
    EXPECT_TRUE(bomber.Turret(0)->behaviour.mode == SOB_Turret::ModeWait);
}

TEST_F(BomberTest, EveryNewOrderReachesTheTurretsTypesSevenAndEightToo)
{
    SOB_Bomber& bomber = Born(Entry(16, {{"o1typ", "7"}, {"o2typ", "8"}, {"o3typ", "4"}, {"o3ene", "2048"}}));
    Step(bomber);
    const std::int32_t code = bomber.behaviour.code;
    for (std::int32_t index = 1; index <= 3; ++index) {
        SCOPED_TRACE(index);
        for (std::int32_t i = 0; i < 3; ++i)
            bomber.Turret(i)->lastOrder = &bomber.orders[0];
        bomber.NextOrder();
        EXPECT_EQ(bomber.orderIndex, index);
        if (index < 3)
            EXPECT_EQ(bomber.behaviour.code, code) << "types 7 and 8 leave the bomber's state";
        else
            EXPECT_EQ(bomber.behaviour.code, AICraft::HuntStart);
        for (std::int32_t i = 0; i < 3; ++i) {
            EXPECT_EQ(bomber.Turret(i)->order, &bomber.orders[index]);
            EXPECT_EQ(bomber.Turret(i)->lastOrder, nullptr);
        }
    }
    // The hunt's order gives the turrets their attack (512 and on).
    Step(bomber);
    EXPECT_EQ(bomber.Turret(0)->behaviour.mode, SOB_Turret::ModeAttack);
}

TEST_F(BomberTest, AnEmptyRingGivesTheTurretsNoOrder)
{
    // Every order's type 0 (a missing one would repeat the reader's
    // previous integer).
    Keys empty;
    for (int i = 0; i < 8; ++i)
        empty.push_back({"o" + std::to_string(i) + "typ", "0"});
    SOB_Bomber& bomber = Born(Entry(16, empty, false));
    for (int f = 0; f < 40; ++f)
        Step(bomber);
    EXPECT_EQ(bomber.behaviour.mode, AICraft::ModeWait) << "the bomber keeps its state and waits";
    for (std::int32_t i = 0; i < 3; ++i) {
        const SOB_Turret& turret = *bomber.Turret(i);
        EXPECT_EQ(turret.order, nullptr);
        EXPECT_EQ(turret.behaviour.mode, SOB_Turret::ModeWait) << "no search without an order";
        EXPECT_EQ(turret.body->heading.value, 0.0f);
    }
}

TEST_F(BomberTest, ParkingInCombatResetsTheTurretsAndIsRefusedDisabledOrWrecked)
{
    SOB_Bomber& bomber = Born(Entry(16));
    Step(bomber);
    const struct {
        std::int32_t code;
        std::int32_t agreed;
    } cases[] = {{AICraft::HuntStart, 1}, {AICraft::Aligning, 1}, {AICraft::Patrolling, 1},
                 {AICraft::Tumbling, 0},  {AICraft::WreckStart + 2, 0}, {AICraft::ExplodeTimed, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        bomber.SetState(c.code);
        for (std::int32_t i = 0; i < 3; ++i)
            bomber.Turret(i)->SetState(SOB_Turret::Engaged);
        EXPECT_EQ(bomber.Park(scenario->Time()), c.agreed);
        EXPECT_EQ(bomber.behaviour.code, c.agreed != 0 ? AICraft::ParkedCode : c.code);
        for (std::int32_t i = 0; i < 3; ++i)
            EXPECT_EQ(bomber.Turret(i)->behaviour.code, c.agreed != 0 ? SOB_Turret::Idle : SOB_Turret::Engaged);
    }
}

TEST_F(BomberTest, ADisabledBomberDisablesItsLiveTurrets)
{
    SOB_Bomber& bomber = Born(Entry(16));
    Step(bomber);
    bomber.Turret(2)->state = ScenarioObject::Destroyed;
    const std::int32_t deadShock = bomber.Turret(2)->defense.Shock(0).strength;
    bomber.defense.Shock(0).strength = 0;
    Step(bomber);
    EXPECT_EQ(bomber.behaviour.code, AICraft::Tumbling);
    for (std::int32_t i = 0; i < 2; ++i) {
        const SOB_Turret& turret = *bomber.Turret(i);
        EXPECT_EQ(turret.defense.Shock(0).maximum, 0);
        EXPECT_EQ(turret.defense.Shock(0).strength, 0);
        // Its own step in the same frame, after the bomber's.
        EXPECT_EQ(turret.behaviour.mode, SOB_Turret::ModeDisabled);
    }
    EXPECT_EQ(bomber.Turret(2)->defense.Shock(0).strength, deadShock) << "a dead turret is left alone";
}

TEST_F(BomberTest, WithoutTurretsTheWreckEndsInItsFirstFrameOf2311WithTheHullEnds)
{
    // The bio-bomber: no turrets, and no extra set of pieces in 2309.
    SOB_Bomber& bomber = Born(Entry(43));
    ASSERT_EQ(bomber.TurretCount(), 0);
    Step(bomber);
    Wreck(bomber, 0);
    std::vector<std::int32_t> steps;
    std::size_t piecesBefore = 0, piecesAfter = 0;
    while (bomber.state == ScenarioObject::Alive && steps.size() < 200) {
        const bool last = bomber.behaviour.code == AICraft::WreckEnd;
        if (last)
            piecesBefore = Live(Debris().Pool()).size();
        const std::int32_t step = StepOf(bomber);
        if (last && bomber.behaviour.code == AICraft::WreckDone)
            piecesAfter = Live(Debris().Pool()).size();
        if (steps.empty() || steps.back() != step)
            steps.push_back(step);
    }
    EXPECT_EQ(steps, (std::vector<std::int32_t>{2305, 2306, 2307, 2308, 2309})) << "dropped as it reached 2311";
    EXPECT_EQ(bomber.behaviour.code, AICraft::WreckDone);
    EXPECT_EQ(bomber.state, ScenarioObject::Destroyed);
    EXPECT_EQ(piecesAfter - piecesBefore, 5u) << "the second set only";
    for (std::int32_t heavy : {52, 53, 54})
        EXPECT_TRUE(LiveDebris(heavy).empty()) << heavy;
    // The bow and the stern (y = +-50 on the hull), without a camera on
    // the hull itself.
    for (const float y : {50.0f, -50.0f}) {
        Vector end;
        bomber.Node().LocalToWorld(Vector(0.0f, y, 0.0f), end);
        bool found = false;
        for (SOB_Explosion* e : LiveExplosions(12)) {
            const Vector d = e->Node().position - end;
            found = found || d.SquaredLength() < 1.0f;
        }
        EXPECT_TRUE(found) << "the explosion at y " << y;
    }
}

TEST_F(BomberTest, TheWreckKillsTheTurretsInTwoHalves)
{
    // One turret: the first half is empty; it goes in 2308, or in 2311 when
    // the sinking wreck met the floor first. Three: turret 0 in 2304, 1 and
    // 2 in 2308. Each time the bomber's step of the frame is noted.
    const struct {
        const char* name;
        int dtyp;
        std::int32_t sinking;
        std::map<std::int32_t, std::int32_t> killedIn;
    } cases[] = {
        {"one turret", 42, 0, {{0, 2308}}},
        {"one turret, on the floor first", 42, 1, {{0, 2311}}},
        {"three turrets", 16, 0, {{0, 2304}, {1, 2308}, {2, 2308}}},
        {"eight turrets", 41, 0, {{0, 2304}, {1, 2304}, {2, 2304}, {3, 2304}, {4, 2308}, {5, 2308}, {6, 2308}, {7, 2308}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SOB_Bomber& bomber = Born(Entry(c.dtyp));
        Step(bomber);
        bomber.defense.Kinetic(0).strength = 0;
        std::map<std::int32_t, std::int32_t> killedIn;
        const std::int32_t first = StepOf(bomber);
        ASSERT_EQ(first, AICraft::WreckStart);
        for (std::int32_t i = 0; i < bomber.TurretCount(); ++i)
            if (bomber.Turret(i)->behaviour.mode == SOB_Turret::ModeDestroyed)
                killedIn[i] = first;
        bomber.sinking = c.sinking;
        if (c.sinking != 0)
            // Down on the floor: the next frame's motion ends the sinking.
            bomber.Node().position.z = crafttest::Floor + 1.0f;
        for (const auto& kv : RunWreck(bomber))
            killedIn.insert(kv);
        EXPECT_EQ(killedIn, c.killedIn);
        EXPECT_EQ(bomber.state, ScenarioObject::Destroyed) << "ended once the turrets were gone";
        for (std::int32_t i = 0; i < bomber.TurretCount(); ++i)
            EXPECT_EQ(bomber.Turret(i)->state, ScenarioObject::Destroyed);
    }
}

TEST_F(BomberTest, ALivingTurretHoldsTheWreckStillIn2311)
{
    SOB_Bomber& bomber = Born(Entry(42));
    Step(bomber);
    Wreck(bomber, 0);
    ASSERT_TRUE(RunToCode(bomber, AICraft::WreckDone, 200));
    // The turret was killed in 2308 and is still exploding (about 2 s).
    SOB_Turret& turret = *bomber.Turret(0);
    ASSERT_EQ(turret.behaviour.mode, SOB_Turret::ModeDestroyed);
    const Vector at = bomber.Node().position;
    int waited = 0;
    while (turret.state == ScenarioObject::Alive && waited < 200) {
        Step(bomber);
        if (turret.state == ScenarioObject::Alive) {
            EXPECT_EQ(bomber.state, ScenarioObject::Alive);
            EXPECT_EQ(bomber.behaviour.code, AICraft::WreckDone);
        }
        ++waited;
    }
    EXPECT_GT(waited, 10) << "the bomber waited in 2311";
    EXPECT_EQ(turret.behaviour.code, SOB_Turret::DestroyedEnd);
    const Vector moved = bomber.Node().position - at;
    EXPECT_LT(moved.SquaredLength(), 1.0f) << "no steering, no forces";
    // Dropped once the turret is gone (in the frame its end is seen).
    Step(bomber);
    EXPECT_EQ(bomber.state, ScenarioObject::Destroyed);
}

TEST_F(BomberTest, ASinkingWreckOnTheFloorIn2306SkipsToTheLastStep)
{
    SOB_Bomber& bomber = Born(Entry(16));
    Step(bomber);
    Wreck(bomber, 1);
    ASSERT_TRUE(RunToCode(bomber, SOB_Bomber::WreckPieces, 100));
    bomber.sinking = 1;
    bomber.Node().position.z = crafttest::Floor + 1.0f;
    std::vector<std::int32_t> steps;
    std::map<std::int32_t, std::int32_t> killedIn;
    for (int f = 0; f < 200 && bomber.state == ScenarioObject::Alive; ++f) {
        const std::int32_t before = bomber.behaviour.code;
        const std::int32_t step = StepOf(bomber);
        if (steps.empty() || steps.back() != before)
            steps.push_back(before);
        (void)step;
        for (std::int32_t i = 1; i < 3; ++i)
            if (bomber.Turret(i)->behaviour.mode == SOB_Turret::ModeDestroyed && killedIn.count(i) == 0)
                killedIn[i] = before;
    }
    EXPECT_EQ(steps, (std::vector<std::int32_t>{2306, 2309, 2311}));
    EXPECT_EQ(killedIn, (std::map<std::int32_t, std::int32_t>{{1, 2311}, {2, 2311}})) << "the second half in 2311";
    EXPECT_EQ(bomber.state, ScenarioObject::Destroyed);
}

TEST_F(BomberTest, ABomberWithADeadTurretFreesBothTurrets)
{
    // LeakSanitizer watches the end of the test: the dead turret is freed
    // with the live one when the squadron frees its bomber.
    SOB_Bomber& bomber = Born(Entry(40));
    ASSERT_EQ(bomber.TurretCount(), 2);
    Step(bomber);
    bomber.Turret(0)->defense.Kinetic(0).strength = 0;
    for (int f = 0; f < 200 && bomber.Turret(0)->state == ScenarioObject::Alive; ++f)
        Step(bomber);
    ASSERT_EQ(bomber.Turret(0)->state, ScenarioObject::Destroyed);
    EXPECT_EQ(bomber.Turret(1)->state, ScenarioObject::Alive);
    EXPECT_EQ(bomber.state, ScenarioObject::Alive) << "a turret's death is no loss of the bomber";
    objects.clear();
    scenario.reset();
}

TEST_F(BomberTest, BadDataStopsBeforeTheMission)
{
    std::vector<fg::TurretMount> badFirst = fg::BomberMembers()[0].turrets;
    badFirst[0].plane = "xz";
    const struct {
        const char* name;
        int dtyp;
        const char* file;
        std::string text;
        const char* message;
    } cases[] = {
        {"dtyp 45", 45, nullptr, "", "SCENARIO ERROR: Movable2048: no member for dtyp 45"},
        {"first plane xz", 16, "anbombr1", fg::BomberFileText(badFirst),
         "SCENARIO ERROR: Movable2048: no member for Plane xz"},
        {"ArmR no", 16, fg::turret::OneArm, fg::TurretFileText("no", "no"),
         "SCENARIO ERROR: Movable2048: turret vfx\\sobjects\\turret1.des has no ArmR"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.file != nullptr)
            WriteMember(c.file, c.text);
        const std::string entry = Entry(c.dtyp);
        const testsupport::ExitOutcome out = testsupport::RunCapturingExit([&] { Read(entry); });
        EXPECT_TRUE(out.exited);
        EXPECT_EQ(out.code, 0);
        EXPECT_NE(out.console.find(c.message), std::string::npos) << out.console;
        fg::DataSet set;
        fg::AddBombers(set);
        ASSERT_TRUE(set.WriteTo("."));
    }
}

} // namespace
