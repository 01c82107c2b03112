#include "tools/fixturegen/GameStory.h"

#include "tools/fixturegen/DesktopData.h"
#include "tools/fixturegen/DialogueFixtures.h"
#include "tools/fixturegen/FightFixtures.h"
#include "tools/fixturegen/FilmFixtures.h"
#include "tools/fixturegen/GameData.h"
#include "tools/fixturegen/GunTowerFixtures.h"
#include "tools/fixturegen/StoryData.h"
#include "tools/fixturegen/SurfaceFixtures.h"
#include "tools/fixturegen/TextLines.h"
#include "tools/fixturegen/TrashFixtures.h"
#include "tools/fixturegen/ZoneFixtures.h"

#include <utility>
#include <vector>

namespace fixturegen {

namespace {

using Keys = std::vector<std::pair<std::string, std::string>>;

std::string Number(int n)
{
    return std::to_string(n);
}

// The radio messages of a mission, each sent once its condition holds.
std::string RadioSections(int mission, const std::vector<Keys>& conditions)
{
    std::string text;
    for (std::size_t i = 0; i < conditions.size(); ++i) {
        const int n = static_cast<int>(i);
        Keys keys = {{"id", Number(n + 1)},
                     {"rtxt", StoryRadioText(mission, n, 0)},
                     {"rtxte", StoryRadioText(mission, n, 1)},
                     {"rtxtf", StoryRadioText(mission, n, 2)}};
        keys.insert(keys.end(), conditions[i].begin(), conditions[i].end());
        text += SectionText("Radio" + Number(5120 + n), keys);
    }
    return text;
}

// The start's message 2 s after the start (test kind 0 always holds) and
// the goal's once the primary goal is completed (test kind 4).
Keys AtTheStart()
{
    return BirthConditionKeys(0, 0, -1, 2);
}

Keys OnceTheGoalIsDone()
{
    return BirthConditionKeys(4, 0, -1, 0);
}

// What a person of the story says (sentence 1) and what the player answers
// (sentence 2, the one answer), by the dialogue's name. A sentence fits the
// conversation window's text in three lines (some 150 characters): the
// window shows the last lines of a longer one, its first cut.
struct Lines {
    const char* name;
    const char* says;
    const char* answer;
};

const Lines kLines[] = {
    {"mira",
     "A freighter broke apart on the lane to Triton and its debris drifts in the way. Clear it for us: take off "
     "at the dock and choose Triton on the monitor.",
     "I'll clear it."},
    {"officer", "The captain of Okeanos asks for you. Take off at our dock.", "On my way."},
    {"clerk", "Your papers, please. The fee is half of what you own.", "That much?"},
    {"vela",
     "I am Dr. Vela; this lab studies the deep. Fly for Okeanos, and come back to me: I am fitting out a better "
     "boat for our pilot.",
     "I'll come back."},
    {"news", "The lane to Triton is open again. Okeanos greets its visitors with a new film.", "Close."},
    {"guard", "Welcome to Triton, pilot. Report to the officer here in the office.", "I will."},
    {"welcome", "Welcome to Triton, pilot. We have no work for you yet: ask in the bar of Nereus, they look for a "
                "pilot there.",
     "I'll ask there."},
    {"gossip", "They say raiders have moved into the canyon.", "Is that so?"},
    {"captain",
     "You opened the canyon, pilot. Okeanos takes you on: from today you fly for us. Dr. Vela in our lab has a "
     "new boat for you.",
     "Agreed."},
    {"officer2",
     "Good flying at the wreck field. Raiders closed the canyon to Okeanos with gun towers: the Canyon mission "
     "is on your dock's monitor. Okeanos is open to you now.",
     "I'll open it."},
    {"harbour", "Thank you for the canyon, pilot. Our captain waits for you in the dock of Okeanos.",
     "I'll report to him."},
};

// The demo story's flag of the dialogue of the name: the story flag its
// answer sets, and the Id of its messages.
int32_t FlagOf(const std::string& name)
{
    for (const DemoDialogue& d : DemoDialogues())
        if (d.name == name)
            return d.flag;
    return -1;
}

// The message sections of a dialogue: each a story action with its keys
// ("addtask\nTaskCode = 2"), applied in order when the story flag of its
// Id is set.
using Message = std::pair<int32_t, std::string>;

std::string Messages(const std::vector<Message>& messages)
{
    std::string text;
    for (std::size_t i = 0; i < messages.size(); ++i) {
        // Appended piece by piece: gcc 12, optimising, takes a literal
        // joined to a temporary string for an overlapping copy.
        text += "[Message";
        text += Number(static_cast<int>(i) + 1);
        text += "]\nId = ";
        text += Number(messages[i].first);
        text += "\nType = ";
        text += messages[i].second;
        text += "\n\n";
    }
    return text;
}

// Those of a dialogue whose answer sets the flag.
std::string Messages(int32_t flag, const std::vector<std::string>& actions)
{
    std::vector<Message> messages;
    for (const std::string& action : actions)
        messages.emplace_back(flag, action);
    return Messages(messages);
}

// The tree of a conversation of one sentence whose one answer sets one of
// two flags: the first while the story flag `by` is clear, the second once
// it is set. The player sees the one answer either way; the messages of
// each flag run on its branch alone. Both end the talk with 99991.
std::vector<uint8_t> TreeByFlag(int32_t by, int32_t whileClear, int32_t onceSet)
{
    const int32_t end = -99991 - 10;
    NodeFields node;
    node.id = 1;
    node.options[0] = {2, whileClear, end};
    node.options[0].requiredClear[0] = by;
    node.options[1] = {2, onceSet, end};
    node.options[1].requiredSet[0] = by;
    return DialogueFile({node});
}

// A talk of Nereus that follows Mira's job: the person's greeting, then
// one of two questions of the player by whether Mira has given her mission
// (her answer sets her flag; each question is offered only with that flag
// clear, or only with it set), the person's line on it and the player's
// last answer, which sets the person's own flag (the Id of his messages:
// the barkeeper's drink on the house; the dock hand's talk has none) and
// ends it with 99991, as every talk of the story ends. The tree
// decides, not a talk that Mira's answer would put in place of this one: a
// room looks up its persons' talks when the player enters it and holds
// them while it is open, so the bar in which Mira gives her mission still
// holds the barkeeper's first one.
struct TalkAfterMira {
    const char* name;
    const char* greeting;
    // Before Mira's job is taken: the player's question, the person's line
    // and the player's last answer; then the same once it is.
    const char* before[3];
    const char* after[3];
};

const TalkAfterMira kTalksAfterMira[] = {
    {"barkeep",
     "The first drink is on the house, pilot.",
     {"Thanks. Is there work here for a pilot?", "Mira, at the table over there, is looking for one.",
      "I'll ask her."},
     {"Thanks. Any news?", "Mira says you took her job on the lane to Triton. The next drink is on me too.",
      "I'll hold you to that."}},
    {"dockhand",
     "Welcome to Nereus. The dock man over there sells guns.",
     {"Thanks. Is there work here for a pilot?", "Mira, in the bar, has work for a pilot.", "I'll ask her."},
     {"Thanks. Mira has given me work already.",
      "Then her wreck field waits: take off here and choose Triton on the monitor.", "Thanks."}},
};

void AddTalkAfterMira(DataSet& set, const TalkAfterMira& talk)
{
    const int32_t own = FlagOf(talk.name), mira = FlagOf("mira");
    // A negative target t ends the conversation with the end code -t - 10.
    const int32_t end = -99991 - 10;
    NodeFields greeting;
    greeting.id = 1;
    greeting.options[0].text = 2;
    greeting.options[0].target = 3;
    greeting.options[0].requiredClear[0] = mira;
    greeting.options[1].text = 4;
    greeting.options[1].target = 5;
    greeting.options[1].requiredSet[0] = mira;
    NodeFields before;
    before.id = 3;
    before.options[0] = {6, own, end};
    NodeFields after;
    after.id = 5;
    after.options[0] = {7, own, end};
    const std::string stem = std::string(kDemoDialogueDirectory) + talk.name;
    set.Add(stem + ".dia", DialogueFile({greeting, before, after}));
    const std::string sentences = SentenceFile({
        {1, talk.greeting},
        {2, talk.before[0]},
        {3, talk.before[1]},
        {4, talk.after[0]},
        {5, talk.after[1]},
        {6, talk.before[2]},
        {7, talk.after[2]},
    });
    set.Add(stem + ".sen", std::vector<uint8_t>(sentences.begin(), sentences.end()));
}

// The mission m02 as its file holds it.
std::string SecondMissionText()
{
    return "[Mission]\nDramaturgy = scen02\n\n[AreaMap]\nName = Canyon\nX = 40\nY = 140\n\n"
           "[B]\n{\nRaiders have put up gun towers in\nthe canyon between Triton and\nOkeanos.\n}\n"
           "[P]\n{\nFly to NAV A (key n selects it) and\ndestroy both gun towers: t locks the\n"
           "next, Space fires the gun.\n}\n"
           "[S]\n{\nEach tower fires on what lies south\nof it. Do not stay in their reach:\n"
           "their guns break a hull in a minute.\n}\n";
}

} // namespace

std::string GameTasksText()
{
    // Each text starts with its kind and two characters that are not
    // printed: T a hint, M a mission (its INFO shows the mission named in
    // [TaskMission]), A an assignment. Every task of chapter 1 ends with
    // it.
    using namespace storyroad;
    std::string text = "[Task]\n";
    const struct {
        int code;
        const char* text;
    } tasks[] = {
        {LookForWorkTask, "T: Look for work in Nereus."},
        {WreckFieldTask, "M: Clear the wreck field: take off at Nereus's dock and choose Triton."},
        {ReportToOfficerTask, "A: Report to the officer in Triton's office."},
        {ChapterTwoTask, "T: Chapter 2 begins: you fly for Okeanos now."},
        {CanyonTask, "M: Open the canyon to Okeanos: the Canyon mission is on the monitor of Triton's dock."},
        {ReportToCaptainTask, "A: Report to the captain in Okeanos's dock."},
    };
    for (const auto& t : tasks) {
        text += "Task_";
        text += Number(t.code);
        text += " = ";
        text += t.text;
        text += "\n";
    }
    text += "\n[TaskMission]\nTask_";
    text += Number(WreckFieldTask);
    text += " = m01\nTask_";
    text += Number(CanyonTask);
    text += " = m02\n\n[LocalTask_1]\n";
    int n = 0;
    for (int code : {LookForWorkTask, WreckFieldTask, ReportToOfficerTask, CanyonTask, ReportToCaptainTask}) {
        text += "Task";
        text += Number(++n);
        text += " = ";
        text += Number(code);
        text += "\n";
    }
    return text;
}

std::string GameChapterText(const std::string& demoChapter)
{
    // Chapter 1 starts without area missions: Mira hands the first to
    // Triton, Triton's officer the second to the area. The guard's welcome
    // waits in Triton's office from the start.
    const std::string text = Replaced(demoChapter, "[Area1]\r\nMission1 = m01\r\n", "[Area1]\r\n");
    return Replaced(text, "Dialogue10 = captain\r\n",
                    std::string("Dialogue10 = captain\r\nDialogue11 = ") + storyroad::kWelcomeDialogue + "\r\n");
}

std::string StoryRadioText(int mission, int message, int language)
{
    static const char* const texts[2][StoryRadioCount][3] = {
        {
            {"Triton: Truemmer bei NAV A. Alle neun zerstoeren.", "Triton: debris at NAV A. Destroy all nine.",
             "Triton : debris a NAV A. Detruisez les neuf."},
            {"NAV A erreicht. Leertaste feuert.", "NAV A reached. Space fires the gun.",
             "NAV A atteint. Espace pour tirer."},
            {"Treffer. Ein, zwei Treffer zerbrechen ein Teil; t zielt auf das naechste.",
             "Hit. A hit or two breaks a piece; t locks the next one.",
             "Touche. Un ou deux tirs brisent un debris ; t vise le suivant."},
            {"Feld geraeumt. Alt+A: Kurs Triton.", "Field cleared. Alt+A: course for Triton.",
             "Champ degage. Alt+A : cap sur Triton."},
        },
        {
            {"Okeanos: Tuerme sperren den Canyon bei NAV A.", "Okeanos: towers close the canyon at NAV A.",
             "Okeanos : des tours ferment le canyon a NAV A."},
            {"Turm getroffen. Weiterfeuern, aber nicht vor ihm anhalten.",
             "Tower hit. Keep firing, but do not stop in front of it.",
             "Tour touchee. Continuez, sans vous arreter devant elle."},
            {"Ein Turm zerstoert. Noch einer.", "One tower down. One to go.", "Une tour detruite. Encore une."},
            {"Canyon frei. Alt+A: Kurs Okeanos.", "Canyon clear. Alt+A: course for Okeanos.",
             "Canyon libre. Alt+A : cap sur Okeanos."},
        },
    };
    const int column = language == 1 ? 1 : language == 2 ? 2 : 0;
    return texts[(mission - 1) & 1][message % StoryRadioCount][column];
}

std::string FirstStoryScenarioText()
{
    namespace r = storyroad;
    std::string text = "; The story's first mission: the debris field at NAV A ahead of the ship.\r\n";
    // The demo's currents, without the section after their gap that the
    // game never reads.
    text += ScenarioText(0, false) + DemoCurrentsText(false) + PlayerEntryText();
    text += TrashEntryText(r::FieldSection, r::FieldX, r::FieldY, Number(r::FieldHeight),
                           {{"wccond0", "2"},
                            {"inf", "Truemmer"},
                            {"infe", "Debris"},
                            {"inff", "Debris"}});
    text += BeaconEntryText(r::FieldBeaconSection, r::FieldX, r::FieldY, 0, "0");
    // The third message at the first hit on a piece (test kind 2 on the
    // field's squadron): the gun works, and t finds the next piece.
    return text + RadioSections(1, {AtTheStart(), AfterDestruction(r::FieldBeaconSection),
                                    BirthConditionKeys(2, 1, r::FieldSection, 0), OnceTheGoalIsDone()});
}

std::string SecondStoryScenarioText()
{
    namespace r = storyroad;
    // No current in the canyon: a ship stopped in the towers' reach stays
    // there.
    std::string text = "; The story's second mission: two gun towers close the canyon beyond NAV A.\r\n";
    text += ScenarioText(0, false) + PlayerEntryText();
    const Keys tower = {{"wccond0", "2"}, {"inf", "Geschuetzturm"}, {"infe", "Gun tower"}, {"inff", "Tourelle"}};
    text += GunTowerEntryText(r::WestTowerSection, r::WestTowerX, r::TowerY, "5", 7, r::TowerCar, "100000", tower);
    text += GunTowerEntryText(r::EastTowerSection, r::EastTowerX, r::TowerY, "6", 7, r::TowerCar, "100000", tower);
    text += BeaconEntryText(r::TowerBeaconSection, r::TowerBeaconX, r::TowerBeaconY, 0, "0");
    // The second message at the first hit on either tower (test kind 2 on
    // each tower's squadron, joined by "or"), the third once either is
    // destroyed (test kind 1).
    const auto eitherTower = [](int kind) {
        return Keys{{"bccond1", Number(kind)}, {"bcdep1", "1"}, {"bcref1", Number(r::WestTowerSection)},
                    {"bcop", "1"},             {"bccond2", Number(kind)}, {"bcdep2", "1"},
                    {"bcref2", Number(r::EastTowerSection)}, {"bcdel", "0"}};
    };
    return text + RadioSections(2, {AtTheStart(), eitherTower(2), eitherTower(1), OnceTheGoalIsDone()});
}

void AddStoryPersons(DataSet& set)
{
    // The persons keep the task book with the story, in whatever order the
    // player meets them: each conversation that ends a step of the road
    // takes its task away (subtask) and gives the next one (addtask); the
    // codes are those of GameTasksText. A task is given only once the
    // game can give what it asks for, and a mission's task goes wherever
    // the ship comes to after the mission. Beside that, they do otherwise
    // than in the demo story:
    // - Mira's job replaces the look for work;
    // - the dock hand's talk keeps no task: Mira gives the work he points
    //   to;
    // - the officer Mira sends the player to gives the area the second
    //   mission, opens Okeanos and sends its harbour's message ahead;
    // - Triton's guard, the office's own conversation, waits for the
    //   first mission to be flown (it can be flown only once Mira has put
    //   the officer in place) and then sends the player to that officer,
    //   instead of closing Nereus; before that his welcome, a small talk
    //   of the office, says where the work is, and his later talk takes it
    //   away if it was not heard;
    // - the area's news, the first station's notebook message once the
    //   first mission is flown, takes the wreck field's task away there
    //   and gives the report to the officer unless he has been met (a ship
    //   that goes back to Nereus hears the guard only later);
    // - the officer of the demo story speaks of the captain of Okeanos only
    //   once the canyon is flown, and sends the player there;
    // - Okeanos's harbour sends its message, with the report to the
    //   captain, to the station the ship comes to after the canyon;
    // - the captain waits in Okeanos's dock as its person, not as the
    //   dock's own conversation;
    // - Dr. Vela, the person of Okeanos's lab, only greets the pilot in
    //   chapter 1; her new boat comes in chapter 2 (AddChapterTwoPersons).
    using namespace storyroad;
    const auto task = [](const char* action, int code) {
        std::string text = action;
        text += "\nTaskCode = ";
        text += Number(code);
        return text;
    };
    const auto after = [](const char* mission) {
        return std::string("[PreCondition1]\nType = MISSION\nName = ") + mission + "\n";
    };
    const std::string newFilm = "replaceapproachmovie\nStation = 3\nName = d05";
    std::vector<DemoDialogue> changes;
    for (const DemoDialogue& d : DemoDialogues()) {
        DemoDialogue changed = d;
        if (d.name == "mira")
            changed.sections = Messages(d.flag, {"mission2station\nMission = m01\nStation = 2",
                                                 task("subtask", LookForWorkTask), task("addtask", WreckFieldTask),
                                                 "addperson\nName = officer2"});
        else if (d.name == "dockhand")
            changed.sections.clear();
        else if (d.name == "officer2")
            changed.sections = Messages(d.flag, {task("subtask", ReportToOfficerTask), "mission2area\nMission = m02",
                                                 "enablestation\nStation = 3", task("addtask", CanyonTask),
                                                 std::string("addperson\nName = ") + kHarbourDialogue});
        else if (d.name == "guard")
            changed.sections = Messages(d.flag, {task("subtask", WreckFieldTask), task("addtask", ReportToOfficerTask),
                                                 std::string("subperson\nName = ") + kWelcomeDialogue}) +
                               after("m01");
        else if (d.name == "news")
            changed.sections = Messages({{d.flag, newFilm},
                                         {d.flag, task("subtask", WreckFieldTask)},
                                         {d.flag, task("addtask", ReportToOfficerTask)},
                                         {NewsAfterOfficerFlag, newFilm},
                                         {NewsAfterOfficerFlag, task("subtask", WreckFieldTask)}}) +
                               after("m01");
        else if (d.name == "officer")
            changed.sections = Messages(d.flag, {"enablestation\nStation = 3", task("subtask", CanyonTask),
                                                 task("addtask", ReportToCaptainTask)}) +
                               after("m02");
        else if (d.name == "captain")
            changed.position = "1/3/1/1";
        else if (d.name == "vela")
            changed.sections.clear(); // the new boat waits for chapter 2
        else
            continue;
        changes.push_back(changed);
    }
    // The guard's welcome before the first mission: the office's own
    // conversation, without a task.
    const DemoDialogue welcome = {kWelcomeDialogue, "SMALLTALK", "Guard", "any", "1/2/1/20", "", WelcomeFlag, 99991};
    changes.push_back(welcome);
    // Okeanos's harbour thanks the player in the notebook of whichever
    // station the ship comes to once the canyon is flown (the officer has
    // put it in the book).
    const DemoDialogue harbour = {kHarbourDialogue,
                                  "STORY",
                                  "Okeanos harbour",
                                  "any",
                                  "1/0/0/99",
                                  Messages(HarbourFlag, {task("subtask", CanyonTask),
                                                         task("addtask", ReportToCaptainTask)}) +
                                      after("m02"),
                                  HarbourFlag,
                                  99991};
    changes.push_back(harbour);
    for (const DemoDialogue& d : changes)
        set.Add(std::string(kDemoDialogueDirectory) + d.name + ".des", DosText(DialogueDescriptionText(d)));
    for (const DemoDialogue& d : {welcome, harbour})
        set.Add(std::string(kDemoDialogueDirectory) + d.name + ".dia", DemoDialogueTree(d));
    set.Add(std::string(kDemoDialogueDirectory) + "news.dia",
            TreeByFlag(FlagOf("officer2"), FlagOf("news"), NewsAfterOfficerFlag));
    // What every other person says: one line and one answer.
    for (const Lines& l : kLines) {
        const std::string sentences = SentenceFile({{1, l.says}, {2, l.answer}});
        set.Add(std::string(kDemoDialogueDirectory) + l.name + ".sen",
                std::vector<uint8_t>(sentences.begin(), sentences.end()));
    }
    for (const TalkAfterMira& talk : kTalksAfterMira)
        AddTalkAfterMira(set, talk);
}

namespace {

void AddChapterTwoPersons(DataSet& set)
{
    // Chapter 2's one conversation: Dr. Vela in Okeanos's lab gives the
    // pilot who now flies for Okeanos the boat she promised, the next ship
    // type (the story action boat). The chapter clears the message board,
    // so that her answer's flag is her own.
    using namespace storyroad;
    const DemoDialogue vela = {"vela",
                               "STORY",
                               "Dr. Vela",
                               "F",
                               "1/3/2/1",
                               Messages(VelaBoatFlag, {"boat\nboat = 2"}),
                               VelaBoatFlag,
                               99991};
    const std::string stem = std::string(kChapterTwoDialogueDirectory) + vela.name;
    set.Add(stem + ".des", DosText(DialogueDescriptionText(vela)));
    set.Add(stem + ".dia", DemoDialogueTree(vela));
    const std::string sentences =
        SentenceFile({{1, "So the captain took you on. Your new boat is ready, pilot: a bigger hull, fitted out here. "
                          "Fly it well."},
                      {2, "Thank you."}});
    set.Add(stem + ".sen", std::vector<uint8_t>(sentences.begin(), sentences.end()));
}

} // namespace

void AddGameStory(DataSet& set)
{
    // The debris of the game: a tenth of the trash kind's hull, so that a
    // hit or two breaks a piece (the kind's own pieces take up to twenty).
    // Its pieces creak loud enough for the sonar of the ship a new game
    // starts with to hear them from some 150 m (type 0, range 180: a noise
    // of 600 at 150 m, range 22,500, is 0.027, above its threshold of
    // 0.0236), so that t locks them at once and not only once the active
    // sonar answers 12 s after the start.
    EffectFile debris = TrashFile();
    for (int n = 0; n < 5; ++n) {
        SetKey(debris, "Defense" + Number(n), "KineticShield0", Number(TrashShield(n) / 10));
        SetKey(debris, "Noise" + Number(n), "Level", "600");
    }
    set.Add(kTrashFile, TextBytes(EffectText(debris)));

    if (const DataFile* chapter = set.Find(kDemoChapter))
        set.Add(kDemoChapter, TextBytes(GameChapterText(std::string(chapter->bytes.begin(), chapter->bytes.end()))));
    set.Add(kStoryScenario, TextBytes(FirstStoryScenarioText()));
    set.Add(SpeltAs(set, kSecondStoryMission), DosText(SecondMissionText()));
    set.Add(kSecondStoryScenario, TextBytes(SecondStoryScenarioText()));

    AddStoryPersons(set);
    // Okeanos's dock with the captain's place, and its lab with Dr. Vela's
    // alone (the demo story's lab has two places that no conversation of
    // the road finds).
    set.Add("dat\\world\\" + DemoRoomName(3, 1) + ".des",
            DosText(DemoRoomText(3, 1) + "\n[Person1]\nSex = m\nArrow = BottomLeft\nX = 220\nY = 160\n"));
    const std::string lab = DemoRoomText(3, 2);
    set.Add("dat\\world\\" + DemoRoomName(3, 2) + ".des",
            DosText(lab.substr(0, lab.find("\n[Person1]")) +
                    "\n[Person1]\nSex = f\nArrow = BottomLeft\nX = 220\nY = 160\n"));
    AddChapterTwoPersons(set);

    // The book of the road's tasks; chapter 2 starts at Okeanos, where the
    // captain installs it, and ends the game at Triton's next approach with
    // the film 36. Its one running task, on the notebook's task page, says
    // that it has begun; its one conversation is Dr. Vela's new boat.
    set.Add(kDemoTasks, DosText(GameTasksText()));
    set.Add(kSecondChapter, DosText("[Chapter]\nCode = 2\nArea = area1\nStartStation = st03\n\n"
                                    "[PendingDialogues]\nDialogue1 = vela\n\n"
                                    "[SuccessMissions]\nClearMissions = yes\n\n"
                                    "[RunningTasks]\nClearTasks = yes\nTask1 = 4\n\n"
                                    "[MessageBoard]\nClearBoard = yes\n\n"
                                    "[Global]\nCredit = 8000\n\n"
                                    "[Station2]\nApproachMovieReplacement = d36.mvi\n"));

    // The game's films that the story shows once: the opening film of a
    // new game, the film Okeanos greets its visitors with once the news
    // has told of it and the end film that chapter 2 shows at Triton's
    // approach, each long enough to be seen (the desktop's demo set keeps
    // short ones for its tests).
    const struct {
        const char* path;
        int32_t seconds;
        uint32_t seed;
    } films[] = {{"gfx\\mvi\\film\\d02.mvi", 5, 3},
                 {"gfx\\mvi\\film\\d05.mvi", 4, 33},
                 {"gfx\\mvi\\film\\d36.mvi", 6, 34}};
    for (const auto& f : films) {
        FilmBuildSpec film = ScreenFilmSpec(0, f.seed);
        film.frames = f.seconds * film.frameRate;
        film.soundSeconds = f.seconds;
        set.Add(SpeltAs(set, f.path), BuildFilm(film));
    }
}

} // namespace fixturegen
