#include "mission/zones/SOB_Navpoint.h"

#include "base/persistence/NamedCollection.h"
#include "engine3d/model/Object_3D.h"
#include "engine3d/texture/VECT.h"
#include "mission/scenario/Scenario.h"
#include "mission/sound/SoundDaemon.h"
#include "mission/world/ObjectGrid.h"
#include "mission/zones/SquadronNavpoint.h"
#include "terrain/query/SurfaceQuery.h"
#include "terrain/surface/Surface.h"

namespace {

// A copy of a model of the render context's collection; null when there is
// no such model.
std::unique_ptr<Object_3D> CollectionModel(const char* name)
{
    VECT& vect = RenderContext();
    if (!vect.models)
        return nullptr;
    const auto* model = dynamic_cast<const Object_3D*>(vect.models->Get(TextString(name)));
    return model != nullptr ? model->Clone() : nullptr;
}

} // namespace

SOB_Navpoint::SOB_Navpoint(SquadronNavpoint* owner, std::int32_t partyNumber) : point(owner)
{
    SetKind(KindNavpoint, SubKindNavpoint, partyNumber);
    InitCollisionMask();
    // Never parked: the beacon blinks and waits for the ship wherever the
    // viewer is.
    parkable = 0;
}

// The node destroys the model it shows, the beacon the other one.
SOB_Navpoint::~SOB_Navpoint() = default;

void SOB_Navpoint::ParseDescription(DescriptionReader&)
{
    std::unique_ptr<Object_3D> on = CollectionModel("thumper1.mod");
    std::unique_ptr<Object_3D> off = CollectionModel("thumper2.mod");
    on_ = on.get();
    off_ = off.get();
    Node().SetModel(std::move(on));
    hidden_ = std::move(off);
    Node().shadingMode = 1; // flat
    blinkPhase = 0;
    nextBlink = BlinkPeriod;
    near = 0;
    reached = 0;
}

void SOB_Navpoint::Birth(Scenario& owner)
{
    ScenarioObject::Birth(owner);
    const Vector& place = point != nullptr ? point->position : Node().position;
    const float floor =
        owner.GetSurface() != nullptr ? owner.GetSurface()->Query().GroundHeight(place.x, place.y) : 0.0f;
    const Vector at{place.x, place.y, floor + Height};
    SetMotion(&at, nullptr, 0.0f);
    if (owner.Grid() != nullptr)
        EnterWorld(*owner.Grid());
}

std::int32_t SOB_Navpoint::Update(float now)
{
    // 1. Each model for half a second: the shown one goes back to the
    //    beacon, the other one to the node.
    if (now > nextBlink) {
        nextBlink = now + BlinkPeriod;
        std::unique_ptr<Object_3D> shown = Node().DetachModel();
        Node().SetModel(std::move(hidden_));
        hidden_ = std::move(shown);
        blinkPhase = blinkPhase == 0 ? 1 : 0;
    }
    // 2. The approach, by the squared distance in all three axes: coming
    //    nearer than 640 units is the reached event (through the virtual
    //    Die, as for every object), going beyond 640 arms it again.
    const ScenarioObject* ship = scenario != nullptr ? scenario->Player() : nullptr;
    if (ship != nullptr) {
        const Vector d = ship->Node().position - Node().position;
        const float d2 = d.x * d.x + d.y * d.y + d.z * d.z;
        constexpr float r2 = ApproachRadius * ApproachRadius;
        if (near == 0 && d2 < r2) {
            Die();
            near = 1;
        } else if (near == 1 && d2 > r2) {
            near = 0;
        }
    }
    return 0;
}

void SOB_Navpoint::Die()
{
    // The reached event counts and sounds once; the beacon stays alive.
    if (reached != 0 || squadron == nullptr)
        return;
    squadron->MemberDestroyed(*this);
    if (scenario != nullptr && scenario->GetSoundDaemon() != nullptr)
        scenario->GetSoundDaemon()->Play(ReachedSample);
    reached = 1;
}
