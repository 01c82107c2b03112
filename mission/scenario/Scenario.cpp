#include "mission/scenario/Scenario.h"

#include "base/description/DescriptionReader.h"
#include "base/files/DirectoryTable.h"
#include "base/files/File.h"
#include "cockpit/Cockpit.h"
#include "engine3d/texture/VECT.h"
#include "engine3d/math/SOB_TerrainReference.h"
#include "engine3d/model/ModelNode.h"
#include "engine3d/view/PerspectiveCamera.h"
#include "base/memory/MemoryManager.h"
#include "mission/scenario/ScenarioHost.h"
#include "mission/squadrons/RadioMessage.h"
#include "mission/squadrons/SOB_BirthCondition.h"
#include "mission/squadrons/Squadron.h"
#include "mission/squadrons/SquadronRegistry.h"
#include "mission/zones/SquadronNavpoint.h"
#include "platform/files/Console.h"
#include "platform/machine/ProgramExit.h"
#include "mission/effects/SOB_BubbleServer.h"
#include "mission/effects/SOB_DebrisServer.h"
#include "mission/effects/SOB_ExplosionServer.h"
#include "mission/effects/SOB_ShootServer.h"
#include "mission/effects/SOB_TorpedoServer.h"
#include "mission/sound/SoundDaemon.h"
#include "mission/shared/HandOverKeys.h"
#include "mission/steering/SteeringHelper.h"
#include "mission/world/ObjectGrid.h"
#include "ship/player/SOB_Player.h"
#include "ship/player/SquadronPlayer.h"
#include "terrain/query/SurfaceQuery.h"
#include "terrain/surface/Surface.h"

#include <algorithm>
#include <cstdio>

namespace hk = handover;

namespace {

// A description that cannot be opened ends the program with the file layer's
// fatal open error naming it, as its open through File does. (A file that
// opens but does not parse reads as an empty description.)
void FatalUnlessOpens(const TextString& name)
{
    File file;
    file.Open(name.CStr());
    file.Close();
}

// A test of a condition (a squadron's birth, a radio message) that asks
// about a squadron names it by its entry's section number, [Movable<n>].
// The entry must be in the description: without it the test can never
// hold, so that a squadron born by it, or the goal it holds, never comes
// and the mission cannot go on, without a word. A number whose entry the
// description does not hold (a file cut before the entry, or inside the
// number; a key missing or empty gives the reader's last integer, the
// test's dep, or 0, which name none) ends the program with the key error
// naming the description, the section and the key holding the number. An
// entry the description holds but the scenario did not build (left
// out for the difficulty, after a gap in the numbers, of no squadron type)
// is the condition's own affair: its test is false. The section is
// selected again afterwards.
void RequireNamedEntries(DescriptionReader& scenario, const char* section, const SOB_BirthCondition& condition)
{
    const struct {
        std::int32_t kind, dep, ref;
        const char* key;
    } tests[2] = {{condition.kind1, condition.dep1, condition.ref1, "bcref1"},
                  {condition.kind2, condition.dep2, condition.ref2, "bcref2"}};
    for (const auto& test : tests) {
        if (!SOB_BirthCondition::RefersToSquadron(test.kind, test.dep))
            continue;
        char entry[24];
        std::snprintf(entry, sizeof entry, "Movable%d", static_cast<int>(test.ref));
        if (!scenario.SelectSection(entry))
            File::FatalKey(scenario.FileName().CStr(), section, test.key);
    }
    scenario.SelectSection(section);
}

} // namespace

Scenario::Scenario(ScenarioHost* host)
    : host_(host), steering_(std::make_unique<SteeringHelper>())
{
    goalSlots_.fill(NoGoal);
}

Scenario::~Scenario()
{
    // Owned parts in the order the mission was always taken down (of them
    // the ship, the effect servers, the surface, the grid, the cockpit and
    // the sound daemon exist so far). The ship and the servers destroy their
    // objects, also those in the world: the grid, destroyed after them,
    // touches none; the ship's squadron lets it go without touching it.
    player_ = nullptr;
    ship_.reset();
    explosionServer_.reset();
    shootServer_.reset();
    bubbleServer_.reset();
    torpedoServer_.reset();
    debrisServer_.reset();
    surface_.reset();
    grid_.reset();
    cockpit_.reset();
    soundDaemon_.reset();
    // Each squadron destroys its members; the grid, gone before them, held
    // some of them without owning any.
    squadrons_.clear();
    squadronSections_.clear();
    radioMessages_.clear();
}

Squadron* Scenario::SquadronAt(std::int32_t i) const
{
    return i >= 0 && i < SquadronCount() ? squadrons_[static_cast<std::size_t>(i)].get() : nullptr;
}

Squadron* Scenario::SquadronOfSection(std::int32_t section) const
{
    // The numbers rise with the entries: a binary search (birth conditions
    // ask every frame).
    const auto at = std::lower_bound(squadronSections_.begin(), squadronSections_.end(), section);
    if (at == squadronSections_.end() || *at != section)
        return nullptr;
    return SquadronAt(static_cast<std::int32_t>(at - squadronSections_.begin()));
}

RadioMessage* Scenario::RadioMessageAt(std::int32_t i) const
{
    return i >= 0 && i < RadioMessageCount() ? radioMessages_[static_cast<std::size_t>(i)].get() : nullptr;
}

std::int32_t Scenario::PartyStatistic(std::int32_t party, std::int32_t counter) const
{
    if (party < 0 || party >= PartyStatisticsCount || counter < 0 || counter > PartyDisabled)
        return 0;
    return partyStatistics_[static_cast<std::size_t>(party)][static_cast<std::size_t>(counter)];
}

void Scenario::CountParty(std::int32_t party, std::int32_t counter)
{
    // Mended: a party outside 0-15 (any "iff" a description gives) counted
    // into whatever lay beside the statistics; here it is not counted.
    if (party < 0 || party >= PartyStatisticsCount || counter < 0 || counter > PartyDisabled)
        return;
    ++partyStatistics_[static_cast<std::size_t>(party)][static_cast<std::size_t>(counter)];
}

bool Scenario::AddSquadron(std::unique_ptr<Squadron> squadron)
{
    const std::int32_t next = squadronSections_.empty() ? Squadron::FirstSection : squadronSections_.back() + 1;
    return AddSquadron(std::move(squadron), next);
}

bool Scenario::AddSquadron(std::unique_ptr<Squadron> squadron, std::int32_t section)
{
    if (SquadronCount() >= MaxSquadrons)
        return false;
    if (!squadronSections_.empty() && section <= squadronSections_.back())
        return false;
    if (squadron)
        squadron->section = section;
    squadrons_.push_back(std::move(squadron));
    squadronSections_.push_back(section);
    return true;
}

bool Scenario::AddRadioMessage(std::unique_ptr<RadioMessage> message)
{
    if (RadioMessageCount() >= MaxRadioMessages)
        return false;
    radioMessages_.push_back(std::move(message));
    return true;
}

void Scenario::ReadSquadrons(DescriptionReader& scenario)
{
    // [Movable2048], [Movable2049], ... up to the first missing number.
    // Mended: reading stops at the 256 entries of the array.
    for (std::int32_t n = Squadron::FirstSection; SquadronCount() < MaxSquadrons; ++n) {
        char section[24];
        std::snprintf(section, sizeof section, "Movable%d", static_cast<int>(n));
        if (!scenario.SelectSection(section))
            break;
        const std::int32_t diff = scenario.Get("diff", DescriptionReader::Integer) ? scenario.IntegerValue() : 0;
        if (diff > difficulty_) {
            // Left out for the difficulty: an empty entry of its number.
            AddSquadron(nullptr, n);
            continue;
        }
        const std::int32_t type = scenario.GetInt("typ", "Scenario::ReadDescription no squadron type");
        // A typ on the file's last line without a line end that is no
        // squadron may be what a cut left of one ("20" of 2057): named, where
        // the mission went on without the squadron and its goals.
        scenario.RequireNamedIfCut("typ", SquadronRegistry::InRange(type));
        if (!SquadronRegistry::InRange(type))
            continue; // not a squadron: nothing is appended, the number is not used
        if (type == SquadronPlayer::Type) {
            // The player's entry: the ship is placed by the entry's keys and
            // becomes the only member of its squadron, which reads nothing.
            PlaceShip(scenario);
            auto squadron = std::make_unique<SquadronPlayer>(this);
            SquadronPlayer& entry = *squadron;
            AddSquadron(std::move(squadron), n);
            entry.ReadDescription(scenario);
            if (ship_)
                entry.SetShip(ship_.get());
            continue;
        }
        const SquadronRegistry::Factory factory = SquadronRegistry::Find(type);
        if (factory == nullptr) {
            // A kind this program does not know: the mission cannot be
            // built as described.
            platform::ProgramExit::RestoreTextMode();
            platform::Console::Print("SCENARIO ERROR: %s: no squadron class for typ %d\n", section,
                                     static_cast<int>(type));
            platform::ProgramExit::Exit(0);
        }
        std::unique_ptr<Squadron> squadron = factory(this);
        Squadron& entry = *squadron;
        AddSquadron(std::move(squadron), n);
        entry.ReadDescription(scenario);
        RequireNamedEntries(scenario, section, entry.birthCondition);
        // A navigation point also takes the slot of its letter.
        if (type == SquadronNavpoint::Type) {
            if (auto* point = dynamic_cast<SquadronNavpoint*>(&entry))
                AddNavigationPoint(point->LetterIndex(), point);
        }
    }
}

Squadron* Scenario::NavigationPoint(std::int32_t slot) const
{
    return slot >= 0 && slot < NavigationSlots ? navigationPoints_[static_cast<std::size_t>(slot)] : nullptr;
}

void Scenario::AddNavigationPoint(std::int32_t slot, Squadron* point)
{
    if (slot < 0 || slot >= NavigationSlots)
        return;
    navigationPoints_[static_cast<std::size_t>(slot)] = point;
    ++navigationCount_;
}

std::int32_t Scenario::SelectNextNavigationPoint()
{
    if (navigationCount_ == 0)
        return 0;
    // The only point, already selected, and the last slot stay selected.
    if ((navigationCount_ == 1 && selectedNavigation_ != -1) || selectedNavigation_ == NavigationSlots - 1)
        return 1;
    for (std::int32_t slot = selectedNavigation_ + 1; slot < NavigationSlots; ++slot) {
        const Squadron* point = navigationPoints_[static_cast<std::size_t>(slot)];
        if (point != nullptr && point->born == 1) {
            selectedNavigation_ = slot;
            return 1;
        }
    }
    selectedNavigation_ = -1;
    return 1;
}

ScenarioObject* Scenario::NavigationTarget() const
{
    if (navigationCount_ == 0 || selectedNavigation_ == -1)
        return nullptr;
    const Squadron* point = NavigationPoint(selectedNavigation_);
    return point != nullptr ? point->FirstLiveMember() : nullptr;
}

void Scenario::PlaceShip(DescriptionReader& scenario)
{
    // px and py in cells, hei in height steps above the ground there (no
    // defaults: a missing key keeps the reader's previous integer).
    const std::int32_t px = scenario.GetInt("px", "Scenario::ReadDescription no player px");
    const std::int32_t py = scenario.GetInt("py", "Scenario::ReadDescription no player py");
    const std::int32_t hei = scenario.GetInt("hei", "Scenario::ReadDescription no player hei");
    const std::int32_t card = scenario.GetInt("card", "Scenario::ReadDescription no player card");
    if (!ship_ || !surface_)
        return;
    const Vector& scale = surface_->Scale();
    Vector at(static_cast<float>(px) * scale.x, static_cast<float>(py) * scale.y, static_cast<float>(hei) * scale.z);
    at.z += surface_->Query().GroundHeight(at.x, at.y);
    ModelNode& node = ship_->Node();
    // Moving at 10 along the position vector, as the ship always started.
    node.SetMotion(&at, &at, 10.0f);
    // The heading by card: 2 -pi/2, 4 pi, 6 +pi/2, anything else 0.
    const float heading = card == 2 ? -1.5707964f : card == 4 ? 3.1415927f : card == 6 ? 1.5707964f : 0.0f;
    node.heading.Set(heading);
    node.UpdateTransform(0);
}

void Scenario::UseShip(std::unique_ptr<SOB_Player> ship)
{
    ship_ = std::move(ship);
    player_ = ship_.get();
    if (ship_)
        ship_->scenario = this;
}

void Scenario::ReadRadioMessages(DescriptionReader& scenario)
{
    // [Radio5120], [Radio5121], ... up to the first missing number. Mended:
    // reading stops at the 64 messages of the array.
    for (std::int32_t n = RadioMessage::FirstSection; RadioMessageCount() < MaxRadioMessages; ++n) {
        char section[24];
        std::snprintf(section, sizeof section, "Radio%d", static_cast<int>(n));
        if (!scenario.SelectSection(section))
            break;
        auto message = std::make_unique<RadioMessage>(this);
        message->ParseDescription(scenario);
        RequireNamedEntries(scenario, section, message->Condition());
        AddRadioMessage(std::move(message));
    }
}

void Scenario::ReadSurface(DescriptionReader& scenario)
{
    // [Surface]: the surface description's name, the patch combination (0
    // when missing), the depth (x 32; 80000 when missing) and the height
    // step (36 when missing). Without the section the keys are looked up in
    // the section that stays current, as they always were.
    scenario.SelectSection("Surface");
    const TextString name = scenario.GetString("name", "Scenario::ReadDescription no surface name");
    const std::int32_t patchComb =
        scenario.Get("patchcomb", DescriptionReader::Integer) ? scenario.IntegerValue() : 0;
    depth_ = scenario.Get("depth", DescriptionReader::Integer) ? static_cast<float>(scenario.IntegerValue()) * 32.0f
                                                                : 80000.0f;
    const float heightStep = scenario.Get("maxheightscale", DescriptionReader::Integer)
                                 ? static_cast<float>(scenario.IntegerValue())
                                 : 36.0f;
    const TextString surfaceName = DirectoryTable::Entry(0) + "surface\\" + name + ".des";
    // Mended: without a name the message names this key (the original
    // looked for "vfx\surface\.des").
    scenario.RequireFileName("name", surfaceName.CStr());
    FatalUnlessOpens(surfaceName);
    surface_ = std::make_unique<Surface>();
    surface_->ParseDescription(surfaceName, heightStep, patchComb);
    grid_ = std::make_unique<ObjectGrid>(surface_->Scale());
}

void Scenario::UseSurface(std::unique_ptr<Surface> surface)
{
    grid_.reset();
    surface_ = std::move(surface);
    if (surface_)
        grid_ = std::make_unique<ObjectGrid>(surface_->Scale());
}

void Scenario::CreateEffectServers()
{
    explosionServer_ = std::make_unique<SOB_ExplosionServer>();
    explosionServer_->SetScenario(this);
    shootServer_ = std::make_unique<SOB_ShootServer>();
    shootServer_->SetScenario(this);
    bubbleServer_ = std::make_unique<SOB_BubbleServer>();
    bubbleServer_->SetScenario(this);
    torpedoServer_ = std::make_unique<SOB_TorpedoServer>();
    torpedoServer_->SetScenario(this);
    debrisServer_ = std::make_unique<SOB_DebrisServer>();
    debrisServer_->SetScenario(this);
}

void Scenario::UseCockpit(std::unique_ptr<Cockpit> cockpit)
{
    cockpit_ = std::move(cockpit);
    if (cockpit_)
        cockpit_->SetScenario(this);
}

void Scenario::UseSoundDaemon(std::unique_ptr<SoundDaemon> daemon)
{
    soundDaemon_ = std::move(daemon);
}

void Scenario::SetAttitude(std::int32_t party, std::int32_t other, std::int32_t attitude)
{
    if (party >= 0 && party < Parties && other >= 0 && other < Parties)
        attitude_[static_cast<std::size_t>(party)][static_cast<std::size_t>(other)] = attitude;
}

void Scenario::ReadCurrents(DescriptionReader& scenario)
{
    // [Current3072], [Current3073], ... up to the first missing number; only
    // the sections of typ 3072 set a current.
    for (std::int32_t n = 3072;; ++n) {
        char section[24];
        std::snprintf(section, sizeof section, "Current%d", static_cast<int>(n));
        if (!scenario.SelectSection(section))
            break;
        const std::int32_t type = scenario.GetInt("typ", "Scenario::ReadDescription no current typ");
        // The same for a current's typ cut short ("30" of 3072).
        scenario.RequireNamedIfCut("typ", type == 3072);
        if (type != 3072)
            continue;
        const std::int32_t x = scenario.GetInt("px", "Scenario::ReadDescription no current px");
        const std::int32_t y = scenario.GetInt("py", "Scenario::ReadDescription no current py");
        const std::int32_t direction = scenario.GetInt("card", "Scenario::ReadDescription no current card");
        const std::int32_t speed = scenario.GetInt("spd", "Scenario::ReadDescription no current spd");
        surface_->Query().SetCurrent(SOB_TerrainReference(x, y), direction, speed);
    }
}

void Scenario::PlaceGridViewer(float cells)
{
    if (!cockpit_ || cockpit_->Camera() == nullptr)
        return; // a scenario built without its cockpit (tools and tests)
    const PerspectiveCamera& camera = *cockpit_->Camera();
    grid_->SetViewer(camera.position, camera.farPlane + cells * surface_->Scale().x);
}

const TextString& Scenario::StationName(std::int32_t i) const
{
    return i >= 0 && i < stationCount_ ? stations_[static_cast<std::size_t>(i)].name : empty_;
}

const TextString& Scenario::StationCode(std::int32_t i) const
{
    return i >= 0 && i < stationCount_ ? stations_[static_cast<std::size_t>(i)].code : empty_;
}

const TextString& Scenario::MissionName(std::int32_t i) const
{
    return i >= 0 && i < missionCount_ ? missions_[static_cast<std::size_t>(i)] : empty_;
}

std::int32_t Scenario::Attitude(std::int32_t party, std::int32_t other) const
{
    if (party < 0 || party >= Parties || other < 0 || other >= Parties)
        return 0;
    return attitude_[static_cast<std::size_t>(party)][static_cast<std::size_t>(other)];
}

int Scenario::ReadDescription()
{
    DescriptionReader& player = host_->PlayerDescription();

    // 1. The player description's [Global]: difficulty (no default), language
    //    (0 when missing), the scenario's name.
    player.SelectSection(hk::global::Section);
    difficulty_ = player.GetInt(hk::global::Difficulty, "Scenario::ReadDescription no difficulty found");
    language_ = player.Get(hk::global::Language, DescriptionReader::Integer) ? player.IntegerValue() : 0;
    attackerLockCapacity_ = difficulty_ == 1 ? 6 : difficulty_ == 2 ? 8 : 4;
    const TextString dramaturgy = player.GetString(hk::global::Dramaturgy, "Scenario::ReadDescription no dramaturgy found");
    const TextString scenarioName = DirectoryTable::Entry(0) + "scenario\\" + dramaturgy + ".des";
    auto scenario = std::make_unique<DescriptionReader>();
    if (!scenario->Load(scenarioName.CStr()))
        FatalUnlessOpens(scenarioName);

    // 2. [End] type; 0 without the section.
    endType_ = scenario->SelectSection("End") ? scenario->GetInt("type", "Scenario::ReadDescription no endtype found") : 0;
    // 3. [CD] Track; 0 without the section or the key.
    cdTrack_ = scenario->SelectSection("CD") && scenario->Get("Track", DescriptionReader::Integer)
                   ? scenario->IntegerValue()
                   : 0;

    // 4, 5. The sea floor and the world grid on its scale.
    ReadSurface(*scenario);

    // 6. The effect servers with their pools and variant tables.
    CreateEffectServers();

    // 7. The sound daemon with the sample map of the memory setting.
    soundDaemon_ = std::make_unique<SoundDaemon>(this);
    soundDaemon_->ParseDescription(MemoryManager::Instance().BigMemory() ? "sfx\\snd\\smpmap" : "sfx\\snd\\smpmap2");

    // 8. The player's ship from the hand-over file, born into the world.
    UseShip(std::make_unique<SOB_Player>());
    ship_->ParseDescription(player);
    ship_->Birth(*this);

    // 9. The background colour of the 3D view (no default).
    player.SelectSection(hk::background::Section);
    backgroundColour_ = player.GetInt(hk::background::Colour0, "Scenario::ReadDescription no background color");

    // 10. No statistics yet; every goal none.
    for (auto& party : partyStatistics_)
        party.fill(0);
    goalSlots_.fill(NoGoal);
    primary_ = user_ = secondary_ = goalOverride_ = NoGoal;

    // 11. The attitude matrix: entry [i][j] from the key X<i>Y<j> where it
    //     exists, for i and j up to 8; row and column 9 stay 0.
    for (auto& row : attitude_)
        row.fill(0);
    if (scenario->SelectSection("AttitudeMatrix")) {
        for (std::int32_t i = 0; i <= 8; ++i) {
            for (std::int32_t j = 0; j <= 8; ++j) {
                char key[16];
                std::snprintf(key, sizeof key, "X%dY%d", static_cast<int>(i), static_cast<int>(j));
                if (!scenario->Get(key, DescriptionReader::Integer))
                    continue;
                attitude_[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = scenario->IntegerValue();
                // An entry without a value on the file's last line without
                // a line end is what a cut left of one ("X0Y8 =" of
                // X0Y8 = 2): named, where the mission went on without the
                // rest of the file.
                const char* value = scenario->LastResult();
                scenario->RequireNamedIfCut(key, value != nullptr && value[0] != '\0');
            }
        }
    }

    // 12. No navigation points.
    navigationPoints_.fill(nullptr);
    navigationCount_ = 0;
    selectedNavigation_ = -1;

    // 13. The squadrons with their members; 14. the radio messages.
    ReadSquadrons(*scenario);
    ReadRadioMessages(*scenario);

    // 15. The water currents.
    ReadCurrents(*scenario);

    // 16. The scenario description is done with.
    scenario.reset();

    // 17. The cockpit of the hand-over's variant and view mode.
    std::int32_t arcade = 0, variant = 0, perspective = 0;
    if (player.SelectSection(hk::display::Section)) {
        arcade = player.Get(hk::display::Arcade, DescriptionReader::Integer) ? player.IntegerValue() : 0;
        variant = player.Get(hk::display::Cockpit, DescriptionReader::Integer) ? player.IntegerValue() : 0;
        perspective = player.Get(hk::display::Perspective, DescriptionReader::Boolean) ? player.BooleanValue() : 0;
    }
    cockpit_ = std::make_unique<Cockpit>(variant, arcade);
    cockpit_->SetScenario(this);

    // 18. The cockpit description: by variant, or 000.des without a name.
    //     (Without a [Ship] section the previous section stays current and
    //     its Cockpit key is read, as it always was.)
    TextString cockpitName = DirectoryTable::Entry(0) + "cockpit\\";
    player.SelectSection(hk::ship::Section);
    if (player.Get(hk::ship::Cockpit, DescriptionReader::String)) {
        cockpitName += player.StringValue();
        cockpitName += variant == 1 ? "trans.des" : variant == 2 ? "small.des" : ".des";
        player.RequireFileName(hk::ship::Cockpit, cockpitName.CStr());
    } else {
        cockpitName += "000.des";
    }
    FatalUnlessOpens(cockpitName);
    cockpit_->ParseDescription(cockpitName.CStr());

    // 19. The grid's viewer at the cockpit camera.
    PlaceGridViewer(3.0f);

    // 20. The stations of the end menu, numbered without gaps.
    stationCount_ = 0;
    if (player.SelectSection(hk::station::Section)) {
        for (std::int32_t i = 0; i < MaxStations; ++i) {
            const TextString nameKey = DescriptionReader::NumberedKey(hk::station::NameStem, i);
            if (!player.Get(nameKey.CStr(), DescriptionReader::String))
                break;
            stations_[static_cast<std::size_t>(i)].name = player.StringValue();
            const TextString codeKey = DescriptionReader::NumberedKey(hk::station::NameCodeStem, i);
            stations_[static_cast<std::size_t>(i)].code =
                player.GetString(codeKey.CStr(), "Scenario::ReadDescription no station code");
            stationCount_ = i + 1;
        }
    }
    // 21. The missions.
    missionCount_ = 0;
    if (player.SelectSection(hk::missions::Section)) {
        for (std::int32_t i = 0; i < MaxMissions; ++i) {
            const TextString key = DescriptionReader::NumberedKey(hk::missions::MissionStem, i);
            if (!player.Get(key.CStr(), DescriptionReader::String))
                break;
            missions_[static_cast<std::size_t>(i)] = player.StringValue();
            missionCount_ = i + 1;
        }
    }

    // 22. The frame's state starts clear; the perspective switch of the
    //     rasteriser (0 draws perspective-correct textures) from Perspective.
    endRequest_ = 0;
    nextAmbientTime_ = 0.0f;
    playerLost_ = 0;
    completionTime_ = 0.0f;
    RenderContext().affineMapping = perspective == 1 ? 0 : 1;
    return 1;
}
