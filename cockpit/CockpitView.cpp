// The cockpit while a mission runs: steering axes, repaint, fades, shake
// and the per-frame overlay.
#include "cockpit/Cockpit.h"

#include "base/devices/Joystick.h"
#include "base/devices/Keyboard.h"
#include "cockpit/monitors/CPIT_MasterMonitor.h"
#include "cockpit/radio/CPIT_Radio.h"
#include "display/canvas/Canvas.h"
#include "display/canvas/PixelBuffer.h"
#include "display/canvas/SpanMask.h"
#include "display/canvas/SpanRecordList.h"
#include "display/vesa/VideoDriver.h"
#include "engine3d/math/FloatToInt.h"
#include "engine3d/texture/VECT.h"

namespace {

// The key-state table's codes of the grey cursor keys (57h + their place in
// the extended-key list).
constexpr int KeyUp = 0x5E;
constexpr int KeyDown = 0x63;
constexpr int KeyLeft = 0x60;
constexpr int KeyRight = 0x61;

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
    masterMonitor_->Draw();
    // 5. The radio panel.
    if (radio_)
        radio_->Draw();
}
