// The application object of fight: one instance, created by the entry
// point. The constructor reads the display and sound settings of the
// hand-over file, prepares the render context and builds the Scenario; Run
// is the mission loop and returns the mission result, which the entry point
// turns into the exit code.
//
// While the constructor builds the mission the intro screen is shown; the
// key that leaves it is the mission's first key.
//
// Run states: 0 paused, 1 running, 2 pause requested, 3 fading into the
// pause; 4, 6, 8 open the help screen, the radio log, the briefing, and 5,
// 7, 9 hand them the keys until they close. The mission starts running
// behind a fade-in of 1 s; it ends when
// the master monitor's end choice is made, or 5 s after the primary goal
// was completed in scenarios of end type 3 or 4. Time spent paused does not
// count: the game clock is set back to where the pause began, or to where
// the full screen opened.
//
// Mission results: -2 abort the game, -3 restart the scenario, -4 mission
// over (continue at a station), -5 end at once, -6 restore the autosave.
#pragma once

#include "base/description/DescriptionReader.h"
#include "mission/scenario/ScenarioHost.h"

#include <array>
#include <cstdint>
#include <memory>

class CDTrackPlayer;
class Cockpit;
class PersistentObject;
class SOB_Player;
class Scenario;
struct FightTextFile;
template <class File>
class TextTableAccessor;

class FightApplication final : public ScenarioHost {
public:
    enum RunState : std::int32_t {
        Paused = 0,
        Running = 1,
        PauseRequested = 2,
        FadingToPause = 3,
        OpenHelp = 4,
        HelpOpen = 5,
        OpenRadioLog = 6,
        RadioLogOpen = 7,
        OpenBriefing = 8,
        BriefingOpen = 9,
    };
    enum Result : std::int32_t {
        AbortGame = -2,
        RestartScenario = -3,
        MissionOver = -4,
        EndAtOnce = -5,
        RestoreAutoSave = -6,
    };
    enum Command : std::int32_t {
        NoCommand = 0,
        PauseCommand = 1,
        HelpCommand = 2,
        RadioLogCommand = 3,
        BriefingCommand = 4,
    };
    // The clock may advance at most this many ticks (0.25 s) per frame.
    static constexpr std::int32_t MaxFrameTicks = 50;

    FightApplication();
    ~FightApplication();
    FightApplication(const FightApplication&) = delete;
    FightApplication& operator=(const FightApplication&) = delete;

    // The mission loop, the closing fade and the result file; the result.
    std::int32_t Run();
    // The monitors' first pages as the mission starts: the magazine on the
    // first slave monitor, the armour on the second, half range on the
    // second scope (each only where the cockpit has it).
    static void ShowFirstMonitorPages(Cockpit& cockpit);
    // The frame's keys: the command for the run loop (0 none, 1 pause, 2
    // help, 3 radio log, 4 briefing).
    std::int32_t HandleInput();
    // One frame of run state 1 (clamp, input, simulation, drawing,
    // presentation, the command's state change).
    void RunningFrame();

    // The live application, null when none exists (tools and tests look at
    // the running mission through it).
    static FightApplication* Current();
    // The frames a second that Alt+F shows for a mean frame time (the mean
    // simulation time plus the mean drawing time): 1 / time. Mended: a mean
    // of 0 (every frame of the window shorter than the game clock's tick,
    // always so headless) gave an infinite figure. A time below the least
    // mean the window can hold other than 0, one tick in 16 frames, is
    // taken as that least mean: the figure tops out at 3200.
    static float FrameRateFigure(float meanFrameTime);

    DescriptionReader& PlayerDescription() override { return playerDescription_; }
    Scenario& GetScenario() { return *scenario_; }
    const Scenario& GetScenario() const { return *scenario_; }
    std::int32_t GetRunState() const { return runState_; }
    std::int32_t PausedTicks() const { return pausedTicks_; }
    std::int32_t ModalTicks() const { return modalTicks_; }
    std::int32_t CdMusic() const { return cdMusic_; }
    CDTrackPlayer* TrackPlayer() const { return trackPlayer_.get(); }
    float Volume() const { return volume_; }
    std::int32_t FlipStereo() const override { return flipStereo_; }
    std::int32_t VoiceCount() const { return voiceCount_; }
    std::int32_t Flat() const { return flat_; }
    std::int32_t LastTicks() const { return lastTicks_; }
    // 1 once the lost ship's texts are shown (the end keys then choose
    // directly).
    std::int32_t LostScreen() const { return lostScreen_; }
    std::int32_t FrameRateShown() const { return frameRate_; }

    // The steps of a running frame around the scenario's update and drawing
    // (the benchmarks time the two apart with them).
    // The predicted display time of this frame minus the scenario time.
    void SetTimeStep();
    // Presents the frame through the cockpit's span list of its view mode
    // and ends the frame (the machine's frame hook).
    void PresentFrame();

private:
    // The game clock at most MaxFrameTicks past the last frame.
    void ClampClock();
    // Sets the game clock's ticks, moving the CD player's schedule by the
    // same time.
    void SetClockTicks(std::int32_t ticks);
    void ApplyVolume();
    bool MissionOverNow() const;
    void PausedPass();
    // Run states 4-9: the full screen of the state opens, or takes the keys
    // and closes.
    void FullScreenPass();
    void ClosingFade();
    // Step 6 of a running frame: the texts of a lost ship.
    void DrawLostScreen();
    void DrawFrameRate();
    std::int32_t WriteResult();
    // Key actions.
    void HandleKey(int code);
    // The keys while the ship is lost: only the end choices.
    void HandleLostShipKeys();
    void HandleFunctionKey(int code);
    // The numeric pad's camera keys (0 and the scan code); false for other
    // codes.
    bool HandlePadKey(int code);
    // Step 1: the camera keys' latches of keys no longer held.
    void ReleaseCameraLatches();
    // The cockpit view, with the clock kept.
    void CameraInside();
    void CycleViewMode();
    // A command to the first slave monitor (F1-F4), with the click.
    void SlaveCommand(std::int32_t command);
    // The ship's keys (throttle, weapons, targets, sonar, support), the
    // turret keys, the held keys and the joystick, and the click of an
    // accepted key (FightInput.cpp).
    void HandleShipKey(SOB_Player& ship, int code, bool alt);
    void SetTurretMode(std::int32_t slot, std::int32_t mode);
    void HandleHeldKeys();
    void KeyClick();
    // Runs the action with the game clock kept (FightInput.cpp).
    template <class Action>
    void KeepClock(Action&& action);

    std::unique_ptr<Scenario> scenario_;
    DescriptionReader playerDescription_;
    std::unique_ptr<TextTableAccessor<FightTextFile>> fightText_;
    std::array<PersistentObject*, 4> fonts_{};
    std::int32_t pausedTicks_ = 0;
    std::int32_t modalTicks_ = 0;
    std::int32_t runState_ = Running;
    std::int32_t cdMusic_ = 0;
    std::unique_ptr<CDTrackPlayer> trackPlayer_;
    float nextJoystickSelection_ = 0.0f;
    float volume_ = 127.0f;
    std::int32_t flipStereo_ = 0;
    std::int32_t voiceCount_ = 8;
    std::int32_t frameRate_ = 0;
    std::int32_t lostScreen_ = 0;
    std::array<std::int32_t, 6> cameraLatches_{};
    std::int32_t lastTicks_ = 0;
    std::int32_t flat_ = 0;
    std::int32_t command_ = NoCommand; // of the frame's keys
};
