// Squadrons in the running mission: their events in the radio log, the
// notice of a completed mission, the friendly-fire chatter and the sound of
// an identification.
#include "cockpit/Cockpit.h"
#include "cockpit/radio/CPIT_Radio.h"
#include "mission/app/FightApplication.h"
#include "mission/sound/SoundDaemon.h"
#include "mission/squadrons/RadioMessage.h"
#include "tests/mission/squadrons/SquadronTestSupport.h"
#include "tests/runner/FightRun.h"
#include "tools/fixturegen/FightFixtures.h"
#include "tools/fixturegen/TextLines.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using squadrontest::TestSquadron;

class SquadronRadioTest : public testsupport::MachineTest {
protected:
    // The cargo ship's code: fight's set-up leaves a code that already has
    // a class (the test's stand-in, registered before it) alone.
    static constexpr std::int32_t TestType = 2063;

    void SetUp() override
    {
        MachineTest::SetUp();
        SquadronRegistry::Clear();
        SquadronRegistry::Register(TestType, &TestSquadron::Create);
    }
    void TearDown() override
    {
        SquadronRegistry::Clear();
        MachineTest::TearDown();
    }

    // The demo mission with one squadron of two members named "Konvoi"
    // whose destruction is the primary goal; the step runs after every
    // frame once the members are born, with the frame's number from then
    // on (0 first) and the radio; it returns false when done.
    void RunWithSquadron(const std::string& keys, const std::function<bool(int, Scenario&, CPIT_Radio&)>& step,
                         const std::string& more = {})
    {
        fixturegen::FightInOptions options;
        options.dramaturgy = "squad";
        runner::ProgramRun run = runner::FightRun(options, keys);
        run.data.Add("vfx\\scenario\\squad.des",
                     fixturegen::TextBytes(fixturegen::ScenarioWith({fixturegen::SectionText(
                         "Movable2048", {{"typ", std::to_string(TestType)}, {"id", "1"}, {"px", "3"}, {"py", "3"}, {"pz", "0"},
                                         {"iff", "2"}, {"card", "2"}, {"wccond0", "2"}, {"inf", "Konvoi"}})}) +
                                           more));
        run.timeLimit = 4.0;
        // The program starts with no kind known beyond its own: the test's
        // kind is registered once the machine is on.
        run.beforeStart = [] { SquadronRegistry::Register(TestType, &TestSquadron::Create); };
        int frame = -1;
        bool done = false;
        run.onFrame = [&](std::uint64_t) {
            FightApplication* app = FightApplication::Current();
            if (app == nullptr || done)
                return;
            Scenario& s = app->GetScenario();
            if (s.SquadronCount() != 1 || s.SquadronAt(0)->born != 1 || s.Time() < 1.0f)
                return;
            done = !step(++frame, s, *s.GetCockpit()->Radio());
        };
        const runner::RunResult result = runner::Run(run);
        EXPECT_TRUE(done) << result.console << result.failure;
    }
    static TestSquadron& Squad(Scenario& s) { return static_cast<TestSquadron&>(*s.SquadronAt(0)); }
    static std::string Last(const CPIT_Radio& radio)
    {
        return radio.Entry((radio.NextLogIndex() + CPIT_Radio::LogSlots - 1) % CPIT_Radio::LogSlots).text;
    }
};

std::string Notice(const std::string& name, int text)
{
    return "~" + (name.empty() ? std::string() : name + " ") + fixturegen::FightTextWord(text);
}

// Without the verbose log: the first hit once, the destruction, and no
// notice of the completed mission (it has no squadron).
TEST_F(SquadronRadioTest, ASquadronWithWinConditionsReportsItsEvents)
{
    int logged = 0;
    float completion = 0.0f;
    RunWithSquadron("", [&](int frame, Scenario& s, CPIT_Radio& radio) {
        TestSquadron& q = Squad(s);
        switch (frame) {
        case 0:
            logged = radio.TotalLogged();
            q.MemberHit(q.At(0));
            q.MemberHit(q.At(1));
            EXPECT_EQ(radio.TotalLogged(), logged + 1);
            EXPECT_EQ(Last(radio), Notice("Konvoi", 6));
            q.At(0).Die();
            EXPECT_EQ(radio.TotalLogged(), logged + 1);
            q.At(1).Die();
            EXPECT_EQ(radio.TotalLogged(), logged + 2);
            EXPECT_EQ(Last(radio), Notice("Konvoi", 5));
            EXPECT_EQ(radio.Entry(radio.NextLogIndex() - 1).time, s.Time());
            return true;
        case 1:
            EXPECT_EQ(s.Primary(), Scenario::Completed);
            completion = s.CompletionTime();
            EXPECT_GT(completion, 0.0f);
            EXPECT_EQ(radio.TotalLogged(), logged + 2) << "event 6 has no squadron";
            return true;
        default:
            EXPECT_EQ(s.CompletionTime(), completion);
            return frame < 5;
        }
    });
}

// With the verbose log (both Ctrl and 4): the completed mission is logged
// once, in the frame of completion, without a squadron name.
TEST_F(SquadronRadioTest, TheVerboseLogReportsTheCompletedMissionOnce)
{
    int logged = 0;
    RunWithSquadron("0.7:lctrl+rctrl+4", [&](int frame, Scenario& s, CPIT_Radio& radio) {
        TestSquadron& q = Squad(s);
        EXPECT_EQ(radio.Verbose(), 1);
        if (frame == 0) {
            q.At(0).Die();
            q.At(1).Die();
            logged = radio.TotalLogged();
            return true;
        }
        if (frame == 1) {
            EXPECT_EQ(radio.TotalLogged(), logged + 1);
            EXPECT_EQ(Last(radio), Notice("", 11));
            EXPECT_EQ(radio.Entry(radio.NextLogIndex() - 1).time, s.CompletionTime());
            return true;
        }
        EXPECT_EQ(radio.TotalLogged(), logged + 1);
        return frame < 6;
    });
}

// Two scripted messages waiting for the squadron's destruction: the
// condition holds in the frame after the members die and fires in the next
// one, which makes both due; each is offered from the frame after that, the
// earlier section first, and the second waits while the first is on the
// panel.
TEST_F(SquadronRadioTest, DueMessagesWaitForThePanelInSectionOrder)
{
    auto radioSection = [](int number, const char* text) {
        return fixturegen::SectionText("Radio" + std::to_string(number),
                                       {{"id", std::to_string(number)}, {"rtxt", text}, {"bccond1", "1"},
                                        {"bcdep1", "1"}, {"bcref1", "2048"}, {"bcop", "0"}, {"bccond2", "0"},
                                        {"bcdep2", "0"}, {"bcref2", "-1"}, {"bcdel", "0"}});
    };
    const std::string more = radioSection(5120, "Erste") + radioSection(5121, "Zweite");
    int logged = 0;
    RunWithSquadron(
        "",
        [&](int frame, Scenario& s, CPIT_Radio& radio) {
            EXPECT_EQ(s.RadioMessageCount(), 2);
            if (s.RadioMessageCount() != 2)
                return false;
            const RadioMessage& first = *s.RadioMessageAt(0);
            const RadioMessage& second = *s.RadioMessageAt(1);
            if (frame == 0) {
                EXPECT_EQ(first.State(), RadioMessage::Waiting);
                Squad(s).At(0).Die();
                Squad(s).At(1).Die();
                logged = radio.TotalLogged();
                return true;
            }
            if (frame == 1) {
                // The tests held: the delay of 0 runs.
                EXPECT_EQ(first.State(), RadioMessage::Waiting);
                EXPECT_EQ(second.State(), RadioMessage::Waiting);
                return true;
            }
            if (frame == 2) {
                EXPECT_EQ(first.State(), RadioMessage::Due);
                EXPECT_EQ(second.State(), RadioMessage::Due);
                return true;
            }
            EXPECT_EQ(first.State(), RadioMessage::Sent) << frame;
            EXPECT_EQ(second.State(), RadioMessage::Due) << frame << ": the panel still shows the first";
            EXPECT_EQ(radio.TotalLogged(), logged + 1) << "the second is not logged while it waits";
            EXPECT_EQ(Last(radio), "Erste");
            return frame < 8;
        },
        more);
}

// Every tenth friendly hit a complaint on the panel naming the squadron;
// each friendly kill logged, the second and third with their warnings, and
// the third fails the mission for good.
TEST_F(SquadronRadioTest, FriendlyFireChatter)
{
    int logged = 0;
    RunWithSquadron("", [&](int frame, Scenario& s, CPIT_Radio& radio) {
        Scenario::FriendlyFireReport& report = s.FriendlyFire();
        ScenarioObject* target = &Squad(s).At(1);
        if (frame == 0)
            logged = radio.TotalLogged();
        if (frame < 10) {
            // Hits reported in frames 0-9 are counted in frames 1-10.
            EXPECT_EQ(report.hitCount, frame);
            EXPECT_EQ(radio.TotalLogged(), logged);
            report.hit = 1;
            report.hitTarget = target;
            return true;
        }
        if (frame == 10) {
            EXPECT_EQ(report.hitCount, 10);
            EXPECT_EQ(radio.TotalLogged(), logged + 1);
            const std::string text = Last(radio);
            EXPECT_TRUE(text == "(Konvoi) " + fixturegen::FightTextWord(67) ||
                        text == "(Konvoi) " + fixturegen::FightTextWord(68) ||
                        text == "(Konvoi) " + fixturegen::FightTextWord(69))
                << text;
            EXPECT_NE(radio.MessageEndTime(), 0.0f) << "shown on the panel";
        }
        if (frame >= 10 && frame < 13) {
            report.kill = 1;
            report.killTarget = target;
            return true;
        }
        const std::string kill = fixturegen::FightTextWord(71) + " (Konvoi)";
        EXPECT_EQ(report.killCount, 3);
        // After frame 14 the squadron's destruction is logged as well.
        EXPECT_EQ(radio.TotalLogged(), logged + 1 + 3 + 2 + (frame > 14 ? 1 : 0));
        EXPECT_EQ(radio.Entry(logged + 1).text, kill);
        EXPECT_EQ(radio.Entry(logged + 2).text, kill);
        EXPECT_EQ(radio.Entry(logged + 3).text, fixturegen::FightTextWord(70));
        EXPECT_EQ(radio.Entry(logged + 4).text, kill);
        EXPECT_EQ(radio.Entry(logged + 5).text, fixturegen::FightTextWord(89));
        EXPECT_EQ(s.Primary(), Scenario::Failed);
        if (frame > 14) {
            EXPECT_EQ(s.GoalSlot(0), Scenario::Completed);
        }
        if (frame == 14) {
            // Even with every goal completed.
            Squad(s).At(0).Die();
            Squad(s).At(1).Die();
        }
        return frame < 18;
    });
}

// The first identification plays sample 68 on an own voice of the sound
// daemon; a second one plays nothing.
TEST_F(SquadronRadioTest, AnIdentificationSounds)
{
    RunWithSquadron("", [&](int frame, Scenario& s, CPIT_Radio&) {
        SoundDaemon& daemon = *s.GetSoundDaemon();
        auto voicesOf68 = [&daemon] {
            int n = 0;
            for (int k = 0; k < SoundDaemon::OwnVoiceCount; ++k)
                n += daemon.OwnVoice(k).sampleNumber == 68 ? 1 : 0;
            return n;
        };
        ScenarioObject& member = Squad(s).At(0);
        EXPECT_EQ(voicesOf68(), 0);
        member.MarkIdentified();
        EXPECT_EQ(voicesOf68(), 1);
        member.MarkIdentified();
        EXPECT_EQ(voicesOf68(), 1);
        EXPECT_EQ(Squad(s).identifiedCount, 1);
        EXPECT_EQ(s.PartyStatistic(2, Scenario::PartyIdentified), 0) << "one of two members";
        return frame < 0;
    });
}

} // namespace
