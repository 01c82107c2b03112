// The player's notebook of one station visit: a small icon in the lower
// right corner of the station screens which, clicked, opens the book over
// the darkened screen with its main page; from there the pages (tasks,
// save and load, options, the area map) and the quit confirmation. While
// the book is open it is modal: the station loop only calls Run until it
// answers 0 again.
//
// States of Run: 0 the icon, 1 the main page, 2..6 a page (tasks,
// conversation, save and load, area map, options), 7 the quit
// confirmation. Main-page buttons: 8 tasks, 13 save and load, 9 options, 7
// area map, 12 close the book, 14 quit; the quit confirmation's 15 (quit)
// and 16 (back). The icon's button is 6. A right click on the book's window
// (held until the button is released) acts as the page's back button.
//
// The pages are objects of their own (TaskPage, SaveLoadPage, AreaMapPage,
// OptionsPage) with a window on top of the book's; Run hands them the steps
// of their state and destroys a page once it has closed.
//
// A story conversation at (area, station, 0, 99) opens the book by itself
// (StartPendingConversation, from the station loop's idle pass) and runs on
// an empty page (state 3); its consequences apply when it ends, none when
// the visit ends during it.
//
// The text of the pages is laid out by PrintWrapped: words wrapped to a
// column of the canvas, with a pair of counters (lines to skip at the top,
// lines still to print) that a page passes through a series of prints so
// that it can show any window of a longer text; blanks compare unsigned,
// and a line's width includes its trailing blank, as the original measured.
//
// Faults of the original mended here:
// - A "~" as a text's last character ran past the text's end (see
//   CodedWords); here the text ends there.
// - Buttons removed from the book (the main page's, the quit
//   confirmation's) took their waiting events with them only in part: an
//   event queued before the removal pointed at a destroyed button. Here the
//   removal drops them, as the title's panels do.
#pragma once

#include "base/strings/TextString.h"
#include "world/story/PersonSlot.h"

#include <cstdint>
#include <initializer_list>
#include <memory>

class AreaMapPage;
class Canvas;
class ConversationPage;
class FramedWindow;
class OptionsPage;
class PixelBuffer;
class SoundSample;
class SaveLoadPage;
class Station;
class TaskPage;

class Notebook {
public:
    enum State : std::int32_t {
        Icon = 0, MainPage = 1, TaskState = 2, ConversationState = 3, SaveLoadState = 4, AreaMapState = 5,
        OptionsState = 6, QuitConfirmation = 7
    };
    enum Id : std::int32_t {
        IconButton = 6, AreaMapButton = 7, TaskButton = 8, OptionsButton = 9, CloseButton = 12,
        SaveLoadButton = 13, QuitButton = 14, ConfirmQuit = 15, CancelQuit = 16
    };
    static constexpr std::int32_t IconX = 572, IconY = 424;
    static constexpr std::int32_t BookX = 210, BookY = 121, BookWidth = 304, BookHeight = 284;
    static constexpr std::int32_t PictureX = 48, PictureY = 48;
    static constexpr std::int32_t TextBackground = 257;
    static constexpr std::int32_t PageTextColour = 190;
    static constexpr const char* IconPicture = "gfx\\pic\\notebook\\nbklein.pcx";
    static constexpr const char* BookPicture = "gfx\\pic\\notebook\\notebook.pcx";
    static constexpr const char* PageBackground = "notebook\\noteback.img";
    static constexpr const char* PaletteFile = "gfx\\pal\\notebook\\notebook.pal";
    static constexpr const char* TextFont = "nfont1b.fnt";
    static constexpr const char* ButtonFont = "nfont1a.fnt";
    static constexpr const char* BackgroundSound = "sfx\\snd\\desktop\\noteback.pcm";
    // The person number of the notebook's conversations (room 0).
    static constexpr std::int32_t NotebookPerson = 99;

    // The notebook of the station's visit (its ambience and its exit flag).
    explicit Notebook(Station& station);
    ~Notebook();
    Notebook(const Notebook&) = delete;
    Notebook& operator=(const Notebook&) = delete;

    void ShowIcon();
    // Grey the icon (a click on it is ignored) and restore it; only in
    // state 0.
    void DisableIcon();
    void EnableIcon();
    // A dialogue pending for the notebook at the current area and station:
    // the book opened without its main page and the conversation started;
    // 1 then, else 0 (also while a conversation runs).
    std::int32_t StartPendingConversation();
    // One step; 1 while the book is open, 0 while the icon shows.
    std::int32_t Run();
    // Closes whatever is open, from any state.
    void CloseAll();

    void OpenWindow(int withMainPage);
    // The book's background on the screen: the screen darkened by one step
    // and the book's picture at (48, 48), colour 0 transparent, the pointer
    // kept off while it is drawn.
    void DrawBookBackground();
    void ShowMainPage();
    void ClearMainPage();
    void ShowQuitConfirmation();
    void StartBackgroundSound();
    void StopBackgroundSound();

    // --- text layout ----------------------------------------------------------
    // Prints the text wrapped to right - left pixels at the canvas's cursor
    // line (alignment 1 centred, else left-aligned) and updates the
    // counters: a line is skipped while skip is above 0, printed while
    // lines is above 0, and after both it lowers skip below 0.
    static void PrintWrapped(Canvas& canvas, const TextString& text, std::int32_t left, std::int32_t right,
                             std::int32_t alignment, std::int32_t& skip, std::int32_t& lines);
    // The lines PrintWrapped makes of the text.
    static std::int32_t CountWrappedLines(Canvas& canvas, const TextString& text, std::int32_t left,
                                          std::int32_t right);
    // A text button with the caption centred in the window at height y.
    static void AddCentredButton(FramedWindow& window, std::int32_t id, std::int32_t y, const TextString& caption);

    // --- what the pages share ---------------------------------------------------
    // A page's window: the book's place and background, the window settings
    // 23 and 2, erased; its canvases with the page's font and colours.
    static std::unique_ptr<FramedWindow> MakePageWindow();
    static void SetPageFonts(Canvas& canvas);
    // Removes and destroys the window's buttons with ids first..last, their
    // waiting events with them.
    static void RemoveButtonRange(FramedWindow& window, std::int32_t first, std::int32_t last);
    // The right-button rule: the right button pressed with the window front
    // most under the mouse waits for its release; true then.
    static bool RightClickOn(FramedWindow* window);

    std::int32_t GetState() const { return state_; }
    void SetState(std::int32_t state) { state_ = state; }
    FramedWindow* IconWindow() const { return iconWindow_.get(); }
    FramedWindow* Window() const { return window_.get(); }
    std::int32_t IconEnabled() const { return iconEnabled_; }
    SoundSample* BackgroundSample() const { return backgroundSound_.get(); }
    PersonSlot& ConversationSlot() { return conversationSlot_; }
    Station& GetStation() const { return station_; }
    TaskPage* GetTaskPage() const { return taskPage_.get(); }
    SaveLoadPage* GetSaveLoadPage() const { return saveLoadPage_.get(); }
    AreaMapPage* GetAreaMapPage() const { return areaMapPage_.get(); }
    ConversationPage* GetConversationPage() const { return conversationPage_.get(); }
    OptionsPage* GetOptionsPage() const { return optionsPage_.get(); }

private:
    // Closes the book to the icon (the caller plays its effects).
    void CloseBook();
    // The right button pressed over the book's window: waits for its
    // release; true then.
    bool RightClickOnBook();
    void RemoveButtons(std::initializer_list<std::int32_t> ids);
    // The open page's step; a closed page is destroyed and the book goes
    // back to its main page (or, after a load, ends the visit).
    void RunPage();
    void ClosePages();
    // The text (or a blank line) through PrintWrapped on the book's page.
    void Line(const TextString& text, std::int32_t alignment);
    void Blanks(int count);
    void Button(std::int32_t id, const TextString& caption);

    Station& station_;
    std::int32_t state_ = Icon;
    std::unique_ptr<FramedWindow> iconWindow_;
    std::unique_ptr<FramedWindow> window_;
    PersonSlot conversationSlot_;
    std::unique_ptr<PixelBuffer> iconCopy_;
    std::unique_ptr<Canvas> iconCopyCanvas_;
    std::int32_t iconEnabled_ = 0;
    std::unique_ptr<SoundSample> backgroundSound_;
    std::unique_ptr<TaskPage> taskPage_;
    std::unique_ptr<SaveLoadPage> saveLoadPage_;
    std::unique_ptr<AreaMapPage> areaMapPage_;
    std::unique_ptr<ConversationPage> conversationPage_;
    std::unique_ptr<OptionsPage> optionsPage_;
    // The counters of the page being composed.
    std::int32_t skip_ = 0;
    std::int32_t lines_ = 0;
};
