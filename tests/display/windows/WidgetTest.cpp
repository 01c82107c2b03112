#include "display/windows/Widget.h"

#include "base/devices/Keyboard.h"
#include "display/windows/DragBar.h"
#include "display/windows/LowerButton.h"
#include "display/windows/MouseArea.h"
#include "display/windows/PushButton.h"
#include "display/windows/RegionList.h"
#include "display/windows/RadioButton.h"
#include "display/windows/RaiseButton.h"
#include "display/windows/TextField.h"
#include "display/windows/ToggleButton.h"
#include "tests/display/windows/WindowTest.h"

namespace {

using namespace windowtest;

class WidgetTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        floor = Make<RecordingWindow>(0, 0, 640, 480, 1, 3, Window::StaysBehind);
        window = Make<RecordingWindow>(100, 100, 200, 150, 2, 10);
        System().AddWindow(floor);
        System().AddWindow(window);
    }
    template <class W, class... Args>
    W* Add(Args&&... args)
    {
        W* widget = new W(std::forward<Args>(args)...);
        window->AddWidget(widget);
        return widget;
    }
    void Click(int x, int y)
    {
        Script().Click(In(1000), x, y, 100000);
        Pump(300000);
    }
    std::vector<Widget*> Events() { return TakeEvents(*window); }

    RecordingWindow* floor = nullptr;
    RecordingWindow* window = nullptr;
};

TEST_F(WidgetTest, APushButtonReportsOnceWhenReleasedOverIt)
{
    auto* button = Add<PushButton>(7, 20, 20, "up.img", "down.img");
    EXPECT_EQ(button->Width(), ButtonWidth);
    EXPECT_EQ(ScreenAt(120, 120), UpColour) << "drawn when added";

    Script().MoveTo(In(1000), 125, 124);
    Script().Press(In(1000));
    Pump(100000);
    EXPECT_TRUE(button->IsDown());
    EXPECT_EQ(ScreenAt(120, 120), DownColour);
    EXPECT_TRUE(Events().empty()) << "nothing before the release";
    Script().Release(In(1000));
    Pump(100000);
    EXPECT_EQ(Events(), (std::vector<Widget*>{button}));
    EXPECT_EQ(ScreenAt(120, 120), UpColour);
    Pump(500000);
    EXPECT_TRUE(Events().empty()) << "exactly once";
}

// Press and release handed over in one poll (a click of no length, as a host
// tool makes it; the release comes a hand's shortest press later) reach a
// button that was just put under the resting pointer, and one the pointer
// jumps onto with the click.
TEST_F(WidgetTest, AClickOfNoLengthReachesAButtonJustPutUnderThePointer)
{
    auto* first = Add<PushButton>(7, 20, 20, "up.img", "down.img");
    Click(125, 124);
    ASSERT_EQ(Events(), (std::vector<Widget*>{first}));
    // The page changes under the pointer: the button goes, another comes at
    // the same place and one further down.
    window->RemoveWidget(first);
    delete first;
    auto* under = Add<PushButton>(8, 20, 20, "up.img", "down.img");
    auto* below = Add<PushButton>(9, 20, 80, "up.img", "down.img");
    const std::uint64_t at = In(1000);
    Script().Press(at);
    Script().Release(at);
    Pump(200000);
    EXPECT_EQ(Events(), (std::vector<Widget*>{under}));
    EXPECT_TRUE(under->IsUp());
    const std::uint64_t jump = In(1000);
    Script().Click(jump, 125, 184, 0);
    Pump(200000);
    EXPECT_EQ(Events(), (std::vector<Widget*>{below}));
    EXPECT_TRUE(below->IsUp());
}

TEST_F(WidgetTest, APushButtonPressedAndMovedOffReportsNothing)
{
    auto* button = Add<PushButton>(7, 20, 20, "up.img", "down.img");
    Script().MoveTo(In(1000), 125, 124);
    Script().Press(In(1000));
    Script().MoveTo(In(60000), 160, 160); // off the button, inside the window
    Script().MoveTo(In(120000), 125, 124); // back on it
    Script().Release(In(180000));
    Pump(300000);
    EXPECT_TRUE(Events().empty());
    EXPECT_TRUE(button->IsUp()) << "the press was cancelled";
    EXPECT_EQ(ScreenAt(120, 120), UpColour);
}

TEST_F(WidgetTest, AHeldRepeatButtonReportsAtTheRepeatTimes)
{
    auto* button = Add<PushButton>(7, 20, 20, "up.img", "down.img");
    button->SetRepeat(1);
    Script().MoveTo(In(1000), 125, 124);
    Script().Press(In(1000));
    Script().Release(In(1000 + 1050000));
    std::vector<std::uint64_t> reports;
    const std::uint64_t end = Machine().Now() + 1300000;
    while (Machine().Now() < end) {
        Machine().RunFor(1000);
        System().ProcessEvents();
        for (Widget* w : Events()) {
            EXPECT_EQ(w, button);
            reports.push_back(Machine().Now());
        }
    }
    const auto down = std::find(window->log.begin(), window->log.end(), "leftdown 25,24");
    ASSERT_NE(down, window->log.end());
    const std::uint64_t pressed = window->times[static_cast<std::size_t>(down - window->log.begin())];
    // 0.5 s after the press, then every 0.2 s, then once more at the release
    // (within a pass of 20 ms).
    ASSERT_EQ(reports.size(), 4u);
    // Each repeat comes at the first pass after its delay ran out, and the
    // next delay counts from that pass.
    std::uint64_t from = pressed;
    for (int i = 0; i < 3; ++i) {
        const std::uint64_t delay = i == 0 ? 500000 : 200000;
        EXPECT_GE(reports[i] - from, delay) << "repeat " << i;
        EXPECT_LE(reports[i] - from, delay + 25000) << "repeat " << i;
        from = reports[i];
    }
    EXPECT_GE(reports[3] - pressed, 1040000u);

    // Without repeat: one report at the release only.
    button->SetRepeat(0);
    Script().Press(In(1000));
    Script().Release(In(1000 + 1050000));
    Pump(1200000);
    EXPECT_EQ(Events().size(), 1u);
}

TEST_F(WidgetTest, ADisabledPushButtonIsDitheredAndIgnoresTheMouse)
{
    auto* button = Add<PushButton>(7, 20, 20, "up.img", "down.img");
    button->Disable();
    Canvas& canvas = window->GetCanvas();
    EXPECT_EQ(canvas.Origin()[20 * canvas.Pitch() + 21], 0) << "odd offsets in colour 0";
    EXPECT_EQ(canvas.Origin()[20 * canvas.Pitch() + 20], UpColour);
    EXPECT_EQ(ScreenAt(121, 120), 0);
    Click(125, 124);
    EXPECT_TRUE(Events().empty());
    EXPECT_TRUE(button->IsUp());
    button->Enable();
    EXPECT_EQ(ScreenAt(121, 120), UpColour);
    Click(125, 124);
    EXPECT_EQ(Events().size(), 1u);
}

TEST_F(WidgetTest, RadioButtonsSelectOnePerGroup)
{
    auto* a = Add<RadioButton>(1, 20, 20, "up.img", "down.img", 1, 0);
    auto* b = Add<RadioButton>(2, 40, 20, "up.img", "down.img", 1, 1);
    auto* c = Add<RadioButton>(3, 60, 20, "up.img", "down.img", 1, 0);
    auto* other = Add<RadioButton>(4, 80, 20, "up.img", "down.img", 2, 1);
    EXPECT_TRUE(b->IsDown());
    EXPECT_EQ(ScreenAt(140, 120), DownColour);

    Click(125, 124); // a
    EXPECT_EQ(Events(), (std::vector<Widget*>{a}));
    EXPECT_TRUE(a->IsDown());
    EXPECT_TRUE(b->IsUp());
    EXPECT_TRUE(c->IsUp());
    EXPECT_TRUE(other->IsDown()) << "another group is left alone";
    EXPECT_EQ(ScreenAt(120, 120), DownColour);
    EXPECT_EQ(ScreenAt(140, 120), UpColour);

    Click(125, 124); // the selected one again
    EXPECT_TRUE(Events().empty());
    EXPECT_TRUE(a->IsDown());

    c->SetDown(); // selects
    EXPECT_TRUE(a->IsUp());
    EXPECT_TRUE(c->IsDown());
    EXPECT_TRUE(Events().empty()) << "selecting by the owner reports nothing";
}

TEST_F(WidgetTest, AToggleButtonFlipsAndReportsOnEveryPress)
{
    auto* toggle = Add<ToggleButton>(5, 20, 20, "up.img", "down.img");
    Click(125, 124);
    EXPECT_EQ(Events(), (std::vector<Widget*>{toggle}));
    EXPECT_TRUE(toggle->IsDown());
    EXPECT_EQ(ScreenAt(120, 120), DownColour);
    Click(125, 124);
    EXPECT_EQ(Events(), (std::vector<Widget*>{toggle}));
    EXPECT_TRUE(toggle->IsUp());
}

TEST_F(WidgetTest, ADragBarMovesItsWindowAlsoOutsideIt)
{
    auto* other = Make<RecordingWindow>(400, 300, 100, 100, 3, 11);
    System().AddWindow(other);
    window->Raise();
    auto* bar = Add<DragBar>(8, 0, 0, "bar.img", "grab.img");
    EXPECT_EQ(bar->Width(), BarWidth);
    other->log.clear();
    // Grab the bar at (10, 2) and drag through the other window to a place
    // where the bar's point ends at (460, 350).
    Script().Drag(In(1000), 110, 102, 460, 352, 300000, 15);
    Pump(500000);
    EXPECT_EQ(window->X1(), 450);
    EXPECT_EQ(window->Y1(), 350);
    EXPECT_EQ(window->Regions().X1(), 450);
    EXPECT_TRUE(bar->IsUp());
    EXPECT_EQ(std::count_if(other->log.begin(), other->log.end(),
                            [](const std::string& s) { return s.rfind("enter", 0) == 0; }),
              0)
        << "the dragged window kept the mouse";
    EXPECT_TRUE(Events().empty()) << "a drag bar never reports";
    ExpectScreenMatchesTheStack("after the drag");
}

TEST_F(WidgetTest, AMouseAreaRecordsRawEventsAndStopsAtSixtyFour)
{
    auto* area = Add<MouseArea>(9, 10, 10, 50, 50);
    Script().MoveTo(In(1000), 115, 115);
    Script().MoveTo(In(40000), 120, 118);
    Script().Press(In(80000));
    Script().Release(In(120000));
    Script().Press(In(160000), platform::HostMouse::RightButton);
    Script().Release(In(200000), platform::HostMouse::RightButton);
    Script().MoveTo(In(240000), 180, 180); // off the area
    Pump(400000); // the releases come a hand's shortest press after the presses
    struct Record {
        int code, x, y;
    };
    const Record expected[] = {{MouseArea::Enter, 5, 5},       {MouseArea::Move, 5, 5}, {MouseArea::Move, 10, 8},
                               {MouseArea::LeftDownCode, 10, 8}, {MouseArea::LeftUpCode, 10, 8},
                               {MouseArea::RightDownCode, 10, 8}, {MouseArea::RightUpCode, 10, 8},
                               {MouseArea::Leave, 70, 70}};
    EXPECT_EQ(Events().size(), 8u);
    for (const Record& r : expected) {
        EXPECT_EQ(area->GetEvent(), r.code);
        EXPECT_EQ(area->GetX(), r.x);
        EXPECT_EQ(area->GetY(), r.y);
    }
    EXPECT_EQ(area->GetEvent(), 0);
    EXPECT_EQ(area->GetX(), 70) << "the current record stays";

    // An owner that does not read: 64 records, then nothing.
    for (int i = 0; i < 80; ++i)
        Script().MoveTo(In(1000 + 25000 * static_cast<std::uint64_t>(i)), 115 + (i % 20), 115);
    Pump(2100000);
    EXPECT_EQ(area->Waiting(), 64u);
    EXPECT_EQ(Events().size(), 64u);
}

TEST_F(WidgetTest, RaiseAndLowerButtonsRestackTheirWindow)
{
    auto* front = Make<RecordingWindow>(150, 150, 200, 150, 3, 11);
    System().AddWindow(front);
    auto* raise = Add<RaiseButton>(1, 10, 10, "up.img", "down.img");
    auto* lower = Add<LowerButton>(2, 30, 10, "up.img", "down.img");
    EXPECT_EQ(System().Windows().FirstNode(), front);
    Click(115, 114);
    EXPECT_EQ(System().Windows().FirstNode(), window);
    EXPECT_TRUE(raise->IsUp());
    ExpectScreenMatchesTheStack("raised");
    Click(135, 114);
    EXPECT_EQ(System().Windows().FirstNode(), front);
    EXPECT_EQ(System().Windows().LastNode(), floor) << "lowered in front of the backdrop";
    EXPECT_TRUE(lower->IsUp());
    EXPECT_TRUE(Events().empty());
    ExpectScreenMatchesTheStack("lowered");
}

TEST_F(WidgetTest, ATextFieldIsEditedByKeysWhileThePointerRestsOnIt)
{
    Keyboard& keyboard = Keyboard::Instance();
    keyboard.Install();
    auto* field = Add<TextField>(6, 20, 60, 100, 10, TextString("ab"), "edit.fnt", 5);
    Click(130, 165);
    ASSERT_EQ(field->Editing(), 1);
    EXPECT_EQ(keyboard.Installed(), 0) << "keys come through the console while editing";

    auto& headless = testsupport::Headless();
    headless.ScriptKeyBytes(In(1000), {0xE0, 0x4F, 0xE0, 0xCF}); // End
    Pump(60000);
    // The caret stands after "ab": 4 + 5 pixels of the block font, less one.
    const int caret = fixturegen::BlockGlyphWidth('a') + fixturegen::BlockGlyphWidth('b') - 1;
    EXPECT_EQ(ScreenAt(120 + caret, 160), TextField::CaretColour);

    const std::vector<std::uint8_t> keys = {
        0x2E, 0xAE,             // c: "abc"
        0xE0, 0x4B, 0xE0, 0xCB, // Left
        0x0E, 0x8E,             // Backspace: "ac", the caret after "a"
        0xE0, 0x53, 0xE0, 0xD3, // Delete: "a"
        0xE0, 0x47, 0xE0, 0xC7, // Home
        0x2D, 0xAD, 0x15, 0x95, 0x2C, 0xAC, 0x11, 0x91, // x y z w: "xyzwa" (five)
        0x2F, 0xAF,             // v: beyond the maximum length
        0x0E, 0x8E, 0x0E, 0x8E, // two Backspaces: "xya"
        0x1C, 0x9C,             // Enter
    };
    headless.ScriptKeyBytes(In(1000), keys);
    Pump(1000000);
    EXPECT_EQ(std::string(field->Text().View()), "xya");
    EXPECT_EQ(Events(), (std::vector<Widget*>{field}));
    EXPECT_EQ(field->Editing(), 0);
    EXPECT_EQ(keyboard.Installed(), 1) << "the handler is back";
    EXPECT_NE(ScreenAt(120 + caret, 160), TextField::CaretColour);

    // Editing again and leaving with the pointer ends it without a report;
    // the keys typed afterwards do not reach the field.
    Click(130, 165);
    ASSERT_EQ(field->Editing(), 1);
    Script().MoveTo(In(1000), 250, 200);
    Pump(60000);
    EXPECT_EQ(field->Editing(), 0);
    headless.ScriptKeyBytes(In(1000), {0x2E, 0xAE, 0x1C, 0x9C});
    Pump(200000);
    EXPECT_EQ(std::string(field->Text().View()), "xya");
    EXPECT_TRUE(Events().empty());

    field->Clear();
    EXPECT_EQ(field->Text().Length(), 0);
}

TEST_F(WidgetTest, AWindowDestroyedWhileItsFieldEditsGivesTheKeyboardBack)
{
    Keyboard& keyboard = Keyboard::Instance();
    keyboard.Install();
    auto* notes = new RecordingWindow(350, 300, 200, 50, 3, 12);
    System().AddWindow(notes);
    auto* field = new TextField(6, 10, 10, 100, 10, TextString(""), "edit.fnt", 5);
    notes->AddWidget(field);
    Click(380, 315);
    ASSERT_EQ(field->Editing(), 1);
    ASSERT_EQ(System().HoveredWindow(), notes);
    ASSERT_EQ(keyboard.Installed(), 0);
    // The owner throws the open window away: it leaves the window system,
    // the field goes with it and the game's keyboard handler comes back.
    delete notes;
    EXPECT_EQ(System().HoveredWindow(), nullptr);
    EXPECT_EQ(System().WindowAt(380, 315), floor);
    EXPECT_EQ(System().RegionLists().Count(), 2u);
    EXPECT_EQ(keyboard.Installed(), 1);
    Click(390, 320); // the pump goes on with the window below
    EXPECT_EQ(System().HoveredWindow(), floor);
}

TEST_F(WidgetTest, WidgetsComeAndGoWithTheirWindow)
{
    auto* a = Add<PushButton>(1, 20, 20, "up.img", "down.img");
    auto* b = Add<PushButton>(2, 20, 20, "down.img", "up.img"); // on top of a
    EXPECT_EQ(window->WidgetAt(25, 25), b) << "newest first";
    EXPECT_EQ(window->FindWidget(1), a);
    EXPECT_EQ(window->RemoveWidgetById(2), b);
    EXPECT_EQ(b->GetWindow(), nullptr);
    EXPECT_EQ(window->WidgetAt(25, 25), a);
    delete b;
    std::int32_t x = 0, y = 0;
    EXPECT_EQ(a->HitTest(125, 126, x, y), 1);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 6);
    EXPECT_EQ(a->HitTest(135, 126, x, y), 0);
    // Without images a push button has size 1 x 1 and draws nothing.
    auto* bare = Add<PushButton>(3, 0, 0, "", "down.img");
    EXPECT_EQ(bare->Width(), 1);
    EXPECT_EQ(bare->UpImage(), nullptr);
}

} // namespace
