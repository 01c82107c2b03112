#include "ship/weapons/Weapon_TorpedoMagazine.h"

#include "base/description/DescriptionReader.h"
#include "cockpit/Cockpit.h"
#include "display/canvas/Canvas.h"
#include "display/images/Image.h"
#include "display/images/ResourceLibrary.h"
#include "engine3d/model/ModelNode.h"
#include "mission/effects/SOB_TorpedoServer.h"
#include "mission/objects/ScenarioObject.h"
#include "mission/scenario/Scenario.h"
#include "mission/sound/SoundDaemon.h"
#include "ship/sonar/SonarSensor.h"
#include "ship/weapons/WeaponDefect.h"

namespace {

using Tables = WeaponPrototypeTables;

// The whole panel is highlighted in every state but ready.
bool Highlighted(std::int32_t state)
{
    return state >= 1 && state <= 5;
}

bool ValidModel(std::int32_t model)
{
    return model >= 0 && model < Tables::TorpedoMagazineCount;
}

TorpedoMagazinePrototype& MagazineTable(std::int32_t model)
{
    return Tables::Instance().torpedoMagazine[static_cast<std::size_t>(model)];
}

TorpedoPrototype& TorpedoTable(std::int32_t kind)
{
    return Tables::Instance().torpedo[static_cast<std::size_t>(kind)];
}

void DrawPicture(PersistentObject* picture, Canvas& canvas, std::int32_t x, std::int32_t y)
{
    if (auto* image = dynamic_cast<Image*>(picture))
        image->Draw(canvas, x, y);
}

} // namespace

Weapon_TorpedoMagazine::Weapon_TorpedoMagazine(ScenarioObject* ownerObject) : owner(ownerObject)
{
    slots.fill(EmptySlot);
    pictureKinds_.fill(EmptySlot);
    ReadPrototypes();
}

Weapon_TorpedoMagazine::~Weapon_TorpedoMagazine()
{
    ReleasePictures();
}

void Weapon_TorpedoMagazine::ReadPrototypes()
{
    Tables::ReadTorpedoFamily();
}

const TorpedoMagazinePrototype* Weapon_TorpedoMagazine::Prototype() const
{
    return ValidModel(model) ? &MagazineTable(model) : nullptr;
}

const TorpedoPrototype& Weapon_TorpedoMagazine::TorpedoOf(std::int32_t kind)
{
    // Every slot holds 0-22 (ParseModel loads nothing else); 22 is the
    // table's record of the empty slot.
    return TorpedoTable(kind >= 0 && kind < Tables::TorpedoCount ? kind : EmptySlot);
}

bool Weapon_TorpedoMagazine::IsUnguided(std::int32_t kind)
{
    switch (kind) {
    case 0:
    case 1:
    case 16:
    case 17:
    case 18:
    case 21:
        return true;
    default:
        return false;
    }
}

bool Weapon_TorpedoMagazine::IsGuided(std::int32_t kind)
{
    return IsTorpedo(kind) && !IsUnguided(kind);
}

float Weapon_TorpedoMagazine::Now() const
{
    return owner != nullptr && owner->scenario != nullptr ? owner->scenario->Time() : 0.0f;
}

void Weapon_TorpedoMagazine::Play(std::int32_t sample) const
{
    if (owner != nullptr && owner->scenario != nullptr)
        if (SoundDaemon* daemon = owner->scenario->GetSoundDaemon())
            daemon->Play(sample);
}

void Weapon_TorpedoMagazine::StartReloadSound() const
{
    if (owner != nullptr && owner->scenario != nullptr)
        if (SoundDaemon* daemon = owner->scenario->GetSoundDaemon())
            daemon->OwnVoice(2).Start(*daemon, ReloadSample, 1, -1, -1, 4);
}

// --- pictures ------------------------------------------------------------------

void Weapon_TorpedoMagazine::LoadMagazinePicture(std::int32_t m)
{
    if (!ValidModel(m))
        return;
    TorpedoMagazinePrototype& prototype = MagazineTable(m);
    Tables::TakePicture(prototype.picture, prototype.imagename);
}

void Weapon_TorpedoMagazine::LoadTorpedoPicture(std::int32_t kind)
{
    if (!IsTorpedo(kind))
        return;
    TorpedoPrototype& prototype = TorpedoTable(kind);
    Tables::TakePicture(prototype.picture, prototype.imagename);
}

void Weapon_TorpedoMagazine::ReleaseMagazinePicture(std::int32_t m)
{
    if (ValidModel(m))
        ImageLibrary().Release(MagazineTable(m).picture);
}

void Weapon_TorpedoMagazine::ReleaseTorpedoPicture(std::int32_t kind)
{
    if (IsTorpedo(kind))
        ImageLibrary().Release(TorpedoTable(kind).picture);
}

void Weapon_TorpedoMagazine::ReleasePictures()
{
    for (std::int32_t& kind : pictureKinds_) {
        ReleaseTorpedoPicture(kind);
        kind = EmptySlot;
    }
    ReleaseMagazinePicture(pictureModel_);
    pictureModel_ = -1;
}

// --- reading -----------------------------------------------------------------

void Weapon_TorpedoMagazine::ParseDescription(DescriptionReader& reader)
{
    mountPoint.x = static_cast<float>(reader.GetFloat("RelativeX", "Weapon_TorpedoMagazine::ParseDescription no relx"));
    mountPoint.y = static_cast<float>(reader.GetFloat("RelativeY", "Weapon_TorpedoMagazine::ParseDescription no rely"));
    mountPoint.z = static_cast<float>(reader.GetFloat("RelativeZ", "Weapon_TorpedoMagazine::ParseDescription no relz"));
}

void Weapon_TorpedoMagazine::ParseModel(DescriptionReader& reader)
{
    // A second reading starts from nothing.
    ReleasePictures();
    slots.fill(EmptySlot);
    model = reader.GetInt("Model", "Weapon_TorpedoMagazine::ParseDescription no model");
    if (ValidModel(model)) {
        LoadMagazinePicture(model);
        pictureModel_ = model;
    }
    count = 0;
    // Torpedo0 .. Torpedo11, as long as the keys follow each other: a key
    // after a gap is not read. A kind outside 0-21 is skipped, and the next
    // torpedo takes its slot, so that the loaded torpedoes always fill the
    // first count slots (the original stored it and counted it, and a 22
    // counted an empty slot). A magazine without a prototype loads nothing.
    for (std::int32_t c = 0; c < SlotCount; ++c) {
        if (reader.Get(DescriptionReader::NumberedKey("Torpedo", c).CStr(), DescriptionReader::Integer) == 0)
            break;
        const std::int32_t kind = reader.IntegerValue();
        if (!ValidModel(model) || !IsTorpedo(kind))
            continue;
        slots[static_cast<std::size_t>(count)] = kind;
        LoadTorpedoPicture(kind);
        pictureKinds_[static_cast<std::size_t>(count)] = kind;
        ++count;
    }
    loadedSlot = 0;
    selectedSlot = 0;
    state = count > 0 ? Ready : Empty;
    lockState = LockNone;
    lockTarget = nullptr;
}

// --- launching -----------------------------------------------------------------

std::int32_t Weapon_TorpedoMagazine::CheckDefect()
{
    const TorpedoMagazinePrototype* prototype = Prototype();
    if (prototype == nullptr)
        return 0;
    if (!WeaponDefect::Test(condition, prototype->defectdamping, prototype->defectdelay, Now(), stateEndTime))
        return 0;
    state = Defect;
    return 1;
}

std::int32_t Weapon_TorpedoMagazine::Fire()
{
    if (count == 0)
        return 0;
    if (state != Ready && state != Changing)
        return 0;
    // The defect test comes before the kind and lock tests: a refused
    // launch of a guided torpedo can still jam the magazine.
    if (CheckDefect() != 0)
        return 0;
    const std::int32_t kind = slots[static_cast<std::size_t>(loadedSlot)];
    if (!IsTorpedo(kind))
        return 0;
    if (IsGuided(kind) && lockState != Locked)
        return 0;
    if (owner == nullptr)
        return 0;
    ModelNode& node = owner->Node();
    Scenario* scenario = owner->scenario;
    TorpedoLaunch launch;
    node.LocalToWorld(mountPoint, launch.position);
    if (IsUnguided(kind)) {
        launch.target = nullptr;
        launch.direction = node.forward;
    } else {
        ScenarioObject* player = scenario != nullptr ? scenario->Player() : nullptr;
        launch.target = player != nullptr ? player->CurrentTarget() : nullptr;
        // Toward the point 1600 units ahead of the ship, so that torpedoes
        // from a mount point beside the axis converge on the line of sight.
        Vector aim = node.position + node.forward * AimDistance;
        aim.Subtract(launch.position);
        aim.Normalize();
        launch.direction = aim;
    }
    launch.velocity = node.forward * (node.speed + LaunchSpeed);
    launch.type = kind + FirstTorpedoType;
    launch.launcher = owner;
    // The server's answer is not looked at: the torpedo counts as launched
    // even when the pool had none left.
    if (scenario != nullptr)
        if (SOB_TorpedoServer* server = scenario->GetTorpedoServer())
            server->Launch(launch);
    Play(LaunchSample);
    NextTorpedo();
    return 1;
}

std::int32_t Weapon_TorpedoMagazine::NextFilledSlot(std::int32_t from) const
{
    // One pass: the eleven other slots, then `from` itself.
    std::int32_t slot = from;
    for (std::int32_t step = 0; step < SlotCount; ++step) {
        slot = (slot + 1) % SlotCount;
        if (slots[static_cast<std::size_t>(slot)] != EmptySlot)
            return slot;
    }
    return -1;
}

void Weapon_TorpedoMagazine::NextTorpedo()
{
    const TorpedoMagazinePrototype* prototype = Prototype();
    const float rearmingtime = prototype != nullptr ? prototype->rearmingtime : 0.0f;
    if (unlimited != 0) {
        // The same torpedo stays in the tube.
        state = Reloading;
        stateEndTime = Now() + rearmingtime;
        StartReloadSound();
        return;
    }
    --count;
    slots[static_cast<std::size_t>(loadedSlot)] = EmptySlot;
    if (count <= 0) {
        count = 0;
        state = Empty;
        return;
    }
    const std::int32_t next = NextFilledSlot(selectedSlot);
    if (next < 0) {
        // No torpedo left in any slot although the count said so.
        count = 0;
        state = Empty;
        return;
    }
    selectedSlot = next;
    state = Changing;
    stateEndTime = Now() + ChangeTime;
}

std::int32_t Weapon_TorpedoMagazine::SelectNextTorpedo()
{
    if (count == 0)
        return 0;
    const std::int32_t next = NextFilledSlot(selectedSlot);
    if (next < 0)
        return 0;
    selectedSlot = next;
    const std::int32_t selectedKind = slots[static_cast<std::size_t>(selectedSlot)];
    const std::int32_t loadedKind = slots[static_cast<std::size_t>(loadedSlot)];
    if (selectedKind == loadedKind && state != Reloading && state != Changing) {
        // The torpedo in the tube stays; only the selection moved.
        state = Ready;
        return 1;
    }
    state = Changing;
    stateEndTime = Now() + ChangeTime;
    return 1;
}

// --- the frame step --------------------------------------------------------------

void Weapon_TorpedoMagazine::ClearLock()
{
    lockState = LockNone;
    lockTarget = nullptr;
}

void Weapon_TorpedoMagazine::Update(const SonarSensor* sonar, std::int32_t lockSlot)
{
    const float now = Now();
    switch (state) {
    case Ready:
        UpdateLock(sonar, lockSlot);
        break;
    case Reloading:
        if (now > stateEndTime) {
            state = Ready;
            ClearLock();
            Play(ReadySample);
        } else {
            ClearLock();
        }
        break;
    case Defect:
        if (now > stateEndTime)
            state = Ready;
        break;
    case Empty:
        ClearLock();
        break;
    case Changing:
        if (now > stateEndTime) {
            loadedSlot = selectedSlot;
            state = Reloading;
            const TorpedoMagazinePrototype* prototype = Prototype();
            stateEndTime = now + (prototype != nullptr ? prototype->rearmingtime : 0.0f);
            StartReloadSound();
        } else {
            UpdateLock(sonar, lockSlot);
        }
        break;
    default:
        break;
    }
}

void Weapon_TorpedoMagazine::UpdateLock(const SonarSensor* sonar, std::int32_t lockSlot)
{
    // No target (or no sonar to hold one, or a slot the sonar does not
    // have): no lock.
    if (lockSlot == -1 || sonar == nullptr || lockSlot < 0 || lockSlot >= sonar->lockCapacity) {
        ClearLock();
        return;
    }
    // A new target searches first: the lock rules below take it up in the
    // next frame, so that a locktype 0 torpedo locks one frame after the
    // target was chosen and a locktype 1 torpedo sees the contact one frame
    // later.
    ScenarioObject* target = sonar->LockSlot(lockSlot).object;
    if (lockTarget != target) {
        lockState = Searching;
        lockTarget = target;
        return;
    }
    // Heard or detected. (The contact entry of a lost slot may hold another
    // object; the lock looks at its flags all the same.)
    const SonarContact* contact = sonar->LockedContact(lockSlot);
    const bool detected = contact != nullptr && (contact->flags & (SonarContact::Detected | SonarContact::Heard)) != 0;
    const std::int32_t locktype = TorpedoOf(slots[static_cast<std::size_t>(loadedSlot)]).locktype;
    const float now = Now();
    switch (lockState) {
    case Locking:
        if (locktype == 0) {
            lockState = Locked;
        } else if (locktype == 1) {
            if (!detected) {
                lockState = Searching;
            } else if (now > lockTime) {
                lockState = Locked;
                Play(LockSample);
                Play(LockedSample);
            }
        } else {
            lockState = Searching;
        }
        break;
    case Searching:
        if (locktype == 0) {
            lockState = Locked;
        } else if (locktype == 1) {
            if (detected) {
                lockState = Locking;
                // The delay of the selected torpedo, though the loaded one's
                // type decided.
                lockTime = now + TorpedoOf(slots[static_cast<std::size_t>(selectedSlot)]).lockdelay;
            }
        } else {
            lockState = Searching;
        }
        break;
    case Locked:
        if (locktype == 1 && !detected)
            lockState = Searching;
        else if (locktype != 0 && locktype != 1)
            lockState = Searching;
        break;
    default:
        break;
    }
}

float Weapon_TorpedoMagazine::GetLockTimeLeft() const
{
    if (state != Ready || lockState != Locking)
        return 0.0f;
    const float left = lockTime - Now();
    return left < 0.0f ? 0.0f : left;
}

// --- the panel -------------------------------------------------------------------

void Weapon_TorpedoMagazine::SetStateFont(Canvas& canvas)
{
    if (Highlighted(state))
        canvas.SetFont(HighlightFont);
}

void Weapon_TorpedoMagazine::ResetStateFont(Canvas& canvas)
{
    if (Highlighted(state))
        canvas.SetFont(NormalFont);
}

void Weapon_TorpedoMagazine::DrawInfo(Canvas* canvas)
{
    const TorpedoPrototype& selected = TorpedoOf(slots[static_cast<std::size_t>(selectedSlot)]);
    if (canvas == nullptr) {
        // The small picture on the cockpit picture.
        if (count > 0 && owner != nullptr && owner->scenario != nullptr)
            if (Cockpit* cockpit = owner->scenario->GetCockpit())
                if (Canvas* picture = cockpit->PictureCanvas())
                    DrawPicture(selected.picture, *picture, CockpitPictureX, CockpitPictureY);
        return;
    }
    SetStateFont(*canvas);
    if (count > 0) {
        DrawPicture(selected.picture, *canvas, (canvas->GetWidth() - 48) / 2, canvas->GetHeight() / 4);
        if (const TorpedoMagazinePrototype* prototype = Prototype())
            canvas->PrintCentred(10, prototype->longname.CStr());
        const auto& states = Tables::Instance().torpedoMagazineState;
        if (state >= 0 && state < Tables::TorpedoMagazineStateCount)
            canvas->PrintCentred(20, states[static_cast<std::size_t>(state)].verbose.CStr());
        canvas->PrintCentred(30, selected.longname.CStr());
    } else {
        canvas->PrintCentred(20, EmptyText);
    }
    ResetStateFont(*canvas);
}

void Weapon_TorpedoMagazine::DrawLongName(Canvas& canvas)
{
    if (const TorpedoMagazinePrototype* prototype = Prototype())
        canvas.Print(prototype->longname);
}

void Weapon_TorpedoMagazine::DrawShortName(Canvas& canvas)
{
    if (const TorpedoMagazinePrototype* prototype = Prototype())
        canvas.Print(prototype->shortname);
}

void Weapon_TorpedoMagazine::DrawTorpedoShortName(Canvas& canvas)
{
    if (count > 0) {
        canvas.Print(TorpedoOf(slots[static_cast<std::size_t>(selectedSlot)]).shortname);
        return;
    }
    canvas.SetFont(HighlightFont);
    canvas.PrintText("----");
    canvas.SetFont(NormalFont);
}

void Weapon_TorpedoMagazine::DrawStateShort(Canvas& canvas)
{
    SetStateFont(canvas);
    const auto& states = Tables::Instance().torpedoMagazineState;
    if (state >= 0 && state < Tables::TorpedoMagazineStateCount)
        canvas.Print(states[static_cast<std::size_t>(state)].shortText);
    else
        canvas.PrintText("???");
    ResetStateFont(canvas);
}
