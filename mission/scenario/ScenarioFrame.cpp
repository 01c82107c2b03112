// The per-frame work of the Scenario: timing, the simulation step, the
// goals, the drawing of the frame and the result's [Global] block.
#include "mission/scenario/Scenario.h"

#include "base/devices/GameClock.h"
#include "cockpit/Cockpit.h"
#include "cockpit/ParticleField.h"
#include "cockpit/radio/CPIT_Radio.h"
#include "display/canvas/Canvas.h"
#include "display/canvas/SpanMask.h"
#include "display/canvas/PixelBuffer.h"
#include "engine3d/math/AsinAcosTables.h"
#include "engine3d/math/Random.h"
#include "engine3d/model/ModelNode.h"
#include "mission/effects/SOB_BubbleServer.h"
#include "engine3d/texture/VECT.h"
#include "engine3d/view/PerspectiveCamera.h"
#include "mission/shared/HandOverKeys.h"
#include "mission/objects/ScenarioObject.h"
#include "mission/shared/FightText.h"
#include "mission/scenario/GridObjects.h"
#include "mission/shared/HandOverText.h"
#include "mission/squadrons/RadioMessage.h"
#include "mission/squadrons/Squadron.h"
#include "mission/sound/SoundDaemon.h"
#include "mission/world/ObjectGrid.h"
#include "terrain/render/SurfaceObjects.h"
#include "terrain/query/SurfaceQuery.h"
#include "terrain/surface/Surface.h"

#include <cmath>
#include <limits>

namespace {

// The ambient bubbles: the bubble server's variant, with the party of
// effects spawned as a side effect.
constexpr std::int32_t AmbientBubbleVariant = 37;
constexpr std::int32_t NoPartyOfEffects = 10;

// The goal table: T[a][b], a the state so far, b the next slot's.
constexpr std::int32_t GoalTable[4][4] = {
    {0, 1, 2, 0},
    {1, 1, 1, 1},
    {2, 1, 2, 2},
    {0, 1, 2, 3},
};

} // namespace

std::int32_t Scenario::Combine(std::int32_t a, std::int32_t b)
{
    // Goal states are 0..3; anything else is taken as none.
    if (a < 0 || a > 3)
        a = NoGoal;
    if (b < 0 || b > 3)
        b = NoGoal;
    return GoalTable[a][b];
}

void Scenario::ResetTiming()
{
    GameClock& clock = GameClock::Instance();
    clock.SetTime(0.5f);
    clock.SetJoystickPollPeriod(20);
    time_ = 0.1f;
    simulationWindow_.Fill(0.01f);
    drawingWindow_.Fill(0.1f);
}

void Scenario::SetTimeStep(float rate)
{
    if (rate == 0.0f)
        rate = 0.01f;
    timeStep_ = 1.0f / rate;
}

void Scenario::ForceCompletion()
{
    goalOverride_ = Completed;
    playerLost_ = 0;
    completionTime_ = time_;
}

void Scenario::UpdateGoals()
{
    // 6. Every squadron's birth check, and the goal slots folded from the
    //    win words of all squadrons: failed as soon as one fails a slot,
    //    open while one has it open, none when no squadron has a word for it.
    std::array<std::int32_t, GoalSlots> slots;
    slots.fill(NoGoal);
    for (const auto& squadron : squadrons_) {
        if (!squadron)
            continue;
        squadron->CheckBirth();
        for (std::int32_t k = 0; k < GoalSlots; ++k)
            slots[static_cast<std::size_t>(k)] = Combine(slots[static_cast<std::size_t>(k)], squadron->WinState(k));
    }
    goalSlots_ = slots;
    // 7. The goals from their slots: primary 0-7, user 8-11, secondary 12-15.
    std::int32_t primary = NoGoal, user = NoGoal, secondary = NoGoal;
    for (std::int32_t k = 0; k < 8; ++k)
        primary = Combine(primary, goalSlots_[static_cast<std::size_t>(k)]);
    for (std::int32_t k = 8; k < 12; ++k)
        user = Combine(user, goalSlots_[static_cast<std::size_t>(k)]);
    for (std::int32_t k = 12; k < 16; ++k)
        secondary = Combine(secondary, goalSlots_[static_cast<std::size_t>(k)]);
    primary_ = primary;
    user_ = user;
    secondary_ = secondary;
    // 8. The first frame with the primary goal completed: the radio's notice
    //    of a completed mission (event 6, without a squadron).
    if (primary_ == Completed && completionTime_ == 0.0f) {
        completionTime_ = time_;
        if (cockpit_ && cockpit_->Radio() != nullptr)
            cockpit_->Radio()->SquadronEvent(nullptr, 6);
    }
    // 9. The override forces all three goals.
    if (goalOverride_ != NoGoal)
        primary_ = user_ = secondary_ = goalOverride_;
}

void Scenario::Update()
{
    GameClock& clock = GameClock::Instance();
    const float start = clock.Now();
    // 2. The objects the previous grid pass updated are this frame's.
    grid_->TakeSnapshot();
    // 3. The cockpit camera's view, and every object's place relative to it.
    UpdateViewRecords();
    // 4. The hardware voices go to the loudest sounds.
    if (soundDaemon_)
        soundDaemon_->Update();
    // 5. Bubbles rise in front of the ship.
    AmbientBubbles();
    // 6-9. Births, goal slots and goals.
    UpdateGoals();
    // 10. The radio messages, in reading order.
    for (const auto& message : radioMessages_)
        message->Update();
    // 11. The collision pass: from no contact, with the moving objects in
    //     the cells they now cover, every object sweeps its neighbours.
    CollisionPass();
    // 12. The change of every shield is booked once, after all contacts.
    BookKeepShields();
    // 13. The grid's viewer follows the cockpit camera.
    PlaceGridViewer(4.0f);
    // 14. The friendly-fire chatter.
    FriendlyFireChatter();
    // 15. The grid pass wakes, updates and parks the objects; they see the
    //     scenario time before this frame's step.
    grid_->Update(time_);
    time_ += timeStep_;
    simulationWindow_.Add(clock.Now() - start);
}

void Scenario::AmbientBubbles()
{
    if (player_ == nullptr || bubbleServer_ == nullptr || time_ <= nextAmbientTime_)
        return;
    nextAmbientTime_ = time_ + 0.2f;
    const ModelNode& node = player_->Node();
    // s grows with the speed (120 metres per second give 1): faster ships
    // see their bubbles farther ahead and in a narrower cone.
    const float s = node.speed * 0.03125f / 120.0f;
    const float r1 = AsinAcosTables::RandomUnit();
    const float r2 = AsinAcosTables::RandomUnit();
    const float r3 = AsinAcosTables::RandomUnit();
    // In the ship's frame: 640 (1 + s) to 2240 (1 + s) ahead, within 45
    // degrees x (1 - s) to either side, 0.1 pi to 0.11 pi x (1 - s) below
    // the horizon.
    const float distance = (1.0f + s) * (640.0f + 1600.0f * r1);
    const float azimuth = (1.0f - s) * (-0.7853982f + 1.5707964f * r2);
    const float elevation = -(1.0f - s) * (0.3141593f + 0.0314159f * r3);
    const Vector local(distance * std::cos(elevation) * std::sin(azimuth),
                       distance * std::cos(elevation) * std::cos(azimuth), distance * std::sin(elevation));
    Vector world;
    node.LocalToWorld(local, world);
    const float ground = surface_->Query().GroundHeight(world.x, world.y);
    if (world.z < ground)
        world.z = ground;
    bubbleServer_->Spawn(world, AmbientBubbleVariant, NoPartyOfEffects);
    if (r1 > 0.5f) {
        // Two more beside it, without the ground test.
        const Vector more[2] = {
            Vector(local.x + (r1 - 0.5f) * 96.0f, local.y + (r2 - 0.5f) * 128.0f, local.z),
            Vector(local.x + (r2 - 0.5f) * 128.0f, local.y + (r3 - 0.5f) * 96.0f, local.z),
        };
        for (const Vector& point : more) {
            node.LocalToWorld(point, world);
            bubbleServer_->Spawn(world, AmbientBubbleVariant, NoPartyOfEffects);
        }
    }
}

void Scenario::FriendlyFireChatter()
{
    FriendlyFireReport& report = friendlyFire_;
    CPIT_Radio* radio = cockpit_ ? cockpit_->Radio() : nullptr;
    const FightText texts;
    // 1. Every tenth friendly hit draws a complaint, naming the squadron
    //    that was hit: fight text 67, 68 or 69 by a random number.
    if (report.hit != 0) {
        ++report.hitCount;
        report.hit = 0;
        if (report.hitCount % 10 == 0) {
            TextString text;
            if (report.hitTarget != nullptr && report.hitTarget->squadron != nullptr)
                text = TextString("(") + report.hitTarget->squadron->Name() + ") ";
            const float x = static_cast<float>(Rand()) / 32768.0f;
            text += texts[x < 0.33f ? 67 : x < 0.66f ? 68 : 69];
            if (radio != nullptr)
                radio->ShowMessage(text);
        }
    }
    // 2. A friendly kill goes to the log (fight text 71 and the squadron),
    //    the second with the warning 70, the third with 89.
    if (report.kill != 0) {
        ++report.killCount;
        report.kill = 0;
        TextString text = texts[71];
        if (report.killTarget != nullptr && report.killTarget->squadron != nullptr)
            text += TextString(" (") + report.killTarget->squadron->Name() + ")";
        if (radio != nullptr) {
            radio->LogText(text.CStr());
            if (report.killCount == 2)
                radio->LogMessage(texts[70]);
            else if (report.killCount == 3)
                radio->LogMessage(texts[89]);
        }
    }
    // 3. From the third friendly kill on the mission is failed, whatever
    //    the goals say.
    if (report.killCount >= 3)
        primary_ = Failed;
}

void Scenario::UpdateViewRecords()
{
    if (!cockpit_ || cockpit_->Camera() == nullptr)
        return;
    Camera& camera = *cockpit_->Camera();
    camera.UpdateView();
    for (WorldObject* entry : grid_->Snapshot()) {
        auto& object = *static_cast<ScenarioObject*>(entry);
        object.view.Update(object, camera);
    }
}

void Scenario::CollisionPass()
{
    ResetContacts();
    // Every object sweeps its cells, in snapshot order.
    for (WorldObject* entry : grid_->Snapshot())
        static_cast<ScenarioObject*>(entry)->CollisionSweep();
}

void Scenario::ResetContacts()
{
    // Everything in a mission's grid is a scenario object.
    for (WorldObject* entry : grid_->Snapshot()) {
        auto& object = *static_cast<ScenarioObject*>(entry);
        object.contactDistance = std::numeric_limits<float>::max();
        const Vector& v = object.Node().velocity;
        if (v.x != 0.0f || v.y != 0.0f || v.z != 0.0f) {
            grid_->Remove(object);
            grid_->Insert(object);
        }
    }
}

void Scenario::BookKeepShields()
{
    for (WorldObject* entry : grid_->Snapshot())
        static_cast<ScenarioObject*>(entry)->defense.Update();
}

void Scenario::Draw()
{
    GameClock& clock = GameClock::Instance();
    const float start = clock.Now();
    Cockpit& cockpit = *cockpit_;
    VECT& vect = RenderContext();
    // 2. The rasteriser draws through the cockpit's camera, at half height
    //    in view modes 1 and 2.
    vect.rasterView.SetCamera(cockpit.Camera());
    vect.rasterView.SetHalfHeight(cockpit.ViewMode() == 1 || cockpit.ViewMode() == 2 ? 1 : 0);
    // 3. The outside views place their camera node and look from it; the
    //    inside view looks from the ship.
    const std::int32_t cameraMode = cockpit.CameraMode();
    if (cameraMode >= 1 && cameraMode <= 6) {
        cockpit.SetupCamera();
        cockpit.CameraNode()->PlaceCamera(*cockpit.Camera());
    } else if (player_ != nullptr) {
        player_->Node().PlaceCamera(*cockpit.Camera());
    }
    // 4. The sea floor and the objects standing on it.
    surface_->Draw(GridObjects(*grid_), *cockpit.Camera());
    // 5. The view's pixels that nothing covered take the background colour
    //    (every second row in view mode 2).
    Canvas& view = *cockpit.ViewCanvas();
    view.Attachment()->Fill(cockpit.ViewOrigin(), cockpit.Picture()->Width(), view.GetWidth(), view.GetHeight(),
                            cockpit.ViewMode() == 2 ? 2 : 1, static_cast<std::uint16_t>(backgroundColour_));
    // 6. The view's mask back to the cockpit's shape for the next frame, the
    //    overlay, and the steering of the next frame.
    MaskSpanCode::Run(*cockpit.CurrentMasks().code, *view.Attachment());
    if (cockpit.Particles() != nullptr)
        cockpit.Particles()->Draw(*cockpit.Camera());
    cockpit.DrawOverlay();
    cockpit.ReadControls();
    drawingWindow_.Add(clock.Now() - start);
}

void Scenario::WriteResult(HandOverText& out) const
{
    namespace r = handover::result;
    out.Section(r::Section);
    out.Line(r::Completed, primary_ == Completed ? 1 : 0);
    out.Line(r::Failed, primary_ == Failed ? 1 : 0);
    out.Line(r::Primary, primary_);
    out.Line(r::User, user_);
    out.Line(r::Secondary, secondary_);
}
