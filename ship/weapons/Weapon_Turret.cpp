#include "ship/weapons/Weapon_Turret.h"

#include "base/description/DescriptionReader.h"
#include "base/math/Saturating.h"
#include "display/canvas/Canvas.h"
#include "display/images/Image.h"
#include "engine3d/math/AsinAcosTables.h"
#include "engine3d/model/ModelNode.h"
#include "mission/objects/ScenarioObject.h"
#include "mission/scenario/Scenario.h"
#include "mission/sound/SoundDaemon.h"
#include "mission/steering/SteeringHelper.h"
#include "ship/sonar/SonarSensor.h"
#include "ship/weapons/WeaponPrototypeTables.h"
#include "ship/weapons/Weapon_Gun.h"
#include "terrain/query/SurfaceQuery.h"
#include "terrain/surface/Surface.h"

namespace {

bool InGroup(std::int32_t software, std::int32_t first)
{
    return software >= first && software <= first + 2;
}

// The software groups: torpedoes (0-2), craft (3-5), both (6-8).
bool AgainstTorpedoes(std::int32_t software)
{
    return InGroup(software, 0);
}
bool AgainstCraft(std::int32_t software)
{
    return InGroup(software, 3);
}
bool AgainstBoth(std::int32_t software)
{
    return InGroup(software, 6);
}

// The point an object is aimed and sighted at: its position, raised by half
// its radius for the kinds whose model origin lies at their base.
Vector SightPoint(const ScenarioObject& object)
{
    Vector p = object.Node().position;
    if (object.HasBaseOrigin())
        p.z += 0.5f * object.Node().radius;
    return p;
}

} // namespace

Weapon_Turret::Weapon_Turret(ScenarioObject* ownerObject) : owner(ownerObject)
{
    ReadPrototypes();
}

Weapon_Turret::~Weapon_Turret() = default;

void Weapon_Turret::ReadPrototypes()
{
    WeaponPrototypeTables::ReadTurretFamily();
}

const SoftwarePrototype* Weapon_Turret::Software() const
{
    if (software < 0 || software >= WeaponPrototypeTables::SoftwareCount)
        return nullptr;
    return &WeaponPrototypeTables::Instance().software[static_cast<std::size_t>(software)];
}

float Weapon_Turret::Now() const
{
    return owner != nullptr && owner->scenario != nullptr ? owner->scenario->Time() : 0.0f;
}

SonarSensor* Weapon_Turret::Sonar() const
{
    return owner != nullptr ? owner->GetSonar() : nullptr;
}

bool Weapon_Turret::GunReady() const
{
    return gun != nullptr && gun->state == Weapon_Gun::Ready;
}

bool Weapon_Turret::GunHasAmmunition() const
{
    return gun != nullptr && gun->ammunition > 0;
}

void Weapon_Turret::CreateGun(DescriptionReader& shipReader)
{
    gun = std::make_unique<Weapon_Gun>(owner);
    gun->ParseDescription(shipReader);
}

void Weapon_Turret::ParseDescription(DescriptionReader& reader)
{
    software = NoSoftware;
    if (reader.Get("software", DescriptionReader::Integer))
        software = reader.IntegerValue();
    // Not tested: a mounting without the key takes the reader's previous
    // integer.
    side = reader.GetInt("Side", "Weapon_Turret::ParseDescription no side");
    if (gun != nullptr)
        gun->ParseModel(reader);
    if (GunHasAmmunition()) {
        nextTime = 0.0f;
        state = Scan;
    } else {
        state = Empty;
    }
}

// --- the frame ---------------------------------------------------------------

void Weapon_Turret::Update(ModelNode& node, SOB_Engine* engine)
{
    engine_ = engine;
    if (gun != nullptr)
        gun->Update(node, engine);
    if (software == NoSoftware) {
        if (state == ReadyWait && GunReady())
            state = mainGunFlag != 0 ? MainGun : Hold;
        return;
    }
    // A software value the table does not hold leaves the turret as it is.
    const SoftwarePrototype* prototype = Software();
    if (prototype == nullptr)
        return;
    const float now = Now();
    switch (state) {
    case Scan:
        if (now >= nextTime)
            ScanForTarget(*prototype);
        break;
    case Locking:
        CheckLock();
        if (state == Locking && now > nextTime) {
            state = Volley;
            volleyShots = prototype->vollsho;
        }
        break;
    case ReadyWait:
        CheckLock();
        if (state == ReadyWait && GunReady())
            state = mainGunFlag != 0 ? MainGun : Volley;
        break;
    case Volley:
        CheckLock();
        if (state == Volley)
            FireVolleyShot(node, engine, *prototype);
        break;
    case VolleyPause:
        CheckLock();
        if (state == VolleyPause && now > nextTime)
            state = ReadyWait;
        break;
    default:
        break;
    }
}

void Weapon_Turret::FireVolleyShot(ModelNode& node, SOB_Engine* engine, const SoftwarePrototype& prototype)
{
    // The target is taken again from the contact the lock slot holds.
    const SonarSensor* sonar = Sonar();
    const SonarContact* contact = sonar != nullptr ? sonar->LockedContact(lockSlot) : nullptr;
    lockedTarget = contact != nullptr ? contact->object : nullptr;
    AimAndFire(lockedTarget, node, engine, prototype.hit);
    // The shot that empties the gun ends in state 4 with the lock given
    // back, also when it is the last shot of a volley.
    if (AfterShot() == 0)
        return;
    // A volley has vollsho + 1 shots: the count runs from vollsho down to 0
    // and the shot that takes it below 0 ends the volley. (Held at the
    // 32-bit extreme: a count from the weapon tables may be the lowest.)
    volleyShots = SaturatingSubtract(volleyShots, 1);
    if (volleyShots < 0) {
        volleyShots = prototype.vollsho;
        state = VolleyPause;
        nextTime = Now() + prototype.volldel;
    }
}

void Weapon_Turret::ScanForTarget(const SoftwarePrototype& prototype)
{
    // 1. The candidate list of the group: the both-group takes the
    //    torpedoes while any is locked on the ship, else the attackers.
    const LockerList* list = nullptr;
    if (AgainstTorpedoes(software))
        list = &owner->torpedoLockers;
    else if (AgainstCraft(software))
        list = &owner->otherLockers;
    else if (AgainstBoth(software))
        list = owner->torpedoLockers.Count() > 0 ? &owner->torpedoLockers : &owner->otherLockers;
    // 2. The nearest of its entries on the turret's side, in sight and
    //    heard or detected by the sonar; on a tie the earlier entry stays.
    const SonarSensor* sonar = Sonar();
    if (list != nullptr && list->Count() > 0 && sonar != nullptr) {
        ScenarioObject* best = nullptr;
        for (std::int32_t i = 0; i < list->Count(); ++i) {
            auto* candidate = static_cast<ScenarioObject*>(list->At(i));
            if (candidate == nullptr || !IsOnSide(candidate) || HasLineOfSight(*candidate) == 0 ||
                sonar->IsContact(candidate) == 0)
                continue;
            if (best == nullptr || candidate->view.viewDistance2 < best->view.viewDistance2)
                best = candidate;
        }
        if (best != nullptr && TryLock(best, prototype))
            return;
    }
    // 3. The target the player assigned (the sonar's lock needs it to be a
    //    contact).
    if (assignedTarget != nullptr && IsOnSide(assignedTarget) && HasLineOfSight(*assignedTarget) != 0 &&
        TryLock(assignedTarget, prototype))
        return;
    // 4. The next scan.
    nextTime = Now() + prototype.scan;
}

bool Weapon_Turret::TryLock(ScenarioObject* object, const SoftwarePrototype& prototype)
{
    SonarSensor* sonar = Sonar();
    std::int32_t slot = -1;
    if (sonar == nullptr || sonar->Lock(object, slot) == 0)
        return false;
    lockSlot = slot;
    lockedTarget = object;
    state = Locking;
    nextTime = Now() + prototype.lock;
    if (owner->scenario != nullptr)
        if (SoundDaemon* sound = owner->scenario->GetSoundDaemon())
            sound->Play(LockSample);
    return true;
}

// --- locks -----------------------------------------------------------------

std::int32_t Weapon_Turret::DropLock()
{
    if (lockSlot == -1)
        return 0;
    if (SonarSensor* sonar = Sonar())
        sonar->Unlock(lockSlot);
    lockSlot = -1;
    lockedTarget = nullptr;
    return 1;
}

void Weapon_Turret::LoseLock()
{
    DropLock();
    state = Scan;
    const SoftwarePrototype* prototype = Software();
    nextTime = Now() + (prototype != nullptr ? prototype->scan : 0.0f);
}

bool Weapon_Turret::GroupKeepsLock(const ScenarioObject& target) const
{
    const bool torpedo = (target.kind & ScenarioObject::KindTorpedo) != 0;
    const std::int32_t torpedoes = owner->torpedoLockers.Count();
    const LockerList& attackers = owner->otherLockers;
    if (AgainstTorpedoes(software))
        return torpedo || torpedoes == 0;
    if (AgainstCraft(software))
        return attackers.Contains(&target);
    if (AgainstBoth(software)) {
        if (torpedo)
            return true;
        if (torpedoes > 0)
            return false;
        return attackers.Count() == 0 || attackers.Contains(&target);
    }
    return true;
}

void Weapon_Turret::CheckLock()
{
    if (lockedTarget == nullptr)
        return;
    const SonarSensor* sonar = Sonar();
    const bool lost = sonar == nullptr || sonar->IsLockLost(lockSlot) != 0;
    if (lost || !IsOnSide(lockedTarget) || HasLineOfSight(*lockedTarget) == 0 || !GroupKeepsLock(*lockedTarget))
        LoseLock();
}

std::int32_t Weapon_Turret::HasLineOfSight(const ScenarioObject& object) const
{
    Scenario* scenario = owner != nullptr ? owner->scenario : nullptr;
    Surface* surface = scenario != nullptr ? scenario->GetSurface() : nullptr;
    if (surface == nullptr)
        return 1;
    Vector hit;
    return surface->Query().IntersectSegment(owner->Node().position, SightPoint(object), hit) == 0 ? 1 : 0;
}

bool Weapon_Turret::IsOnSide(const ScenarioObject* object) const
{
    if (object == nullptr)
        return false;
    // The vertical component of the object's place in the cockpit camera's
    // axes: above the view for side 0, below it for every other side.
    const float z = object->view.viewPosition.z;
    return side == 0 ? z > 0.0f : z < 0.0f;
}

std::int32_t Weapon_Turret::IsLockInvalid() const
{
    const SonarSensor* sonar = Sonar();
    if (sonar == nullptr || sonar->IsLockLost(lockSlot) != 0)
        return 1;
    const SonarContact* contact = sonar->LockedContact(lockSlot);
    if (contact == nullptr || contact->object == nullptr || !IsOnSide(contact->object))
        return 1;
    return 0;
}

// --- shots -----------------------------------------------------------------

std::int32_t Weapon_Turret::AfterShot()
{
    if (GunHasAmmunition()) {
        state = ReadyWait;
        return 1;
    }
    DropLock();
    state = Empty;
    return 0;
}

Vector Weapon_Turret::AimPoint(const ScenarioObject& target, float hit) const
{
    const ModelNode& node = target.Node();
    const float spread = 1.0f - hit;
    const float r = node.radius;
    // Three draws, x, y, z, each mapped from [0, 1) onto the spread around
    // the centre: (r - 0.5) x the width of the interval.
    const float rx = AsinAcosTables::RandomUnit();
    const float ry = AsinAcosTables::RandomUnit();
    const float rz = AsinAcosTables::RandomUnit();
    Vector offset;
    if (target.HasBaseOrigin()) {
        // Half the radius each way, around the point half a radius above
        // the base.
        const float width = r * spread;
        offset = Vector((rx - 0.5f) * width, (ry - 0.5f) * width, (rz - 0.5f) * width + 0.5f * r);
    } else {
        // The full radius each way.
        const float width = 2.0f * r * spread;
        offset = Vector((rx - 0.5f) * width, (ry - 0.5f) * width, (rz - 0.5f) * width);
    }
    Vector world;
    node.LocalToWorld(offset, world);
    return world;
}

std::int32_t Weapon_Turret::AimAndFire(ScenarioObject* target, ModelNode& node, SOB_Engine* engine, float hit)
{
    // Without a target or a gun nothing leaves; the shot counts all the same.
    if (target == nullptr || gun == nullptr || owner == nullptr || owner->scenario == nullptr)
        return 1;
    Vector muzzle;
    node.LocalToWorld(gun->muzzle[gun->muzzleIndex], muzzle);
    const Vector aim = AimPoint(*target, hit);
    Vector meeting;
    float time = 0.0f;
    if (owner->scenario->Steering().IntersectRaySphere(muzzle, gun->GetShotVelocity(), aim, target->Node().velocity,
                                                       meeting, time) != 0) {
        const Vector direction = meeting - muzzle;
        gun->Fire(node, engine, &direction);
    }
    return 1;
}

// --- the player's commands -----------------------------------------------------

std::int32_t Weapon_Turret::SetMode(std::int32_t mode)
{
    switch (mode) {
    case 0:
        if (state != Hold) {
            DropLock();
            state = Hold;
            mainGunFlag = 0;
            assignedTarget = nullptr;
        }
        return 1;
    case 1:
        if (state != MainGun) {
            DropLock();
            state = MainGun;
            mainGunFlag = 1;
            assignedTarget = nullptr;
        }
        return 1;
    case 2:
        if (software == NoSoftware)
            return 0;
        DropLock();
        assignedTarget = owner != nullptr ? owner->CurrentTarget() : nullptr;
        state = Scan;
        mainGunFlag = 0;
        nextTime = Now();
        return 1;
    case 3:
        if (software == NoSoftware)
            return 0;
        if (state != Scan) {
            DropLock();
            assignedTarget = nullptr;
            state = Scan;
            mainGunFlag = 0;
            nextTime = Now();
        }
        return 1;
    default:
        return 0;
    }
}

std::int32_t Weapon_Turret::FireStep()
{
    if (state != MainGun || gun == nullptr || owner == nullptr)
        return 0;
    // Along the ship's forward axis.
    const std::int32_t fired = gun->Fire(owner->Node(), engine_, nullptr);
    AfterShot();
    return fired;
}

// --- the monitors ------------------------------------------------------------

void Weapon_Turret::UseHighlightFont(Canvas& canvas)
{
    if (state >= 0 && state < StateCount)
        canvas.SetFont(Weapon_Gun::HighlightFont);
}

void Weapon_Turret::UseNormalFont(Canvas& canvas)
{
    if (state >= 0 && state < StateCount)
        canvas.SetFont(Weapon_Gun::NormalFont);
}

void Weapon_Turret::DrawInfo(Canvas& canvas)
{
    canvas.SetFont(Weapon_Gun::HighlightFont);
    const GunPrototype* prototype = gun != nullptr ? gun->Prototype() : nullptr;
    if (prototype != nullptr) {
        if (auto* image = dynamic_cast<Image*>(prototype->picture))
            image->Draw(canvas, (canvas.GetWidth() - 48) / 2, canvas.GetHeight() / 4);
        canvas.PrintCentred(10, prototype->longname.CStr());
    }
    if (const SoftwarePrototype* s = Software())
        canvas.PrintCentred(20, s->verbose.CStr());
    if (state >= 0 && state < StateCount)
        canvas.PrintCentred(30,
                     WeaponPrototypeTables::Instance().turretState[static_cast<std::size_t>(state)].verbose.CStr());
    canvas.SetFont(Weapon_Gun::NormalFont);
}

void Weapon_Turret::DrawShortName(Canvas& canvas)
{
    canvas.PrintText(ShortName);
}

void Weapon_Turret::DrawSoftwareName(Canvas& canvas)
{
    if (const SoftwarePrototype* s = Software())
        canvas.Print(s->verbose);
}

void Weapon_Turret::DrawAmmo(Canvas& canvas)
{
    // No gun (model 14). A gun whose model the tables do not hold (15, not
    // yet set, or a number past the table) prints the same instead of
    // reading its values from beyond the gun table.
    if (gun == nullptr || !gun->HasPrototype()) {
        canvas.PrintText("---");
        canvas.SetFont(Weapon_Gun::NormalFont);
        return;
    }
    // A gun of the table prints its ammunition as the main gun's line does.
    gun->DrawAmmo(canvas);
}

void Weapon_Turret::DrawStateShort(Canvas& canvas)
{
    canvas.SetFont(Weapon_Gun::HighlightFont);
    const auto& states = WeaponPrototypeTables::Instance().turretState;
    if (gun == nullptr || gun->model == WeaponPrototypeTables::NoGun)
        canvas.PrintText("---");
    else if (gun->state == Weapon_Gun::Defect)
        canvas.Print(states[Defect].shortText);
    else if (state >= 0 && state < StateCount)
        canvas.Print(states[static_cast<std::size_t>(state)].shortText);
    else
        canvas.PrintText("???");
    canvas.SetFont(Weapon_Gun::NormalFont);
}
