// The notebook's pages during a visit of Nereus on the demo set: saving and
// loading (the lists, the name editor, a save that cannot be written, the
// load that ends the visit), the tasks with their INFO buttons and the
// mission information (also in a chapter that runs no task), the area map,
// and the right button as each page's back button. Button presses are
// queued on the page's window as the window system queues a click; the
// right button is pressed through the mouse.
#include "world/notebook/Notebook.h"

#include "base/containers/RingBuffer.h"
#include "base/devices/Keyboard.h"
#include "base/files/File.h"
#include "base/files/SafeFileWriter.h"
#include "base/sound/SoundSample.h"
#include "base/sound/SoundSystem.h"
#include "desktop/game/Game.h"
#include "desktop/gui/FramedWindow.h"
#include "desktop/gui/TextButton.h"
#include "desktop/sound/SoundEffects.h"
#include "display/windows/MouseArea.h"
#include "display/windows/WindowSystem.h"
#include "mission/shared/DesktopText.h"
#include "platform/files/FileSystem.h"
#include "platform/input/DosConsole.h"
#include "platform/machine/Machine.h"
#include "platform/sound/SoundKit.h"
#include "platform/sound/SoundLog.h"
#include "tests/support/ExitCapture.h"
#include "tests/world/NotebookFixture.h"
#include "tools/fixturegen/DataSet.h"
#include "tools/fixturegen/DesktopData.h"
#include "tools/fixturegen/StoryData.h"
#include "tests/desktop/DesktopFixture.h"
#include "world/notebook/AreaMapPage.h"
#include "world/notebook/SaveLoadPage.h"
#include "world/notebook/TaskPage.h"
#include "world/station/Station.h"
#include "world/story/Chapter.h"
#include "world/story/SaveSlot.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::FileSystem;

class NotebookPagesTest : public storytest::NotebookTest {
protected:
    void TearDown() override
    {
        LeaveVisit();
        effects_.reset();
        StoryTest::TearDown();
    }
    // A visit of Nereus without its pulled conversation; the notebook open
    // on its main page.
    Notebook& OpenBook(const char* chapter = "ch1", const char* station = "st01")
    {
        EnterStation(chapter, station);
        // The effects' samples held, so that the test can tell them apart.
        effects_ = std::make_unique<SoundEffects>();
        station_->BeginRun();
        Notebook& book = *station_->GetNotebook();
        OpenFromIcon(book);
        EXPECT_EQ(book.GetState(), Notebook::MainPage);
        platform::Machine::Instance().Kit().Log().SetEnabled(true);
        return book;
    }
    // The main page's button, then the notebook's step that opens the page.
    void OpenPage(Notebook& book, std::int32_t button)
    {
        Press(*book.Window(), button);
        book.Run();
    }
    static void Key(int byte) { platform::Machine::Instance().Console().Push(static_cast<std::uint8_t>(byte)); }
    // How often the effect started since the log was last cleared.
    static int Played(int effect)
    {
        SoundSample* sample = SoundEffects::Sample(effect);
        if (sample == nullptr)
            return 0;
        char hex[9];
        std::snprintf(hex, sizeof hex, "%08x", platform::SoundLog::DataHash(sample->Data(), sample->Size()));
        int count = 0;
        for (const std::string& line : platform::Machine::Instance().Kit().Log().Lines())
            if (line.find(" start ") != std::string::npos && line.find(std::string("data ") + hex) != std::string::npos)
                ++count;
        return count;
    }
    // The effects played so far end (five voices at most play at once),
    // and the log starts anew.
    void ClearLog()
    {
        RunFor(1.0);
        platform::Machine::Instance().Kit().Log().Clear();
    }
    static std::string FileBytes(const TextString& name)
    {
        if (!File::Exists(name.CStr()))
            return "(missing)";
        std::string bytes(static_cast<std::size_t>(File::Size(name.CStr())), '\0');
        File file;
        file.Open(name.CStr());
        file.ReadBlock(bytes.data(), bytes.size());
        file.Close();
        return bytes;
    }
    static std::vector<std::int32_t> Buttons(FramedWindow& window, std::int32_t first, std::int32_t last)
    {
        std::vector<std::int32_t> ids;
        for (std::int32_t id = first; id <= last; ++id)
            if (window.FindWidget(id) != nullptr)
                ids.push_back(id);
        return ids;
    }
    static TextString Caption(FramedWindow& window, std::int32_t id)
    {
        auto* button = static_cast<TextButton*>(window.FindWidget(id));
        return button != nullptr ? button->Caption() : TextString("(none)");
    }

    std::unique_ptr<SoundEffects> effects_;
};

// --- saving and loading -----------------------------------------------------------

class SaveLoadPageTest : public NotebookPagesTest {
protected:
    SaveLoadPage& OpenSaveLoad(Notebook& book)
    {
        OpenPage(book, Notebook::SaveLoadButton);
        EXPECT_EQ(book.GetState(), Notebook::SaveLoadState);
        return *book.GetSaveLoadPage();
    }
    // The save list's slot: the editor open with the slot's caption.
    SaveLoadPage& EditSlot(Notebook& book, std::int32_t slot)
    {
        SaveLoadPage& page = OpenSaveLoad(book);
        Press(*page.Window(), SaveLoadPage::SaveButton);
        book.Run();
        Press(*page.Window(), SaveLoadPage::FirstSlot + slot);
        book.Run();
        EXPECT_EQ(page.GetState(), SaveLoadPage::NameEntry);
        return page;
    }
    // One key (0 and the scan code for an extended one), one step.
    static void Type(Notebook& book, int key, int scan = -1)
    {
        Key(key);
        if (scan >= 0)
            Key(scan);
        book.Run();
    }
};

TEST_F(SaveLoadPageTest, TheListsOfferNamedSlotsForLoadingAndAllSixteenForSaving)
{
    struct Case {
        const char* what;
        bool named3;     // save3 with a name
        bool nameless5;  // save5 without Name in [Global]
    } const cases[] = {{"no slot files", false, false}, {"a named and a nameless slot", true, true}};
    DesktopText texts;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fixturegen::DataSet set;
        if (c.nameless5)
            set.Add("dat\\save\\save5.des", fixturegen::DosText("[Global]\nCredit = 7\n"));
        WriteData(set);
        if (c.named3) {
            ASSERT_EQ(TheGame().SaveGame(SaveSlot::FileName(3).CStr(), "Erste Reise"), 1);
        }
        Notebook& book = OpenBook();
        SaveLoadPage& page = OpenSaveLoad(book);
        FramedWindow& window = *page.Window();
        Press(window, SaveLoadPage::LoadButton);
        book.Run();
        ASSERT_EQ(page.GetState(), SaveLoadPage::LoadList);
        EXPECT_EQ(Buttons(window, SaveLoadPage::FirstSlot, SaveLoadPage::LastSlot),
                  c.named3 ? std::vector<std::int32_t>{108} : std::vector<std::int32_t>{});
        EXPECT_NE(window.FindWidget(SaveLoadPage::BackButton), nullptr);
        Press(window, SaveLoadPage::BackButton);
        book.Run();
        ASSERT_EQ(page.GetState(), SaveLoadPage::Menu);
        Press(window, SaveLoadPage::SaveButton);
        book.Run();
        ASSERT_EQ(page.GetState(), SaveLoadPage::SaveList);
        EXPECT_EQ(Buttons(window, SaveLoadPage::FirstSlot, SaveLoadPage::LastSlot).size(), 16u);
        EXPECT_EQ(Caption(window, 108), c.named3 ? TextString("Erste Reise") : texts[50]);
        EXPECT_EQ(Caption(window, 110), texts[50]);
        // Back to the menu and out: the notebook's main page again.
        Press(window, SaveLoadPage::BackButton);
        book.Run();
        Press(*page.Window(), SaveLoadPage::BackButton);
        book.Run();
        EXPECT_EQ(book.GetState(), Notebook::MainPage);
        EXPECT_EQ(book.GetSaveLoadPage(), nullptr);
        station_->EndRun();
        station_->Leave();
        station_ = nullptr;
        File::Delete(SaveSlot::FileName(3).CStr());
        File::Delete(SaveSlot::FileName(5).CStr());
    }
}

TEST_F(SaveLoadPageTest, TheNameEditorFollowsItsRules)
{
    constexpr int X = 0; // the extended keys' first byte
    struct Case {
        const char* what;
        const char* start; // the slot's name
        std::vector<std::vector<int>> keys;
        const char* name;
        std::int32_t cursor;
    } const cases[] = {
        {"a character overwrites at the cursor", "Reise", {{'W'}}, "Weise", 1},
        {"at the end it appends", "ab", {{X, 77}, {X, 77}, {'c'}}, "abc", 3},
        {"the right arrow stops at the name's end", "ab", {{X, 77}, {X, 77}, {X, 77}}, "ab", 2},
        {"the left arrow stops at 0", "ab", {{X, 75}}, "ab", 0},
        {"backspace at 0 does nothing", "ab", {{8}}, "ab", 0},
        {"backspace closes the gap", "abc", {{X, 77}, {X, 77}, {8}}, "ac", 1},
        {"delete removes at the cursor", "abc", {{X, 77}, {X, 83}}, "ac", 1},
        {"delete at the end does nothing", "ab", {{X, 77}, {X, 77}, {X, 83}}, "ab", 2},
        {"codes outside 32..126 are refused", "ab", {{31}, {127}, {200}, {9}}, "ab", 0},
        {"at position 23 the last character is replaced", "abcdefghijklmnopqrstuvwx",
         {{X, 77}, {X, 77}, {X, 77}, {X, 77}, {X, 77}, {X, 77}, {X, 77}, {X, 77}, {X, 77}, {X, 77}, {X, 77}, {X, 77},
          {X, 77}, {X, 77}, {X, 77}, {X, 77}, {X, 77}, {X, 77}, {X, 77}, {X, 77}, {X, 77}, {X, 77}, {X, 77}, {X, 77},
          {'Z'}, {'Y'}},
         "abcdefghijklmnopqrstuvwY", 23},
        {"a longer caption is cut to 24", "abcdefghijklmnopqrstuvwxyz", {}, "abcdefghijklmnopqrstuvwx", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(TheGame().SaveGame(SaveSlot::FileName(2).CStr(), c.start), 1);
        Notebook& book = OpenBook();
        SaveLoadPage& page = EditSlot(book, 2);
        EXPECT_EQ(Keyboard::Instance().Installed(), 0) << "the keys come from the DOS console";
        for (const std::vector<int>& key : c.keys)
            Type(book, key[0], key.size() > 1 ? key[1] : -1);
        EXPECT_STREQ(page.Name(), c.name);
        EXPECT_EQ(page.Cursor(), c.cursor);
        // Escape leaves as the back button does, the handler installed again.
        Type(book, 27);
        EXPECT_EQ(page.GetState(), SaveLoadPage::SaveList);
        EXPECT_EQ(Keyboard::Instance().Installed(), 1);
        station_->EndRun();
        station_->Leave();
        station_ = nullptr;
    }
}

TEST_F(SaveLoadPageTest, EnterSavesWhatTheGameWritesAndAnEmptyNameIsSavedAsQuestionMarks)
{
    struct Case {
        const char* what;
        std::vector<int> keys; // after the caption (text 50) was deleted
        const char* saved;
    } const cases[] = {{"a typed name", {'E', 'r', 's', 't', 'e', ' ', 'R', 'e', 'i', 's', 'e'}, "Erste Reise"},
                       {"an empty name", {}, "???"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Notebook& book = OpenBook();
        SaveLoadPage& page = EditSlot(book, 3);
        for (int i = 0; i < SaveLoadPage::NameLength; ++i)
            Type(book, 0, 83); // delete
        ASSERT_STREQ(page.Name(), "");
        for (int key : c.keys)
            Type(book, key);
        ClearLog();
        Type(book, 13);
        EXPECT_EQ(book.GetState(), Notebook::MainPage) << "saving returns to the main page";
        EXPECT_EQ(book.GetSaveLoadPage(), nullptr);
        EXPECT_EQ(Keyboard::Instance().Installed(), 1);
        EXPECT_EQ(Played(SoundEffects::Click), 0) << "Enter saves without the click";
        TextString name;
        ASSERT_TRUE(SaveSlot::ReadName(3, name));
        EXPECT_EQ(name, c.saved);
        ASSERT_EQ(TheGame().SaveGame("dat\\save\\expect.des", c.saved), 1);
        EXPECT_EQ(FileBytes(SaveSlot::FileName(3)), FileBytes("dat\\save\\expect.des"));
        station_->EndRun();
        station_->Leave();
        station_ = nullptr;
    }
}

TEST_F(SaveLoadPageTest, ASaveThatCannotBeWrittenKeepsTheEditorAndTheOldFile)
{
    struct Case {
        const char* what;
        bool onTemporary;
        FileSystem::Fault fault;
    } const cases[] = {{"the temporary file not created", true, FileSystem::Fault::Create},
                       {"the temporary file not written", true, FileSystem::Fault::Write},
                       {"the rename refused", false, FileSystem::Fault::Rename}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(TheGame().SaveGame(SaveSlot::FileName(3).CStr(), "Old"), 1);
        const std::string before = FileBytes(SaveSlot::FileName(3));
        Notebook& book = OpenBook();
        SaveLoadPage& page = EditSlot(book, 3);
        Type(book, 'N');
        const TextString file = SaveSlot::FileName(3);
        FileSystem::Instance().SetFault(
            c.onTemporary ? SafeFileWriter::TemporaryNameFor(file.CStr()) : std::string(file.CStr()), c.fault);
        ClearLog();
        Press(*page.Window(), SaveLoadPage::ConfirmSave);
        book.Run();
        EXPECT_EQ(Played(SoundEffects::Error), 1);
        EXPECT_EQ(book.GetState(), Notebook::SaveLoadState);
        EXPECT_EQ(page.GetState(), SaveLoadPage::NameEntry);
        EXPECT_STREQ(page.Name(), "Nld");
        EXPECT_EQ(Keyboard::Instance().Installed(), 0) << "the editor goes on reading the console";
        EXPECT_EQ(FileBytes(file), before);
        FileSystem::Instance().ClearFaults();
        // Tried again, it saves.
        Press(*page.Window(), SaveLoadPage::ConfirmSave);
        book.Run();
        EXPECT_EQ(book.GetState(), Notebook::MainPage);
        TextString name;
        ASSERT_TRUE(SaveSlot::ReadName(3, name));
        EXPECT_EQ(name, "Nld");
        station_->EndRun();
        station_->Leave();
        station_ = nullptr;
    }
}

TEST_F(SaveLoadPageTest, AConfirmedLoadEndsTheVisitWithItsGameStateAndBackReturnsToTheList)
{
    ASSERT_EQ(TheGame().SaveGame(SaveSlot::FileName(3).CStr(), "Erste Reise"), 1);
    Notebook& book = OpenBook();
    SaveLoadPage& page = OpenSaveLoad(book);
    Press(*page.Window(), SaveLoadPage::LoadButton);
    book.Run();
    Press(*page.Window(), 108);
    book.Run();
    ASSERT_EQ(page.GetState(), SaveLoadPage::LoadConfirmation);
    EXPECT_EQ(page.Result(), 303);
    // Back: the list again, nothing chosen.
    Press(*page.Window(), SaveLoadPage::CancelLoad);
    book.Run();
    EXPECT_EQ(page.GetState(), SaveLoadPage::LoadList);
    EXPECT_EQ(page.Result(), -1);
    Press(*page.Window(), 108);
    book.Run();
    Press(*page.Window(), SaveLoadPage::ConfirmLoad);
    book.Run();
    EXPECT_EQ(book.GetState(), Notebook::Icon);
    EXPECT_EQ(book.GetSaveLoadPage(), nullptr);
    EXPECT_EQ(station_->ExitFlag(), 1);
    EXPECT_EQ(station_->Result(), 303);
}

TEST_F(SaveLoadPageTest, ClosingTheVisitInTheEditorInstallsTheKeyboardAgain)
{
    Notebook& book = OpenBook();
    EditSlot(book, 0);
    ASSERT_EQ(Keyboard::Instance().Installed(), 0);
    book.CloseAll();
    EXPECT_EQ(book.GetState(), Notebook::Icon);
    EXPECT_EQ(book.GetSaveLoadPage(), nullptr);
    EXPECT_EQ(Keyboard::Instance().Installed(), 1);
}

// --- tasks and the mission information ----------------------------------------------

TEST(TaskPageKinds, TheFirstCharacterGivesTheHeadingAndThreeAreNotPrinted)
{
    struct Case {
        const char* text;
        std::int32_t heading;
        const char* body;
    } const cases[] = {
        {"A: Bring it", 24, "Bring it"}, {"a: x", 24, "x"},  {"M: Fly", 26, "Fly"}, {"m: y", 26, "y"},
        {"T: Look", 25, "Look"},         {"X: z", 25, "z"},  {"", 25, ""},          {"M", 26, ""},
        {"T:", 25, ""},                  {"T: ", 25, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TaskPage::HeadingText(c.text), c.heading) << c.text;
        EXPECT_EQ(TaskPage::Body(c.text), c.body) << c.text;
    }
}

class TaskPageTest : public NotebookPagesTest {
protected:
    TaskPage& OpenTasks(Notebook& book)
    {
        OpenPage(book, Notebook::TaskButton);
        EXPECT_EQ(book.GetState(), Notebook::TaskState);
        return *book.GetTaskPage();
    }
    static bool Enabled(TaskPage& page, std::int32_t id) { return page.Window()->FindWidget(id)->Enabled() != 0; }
    // No task: text 23 alone, neither arrow working, back to the main page.
    void CheckTaskless(Notebook& book);
    void Scroll(Notebook& book, TaskPage& page, std::int32_t id, int times)
    {
        for (int i = 0; i < times; ++i) {
            Press(*page.Window(), id);
            book.Run();
        }
    }
};

TEST_F(TaskPageTest, WithoutRunningTasksTheListFitsAndNeitherArrowWorks)
{
    struct Case {
        const char* what;
        const char* chapter;
        const char* station;
        bool removeTask;
    } const cases[] = {{"the demo chapter's task done", "ch1", "st01", true},
                       {"a chapter that runs none", "ch8", "st04", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Notebook& book = OpenBook(c.chapter, c.station);
        if (c.removeTask)
            TheChapter().RemoveTask(1);
        CheckTaskless(book);
        station_->EndRun();
        station_->Leave();
        station_ = nullptr;
    }
}

void TaskPageTest::CheckTaskless(Notebook& book)
{
    ASSERT_EQ(TheChapter().TaskCount(), 0);
    TaskPage& page = OpenTasks(book);
    // Two headings and their blanks, a blank and text 23.
    EXPECT_EQ(page.ListTotal(), 6);
    EXPECT_EQ(page.LinesPerPage(), 26); // 268 rows of 10
    EXPECT_FALSE(Enabled(page, TaskPage::UpButton));
    EXPECT_FALSE(Enabled(page, TaskPage::DownButton));
    EXPECT_EQ(page.InfoCount(), 0);
    ClearLog();
    Scroll(book, page, TaskPage::DownButton, 1);
    EXPECT_EQ(Played(SoundEffects::Error), 1);
    EXPECT_EQ(page.ListTop(), 0);
    Press(*page.Window(), TaskPage::BackButton);
    book.Run();
    EXPECT_EQ(book.GetState(), Notebook::MainPage);
    EXPECT_EQ(book.GetTaskPage(), nullptr);
}

TEST_F(TaskPageTest, InfoButtonsFollowTheVisibleHeadingAndTheMissionScrollsPastItsText)
{
    // Eight tasks of two lines each (50 characters: more than the 44 of
    // the 264-pixel column); the mission task first. The mission: 20 lines
    // of briefing, no part P, 2 of part S.
    const std::string body = "abcdefghi abcdefghi abcdefghi abcdefghi abcdefghi";
    std::string tasks = "[Task]\n";
    for (int n = 1; n <= 8; ++n)
        tasks += "Task_" + std::to_string(n) + " = " + (n == 1 ? "M: " : "A: ") + body + "\n";
    tasks += "\n[TaskMission]\nTask_1 = m09\n";
    std::string mission = "[Mission]\nDramaturgy = scen09\n\n[B]\n{\n";
    for (int i = 1; i <= 20; ++i)
        mission += "Briefing line " + std::to_string(i) + "\n";
    mission += "}\n[S]\n{\nMines.\nCurrents.\n}\n";
    WriteDosText("dat\\story\\tasks.des", tasks);
    WriteDosText("dat\\mission\\m09.des", mission);
    Notebook& book = OpenBook();
    for (int n = 2; n <= 8; ++n)
        TheChapter().AddTask(n);
    ASSERT_EQ(TheChapter().TaskCount(), 8);
    TaskPage& page = OpenTasks(book);
    EXPECT_EQ(page.ListTotal(), 4 + 8 * (2 + 2));
    ASSERT_EQ(page.InfoCount(), 1);
    EXPECT_EQ(page.InfoMission(0), "m09");
    EXPECT_FALSE(Enabled(page, TaskPage::UpButton));
    EXPECT_TRUE(Enabled(page, TaskPage::DownButton));

    struct Step {
        std::int32_t button;
        int times;
        std::int32_t top;
        std::int32_t infoCount; // the heading is line 4
        int errors;
    } const steps[] = {
        {TaskPage::UpButton, 1, 0, 1, 1},    // at the top: the error effect
        {TaskPage::DownButton, 4, 4, 1, 0},  // the heading on the first line
        {TaskPage::DownButton, 1, 5, 0, 0},  // scrolled away: no button
        {TaskPage::UpButton, 1, 4, 1, 0},    // back: rebuilt
        {TaskPage::DownButton, 3, 7, 0, 0},
        {TaskPage::DownButton, 3, 10, 0, 0}, // the last page (36 - 26)
        {TaskPage::DownButton, 1, 10, 0, 1},
        {TaskPage::UpButton, 3, 7, 0, 0},
        {TaskPage::UpButton, 3, 4, 1, 0},
    };
    for (const Step& step : steps) {
        ClearLog();
        Scroll(book, page, step.button, step.times);
        EXPECT_EQ(page.ListTop(), step.top);
        EXPECT_EQ(page.InfoCount(), step.infoCount) << step.top;
        EXPECT_EQ(Played(SoundEffects::Error), step.errors) << step.top;
    }
    EXPECT_TRUE(Enabled(page, TaskPage::UpButton));

    Press(*page.Window(), TaskPage::FirstInfo);
    book.Run();
    ASSERT_EQ(page.GetState(), TaskPage::MissionInfo);
    EXPECT_EQ(page.MissionTotal(), 20 + 0 + 2 + 10);
    EXPECT_EQ(page.MissionTop(), 0);
    EXPECT_EQ(page.InfoCount(), 0);
    // 32 - 26: six lines further, below the text's end.
    Scroll(book, page, TaskPage::DownButton, 6);
    ClearLog();
    Scroll(book, page, TaskPage::DownButton, 1);
    EXPECT_EQ(page.MissionTop(), 6);
    EXPECT_EQ(Played(SoundEffects::Error), 1);
    EXPECT_FALSE(Enabled(page, TaskPage::DownButton));
    // Back to the list where it was.
    Press(*page.Window(), TaskPage::BackButton);
    book.Run();
    EXPECT_EQ(page.GetState(), TaskPage::List);
    EXPECT_EQ(page.ListTop(), 4);
    EXPECT_EQ(page.InfoCount(), 1);
}

// The task book cut short inside a mission's name on its last line (the
// demo book's "Task_2 = m01" cut to "m"): the INFO that shows the mission
// names the task book and the key, where it named the mission
// "dat\MISSION\m.des" the book never gave. The same name with its line end
// is the book's: its missing mission is named. The whole name without a
// line end (a book edited by hand) shows its mission.
TEST_F(TaskPageTest, AMissionNameCutOnTheTaskBooksLastLineIsNamedWithItsKey)
{
    // Written with CR LF line ends, as the game's files end their lines.
    const std::string whole = fixturegen::DemoTasksText();
    const std::size_t value = whole.find("[TaskMission]\nTask_2 = ") + 23;
    ASSERT_EQ(whole.compare(value, 4, "m01\n"), 0);
    const struct {
        const char* what;
        std::string text;
        const char* console; // empty: the mission is shown
    } cases[] = {
        {"the whole name without a line end", whole.substr(0, value + 3), ""},
        {"the name cut with its line end", whole.substr(0, value + 1) + "\n",
         "FILE OPEN ERROR: dat\\MISSION\\m.des ERRNO: 2\n"},
        {"the name cut", whole.substr(0, value + 1), "FILE KEY ERROR: dat\\story\\tasks.des [TaskMission] Task_2\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteDosText("dat\\story\\tasks.des", c.text);
        Notebook& book = OpenBook();
        TheChapter().AddTask(2);
        TaskPage& page = OpenTasks(book);
        ASSERT_EQ(page.InfoCount(), 1);
        const testsupport::ExitOutcome out = testsupport::RunCapturingExit([&] {
            Press(*page.Window(), TaskPage::FirstInfo);
            book.Run();
        });
        EXPECT_EQ(out.console, c.console);
        EXPECT_EQ(out.exited, c.console[0] != '\0');
        if (out.exited) {
            // The program's end took the game, with its area and the visit.
            station_ = nullptr;
            StartAgain();
            continue;
        }
        EXPECT_EQ(page.GetState(), TaskPage::MissionInfo);
        LeaveVisit();
        station_ = nullptr;
    }
}

TEST_F(TaskPageTest, AMouseClickOnTheInfoButtonOpensTheMissionAndOneOnBackReturns)
{
    // The book opened and the task page reached by mouse clicks too, so
    // that the pointer is over the book when the page and its buttons come.
    EnterStation("ch1", "st01");
    effects_ = std::make_unique<SoundEffects>();
    station_->BeginRun();
    Notebook& book = *station_->GetNotebook();
    TheChapter().AddTask(2); // the mission task, with its INFO button
    platform::Machine::Instance().Kit().Log().SetEnabled(true);
    // A left click 4 pixels inside the button's top-left corner on the
    // screen (the window's place plus the button's); while it is pressed
    // and released the window system's pass and the book's step are taken
    // as the visit takes them (the closed book's step passes none).
    const auto click = [&](FramedWindow* window, std::int32_t id) {
        ASSERT_NE(window, nullptr);
        Widget* widget = window->FindWidget(id);
        ASSERT_NE(widget, nullptr) << id;
        const Rect& r = *widget;
        const int x = window->X1() + r.X1() + 4, y = window->Y1() + r.Y1() + 4;
        ClearLog();
        const double start = Seconds() + 0.05;
        ClickAt(start, x, y);
        while (Seconds() < start + 0.4) {
            WindowSystem::Instance().ProcessEvents();
            book.Run();
            RunFor(0.02);
        }
    };
    click(book.IconWindow(), Notebook::IconButton);
    ASSERT_EQ(book.GetState(), Notebook::MainPage);
    click(book.Window(), Notebook::TaskButton);
    ASSERT_EQ(book.GetState(), Notebook::TaskState);
    TaskPage& page = *book.GetTaskPage();
    ASSERT_EQ(page.InfoCount(), 1);
    click(page.Window(), TaskPage::FirstInfo);
    EXPECT_EQ(book.GetState(), Notebook::TaskState);
    EXPECT_EQ(page.GetState(), TaskPage::MissionInfo);
    EXPECT_EQ(page.InfoCount(), 0);
    EXPECT_EQ(Played(SoundEffects::Click), 1);
    click(page.Window(), TaskPage::BackButton);
    EXPECT_EQ(page.GetState(), TaskPage::List);
    EXPECT_EQ(page.InfoCount(), 1);
    EXPECT_EQ(Played(SoundEffects::Click), 1);
    // Again from the list the click came back to.
    click(page.Window(), TaskPage::FirstInfo);
    EXPECT_EQ(page.GetState(), TaskPage::MissionInfo);
}

// --- the area map -------------------------------------------------------------------

class AreaMapPageTest : public NotebookPagesTest {};

TEST_F(AreaMapPageTest, TheMapIsDrawnOnTheScreenOnlyWhenItsFileHasTheRightSize)
{
    const std::vector<std::uint8_t> map =
        fixturegen::RawPictureFile(fixturegen::AreaMapPictureKind, fixturegen::AreaMapWidth, fixturegen::AreaMapHeight);
    struct Case {
        const char* what;
        int sizeChange; // bytes added to the file; 1 deletes it
        bool shown;
    } const cases[] = {{"the map file", 0, true},
                       {"no file", 1, false},
                       {"a short file", -2, false},
                       {"a long file", 2, false}};
    const char* file = "gfx\\pic\\notebook\\map1.r16";
    // The island's middle and the corner, on the screen at the content's
    // origin (210, 121).
    const std::uint32_t island = desktoptest::Rgb565(fixturegen::RawPicturePixel(fixturegen::AreaMapPictureKind, 150, 140));
    const std::uint32_t corner = desktoptest::Rgb565(fixturegen::RawPicturePixel(fixturegen::AreaMapPictureKind, 1, 1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> bytes = map;
        if (c.sizeChange < 0)
            bytes.resize(bytes.size() - 2);
        else if (c.sizeChange == 2)
            bytes.resize(bytes.size() + 2, 0x55);
        fixturegen::DataSet set;
        set.Add(file, bytes);
        WriteData(set);
        if (c.sizeChange == 1) {
            ASSERT_EQ(File::Delete(file), 0);
        }
        Notebook& book = OpenBook();
        ClearLog();
        OpenPage(book, Notebook::AreaMapButton);
        ASSERT_EQ(book.GetState(), Notebook::AreaMapState);
        AreaMapPage& page = *book.GetAreaMapPage();
        EXPECT_EQ(page.IsOpen(), 1);
        EXPECT_EQ(Played(SoundEffects::AreaMap), c.shown ? 1 : 0);
        EXPECT_EQ(ScreenPixel(210 + 150, 121 + 140) == island, c.shown);
        EXPECT_EQ(ScreenPixel(210 + 1, 121 + 1) == corner, c.shown);
        // A redraw of the window brings the page's background back.
        page.Window()->Redraw();
        EXPECT_NE(ScreenPixel(210 + 150, 121 + 140), island);
        station_->EndRun();
        station_->Leave();
        station_ = nullptr;
    }
}

TEST_F(AreaMapPageTest, ALeftPressClosesTheMapAReleaseOrAMoveDoesNot)
{
    Notebook& book = OpenBook();
    OpenPage(book, Notebook::AreaMapButton);
    AreaMapPage& page = *book.GetAreaMapPage();
    auto* area = static_cast<MouseArea*>(page.Window()->FindWidget(AreaMapPage::AreaId));
    ASSERT_NE(area, nullptr);
    area->LeftUp(10, 10);
    book.Run();
    area->MouseMove(12, 12);
    book.Run();
    area->RightUp(12, 12);
    book.Run();
    EXPECT_EQ(book.GetState(), Notebook::AreaMapState);
    area->LeftDown(12, 12);
    book.Run();
    EXPECT_EQ(book.GetState(), Notebook::MainPage);
    EXPECT_EQ(book.GetAreaMapPage(), nullptr);
}

TEST_F(AreaMapPageTest, TheFileNameHoldsTwoBackslashesInARow)
{
    EXPECT_EQ(AreaMapPage::MapFile("map1"), "gfx\\pic\\\\notebook\\map1.r16");
}

// --- the right button as the back button ------------------------------------------

class RightButtonTest : public NotebookPagesTest {
protected:
    // A right click (pressed, then released 0.1 s later) at the screen
    // point; the book's step is taken while the button is held, so that it
    // waits for the release as a page would.
    void RightClick(Notebook& book, int x, int y)
    {
        RunUntil(ScriptRightClick(x, y));
        book.Run();
        RunFor(0.1);
    }
};

TEST_F(RightButtonTest, ARightClickOnThePageGoesBackWhereThePageHasABackButton)
{
    // In the book, away from its buttons; and outside it, on the station.
    constexpr int InX = 230, InY = 395;
    constexpr int OutX = 60, OutY = 60;
    enum class Page { Main, Quit, Tasks, Mission, Menu, LoadList, SaveList, Editor, LoadConfirm, Map };
    struct Case {
        const char* what;
        Page page;
        bool inside;
        std::int32_t bookState; // after the click
        std::int32_t pageState; // the page's own state, -1 when it is gone
    } const cases[] = {
        {"the main page closes the book", Page::Main, true, Notebook::Icon, -1},
        {"outside the book nothing happens", Page::Main, false, Notebook::MainPage, -1},
        {"the quit confirmation goes back", Page::Quit, true, Notebook::MainPage, -1},
        {"the task list closes", Page::Tasks, true, Notebook::MainPage, -1},
        {"the mission information goes back to the list", Page::Mission, true, Notebook::TaskState, TaskPage::List},
        {"the save and load menu closes", Page::Menu, true, Notebook::MainPage, -1},
        {"the load list goes back to the menu", Page::LoadList, true, Notebook::SaveLoadState, SaveLoadPage::Menu},
        {"the save list goes back to the menu", Page::SaveList, true, Notebook::SaveLoadState, SaveLoadPage::Menu},
        {"the name editor keeps editing", Page::Editor, true, Notebook::SaveLoadState, SaveLoadPage::NameEntry},
        {"the load confirmation waits for its answer", Page::LoadConfirm, true, Notebook::SaveLoadState,
         SaveLoadPage::LoadConfirmation},
        {"the area map closes", Page::Map, true, Notebook::MainPage, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(TheGame().SaveGame(SaveSlot::FileName(3).CStr(), "Erste Reise"), 1);
        Notebook& book = OpenBook();
        TheChapter().AddTask(2); // the mission task, with its INFO button
        switch (c.page) {
        case Page::Main:
            break;
        case Page::Quit:
            OpenPage(book, Notebook::QuitButton);
            break;
        case Page::Tasks:
        case Page::Mission:
            OpenPage(book, Notebook::TaskButton);
            if (c.page == Page::Mission) {
                Press(*book.GetTaskPage()->Window(), TaskPage::FirstInfo);
                book.Run();
                ASSERT_EQ(book.GetTaskPage()->GetState(), TaskPage::MissionInfo);
            }
            break;
        case Page::Map:
            OpenPage(book, Notebook::AreaMapButton);
            break;
        default: {
            OpenPage(book, Notebook::SaveLoadButton);
            SaveLoadPage& page = *book.GetSaveLoadPage();
            auto press = [&](std::int32_t id) {
                Press(*page.Window(), id);
                book.Run();
            };
            if (c.page == Page::LoadList || c.page == Page::LoadConfirm)
                press(SaveLoadPage::LoadButton);
            if (c.page == Page::SaveList || c.page == Page::Editor)
                press(SaveLoadPage::SaveButton);
            if (c.page == Page::Editor || c.page == Page::LoadConfirm)
                press(SaveLoadPage::FirstSlot + 3);
            break;
        }
        }
        const std::int32_t before = book.GetState();
        ClearLog();
        RightClick(book, c.inside ? InX : OutX, c.inside ? InY : OutY);
        EXPECT_EQ(book.GetState(), c.bookState);
        const bool back = book.GetState() != before || c.pageState == TaskPage::List ||
                          (before == Notebook::SaveLoadState && c.pageState == SaveLoadPage::Menu);
        EXPECT_EQ(Played(SoundEffects::Click), back ? 1 : 0);
        std::int32_t pageState = -1;
        if (book.GetState() == Notebook::TaskState)
            pageState = book.GetTaskPage()->GetState();
        else if (book.GetState() == Notebook::SaveLoadState)
            pageState = book.GetSaveLoadPage()->GetState();
        EXPECT_EQ(pageState, c.pageState);
        book.CloseAll();
        station_->EndRun();
        station_->Leave();
        station_ = nullptr;
    }
}

} // namespace
