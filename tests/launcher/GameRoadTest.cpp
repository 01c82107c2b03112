// The whole game through the launcher, headless: desktop and fight started
// in turn in one directory that holds the game's data set, each start
// in-process on the runner, as a player goes from the title through both
// story missions to chapter 2 (the demo road, tests/runner/GameRun.h), and
// the notebook's task page read at each station on the way; the training
// mission, the end menu's choices, a ship lost to the canyon's gun towers,
// and a desktop that cannot start.
#include "tests/runner/GameRun.h"

#include "display/canvas/CanvasTextRecorder.h"
#include "platform/input/DosMouseDriver.h"
#include "platform/machine/Machine.h"
#include "tests/runner/DesktopRun.h"
#include "tests/runner/FightRun.h"
#include "tests/support/ScratchDirectory.h"
#include "tools/fixturegen/DesktopData.h"
#include "tools/fixturegen/FightFixtures.h"
#include "tools/fixturegen/GameData.h"
#include "tools/fixturegen/GameStory.h"
#include "tools/fixturegen/TextLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using launcher::Program;

runner::GameRunOptions GameIn(const testsupport::ScratchDirectory& scratch)
{
    runner::GameRunOptions options;
    EXPECT_TRUE(fixturegen::GameDataSet().WriteTo(scratch.Path().string()));
    options.directory = scratch.Path().string();
    if (const char* dumps = std::getenv("GAME_TEST_DUMPS"))
        options.dumpDirectory = dumps;
    return options;
}

// The title's training, its first mission and its start, half a second
// apart from 1 s.
std::string TrainingClicks()
{
    using namespace fixturegen::place;
    return runner::ClickText({{1, TitleTraining}, {1.5, TrainingFirstMission}, {2, TrainingStart}});
}

// desktop, fight and desktop again, which ends the game: the launcher's
// lines and its 0.
void ExpectToAMissionAndBack(const runner::GameRunResult& result)
{
    EXPECT_EQ(result.output, "launcher: desktop cold\n"
                             "launcher: fight lizl\n"
                             "launcher: desktop warm\n"
                             "launcher: desktop ended with exit code 0\n");
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.runs.size(), 3u);
}

std::string Text(const runner::RunResult& run, const char* dosPath)
{
    return run.Text(dosPath);
}

bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// The lines the desktop's canvases print on the road, each with the start
// it was printed in and the machine time it was printed at: what the
// player reads on the notebook's pages among them.
class PrintedLines : public CanvasTextRecorder {
public:
    ~PrintedLines() override
    {
        if (CanvasTextRecorder::Current() == this)
            CanvasTextRecorder::Set(nullptr);
    }
    void Printed(std::int32_t, std::int32_t, const char* text) override
    {
        // A line of a notebook's page ends in the space after its last
        // word, which the screen does not show.
        std::string line = text;
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        lines_.push_back({start_, platform::Machine::Instance().Now(), line});
    }
    // The desktop's starts report their lines while they run.
    void Board(runner::ProgramRun& run, Program program, int start)
    {
        if (program != Program::Desktop)
            return;
        run.entry = [this, entry = run.entry, start](int argc, char** argv) {
            struct Recording {
                explicit Recording(CanvasTextRecorder* r) { CanvasTextRecorder::Set(r); }
                ~Recording() { CanvasTextRecorder::Set(nullptr); }
            } recording(this);
            start_ = start;
            return entry(argc, argv);
        };
    }
    // The page on the screen at the time (seconds) of the start: the lines
    // printed from the last print of its heading until then; empty when
    // the heading was not printed.
    std::vector<std::string> Page(int start, double seconds, const std::string& heading) const
    {
        const auto until = static_cast<std::uint64_t>(seconds * 1e6);
        std::vector<std::string> page;
        for (const Line& line : lines_) {
            if (line.start != start || line.time > until)
                continue;
            if (line.text == heading)
                page = {line.text};
            else if (!page.empty())
                page.push_back(line.text);
        }
        return page;
    }

    // Whether the text was printed as a line of its own in the start
    // between the times (seconds).
    bool PrintedBetween(int start, double from, double to, const std::string& text) const
    {
        const auto first = static_cast<std::uint64_t>(from * 1e6), last = static_cast<std::uint64_t>(to * 1e6);
        return std::any_of(lines_.begin(), lines_.end(), [&](const Line& line) {
            return line.start == start && line.time >= first && line.time <= last && line.text == text;
        });
    }

private:
    struct Line {
        int start;
        std::uint64_t time;
        std::string text;
    };
    int start_ = -1;
    std::vector<Line> lines_;
};

// The notebook's task pages along the road (defined below, with their helpers).
void ExpectTheTaskBookFollowsTheRoad(const runner::GameRunOptions& options, const PrintedLines& printed,
                                     const runner::GameRunResult& result);

// The demo road: Nereus, the first mission won by the gun, Triton, the
// second mission won the same way, Okeanos, where the game is saved, Dr.
// Vela in the lab promises a boat, the captain installs chapter 2, Dr. Vela
// gives the boat, that is saved too, and the first save is loaded again.
// The starts share one directory, so the files each start left are read
// before the next one begins; the notebook's task pages are read on the
// same run from what the desktop's starts printed.
TEST(GameRoadTest, TheRoadGoesThroughBothMissionsToChapterTwoWithASaveAndALoad)
{
    testsupport::ScratchDirectory scratch;
    runner::GameRunOptions options = GameIn(scratch);
    options.starts = runner::DemoRoad();
    // The fights are flown and shot: no debug key (both Ctrl keys) on the
    // road.
    for (const runner::GameStart& start : options.starts)
        EXPECT_FALSE(Has(start.keys, "ctrl")) << start.keys;
    std::vector<std::string> handOvers, results;
    const std::string directory = options.directory;
    PrintedLines printed;
    options.adjust = [&](runner::ProgramRun& run, Program program, int start) {
        printed.Board(run, program, start);
        const auto read = [&](const char* name) {
            const std::vector<std::uint8_t> bytes =
                testsupport::ScratchDirectory::ReadBytes(std::filesystem::path(directory) / "dat" / "save" / name);
            return std::string(bytes.begin(), bytes.end());
        };
        if (program == Program::Fight)
            handOvers.push_back(read("fightin.des"));
        else if (start > 0)
            results.push_back(read("fightout.des"));
    };
    const runner::GameRunResult result = runner::RunGame(options);
    EXPECT_EQ(result.output, "launcher: desktop cold\n"
                             "launcher: fight lizl\n"
                             "launcher: desktop warm\n"
                             "launcher: fight lizl\n"
                             "launcher: desktop warm\n"
                             "launcher: desktop ended with exit code 0\n");
    EXPECT_EQ(result.code, 0);
    ASSERT_EQ(result.runs.size(), 5u);
    ASSERT_EQ(handOvers.size(), 2u);
    ASSERT_EQ(results.size(), 2u);
    const int codes[5] = {2, 1, 2, 1, 0};
    for (std::size_t i = 0; i < 5; ++i) {
        const runner::RunResult& run = result.runs[i].second;
        EXPECT_EQ(run.console, "") << i;
        EXPECT_EQ(run.exitCode, codes[i]) << i << " " << run.failure;
    }

    // Nereus: Mira's mission m01 handed over with the gun bought from the
    // dock man.
    EXPECT_TRUE(Has(handOvers[0], "Dramaturgy = scen01\r\n")) << handOvers[0];
    EXPECT_TRUE(Has(handOvers[0], "Mission = m01\r\n"));
    EXPECT_TRUE(Has(handOvers[0], "model = 3\r\n")) << "the gun bought at the depot";
    // The debris field broken by the gun (no torpedo fired), Triton chosen.
    EXPECT_TRUE(Has(results[0], "[Global]\r\ncompleted = 1\r\n")) << results[0];
    EXPECT_TRUE(Has(results[0], "[TorpedoMagazine]\r\nTorpedo0 = 4\r\nTorpedo1 = 4\r\n")) << results[0];
    EXPECT_TRUE(Has(results[0], "[Destination]\r\nDestination = st02\r\n")) << results[0];

    // Triton: the officer gave the area m02 and opened Okeanos; the dock's
    // monitor handed m02 over with the ship whole (it started whole and came
    // back from m01 unhurt: the weapon man's repair panel had nothing to
    // repair, the credit stays 4901), and the stations to come back to:
    // Nereus, Okeanos and Triton itself.
    EXPECT_TRUE(Has(handOvers[1], "Dramaturgy = scen02\r\n")) << handOvers[1];
    EXPECT_TRUE(Has(handOvers[1], "Mission = m02\r\n"));
    EXPECT_TRUE(Has(handOvers[1], "FArm = 1.000000\r\n")) << handOvers[1];
    EXPECT_TRUE(Has(handOvers[1], "[Station]\r\nName0 = Nereus\r\nNameCode0 = st01\r\nName1 = Okeanos\r\n"
                                  "NameCode1 = st03\r\nName2 = Triton\r\nNameCode2 = st02\r\n"))
        << handOvers[1];
    // The towers broken, Okeanos chosen.
    EXPECT_TRUE(Has(results[1], "[Global]\r\ncompleted = 1\r\n")) << results[1];
    EXPECT_TRUE(Has(results[1], "[Destination]\r\nDestination = st03\r\n")) << results[1];

    // Okeanos: saved in slot 3 as "Road" before the captain (chapter 1,
    // both missions flown), the captain's chapter 2 saved in slot 4 as
    // "Two" (its credit 8000), then slot 3 loaded: the autosave of the
    // loaded game's visit is chapter 1 again.
    const runner::RunResult& okeanos = result.runs[4].second;
    const std::string slot = Text(okeanos, "dat\\save\\save3.des");
    EXPECT_TRUE(Has(slot, "[Global]\r\nName = Road\r\nCredit = 4901\r\n")) << slot;
    EXPECT_TRUE(Has(slot, "[Chapter]\r\nCode = 1\r\nArea = area1\r\nStartStation = st03\r\n")) << slot;
    EXPECT_TRUE(Has(slot, "Mission1 = m01\r\nMission2 = m02\r\n")) << slot;
    // Triton's conversations and Okeanos's message, held before the save,
    // are gone from it with their messages applied: the one task running
    // the harbour's (to the captain), Okeanos no longer disabled.
    EXPECT_FALSE(Has(slot, "= guard\r\n")) << slot;
    EXPECT_FALSE(Has(slot, "= officer2\r\n")) << slot;
    EXPECT_FALSE(Has(slot, "= harbour\r\n")) << slot;
    EXPECT_TRUE(Has(slot, "[RunningTasks]\r\nClearTasks = yes\r\nTask1 = 6\r\n\r\n")) << slot;
    EXPECT_TRUE(Has(slot, "[DisabledStations]\r\n\r\n")) << slot;
    // The films seen by then: the opening film and, on the arrival at
    // Okeanos, the new film the news at Triton told of.
    EXPECT_TRUE(Has(slot, "[Movies]\r\nMovie0 = 2\r\nMovie1 = 5\r\n")) << slot;
    const std::string second = Text(okeanos, "dat\\save\\save4.des");
    EXPECT_TRUE(Has(second, "[Global]\r\nName = Two\r\nCredit = 8000\r\n")) << second;
    EXPECT_TRUE(Has(second, "[Chapter]\r\nCode = 2\r\nArea = area1\r\nStartStation = st03\r\n")) << second;
    // Chapter 2's one task, on the notebook's task page, says it has begun.
    EXPECT_TRUE(Has(second, "[RunningTasks]\r\nClearTasks = yes\r\nTask1 = 4\r\n")) << second;
    // Okeanos's lab holds Dr. Vela in both chapters: her name over her
    // place once the lab is open (its click at 20 s, and at 36 s in
    // chapter 2), and her answer in chapter 2 gives the new boat: the ship
    // of the first save is the chapter's VEDO (2049), that of the second
    // the next type (2050), and her talk is done.
    EXPECT_TRUE(printed.PrintedBetween(4, 20.0, 22.0, "Dr. Vela")) << "chapter 1";
    EXPECT_TRUE(printed.PrintedBetween(4, 36.0, 38.0, "Dr. Vela")) << "chapter 2";
    EXPECT_TRUE(Has(slot, "[Ship]\r\ntype = 2049\r\n")) << slot;
    EXPECT_TRUE(Has(second, "[Ship]\r\ntype = 2050\r\n")) << second;
    EXPECT_TRUE(Has(second, "[PendingDialogues]\r\n\r\n")) << second;
    const std::string autosave = Text(okeanos, "dat\\save\\save98.des");
    EXPECT_TRUE(Has(autosave, "Credit = 4901\r\n")) << autosave;
    EXPECT_TRUE(Has(autosave, "[Chapter]\r\nCode = 1\r\n")) << autosave;
    EXPECT_TRUE(Has(autosave, "StartStation = st03\r\n")) << autosave;

    ExpectTheTaskBookFollowsTheRoad(options, printed, result);
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        if (!text.empty())
            text += ' ';
        text += line;
    }
    return text;
}

// The lines of a description file, without their line ends.
std::vector<std::string> Lines(const std::string& file)
{
    std::vector<std::string> lines;
    std::istringstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The task texts of the game's book (tasks.des, section [Task]) by code.
std::map<int, std::string> TaskTexts(const std::string& file)
{
    std::map<int, std::string> texts;
    bool inTasks = false;
    for (const std::string& line : Lines(file)) {
        if (!line.empty() && line[0] == '[')
            inTasks = line == "[Task]";
        const std::size_t equals = line.find(" = ");
        if (inTasks && line.rfind("Task_", 0) == 0 && equals != std::string::npos)
            texts[std::stoi(line.substr(5, equals - 5))] = line.substr(equals + 3);
    }
    return texts;
}

// The lines of a part of a mission description ("[B]", "[P]", "[S]"): those
// between the braces that follow its section line.
std::vector<std::string> MissionPart(const std::string& file, const std::string& part)
{
    const std::vector<std::string> lines = Lines(file);
    std::vector<std::string> text;
    auto line = std::find(lines.begin(), lines.end(), part);
    if (line == lines.end() || ++line == lines.end() || *line != "{")
        return text;
    while (++line != lines.end() && *line != "}")
        text.push_back(*line);
    return text;
}

// Whether the task page on the screen shows the INFO button of its first
// task: its caption's light pixels in the button's place, 32 pixels right
// of the start of the first task's heading line (line 4 of the page, whose
// text area lies at (210, 121) on the screen), 40 x 10. The text of the
// page reaches no further left on that line than the centred heading.
bool ShowsInfoButton(const runner::ScreenPicture& screen)
{
    constexpr int x0 = 210 + 32, y0 = 121 + 40;
    int light = 0;
    for (int y = y0; y < y0 + 10; ++y)
        for (int x = x0; x < x0 + 40; ++x) {
            const std::uint32_t p = screen.Pixel(x, y);
            if (((p >> 16) & 0xFF) > 0xC0 && ((p >> 8) & 0xFF) > 0xC0 && (p & 0xFF) > 0xC0)
                ++light;
        }
    // The four letters take some 60 pixels.
    return light > 20;
}

double MarkTime(const runner::GameStart& start, const std::string& name)
{
    for (const auto& [mark, seconds] : start.marks)
        if (mark == name)
            return seconds;
    ADD_FAILURE() << "no mark " << name;
    return 0.0;
}

// The book's tasks (tasks.des) as the game's data holds them after the run.
std::map<int, std::string> TasksOfTheRun(const runner::GameRunResult& result)
{
    return result.runs.empty() ? std::map<int, std::string>{}
                               : TaskTexts(Text(result.runs.back().second, "dat\\story\\tasks.des"));
}

// The notebook's task page at a mark of a start, read from what the page
// printed: the one task running and no other of the book (none done, none
// still to come). A task's text shows from its fourth character under the
// heading of its kind (A an assignment, text 24; M a mission, text 26, with
// its INFO button; others a hint, text 25).
void ExpectTheTaskPageShowsOnly(int task, const std::map<int, std::string>& tasks,
                                const runner::GameRunOptions& options, const PrintedLines& printed,
                                const runner::GameRunResult& result, int start, const char* mark)
{
    SCOPED_TRACE(mark);
    ASSERT_GT(result.runs.size(), static_cast<std::size_t>(start)) << result.output;
    const std::vector<std::string> page = printed.Page(
        start, MarkTime(options.starts[static_cast<std::size_t>(start)], mark), fixturegen::DesktopDemoText(21));
    ASSERT_FALSE(page.empty()) << "no task page";
    const std::string shown = Joined(page);
    for (const auto& [code, text] : tasks)
        EXPECT_EQ(Has(shown, text.substr(3)), code == task) << "task " << code << ": " << shown;
    // The one heading, of the task's kind; the INFO button with a
    // mission's.
    const std::string headings[3] = {fixturegen::DesktopDemoText(24), fixturegen::DesktopDemoText(25),
                                     fixturegen::DesktopDemoText(26)};
    const char kind = tasks.at(task)[0];
    const std::string& heading = kind == 'A' ? headings[0] : kind == 'M' ? headings[2] : headings[1];
    std::vector<std::string> shownHeadings;
    for (const std::string& line : page)
        if (std::find(std::begin(headings), std::end(headings), line) != std::end(headings))
            shownHeadings.push_back(line);
    EXPECT_EQ(shownHeadings, std::vector<std::string>{heading}) << shown;
    const runner::ScreenPicture* screen = result.runs[static_cast<std::size_t>(start)].second.Mark(mark);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(ShowsInfoButton(*screen), kind == 'M');
}

// The notebook's task page along the road, at the road's marks: each
// step's task alone. Each mission task's INFO shows its own mission's
// briefing, line by line.
void ExpectTheTaskBookFollowsTheRoad(const runner::GameRunOptions& options, const PrintedLines& printed,
                                     const runner::GameRunResult& result)
{
    ASSERT_EQ(result.runs.size(), 5u) << result.output;
    const runner::RunResult& last = result.runs.back().second;
    const std::map<int, std::string> tasks = TasksOfTheRun(result);
    ASSERT_EQ(tasks.size(), 6u);

    namespace r = fixturegen::storyroad;
    const struct {
        int start;
        const char* mark;
        int task; // the one task running
    } steps[] = {
        {0, "road-tasks-nereus", r::WreckFieldTask},        // Mira has given her mission
        {2, "road-tasks-triton", r::ReportToOfficerTask},   // m01 flown, the guard met
        {2, "road-tasks-canyon", r::CanyonTask},            // the officer has given m02
        {4, "road-tasks-okeanos", r::ReportToCaptainTask},  // m02 flown, the harbour's message read
        {4, "road-tasks-chapter2", r::ChapterTwoTask},      // the captain's chapter 2
    };
    for (const auto& step : steps)
        ExpectTheTaskPageShowsOnly(step.task, tasks, options, printed, result, step.start, step.mark);

    const struct {
        int start;
        const char* mark;
        const char* mission;
        const char* other;
    } infos[] = {{0, "road-info-m01", "m01", "m02"}, {2, "road-info-m02", "m02", "m01"}};
    for (const auto& info : infos) {
        SCOPED_TRACE(info.mark);
        const auto& start = options.starts[static_cast<std::size_t>(info.start)];
        const std::vector<std::string> page =
            printed.Page(info.start, MarkTime(start, info.mark), fixturegen::DesktopDemoText(27));
        ASSERT_FALSE(page.empty()) << "no mission information";
        const auto file = [&](const char* name) {
            std::string path = "dat\\mission\\";
            path += name;
            path += ".des";
            return Text(last, path.c_str());
        };
        const std::string mission = file(info.mission);
        for (const char* part : {"[B]", "[P]", "[S]"}) {
            const std::vector<std::string> lines = MissionPart(mission, part);
            ASSERT_FALSE(lines.empty()) << part;
            for (const std::string& line : lines)
                EXPECT_NE(std::find(page.begin(), page.end(), line), page.end()) << part << " " << line;
        }
        const std::vector<std::string> other = MissionPart(file(info.other), "[B]");
        ASSERT_FALSE(other.empty());
        EXPECT_EQ(std::find(page.begin(), page.end(), other.front()), page.end()) << Joined(page);
    }
}

// The story taken out of order, as a player may: a new game leaves Nereus
// before its bar for Triton, whose guard has no work for the pilot yet
// (the office holds no officer, the task page keeps the look for work);
// back at Nereus, Mira gives m01, which is won with the mission's debug
// switch (the demo road's test flies it), and Triton's guard then sends the
// pilot to the officer, who is met before the notebook's news comes: the
// task page holds the canyon alone, not the wreck field won.
TEST(GameRoadTest, TheRoadTakenOutOfOrderKeepsTheTaskBookToWhatComesNext)
{
    testsupport::ScratchDirectory scratch;
    runner::GameRunOptions options = GameIn(scratch);
    using namespace fixturegen::place;
    runner::GameStart cold;
    cold.clicks = runner::ClickText({
        {1, TitleNewGame},                                           // the title's new game
        {6, DockHandAnswer}, {7.5, DockHandAnswer},                  // the dock hand: the question, the answer,
        {9, DockHandAnswer},                                         // the mark
        {10, NereusDeparture}, {12, MonitorTriton},                  // the dock's departure, Triton
        {15, FirstRoomAnswer}, {16, FirstRoomAnswer},                // the guard's answer, the mark,
        {17, OfficeExit},                                            // the office's exit
        {18, NotebookIcon}, {19, BookTasks},                         // the notebook, its tasks
        {21, BookPage, runner::RightClick}, {22, BookPage, runner::RightClick}, // the book's page, closed
        {23, TritonDockLabel}, {24, TritonDeparture}, {26, MonitorNereus}, // Triton's dock, back to Nereus
        {29, FirstRoomLabel}, {30, Mira},                            // the bar, Mira:
        {32, FirstRoomAnswer}, {33, FirstRoomAnswer},                // her answer, the mark,
        {34, NereusBarWindow, runner::RightClick},                   // out of the bar
        {35, SecondRoomLabel}, {36, NereusDeparture}, {38, MonitorTriton}, // the dock, Triton: m01
    });
    cold.keys = "2:esc";
    cold.marks = {{"tasks-before-the-bar", 20.0}};
    cold.timeLimit = 60.0;
    runner::GameStart first;
    first.keys = "4:lshift 5:lctrl+rctrl+0 6:lalt+a 6.5:2 7:1"; // won, Triton chosen
    first.timeLimit = 30.0;
    runner::GameStart triton;
    triton.clicks = runner::ClickText({
        {6, FirstRoomAnswer}, {7, FirstRoomAnswer},                 // the guard's answer, the mark;
        {8, FirstRoomPerson}, {10, FirstRoomAnswer}, {11, FirstRoomAnswer}, // the officer: his answer, the mark
        {12, OfficeExit},                                           // the office's exit
        {13, BookAnswer}, {14, BookAnswer},                         // the notebook's news: its answer and mark
        {15, NotebookIcon}, {16, BookTasks},                        // the notebook, its tasks
        {18, BookPage, runner::RightClick}, {19, BookQuit}, {20, BookConfirmQuit}, // the book's quit, confirmed
        {22, TitleQuit},                                            // the title's quit
    });
    triton.keys = "24:space"; // ends the closing picture
    triton.marks = {{"tasks-after-the-officer", 17.0}};
    triton.timeLimit = 40.0;
    options.starts = {cold, first, triton};
    PrintedLines printed;
    options.adjust = [&](runner::ProgramRun& run, Program program, int start) { printed.Board(run, program, start); };
    const runner::GameRunResult result = runner::RunGame(options);
    ExpectToAMissionAndBack(result);
    ASSERT_EQ(result.runs.size(), 3u);
    const int codes[3] = {2, 1, 0};
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(result.runs[i].second.exitCode, codes[i]) << i << " " << result.runs[i].second.failure;
    EXPECT_TRUE(Has(Text(result.runs[1].second, "dat\\save\\fightin.des"), "Mission = m01\r\n"));

    // Triton's office before Mira's job shows no officer; once m01 is won
    // he is there.
    EXPECT_FALSE(printed.PrintedBetween(0, 13.0, 17.5, "Officer"));
    EXPECT_TRUE(printed.PrintedBetween(2, 0.0, 8.0, "Officer"));
    namespace r = fixturegen::storyroad;
    const std::map<int, std::string> tasks = TasksOfTheRun(result);
    ExpectTheTaskPageShowsOnly(r::LookForWorkTask, tasks, options, printed, result, 0, "tasks-before-the-bar");
    ExpectTheTaskPageShowsOnly(r::CanyonTask, tasks, options, printed, result, 2, "tasks-after-the-officer");
}

// The title's training mission: its template handed over (exit 2) naming
// fight's whole mission and two stations, the mission won and left for the
// second station (Alt+A, 2, 1: exit 1), the warm start back at the title,
// whose quit ends the run.
TEST(GameRoadTest, TheTrainingMissionThroughTheLauncher)
{
    testsupport::ScratchDirectory scratch;
    runner::GameRunOptions options = GameIn(scratch);
    options.starts.resize(3);
    options.starts[0].clicks = TrainingClicks();
    options.starts[1].keys = "4:lshift 5:lctrl+rctrl+0 6:lalt+a 6.5:2 7:1";
    options.starts[2].clicks = runner::ClickText({{3, fixturegen::place::TitleQuit}});
    options.starts[2].keys = "5:space";
    for (runner::GameStart& start : options.starts)
        start.timeLimit = 30.0;
    const runner::GameRunResult result = runner::RunGame(options);
    ExpectToAMissionAndBack(result);
    ASSERT_EQ(result.runs.size(), 3u);
    const std::string handOver = Text(result.runs[1].second, "dat\\save\\fightin.des");
    EXPECT_NE(handOver.find("Dramaturgy = demo-full\r\n"), std::string::npos) << handOver;
    EXPECT_NE(handOver.find("[Station]\r\nName0 = Nereus\r\nNameCode0 = st01\r\nName1 = Triton\r\n"
                            "NameCode1 = st02\r\n"),
              std::string::npos)
        << handOver;
    const std::string out = Text(result.runs[1].second, "dat\\save\\fightout.des");
    EXPECT_NE(out.find("[Global]\r\ncompleted = 1\r\n"), std::string::npos) << out;
    EXPECT_NE(out.find("[Destination]\r\nDestination = st02\r\n"), std::string::npos) << out;
    // A training mission writes no autosave.
    EXPECT_FALSE(result.runs[2].second.HasFile("dat\\save\\save99.des"));
}

TEST(GameRoadTest, ADesktopWithoutAMouseDriverStopsTheLauncher)
{
    testsupport::ScratchDirectory scratch;
    runner::GameRunOptions options = GameIn(scratch);
    options.adjust = [](runner::ProgramRun& run, Program, int) {
        run.beforeStart = [] { platform::Machine::Instance().Mouse().SetInstalled(false); };
    };
    const runner::GameRunResult result = runner::RunGame(options);
    EXPECT_EQ(result.output, "launcher: desktop cold\nlauncher: desktop ended with exit code 102\n");
    // The launcher ends with the code of a program that did not start.
    EXPECT_EQ(result.code, 102);
    ASSERT_EQ(result.runs.size(), 1u);
    EXPECT_EQ(result.runs[0].second.exitCode, 102);
}

} // namespace

// fight's end menu through the launcher, on the title's training mission:
// the restart (exit 2) starts fight again, the return to the last save
// (exit 4) starts desktop's autosave start, and the abort (exit 3) ends
// the run with 0.
TEST(GameRoadTest, TheEndMenusChoicesAreFollowedByTheLauncher)
{
    testsupport::ScratchDirectory scratch;
    runner::GameRunOptions options = GameIn(scratch);
    options.starts.resize(5);
    options.starts[0].clicks = TrainingClicks();
    options.starts[1].keys = "4:lshift 5:esc 5.5:2 6:1";         // restart
    options.starts[2].keys = "4:lshift 5:esc 5.5:3 6:1";         // the last save
    options.starts[3].clicks = TrainingClicks(); // the title again, the training mission
    options.starts[4].keys = "4:lshift 5:esc 5.5:1 6:1";         // abort
    for (runner::GameStart& start : options.starts)
        start.timeLimit = 30.0;
    const runner::GameRunResult result = runner::RunGame(options);
    EXPECT_EQ(result.output, "launcher: desktop cold\n"
                             "launcher: fight lizl\n"
                             "launcher: fight lizl\n"
                             "launcher: desktop autosave\n"
                             "launcher: fight lizl\n"
                             "launcher: fight ended with exit code 3\n");
    EXPECT_EQ(result.code, 0);
    ASSERT_EQ(result.runs.size(), 5u);
    const int codes[5] = {2, 2, 4, 2, 3};
    for (int i = 0; i < 5; ++i) {
        const runner::RunResult& run = result.runs[static_cast<std::size_t>(i)].second;
        EXPECT_EQ(run.exitCode, codes[i]) << i << " " << run.console << run.failure;
    }
    // The starts share the directory: the result left is the last fight's.
    const std::string out = Text(result.runs[4].second, "dat\\save\\fightout.des");
    EXPECT_NE(out.find("Destination = AbortGame\r\n"), std::string::npos) << out;
}

namespace {

// The story's second mission handed over from Triton as the road hands it
// (the demo ship with its armour, the stations Nereus, Okeanos and Triton).
std::string CanyonHandOver()
{
    fixturegen::FightInOptions in;
    in.dramaturgy = "scen02";
    in.mission = "m02";
    in.map = "map1";
    in.stations = {{"Nereus", "st01"}, {"Okeanos", "st03"}, {"Triton", "st02"}};
    in.missions = {"m02"};
    return fixturegen::FightInText(in);
}

} // namespace

// The canyon's gun towers can lose the mission: a ship that flies to them
// and stops in their reach (a cell short of them) without firing is broken
// within a minute, the ship-lost page comes up, and 1 there aborts the
// game (exit 3, which ends the launcher's run).
TEST(GameRoadTest, TheCanyonsTowersBreakAShipThatStaysInTheirReach)
{
    testsupport::ScratchDirectory scratch;
    runner::GameRunOptions options = GameIn(scratch);
    fixturegen::DataSet handOver;
    handOver.Add(fixturegen::kFightIn, fixturegen::TextBytes(CanyonHandOver()));
    ASSERT_TRUE(handOver.WriteTo(scratch.Path().string()));
    options.first = {Program::Fight, "lizl"};
    options.trace = true;
    options.starts.resize(1);
    // Two steps of speed north, stopped at 17 s; the abort at 75 s.
    options.starts[0].keys = "4:lshift 5:s 5.2:s 17:c 75:1";
    options.starts[0].timeLimit = 90.0;
    const runner::GameRunResult result = runner::RunGame(options);
    EXPECT_EQ(result.output, "launcher: fight lizl\nlauncher: fight ended with exit code 3\n");
    ASSERT_EQ(result.runs.size(), 1u);
    const runner::RunResult& fight = result.runs[0].second;
    EXPECT_EQ(fight.exitCode, 3);
    // The first frame of the ship-lost page: the hull spent, the towers
    // alive, the goal still open, within a minute of the stop (at about
    // 13 s of mission time).
    const auto lost = std::find_if(fight.trace.begin(), fight.trace.end(),
                                   [](const std::string& line) { return Has(line, " page=5 "); });
    ASSERT_NE(lost, fight.trace.end()) << "the ship was never lost";
    EXPECT_LT(runner::TraceField(*lost, "time"), 73.0) << *lost;
    EXPECT_LE(runner::TraceField(*lost, "hull"), 0.0) << *lost;
    EXPECT_TRUE(Has(*lost, " goals=2/")) << *lost;
    for (const char* tower : {"obj2049", "obj2050"})
        EXPECT_GT(runner::TraceField(*lost, tower), 0.0) << tower << ": " << *lost;
    const std::string out = Text(fight, "dat\\save\\fightout.des");
    EXPECT_TRUE(Has(out, "[Global]\r\ncompleted = 0\r\n")) << out;
    EXPECT_TRUE(Has(out, "[Destination]\r\nDestination = AbortGame\r\n")) << out;
}

