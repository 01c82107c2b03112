// The screen places (x, y pixels of the 640 x 480 screen) where the demo
// set's road clicks: the whole game's road (tests/runner/GameRun.h,
// DemoRoad) and the tests that walk a part of it. They follow from the
// layout of the demo data written here (the stations' and rooms' labels
// and persons, StoryData.h; the rooms' and conversations' windows,
// VisitData.h; the depot's buttons, DepotData.h) and from that of the
// screens the program draws over it (the title's menus, the notebook's
// book, the autopilot monitor). A click at a place does what its name
// says on the screen the road shows at that point.
#pragma once

namespace fixturegen {

struct ScreenPlace {
    int x;
    int y;
};

namespace place {

// The title screen's menus: buttons centred on x 320, clicked in their
// middle (their top, as the title screen lays them out, and half the
// font's height: the large font's 15 rows, the medium's 13).
constexpr ScreenPlace LargeTitleButton(int top)
{
    return {320, top + 7};
}
constexpr ScreenPlace MediumTitleButton(int top)
{
    return {320, top + 6};
}
inline constexpr ScreenPlace TitleNewGame = LargeTitleButton(288);
inline constexpr ScreenPlace TitleTraining = LargeTitleButton(328);
inline constexpr ScreenPlace TitleQuit = LargeTitleButton(408);
// The training menu's first mission, and that mission's start.
inline constexpr ScreenPlace TrainingFirstMission = MediumTitleButton(282);
inline constexpr ScreenPlace TrainingStart = LargeTitleButton(359);

// The station maps' room labels: the first room's (its arrow at (200, 190))
// is Nereus's "Bar" and Triton's "Office"; the second room's (at (400, 200))
// is Nereus's "Dock", Triton's "Depot" and Okeanos's "Lab".
inline constexpr ScreenPlace FirstRoomLabel = {220, 196};
inline constexpr ScreenPlace SecondRoomLabel = {420, 192};
// Okeanos's first room, "Dock", and Triton's third, "Dock" (in the lower
// left of the map).
inline constexpr ScreenPlace OkeanosDockLabel = {223, 197};
inline constexpr ScreenPlace TritonDockLabel = {95, 333};

// Nereus's dock: the dock man's label, the window's exit button and
// "Departure". A right click on the bar's window leaves the bar.
inline constexpr ScreenPlace NereusDockMan = {330, 193};
inline constexpr ScreenPlace NereusDockExit = {195, 71};
inline constexpr ScreenPlace NereusDeparture = {437, 273};
inline constexpr ScreenPlace NereusBarWindow = {200, 200};
// Mira, the second person of Nereus's bar.
inline constexpr ScreenPlace Mira = {318, 248};
// A first room's person: Triton's officer in the office, Okeanos's captain
// in its dock.
inline constexpr ScreenPlace FirstRoomPerson = {214, 248};
// Triton's office (its window at the screen's left margin): its exit
// button. Triton's depot and Okeanos's lab: their windows' exit button.
inline constexpr ScreenPlace OfficeExit = {21, 73};
inline constexpr ScreenPlace SecondRoomExit = {198, 71};
// The weapon man in Triton's depot; "Departure" in Triton's dock.
inline constexpr ScreenPlace WeaponMan = {385, 184};
inline constexpr ScreenPlace TritonDeparture = {290, 409};
// Dr. Vela in Okeanos's lab.
inline constexpr ScreenPlace Vela = {385, 244};

// The conversations' first answer, which the continue mark replaces in the
// same place: below Nereus's dock (the dock hand's), below a first room
// (the window at the screen's left, from y 320: Mira's, Triton's guard's
// and officer's, Okeanos's captain's), below Okeanos's lab (Dr. Vela's)
// and over the notebook's book (the area's news, the harbour's message).
inline constexpr ScreenPlace DockHandAnswer = {270, 398};
inline constexpr ScreenPlace FirstRoomAnswer = {95, 402};
inline constexpr ScreenPlace VelaAnswer = {300, 399};
inline constexpr ScreenPlace BookAnswer = {250, 247};

// The depot's screen: the turn button (the ship's mountings in turn), the
// third thing offered (the gun 3076 at Nereus), buy, the repair panel's
// button, its repair all; a right click there leaves the depot.
inline constexpr ScreenPlace DepotTurn = {371, 317};
inline constexpr ScreenPlace DepotThirdOffer = {241, 86};
inline constexpr ScreenPlace DepotBuy = {574, 317};
inline constexpr ScreenPlace DepotRepairPanel = {371, 149};
inline constexpr ScreenPlace DepotRepairAll = {279, 258};
inline constexpr ScreenPlace DepotScreen = {300, 250};

// The notebook's icon, in the screen's lower right.
inline constexpr ScreenPlace NotebookIcon = {602, 448};

// The notebook's book: its window at (210, 121), its pages' text lines 10
// rows apart (the pages' font's line height), a button on the line of its
// caption. A button is clicked on x 362, 5 rows into its line, a save or
// load slot 4 rows into it: the mouse reports the point plus the pointer's
// hot spot (3, 4), which is still on the line.
inline constexpr int BookX = 362, BookTop = 121, BookLineRows = 10;
constexpr ScreenPlace BookLine(int line, int into = 5)
{
    return {BookX, BookTop + BookLineRows * line + into};
}
constexpr ScreenPlace BookSlotLine(int line)
{
    return BookLine(line, 4);
}
// The main page: the tasks (line 9), save and load (11), the options (13)
// and quit (21), and the quit's confirmation (10).
inline constexpr ScreenPlace BookTasks = BookLine(9);
inline constexpr ScreenPlace BookSaveLoad = BookLine(11);
inline constexpr ScreenPlace BookOptions = BookLine(13);
inline constexpr ScreenPlace BookQuit = BookLine(21);
inline constexpr ScreenPlace BookConfirmQuit = BookLine(10);
// The save and load menu: load (line 7) and save (9); the save list's
// slots 3 and 4, the load list's first named slot and the load's
// confirmation.
inline constexpr ScreenPlace BookMenuLoad = BookLine(7);
inline constexpr ScreenPlace BookMenuSave = BookLine(9);
inline constexpr ScreenPlace BookSaveSlot3 = BookSlotLine(8);
inline constexpr ScreenPlace BookSaveSlot4 = BookSlotLine(9);
inline constexpr ScreenPlace BookLoadFirst = BookSlotLine(5);
inline constexpr ScreenPlace BookConfirmLoad = BookLine(12);
// The options' menu: the film archive (line 17).
inline constexpr ScreenPlace BookArchive = BookLine(17);
// The tasks page: the INFO of the first task's mission.
inline constexpr ScreenPlace BookTaskInfo = {262, 166};
// On the book's page, below the buttons: a right click goes back a page
// (from the main page it closes the book). Further left, and lower.
inline constexpr ScreenPlace BookPage = {362, 300};
inline constexpr ScreenPlace BookPageLeft = {300, 300};
inline constexpr ScreenPlace BookPageLow = {300, 380};

// The autopilot monitor's destinations: its first station, Triton on
// Nereus's monitor and Nereus on Triton's (while Okeanos is closed); the
// Canyon mission on Triton's.
inline constexpr ScreenPlace MonitorTriton = {320, 147};
inline constexpr ScreenPlace MonitorNereus = MonitorTriton;
inline constexpr ScreenPlace MonitorCanyon = {320, 180};

} // namespace place

} // namespace fixturegen
