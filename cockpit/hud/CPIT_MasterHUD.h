// The head-up display of the player's cockpit: instrument blocks, each drawn
// into its own rectangle of the cockpit picture, the blinking alert, threat,
// symbol, pause and end blocks, and the target and lock markers laid over
// the 3D view.
//
// The cockpit creates it while reading its description (ParseDescription
// reads the sections MasterHUD, HUDDigiBlock1, HUDHeading, HUDBeta,
// HUDMeter, HUDKMeter, HUDSymbolBlock1, HUDAlertBlock, HUDThreatBlock,
// HUDPauseBlock, HUDEnergyBar, HUDActiveSonarPhase, HUDAutopilot, HUDShield
// and HUDSyntheticHorizon, in that order), draws it every frame from its
// overlay and destroys it with itself. The player's ship switches the
// alert, threat, symbols and end display; the run loop the pause sign.
//
// Units: world distances / 32 are metres; angles are shown in whole
// degrees (angle x 0.31830987 x 180.0, single precision); truncation drops
// the fraction toward zero. W and H are the size of a block's canvas.
//
// Blinking blocks keep a state (0 off, 1 shown phase, 2 hidden phase) and
// the scenario time at which the phase ends; outside the cockpit view they
// stand still.
//
// Faults of the original design mended here:
// - Every picture the HUD loaded was drawn without a test. A picture the
//   image library could not supply (missing or unreadable file) is left out
//   wherever it would be drawn; its size counts as 0.
// - A block rectangle reaching past the cockpit picture drew outside it;
//   every block canvas is cut to the picture, as the monitors' are.
// - Nothing of the description was tested: a section missing left the one
//   before current, and a key missing kept the last value read, so a
//   description cut short drew its blocks at other blocks' places. Every
//   section must be there, and every key a block or the horizon is drawn
//   with (ParseDescription); the key error names the description, the
//   section and the key.
#pragma once

#include "display/canvas/Rect.h"
#include "engine3d/math/Matrix.h"
#include "engine3d/math/Vector.h"
#include "engine3d/view/BoundingBox.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class Canvas;
class Cockpit;
class DescriptionReader;
class HUDSymbolBlock;
class Image;
class PersistentObject;
class SOB_Player;
class Scenario;
class ScenarioObject;
class SonarSensor;
struct ProjectedVertex;

class CPIT_MasterHUD {
public:
    // The pictures, in the order they are loaded.
    enum Picture : std::int32_t {
        Targ, Turr, LocPa, LocAa, LocPr, LocAr, LocPg, LocAg, AimH, EdgTl, EdgTr, EdgBl, EdgBr,
        Poi4,
        Head, Poi3,
        Beta, Poi1, Poi2,
        Met,
        KMet,
        ArrU, ArrR, ArrD, ArrL,
        Energ,
        ActOu, ActBo,
        AutoP,
        Shie1, Shie2, Shie3, Shie4, Shie5, Shie6, Shie7, Shie8, Shie9,
        Inte0, Inte9 = Inte0 + 9,
        Eemp0, Eemp9 = Eemp0 + 9,
        Sens0, Sens1, Sens2,
        InRag, Way1, Alert, Threa, Threy, Pause, ScnPg, ScnAg, ScnPb, ScnAb, ScnPr, ScnAr,
        PictureCount
    };
    // The file name ("cockpit\" + name + ".img") of a picture.
    static const char* PictureName(std::int32_t picture);
    // The markers that show where the locked target is: the lock marker,
    // the lead marker and the border arrows.
    static bool IsTargetMarker(std::int32_t picture);
    // A switch for tests: every HUD leaves the target's markers out of the
    // picture (the gun sight, the other markers and every text stay). Off
    // unless a test turns it on.
    static void LeaveOutTargetMarkers(bool leftOut);

    static constexpr std::int32_t SymbolCount = 4;
    static constexpr std::int32_t HorizonPoints = 5;
    // The alert's voice repeats every 15 s; its blink sample and voice.
    static constexpr std::int32_t AlertSample = 10;
    static constexpr std::int32_t AlertVoiceSample = 72;
    static constexpr std::int32_t ThreatSample = 6;
    // The nearest-contact query: no contact beyond 96 pixels of the sight.
    static constexpr float NearestStart = 150994944.0f;
    static constexpr float NearestLimit = 9216.0f;
    // The way point counts as near within 80 m (2560 units, squared).
    static constexpr float WayPointNear2 = 6553600.0f;
    // "НЕТ НАЗНАЧЕНИЯ", the target without a squadron.
    static constexpr const char* NoSquadronText = "\x8d\x85\x92 \x8d\x80\x87\x8d\x80\x97\x85\x8d\x88\x9f";

    explicit CPIT_MasterHUD(Cockpit* cockpit);
    ~CPIT_MasterHUD();
    CPIT_MasterHUD(const CPIT_MasterHUD&) = delete;
    CPIT_MasterHUD& operator=(const CPIT_MasterHUD&) = delete;

    // Reads the sections, creates the canvases and the four symbol blocks,
    // takes the pictures, computes the aim point, the marker clip box and
    // the view top, converts for 15-bit colour when the display runs in it
    // and fills the horizon arrays. A section or a key it draws with that
    // the description lacks ends the program with the key error naming it
    // (see the header).
    void ParseDescription(DescriptionReader& reader);

    // --- the frame -----------------------------------------------------------
    // The whole HUD of the current frame.
    void Draw();
    // Ship, sensor and target from the scenario, then the flight values.
    void TakeShip();
    void UpdateFlightValues();
    // The block steps.
    void DrawSymbols();
    void DrawHeading();
    void DrawEndDisplay();
    void DrawAlert();
    void DrawThreat();
    void DrawPause();
    void DrawSonarPhase();
    void DrawShield();
    void DrawBeta();
    void DrawDigits();
    void DrawMeters();
    void DrawContacts();
    void DrawFrame();
    void DrawEnergyBar();
    void DrawHorizon();

    // --- the blinking blocks -------------------------------------------------
    void ShowAlert();
    void HideAlert();
    // 1 when the threat was off and comes on now.
    std::int32_t ShowThreat();
    void HideThreat();
    void SetThreatKind(std::int32_t kind) { threatKind_ = kind; }
    void ShowPause();
    void HidePause();
    void StartEndDisplay();
    void StopEndDisplay();
    HUDSymbolBlock* Symbol(std::int32_t i) const;
    // The four frame-corner pictures at the corners (0, 0), (w, 0), (0, h)
    // and (w, h) of a canvas; the radio panel and the monitors of the
    // cockpits without a picture frame themselves with them too.
    void DrawCorners(Canvas& canvas, std::int32_t w, std::int32_t h) const;

    // --- markers -------------------------------------------------------------
    // The HUD position of a sonar contact (on the border when it lies
    // outside or behind the camera), and of any camera-space point with its
    // projection.
    void PlaceContactMarker(std::int32_t contact, std::int32_t& x, std::int32_t& y) const;
    void PlacePointMarker(const Vector& cameraPoint, const ProjectedVertex& screen, std::int32_t& x,
                          std::int32_t& y) const;
    // Where the lead marker goes: the point where a shot of the ship's gun
    // meets the target (the target's aim point when it cannot), placed as
    // any point; false without a target or a camera.
    bool PlaceLeadMarker(std::int32_t& x, std::int32_t& y) const;
    // The contact nearest the aim point within 96 pixels; -1 when none.
    std::int32_t ContactNearestAim() const;
    // The text below the lock marker: the distance in metres of the squared
    // distance in world units ("0M" when it is 0), and while the torpedo
    // magazine is still locking two spaces, the minutes, ":", the first
    // digit of the seconds and "s" of t = trunc(time left x 60), when t > 0.
    static std::string LockTextBelow(float squaredDistance, bool locking, float lockTimeLeft);

    // --- state ---------------------------------------------------------------
    Canvas* HudCanvas() const { return hud_.get(); }
    Canvas* HeadingCanvas() const { return heading_.get(); }
    Canvas* BetaCanvas() const { return beta_.get(); }
    Canvas* DigitalCanvas() const { return digital_.get(); }
    Canvas* MeterCanvas() const { return meter_.get(); }
    Canvas* KMeterCanvas() const { return kmeter_.get(); }
    Canvas* SymbolCanvas() const { return symbol_.get(); }
    Canvas* AlertCanvas() const { return alert_.get(); }
    Canvas* ThreatCanvas() const { return threat_.get(); }
    Canvas* PauseCanvas() const { return pause_.get(); }
    Canvas* EnergyCanvas() const { return energy_.get(); }
    Canvas* SonarPhaseCanvas() const { return sonarPhase_.get(); }
    Canvas* EndCanvas() const { return end_.get(); }
    Canvas* ShieldCanvas() const { return shield_.get(); }
    const Rect& HudRect() const { return hudRect_; }
    std::int32_t AimX() const { return aimX_; }
    std::int32_t AimY() const { return aimY_; }
    float ViewTop() const { return viewTop_; }
    Image* GetPicture(std::int32_t picture) const;
    std::int32_t MeterBarX() const { return meterBarX_; }
    std::int32_t MeterBarY() const { return meterBarY_; }
    std::int32_t KMeterBarX() const { return kmeterBarX_; }
    std::int32_t KMeterBarY() const { return kmeterBarY_; }
    std::int32_t UpCount() const { return upCount_; }
    std::int32_t DownCount() const { return downCount_; }
    const Vector& UpPoint(std::int32_t i) const { return upPoints_[static_cast<std::size_t>(i)]; }
    std::int32_t UpColour(std::int32_t i) const { return upColours_[static_cast<std::size_t>(i)]; }

    // The flight values of the frame; tests set them before a block step.
    float heading = 0.0f;
    float speed = 0.0f;
    float depth = 0.0f;
    float altitude = 0.0f;

    std::int32_t WayPointState() const { return wayPointState_; }
    std::int32_t AlertState() const { return alertState_; }
    float AlertVoiceTime() const { return alertVoiceTime_; }
    std::int32_t ThreatState() const { return threatState_; }
    std::int32_t ThreatKind() const { return threatKind_; }
    std::int32_t PauseState() const { return pauseState_; }
    std::int32_t EndState() const { return endState_; }
    std::int32_t LockPhase() const { return lockPhase_; }
    const char* TimeText() const { return timeText_; }
    SOB_Player* Ship() const { return ship_; }
    ScenarioObject* Target() const { return target_; }

private:
    float Now() const;
    // 2 while the cockpit's view mode is not 0, else 1.
    float ViewScale() const;
    // The picture at (x, y) of the canvas; nothing without the picture.
    void Put(std::int32_t picture, Canvas* canvas, std::int32_t x, std::int32_t y) const;
    std::int32_t PictureWidth(std::int32_t picture) const;
    std::int32_t PictureHeight(std::int32_t picture) const;
    std::unique_ptr<Canvas> BlockCanvas(DescriptionReader& reader, const char* section, bool text, Rect* rect);
    void Take(std::int32_t first, std::int32_t last);
    void ComputeAimPoint();
    void ReadHorizon(DescriptionReader& reader);
    void Play(std::int32_t sample) const;
    // Moves p along the line from the aim point onto the clip box: first
    // across the left or right edge, then the bottom or top; or the other
    // way round.
    void ClipToBox(Vector& p, bool verticalFirst) const;
    void DrawLock();
    void DrawLead();
    // The end of a line of the digital block: back to the first font, the
    // cursor to the start of the next line.
    void EndDigitLine(std::int32_t& y, std::int32_t lineHeight);

    Cockpit* cockpit_;
    Scenario* scenario_;
    Rect hudRect_;
    std::unique_ptr<Canvas> hud_;
    std::unique_ptr<Canvas> meter_, kmeter_, digital_, heading_, beta_, symbol_;
    std::unique_ptr<Canvas> alert_, threat_, energy_, sonarPhase_, shield_, pause_, end_;
    Rect energyRect_;
    std::int32_t aimX_ = 0, aimY_ = 0;
    std::int32_t meterBarX_ = 0, meterBarY_ = 0, meterBarHeight_ = 0;
    std::int32_t kmeterBarX_ = 0, kmeterBarY_ = 0, kmeterBarHeight_ = 0;
    std::array<PersistentObject*, PictureCount> resources_{};
    std::array<Image*, PictureCount> pictures_{};
    Matrix horizonRotation_;
    std::int32_t upCount_ = 0, downCount_ = 0;
    std::array<std::int32_t, HorizonPoints> upColours_{}, downColours_{};
    std::array<Vector, HorizonPoints> upPoints_{}, downPoints_{};
    BoundingBox clipBox_;
    float viewTop_ = 0.0f;
    std::array<std::unique_ptr<HUDSymbolBlock>, SymbolCount> symbols_;
    std::int32_t wayPointState_ = 0;
    float wayPointTime_ = 0.0f;
    std::int32_t alertState_ = 0;
    float alertTime_ = 0.0f;
    float alertVoiceTime_ = 0.0f;
    std::int32_t threatState_ = 0;
    float threatTime_ = 0.0f;
    std::int32_t threatKind_ = 0;
    std::int32_t pauseState_ = 0;
    std::int32_t endState_ = 0;
    float endTime_ = 0.0f;
    float lockBlinkTime_ = 0.4f;
    std::int32_t lockPhase_ = 0;
    SOB_Player* ship_ = nullptr;
    SonarSensor* sensor_ = nullptr;
    ScenarioObject* target_ = nullptr;
    char timeText_[16] = {};
    std::int32_t timeSecond_ = 0;
};
