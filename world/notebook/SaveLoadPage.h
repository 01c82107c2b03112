// The notebook's page for saving and loading: a menu (load, save, back),
// the list of the user's slots for each, a confirmation before a game is
// loaded and a one-line name editor before one is saved.
//
// States: 0 closed, 1 menu, 2 load list, 3 save list, 4 name entry, 5 load
// confirmation. Buttons: 5 load, 6 save, 7 back (menu and lists), 8 load
// and 9 back (confirmation), 10 save and 11 back (name entry), 105 + n
// slot n. A confirmed load closes the page with the result 300 + slot, the
// game state that loads it; otherwise the result stays -1.
//
// The name is edited with the keyboard's own handler removed, so that keys
// come from the DOS console (extended keys as 0 and the scan code); the
// handler is installed again whenever the name entry is left.
//
// Mended here: a save that could not be written used to close the page as
// if it had saved. The save is written whole or not at all; when it is not,
// the error effect plays and the page stays in the name entry, the old slot
// file as it was.
#pragma once

#include "base/strings/TextString.h"

#include <array>
#include <cstdint>
#include <memory>

class FramedWindow;
class Notebook;
class PagePrinter;
class WindowCanvas;

class SaveLoadPage {
public:
    enum State : std::int32_t { Closed = 0, Menu = 1, LoadList = 2, SaveList = 3, NameEntry = 4, LoadConfirmation = 5 };
    enum Id : std::int32_t {
        LoadButton = 5, SaveButton = 6, BackButton = 7, ConfirmLoad = 8, CancelLoad = 9, ConfirmSave = 10,
        CancelSave = 11, FirstSlot = 105, LastSlot = 120
    };
    static constexpr int NameLength = 24;
    static constexpr std::int32_t LoadState = 300;
    static constexpr std::uint8_t Caret = 226;
    static constexpr float BlinkSeconds = 0.3f;

    SaveLoadPage();
    ~SaveLoadPage();
    SaveLoadPage(const SaveLoadPage&) = delete;
    SaveLoadPage& operator=(const SaveLoadPage&) = delete;

    void Open(Notebook& notebook);
    // One event, the keyboard in the name entry and the right-button rule;
    // 0 once the page has closed.
    std::int32_t Step();
    void Close();

    void ShowMenu();
    void ShowLoadList();
    void ShowSaveList();
    void ListSlots(int saveMode);
    void ShowLoadConfirmation();
    void ShowNameEntry();
    void DrawNameField(int force);

    std::int32_t Result() const { return result_; }
    std::int32_t GetState() const { return state_; }
    FramedWindow* Window() const { return window_.get(); }
    const char* Name() const { return name_.data(); }
    std::int32_t Cursor() const { return cursor_; }
    std::int32_t CaretOn() const { return caretOn_; }

private:
    // Erases the window, takes the buttons away and starts the text at the
    // top.
    void RemoveButtons(std::int32_t first, std::int32_t last);
    // The slots' buttons and the back button of a list.
    void RemoveListButtons();
    void Click();
    // The editor's key; true when the name or the cursor changed.
    bool EditKey();
    void Save();
    void BackToSaveList();

    std::int32_t result_ = -1;
    Notebook* notebook_ = nullptr;
    std::int32_t state_ = Closed;
    std::unique_ptr<FramedWindow> window_;
    std::unique_ptr<WindowCanvas> canvas_;
    std::unique_ptr<PagePrinter> printer_;
    std::int32_t linesPerPage_ = 0;
    TextString slotCaption_;
    std::int32_t slotButton_ = 0;
    std::int32_t fieldY_ = 0;
    std::array<char, NameLength + 1> name_{};
    std::int32_t cursor_ = 0;
    float blinkTime_ = 0.0f;
    std::int32_t caretOn_ = 0;
};
