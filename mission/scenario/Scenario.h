// The running mission. FightApplication creates it with a pointer back to
// itself as the scenario's host (ScenarioHost); ReadDescription builds the
// mission from the player description (dat\save\fightin.des, held in the
// host's reader) and the scenario
// description "vfx\scenario\" + Dramaturgy + ".des"; Update and Draw are its
// per-frame simulation and drawing (ScenarioFrame.cpp).
//
// Goal states: 0 completed, 1 failed, 2 open, 3 none (no condition). The
// sixteen goal slots are combined into the three goals with the table T:
// T[a][b] is the state of a pair, failed as soon as one member failed, open
// while one is open, none only when both are none.
#pragma once

#include "base/containers/MovingAverage.h"
#include "base/strings/TextString.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class Cockpit;
class DescriptionReader;
class HandOverText;
class ObjectGrid;
class RadioMessage;
class ScenarioHost;
class ScenarioObject;
class SOB_BubbleServer;
class SOB_DebrisServer;
class SOB_ExplosionServer;
class SOB_Player;
class SOB_ShootServer;
class SOB_TorpedoServer;
class SoundDaemon;
class Squadron;
class SteeringHelper;
class Surface;

class Scenario {
public:
    enum GoalState : std::int32_t { Completed = 0, Failed = 1, Open = 2, NoGoal = 3 };
    static constexpr std::int32_t GoalSlots = 16;
    static constexpr std::int32_t Parties = 10;
    static constexpr std::int32_t MaxStations = 8;
    static constexpr std::int32_t MaxMissions = 8;
    static constexpr std::int32_t NavigationSlots = 10;
    // The squadron and radio-message arrays; reading stops at their limits
    // (the program read on past them).
    static constexpr std::int32_t MaxSquadrons = 256;
    static constexpr std::int32_t MaxRadioMessages = 64;
    // Party statistics: per party (a squadron's iff, 0-15) six counters.
    static constexpr std::int32_t PartyStatisticsCount = 16;
    enum PartyCounter : std::int32_t {
        PartyDestroyed = 0, // squadrons completely destroyed
        PartyHits = 1,      // hits on members
        PartyIdentified = 2,
        PartyArrived = 3,
        PartyInfiltrated = 4,
        PartyDisabled = 5,
    };

    // What the contact damage reports when a shot or torpedo of the player's
    // party hits a target whose party is friendly toward the player: the
    // flags and targets of the last hit and kill, and the counts the
    // frame's chatter keeps.
    struct FriendlyFireReport {
        std::int32_t hit = 0;
        std::int32_t kill = 0;
        ScenarioObject* hitTarget = nullptr;
        ScenarioObject* killTarget = nullptr;
        std::int32_t hitCount = 0;
        std::int32_t killCount = 0;
    };

    explicit Scenario(ScenarioHost* host);
    ~Scenario();
    Scenario(const Scenario&) = delete;
    Scenario& operator=(const Scenario&) = delete;

    // Builds the mission; 1. Files that cannot be opened end the program
    // with the file layer's fatal error.
    int ReadDescription();

    // --- the frame (ScenarioFrame.cpp) ---------------------------------------
    // Game clock 0.5 s, joystick poll every 20 ticks, scenario time 0.1 s,
    // the timing windows filled (simulation 0.01 s, drawing 0.1 s).
    void ResetTiming();
    // Time step := 1 / rate (a rate of 0 counts as 0.01).
    void SetTimeStep(float rate);
    void Update();
    // Step 11 of Update: every object of the snapshot without a contact (the
    // moving ones re-linked into the cells they now cover), then the
    // collision sweep of each in snapshot order with its contact damage.
    void CollisionPass();
    void Draw();
    int IsPrimaryCompleted() const { return primary_ == Completed ? 1 : 0; }
    int IsPrimaryFailed() const { return primary_ == Failed ? 1 : 0; }
    void RequestEnd() { endRequest_ = 1; }
    // The mission's debug switch: every goal counts as completed from now on
    // (goal override 0), the ship is no longer lost, and the completion time
    // is now.
    void ForceCompletion();
    // The [Global] block of the mission result.
    void WriteResult(HandOverText& out) const;

    // --- state ---------------------------------------------------------------
    // The program that runs the mission, null when none (tests).
    ScenarioHost* Host() const { return host_; }
    Cockpit* GetCockpit() const { return cockpit_.get(); }
    // The sea floor and the world grid (built on the floor's scale).
    Surface* GetSurface() const { return surface_.get(); }
    ObjectGrid* Grid() const { return grid_.get(); }
    // The sound-effect manager with the mission's sample map.
    SoundDaemon* GetSoundDaemon() const { return soundDaemon_.get(); }
    // The effect servers (null before they are built).
    SOB_ExplosionServer* GetExplosionServer() const { return explosionServer_.get(); }
    SOB_ShootServer* GetShootServer() const { return shootServer_.get(); }
    SOB_BubbleServer* GetBubbleServer() const { return bubbleServer_.get(); }
    SOB_TorpedoServer* GetTorpedoServer() const { return torpedoServer_.get(); }
    SOB_DebrisServer* GetDebrisServer() const { return debrisServer_.get(); }
    // [Surface] depth x 32.
    float Depth() const { return depth_; }
    float Time() const { return time_; }
    float TimeStep() const { return timeStep_; }
    const MovingAverage& SimulationWindow() const { return simulationWindow_; }
    const MovingAverage& DrawingWindow() const { return drawingWindow_; }
    std::int32_t BackgroundColour() const { return backgroundColour_; }
    std::int32_t EndType() const { return endType_; }
    std::int32_t CdTrack() const { return cdTrack_; }
    std::int32_t Difficulty() const { return difficulty_; }
    std::int32_t Language() const { return language_; }
    std::int32_t AttackerLockCapacity() const { return attackerLockCapacity_; }
    std::int32_t Primary() const { return primary_; }
    std::int32_t User() const { return user_; }
    std::int32_t Secondary() const { return secondary_; }
    std::int32_t GoalOverride() const { return goalOverride_; }
    std::int32_t GoalSlot(std::int32_t k) const { return goalSlots_[static_cast<std::size_t>(k & 15)]; }
    // The goal table's combination of two goal states.
    static std::int32_t Combine(std::int32_t a, std::int32_t b);
    float CompletionTime() const { return completionTime_; }
    std::int32_t EndRequested() const { return endRequest_; }
    std::int32_t PlayerLost() const { return playerLost_; }
    void SetPlayerLost(std::int32_t lost) { playerLost_ = lost; }
    std::int32_t Attitude(std::int32_t party, std::int32_t other) const;
    std::int32_t StationCount() const { return stationCount_; }
    const TextString& StationName(std::int32_t i) const;
    const TextString& StationCode(std::int32_t i) const;
    std::int32_t MissionCount() const { return missionCount_; }
    const TextString& MissionName(std::int32_t i) const;
    std::int32_t NavigationCount() const { return navigationCount_; }
    std::int32_t SelectedNavigation() const { return selectedNavigation_; }
    // The navigation point of a letter slot 0-9 (A-J); null when none.
    Squadron* NavigationPoint(std::int32_t slot) const;
    // Stores a navigation point in its letter's slot (a later point of the
    // same letter takes the slot) and counts it, as the reader does.
    void AddNavigationPoint(std::int32_t slot, Squadron* point);
    // Key "n": 0 without navigation points. Otherwise 1: nothing changes
    // when the only point is already selected, or the last slot (J) is;
    // else the next slot after the selected one (from A when none is) whose
    // point is born is selected, or none when no such slot follows.
    std::int32_t SelectNextNavigationPoint();
    // What the head-up display steers to: the first live member of the
    // selected point (a cargo ship's first live block); null when none is
    // selected or none lives.
    ScenarioObject* NavigationTarget() const;
    float NextAmbientTime() const { return nextAmbientTime_; }
    // The steering toolbox every object reaches through its scenario.
    SteeringHelper& Steering() const { return *steering_; }
    FriendlyFireReport& FriendlyFire() { return friendlyFire_; }
    const FriendlyFireReport& FriendlyFire() const { return friendlyFire_; }
    // The player's ship, stored when the scenario builds it; null before
    // (and in scenarios built without one).
    ScenarioObject* Player() const { return player_; }
    void SetPlayer(ScenarioObject* player) { player_ = player; }
    // The player's ship that the scenario built and owns (also the player);
    // null before step 8 of the reading and in scenarios built without one.
    SOB_Player* Ship() const { return ship_.get(); }
    // A ship of the caller's becomes the scenario's (and its player); its
    // scenario pointer is set.
    void UseShip(std::unique_ptr<SOB_Player> ship);

    // --- squadrons, party statistics and radio messages ----------------------
    // The entries in section order; an entry left out for the difficulty is
    // an empty one (null).
    std::int32_t SquadronCount() const { return static_cast<std::int32_t>(squadrons_.size()); }
    Squadron* SquadronAt(std::int32_t i) const;
    // The squadron read from the section "Movable" + section (the number by
    // which birth conditions and orders name a squadron); null when no
    // entry has that number or the entry is empty. Entries of a typ outside
    // the squadron codes append nothing, so a number is not a position.
    Squadron* SquadronOfSection(std::int32_t section) const;
    // A counter of a party's statistics; 0 for a party outside 0-15.
    std::int32_t PartyStatistic(std::int32_t party, std::int32_t counter) const;
    // Adds 1 to the counter; nothing for a party outside 0-15.
    void CountParty(std::int32_t party, std::int32_t counter);
    std::int32_t RadioMessageCount() const { return static_cast<std::int32_t>(radioMessages_.size()); }
    RadioMessage* RadioMessageAt(std::int32_t i) const;
    // Appends an entry (null: an empty one) or a radio message, as the
    // reader does; false, with nothing kept, at the limit. An entry keeps
    // the number of its section (also in the squadron's `section`); the
    // numbers rise from entry to entry, so a number not above the last
    // entry's is refused too. Without a number an entry takes the one after
    // the last entry's (2048 for the first).
    bool AddSquadron(std::unique_ptr<Squadron> squadron);
    bool AddSquadron(std::unique_ptr<Squadron> squadron, std::int32_t section);
    bool AddRadioMessage(std::unique_ptr<RadioMessage> message);

    // --- a scenario built without its description (tools and tests) ---------
    // The sea floor, and a new world grid on its scale.
    void UseSurface(std::unique_ptr<Surface> surface);
    void SetAttitude(std::int32_t party, std::int32_t other, std::int32_t attitude);
    void SetTime(float time) { time_ = time; }
    void SetLanguage(std::int32_t language) { language_ = language; }
    void SetDifficulty(std::int32_t difficulty) { difficulty_ = difficulty; }
    // The water surface's height ([Surface] depth x 32).
    void SetDepth(float depth) { depth_ = depth; }
    // Steps 13 and 14 of the reading: the squadrons and the radio messages
    // of a scenario description.
    // (The player's entry, typ 2057, places the scenario's ship by its px,
    // py, hei and card and makes it the member of a SquadronPlayer.)
    void ReadSquadrons(DescriptionReader& scenario);
    void ReadRadioMessages(DescriptionReader& scenario);
    // The effect servers in the order explosion, shot, bubble, torpedo,
    // debris, each told its scenario (the description builds them after
    // the grid).
    void CreateEffectServers();
    // A cockpit of the caller's (its scenario set to this one), and a sound
    // daemon.
    void UseCockpit(std::unique_ptr<Cockpit> cockpit);
    void UseSoundDaemon(std::unique_ptr<SoundDaemon> daemon);

private:
    // Steps 6 to 9 of the frame: the squadrons' births and the goal slots
    // from their win words, the goals from the slots, the completion time
    // (with the radio's event 6) and the override.
    void UpdateGoals();
    // Step 14: the friendly-fire chatter.
    void FriendlyFireChatter();
    // Step 5: the bubbles that rise in front of the ship.
    void AmbientBubbles();
    // Step 13 of the reading for the player's entry: the ship's place and
    // heading from the entry's keys.
    void PlaceShip(DescriptionReader& scenario);

    // Step 11, first part, and step 12 of the frame: every object of the
    // snapshot without a contact, the moving ones re-linked into the cells
    // they now cover; and the shields' bookkeeping after the contacts.
    void ResetContacts();
    // Step 3 of the frame: the cockpit camera's view recomputed and the view
    // record of every object of the snapshot refreshed from it.
    void UpdateViewRecords();
    void BookKeepShields();

    // The sea floor's part of the description: the surface, the grid on its
    // scale, the water currents, and the viewer of the grid.
    void ReadSurface(DescriptionReader& scenario);
    void ReadCurrents(DescriptionReader& scenario);
    // The grid's viewer: the cockpit camera's position, with the radius of
    // its far plane plus the given number of map cells.
    void PlaceGridViewer(float cells);

    float nextAmbientTime_ = 0.0f;
    ScenarioHost* host_;
    std::unique_ptr<Surface> surface_;
    std::int32_t backgroundColour_ = 0;
    std::unique_ptr<ObjectGrid> grid_;
    std::unique_ptr<Cockpit> cockpit_;
    std::unique_ptr<SOB_ExplosionServer> explosionServer_;
    std::unique_ptr<SOB_ShootServer> shootServer_;
    std::unique_ptr<SOB_BubbleServer> bubbleServer_;
    std::unique_ptr<SOB_TorpedoServer> torpedoServer_;
    std::unique_ptr<SOB_DebrisServer> debrisServer_;
    float time_ = 0.0f;
    float timeStep_ = 0.0f;
    MovingAverage simulationWindow_;
    MovingAverage drawingWindow_;
    std::int32_t endType_ = 0;
    std::array<std::array<std::int32_t, 6>, 16> partyStatistics_{};
    std::array<std::int32_t, GoalSlots> goalSlots_{};
    std::int32_t primary_ = NoGoal;
    std::int32_t user_ = NoGoal;
    std::int32_t secondary_ = NoGoal;
    std::int32_t goalOverride_ = NoGoal;
    struct Station {
        TextString name;
        TextString code;
    };
    std::array<Station, MaxStations> stations_;
    std::int32_t stationCount_ = 0;
    std::array<TextString, MaxMissions> missions_;
    std::int32_t missionCount_ = 0;
    std::int32_t endRequest_ = 0;
    std::unique_ptr<SoundDaemon> soundDaemon_;
    std::array<Squadron*, NavigationSlots> navigationPoints_{};
    std::int32_t navigationCount_ = 0;
    std::int32_t selectedNavigation_ = -1;
    float depth_ = 0.0f;
    std::array<std::array<std::int32_t, Parties>, Parties> attitude_{};
    std::int32_t playerLost_ = 0;
    float completionTime_ = 0.0f;
    std::int32_t attackerLockCapacity_ = 4;
    std::int32_t language_ = 0;
    std::int32_t cdTrack_ = 0;
    std::int32_t difficulty_ = 0;
    TextString empty_;
    std::unique_ptr<SteeringHelper> steering_;
    FriendlyFireReport friendlyFire_;
    std::vector<std::unique_ptr<Squadron>> squadrons_;
    // The section number of each entry, empty ones included; rising.
    std::vector<std::int32_t> squadronSections_;
    std::vector<std::unique_ptr<RadioMessage>> radioMessages_;
    ScenarioObject* player_ = nullptr;
    std::unique_ptr<SOB_Player> ship_;
};
