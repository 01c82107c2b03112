// The notebook's page of tasks: the running tasks of the chapter, each with
// a heading of its kind and its text, and for a mission task a small INFO
// button that turns the page into the mission's information (the three text
// parts of its description). Both views scroll line by line with two arrow
// buttons; a scroll at a limit plays the error effect.
//
// A task's text starts with three characters that are not printed; the
// first gives the kind: A an assignment (text 24), M a mission (text 26,
// with the mission of the task's entry in [TaskMission]), anything else a
// task (text 25). States: 0 closed, 1 the list, 2 the mission information.
// The information reads the mission's description as a required one
// (Mission::ParseRequiredDescription): one that cannot give the mission ends
// the program naming it instead of showing an empty page. A name the task
// book gives on its last line without a line end may be what a cut left of
// a longer one: when no mission description opens under it, the task book
// is named with the key (FILE KEY ERROR: dat\story\tasks.des [TaskMission]
// Task_2), not a mission it never named.
//
// Mended here: a task text shorter than its three heading characters
// prints as empty, never read past its end.
#pragma once

#include "base/description/DescriptionReader.h"
#include "base/strings/TextString.h"
#include "mission/shared/Mission.h"

#include <array>
#include <cstdint>
#include <memory>

class FramedWindow;
class Notebook;
class PagePrinter;
class Widget;
class WindowCanvas;

class TaskPage {
public:
    enum State : std::int32_t { Closed = 0, List = 1, MissionInfo = 2 };
    enum Id : std::int32_t { UpButton = 134, DownButton = 135, BackButton = 136, FirstInfo = 1000 };
    static constexpr int MaxInfoButtons = 16;
    static constexpr std::int32_t ButtonY = 270, ButtonWidth = 60, ButtonHeight = 13;
    static constexpr std::int32_t Margin = 20;
    // The mission information counts this many lines beyond its parts' own.
    static constexpr std::int32_t MissionExtraLines = 10;

    TaskPage();
    ~TaskPage();
    TaskPage(const TaskPage&) = delete;
    TaskPage& operator=(const TaskPage&) = delete;

    // The heading's text number and whether the task is a mission task, by
    // the text's first character.
    static std::int32_t HeadingText(const TextString& taskText);
    // The task's text past its three heading characters (empty when shorter).
    static TextString Body(const TextString& taskText);

    void Open(Notebook& notebook);
    // One event and the right-button rule; 0 once the page has closed.
    std::int32_t Step(Notebook& notebook);
    void Close();

    void ShowList(Notebook& notebook);
    void ShowMission();
    void UpdateListButtons();
    void UpdateMissionButtons();
    void CountList(Notebook& notebook);
    std::int32_t CountMission() const;
    void RemoveInfoButtons();

    std::int32_t GetState() const { return state_; }
    FramedWindow* Window() const { return window_.get(); }
    std::int32_t InfoCount() const { return infoCount_; }
    const TextString& InfoMission(int i) const { return infoButtons_[static_cast<std::size_t>(i)].mission; }
    std::int32_t ListTop() const { return listTop_; }
    std::int32_t ListTotal() const { return listTotal_; }
    std::int32_t MissionTop() const { return missionTop_; }
    std::int32_t MissionTotal() const { return missionTotal_; }
    std::int32_t LinesPerPage() const { return linesPerPage_; }

private:
    struct InfoEntry {
        Widget* button = nullptr;
        TextString mission;
        // Where the task book gave the name (Chapter::GetTaskMission).
        DescriptionReader::KeySource source;
    };
    void BackToList(Notebook& notebook);
    // A scroll of one view: top moves by the step when it stays within
    // 0..total - linesPerPage, with the click effect; else the error effect.
    bool Scroll(std::int32_t& top, std::int32_t total, int step);
    bool NextLine();
    // A line of a mission part from column 0, under the same counters.
    void MissionLine(const char* text);

    std::int32_t state_ = Closed;
    std::unique_ptr<FramedWindow> window_;
    std::unique_ptr<WindowCanvas> canvas_;
    std::unique_ptr<PagePrinter> printer_;
    std::array<InfoEntry, MaxInfoButtons> infoButtons_{};
    std::int32_t infoCount_ = 0;
    std::int32_t listTop_ = 0;
    std::int32_t listTotal_ = 0;
    Mission mission_;
    std::int32_t missionTotal_ = 0;
    std::int32_t missionTop_ = 0;
    std::int32_t linesPerPage_ = 0;
    TextString separator_;
};
