#include "objects/trash/SOB_Trash.h"

#include "base/description/DescriptionReader.h"
#include "engine3d/math/AsinAcosTables.h"
#include "engine3d/math/Random.h"
#include "engine3d/model/ModelNode.h"
#include "engine3d/model/Object_3D.h"
#include "mission/effects/EffectSprite.h"
#include "mission/effects/SOB_ExplosionServer.h"
#include "mission/scenario/Scenario.h"
#include "mission/world/ObjectGrid.h"
#include "objects/trash/SquadronTrash.h"
#include "terrain/query/SurfaceQuery.h"
#include "terrain/surface/Surface.h"

#include <cmath>

namespace {

// The section name followed by the variant number ("CLUSTER" and 0 give
// "CLUSTER0").
TextString Section(const char* stem, std::int32_t variant)
{
    return DescriptionReader::NumberedKey(stem, variant);
}

} // namespace

SOB_Trash::SOB_Trash(SquadronTrash& owner, std::int32_t memberIndex, std::int32_t subKindNumber)
    : spin(2, 0.15f), trashSquadron(&owner)
{
    SetKind(KindTrash, subKindNumber, owner.party);
    InitCollisionMask();
    squadron = &owner;
    index = memberIndex;
}

SOB_Trash::~SOB_Trash() = default;

void SOB_Trash::ParseDescription(DescriptionReader& reader)
{
    const std::int32_t n = Variant();
    // 1. The model: a private copy of the collection's, so that the
    //    animation may rewrite its quad. One the collection cannot supply
    //    ends the program (mended: the piece went on without a model).
    //    The variant's animation, its last section, is looked for first:
    //    a description cut short before it is named with that section,
    //    where a model name cut in the middle named a model file that was
    //    never given.
    reader.RequireSection(Section("Anim", n).CStr());
    reader.SelectSection(Section("CLUSTER", n).CStr());
    const TextString name = ModelName(reader, "Name", "SOB_Trash::ParseDescription no cluster name");
    node->SetModel(RequiredModel(name).Clone());
    node->shadingMode = 1;
    // 2. The shields and the contact damage.
    reader.SelectSection(Section("Defense", n).CStr());
    defense.ParseDescription(reader);
    reader.SelectSection(Section("Offense", n).CStr());
    offense.ParseDescription(reader);
    // 3.
    reader.SelectSection(Section("Collision", n).CStr());
    radiusScale = static_cast<float>(reader.GetFloat("RadiusScale", "SOB_Trash::ParseDescription no radiusscale"));
    // 4. The level as it stands: trash is quiet, its noise not x 500.
    reader.SelectSection(Section("Noise", n).CStr());
    noise = static_cast<float>(reader.GetFloat("Level", "SOB_Trash::ParseDescription no noise level"));
    // 5. The bound of the stage time; the model keeps its own size.
    reader.SelectSection(Section("Size", n).CStr());
    sizeScale = static_cast<float>(reader.GetFloat("Scale", "SOB_Trash::ParseDescription no scale"));
    // 6.
    animation.ParseDescription(reader, Section("Anim", n).CStr());
}

void SOB_Trash::Birth(Scenario& owner)
{
    // 1.
    ScenarioObject::Birth(owner);
    const SquadronTrash& group = *trashSquadron;
    // 2. The corner from the generator seeded by the squadron. Mended: the
    //    seed was the squadron object's address, so the pattern changed from
    //    run to run; the entry's section number is fixed for the scenario
    //    and differs between its squadrons.
    const auto seed = static_cast<std::uint32_t>(group.section);
    SeedRand(seed);
    const std::int32_t k = (index + Rand()) % 9;
    // 3. k = 0..7 counts in base 2, x the highest digit, a 1 meaning
    //    negative; 8 is the centre.
    Vector sign(0.0f, 0.0f, 0.0f);
    if (k < 8) {
        sign.x = (k & 4) != 0 ? -1.0f : 1.0f;
        sign.y = (k & 2) != 0 ? -1.0f : 1.0f;
        sign.z = (k & 1) != 0 ? -1.0f : 1.0f;
    }
    // 4. 15 x 0.7 x 32 = 336 world units.
    const float d = group.spread * 0.7f * 32.0f;
    // 5. The jitter, each in [-spread/2, +spread/2), from the seed plus the
    //    member index; every later draw of the mission goes on from here.
    SeedRand(seed + static_cast<std::uint32_t>(index));
    const float u1 = -group.spread / 2.0f + AsinAcosTables::RandomUnit() * group.spread;
    const float u2 = -group.spread / 2.0f + AsinAcosTables::RandomUnit() * group.spread;
    const float u3 = -group.spread / 2.0f + AsinAcosTables::RandomUnit() * group.spread;
    // 6. The height from the floor under the squadron's point (not under
    //    the piece) and the entry's hei in units of 32; no motion.
    const Vector& p = group.position;
    Vector at(p.x + sign.x * d + u1, p.y + sign.y * d + u2,
              KindSquadron::GroundUnder(owner, p.x, p.y) + sign.z * d + u3 + group.height * 32.0f);
    node->SetMotion(&at, nullptr, 0.0f);
    // 7. The sprite: stage time uniform in [size scale / 2, size scale).
    animation.Bind(*node);
    animation.stageTime = sizeScale / 2.0f + AsinAcosTables::RandomUnit() * (sizeScale / 2.0f);
    animation.Reset();
    // 8. Rolled at random in [-pi, pi) (the single-precision pi of the
    //    system's constants).
    node->roll.Set(AsinAcosTables::RandomUnit() * 6.283185482025146f - 3.141592741012573f);
    // 9. Facing the viewer.
    effects::FaceCamera(*this);
    node->UpdateTransform(0);
    // 10.
    home = node->position;
    // 11. As many craft may lock on it as the difficulty allows.
    otherLockers.SetCapacity(owner.AttackerLockCapacity());
    // 12.
    if (ObjectGrid* grid = owner.Grid())
        EnterWorld(*grid);
}

std::int32_t SOB_Trash::Update(float)
{
    const float dt = scenario->TimeStep();
    // 1., 2. The drift: a point on a sphere of 128 about home, turned by the
    //    two spin angles: (sin a0 sin a1, cos a0 sin a1, sin a0 cos a1).
    spin.Advance(dt);
    Vector target(home.x + DriftRadius * spin.TrigProduct(0), home.y + DriftRadius * spin.TrigProduct(1),
                  home.z + DriftRadius * spin.TrigProduct(2));
    // 3. Never into the floor: at least its bounding radius above it.
    const float floor = KindSquadron::GroundUnder(*scenario, target.x, target.y) + node->radius;
    if (target.z < floor)
        target.z = floor;
    // 4.
    node->SetPosition(ModelNode::kAllAxes, target);
    effects::FaceCamera(*this);
    // 5. Every frame in which the hull fell is a hit for the squadron.
    if (defense.Kinetic(0).change < 0 && squadron != nullptr)
        squadron->MemberHit(*this);
    // 6. Destroyed: one explosion 1.3 times its size, then the end.
    if (defense.Kinetic(0).strength <= 0) {
        if (SOB_ExplosionServer* explosions = scenario->GetExplosionServer())
            explosions->SpawnScaled(node->position, 0.0f, node->radius * ExplosionScale, ExplosionVariant, NoParty);
        Die();
        return 1;
    }
    return 0;
}
