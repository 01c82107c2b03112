// The cockpit while a mission runs: steering axes, repaint, fades, shake
// and the per-frame overlay.
#include "cockpit/Cockpit.h"

#include "base/devices/Joystick.h"
#include "base/devices/Keyboard.h"
#include "base/memory/MemoryManager.h"
#include "cockpit/hud/CPIT_MasterHUD.h"
#include "cockpit/monitors/CPIT_MasterMonitor.h"
#include "cockpit/radio/CPIT_Radio.h"
#include "display/canvas/Canvas.h"
#include "display/canvas/PixelBuffer.h"
#include "display/canvas/SpanMask.h"
#include "display/canvas/SpanRecordList.h"
#include "display/vesa/VideoDriver.h"

#include <algorithm>
#include "engine3d/math/FloatToInt.h"
#include "engine3d/math/Matrix.h"
#include "engine3d/model/ModelNode.h"
#include "engine3d/model/Object_3D.h"
#include "engine3d/texture/VECT.h"
#include "engine3d/view/PerspectiveCamera.h"
#include "mission/scenario/Scenario.h"
#include "mission/shared/FightText.h"
#include "ship/player/SOB_Player.h"

namespace {

// The key-state table's codes of the grey cursor keys (57h + their place in
// the extended-key list).
constexpr int KeyUp = 0x5E;
constexpr int KeyDown = 0x63;
constexpr int KeyLeft = 0x60;
constexpr int KeyRight = 0x61;

constexpr float Pi = 3.14159265358979323846f;
// The outside views' smoothing: distances and angles close 1.9 T of their
// gap per frame, the camera node 10 T of its way (T the mean drawing time;
// a slow frame overshoots, as it always did).
constexpr float TurnRate = 1.9f;
constexpr float FollowRate = 10.0f;
// The fight text of a camera mode is Text13 + mode.
constexpr std::int32_t FirstViewText = 13;
// The row of each grey rule inside its letterbox bar.
constexpr std::int32_t RuleRow = 60;

// One key's edge on its axis: pressed while its latch is clear sets the
// axis to the key's direction, released while set puts the axis to 0.
void Edge(bool held, std::int32_t& latch, float& axis, float direction)
{
    if (held && latch == 0) {
        latch = 1;
        axis = direction;
    } else if (!held && latch == 1) {
        latch = 0;
        axis = 0.0f;
    }
}

} // namespace

const SpanRecordList& Cockpit::PresentList() const
{
    return viewMode_ == 2 ? *currentMasks_->secondLines : *currentMasks_->fullLines;
}

void Cockpit::ReadControls()
{
    CockpitControls& c = *controls_;
    if (Joystick::Exists() && Joystick::Instance().Enabled()) {
        // The stick reports -100 .. 100; a held key overrides its axis.
        const Joystick& stick = Joystick::Instance();
        c.x = static_cast<float>(stick.X()) * 0.01f;
        c.y = static_cast<float>(stick.Y()) * 0.01f;
        c.third = 0.0f;
        if (KeyHeld(KeyUp))
            c.y = -1.0f;
        if (KeyHeld(KeyDown))
            c.y = 1.0f;
        if (KeyHeld(KeyLeft))
            c.x = -1.0f;
        if (KeyHeld(KeyRight))
            c.x = 1.0f;
        return;
    }
    // By edges, in the order up, down, left, right: in one frame the later
    // key wins, and releasing either key of an axis stops it.
    Edge(KeyHeld(KeyUp), c.up, c.y, -1.0f);
    Edge(KeyHeld(KeyDown), c.down, c.y, 1.0f);
    Edge(KeyHeld(KeyLeft), c.left, c.x, -1.0f);
    Edge(KeyHeld(KeyRight), c.right, c.x, 1.0f);
}

void Cockpit::Redraw()
{
    VideoDriver& video = VideoDriver::Instance();
    if (variant_ == 0) {
        if (viewMode_ == 2) {
            // The rows that view mode 2 does not present stay black.
            SpanMask& mask = *viewCanvas_->Attachment();
            MaskSpanCode::Run(*cockpitMasks_.code, mask);
            mask.Fill(ViewOrigin(), pictureBuffer_->Width(), viewCanvas_->GetWidth(), viewCanvas_->GetHeight(), 1, 0);
        }
        video.Present16(*pictureCanvas_, 0, 0, PictureWidth, PictureHeight, 0, 0);
    } else {
        video.ClearScreen();
        if (viewMode_ != 2)
            video.Present16(*pictureCanvas_, 0, 0, pictureWidth_, pictureHeight_, viewRect_.X1(), viewRect_.Y1());
    }
    // 2. The radio panel again where the screen showed it.
    if (radio_)
        radio_->Repaint();
}

void Cockpit::StartFade(std::int32_t direction, float duration)
{
    StartFadeTo(direction == 0 ? 1.0f : 0.0f, duration);
}

void Cockpit::StartFadeTo(float level, float duration)
{
    // Full light is 32 x 65,536 = 2,097,152, the light scale at which a
    // vertex light of 1.0 becomes 16.16 fixed point.
    fadeTarget_ = level * 65536.0f * 32.0f;
    fadeStart_ = RenderContext().lightScale;
    fadeRate_ = (fadeTarget_ - fadeStart_) / duration;
    fadeDuration_ = duration;
    fadeStartTime_ = Now();
    fadeActive_ = 1;
}

void Cockpit::UpdateFade()
{
    if (!fadeActive_)
        return;
    float& light = RenderContext().lightScale;
    // The fade ends at the first step that finds the light at the target, so
    // it stays active one frame after it reached it.
    if (light == fadeTarget_) {
        fadeActive_ = 0;
        return;
    }
    const float elapsed = Now() - fadeStartTime_;
    if (elapsed > fadeDuration_)
        light = fadeTarget_;
    else
        light = fadeStart_ + fadeRate_ * elapsed;
}

void Cockpit::Shake(float duration, float amplitude, float frequency)
{
    shakeActive_ = 1;
    shakeStart_ = shakeLastUpdate_ = Now();
    shakeDuration_ = duration;
    shakeAmplitude_ = amplitude;
    shakeFrequency_ = frequency;
    shakeSpins_.Create(4, frequency);
}

void Cockpit::UpdateShake()
{
    if (!shakeActive_)
        return;
    const float now = Now();
    const float elapsed = now - shakeStart_;
    if (elapsed > shakeDuration_) {
        if (cameraMode_ == 0)
            VideoDriver::Instance().SetDisplayStart(0, 0);
        shakeActive_ = 0;
        return;
    }
    shakeSpins_.Advance(now - shakeLastUpdate_);
    shakeLastUpdate_ = now;
    // The jump decays linearly from the amplitude to rest; s1 and s2 are
    // products of the four turning angles' sines (and one cosine), so the
    // screen wanders between 0 and a pixels right and down.
    const float a = (1.0f - elapsed / shakeDuration_) * shakeAmplitude_;
    const float s1 = shakeSpins_.TrigProduct(0);
    const float s2 = shakeSpins_.TrigProduct(1);
    const std::int32_t x = TruncateToInt((s1 + 1.0f) * a * 0.5f);
    const std::int32_t y = TruncateToInt((s2 + 1.0f) * a * 0.5f);
    if (cameraMode_ == 0)
        VideoDriver::Instance().SetDisplayStart(x, y);
}

void Cockpit::DrawOverlay()
{
    UpdateFade();
    UpdateShake();
    // 3. The monitors.
    for (CPIT_Monitor* monitor : Monitors())
        monitor->Draw();
    // 4. The head-up display.
    if (hud_)
        hud_->Draw();
    // 5. The radio panel.
    if (radio_)
        radio_->Draw();
    // 6. The outside view's name below the picture.
    if (cameraMode_ >= 1 && cameraMode_ <= 6 && letterboxCanvas_) {
        const FightText texts;
        letterboxCanvas_->SetCursor(8, letterboxCanvas_->GetHeight() - 10);
        letterboxCanvas_->Print(texts[FirstViewText + cameraMode_]);
    }
}

// --- camera modes ---------------------------------------------------------------

void Cockpit::RestorePicture()
{
    if (variant_ == 0)
        ReadColourPicture();
    else
        MemoryManager::Fill(pictureBuffer_->Pixels(), 0,
                            static_cast<std::size_t>(pictureBuffer_->Width()) * pictureBuffer_->Height());
}

void Cockpit::PlaceCameraNode(const Vector& p)
{
    cameraNode_->SetPosition(ModelNode::kAllAxes, p);
}

void Cockpit::LookAt(const Vector& point)
{
    (point - cameraNode_->position).GetDirection(cameraNode_->heading, cameraNode_->pitch);
}

void Cockpit::SetCameraMode(std::int32_t mode, ScenarioObject* object, ScenarioObject* second)
{
    SOB_Player* ship = scenario_ != nullptr ? scenario_->Ship() : nullptr;
    const bool outside = mode == 1 || mode == 2 || mode == 4 || mode == 5 || mode == 6;
    if (!outside) {
        // The cockpit view, entered every time it is asked for.
        cameraMode_ = mode;
        SetRadioModeOfVariant();
        RestorePicture();
        currentMasks_ = &cockpitMasks_;
        if (ship != nullptr)
            ship->HideModel();
        Redraw();
        MaskSpanCode::Run(*cockpitMasks_.code, *viewCanvas_->Attachment());
        return;
    }
    if (object == nullptr)
        return;
    if (mode == cameraMode_ && object == cameraTarget_ && (mode != 4 || second == cameraSecond_))
        return;
    if (mode == 4 && second == nullptr)
        return;
    cameraMode_ = mode;
    cameraTarget_ = object;
    if (mode == 4)
        cameraSecond_ = second;
    const ModelNode& b = object->Node();
    const float r = b.radius;
    Vector p;
    switch (mode) {
    case 1:
        b.LocalToWorld(Vector(0.0f, -3.0f * r, r), p);
        PlaceCameraNode(p);
        cameraNode_->UpdateTransform(1);
        break;
    case 2: {
        orbitHeading_.Set(-Pi / 2.0f);
        orbitPitch_.Set(Pi / 4.0f);
        orbitRoll_.Set(0.0f);
        Matrix rotation;
        rotation.SetRotation(orbitHeading_, orbitPitch_, orbitRoll_);
        b.LocalToWorld(rotation.Apply(Vector(0.0f, 3.0f * r, 0.0f)), p);
        PlaceCameraNode(p);
        LookAt(b.position);
        cameraNode_->PlaceCamera(*camera_);
        break;
    }
    case 4: {
        Vector away = b.position - second->Node().position;
        away.SetLength(3.0f * r);
        p = b.position + away;
        PlaceCameraNode(p);
        cameraNode_->UpdateTransform(1);
        break;
    }
    case 5:
        orbitHeading_.Set(-Pi / 2.0f);
        orbitPitch_.Set(Pi / 4.0f);
        orbitRoll_.Set(0.0f);
        wreckPitchSpeed_ = Pi / 4.0f;
        wreckDistance_ = 3.0f;
        PlaceCameraNode(b.position);
        LookAt(b.position);
        cameraNode_->PlaceCamera(*camera_);
        break;
    default: { // 6
        Matrix rotation;
        rotation.SetRotation(orbitHeading_, orbitPitch_, orbitRoll_);
        b.LocalToWorld(rotation.Apply(Vector(0.0f, orbitDistance_ * r, 0.0f)), p);
        PlaceCameraNode(p);
        LookAt(b.position);
        cameraNode_->PlaceCamera(*camera_);
        break;
    }
    }
    // The radio panel: only the wreck view keeps it off the screen.
    if (radio_)
        radio_->SetMode(0, mode == 5 ? 0 : 1, 1);
    EnterExternalView();
}

void Cockpit::EnterExternalView()
{
    currentMasks_ = &letterboxMasks_;
    if (scenario_ != nullptr && scenario_->Ship() != nullptr)
        scenario_->Ship()->ShowModel();
    // Black, with a grey rule inside each bar (written as 16-bit pixels,
    // little-endian).
    std::uint8_t* pixels = pictureBuffer_->Pixels();
    const std::size_t pitch = static_cast<std::size_t>(pictureBuffer_->Width());
    MemoryManager::Fill(pixels, 0, pitch * static_cast<std::size_t>(pictureBuffer_->Height()));
    for (std::int32_t row : {RuleRow, pictureHeight_ - 1 - RuleRow}) {
        if (row < 0 || row >= pictureHeight_)
            continue;
        std::uint8_t* at = pixels + pitch * static_cast<std::size_t>(row);
        for (std::int32_t x = 0; x < pictureWidth_; ++x) {
            at[2 * x] = static_cast<std::uint8_t>(RuleColour & 0xFF);
            at[2 * x + 1] = static_cast<std::uint8_t>(RuleColour >> 8);
        }
    }
    Redraw();
    MaskSpanCode::Run(*letterboxMasks_.code, *viewCanvas_->Attachment());
    // Any shake offset ends here.
    VideoDriver::Instance().SetDisplayStart(0, 0);
}

int Cockpit::AdjustCamera(std::int32_t command)
{
    if (cameraMode_ == 0 || command < 0 || command > 5)
        return 0;
    constexpr float Step = Pi / 8.0f;
    if (cameraMode_ == 6) {
        switch (command) {
        case 0: orbitTargetHeading_.Subtract(Step); break;
        case 1: orbitTargetHeading_.Add(Step); break;
        case 2: orbitTargetPitch_.Add(Step); break;
        case 3: orbitTargetPitch_.Subtract(Step); break;
        case 4: orbitTargetDistance_ = std::max(orbitTargetDistance_ - 0.5f, 1.0f); break;
        default: orbitTargetDistance_ = std::min(orbitTargetDistance_ + 0.5f, 10.0f); break;
        }
    } else if (cameraMode_ == 1) {
        if (command == 4)
            followTargetDistance_ = std::max(followTargetDistance_ - 0.5f, 1.0f);
        else if (command == 5)
            followTargetDistance_ = std::min(followTargetDistance_ + 0.5f, 10.0f);
    }
    return 1;
}

void Cockpit::SetupCamera()
{
    ScenarioObject* b = cameraTarget_;
    if (b == nullptr || scenario_ == nullptr)
        return;
    const float t = scenario_->DrawingWindow().Mean();
    const float dt = scenario_->TimeStep();
    const ModelNode& node = b->Node();
    const float r = node.radius;
    ModelNode& cam = *cameraNode_;
    Vector p;
    switch (cameraMode_) {
    case 1: {
        followDistance_ += (followTargetDistance_ - followDistance_) * TurnRate * t;
        // Toward the front-top point of the object's centre line.
        Vector top(0.0f, 0.0f, 0.0f);
        if (const Object_3D* model = node.GetModel())
            top.Set(0.0f, model->Box().max.y, model->Box().max.z);
        Vector look;
        node.LocalToWorld(top, look);
        LookAt(look);
        node.LocalToWorld(Vector(0.0f, -followDistance_ * r, followDistance_ * r / 3.0f), p);
        cam.Translate(ModelNode::kAllAxes, (p - cam.position) * (FollowRate * t));
        cam.PlaceCamera(*camera_);
        if (b->state != ScenarioObject::Alive)
            SetCameraMode(0);
        break;
    }
    case 4: {
        if (cameraSecond_ == nullptr)
            break;
        const Vector& a = cameraSecond_->Node().position;
        LookAt(a);
        Vector away = node.position - a;
        away.SetLength(6.0f * r);
        p = node.position + away;
        cam.Translate(ModelNode::kAllAxes, (p - cam.position) * (FollowRate * t));
        break;
    }
    case 5: {
        LookAt(node.position);
        // Around the wreck at 45 degrees a second.
        orbitHeading_.Add(dt * Pi / 4.0f);
        const SOB_Player* ship = scenario_->Ship();
        const bool wreckShown = ship != nullptr && ship->ShipState().code == SOB_Player::StateWreckShown;
        if (!wreckShown) {
            // Swinging between -pi/4 and pi/4.
            orbitPitch_.Add(wreckPitchSpeed_ * dt);
            if (orbitPitch_.value > Pi / 4.0f) {
                wreckPitchSpeed_ = -wreckPitchSpeed_;
                orbitPitch_.Set(Pi / 4.0f);
            } else if (orbitPitch_.value < -Pi / 4.0f) {
                wreckPitchSpeed_ = -wreckPitchSpeed_;
                orbitPitch_.Set(-Pi / 4.0f);
            }
        } else {
            // Levelling out and closing in.
            orbitPitch_.Add(orbitPitch_.DeltaTo(0.0f) * 1.5f * t);
            if (wreckDistance_ > 0.5f)
                wreckDistance_ -= t * 2.5f * 0.5f;
        }
        Matrix rotation;
        rotation.SetRotation(orbitHeading_, orbitPitch_, orbitRoll_);
        node.LocalToWorld(rotation.Apply(Vector(0.0f, wreckDistance_ * r, 0.0f)), p);
        cam.Translate(ModelNode::kAllAxes, (p - cam.position) * (FollowRate * t));
        cam.PlaceCamera(*camera_);
        break;
    }
    case 6: {
        orbitHeading_.Add(orbitHeading_.DeltaTo(orbitTargetHeading_.value) * TurnRate * t);
        orbitPitch_.Add(orbitPitch_.DeltaTo(orbitTargetPitch_.value) * TurnRate * t);
        orbitDistance_ += (orbitTargetDistance_ - orbitDistance_) * TurnRate * t;
        Matrix rotation;
        rotation.SetRotation(orbitHeading_, orbitPitch_, orbitRoll_);
        node.LocalToWorld(rotation.Apply(Vector(0.0f, orbitDistance_ * r, 0.0f)), p);
        cam.Translate(ModelNode::kAllAxes, (p - cam.position) * (FollowRate * t));
        cam.PlaceCamera(*camera_);
        // Takes effect at the next placement.
        LookAt(node.position);
        if (b->state != ScenarioObject::Alive)
            SetCameraMode(0);
        break;
    }
    default:
        break;
    }
}
