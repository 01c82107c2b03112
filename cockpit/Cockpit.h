// The cockpit of the player's ship: a 16-bit picture of 640 x 480 pixels
// (normal cockpit) with a rectangular window through which the 3D scene is
// rendered, the camera that renders it, and the panels laid over the
// picture. The Scenario creates one per mission, hands it the cockpit
// description and destroys it with itself.
//
// Variants: 0 the normal cockpit (picture, mask and panels from the
// description's pictures), 1 transparent and 2 small (no picture: the
// buffer is the 3D view itself and the panels lie in view coordinates).
//
// Mask sets. Each is made from an 8-bit mask seen through the view
// rectangle, 0 where the 3D view shows through: the compiled routine that
// resets the view's SpanMask to the mask's shape, and the runs of every row
// and of every second row through which the view is presented. The cockpit
// set comes from the mask picture; the letterbox set (the external views)
// covers the top and bottom 65 rows.
//
// Time is the scenario's: fades and shakes run on scenario seconds.
//
// Faults of the original design mended here:
// - The colour picture was read "whole, raw, into the buffer" without
//   looking at its size: a short file left garbage and a long one wrote past
//   the buffer. A file that is not exactly 640 x 480 x 2 bytes ends the
//   program with the fatal size error naming it.
// - The view rectangle was trusted: one reaching past the picture (or past
//   the mask picture) read and wrote outside them. The view and every panel
//   are cut to the picture, and a mask picture that does not cover the view
//   ends the program with the fatal size error naming it.
// - Every key was read without a test, and a section that was missing left
//   the one before current: a description cut short went on with the
//   values of other keys, until a name made of one (the radar's shading
//   table named by a monitor's "rect") was looked for as a file. The keys
//   without a value of their own when absent ([Front], [Camera], each
//   monitor's Type, the radar's ShadingTable) end the program with the
//   message naming the description, the section and the key; the others
//   keep the value of the last read of their type, as they always did.
#pragma once

#include "cockpit/CockpitControls.h"
#include "display/canvas/Rect.h"
#include "engine3d/math/Angle.h"
#include "engine3d/math/SOB_TerrainReference.h"
#include "engine3d/math/SpinSet.h"
#include "engine3d/math/Vector.h"
#include "base/strings/TextString.h"

#include <cstdint>
#include <memory>
#include <vector>

class CPIT_MasterHUD;
class CPIT_MasterMonitor;
class CPIT_Monitor;
class CPIT_Radio;
class CPIT_RoundMonitor;
class CPIT_SlaveMonitor;
class CPIT_ScreenBriefing;
class CPIT_ScreenHelp;
class CPIT_ScreenRadioLog;
class Canvas;
class DescriptionReader;
class Font;
class MaskSpanCode;
class ModelNode;
class PerspectiveCamera;
class ParticleField;
class PersistentObject;
class PixelBuffer;
class Scenario;
class ScenarioObject;
class SpanRecordList;
class VoxelRadar;

class Cockpit {
public:
    static constexpr std::int32_t PictureWidth = 640;
    static constexpr std::int32_t PictureHeight = 480;
    static constexpr std::int32_t PictureBytes = PictureWidth * PictureHeight * 2; // 614,400
    static constexpr std::int32_t LetterboxBar = 65;
    // The scene brightness of the 3D engine (its light scale) at full light.
    static constexpr float FullBrightness = 2097152.0f;
    static constexpr std::int32_t NoBackground = 257;

    // A mask set: the reset routine and the presenting runs of every row
    // and of every second row.
    struct MaskSet {
        std::unique_ptr<MaskSpanCode> code;
        std::unique_ptr<SpanRecordList> fullLines;
        std::unique_ptr<SpanRecordList> secondLines;
        MaskSet();
        ~MaskSet();
    };

    // Takes the three cockpit fonts from the font library.
    Cockpit(std::int32_t variant, std::int32_t viewMode);
    ~Cockpit();
    Cockpit(const Cockpit&) = delete;
    Cockpit& operator=(const Cockpit&) = delete;

    void SetScenario(Scenario* scenario) { scenario_ = scenario; }
    Scenario* GetScenario() const { return scenario_; }

    // Reads the description and builds the pictures, masks, camera and
    // panels; 1.
    int ParseDescription(const char* fileName);

    // --- views, fades and shake ---------------------------------------------
    // The steering axes from the cursor keys or the joystick.
    void ReadControls();
    void SetViewMode(std::int32_t mode) { viewMode_ = mode; }
    // Repaints the whole screen from the picture buffer, and the radio panel
    // over it when it is shown on the screen.
    void Redraw();
    // Direction 0 fades in to full brightness, any other value out to black.
    void StartFade(std::int32_t direction, float duration);
    // Fades to level x 65,536 x 32.
    void StartFadeTo(float level, float duration);
    void Shake(float duration, float amplitude, float frequency);
    // The per-frame overlay: fade and shake steps, the monitors, the head-up
    // display, the radio panel and, in the outside views, the view's name.
    void DrawOverlay();

    // --- camera modes (CockpitView.cpp) --------------------------------------
    // 0 (and 3, and above 6) the cockpit view; 1 follow, 2 side, 4 pair, 5
    // wreck, 6 orbit view of the object (4: of the object against the
    // second one). Modes 1, 2, 5 and 6 do nothing when mode and object are
    // the current ones, mode 4 when both objects are too; the cockpit view
    // is entered every time it is asked for.
    void SetCameraMode(std::int32_t mode, ScenarioObject* object = nullptr, ScenarioObject* second = nullptr);
    // The outside views' commands 0-5 (turn left, right, up, down, nearer,
    // farther): 1 when taken, 0 in the cockpit view and for other commands.
    int AdjustCamera(std::int32_t command);
    // The camera node of the current outside view, each frame.
    void SetupCamera();
    // The picture of the outside views: black with two grey rules, the
    // letterbox mask, the ship's own model shown.
    void EnterExternalView();
    void UpdateFade();
    void UpdateShake();

    // --- what the other parts use ------------------------------------------
    std::int32_t Variant() const { return variant_; }
    std::int32_t ViewMode() const { return viewMode_; }
    std::int32_t CameraMode() const { return cameraMode_; }
    const Rect& ViewRect() const { return viewRect_; }
    const SOB_TerrainReference& FlightPoint() const { return flightPoint_; }
    PerspectiveCamera* Camera() const { return camera_.get(); }
    // The particle field, owned; none unless one was given. One given
    // before ParseDescription gets its cockpit mask with the cockpit's own.
    ParticleField* Particles() const { return particleField_.get(); }
    void SetParticleField(std::unique_ptr<ParticleField> field);
    Canvas* ViewCanvas() const { return viewCanvas_.get(); }
    Canvas* PictureCanvas() const { return pictureCanvas_.get(); }
    Canvas* LetterboxCanvas() const { return letterboxCanvas_.get(); }
    PixelBuffer* Picture() const { return pictureBuffer_.get(); }
    std::int32_t PictureWidthPixels() const { return pictureWidth_; }
    std::int32_t PictureHeightPixels() const { return pictureHeight_; }
    // Where the picture's first pixel lies on the screen: the normal
    // cockpit's picture is the whole screen, from (0, 0); the others'
    // picture is their view, presented at the view rectangle's corner (the
    // small cockpit's at (80, 60)).
    std::int32_t PictureScreenX() const { return variant_ == 0 ? 0 : viewRect_.X1(); }
    std::int32_t PictureScreenY() const { return variant_ == 0 ? 0 : viewRect_.Y1(); }
    // The view's first pixel in the picture buffer. (A canvas's own origin
    // counts its x in bytes, the 8-bit way; the view is 16-bit.)
    std::uint8_t* ViewOrigin() const;
    ModelNode* CameraNode() const { return cameraNode_.get(); }
    const MaskSet& CurrentMasks() const { return *currentMasks_; }
    // The span list the frame is presented through in the current view
    // mode: every second row in view mode 2, every row otherwise.
    const SpanRecordList& PresentList() const;
    std::int32_t FadeActive() const { return fadeActive_; }
    float FadeTarget() const { return fadeTarget_; }
    std::int32_t ShakeActive() const { return shakeActive_; }
    // The time the current shake started (its last Shake).
    float ShakeStart() const { return shakeStart_; }
    CockpitControls& Controls() { return *controls_; }
    CPIT_MasterMonitor* MasterMonitor() const { return masterMonitor_.get(); }
    // Slave monitor 0 or 1 (null when the second is not there), round
    // monitor 0 or 1.
    CPIT_SlaveMonitor* SlaveMonitor(int index) const;
    CPIT_RoundMonitor* RoundMonitor(int index) const;
    VoxelRadar* Radar() const { return radar_.get(); }
    // Every monitor the cockpit has, in the order master, slaves, round.
    std::vector<CPIT_Monitor*> Monitors() const;
    CPIT_Radio* Radio() const { return radio_.get(); }
    CPIT_ScreenRadioLog* ScreenRadioLog() const { return screenRadioLog_.get(); }
    CPIT_ScreenHelp* ScreenHelp() const { return screenHelp_.get(); }
    CPIT_ScreenBriefing* ScreenBriefing() const { return screenBriefing_.get(); }
    Font* GetFont(int index) const;
    const TextString& FontName(int index) const;
    const TextString& MaskName() const { return maskName_; }
    const TextString& ColourName() const { return colourName_; }
    float OrbitDistance() const { return orbitDistance_; }
    float FollowDistance() const { return followDistance_; }
    const Angle& OrbitHeading() const { return orbitHeading_; }
    const Angle& OrbitPitch() const { return orbitPitch_; }
    const Angle& OrbitTargetHeading() const { return orbitTargetHeading_; }
    const Angle& OrbitTargetPitch() const { return orbitTargetPitch_; }
    float OrbitTargetDistance() const { return orbitTargetDistance_; }
    float FollowTargetDistance() const { return followTargetDistance_; }
    float WreckDistance() const { return wreckDistance_; }
    float WreckPitchSpeed() const { return wreckPitchSpeed_; }
    ScenarioObject* CameraTarget() const { return cameraTarget_; }
    ScenarioObject* CameraSecond() const { return cameraSecond_; }
    CPIT_MasterHUD* HUD() const { return hud_.get(); }
    // The colour of the outside views' two rules (5-6-5: 12, 24, 12).
    static constexpr std::uint16_t RuleColour = 0x630C;

    // The radio's display flags of the cockpit variant: transparent
    // (1, 0, 0), small (0, 1, 1), normal and any other (0, 1, 0).
    void SetRadioModeOfVariant();

private:
    float Now() const;
    // The cockpit's own picture back: the colour picture read again
    // (normal cockpit) or a black buffer.
    void RestorePicture();
    void PlaceCameraNode(const Vector& p);
    void LookAt(const Vector& point);
    void BuildMasks(DescriptionReader& reader);
    void BuildMaskSet(MaskSet& set, const Canvas& mask);
    void BuildPicture();
    void ReadColourPicture();
    void SetUpCamera(float viewAngle, std::int32_t leftOffset, std::int32_t rightOffset);
    void BindSpanLists();

    std::int32_t variant_;
    std::int32_t viewMode_;
    std::int32_t cameraMode_ = 0;
    Scenario* scenario_ = nullptr;
    std::unique_ptr<CockpitControls> controls_;
    std::unique_ptr<PixelBuffer> pictureBuffer_;
    std::int32_t pictureWidth_ = 0; // pixels
    std::int32_t pictureHeight_ = 0;
    std::unique_ptr<Canvas> viewCanvas_;
    std::unique_ptr<Canvas> pictureCanvas_;
    TextString maskName_;
    TextString colourName_;
    Rect viewRect_;
    SOB_TerrainReference flightPoint_;
    std::unique_ptr<Canvas> letterboxCanvas_;
    const MaskSet* currentMasks_ = nullptr;
    MaskSet cockpitMasks_;
    MaskSet letterboxMasks_;
    std::unique_ptr<ModelNode> cameraNode_;
    ScenarioObject* cameraTarget_ = nullptr;
    ScenarioObject* cameraSecond_ = nullptr;
    Angle orbitHeading_, orbitPitch_, orbitRoll_;
    Angle orbitTargetHeading_, orbitTargetPitch_, orbitTargetRoll_;
    float wreckDistance_ = 0.0f;
    float wreckPitchSpeed_ = 0.0f;
    float orbitDistance_ = 0.0f;
    float orbitTargetDistance_ = 0.0f;
    float followDistance_ = 0.0f;
    float followTargetDistance_ = 0.0f;
    std::unique_ptr<PerspectiveCamera> camera_;
    std::unique_ptr<ParticleField> particleField_;

    // Shake: a decaying jump of the display start.
    std::int32_t shakeActive_ = 0;
    float shakeStart_ = 0.0f;
    float shakeAmplitude_ = 0.0f;
    float shakeFrequency_ = 0.0f;
    float shakeLastUpdate_ = 0.0f;
    float shakeDuration_ = 0.0f;
    SpinSet shakeSpins_;

    // Fade of the scene brightness.
    std::int32_t fadeActive_ = 0;
    float fadeStart_ = 0.0f;
    float fadeTarget_ = 0.0f;
    float fadeDuration_ = 0.0f;
    float fadeRate_ = 0.0f;
    float fadeStartTime_ = 0.0f;

    std::unique_ptr<CPIT_Radio> radio_;
    std::unique_ptr<CPIT_MasterMonitor> masterMonitor_;
    std::unique_ptr<CPIT_SlaveMonitor> slaveMonitors_[2];
    std::unique_ptr<CPIT_RoundMonitor> roundMonitors_[2];
    std::unique_ptr<VoxelRadar> radar_;
    std::unique_ptr<CPIT_ScreenRadioLog> screenRadioLog_;
    std::unique_ptr<CPIT_ScreenHelp> screenHelp_;
    std::unique_ptr<CPIT_ScreenBriefing> screenBriefing_;
    std::unique_ptr<CPIT_MasterHUD> hud_;

    TextString fontNames_[3];
    PersistentObject* fontObjects_[3] = {nullptr, nullptr, nullptr};
};
