/*
 * Gives a computer-controlled object its perception of other scenario objects, tuned by kind,
 * range and a noise threshold derived from the range. SetKindAndRange (directly or through
 * ParseDescription) sets every tuning field and also moves the owner's noise. Senses tests one
 * candidate. FindTarget keeps a candidate while Senses accepts it and otherwise falls back to
 * ScanTargets. ScanTargets throttles Scan, a full pass over the grid snapshot, to once per scan
 * interval. Every method past the constructor and setter reads the owner's scenario for time,
 * grid, attitudes and surface, so the owner must be set first.
 */
#include "mission/sensors/OrderSensor.h"

#include "base/description/DescriptionReader.h"
#include "engine3d/model/ModelNode.h"
#include "mission/objects/ScenarioObject.h"
#include "mission/scenario/Scenario.h"
#include "mission/world/ObjectGrid.h"
#include "terrain/query/SurfaceQuery.h"
#include "terrain/surface/Surface.h"

namespace {

using SO = ScenarioObject;

bool IsBuzzer(const ScenarioObject& object)
{
    return object.subKind == OrderSensor::BuzzerA || object.subKind == OrderSensor::BuzzerB;
}

bool IsActiveKind(std::int32_t kind)
{
    return kind == OrderSensor::Active;
}

bool IsPassiveKind(std::int32_t kind)
{
    return kind == OrderSensor::Sight || kind == OrderSensor::Listening || kind == OrderSensor::Decoy ||
           kind == OrderSensor::ListeningWithDecoys;
}

float DistanceSquared(const ScenarioObject& a, const ScenarioObject& b)
{
    return (b.Node().position - a.Node().position).SquaredLength();
}

} // namespace

OrderSensor::OrderSensor()
{
    SetKindAndRange(Listening, 3200.0f);
}

void OrderSensor::SetKindAndRange(std::int32_t newKind, float r)
{
    baseRange = r;
    range = r;
    // noise / d2 > 1500 / r^2 holds exactly when d2 < noise * r^2 / 1500. An object of noise 1500
    // is therefore heard out to the full range, and one of noise 500 only out to r / sqrt(3),
    // about 0.58 r.
    noiseThreshold = 1500.0f / (r * r);
    // Only a change between the active kind and one of the other four moves
    // the owner's noise; the off kind (99) neither adds nor takes away, so
    // a sensor switched from 2 to 99 leaves its owner louder for good.
    if (owner != nullptr) {
        if (IsActiveKind(kind) && IsPassiveKind(newKind))
            owner->noise -= 500.0f;
        else if (IsPassiveKind(kind) && IsActiveKind(newKind))
            owner->noise += 500.0f;
    }
    // The interval is only changed for the five perceiving kinds, so switching to 99 or an unknown
    // kind keeps the previous interval.
    if (newKind == Sight || newKind == Listening || newKind == Active)
        scanInterval = 1.5f;
    else if (newKind == Decoy || newKind == ListeningWithDecoys)
        scanInterval = 0.7f;
    kind = newKind;
}

void OrderSensor::ParseDescription(DescriptionReader& reader)
{
    const std::int32_t sen = reader.GetInt("sen", "SOB_Order::ReadDescription no sensor");
    const float senr =
        static_cast<float>(reader.GetFloat("senr", "SOB_Order::ReadDescription no sensorrange radius"));
    // The range is given in units of 32, so senr 100 gives a range of 3200 and a threshold of 1500
    // / 10240000, about 0.000146.
    SetKindAndRange(sen, senr * 32.0f);
}

std::int32_t OrderSensor::Related(const ScenarioObject& other, std::int32_t relation) const
{
    // The attitude lookup answers 0 (friendly) for parties outside the
    // matrix, party 10 among them.
    return owner->scenario->Attitude(owner->party, other.party) == relation ? 1 : 0;
}

bool OrderSensor::LineIsClear(const ScenarioObject& other) const
{
    const ModelNode& a = owner->Node();
    const ModelNode& b = other.Node();
    Vector from = a.position;
    from.z += 0.5f * a.radius;
    Vector to = b.position;
    to.z += 0.5f * b.radius;
    Vector hit;
    return owner->scenario->GetSurface()->Query().IntersectSegment(from, to, hit) == 0;
}

std::int32_t OrderSensor::Senses(const ScenarioObject* candidate, std::int32_t relation) const
{
    // These checks are ordered from cheapest to dearest, so the attitude lookup, the distance and
    // any surface query only run for a living candidate of an owned, switched-on sensor.
    if (owner == nullptr || candidate == nullptr || kind == Off || candidate->state != SO::Alive)
        return 0;
    if (!Related(*candidate, relation))
        return 0;
    const float d2 = DistanceSquared(*owner, *candidate);
    const float r2 = range * range;
    // The test is written negated so that a NaN distance is refused as well as one at or beyond
    // the range.
    if (!(d2 < r2))
        return 0;
    switch (kind) {
    case Sight:
        return LineIsClear(*candidate) ? 1 : 0;
    case Listening:
        // With a range of 3200, a candidate of noise 500 at distance 1000 gives 500 / 1e6 =
        // 0.0005, which is above 0.000146, so it is heard.
        return candidate->noise / d2 > noiseThreshold ? 1 : 0;
    case Active:
        return 1;
    case Decoy:
        return IsBuzzer(*candidate) ? 1 : 0;
    case ListeningWithDecoys:
        return IsBuzzer(*candidate) || candidate->noise / d2 > noiseThreshold ? 1 : 0;
    default:
        return 0;
    }
}

// A perceived candidate is kept at once, without waiting for the scan interval.
ScenarioObject* OrderSensor::FindTarget(ScenarioObject* candidate, std::int32_t relation)
{
    if (kind == Off) {
        target = nullptr;
        return nullptr;
    }
    if (Senses(candidate, relation)) {
        target = candidate;
        return candidate;
    }
    // If the candidate was the stored target and is still alive but no longer sensed, ScanTargets
    // returns it again until the next scan replaces it.
    return ScanTargets(relation);
}

ScenarioObject* OrderSensor::ScanTargets(std::int32_t relation)
{
    if (owner == nullptr || kind == Off)
        return nullptr;
    const float now = owner->scenario->Time();
    // The comparison is strict and lastScanTime starts at 0, so with interval 1.5 the first scan
    // happens only once the scenario time exceeds 1.5.
    if (now - lastScanTime > scanInterval) {
        lastScanTime = now;
        target = Scan(relation);
    }
    // Between scans the stored target can die, so it is checked on every call and not only when a
    // scan runs.
    if (target != nullptr && target->state != SO::Alive)
        target = nullptr;
    return target;
}

ScenarioObject* OrderSensor::Scan(std::int32_t relation) const
{
    const float r2 = range * range;
    ScenarioObject* nearest = nullptr;
    // Both bests start at the limits, the range squared for nearest and the threshold for loudest.
    // Only candidates strictly inside the range, or strictly louder than the threshold, can become
    // nearest or loudest, and nothing found leaves them none.
    float nearestD2 = r2;
    ScenarioObject* loudest = nullptr;
    float loudness = noiseThreshold;
    // Candidates are not tested for life here: the caller drops a chosen
    // target that is not alive.
    for (WorldObject* entry : owner->scenario->Grid()->Snapshot()) {
        auto* x = static_cast<ScenarioObject*>(entry);
        if (kind == Decoy) {
            // Any buzzer, of any party (the owner's own included).
            if (IsBuzzer(*x)) {
                const float d2 = DistanceSquared(*owner, *x);
                if (d2 < nearestD2) {
                    nearestD2 = d2;
                    nearest = x;
                }
            }
            continue;
        }
        const bool listens = kind == Listening || kind == ListeningWithDecoys;
        const bool buzzer = kind == ListeningWithDecoys && IsBuzzer(*x);
        // An object is considered when its kind shares a bit with kindMask. A buzzer is also
        // considered for kind 4, and a torpedo plume for the listening kinds, whatever the mask
        // says.
        const bool considered =
            (x->kind & kindMask) != 0 || buzzer || (listens && x->subKind == TorpedoPlume);
        if (!considered || x == owner || !Related(*x, relation))
            continue;
        const float d2 = DistanceSquared(*owner, *x);
        if (!(d2 < r2))
            continue;
        switch (kind) {
        case Sight:
            // Only a candidate in clear sight lowers the nearest distance.
            if (d2 < nearestD2 && LineIsClear(*x)) {
                nearestD2 = d2;
                nearest = x;
            }
            break;
        case Active:
            if (d2 < nearestD2) {
                nearestD2 = d2;
                nearest = x;
            }
            break;
        case ListeningWithDecoys:
            // A buzzer is ranked by distance and never by loudness, so it competes only with other
            // buzzers.
            if (buzzer) {
                if (d2 < nearestD2) {
                    nearestD2 = d2;
                    nearest = x;
                }
                break;
            }
            [[fallthrough]];
        case Listening: {
            const float heard = x->noise / d2;
            if (heard > loudness) {
                loudness = heard;
                loudest = x;
            }
            break;
        }
        default:
            // The other kinds end the whole scan with none at the first considered candidate.
            return nullptr;
        }
    }
    if (kind == Listening)
        return loudest;
    if (kind == ListeningWithDecoys)
        return nearest != nullptr ? nearest : loudest;
    if (kind == Sight || kind == Active || kind == Decoy)
        return nearest;
    return nullptr;
}

ScenarioObject* OrderSensor::Nearer(ScenarioObject* a, ScenarioObject* b) const
{
    if (owner == nullptr)
        return nullptr;
    if (b == nullptr)
        return a;
    if (a == nullptr)
        return b;
    return DistanceSquared(*owner, *a) < DistanceSquared(*owner, *b) ? a : b;
}
