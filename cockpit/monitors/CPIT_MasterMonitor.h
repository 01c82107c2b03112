// The cockpit's main monitor (section [MasterMonitor]): the target page and
// the menu pages through which the player leaves the mission. Its end
// choice is what the mission loop polls every frame to end the mission.
//
// Pages: 0 the target page; 2 the destinations (step 0 the list, 1 the
// confirmation); 3 the ship's turrets (step 2 the list: 1 and 2 choose a
// turret, 3 puts every turret on the ship's target; step 3 the orders of
// one turret: 1 on the ship's target, 2 with the main gun, 3 own choice, 4
// hold fire); 4 the end menu (step 4 the menu, 5 confirm abort, 6 confirm
// restart, 8 confirm restore); 5 the ship is lost (step 7: 1 aborts the
// game, 2 restarts the scenario; the page blinks every 0.5 s). Pages 2, 3
// and 4 are entered only from page 0; page 5 from any page, and never left.
//
// Commands (HandleCommand) arrive from the keys: 9 leave the mission
// (Alt+a), 10 back (0), 11-19 entries 1-9 (1-9), 20 and 21 (sent by nobody;
// taken on the destination page without effect), 22 the turret page (o), 24 the end menu (Escape),
// 25 the ship-lost page (sent by the player's ship when its hull breaks).
// Every command is refused outside the cockpit view. A taken command is
// kept as the pending command, which the next Draw acts on.
//
// The target page (page 0): the voxel radar of the sea floor ahead with the
// contacts' markers, and the player's target: a small 3D view of it (cargo
// ships and their blocks: a picture of the ship type), its name, kind and
// status lines. On the normal cockpit it takes two frames: the background
// and the radar's terrain in one, the markers, the target and the picture
// on the screen in the next.
//
// Mended: a ship picture the image library cannot supply is skipped (it was
// drawn through whatever the library answered). The target's 3D view is
// drawn inside the observation rectangle (it came out at half the
// rectangle's x in the monitor's buffer: see ParseDescription).
//
// End choice: -1 none, 0-7 the destination entry chosen, -2 abort the game,
// -3 restart the scenario, -4 restore the autosave. Once set, the monitor
// never resets it.
#pragma once

#include "cockpit/monitors/CPIT_Monitor.h"

#include <array>
#include <cstdint>
#include <memory>

class Image;
class PerspectiveCamera;
class PersistentObject;
class ScenarioObject;
class TextString;
class Weapon_Gun;
class Weapon_TorpedoMagazine;

class CPIT_MasterMonitor : public CPIT_Monitor {
public:
    enum MonitorPage : std::int32_t {
        PageTarget = 0,
        PageDestinations = 2,
        PageTurrets = 3,
        PageEndMenu = 4,
        PageShipLost = 5
    };
    enum EndChoice : std::int32_t { NoChoice = -1, AbortGame = -2, RestartScenario = -3, RestoreAutoSave = -4 };

    explicit CPIT_MasterMonitor(Cockpit* cockpit);
    ~CPIT_MasterMonitor() override;

    int ParseDescription(DescriptionReader& reader) override;
    void Draw() override;
    int HandleCommand(std::int32_t command) override;

    // The page drawings (each prepares the background first and puts the
    // picture on the screen last).
    void DrawDestinationList();
    void DrawDestinationConfirm();
    void DrawTurretList();
    void DrawTurretOrders();
    void DrawEndMenu();
    void DrawAbortConfirm();
    void DrawRestartConfirm();
    void DrawRestoreConfirm();
    void DrawShipLost();
    // The target's view, name, kind and status lines (no background, no
    // blit).
    void DrawTargetPage();
    // The picture of a cargo ship of the ship type (dtyp): an index into
    // the seven ship pictures, -1 for none.
    static std::int32_t ShipPictureIndex(std::int32_t shipType);
    Image* ShipPicture(std::int32_t index) const;
    PerspectiveCamera* TargetCamera() const { return targetCamera_.get(); }

    std::int32_t EndChoiceValue() const { return endChoice_; }
    // The key handler's own end-menu mode writes the choice directly.
    void SetEndChoice(std::int32_t choice) { endChoice_ = choice; }
    std::int32_t Step() const { return step_; }
    std::int32_t Pending() const { return pending_; }
    std::int32_t SelectedEntry() const { return selectedEntry_; }
    std::int32_t EntryCount() const { return entryCount_; }
    std::int32_t ReturnPage() const { return returnPage_; }
    // The turret whose orders step 3 shows: 0 the first, 1 the second.
    std::int32_t TurretIndex() const { return turretIndex_; }
    std::int32_t TargetRedraw() const { return targetRedraw_; }
    // Whether the last content frame of the target page showed its content
    // (a damaged display drops it at random).
    std::int32_t ContentShown() const { return contentShown_; }
    Canvas* ObservationCanvas() const { return observation_.get(); }
    // The ship-lost page: 1 when its texts are drawn at the next blink.
    std::int32_t BlinkPhase() const { return blinkPhase_; }
    float NextBlinkTime() const { return nextBlinkTime_; }

private:
    // Page := return page (the target page redraws from scratch), pending
    // cleared.
    void Back();
    void DrawPage(); // the page of the current step
    void DrawTargetPageCycle();
    void DrawDestinationPage();
    void DrawTurretPage();
    void DrawEndMenuPage();
    void DrawShipLostPage();
    // Text printing: centred at y on the monitor canvas; the font switches.
    void Centred(std::int32_t y, const TextString& text);
    void Centred(std::int32_t y, const char* text);
    void UseHighlightFont();
    void UseNormalFont();
    void Confirm(std::int32_t question);

    std::int32_t step_ = 0;
    std::int32_t endChoice_ = NoChoice;
    std::int32_t targetRedraw_ = 1;
    std::int32_t contentShown_ = 0;
    // The observation rectangle of the monitor's buffer, borrowed from its
    // first pixel on, and the canvas over it at x 0.
    std::unique_ptr<PixelBuffer> observationBuffer_;
    std::unique_ptr<Canvas> observation_;
    std::int32_t selectedEntry_ = -1;
    std::int32_t entryCount_ = 0;
    std::int32_t pending_ = -1;
    std::int32_t returnPage_ = 0;
    std::int32_t turretIndex_ = 0;
    float nextBlinkTime_ = 0.0f;
    std::int32_t blinkPhase_ = 0;
    std::unique_ptr<Weapon_Gun> gun_;
    std::unique_ptr<Weapon_TorpedoMagazine> magazine_;
    std::unique_ptr<PerspectiveCamera> targetCamera_;
    std::array<PersistentObject*, 7> shipPictures_{};

    // The parts of the target page.
    void DrawTargetView(ScenarioObject& target);
    void DrawTargetTexts(ScenarioObject& target, std::uint32_t flags);
    void DrawNoTarget();
};
