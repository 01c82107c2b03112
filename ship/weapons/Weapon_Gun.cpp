/*
 * Runs a gun mounted on a scenario object: ParseDescription reads its muzzle points, and SetModel,
 * reached through ParseModel, picks the shared prototype that gives ammunition, picture and
 * timings. Fire refuses until muzzle points exist and the state is Ready. Each shot passes a
 * defect test, then leaves through the scenario's shoot server from the current muzzle point plus
 * the model's next barrel offset. Update turns the waiting states back to Ready, and the drawing
 * methods print the prototype's names and the shared state texts.
 */
#include "ship/weapons/Weapon_Gun.h"

#include "base/description/DescriptionReader.h"
#include "display/canvas/Canvas.h"
#include "display/images/Image.h"
#include "display/images/ResourceLibrary.h"
#include "engine3d/model/ModelNode.h"
#include "mission/objects/ScenarioObject.h"
#include "mission/effects/SOB_ShootServer.h"
#include "mission/scenario/Scenario.h"
#include "ship/engine/SOB_Engine.h"
#include "ship/weapons/WeaponDefect.h"

#include <algorithm>

namespace {

// An offset in the gun's local x and z, added to a muzzle point before the transform to world
// space.
struct Barrel {
    float dx, dz;
};

struct BarrelPattern {
    std::int32_t count;
    Barrel barrels[4];
};

constexpr Barrel Centre{0.0f, 0.0f};
constexpr Barrel Right{24.0f, 0.0f};
constexpr Barrel Left{-24.0f, 0.0f};
constexpr Barrel LowLeft{-24.0f, -25.6f};
constexpr Barrel LowRight{24.0f, -25.6f};
constexpr Barrel Top{0.0f, 24.0f};

// Indexed by model 0 to 13, so models 14 and 15 have no pattern and readers must check the model
// first; model 4 fires right, low left, low right, then left.
constexpr BarrelPattern kPatterns[WeaponPrototypeTables::NoGun] = {
    {1, {Centre}},                           // 0
    {2, {Right, Left}},                      // 1
    {1, {Centre}},                           // 2
    {2, {Right, Left}},                      // 3
    {4, {Right, LowLeft, LowRight, Left}},   // 4
    {1, {Centre}},                           // 5
    {2, {Right, Left}},                      // 6
    {2, {Right, Left}},                      // 7
    {2, {Right, Left}},                      // 8
    {3, {Right, Left, Top}},                 // 9
    {4, {Right, LowLeft, LowRight, Left}},   // 10
    {1, {Centre}},                           // 11
    {1, {Centre}},                           // 12
    {1, {Centre}},                           // 13
};

// Prototypes 0-5 take energy, 6-13 ammunition.
constexpr std::int32_t FirstAmmunitionGun = 6;

// The count of the ammunition is shown in the highlight font from here down.
constexpr std::int32_t LowAmmunition = 50;

bool Highlighted(std::int32_t state)
{
    return state >= 1 && state <= 4;
}

} // namespace

// Fills the shared gun tables on the first construction only; later guns find the read flag set.
Weapon_Gun::Weapon_Gun(ScenarioObject* ownerObject) : owner(ownerObject)
{
    ReadPrototypes();
}

Weapon_Gun::~Weapon_Gun()
{
    if (HasPrototype())
        ReleasePicture();
}

void Weapon_Gun::ReadPrototypes()
{
    WeaponPrototypeTables::ReadGunFamily();
}

// Null unless HoldsPicture; otherwise the shared record of the current model, which every gun of
// that model reads.
const GunPrototype* Weapon_Gun::Prototype() const
{
    if (!HoldsPicture())
        return nullptr;
    return &WeaponPrototypeTables::Instance().gun[static_cast<std::size_t>(model)];
}

// Scenario time, or 0 without owner or scenario; stateEndTime is measured in it.
float Weapon_Gun::Now() const
{
    return owner != nullptr && owner->scenario != nullptr ? owner->scenario->Time() : 0.0f;
}

// Each RelativeNX key present for N below MaxMuzzles marks a muzzle point stored in slot N; absent
// numbers are skipped, not an end, and the mean covers only the points found: x -10 and 10 give a
// mean x of 0.
void Weapon_Gun::ParseDescription(DescriptionReader& reader)
{
    meanMuzzle = Vector(0.0f, 0.0f, 0.0f);
    muzzleCount = 0;
    for (std::int32_t i = 0; i < MaxMuzzles; ++i) {
        const TextString stem = TextString("Relative") + std::to_string(i).c_str();
        const TextString x = stem + "X";
        if (reader.Get(x.CStr(), DescriptionReader::String) == 0)
            continue;
        Vector& p = muzzle[i];
        p.x = static_cast<float>(reader.GetFloat(x.CStr(), "Weapon_Gun::ParseDescription no relx"));
        p.y = static_cast<float>(reader.GetFloat((stem + "Y").CStr(), "Weapon_Gun::ParseDescription no rely"));
        p.z = static_cast<float>(reader.GetFloat((stem + "Z").CStr(), "Weapon_Gun::ParseDescription no relz"));
        meanMuzzle = meanMuzzle + p;
        ++muzzleCount;
    }
    // Without a muzzle point the mean stays (0, 0, 0) (the original divided
    // by the count of 0).
    if (muzzleCount > 0)
        meanMuzzle = meanMuzzle * (1.0f / static_cast<float>(muzzleCount));
    barrelPhase = 0;
}

// Without a model key the gun becomes model 14, no gun.
void Weapon_Gun::ParseModel(DescriptionReader& reader)
{
    std::int32_t m = WeaponPrototypeTables::NoGun;
    if (reader.Get("model", DescriptionReader::Integer))
        m = reader.IntegerValue();
    SetModel(m);
}

// A gun whose prototype gives no default ammunition starts Empty; the barrel cycle restarts.
void Weapon_Gun::SetModel(std::int32_t m)
{
    model = m;
    LoadPicture();
    const GunPrototype* prototype = Prototype();
    ammunition = prototype != nullptr ? prototype->defaultammo : 0;
    state = ammunition > 0 ? Ready : Empty;
    barrelPhase = 0;
}

void Weapon_Gun::LoadPicture()
{
    if (!HoldsPicture())
        return;
    GunPrototype& prototype = WeaponPrototypeTables::Instance().gun[static_cast<std::size_t>(model)];
    if (model == WeaponPrototypeTables::NoGun) {
        prototype.picture = nullptr;
        return;
    }
    WeaponPrototypeTables::TakePicture(prototype.picture, prototype.imagename);
}

void Weapon_Gun::ReleasePicture()
{
    if (!HasPrototype())
        return;
    ImageLibrary().Release(WeaponPrototypeTables::Instance().gun[static_cast<std::size_t>(model)].picture);
}

// Scales every muzzle slot and the mean; the pattern's barrel offsets keep their fixed units.
void Weapon_Gun::ScaleMounting(float s)
{
    for (Vector& p : muzzle)
        p = p * s;
    meanMuzzle = meanMuzzle * s;
}

// Maps a model to the shot server's kind: models 5, 14, 15 and any other unlisted number fire kind
// 3.
std::int32_t Weapon_Gun::ShotKind(std::int32_t m)
{
    switch (m) {
    case 0:
    case 1:
        return 1;
    case 2:
    case 3:
    case 4:
        return 2;
    case 6:
    case 11:
        return 4;
    case 7:
    case 12:
        return 5;
    case 8:
    case 9:
    case 10:
    case 13:
        return 6;
    default:
        return 3;
    }
}

std::int32_t Weapon_Gun::BarrelCount(std::int32_t m)
{
    return m >= 0 && m < WeaponPrototypeTables::NoGun ? kPatterns[m].count : 0;
}

std::int32_t Weapon_Gun::CheckDefect()
{
    // Dereferences Prototype, so callers need a model whose prototype is held; a defect lasts
    // until stateEndTime, which Update checks.
    const GunPrototype& prototype = *Prototype();
    if (!WeaponDefect::Test(condition, prototype.defectdamping, prototype.defectdelay, Now(), stateEndTime))
        return 0;
    state = Defect;
    return 1;
}

// Takes energydemand times factor from the engine, never below 0; for a two-barrel model with
// demand 10, Fire passes 0.5, so each shot takes 5 and a cycle 10.
void Weapon_Gun::DrawEnergy(SOB_Engine* engine, float factor)
{
    const GunPrototype& prototype = *Prototype();
    if (engine != nullptr)
        engine->power = std::max(engine->power - prototype.energydemand * factor, 0.0f);
    state = Recharging;
    stateEndTime = Now() + prototype.rearmingtime;
}

void Weapon_Gun::CountShot()
{
    if (unlimited == 0)
        --ammunition;
    // Update does not leave Empty; SetModel refills.
    if (ammunition < 1) {
        state = Empty;
    } else {
        state = Rearming;
        stateEndTime = Now() + Prototype()->rearmingtime;
    }
}

std::int32_t Weapon_Gun::Fire(ModelNode& node, SOB_Engine* engine, const Vector* direction)
{
    // Model 14 and a gun that is not ready refuse; so do a model that is
    // not a prototype and a mount without muzzle points.
    if (!HasPrototype() || state != Ready || muzzleCount <= 0)
        return 0;
    // The test runs before anything is thrown, so a defect costs no round and no energy.
    if (CheckDefect() != 0)
        return 0;
    const Vector heading = direction != nullptr ? *direction : node.forward;
    // A new cycle starts at the other muzzle point.
    if (barrelPhase == 0) {
        ++muzzleIndex;
        if (muzzleIndex >= muzzleCount)
            muzzleIndex = 0;
    }
    // The player's shots start ahead of the ship, by what it moves in the
    // frame and 96 units more.
    Vector lead(0.0f, 0.0f, 0.0f);
    Scenario* scenario = owner != nullptr ? owner->scenario : nullptr;
    // At speed 200 and a 0.05 s step the lead is 96 + 10 = 106 units along the forward axis.
    if (scenario != nullptr && owner == scenario->Player())
        lead = node.forward * (96.0f + node.speed * scenario->TimeStep());
    const BarrelPattern& pattern = kPatterns[model];
    const Barrel& barrel = pattern.barrels[barrelPhase];
    Vector start;
    // The barrel offset is added in local space, so it turns with the node.
    node.LocalToWorld(muzzle[muzzleIndex] + Vector(barrel.dx, 0.0f, barrel.dz), start);
    start = start + lead;
    // The shot server's answer is not looked at: a shot the pool cannot
    // give is simply not there, and the gun counts it all the same.
    if (SOB_ShootServer* shots = ShotServer())
        shots->Fire(start, heading, ShotKind(model), owner, 1);
    const bool lastBarrel = barrelPhase + 1 >= pattern.count;
    barrelPhase = lastBarrel ? 0 : barrelPhase + 1;
    // An energy gun recharges after every barrel, paying its share of the demand; an ammunition
    // gun stays Ready between barrels and counts one round when the cycle closes.
    if (model < FirstAmmunitionGun)
        DrawEnergy(engine, 1.0f / static_cast<float>(pattern.count));
    else if (lastBarrel)
        CountShot();
    return 1;
}

// Rearming and Defect end once the time passes stateEndTime; Recharging also needs more engine
// power than one shot's demand, so without an engine it never ends.
void Weapon_Gun::Update(ModelNode& /*node*/, SOB_Engine* engine)
{
    if (!HasPrototype())
        return;
    const float now = Now();
    switch (state) {
    case Rearming:
    case Defect:
        if (now > stateEndTime)
            state = Ready;
        break;
    case Recharging:
        if (engine != nullptr && engine->power > Prototype()->energydemand && now > stateEndTime)
            state = Ready;
        break;
    default:
        break;
    }
}

SOB_ShootServer* Weapon_Gun::ShotServer() const
{
    return owner != nullptr && owner->scenario != nullptr ? owner->scenario->GetShootServer() : nullptr;
}

// The model's shot kind's velocity, 0 without a shot server.
float Weapon_Gun::GetShotVelocity() const
{
    const SOB_ShootServer* shots = ShotServer();
    return shots != nullptr ? shots->Velocity(ShotKind(model)) : 0.0f;
}

float Weapon_Gun::GetShotRange() const
{
    const SOB_ShootServer* shots = ShotServer();
    return shots != nullptr ? shots->Range(ShotKind(model)) : 0.0f;
}

// Paired with ResetStateFont around a print; both act only for highlighted states.
void Weapon_Gun::SetStateFont(Canvas& canvas)
{
    if (Highlighted(state))
        canvas.SetFont(HighlightFont);
}

void Weapon_Gun::ResetStateFont(Canvas& canvas)
{
    if (Highlighted(state))
        canvas.SetFont(NormalFont);
}

void Weapon_Gun::DrawInfo(Canvas& canvas)
{
    // Model 15 and numbers outside the table have nothing to show.
    const GunPrototype* prototype = Prototype();
    if (prototype == nullptr)
        return;
    // Model 14 shows its texts without a picture.
    if (model != WeaponPrototypeTables::NoGun)
        if (auto* image = dynamic_cast<Image*>(prototype->picture))
            image->Draw(canvas, (canvas.GetWidth() - 48) / 2, canvas.GetHeight() / 4);
    canvas.PrintCentred(10, prototype->longname.CStr());
    SetStateFont(canvas);
    const auto& states = WeaponPrototypeTables::Instance().gunState;
    if (state >= 0 && state < WeaponPrototypeTables::GunStateCount)
        canvas.PrintCentred(20, states[static_cast<std::size_t>(state)].verbose.CStr());
    ResetStateFont(canvas);
}

void Weapon_Gun::DrawLongName(Canvas& canvas)
{
    if (const GunPrototype* prototype = Prototype())
        canvas.Print(prototype->longname);
}

void Weapon_Gun::DrawShortName(Canvas& canvas)
{
    if (const GunPrototype* prototype = Prototype())
        canvas.Print(prototype->shortname);
}

void Weapon_Gun::DrawAmmo(Canvas& canvas)
{
    if (!HasPrototype()) {
        canvas.SetFont(HighlightFont);
        canvas.PrintText("----");
        canvas.SetFont(NormalFont);
        return;
    }
    if (Prototype()->energydemand > 0.0f) {
        canvas.PrintText(EnergyText);
        return;
    }
    // Above 50 prints normally; 1 to 50 highlighted, 0 or less as a highlighted ----.
    if (ammunition > LowAmmunition) {
        canvas.PrintInt(ammunition);
        return;
    }
    canvas.SetFont(HighlightFont);
    if (ammunition > 0)
        canvas.PrintInt(ammunition);
    else
        canvas.PrintText("----");
    canvas.SetFont(NormalFont);
}

void Weapon_Gun::DrawStateShort(Canvas& canvas)
{
    SetStateFont(canvas);
    const auto& states = WeaponPrototypeTables::Instance().gunState;
    if (state >= 0 && state < WeaponPrototypeTables::GunStateCount)
        canvas.Print(states[static_cast<std::size_t>(state)].shortText);
    else
        canvas.PrintText("???");
    ResetStateFont(canvas);
}
