#include "objects/bomber/SOB_Bomber.h"

#include "base/description/DescriptionReader.h"
#include "cockpit/Cockpit.h"
#include "engine3d/math/Random.h"
#include "engine3d/model/ModelNode.h"
#include "engine3d/model/Object_3D.h"
#include "engine3d/view/PerspectiveCamera.h"
#include "mission/effects/SOB_ExplosionServer.h"
#include "mission/scenario/Scenario.h"
#include "mission/sound/SoundVoice.h"
#include "mission/world/ObjectGrid.h"
#include "objects/bomber/SquadronBomber.h"
#include "objects/frame/KindSquadron.h"
#include "objects/turret/SOB_Turret.h"

#include <string>

namespace {

// The single-precision pi of the system's constants.
constexpr float Pi = 3.1415927410125732f;

float Draw()
{
    return static_cast<float>(Rand()) / 32768.0f;
}

} // namespace

SOB_Bomber::SOB_Bomber(SquadronBomber& squadron, std::int32_t subKindNumber) : bomberSquadron_(&squadron)
{
    TakeSquadron(KindBomber, subKindNumber, squadron, squadron.orders.data(), squadron.armament);
}

SOB_Bomber::~SOB_Bomber()
{
    // Every turret, dead or alive, before the craft's parts and its node
    // (the program freed only the live ones).
    for (std::unique_ptr<SOB_Turret>& turret : turrets_)
        turret.reset();
}

void SOB_Bomber::ParseDescription(DescriptionReader& reader)
{
    ParseHull(reader, "SOB_Bomber");
    // The turrets, up to the first missing section number. The messages are
    // those of the program, which named the gun tower's reader here.
    std::int32_t plane = -1;
    for (std::int32_t i = 0; i < MaxTurrets; ++i) {
        const std::string section = "Turret" + std::to_string(i);
        if (reader.SelectSection(section.c_str()) == 0)
            break;
        const TextString file =
            KindSquadron::MemberFileName(reader, "Name", "SOB_GunTower::ParseDescription no Turretname");
        auto turret = std::make_unique<SOB_Turret>(file, this, bomberSquadron_, i,
                                                   SOB_Turret::SubKindTurret);
        const float alpha = static_cast<float>(reader.GetFloat("Alpha", "SOB_GunTower::ParseDescription no alpha"));
        const std::int32_t patch =
            KindSquadron::PatchKey(reader.GetFloat("PatchNumber", "SOB_GunTower::ParseDescription no PatchNumber"));
        // Only the mounting is scaled: the hull model is already, the
        // turret's models keep their own size.
        Vector relative;
        relative.x = static_cast<float>(reader.GetFloat("RelativePositionX", "SOB_GunTower::ParseDescription no relativex")) *
                     sizeScale;
        relative.y = static_cast<float>(reader.GetFloat("RelativePositionY", "SOB_GunTower::ParseDescription no relativey")) *
                     sizeScale;
        relative.z = static_cast<float>(reader.GetFloat("RelativePositionZ", "SOB_GunTower::ParseDescription no relativez")) *
                     sizeScale;
        // Another value keeps the previous turret's plane; the first turret
        // has none to keep (mended: its plane was undefined).
        const std::int32_t code = KindSquadron::MountPlane(reader, "SOB_GunTower::ParseDescription no plane");
        if (code >= 0)
            plane = code;
        else if (plane < 0)
            KindSquadron::StopPlane(reader, bomberSquadron_, reader.StringValue());
        turret->Node().MountOnPatch(*node, relative, alpha, plane, patch);
        turrets_[static_cast<std::size_t>(i)] = std::move(turret);
        turretCount_ = i + 1;
    }
    ParseFittings(reader);
}

void SOB_Bomber::Birth(Scenario& s)
{
    // 1.-3.
    BirthOverCell(s);
    EnterWorld(*s.Grid());
    // 4. The turrets follow the hull and only the bomber runs them: the
    //    grid never parks them.
    for (std::int32_t i = 0; i < turretCount_; ++i) {
        SOB_Turret& turret = *turrets_[static_cast<std::size_t>(i)];
        turret.parkable = 0;
        turret.Birth(s);
    }
    // 5.-7.
    orderIndex = -1;
    NextOrder();
    engineVoice->Start(scenario, EngineSample, 0, -1, -1, 0);
    torpedoLockers.SetCapacity(s.AttackerLockCapacity());
    otherLockers.SetCapacity(s.AttackerLockCapacity());
}

std::int32_t SOB_Bomber::Update(float now)
{
    Behave(now);
    node->UpdateTransform(1);
    bool turretAlive = false;
    for (std::int32_t i = 0; i < turretCount_; ++i) {
        SOB_Turret& turret = *turrets_[static_cast<std::size_t>(i)];
        if (turret.state != Alive)
            continue;
        turret.Operate();
        turret.Node().UpdateTransform(0);
        if (turret.state == Alive)
            turretAlive = true;
    }
    // The wreck ends once no turret lives; until then it waits in 2311.
    if (behaviour.code == WreckDone && !turretAlive) {
        ExplodeHullEnds();
        Die();
        return 1;
    }
    return 0;
}

std::int32_t SOB_Bomber::Park(float now)
{
    const std::int32_t agreed = AICraft::Park(now);
    if (agreed != 0)
        for (std::int32_t i = 0; i < turretCount_; ++i)
            if (turrets_[static_cast<std::size_t>(i)]->state == Alive)
                turrets_[static_cast<std::size_t>(i)]->Reset();
    return agreed;
}

void SOB_Bomber::NextOrder()
{
    AICraft::NextOrder();
    // The ring's search of an empty ring ends on an empty order: the
    // turrets then have none.
    const SOB_Order* current = CurrentOrder();
    if (current != nullptr && current->type == SOB_Order::Empty)
        current = nullptr;
    for (std::int32_t i = 0; i < turretCount_; ++i) {
        SOB_Turret& turret = *turrets_[static_cast<std::size_t>(i)];
        turret.order = current;
        turret.lastOrder = nullptr;
    }
}

void SOB_Bomber::DisabledMode()
{
    const bool starting = behaviour.code == DisabledStart;
    AICraft::DisabledMode();
    if (!starting)
        return;
    // After the hull's tumble is given: every live turret loses its first
    // shock shield, and its own damage check disables it in its next step.
    for (std::int32_t i = 0; i < turretCount_; ++i) {
        SOB_Turret& turret = *turrets_[static_cast<std::size_t>(i)];
        if (turret.state != Alive)
            continue;
        turret.defense.Shock(0).SetStrength(0);
        turret.defense.Update();
    }
}

void SOB_Bomber::Kill(SOB_Turret& turret)
{
    if (turret.state == Alive)
        turret.behaviour.Set(time, SOB_Turret::DestroyedStart);
}

void SOB_Bomber::KillRange(std::int32_t from, std::int32_t to)
{
    for (std::int32_t i = from; i < to; ++i)
        Kill(*turrets_[static_cast<std::size_t>(i)]);
}

void SOB_Bomber::WreckMode()
{
    SOB_ExplosionServer& explosions = *scenario->GetExplosionServer();
    const std::int32_t code = behaviour.code;
    // The halves: turrets 0 to half - 1 go at the start, the rest in 2308
    // (integer division: one turret is all second half).
    const std::int32_t half = turretCount_ / 2;
    // The craft's timed steps (explosions, the first pieces in 2306 and
    // the waits), without the jolts that tumble a scout's hull.
    if (const WreckStep* step = DueWreckStep()) {
        if (code == WreckStart)
            KillRange(0, half);
        if (code == WreckLast) {
            KillRange(half, turretCount_);
            wreckInterval = sinking != 0 ? 5.0f : step->interval;
            SetState(sinking != 0 ? WreckSinking : WreckEnd);
        } else {
            wreckInterval = step->interval;
            SetState(code + 1);
        }
    } else if (code == WreckEnd) {
        if (TimeInState() > wreckInterval) {
            explosions.SpawnScattered(*node, 12, 0.1f);
            explosions.SpawnScattered(*node, 12, 0.4f);
            for (std::int32_t variant : {40, 55, 39, 41, 41})
                KindSquadron::ThrowDebris(*this, variant, -Pi / 5.0f, Pi / 5.0f);
            if (subKind != SubKindBiobomber) {
                // k = the generator's two low bits: 54; 53, 54; 52-54; none.
                const std::int32_t k = Rand() & 3;
                for (std::int32_t variant = 54 - k; k < 3 && variant <= 54; ++variant)
                    KindSquadron::ThrowDebris(*this, variant, 0.0f, Pi / 2.0f);
            }
            SetState(WreckDone);
        }
    } else if (code == WreckSinking) {
        if (TimeInState() > wreckInterval) {
            wreckInterval = 0.0f;
            SetState(WreckEnd);
        }
    } else if (code == WreckDone) {
        // The survivors of both halves, but those already exploding.
        for (std::int32_t i = 0; i < turretCount_; ++i) {
            SOB_Turret& turret = *turrets_[static_cast<std::size_t>(i)];
            if (turret.behaviour.mode != SOB_Turret::ModeDestroyed)
                Kill(turret);
        }
    }
    // No steering and no forces in 2311 (as the state is after the step):
    // the hull stays where it is.
    if (behaviour.code != WreckDone)
        WreckMotion();
}

void SOB_Bomber::WreckMotion()
{
    if (sinking == 0) {
        HoldWreck();
        return;
    }
    // Sinking under way until it meets the floor.
    SinkWreck();
    const Vector& p = node->position;
    if (GroundHeight(p.x, p.y) + node->radius > p.z) {
        // On the floor: the last step in the next frame.
        wreckInterval = 0.0f;
        SetState(WreckEnd);
        sinking = 0;
    }
}

void SOB_Bomber::ExplodeHullEnds()
{
    SOB_ExplosionServer* explosions = scenario->GetExplosionServer();
    const Object_3D* model = node->GetModel();
    if (explosions == nullptr || model == nullptr)
        return;
    // The viewer's eye; without a cockpit the explosions stay on the hull.
    const PerspectiveCamera* camera = scenario->GetCockpit() != nullptr ? scenario->GetCockpit()->Camera() : nullptr;
    // y is the hull's forward axis: the bow first, then the stern.
    for (const float y : {0.5f * model->Box().max.y, 0.5f * model->Box().min.y}) {
        Vector at;
        node->LocalToWorld(Vector(0.0f, y, 0.0f), at);
        if (camera != nullptr) {
            // Pulled toward the viewer by the horizontal radius, so that the
            // hull does not hide it (a zero vector stays zero).
            Vector toward = camera->position - at;
            toward.SetLength(node->radiusXY);
            at = at + toward;
        }
        explosions->SpawnScaled(at, 0.0f, (0.2f + 0.1f * Draw()) * node->radius, 12, party);
    }
}
