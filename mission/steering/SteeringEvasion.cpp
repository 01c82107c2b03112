// Random evasion points and turns, the attacker of the last hit, placing
// one model beside another, slowing down before a point and the state words
// of the cockpit's target monitor.
#include "mission/steering/SteeringHelper.h"

#include "engine3d/math/AsinAcosTables.h"
#include "engine3d/math/FloatToInt.h"
#include "engine3d/math/Random.h"
#include "engine3d/model/ModelNode.h"
#include "engine3d/model/Object_3D.h"
#include "mission/objects/ScenarioObject.h"
#include "mission/objects/SOB_State.h"
#include "mission/scenario/Scenario.h"
#include "mission/sensors/OrderSensor.h"
#include "mission/sensors/TargetLock.h"
#include "mission/shared/FightText.h"
#include "terrain/query/SurfaceQuery.h"
#include "terrain/surface/Surface.h"

#include <cmath>

namespace {

using SO = ScenarioObject;

constexpr float Pi = 3.141592741012573f;
constexpr float TwoPi = 6.283185482025146f;
constexpr float HalfPi = 1.5707963705062866f;

// Distance in the x-y plane only, so the away test and the height spread of the evasion point
// ignore z.
float HorizontalDistance(const Vector& a, const Vector& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

// The state words by kind and behaviour mode (0 where a mode has none).
struct KindTexts {
    std::uint32_t kinds;
    std::int32_t texts[10];
};
// Rows are searched in order, so a kind sharing bits with two rows takes the earlier row's words;
// modes past a row's listed words read its zero-filled slots.
constexpr KindTexts StateTexts[] = {
    {SO::KindExplosion, {72}},
    {SO::KindDebris, {73, 72, 74, 75, 76}},
    {SO::KindTorpedo, {77, 72, 78}},
    {SO::KindGunTower | SO::KindTurret, {79, 80, 77, 81, 72}},
    {SO::KindTank | SO::KindCraft | SO::KindBomber, {79, 82, 80, 81, 77, 79, 83, 82, 84, 72}},
    {SO::KindGroundPlan | SO::KindTube | SO::KindBuilding, {79, 72}},
    {SO::KindGroundVehicle, {79, 82, 80, 81, 82, 84, 72}},
    {SO::KindMine, {77, 85}},
    {SO::KindTorpedoTower, {79, 80, 81, 77, 72}},
    {SO::KindTorpedoTurret, {79, 85, 86, 77, 87, 72}},
    {SO::KindGunTurret, {79, 85, 86, 88, 77, 87, 72}},
    {SO::KindModuleBlock, {79, 82, 82, 80, 77, 81, 72}},
};

} // namespace

void SteeringHelper::RandomPointNear(const Vector& centre, float r, const Vector& away, Vector& out) const
{
    // When no try clears 0.3 r from the away point, out keeps the third try's x and y.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const float a = AsinAcosTables::RandomUnit() * TwoPi - Pi;
        const float d = AsinAcosTables::RandomUnit() * r;
        // Angle 0 points north and positive angles go west, as the headings do: a = pi / 2 with d
        // = 10 gives x = centre.x - 10.
        out.x = centre.x - std::sin(a) * d;
        out.y = centre.y + std::cos(a) * d;
        if (HorizontalDistance(out, away) > 0.3f * r)
            return;
    }
}

void SteeringHelper::RandomEvasionPoint(Surface& surface, const Vector& centre, float r, float minimumHeight,
                                        float maximumHeight, const Vector& away, Vector& out) const
{
    RandomPointNear(centre, r, away, out);
    const float e = HorizontalDistance(out, away);
    // The height spread grows with the horizontal distance e from the away point: e = 200 and a
    // draw of 0.75 give away.z + 50, before the band over the ground at the new x and y clamps it.
    out.z = away.z + e * (AsinAcosTables::RandomUnit() - 0.5f);
    ClampHeightBand(out, surface, minimumHeight, maximumHeight);
}

void SteeringHelper::RandomTurn(float& heading, float& side, std::int32_t sectorCode) const
{
    // 15 to 90 degrees; left is positive.
    float turn = AsinAcosTables::RandomUnit() * 1.308997f + 0.261799f;
    bool left;
    // Side 0 lets the random number choose; 1 forces left, and any other value, such as a
    // restriction's -1, forces right.
    if (side == 0.0f)
        left = Rand() < 16384;
    else
        left = side == 1.0f;
    heading += left ? turn : -turn;
    // Wrapped at +-pi/2, not +-pi: the stored value keeps its direction but
    // may lie outside -pi .. pi (100 degrees is held as -260). Everything
    // that reads it takes it only as a direction.
    if (heading > HalfPi)
        heading -= TwoPi;
    else if (heading < -HalfPi)
        heading += TwoPi;
    // A turn to 100 degrees, stored as about -4.54, becomes 1.745 here and falls in quadrant 1.
    const float positive = heading < 0.0f ? heading + TwoPi : heading;
    const std::int32_t quadrant = TruncateToInt(std::floor(positive * (2.0f / Pi)));
    side = 0.0f;
    struct Restriction {
        std::int32_t code, quadrant;
        float heading, side;
    };
    // For each sector code, the two quadrants outside its half circle, each with the heading it is
    // reset to and the side of the next turn: code 0 in quadrant 1 gives heading pi / 2 and side
    // -1, so the next turn goes right.
    static constexpr Restriction Restrictions[] = {
        {0, 2, -HalfPi, 1.0f}, {0, 1, HalfPi, -1.0f}, {2, 0, 0.0f, -1.0f}, {2, 1, Pi, 1.0f},
        {4, 0, HalfPi, 1.0f},  {4, 3, -HalfPi, -1.0f}, {6, 3, 0.0f, 1.0f}, {6, 2, HalfPi, -1.0f},
    };
    for (const Restriction& r : Restrictions) {
        if (r.code == sectorCode && r.quadrant == quadrant) {
            heading = r.heading;
            side = r.side;
            return;
        }
    }
}

ScenarioObject* SteeringHelper::SensedTarget(const ScenarioObject& object) const
{
    if (object.defense.Kinetic(0).change == 0 || object.contactPartner == nullptr)
        return nullptr;
    const ScenarioObject& partner = *object.contactPartner;
    // Equality, not a mask: only an object whose kind is exactly a shot or exactly a torpedo
    // counts.
    if (partner.kind != SO::KindShot && partner.kind != SO::KindTorpedo)
        return nullptr;
    return partner.Originator();
}

std::int32_t SteeringHelper::LockSensedTarget(const ScenarioObject& object, OrderSensor& sensor,
                                              TargetLock& lock) const
{
    ScenarioObject* attacker = SensedTarget(object);
    if (attacker == nullptr || !sensor.Senses(attacker, 2))
        return 0;
    // The lock is given whichever of the attacker and its current target Nearer returns.
    return lock.Lock(sensor.Nearer(attacker, lock.target));
}

void SteeringHelper::ContactOffset(const ModelNode& a, const ModelNode& b, const Vector& direction,
                                   Vector& out) const
{
    const Object_3D* ma = a.GetModel();
    const Object_3D* mb = b.GetModel();
    if (ma == nullptr || mb == nullptr)
        return;
    const Box_3D& boxA = ma->Box();
    const Box_3D& boxB = mb->Box();
    // A negative direction puts B's maximum face on A's minimum, otherwise B's minimum on A's
    // maximum, then adds the direction: aMin -10, bMax 5 and d -2 give -17, 2 beyond A's face. A
    // direction of exactly 0 takes the positive side.
    auto axis = [](float d, float aMin, float aMax, float bMin, float bMax) {
        return d < 0.0f ? d + aMin - bMax : d + aMax - bMin;
    };
    const Vector off(axis(direction.x, boxA.min.x, boxA.max.x, boxB.min.x, boxB.max.x),
                     axis(direction.y, boxA.min.y, boxA.max.y, boxB.min.y, boxB.max.y),
                     axis(direction.z, boxA.min.z, boxA.max.z, boxB.min.z, boxB.max.z));
    a.LocalToWorld(off, out);
}

float SteeringHelper::ArrivalSpeed(const ScenarioObject& object, const Vector& point, float speed) const
{
    // With cells of 50 and a radius of 30, R is max(100, 60) = 100; a point 50 away gives half the
    // speed, one beyond 100 the full speed.
    const float cells = 2.0f * object.scenario->GetSurface()->Scale().x;
    const float own = 2.0f * object.Node().radius;
    const float r = cells > own ? cells : own;
    float f = std::sqrt((point - object.Node().position).SquaredLength()) / r;
    if (f > 1.0f)
        f = 1.0f;
    return speed * f;
}

std::int32_t SteeringHelper::KindTextNumber(std::uint32_t kind, std::int32_t mode)
{
    if (mode < 0 || mode >= 10)
        return 0;
    for (const KindTexts& entry : StateTexts) {
        if (entry.kinds & kind)
            return entry.texts[mode];
    }
    return 0;
}

std::int32_t SteeringHelper::KindName(TextString& out, const ScenarioObject& object) const
{
    const SOB_State* state = object.BehaviourState();
    // Without a behaviour state or a word for the pair, out is left as it was.
    if (state == nullptr)
        return 0;
    const std::int32_t n = KindTextNumber(object.kind, state->mode);
    if (n == 0)
        return 0;
    out = FightText()[n];
    return 1;
}
