/*
 * Keeps one ship's sonar picture. Each Scan rebuilds the contact list from the world grid's
 * snapshot, then classifies every contact for colour, passive hearing and active detection, and
 * then marks each occupied lock slot as held or lost. SetType's constants fix the hearing
 * threshold, the squared distance limits, the ping delay and which report flags a detection
 * carries. Lock slots refer to contacts by index into the current frame's list, so List must
 * refresh those indices before Scan judges them. Lock accepts only an object listed in the last
 * scan.
 */
#include "ship/sonar/SonarSensor.h"

#include "mission/objects/ScenarioObject.h"
#include "mission/scenario/Scenario.h"
#include "mission/sound/SoundDaemon.h"
#include "mission/world/ObjectGrid.h"

#include <algorithm>
#include <limits>

namespace {

// One row per sonar type: factor scales the range in the hearing threshold, pingDelay is the
// seconds from activation until active detection starts, and the four flags choose Classify's
// report bits.
struct TypeConstants {
    float factor;
    float pingDelay;
    std::int32_t detail, iff, extra1, extra2;
};

// Higher types have a larger factor, so a lower hearing threshold, and a shorter ping delay; types
// 3 and 4 are equal.
constexpr TypeConstants kTypes[5] = {
    {1.4f, 12.0f, 0, 0, 0, 0},
    {1.6f, 10.0f, 1, 1, 0, 0},
    {1.8f, 8.0f, 1, 1, 1, 1},
    {2.0f, 6.0f, 1, 1, 1, 1},
    {2.0f, 6.0f, 1, 1, 1, 1},
};

} // namespace

// Negative capacities are clamped to 0; that leaves empty arrays, and with no lock slots Lock
// always returns 0.
SonarSensor::SonarSensor(ScenarioObject* ownerObject, Scenario* scenarioOfOwner, std::int32_t contacts_,
                         std::int32_t locks)
    : scenario(scenarioOfOwner), owner(ownerObject), lockCapacity(std::max<std::int32_t>(locks, 0)),
      contactCapacity(std::max<std::int32_t>(contacts_, 0)),
      // In the far future until the first activation: no ping sounds
      // before the active sonar was ever switched on.
      pingTime(std::numeric_limits<float>::max())
{
    lockSlots = std::make_unique<SonarLockSlot[]>(static_cast<std::size_t>(lockCapacity));
    contacts = std::make_unique<SonarContact[]>(static_cast<std::size_t>(contactCapacity));
    SetType(0, DefaultRange, Angle(ShipCone));
}

SonarSensor::~SonarSensor() = default;

// A type outside 0 to 4 leaves every setting unchanged. The limits are squared: passive hearing
// reaches twice the range, active detection the range itself, identification a fifth of it.
void SonarSensor::SetType(std::int32_t newType, float range, const Angle& newCone)
{
    if (newType < 0 || newType > 4)
        return;
    const TypeConstants& k = kTypes[newType];
    type = newType;
    const float r2 = range * range;
    range2 = r2;
    cone = newCone;
    const float fr = k.factor * range;
    // Example: type 0 with range 1000 gives fr = 1400 and threshold = 1500 / 1960000, about
    // 0.00077, so a contact at squared range 1000000 is heard from a noise of about 765.
    threshold = 1500.0f / (fr * fr);
    passiveLimit2 = 4.0f * r2;
    activeLimit2 = r2;
    identifyLimit2 = 0.04f * r2;
    pingDelay = k.pingDelay;
    pingNoise = 500.0f;
    reportDetail = k.detail;
    reportIff = k.iff;
    reportExtra1 = k.extra1;
    reportExtra2 = k.extra2;
    // A type change also drops any exclusion set before it.
    excludedKinds = 0;
}

bool SonarSensor::IsFriendly(const ScenarioObject& object) const
{
    return scenario->Attitude(object.party, ScenarioObject::PlayerParty) == 0;
}

// The list is rebuilt from scratch each call; objects past contactCapacity are dropped in snapshot
// order, and navpoints are never hidden as friends.
void SonarSensor::List()
{
    contactCount = 0;
    for (WorldObject* entry : scenario->Grid()->Snapshot()) {
        if (contactCount >= contactCapacity)
            break;
        auto* object = static_cast<ScenarioObject*>(entry);
        if ((object->kind & excludedKinds) != 0 || object->kind == 0 || object == owner ||
            object->state != ScenarioObject::Alive)
            continue;
        if (hideFriends == 1 && object->kind != ScenarioObject::KindNavpoint && IsFriendly(*object))
            continue;
        if (hideFriendlyTorpedoes == 1 && object->kind == ScenarioObject::KindTorpedo && IsFriendly(*object))
            continue;
        SonarContact& c = contacts[static_cast<std::size_t>(contactCount)];
        c.object = object;
        c.loudness = 0.0f;
        c.flags = 0;
        c.colour = ListedColour;
        // The squared view distance divided by 1024 (32 squared); it is compared with SetType's
        // squared limits and divides the noise in Classify.
        c.range = object->view.viewDistance2 / 1024.0f;
        // A locked object that is listed again gets the Found bit and its new contact index. An
        // unlisted one keeps its old index without Found, so Scan marks its slot lost.
        for (std::int32_t s = 0; s < lockCapacity; ++s) {
            SonarLockSlot& slot = lockSlots[static_cast<std::size_t>(s)];
            if (slot.object == object) {
                slot.state |= SonarLockSlot::Found;
                slot.contact = contactCount;
            }
        }
        ++contactCount;
    }
}

// Navpoints are only heard and keep the listed colour. Otherwise the torpedo blink colour wins,
// then the target colour, then friend or enemy when the type reports the party.
void SonarSensor::Classify(SonarContact& c, float now)
{
    ScenarioObject& object = *c.object;
    if (object.kind == ScenarioObject::KindNavpoint) {
        c.flags |= SonarContact::Heard;
        return;
    }
    ScenarioObject* player = scenario->Player();
    ScenarioObject* target = player != nullptr ? player->CurrentTarget() : nullptr;
    if (object.kind == ScenarioObject::KindTorpedo)
        c.colour = blinkColour;
    else if (&object == target)
        c.colour = TargetColour;
    else if (reportIff != 0)
        c.colour = IsFriendly(object) ? FriendColour : EnemyColour;
    else
        c.colour = FriendColour;

    if (passiveOn == 1) {
        // A zero range would divide by zero, so such a contact gets loudness 0.
        c.loudness = c.range != 0.0f ? object.noise / c.range : 0.0f;
        if (c.range <= passiveLimit2 && c.loudness >= threshold) {
            c.flags |= SonarContact::Heard;
            if (reportIff != 0)
                c.flags |= SonarContact::PartyKnown;
        }
    }
    // Before the first StartActive, pingTime is the float maximum, so no contact is detected
    // actively.
    if (activeOn == 1 && c.range <= activeLimit2 && pingTime <= now) {
        c.flags |= SonarContact::Detected;
        // Only the player's current target can be identified, and it is marked only when this
        // sonar belongs to the player.
        if (c.range <= identifyLimit2 && &object == target) {
            c.flags |= SonarContact::Identified;
            if (owner == player)
                object.MarkIdentified();
        }
        if (reportIff != 0)
            c.flags |= SonarContact::PartyKnown;
        if (reportDetail != 0)
            c.flags |= SonarContact::Detail;
        if (reportExtra1 != 0)
            c.flags |= SonarContact::Extra1;
        if (reportExtra2 != 0)
            c.flags |= SonarContact::Extra2;
    }
}

void SonarSensor::Scan()
{
    const float now = scenario->Time();
    // 1. The list of this frame.
    List();
    // 2. The ping sound, once per activation, when the active sonar answers.
    if (pingSounded == 0 && now > pingTime) {
        if (SoundDaemon* sound = scenario->GetSoundDaemon())
            sound->Play(PingSample);
        pingSounded = 1;
    }
    // 3. The torpedo colour changes every 0.15 s.
    if (now > blinkTime) {
        blinkTime = now + BlinkInterval;
        blinkColour = blinkColour == TorpedoColourA ? TorpedoColourB : TorpedoColourA;
    }
    // 4. Colours, hearing, detection and identification.
    for (std::int32_t i = 0; i < contactCount; ++i)
        Classify(contacts[static_cast<std::size_t>(i)], now);
    // 5. A slot in use is held when its object was found and is heard or
    //    detected, else lost.
    for (std::int32_t s = 0; s < lockCapacity; ++s) {
        SonarLockSlot& slot = lockSlots[static_cast<std::size_t>(s)];
        if (slot.object == nullptr)
            continue;
        // Found lasts one frame: the assignment below replaces the whole state, so the next List
        // must set it again.
        const bool found = (slot.state & SonarLockSlot::Found) != 0 &&
                           contacts[static_cast<std::size_t>(slot.contact)].IsDetected();
        slot.state = found ? SonarLockSlot::Held : SonarLockSlot::Lost;
    }
}

// Returns 1 and the slot in outSlot only for an object among the last listed contacts. A full
// sensor, an unlisted object or no free slot return 0 and leave outSlot untouched.
std::int32_t SonarSensor::Lock(ScenarioObject* object, std::int32_t& outSlot)
{
    if (lockCount >= lockCapacity)
        return 0;
    std::int32_t index = -1;
    for (std::int32_t i = 0; i < contactCount; ++i) {
        if (contacts[static_cast<std::size_t>(i)].object == object) {
            index = i;
            break;
        }
    }
    if (index < 0)
        return 0;
    for (std::int32_t s = 0; s < lockCapacity; ++s) {
        SonarLockSlot& slot = lockSlots[static_cast<std::size_t>(s)];
        if (slot.object == nullptr) {
            slot.object = object;
            slot.contact = index;
            slot.state = SonarLockSlot::Held;
            ++lockCount;
            outSlot = s;
            return 1;
        }
    }
    return 0;
}

std::int32_t SonarSensor::Unlock(std::int32_t slot)
{
    if (lockCount == 0)
        return 0;
    // Slot -1 is the caller's value for no lock: it returns 1 without freeing anything, as long as
    // any lock exists.
    if (slot == -1)
        return 1;
    if (!ValidSlot(slot))
        return 0;
    SonarLockSlot& s = lockSlots[static_cast<std::size_t>(slot)];
    // Only a held or lost slot is freed; resetting it to the default clears object, contact and
    // state together.
    if ((s.state & (SonarLockSlot::Held | SonarLockSlot::Lost)) == 0)
        return 0;
    s = SonarLockSlot{};
    --lockCount;
    return 1;
}

std::int32_t SonarSensor::IsLockHeld(std::int32_t slot) const
{
    return ValidSlot(slot) && (lockSlots[static_cast<std::size_t>(slot)].state & SonarLockSlot::Held) != 0 ? 1 : 0;
}

std::int32_t SonarSensor::IsLockLost(std::int32_t slot) const
{
    return ValidSlot(slot) && (lockSlots[static_cast<std::size_t>(slot)].state & SonarLockSlot::Lost) != 0 ? 1 : 0;
}

// The stored index comes from Lock or from the last listing that found the object. It is bounded
// by contactCapacity, not contactCount, and is returned without checking that the entry still
// holds the slot's object.
const SonarContact* SonarSensor::LockedContact(std::int32_t slot) const
{
    if (!ValidSlot(slot))
        return nullptr;
    const std::int32_t index = lockSlots[static_cast<std::size_t>(slot)].contact;
    if (index < 0 || index >= contactCapacity)
        return nullptr;
    return &contacts[static_cast<std::size_t>(index)];
}

std::int32_t SonarSensor::IsContact(const ScenarioObject* object) const
{
    for (std::int32_t i = 0; i < contactCount; ++i)
        if (contacts[static_cast<std::size_t>(i)].object == object)
            return 1;
    return 0;
}

// The ping noise raises the owner's noise, which other sensors divide by their range in Classify.
// StopActive takes the same amount off, so the two calls must pair.
void SonarSensor::StartActive()
{
    activeOn = 1;
    owner->noise += pingNoise;
    pingSounded = 0;
    // Example: type 0 waits 12 s before detection starts; resetting pingSounded lets Scan play the
    // ping once more.
    pingTime = scenario->Time() + pingDelay;
}

// pingTime is left as it was; a later StartActive sets it afresh.
void SonarSensor::StopActive()
{
    activeOn = 0;
    owner->noise -= pingNoise;
    if (SoundDaemon* sound = scenario->GetSoundDaemon())
        sound->Play(StopSample);
}
