/*
 * Builds the demo's story data as text and pictures: one chapter, a task list, one area with three
 * stations and their rooms, eleven dialogues (each a description, a sentence file and a dialogue
 * tree), one mission, twelve arrow pictures and two monitor pictures, all added by AddStoryData.
 * Every name is made by DemoStationName and DemoRoomName, so the area, station and room texts name
 * exactly the files AddStoryData writes. The chapter lists the first ten of DemoDialogues as
 * pending, which leaves officer2 to be added in play. AddStoryVariants adds a second chapter set
 * in area9 and a chapter that chains two notebook dialogues.
 */
#include "tools/fixturegen/StoryData.h"

#include "tools/fixturegen/DepotData.h"
#include "tools/fixturegen/DesktopData.h"
#include "tools/fixturegen/DialogueFixtures.h"
#include "tools/fixturegen/DisplayFixtures.h"
#include "tools/fixturegen/VisitData.h"

namespace fixturegen {

namespace {

// Calls colour once per pixel, row by row, and passes the size so the colour can depend on the
// edges. The lambdas below have no captures, so they convert to this function pointer.
Picture8 Filled(int32_t width, int32_t height, uint8_t (*colour)(int32_t, int32_t, int32_t, int32_t))
{
    Picture8 p{width, height, {}};
    p.pixels.resize(static_cast<size_t>(width) * height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            p.pixels[static_cast<size_t>(y) * width + x] = colour(x, y, width, height);
    return p;
}

// The monitor's picture colours: 10..245 (the GUI colours stay free).
std::vector<uint8_t> MonitorRgb()
{
    // The values rise with the index: index 0 is (20, 60, 90) and index 255 is (83, 187, 175).
    std::vector<uint8_t> rgb(768, 0);
    for (int i = 0; i < 256; ++i) {
        rgb[3 * i] = static_cast<uint8_t>(20 + i / 4);
        rgb[3 * i + 1] = static_cast<uint8_t>(60 + i / 2);
        rgb[3 * i + 2] = static_cast<uint8_t>(90 + i / 3);
    }
    return rgb;
}

// Appended unchanged to every chapter text in this file, so each chapter starts with the same
// ship.
const char* const kShipBlock = "[Ship]\n"
                               "type = 2049\n"
                               "\n"
                               "[ShipMounting0]\n"
                               "side = 0\n"
                               "type = 3\n"
                               "armor = 5121\n"
                               "sensor = 6146\n"
                               "buzzer0 = 0\n"
                               "\n"
                               "[ShipMounting1]\n"
                               "side = 0\n"
                               "type = 4\n"
                               "engine = 4098\n"
                               "\n"
                               "[ShipMounting2]\n"
                               "side = 1\n"
                               "type = 1\n"
                               "model = 3074\n"
                               "\n"
                               "[ShipMounting3]\n"
                               "side = 1\n"
                               "type = 0\n"
                               "model = 1026\n"
                               "torpedo0 = 5\n"
                               "torpedo1 = 5\n"
                               "\n"
                               "[Defect]\n"
                               "Gun = 1.000000\n"
                               "ToMa = 1.000000\n"
                               "FArm = 1.000000\n"
                               "LArm = 1.000000\n"
                               "RArm = 1.000000\n"
                               "BArm = 1.000000\n"
                               "Tur1 = 1.000000\n"
                               "Tur2 = 1.000000\n";

} // namespace

const std::vector<DemoDialogue>& DemoDialogues()
{
    // Built once, on the first call, and returned by reference. The order matters: DemoChapterText
    // takes the first ten entries by index.
    static const std::vector<DemoDialogue> dialogues = {
        {"barkeep", "SMALLTALK", "Barkeeper", "M", "1/1/1/1",
         "[Message1]\nId = 1001\nType = credit\nAmount = 100\n", 1001, 99991},
        {"mira", "STORY", "Mira", "F", "1/1/1/2",
         "[Message1]\nId = 1002\nType = mission2station\nMission = m01\nStation = 2\n\n"
         "[Message2]\nId = 1002\nType = addtask\nTaskCode = 2\n\n"
         "[Message3]\nId = 1002\nType = addperson\nName = officer2\n",
         1002, 99991},
        {"officer", "STORY", "Officer", "M", "1/2/1/1",
         "[Message1]\nId = 1003\nType = enablestation\nStation = 3\n\n"
         "[PreCondition1]\nType = MISSION\nName = m01\n",
         1003, 99991},
        {"dockhand", "SMALLTALK", "Dock hand", "any", "1/1/2/20",
         "[Message1]\nId = 1004\nType = subtask\nTaskCode = 1\n", 1004, 99991},
        {"clerk", "SMALLTALK", "Clerk", "F", "1/2/1/1",
         "[Message1]\nId = 1005\nType = credit\nAmount = -9999\n\n"
         "[PreCondition1]\nType = NUMOFSMALLTALK\nAmount = 1\n",
         1005, 99991},
        {"vela", "STORY", "Dr. Vela", "F", "1/3/2/1",
         "[Message1]\nId = 1006\nType = boat\nboat = 2\n", 1006, 99991},
        // The notebook's message of the area, once the first mission is
        // flown: before that a visit of area 1 shows no book by itself.
        {"news", "STORY", "News", "any", "1/0/0/99",
         "[Message1]\nId = 1007\nType = replaceapproachmovie\nStation = 3\nName = d05\n\n"
         "[PreCondition1]\nType = MISSION\nName = m01\n",
         1007, 99991},
        {"guard", "STORY", "Guard", "M", "1/2/1/20",
         "[Message1]\nId = 1008\nType = disablestation\nStation = 1\n", 1008, 99991},
        {"gossip", "SUPERSMALLTALK", "Gossip", "F", "1/1/1/1",
         "[Message1]\nId = 1009\nType = credit\nAmount = 1\n", 1009, 99991},
        {"captain", "STORY", "Captain", "M", "1/3/1/20",
         "[Message1]\nId = 1010\nType = chapter\nChapterCode = 2\n\n"
         "[PreCondition1]\nType = MISSION\nName = m02\n",
         1010, 99991},
        // Not pending at the start: Mira's conversation adds it.
        {"officer2", "STORY", "Officer", "M", "1/2/1/1",
         "[Message1]\nId = 1011\nType = mission2area\nMission = m01\n", 1011, 99991},
    };
    return dialogues;
}

std::string DialogueDescriptionText(const DemoDialogue& d)
{
    // The person section comes first, then a blank line, then d.sections verbatim, so sections
    // must already be complete section text.
    return "[Person]\nType = " + d.type + "\nName = " + d.person + "\nSex = " + d.sex + "\nPosition = " +
           d.position + "\n\n" + d.sections;
}

std::string DemoSentenceFile(const DemoDialogue& d)
{
    // Sentence 1 is the person's line and sentence 2 is the "Goodbye." that the tree's only option
    // shows.
    return SentenceFile({{1, d.person + " speaks."}, {2, "Goodbye."}});
}

std::vector<uint8_t> DemoDialogueTree(const DemoDialogue& d)
{
    // One node, id 1, with a single option: it shows sentence 2, sets d.flag and ends the
    // conversation.
    NodeFields node;
    node.id = 1;
    node.options[0].text = 2;
    node.options[0].setFlag = d.flag;
    // A negative target t ends the conversation with the end code -t - 10.
    node.options[0].target = -d.endCode - 10;
    return DialogueFile({node});
}

std::string DemoChapterText()
{
    // The header fixes the start: area1 at st01. The pending list that follows is filled by the
    // loop below.
    std::string text = "[Chapter]\nCode = 1\nArea = area1\nStartStation = st01\n\n[PendingDialogues]\n";
    // The loop reads indices 0..9, so DemoDialogues needs at least ten entries. The eleventh,
    // officer2, is left out, as its own comment requires.
    for (int i = 0; i < 10; ++i)
        text += "Dialogue" + std::to_string(i + 1) + " = " + DemoDialogues()[static_cast<size_t>(i)].name + "\n";
    text += "\n[LockedPositions]\nPosition1 = 1/3/2/2\n\n"
            "[SuccessMissions]\nClearMissions = yes\n\n"
            "[RunningTasks]\nClearTasks = yes\nTask1 = 1\n\n"
            "[Statistics]\nNumOfSmallTalksSinceLastStory = 0\n\n"
            "[MessageBoard]\nClearBoard = yes\n\n"
            "[DisabledStations]\nStation0 = 3\n\n"
            "[Global]\nCredit = 5000\n\n"
            "[Area1]\nMission1 = m01\n\n";
    // The ship block closes the chapter, after the area's mission list.
    text += kShipBlock;
    return text;
}

std::string DemoTasksText()
{
    // Each text starts with its kind and two characters that are not
    // printed: T a task, M a mission task, A an assignment.
    return "[Task]\nTask_1 = T: Look for work in Nereus.\nTask_2 = M: Fly the mission to the wreck field.\n"
           "Task_3 = A: Report to the harbour master of Triton.\n\n"
           "[TaskMission]\nTask_2 = m01\n\n"
           "[LocalTask_1]\nTask1 = 1\n";
}

std::string DemoAreaText()
{
    // Stations 1..3 are named through DemoStationName, the same names AddStoryData uses for the
    // station files.
    std::string text = "[Area]\nCode = 1\n\n[Map]\nName = map1\n";
    for (int n = 1; n <= 3; ++n)
        text += "\n[Station" + std::to_string(n) + "]\nName = " + DemoStationName(n) + "\n";
    return text;
}

std::string DemoStationName(int n)
{
    // Only single-digit n give the "st0n" form: 1 gives "st01", while 10 would give "st010".
    return "st0" + std::to_string(n);
}

std::string DemoRoomName(int n, int m)
{
    // Station and room are each zero-prefixed: (2, 3) gives "r0203".
    return "r0" + std::to_string(n) + "0" + std::to_string(m);
}

std::string DemoStationTitle(int n)
{
    static const char* const titles[] = {"Nereus", "Triton", "Okeanos"};
    // The index wraps every three stations: n = 4 would give "Nereus" again. n must be at least 1.
    return titles[(n - 1) % 3];
}

int DemoRoomCount(int n)
{
    // Station 2 has three rooms and the others two. DemoStationText, DemoRoomText's callers and
    // AddStoryData all loop up to this count.
    return n == 2 ? 3 : 2;
}

std::string DemoStationText(int n)
{
    static const char* const rooms[3][3] = {{"Bar", "Dock", ""}, {"Office", "Depot", "Dock"}, {"Dock", "Lab", ""}};
    // The line under the station's name on its screen.
    static const char* const descriptions[3] = {"Trading post on the shelf edge", "Harbour and garrison of the area",
                                                "Research station in the deep"};
    // The map point moves with n: station 2 sits at X 220, Y 120. In the room loop that follows,
    // room m's X is 200 m, except room 3 at 120, and its Y is 190, 200 or 340; its label comes
    // from the rooms table, row n - 1.
    std::string text = "[Station]\nBackGround = " + DemoStationName(n) + "\nSound = b02\nName = " +
                       DemoStationTitle(n) + "\nDescription = " + descriptions[(n - 1) % 3] +
                       "\nApproachMovie = a0" + std::to_string(n) + "\nSFV = sfv0" +
                       std::to_string(n) + "\n\n[Map]\nArrow = TopLeft\nX = " + std::to_string(100 + 60 * n) +
                       "\nY = " + std::to_string(80 + 20 * n) + "\n";
    // Station 1 has a film: a wave in the lower right of its map.
    if (n == 1)
        text += "\n[MiniMovie1]\nName = wave\nX1 = 500\nY1 = 380\nType = LOOP\n";
    // Rooms 1 and 2 left of the middle of the map, a little above it;
    // Triton's dock, its third room, in the lower left. Their labels' boxes
    // (from y 190, 186 and 326) place the rooms' windows (VisitData.h,
    // RoomPictureHeight) under the station's name and description, with
    // room for a conversation's window below rooms 1 and 2.
    for (int m = 1; m <= DemoRoomCount(n); ++m)
        text += "\n[Room" + std::to_string(m) + "]\nRoom = " + DemoRoomName(n, m) + "\nArrow = " +
                (m == 1 ? "BottomRight" : m == 2 ? "TopRight" : "TopLeft") + "\nX = " +
                std::to_string(m == 3 ? 120 : 200 * m) + "\nY = " + std::to_string(m == 1 ? 190 : m == 2 ? 200 : 340) +
                "\nName = " + rooms[n - 1][m - 1] + "\n";
    // Every station text ends with its depot part from DemoDepotText.
    return text + DemoDepotText(n);
}

std::string DemoRoomText(int n, int m)
{
    // Station 1: bar (two persons) and dock with a dock man; station 2:
    // office (one person), weapon depot and dock; station 3: dock and lab
    // (two persons).
    const bool dock = (n == 1 && m == 2) || (n == 2 && m == 3) || (n == 3 && m == 1);
    // Each station has exactly one dock room, at (1, 2), (2, 3) or (3, 1), and only room (2, 2) is
    // a depot.
    const bool depot = n == 2 && m == 2;
    // Dock is tested before depot. Since no room is both, the choice only matters for "NORM",
    // which goes to every other room.
    const char* type = dock ? "DOCK" : depot ? "WEAPONDEPOT" : "NORM";
    std::string text = "[Room]\nBackGround = " + DemoRoomName(n, m) + "\nSound = room" + std::to_string(n) +
                       "\nVolume = 80\nType = " + type + "\n";
    // A dock's first film is its departure film; the bar has a glass that
    // sparkles.
    if (dock)
        text += "\n[MiniMovie1]\nName = depart\nX1 = 20\nY1 = 20\nType = ONESHOT\n";
    // The bar is never a dock, so its MiniMovie1 cannot clash with the departure film's section.
    if (n == 1 && m == 1)
        text += "\n[MiniMovie1]\nName = glass\nX1 = 40\nY1 = 170\nType = LOOP\n";
    // Only the plain rooms hold persons: the Office at station 2 holds one, the Bar at station 1
    // and the Lab at station 3 hold two each. Person p stands at X 120 + 100 p (220, 320), and the
    // first is male.
    int persons = 0;
    if (!dock && !depot)
        persons = n == 2 ? 1 : 2;
    for (int p = 1; p <= persons; ++p)
        text += "\n[Person" + std::to_string(p) + "]\nSex = " + (p == 1 ? "m" : "f") +
                "\nArrow = BottomLeft\nX = " + std::to_string(120 + 100 * p) + "\nY = 160\n";
    // Every dock gets a departure point, but only station 1's dock gets a dock man.
    if (dock) {
        text += "\n[Dock]\nArrow = TopLeft\nX = 300\nY = 200\nName = Departure\nSound = dock\nVolume = 100\n"
                "Rate = 0\n";
        if (n == 1)
            text += "\n[DockMan]\nArrow = TopRight\nX = 100\nY = 120\nName = Dock man\n";
    }
    // The weapon man belongs only to the depot room.
    if (depot)
        text += "\n[WeaponMan]\nArrow = BottomRight\nX = 150\nY = 100\nName = Weapon man\n";
    return text;
}

std::string DemoMissionText()
{
    // Lines of at most 40 characters: the intro types each part into a
    // column 300 pixels wide.
    return "[Mission]\nDramaturgy = scen01\n\n[AreaMap]\nName = Wreck field\nX = 90\nY = 60\n\n"
           "[B]\n{\nA freighter broke apart on the lane\nfrom Nereus to Triton. Its debris\n"
           "drifts in the way.\n}\n"
           "[P]\n{\nFly to NAV A (key n selects it) and\nbreak all nine pieces of debris:\n"
           "t locks the next, Space fires.\n}\n"
           "[S]\n{\nNothing hostile is reported. Once\nthe field is clear, Alt+A offers\n"
           "the stations to go on to.\n}\n";
}

std::string ArrowPictureName(int size, int corner)
{
    // The path is the prefix, then the corner code, then the size code: size 1 and corner 3 give
    // "gfx\img\desktop\gui\arrbrmed.img".
    static const char* const sizes[] = {"sma", "med", "lar"};
    static const char* const corners[] = {"tl", "tr", "bl", "br"};
    return std::string("gfx\\img\\desktop\\gui\\arr") + corners[corner] + sizes[size] + ".img";
}

std::vector<uint8_t> ArrowPictureFile(int size, int corner)
{
    // Small arrows (size 0) are 8 pixels square; medium and large are both 10.
    const int32_t side = size == 0 ? 8 : 10;
    Picture8 p{side, side, {}};
    p.pixels.resize(static_cast<size_t>(side) * side);
    for (int32_t y = 0; y < side; ++y) {
        for (int32_t x = 0; x < side; ++x) {
            // Distance from the pointed corner along both axes.
            const int32_t dx = (corner == 0 || corner == 2) ? x : side - 1 - x;
            const int32_t dy = (corner == 0 || corner == 1) ? y : side - 1 - y;
            // A pixel is set where dx + dy < side, a triangle filling the pointed corner. For side
            // 8 and corner 0, row 0 has 8 set pixels and row 7 has 1.
            p.pixels[static_cast<size_t>(y) * side + x] = dx + dy < side ? 1 : 0;
        }
    }
    // Written as a raw image: colour 1 for the arrow and 0 for everything else.
    return ImageFile(TagImageRaw, side, side, 0, 0, p.pixels).Data();
}

void AddStoryData(DataSet& set)
{
    // The chapter, the task list and the area are stored through DosText, like every description
    // text here.
    set.Add(kDemoChapter, DosText(DemoChapterText()));
    set.Add(kDemoTasks, DosText(DemoTasksText()));
    set.Add(kDemoArea, DosText(DemoAreaText()));
    for (int n = 1; n <= 3; ++n) {
        set.Add("dat\\world\\" + DemoStationName(n) + ".des", DosText(DemoStationText(n)));
        for (int m = 1; m <= DemoRoomCount(n); ++m)
            set.Add("dat\\world\\" + DemoRoomName(n, m) + ".des", DosText(DemoRoomText(n, m)));
    }
    for (const DemoDialogue& d : DemoDialogues()) {
        // Each dialogue gets three files with the same stem under the dialogue directory: .des,
        // .sen and .dia.
        const std::string stem = std::string(kDemoDialogueDirectory) + d.name;
        set.Add(stem + ".des", DosText(DialogueDescriptionText(d)));
        const std::string sentences = DemoSentenceFile(d);
        // The sentence file is stored byte for byte from the string SentenceFile returns, not
        // through DosText.
        set.Add(stem + ".sen", std::vector<uint8_t>(sentences.begin(), sentences.end()));
        set.Add(stem + ".dia", DemoDialogueTree(d));
    }
    set.Add("dat\\mission\\m01.des", DosText(DemoMissionText()));
    for (int size = 0; size < 3; ++size)
        for (int corner = 0; corner < 4; ++corner)
            set.Add(ArrowPictureName(size, corner), ArrowPictureFile(size, corner));

    // One colour map serves both monitor pictures.
    const std::vector<uint8_t> rgb = MonitorRgb();
    set.Add("gfx\\pic\\apilot\\apmon.pcx",
            PcxFile(Filled(MonitorFrameWidth, MonitorFrameHeight,
                           [](int32_t x, int32_t y, int32_t w, int32_t h) -> uint8_t {
                               // A grey bezel; the window's place stays 0. The
                               // window (180 x 180 at 44, 39) fills the hole
                               // exactly: a wider hole would leave a ring where
                               // the room screen behind, with its labels, shows.
                               if (x >= 44 && y >= 39 && x < w - 44 && y < h - 39)
                                   return 0;
                               // The bezel cycles through colours 120..135 along the diagonals.
                               // The test leaves a 44-pixel border left and right and a 39-pixel
                               // border top and bottom, so the hole's size follows from
                               // MonitorFrameWidth and MonitorFrameHeight.
                               return static_cast<uint8_t>(120 + (x + y) % 16);
                           }),
                    rgb)
                .Data());
    set.Add("gfx\\pic\\apilot\\map1.pcx",
            PcxFile(Filled(180, 180,
                           [](int32_t x, int32_t y, int32_t, int32_t) -> uint8_t {
                               // Squares of 12 pixels cycle through eight colours, 30, 34, ...,
                               // 58: ((x/12 + y/12) % 8) * 4 is 0..28.
                               return static_cast<uint8_t>(30 + (x / 12 + y / 12) % 8 * 4);
                           }),
                    rgb)
                .Data());
}

} // namespace fixturegen

namespace fixturegen {

// Adds chapter 9 in area9 with two missions, the area's four stations, only st04's own station
// text and picture, and mission m02; then chapter 8 with its chained dialogues.
void AddStoryVariants(DataSet& set)
{
    // Both are first chapters of a game in their tests: with the ship.
    set.Add(kVariantChapter, DosText("[Chapter]\nCode = 9\nArea = area9\nStartStation = st04\n\n"
                                     "[Global]\nCredit = 100\n\n[Area9]\nMission1 = m01\nMission2 = m02\n\n" +
                                     std::string(kShipBlock)));
    std::string area = "[Area]\nCode = 9\n\n[Map]\nName = map1\n";
    // The area lists st01..st04. Only st04's file is written here; st01..st03 match the names
    // AddStoryData writes.
    for (int n = 1; n <= 4; ++n)
        area += "\n[Station" + std::to_string(n) + "]\nName = st0" + std::to_string(n) + "\n";
    set.Add("dat\\world\\area9.des", DosText(area));
    set.Add("dat\\world\\st04.des",
            DosText("[Station]\nBackGround = st04\nSound = b02\nName = Proteus\nDescription = The fourth\n"
                    "ApproachMovie = a04\nSFV = sfv04\n\n[Map]\nArrow = BottomLeft\nX = 400\nY = 300\n"));
    set.Add("gfx\\pic\\bground\\st04.pcx", StationPicture(4));
    set.Add("dat\\mission\\m02.des",
            DosText("[Mission]\nDramaturgy = scen02\n\n[AreaMap]\nName = Canyon\nX = 40\nY = 140\n"));

    // Chapter 8: area9 again, no running task, and a notebook message at
    // Proteus whose answer adds a second one at the same place.
    set.Add(kChainChapter, DosText("[Chapter]\nCode = 8\nArea = area9\nStartStation = st04\n\n"
                                   "[PendingDialogues]\nDialogue1 = memo1\n\n"
                                   "[RunningTasks]\nClearTasks = yes\n\n[Global]\nCredit = 100\n\n" +
                                   std::string(kShipBlock)));
    // The chained dialogues go under txt\dia\008\, with the same three files per dialogue as the
    // demo's.
    for (const DemoDialogue& d : ChainedDialogues()) {
        const std::string stem = std::string("txt\\dia\\008\\") + d.name;
        set.Add(stem + ".des", DosText(DialogueDescriptionText(d)));
        const std::string sentences = DemoSentenceFile(d);
        set.Add(stem + ".sen", std::vector<uint8_t>(sentences.begin(), sentences.end()));
        set.Add(stem + ".dia", DemoDialogueTree(d));
    }
}

const std::vector<DemoDialogue>& ChainedDialogues()
{
    // memo1's answer adds memo2 by name through addperson. Both share one position, so the second
    // appears where the first was.
    static const std::vector<DemoDialogue> dialogues = {
        {"memo1", "STORY", "First memo", "any", "9/4/0/99",
         "[Message1]\nId = 1101\nType = addperson\nName = memo2\n", 1101, 99991},
        {"memo2", "STORY", "Second memo", "any", "9/4/0/99",
         "[Message1]\nId = 1102\nType = credit\nAmount = 50\n", 1102, 99991},
    };
    return dialogues;
}

} // namespace fixturegen
