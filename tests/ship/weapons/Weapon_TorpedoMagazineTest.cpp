// The torpedo magazine: the mounting's model and torpedoes, launches with
// their defect test, the change and reload states, the lock on the ship's
// target, the unlimited flag, the pictures and the panel drawings.
#include "ship/weapons/Weapon_TorpedoMagazine.h"

#include "base/description/DescriptionReader.h"
#include "cockpit/Cockpit.h"
#include "display/canvas/Canvas.h"
#include "display/canvas/PixelBuffer.h"
#include "engine3d/math/Random.h"
#include "mission/effects/SOB_TorpedoServer.h"
#include "mission/sound/SoundDaemon.h"
#include "mission/torpedoes/SOB_Torpedo.h"
#include "ship/sonar/SonarSensor.h"
#include "tests/ship/ShipTestSupport.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using M = Weapon_TorpedoMagazine;
using T = WeaponPrototypeTables;
using SO = ScenarioObject;
using objecttest::TestObject;
using shiptest::TestShip;
namespace fg = fixturegen;

constexpr std::int32_t E = M::EmptySlot;

// The text of a hand-over magazine mounting: "Model" and the torpedo keys
// (name, value) in order.
std::string Mounting(const std::string& model, const std::vector<std::pair<std::string, std::string>>& keys)
{
    std::string text = "[ShipMounting3]\r\nside = 1\r\ntype = 0\r\n";
    if (!model.empty())
        text += "Model = " + model + "\r\n";
    for (const auto& [key, value] : keys)
        text += key + " = " + value + "\r\n";
    return text;
}

std::vector<std::pair<std::string, std::string>> Torpedoes(const std::vector<int>& kinds)
{
    std::vector<std::pair<std::string, std::string>> keys;
    for (std::size_t i = 0; i < kinds.size(); ++i)
        keys.emplace_back("Torpedo" + std::to_string(i), std::to_string(kinds[i]));
    return keys;
}

std::string TorpedoPicture(int kind)
{
    return fg::TorpedoFixture(kind).imagename + ".img";
}

std::string MagazinePicture(int model)
{
    return fg::MagazineFixture(model).imagename + ".img";
}

class MagazineTest : public shiptest::GunTestBase {
protected:
    void SetUp() override
    {
        GunTestBase::SetUp();
        // Every torpedo type shows the quad and lives long (its speed-up
        // and slow-down as they were read when the description gave only
        // the lifetime: the last float read, 30).
        std::string torpedoes;
        for (int i = 0; i < 22; ++i) {
            const std::string n = std::to_string(i);
            torpedoes += "[Cluster" + n + "]\r\nName = square.mod\r\n[Size" + n + "]\r\nScale = 1.0\r\n[Kinematics" + n +
                         "]\r\nLifeTime = 30.0\r\nVelocityIncrease = 30.0\r\nVelocityDecrease = 30.0\r\n";
        }
        testsupport::ScratchDirectory::WriteText("vfx/sobjects/torpedo.des", torpedoes);
        MakeEffects(0.1f);
        scenario->SetTime(10.0f);
        sound = scenario->GetSoundDaemon();
        ship = &shiptest::AddShip(objects, *scenario, Where);
        target = &Make(Where + Vector(0.0f, 3000.0f, 0.0f), SO::KindCraft, 2);
        ship->target = target;
        sonar = std::make_unique<SonarSensor>(ship, scenario.get(), 16, SonarSensor::ShipLockCapacity);
        // The tables are filled before a test changes a prototype.
        M::ReadPrototypes();
    }
    void TearDown() override
    {
        sonar.reset();
        GunTestBase::TearDown();
    }

    // A magazine of the ship read from the mounting text.
    std::unique_ptr<M> Read(const std::string& text)
    {
        testsupport::ScratchDirectory::WriteText("fightin.des", text);
        DescriptionReader reader;
        EXPECT_EQ(reader.Load("fightin.des"), 1);
        reader.SelectSection("ShipMounting3");
        auto magazine = std::make_unique<M>(ship);
        magazine->ParseModel(reader);
        return magazine;
    }
    std::unique_ptr<M> Loaded(const std::vector<int>& kinds, int model = 0)
    {
        return Read(Mounting(std::to_string(model), Torpedoes(kinds)));
    }

    // The sonar holds the target in lock slot 0 as contact 0, detected or
    // not.
    void HoldTarget(bool detected)
    {
        sonar->contactCount = 1;
        sonar->contacts[0].object = target;
        sonar->contacts[0].flags = detected ? SonarContact::Detected : 0u;
        sonar->lockSlots[0].object = target;
        sonar->lockSlots[0].contact = 0;
        sonar->lockSlots[0].state = SonarLockSlot::Held;
        sonar->lockCount = 1;
    }
    // Time passes by dt and the magazine takes its step with the target's
    // lock slot.
    void Pass(M& magazine, float dt, std::int32_t slot = 0)
    {
        scenario->SetTime(scenario->Time() + dt);
        magazine.Update(sonar.get(), slot);
    }
    bool Started(std::int32_t sample) const { return shiptest::OwnVoiceStarted(*sound, sample); }
    void QuietDaemon() { shiptest::QuietDaemon(*sound); }
    SOB_TorpedoServer& Server() { return *scenario->GetTorpedoServer(); }
    TorpedoMagazinePrototype& Prototype(int model) { return T::Instance().torpedoMagazine[static_cast<std::size_t>(model)]; }
    TorpedoPrototype& Torpedo(int kind) { return T::Instance().torpedo[static_cast<std::size_t>(kind)]; }
    float Now() const { return scenario->Time(); }

    const Vector Where{64000.0f, 64000.0f, 2000.0f};
    TestShip* ship = nullptr;
    TestObject* target = nullptr;
    SoundDaemon* sound = nullptr;
    std::unique_ptr<SonarSensor> sonar;
};

TEST_F(MagazineTest, ANewMagazineHoldsNothing)
{
    M magazine(ship);
    EXPECT_EQ(magazine.owner, ship);
    for (std::int32_t slot : magazine.slots)
        EXPECT_EQ(slot, E);
    EXPECT_EQ(magazine.count, 0);
    EXPECT_EQ(magazine.condition, 1.0f);
    EXPECT_EQ(magazine.unlimited, 0);
    EXPECT_TRUE(T::TorpedoesRead());
    EXPECT_EQ(magazine.Fire(), 0);
    EXPECT_EQ(magazine.SelectNextTorpedo(), 0);
}

TEST_F(MagazineTest, ParseModelReadsTheConsecutiveTorpedoKeys)
{
    std::vector<int> thirteen;
    for (int i = 0; i < 13; ++i)
        thirteen.push_back(i % 5);
    const struct {
        const char* name;
        std::string text;
        std::int32_t model, count;
        std::vector<std::int32_t> slots;
    } cases[] = {
        {"three", Mounting("2", Torpedoes({3, 3, 0})), 2, 3, {3, 3, 0}},
        {"gap", Mounting("0", {{"Torpedo0", "3"}, {"Torpedo1", "5"}, {"Torpedo3", "7"}}), 0, 2, {3, 5}},
        {"thirteen keys", Mounting("0", Torpedoes(thirteen)), 0, 12, {0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1}},
        {"none", Mounting("7", {}), 7, 0, {}},
        {"lower case keys", Mounting("1", {{"torpedo0", "21"}}), 1, 1, {21}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto magazine = Read(c.text);
        EXPECT_EQ(magazine->model, c.model);
        EXPECT_EQ(magazine->count, c.count);
        for (std::size_t s = 0; s < M::SlotCount; ++s)
            EXPECT_EQ(magazine->slots[s], s < c.slots.size() ? c.slots[s] : E) << s;
        EXPECT_EQ(magazine->loadedSlot, 0);
        EXPECT_EQ(magazine->selectedSlot, 0);
        EXPECT_EQ(magazine->state, c.count > 0 ? M::Ready : M::Empty);
        EXPECT_EQ(magazine->lockState, M::LockNone);
        EXPECT_EQ(magazine->lockTarget, nullptr);
    }
}

TEST_F(MagazineTest, KindsOutsideTheTableAreNeitherLoadedNorCounted)
{
    // 22 (the empty slot), a number past the table and a negative one are
    // skipped; the torpedoes after them move up.
    auto magazine = Read(Mounting("0", Torpedoes({22, 3, 40, -1, 5})));
    EXPECT_EQ(magazine->count, 2);
    EXPECT_EQ(magazine->slots[0], 3);
    EXPECT_EQ(magazine->slots[1], 5);
    for (std::size_t s = 2; s < M::SlotCount; ++s)
        EXPECT_EQ(magazine->slots[s], E);
    EXPECT_EQ(magazine->state, M::Ready);
    EXPECT_EQ(ImageLibrary().UseCount(TorpedoPicture(3).c_str()), 1);
    EXPECT_EQ(ImageLibrary().UseCount(TorpedoPicture(5).c_str()), 1);
    // Only 22s: an empty magazine.
    auto none = Read(Mounting("0", Torpedoes({22, 22})));
    EXPECT_EQ(none->count, 0);
    EXPECT_EQ(none->state, M::Empty);
    EXPECT_EQ(none->SelectNextTorpedo(), 0);
}

TEST_F(MagazineTest, TheHandOverFilesNoMagazineLoadsNothing)
{
    // Model 8 is the desktop's "no magazine": no prototype, no pictures,
    // no torpedoes.
    for (const char* model : {"8", "-1", "1000"}) {
        SCOPED_TRACE(model);
        auto magazine = Read(Mounting(model, Torpedoes({3, 0})));
        EXPECT_EQ(magazine->Prototype(), nullptr);
        EXPECT_EQ(magazine->count, 0);
        EXPECT_EQ(magazine->state, M::Empty);
        EXPECT_EQ(ImageLibrary().UseCount(TorpedoPicture(3).c_str()), -1);
        EXPECT_EQ(magazine->Fire(), 0);
        magazine->Update(sonar.get(), 0);
        EXPECT_EQ(magazine->state, M::Empty);
    }
}

TEST_F(MagazineTest, TheMountPointOfTheShipDescription)
{
    testsupport::ScratchDirectory::WriteText("ship.des", "[ShipMounting3]\r\nRelativeX = -12.5\r\nRelativeY = 80\r\n"
                                                         "RelativeZ = -16\r\n[Other]\r\nRelativeY = 4\r\n");
    DescriptionReader reader;
    ASSERT_EQ(reader.Load("ship.des"), 1);
    reader.SelectSection("ShipMounting3");
    M magazine(ship);
    magazine.ParseDescription(reader);
    EXPECT_EQ(magazine.mountPoint.x, -12.5f);
    EXPECT_EQ(magazine.mountPoint.y, 80.0f);
    EXPECT_EQ(magazine.mountPoint.z, -16.0f);
    // No presence test: the missing keys give the reader's previous float.
    reader.SelectSection("Other");
    magazine.ParseDescription(reader);
    EXPECT_EQ(magazine.mountPoint.x, -16.0f);
    EXPECT_EQ(magazine.mountPoint.y, 4.0f);
    EXPECT_EQ(magazine.mountPoint.z, 4.0f);
}

TEST_F(MagazineTest, TheDemoShipsMagazine)
{
    // The demo's hand-over file and ship description, as the generator
    // writes them.
    const fg::DataSet set = fg::FightDataSet();
    const fg::DataFile* ship = set.Find("vfx\\sobjects\\vedo.des");
    ASSERT_NE(ship, nullptr);
    ASSERT_NE(set.Find(fg::kFightIn), nullptr);
    ASSERT_TRUE(set.WriteTo("."));
    DescriptionReader handOver, description;
    ASSERT_EQ(handOver.Load("dat\\save\\fightin.des"), 1);
    ASSERT_EQ(description.Load("vfx\\sobjects\\vedo.des"), 1);
    ASSERT_EQ(handOver.SelectSection("ShipMounting3"), 1);
    ASSERT_EQ(handOver.GetInt("type", ""), 0);
    ASSERT_EQ(description.SelectSection("ShipMounting3"), 1);
    M magazine(this->ship);
    magazine.ParseDescription(description);
    magazine.ParseModel(handOver);
    EXPECT_EQ(magazine.mountPoint.x, fg::DemoMagazineMountX);
    EXPECT_EQ(magazine.mountPoint.y, fg::DemoMagazineMountY);
    EXPECT_EQ(magazine.mountPoint.z, fg::DemoMagazineMountZ);
    EXPECT_EQ(magazine.model, 0);
    EXPECT_EQ(magazine.count, 2);
    EXPECT_EQ(magazine.slots[0], 0);
    EXPECT_EQ(magazine.slots[1], 3);
    EXPECT_EQ(magazine.state, M::Ready);
    // The ship description keeps its Compatibility section.
    EXPECT_EQ(description.SelectSection("Compatibility"), 1);
}

TEST_F(MagazineTest, AGuidedLaunchWaitsForTheLockThenChangesAndReloads)
{
    auto magazine = Loaded({3, 3, 0});
    const float rearming = Prototype(0).rearmingtime;
    ASSERT_EQ(rearming, 4.0f);
    ASSERT_EQ(Torpedo(3).locktype, 0);
    // No target: no lock, and kind 3 is guided.
    magazine->Update(sonar.get(), -1);
    EXPECT_EQ(magazine->Fire(), 0);
    EXPECT_EQ(magazine->count, 3);
    // A new target searches first; locktype 0 locks in the next frame.
    HoldTarget(false);
    Pass(*magazine, 0.1f);
    EXPECT_EQ(magazine->lockState, M::Searching);
    EXPECT_EQ(magazine->lockTarget, target);
    EXPECT_EQ(magazine->Fire(), 0);
    Pass(*magazine, 0.1f);
    EXPECT_EQ(magazine->lockState, M::Locked);

    QuietDaemon();
    ASSERT_EQ(magazine->Fire(), 1);
    EXPECT_TRUE(Started(M::LaunchSample));
    EXPECT_EQ(magazine->count, 2);
    EXPECT_EQ(magazine->slots[0], E);
    EXPECT_EQ(magazine->slots[1], 3);
    EXPECT_EQ(magazine->slots[2], 0);
    EXPECT_EQ(magazine->selectedSlot, 1);
    EXPECT_EQ(magazine->loadedSlot, 0);
    EXPECT_EQ(magazine->state, M::Changing);
    const float launched = Now();
    EXPECT_FLOAT_EQ(magazine->stateEndTime, launched + 2.0f);
    // The tube is empty while the change runs.
    EXPECT_EQ(magazine->Fire(), 0);
    EXPECT_EQ(magazine->count, 2);

    QuietDaemon();
    Pass(*magazine, 1.95f);
    EXPECT_EQ(magazine->state, M::Changing);
    Pass(*magazine, 0.1f);
    EXPECT_EQ(magazine->loadedSlot, 1);
    EXPECT_EQ(magazine->state, M::Reloading);
    EXPECT_FLOAT_EQ(magazine->stateEndTime, Now() + rearming);
    // Sample 20 on the daemon's third voice.
    EXPECT_EQ(sound->OwnVoice(2).sampleNumber, M::ReloadSample);
    EXPECT_NE(sound->OwnVoice(2).state, SoundVoice::Idle);
    EXPECT_EQ(magazine->Fire(), 0);

    QuietDaemon();
    const float reloadEnd = magazine->stateEndTime;
    Pass(*magazine, reloadEnd - Now() - 0.05f);
    EXPECT_EQ(magazine->state, M::Reloading);
    EXPECT_FALSE(Started(M::ReadySample));
    Pass(*magazine, 0.1f);
    EXPECT_EQ(magazine->state, M::Ready);
    EXPECT_TRUE(Started(M::ReadySample));
    // The reload cleared the lock: searching again, then locked.
    EXPECT_EQ(magazine->lockState, M::LockNone);
    Pass(*magazine, 0.1f);
    EXPECT_EQ(magazine->lockState, M::Searching);
    Pass(*magazine, 0.1f);
    EXPECT_EQ(magazine->lockState, M::Locked);
    EXPECT_EQ(magazine->Fire(), 1);
    EXPECT_EQ(magazine->count, 1);
    EXPECT_EQ(magazine->selectedSlot, 2);
}

void ExpectNear(const Vector& got, const Vector& want, float tolerance)
{
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

TEST_F(MagazineTest, TheLaunchRecordOfGuidedAndUnguidedTorpedoes)
{
    // The ship faces north at speed 300; the mount point lies off the axis.
    ship->Node().speed = 300.0f;
    auto magazine = Loaded({0, 4});
    magazine->mountPoint = Vector(40.0f, 100.0f, -20.0f);
    const Vector start = Where + Vector(40.0f, 100.0f, -20.0f);

    // Kind 0 (unguided): straight ahead, no target, type 61.
    ASSERT_EQ(magazine->Fire(), 1);
    SOB_Torpedo* first = Server().LastLaunchedTorpedo();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->subKind, 61);
    EXPECT_EQ(first->launcher, ship);
    EXPECT_EQ(first->party, SO::PlayerParty);
    EXPECT_EQ(first->lock.target, nullptr);
    ExpectNear(first->Node().position, start, 1e-3f);
    // The ship's speed + 256 along its forward axis.
    ExpectNear(first->Node().velocity, Vector(0.0f, 556.0f, 0.0f), 1e-3f);
    first->Node().UpdateTransform(0);
    ExpectNear(first->Node().forward, Vector(0.0f, 1.0f, 0.0f), 1e-4f);

    // Kind 4 (guided, type 65) after the change, the reload and the lock:
    // toward the point 1600 ahead of the ship, (0, 1600, 0) - (40, 100, -20)
    // = (-40, 1500, 20), length 1500.6665; with the ship's target.
    Pass(*magazine, 2.05f, -1);
    Pass(*magazine, Prototype(0).rearmingtime + 0.05f, -1);
    ASSERT_EQ(magazine->state, M::Ready);
    HoldTarget(true);
    magazine->lockState = M::Locked;
    magazine->lockTarget = target;
    ASSERT_EQ(magazine->Fire(), 1);
    SOB_Torpedo* second = Server().LastLaunchedTorpedo();
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    EXPECT_EQ(second->subKind, 65);
    EXPECT_EQ(second->lock.target, target);
    ExpectNear(second->Node().position, start, 1e-3f);
    ExpectNear(second->Node().velocity, Vector(0.0f, 556.0f, 0.0f), 1e-3f);
    second->Node().UpdateTransform(0);
    ExpectNear(second->Node().forward, Vector(-40.0f / 1500.6665f, 1500.0f / 1500.6665f, 20.0f / 1500.6665f), 1e-4f);
    EXPECT_EQ(magazine->state, M::Empty);

    // The server's answer is not looked at: with an empty pool the
    // torpedo still counts as launched.
    auto more = Loaded({0, 0});
    while (Server().Pool().FreeCount() > 0)
        ASSERT_EQ(Server().Launch({nullptr, {0.0f, 1.0f, 0.0f}, Where, {0.0f, 1.0f, 0.0f}, 61, ship}), 1);
    EXPECT_EQ(more->Fire(), 1);
    EXPECT_EQ(Server().LastLaunched(), nullptr);
    EXPECT_EQ(more->count, 1);
    EXPECT_EQ(more->state, M::Changing);
}

TEST_F(MagazineTest, TheUnlimitedFlagKeepsTheTorpedoInTheTube)
{
    auto magazine = Loaded({0, 3});
    magazine->unlimited = 1;
    const float rearming = Prototype(0).rearmingtime;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        QuietDaemon();
        // Kind 0 leaves without a lock.
        ASSERT_EQ(magazine->Fire(), 1);
        EXPECT_EQ(magazine->count, 2);
        EXPECT_EQ(magazine->slots[0], 0);
        EXPECT_EQ(magazine->slots[1], 3);
        EXPECT_EQ(magazine->loadedSlot, 0);
        EXPECT_EQ(magazine->selectedSlot, 0);
        // Straight into the reload, no change.
        EXPECT_EQ(magazine->state, M::Reloading);
        EXPECT_FLOAT_EQ(magazine->stateEndTime, Now() + rearming);
        // The launch sound took the daemon's third voice, so the reload
        // sound that follows at once on that voice is not heard.
        EXPECT_TRUE(Started(M::LaunchSample));
        Pass(*magazine, rearming + 0.01f, -1);
        EXPECT_EQ(magazine->state, M::Ready);
    }
}

TEST_F(MagazineTest, SelectNextTorpedoMovesTheSelectionAndChangesOnlyForAnotherKind)
{
    auto magazine = Loaded({3, 3, 0});
    // The same kind as the loaded one: only the selection moves.
    EXPECT_EQ(magazine->SelectNextTorpedo(), 1);
    EXPECT_EQ(magazine->selectedSlot, 1);
    EXPECT_EQ(magazine->loadedSlot, 0);
    EXPECT_EQ(magazine->state, M::Ready);
    // Kind 0: a change of 2.0 s, then the reload.
    EXPECT_EQ(magazine->SelectNextTorpedo(), 1);
    EXPECT_EQ(magazine->selectedSlot, 2);
    EXPECT_EQ(magazine->state, M::Changing);
    EXPECT_FLOAT_EQ(magazine->stateEndTime, Now() + 2.0f);
    Pass(*magazine, 2.05f, -1);
    EXPECT_EQ(magazine->loadedSlot, 2);
    EXPECT_EQ(magazine->state, M::Reloading);
    EXPECT_EQ(magazine->slots[0], 3);
    EXPECT_EQ(magazine->slots[1], 3);
    EXPECT_EQ(magazine->slots[2], 0);
    EXPECT_EQ(magazine->count, 3);
    // While reloading, even the loaded kind starts a change.
    EXPECT_EQ(magazine->SelectNextTorpedo(), 1);
    EXPECT_EQ(magazine->selectedSlot, 0);
    EXPECT_EQ(magazine->SelectNextTorpedo(), 1);
    EXPECT_EQ(magazine->SelectNextTorpedo(), 1);
    EXPECT_EQ(magazine->selectedSlot, 2);
    EXPECT_EQ(magazine->state, M::Changing);
    // A single torpedo selects itself again.
    auto one = Loaded({4});
    EXPECT_EQ(one->SelectNextTorpedo(), 1);
    EXPECT_EQ(one->selectedSlot, 0);
    EXPECT_EQ(one->state, M::Ready);
}

TEST_F(MagazineTest, SlotSearchesEndAfterOnePass)
{
    // A count that no slot backs (the original's 22 counted as a torpedo):
    // the searches give up after one pass.
    auto magazine = Loaded({3});
    magazine->slots[0] = E;
    magazine->count = 2;
    EXPECT_EQ(magazine->SelectNextTorpedo(), 0);
    EXPECT_EQ(magazine->selectedSlot, 0);
    magazine->slots[0] = 0;
    magazine->lockState = M::Locked;
    ASSERT_EQ(magazine->Fire(), 1);
    // One torpedo counted as left, no slot holds one: empty.
    EXPECT_EQ(magazine->count, 0);
    EXPECT_EQ(magazine->state, M::Empty);
}

TEST_F(MagazineTest, TheLockOfALocktypeOneTorpedoCountsDown)
{
    // Kind 4: locktype 1, lockdelay 1; kind 7: locktype 1, lockdelay 4.
    auto magazine = Loaded({4, 7});
    ASSERT_EQ(Torpedo(4).locktype, 1);
    ASSERT_EQ(Torpedo(7).lockdelay, 4.0f);
    ASSERT_EQ(Torpedo(4).lockdelay, 1.0f);
    HoldTarget(true);
    Pass(*magazine, 0.1f);
    EXPECT_EQ(magazine->lockState, M::Searching);
    EXPECT_EQ(magazine->GetLockTimeLeft(), 0.0f);
    Pass(*magazine, 0.1f);
    EXPECT_EQ(magazine->lockState, M::Locking);
    EXPECT_FLOAT_EQ(magazine->lockTime, Now() + 1.0f);
    EXPECT_FLOAT_EQ(magazine->GetLockTimeLeft(), 1.0f);
    QuietDaemon();
    for (int frame = 1; frame <= 9; ++frame) {
        Pass(*magazine, 0.1f);
        EXPECT_EQ(magazine->lockState, M::Locking) << frame;
        EXPECT_NEAR(magazine->GetLockTimeLeft(), 1.0f - 0.1f * frame, 1e-4f) << frame;
    }
    EXPECT_EQ(magazine->Fire(), 0);
    EXPECT_FALSE(Started(M::LockSample));
    Pass(*magazine, 0.15f);
    EXPECT_EQ(magazine->lockState, M::Locked);
    EXPECT_EQ(magazine->GetLockTimeLeft(), 0.0f);
    EXPECT_TRUE(Started(M::LockSample));
    EXPECT_TRUE(Started(M::LockedSample));
    // The contact lost: searching again, no countdown.
    HoldTarget(false);
    Pass(*magazine, 0.1f);
    EXPECT_EQ(magazine->lockState, M::Searching);
    Pass(*magazine, 0.1f);
    EXPECT_EQ(magazine->lockState, M::Searching);

    // Selecting kind 7 starts a change. The lock goes on meanwhile under
    // the loaded torpedo's locktype, with the delay of the selected one;
    // the countdown shows only when ready.
    ASSERT_EQ(magazine->SelectNextTorpedo(), 1);
    EXPECT_EQ(magazine->state, M::Changing);
    EXPECT_EQ(magazine->selectedSlot, 1);
    HoldTarget(true);
    Pass(*magazine, 0.1f);
    EXPECT_EQ(magazine->lockState, M::Locking);
    EXPECT_FLOAT_EQ(magazine->lockTime, Now() + 4.0f);
    EXPECT_EQ(magazine->GetLockTimeLeft(), 0.0f);
    // Locking falls back when the contact is lost in the change.
    HoldTarget(false);
    Pass(*magazine, 0.1f);
    EXPECT_EQ(magazine->lockState, M::Searching);
}

TEST_F(MagazineTest, LocktypesZeroAndTwo)
{
    // Kind 20 never locks: searching, and its launch is refused.
    auto never = Loaded({20});
    ASSERT_EQ(Torpedo(20).locktype, 2);
    HoldTarget(true);
    for (int i = 0; i < 5; ++i) {
        Pass(*never, 1.0f);
        EXPECT_EQ(never->lockState, M::Searching);
    }
    EXPECT_EQ(never->Fire(), 0);
    // A locked lock falls back to searching under such a torpedo.
    never->lockState = M::Locked;
    Pass(*never, 0.1f);
    EXPECT_EQ(never->lockState, M::Searching);
    never->lockState = M::Locking;
    Pass(*never, 0.1f);
    EXPECT_EQ(never->lockState, M::Searching);

    // Kind 3 (locktype 0) locks one frame after the target was chosen,
    // detected or not, and keeps the lock.
    auto at = Loaded({3});
    HoldTarget(false);
    Pass(*at, 0.1f);
    EXPECT_EQ(at->lockState, M::Searching);
    Pass(*at, 0.1f);
    EXPECT_EQ(at->lockState, M::Locked);
    Pass(*at, 0.1f);
    EXPECT_EQ(at->lockState, M::Locked);
    // Another target: searching again.
    TestObject& other = Make(Where + Vector(500.0f, 0.0f, 0.0f), SO::KindCraft, 2);
    sonar->lockSlots[0].object = &other;
    Pass(*at, 0.1f);
    EXPECT_EQ(at->lockState, M::Searching);
    EXPECT_EQ(at->lockTarget, &other);
    // No target: no lock.
    Pass(*at, 0.1f, -1);
    EXPECT_EQ(at->lockState, M::LockNone);
    EXPECT_EQ(at->lockTarget, nullptr);
}

TEST_F(MagazineTest, EveryReloadClearsTheLock)
{
    auto magazine = Loaded({3, 3, 3});
    HoldTarget(true);
    for (int launch = 0; launch < 2; ++launch) {
        SCOPED_TRACE(launch);
        Pass(*magazine, 0.1f);
        EXPECT_EQ(magazine->lockState, M::Searching);
        Pass(*magazine, 0.1f);
        ASSERT_EQ(magazine->lockState, M::Locked);
        ASSERT_EQ(magazine->Fire(), 1);
        // The change keeps the lock running (the empty tube's locktype).
        Pass(*magazine, 1.0f);
        EXPECT_EQ(magazine->state, M::Changing);
        EXPECT_NE(magazine->lockState, M::LockNone);
        Pass(*magazine, 1.05f);
        ASSERT_EQ(magazine->state, M::Reloading);
        Pass(*magazine, 1.0f);
        EXPECT_EQ(magazine->lockState, M::LockNone);
        EXPECT_EQ(magazine->lockTarget, nullptr);
        Pass(*magazine, 3.05f);
        ASSERT_EQ(magazine->state, M::Ready);
        EXPECT_EQ(magazine->lockState, M::LockNone);
    }
}

TEST_F(MagazineTest, TheDefectTestComesBeforeTheKindAndLockTests)
{
    Prototype(0).defectdamping = 1.0f;
    Prototype(0).defectdelay = 5.0f;
    auto magazine = Loaded({4, 3});
    magazine->condition = 0.0f; // counts as 0.2: 80 % of the attempts jam
    HoldTarget(true);
    SeedRand(99);
    // No lock, so the guided torpedo is refused; the defect test still runs.
    int defects = 0;
    for (int i = 0; i < 200; ++i) {
        magazine->state = M::Ready;
        magazine->lockState = M::LockNone;
        const float now = Now();
        EXPECT_EQ(magazine->Fire(), 0);
        if (magazine->state == M::Defect) {
            ++defects;
            EXPECT_GE(magazine->stateEndTime, now + 2.5f - 1e-3f);
            EXPECT_LT(magazine->stateEndTime, now + 7.5f);
        }
    }
    EXPECT_GT(defects, 130);
    EXPECT_LT(defects, 190);
    EXPECT_EQ(magazine->count, 2);

    // A defect leaves the lock as it is and ends at its end time.
    while (magazine->state != M::Defect) {
        magazine->state = M::Ready;
        magazine->Fire();
    }
    magazine->lockState = M::Locking;
    magazine->lockTarget = target;
    const float end = magazine->stateEndTime;
    Pass(*magazine, end - Now() - 0.01f);
    EXPECT_EQ(magazine->state, M::Defect);
    EXPECT_EQ(magazine->lockState, M::Locking);
    EXPECT_EQ(magazine->GetLockTimeLeft(), 0.0f);
    Pass(*magazine, 0.02f);
    EXPECT_EQ(magazine->state, M::Ready);

    // Selecting the loaded kind ends a defect at once.
    magazine->state = M::Defect;
    magazine->slots[1] = 4;
    EXPECT_EQ(magazine->SelectNextTorpedo(), 1);
    EXPECT_EQ(magazine->state, M::Ready);

    // The empty tube of a change is tested for a defect too.
    magazine->slots[0] = E;
    magazine->state = M::Changing;
    while (magazine->state == M::Changing)
        EXPECT_EQ(magazine->Fire(), 0);
    EXPECT_EQ(magazine->state, M::Defect);

    // A damping of 0.2 or less never jams, whatever the condition.
    Prototype(0).defectdamping = 0.2f;
    magazine->condition = 0.0f;
    for (int i = 0; i < 200; ++i) {
        magazine->state = M::Ready;
        EXPECT_EQ(magazine->CheckDefect(), 0);
    }
}

TEST_F(MagazineTest, APictureIsTakenPerSlotAndGivenBackOnce)
{
    const std::string torp3 = TorpedoPicture(3), torp0 = TorpedoPicture(0), mag2 = MagazinePicture(2);
    {
        auto magazine = Loaded({3, 3, 0}, 2);
        EXPECT_EQ(ImageLibrary().UseCount(torp3.c_str()), 2);
        EXPECT_EQ(ImageLibrary().UseCount(torp0.c_str()), 1);
        EXPECT_EQ(ImageLibrary().UseCount(mag2.c_str()), 1);
        EXPECT_NE(Prototype(2).picture, nullptr);
        EXPECT_NE(Torpedo(3).picture, nullptr);
        // Launching empties slots, not the pictures it took.
        magazine->lockState = M::Locked;
        ASSERT_EQ(magazine->Fire(), 1);
        EXPECT_EQ(magazine->slots[0], E);
        EXPECT_EQ(ImageLibrary().UseCount(torp3.c_str()), 2);
        // A panel's magazine never gets a model: it gives back nothing.
        { M panel(nullptr); }
        EXPECT_EQ(ImageLibrary().UseCount(torp3.c_str()), 2);
        EXPECT_EQ(ImageLibrary().UseCount(mag2.c_str()), 1);
    }
    EXPECT_EQ(ImageLibrary().UseCount(torp3.c_str()), 0);
    EXPECT_EQ(ImageLibrary().UseCount(torp0.c_str()), 0);
    EXPECT_EQ(ImageLibrary().UseCount(mag2.c_str()), 0);
}

// --- the panel -------------------------------------------------------------

class MagazinePanelTest : public MagazineTest, public shiptest::PanelDrawing {
protected:
    void SetUp() override
    {
        MagazineTest::SetUp();
        StartPanel();
    }
    void TearDown() override
    {
        StopPanel();
        MagazineTest::TearDown();
    }
    // The pixels of the font's colour on the text line at y.
    int LineInk(int y, std::uint16_t colour) const { return Count(colour, y, y + 8); }
};

TEST_F(MagazinePanelTest, TheLastLaunchLeavesTheMagazineEmpty)
{
    auto magazine = Loaded({0});
    ASSERT_EQ(magazine->Fire(), 1);
    EXPECT_EQ(magazine->count, 0);
    EXPECT_EQ(magazine->state, M::Empty);
    EXPECT_EQ(magazine->Fire(), 0);
    EXPECT_EQ(magazine->SelectNextTorpedo(), 0);
    Pass(*magazine, 100.0f);
    EXPECT_EQ(magazine->state, M::Empty);
    EXPECT_EQ(magazine->lockState, M::LockNone);
    // "П У С Т О" centred on line 20 in the highlight font, nothing else.
    Draw([&](Canvas& c) { magazine->DrawInfo(&c); });
    EXPECT_EQ(Count(fg::FontColourA), 0);
    EXPECT_GT(LineInk(20, fg::FontColourB), 0);
    EXPECT_EQ(Count(fg::FontColourB), LineInk(20, fg::FontColourB));
    const int width = Width(M::EmptyText, M::HighlightFont);
    int left = W, right = -1;
    for (int y = 20; y < 28; ++y)
        for (int x = 0; x < W; ++x)
            if (Pixel(x, y) == fg::FontColourB) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    EXPECT_GE(left, (W - width) / 2);
    EXPECT_LE(right, (W - width) / 2 + width);
    EXPECT_EQ(std::string(M::EmptyText), "\x8f \x93 \x91 \x92 \x8e");
    // "----" as the torpedo's short name, highlighted; the normal font after.
    const Ink ink = Draw([&](Canvas& c) { magazine->DrawTorpedoShortName(c); });
    EXPECT_EQ(ink.advance, Width("----", M::HighlightFont));
    EXPECT_EQ(ink.normal, 0);
    EXPECT_GT(ink.highlight, 0);
    EXPECT_EQ(Draw([](Canvas& c) { c.PrintText("8"); }).highlight, 0);
}

TEST_F(MagazinePanelTest, TheInfoPanelShowsPictureNamesAndState)
{
    auto magazine = Loaded({3, 5}, 1);
    ASSERT_EQ(magazine->SelectNextTorpedo(), 1);
    ASSERT_EQ(magazine->state, M::Changing);
    // Changing: the whole panel in the highlight font; the selected
    // torpedo's picture at ((160 - 48) / 2, 80 / 4) = (56, 20).
    Draw([&](Canvas& c) { magazine->DrawInfo(&c); });
    // (Seen below the text lines, which reach row 37: the selected
    // torpedo's, not the other one's.)
    EXPECT_TRUE(ShowsPicture(fg::WeaponPictureOf(fg::WeaponKind::Torpedo, 5), 56, 20, 38));
    EXPECT_FALSE(ShowsPicture(fg::WeaponPictureOf(fg::WeaponKind::Torpedo, 3), 56, 20, 38));
    EXPECT_EQ(Count(fg::FontColourA), 0);
    EXPECT_GT(LineInk(10, fg::FontColourB), 0);
    EXPECT_GT(LineInk(20, fg::FontColourB), 0);
    EXPECT_GT(LineInk(30, fg::FontColourB), 0);
    // The normal font again afterwards.
    EXPECT_EQ(Draw([](Canvas& c) { c.PrintText("8"); }).highlight, 0);
    // Ready: all in the normal font.
    magazine->state = M::Ready;
    Draw([&](Canvas& c) { magazine->DrawInfo(&c); });
    EXPECT_EQ(Count(fg::FontColourB), 0);
    EXPECT_GT(LineInk(10, fg::FontColourA), 0);
    EXPECT_GT(LineInk(30, fg::FontColourA), 0);
    // The names at the cursor.
    EXPECT_EQ(Draw([&](Canvas& c) { magazine->DrawLongName(c); }).advance,
              Width(fg::MagazineFixture(1).longname.c_str(), M::NormalFont));
    EXPECT_EQ(Draw([&](Canvas& c) { magazine->DrawShortName(c); }).advance,
              Width(fg::MagazineFixture(1).shortname.c_str(), M::NormalFont));
    EXPECT_EQ(Draw([&](Canvas& c) { magazine->DrawTorpedoShortName(c); }).advance,
              Width(fg::TorpedoFixture(5).shortname.c_str(), M::NormalFont));
}

TEST_F(MagazineTest, WithoutAMonitorTheSelectedTorpedoGoesOnTheCockpitPicture)
{
    ASSERT_TRUE(fg::FightDataSet().WriteTo("."));
    auto magazine = Loaded({3, 5});
    // No cockpit: nothing to draw on.
    magazine->DrawInfo(nullptr);
    scenario->UseCockpit(std::make_unique<Cockpit>(0, 0));
    Cockpit& cockpit = *scenario->GetCockpit();
    cockpit.SetScenario(scenario.get());
    ASSERT_EQ(cockpit.ParseDescription(fg::kCockpitDescription), 1);
    ASSERT_NE(cockpit.PictureCanvas(), nullptr);
    const auto pixel = [&](int x, int y) {
        const std::uint8_t* p = cockpit.Picture()->Pixels() + y * cockpit.Picture()->Width() + 2 * x;
        return static_cast<std::uint16_t>(p[0] | p[1] << 8);
    };
    // The picture at (8, 73): each of its pixels there, over what lay
    // under it where it is transparent.
    const fg::Picture16 torpedo = fg::WeaponPictureOf(fg::WeaponKind::Torpedo, 5);
    std::vector<std::uint16_t> under;
    for (int y = 0; y < torpedo.height; ++y)
        for (int x = 0; x < torpedo.width; ++x)
            under.push_back(pixel(8 + x, 73 + y));
    const auto shown = [&] {
        for (int y = 0; y < torpedo.height; ++y)
            for (int x = 0; x < torpedo.width; ++x) {
                const std::uint16_t p = torpedo.At(x, y);
                if (pixel(8 + x, 73 + y) != (p != 0 ? p : under[static_cast<std::size_t>(y * torpedo.width + x)]))
                    return false;
            }
        return true;
    };
    ASSERT_FALSE(shown());
    ASSERT_EQ(magazine->SelectNextTorpedo(), 1);
    magazine->DrawInfo(nullptr);
    EXPECT_TRUE(shown());
}

TEST_F(MagazinePanelTest, TheStateTextsInTheHighlightFontForStatesOneToFive)
{
    auto magazine = Loaded({3});
    for (std::int32_t state = 0; state <= 6; ++state) {
        SCOPED_TRACE(state);
        magazine->state = state;
        const Ink ink = Draw([&](Canvas& c) { magazine->DrawStateShort(c); });
        const bool high = state >= 1 && state <= 5;
        const std::string text = state <= 5 ? fg::MagazineStateShort(state) : "???";
        EXPECT_EQ(ink.advance, Width(text.c_str(), high ? M::HighlightFont : M::NormalFont));
        EXPECT_EQ(ink.normal > 0, !high);
        EXPECT_EQ(ink.highlight > 0, high);
    }
}

} // namespace
