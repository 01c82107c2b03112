/*
 * Builds a squadron's members from their description files and gives the kinds shared helpers for
 * that work. ReadDescription reads the common and the kind's keys from the squadron's reader,
 * moves its position to the cell centre, then loads each member's file, creates the member and
 * lets it parse that file. Afterwards it may copy the parking flag and reads each member's defence
 * and order sensor from the squadron's own reader. The helpers build member file names, stop the
 * program with a scenario error, look up an order's squadron and its live members, give floor
 * heights and order cell centres, map plane names to numbers and throw wreck debris.
 */
#include "objects/frame/KindSquadron.h"

#include "base/description/DescriptionReader.h"
#include "base/files/DirectoryTable.h"
#include "base/files/File.h"
#include "engine3d/model/ModelNode.h"
#include "mission/effects/SOB_DebrisServer.h"
#include "mission/objects/ScenarioObject.h"
#include "mission/scenario/Scenario.h"
#include "mission/sensors/OrderSensor.h"
#include "mission/squadrons/SOB_Order.h"
#include "platform/files/Console.h"
#include "platform/machine/ProgramExit.h"
#include "terrain/query/SurfaceQuery.h"
#include "terrain/surface/Surface.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <string>

KindSquadron::KindSquadron(Scenario* owner) : Squadron(owner) {}

TextString KindSquadron::MemberFileName(const TextString& file)
{
    // Directory entry 0, then the sobjects folder: "tank" becomes that entry followed by
    // sobjects\tank.des.
    return DirectoryTable::Entry(0) + "sobjects\\" + file + ".des";
}

TextString KindSquadron::MemberFileName(DescriptionReader& reader, const char* key, const char* message)
{
    const TextString file = MemberFileName(reader.GetString(key, message));
    reader.RequireFileName(key, file.CStr());
    return file;
}

void KindSquadron::LoadMemberFile(DescriptionReader& reader, const TextString& file)
{
    // The file is opened once through the file layer before the reader loads it; the probe is
    // closed again and keeps nothing.
    File probe;
    probe.Open(file.CStr());
    probe.Close();
    reader.Load(file.CStr());
}

void KindSquadron::StopScenario(const char* key, const TextString& value) const
{
    StopEntry(this, key, value);
}

void KindSquadron::StopEntry(const Squadron* squadron, const char* key, const TextString& value)
{
    // The message reads "no member for <key> <value>".
    TextString reason("no member for ");
    reason += key;
    reason += " ";
    reason += value;
    // Without a squadron, section 0 is printed.
    StopScenario(squadron != nullptr ? squadron->section : 0, reason);
}

void KindSquadron::StopScenario(std::int32_t section, const TextString& reason)
{
    // The display goes back to text mode before the message "SCENARIO ERROR: Movable<section>:
    // <reason>" is printed, and the program exits with code 0.
    platform::ProgramExit::RestoreTextMode();
    platform::Console::Print("SCENARIO ERROR: Movable%d: %s\n", static_cast<int>(section), reason.CStr());
    platform::ProgramExit::Exit(0);
}

void KindSquadron::StopScenario(const char* key, std::int32_t value) const
{
    TextString text;
    // The value is written in base 10, so 12 becomes "12".
    text.FromInt(value, 10);
    StopScenario(key, text);
}

Squadron* KindSquadron::OrderSquadron(const Scenario* scenario, std::int32_t number)
{
    // A null scenario gives a null squadron, and the two lookups below pass that null on as no
    // member.
    return scenario != nullptr ? scenario->SquadronOfSection(number) : nullptr;
}

ScenarioObject* KindSquadron::FirstLiveMemberOf(const Scenario* scenario, std::int32_t number)
{
    const Squadron* squadron = OrderSquadron(scenario, number);
    return squadron != nullptr ? squadron->FirstLiveMember() : nullptr;
}

ScenarioObject* KindSquadron::RandomLiveMemberOf(const Scenario* scenario, std::int32_t number)
{
    const Squadron* squadron = OrderSquadron(scenario, number);
    return squadron != nullptr ? squadron->RandomLiveMember() : nullptr;
}

float KindSquadron::GroundUnder(const Scenario& scenario, float x, float y)
{
    Surface* surface = scenario.GetSurface();
    // Without a surface the height is 0.
    return surface != nullptr ? surface->Query().GroundHeight(x, y) : 0.0f;
}

Vector KindSquadron::OrderCellCentre(const Scenario& scenario, const SOB_Order& order)
{
    // Unlike GroundUnder, this needs the scenario's surface.
    const Vector& cell = scenario.GetSurface()->Scale();
    const std::int32_t refx = order.position != nullptr ? order.position->refx : 0;
    const std::int32_t refy = order.position != nullptr ? order.position->refy : 0;
    // With refx 3 and a cell width of 32, x is 3.5 * 32 = 112. An order without a position gives
    // cell (0, 0)'s centre.
    const float x = (static_cast<float>(refx) + 0.5f) * cell.x;
    const float y = (static_cast<float>(refy) + 0.5f) * cell.y;
    return Vector(x, y, GroundUnder(scenario, x, y));
}

std::int32_t KindSquadron::PatchPlane(const TextString& name)
{
    // The name is lowercased first, so "XY" and "Xy" both give 0; any other name gives -1.
    std::string v(name.View());
    for (char& c : v)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (v == "xy")
        return 0;
    if (v == "zx")
        return 1;
    if (v == "yz")
        return 2;
    return -1;
}

std::int32_t KindSquadron::MountPlane(DescriptionReader& reader, const char* message)
{
    const std::int32_t plane = PatchPlane(reader.GetString("Plane", message));
    reader.RequireNamedIfCut("Plane", plane >= 0);
    return plane;
}

void KindSquadron::StopPlane(DescriptionReader& reader, const Squadron* squadron, const TextString& value)
{
    reader.RequireKey("Plane");
    StopEntry(squadron, "Plane", value);
}

std::int32_t KindSquadron::PatchKey(double value)
{
    // Values that are not finite, or whose size is 2e9 or more, give -1, which keeps the cast
    // inside the int32 range; the rest are truncated toward zero, so 7.9 gives 7 and -3.5 gives
    // -3.
    return std::isfinite(value) && std::fabs(value) < 2.0e9 ? static_cast<std::int32_t>(value) : -1;
}

void KindSquadron::ThrowDebris(ScenarioObject& member, std::int32_t variant, float elevationLow, float elevationHigh)
{
    // The single-precision pi of the system's constants.
    constexpr float Pi = 3.141592741012573f;
    const ModelNode& node = member.Node();
    DebrisSpread spread;
    // With a node radius of 10, the debris lands 1 to 6 away, at any heading. Without a debris
    // server nothing is thrown.
    spread.distanceMin = node.radius * 0.1f;
    spread.distanceMax = node.radius * 0.6f;
    spread.headingMin = -Pi;
    spread.headingMax = Pi;
    spread.pitchMin = elevationLow;
    spread.pitchMax = elevationHigh;
    if (SOB_DebrisServer* debris = member.scenario->GetDebrisServer())
        debris->SpawnWreckage(node.position, spread, variant, member.party);
}

OrderSensor* KindSquadron::MemberSensor(ScenarioObject&)
{
    // With no sensor, step 8 reads only the defence, and only when ScalesDefense holds.
    return nullptr;
}

void KindSquadron::ReadDescription(DescriptionReader& reader)
{
    // 1. The keys every squadron has.
    Squadron::ReadDescription(reader);
    // 2. The kind's own.
    ReadKindKeys(reader);
    // 3. From the cell's corner to its centre: half a cell along x and y.
    if (scenario != nullptr && scenario->GetSurface() != nullptr) {
        // With cells of 32, the position moves by 16 along x and 16 along y. Without a surface it
        // stays at the corner.
        const Vector& cell = scenario->GetSurface()->Scale();
        position.x += 0.5f * cell.x;
        position.y += 0.5f * cell.y;
    }
    // 4.-6. The members, each with its file. A file that cannot be opened
    //    ends the program here with the file layer's error naming it (the
    //    reader alone would have left the member undescribed).
    //    Members that read the file the member before them read (a site's
    //    plates all read the one site file) take it parsed once, rewound to
    //    what a new load would give.
    const std::int32_t n = MembersToBuild();
    AllocateMembers(n);
    DescriptionReader description;
    TextString loaded;
    for (std::int32_t i = 0; i < n; ++i) {
        const TextString file = MemberFileName(MemberFile(i));
        // The first member always loads its file. Only a file equal to the one just before it is
        // reused, so a name that comes back after another file is loaded again.
        if (i == 0 || std::strcmp(file.CStr(), loaded.CStr()) != 0) {
            LoadMemberFile(description, file);
            loaded = file;
        }
        // The rewind also follows each fresh load, so every member parses from the file's start.
        description.Rewind();
        SetMember(i, CreateMember(i));
        ScenarioObject* member = Member(i);
        member->ParseDescription(description);
    }
    // 7. Parked outside the activation radius unless sle says otherwise.
    if (ParksBySle())
        for (std::int32_t i = 0; i < n; ++i)
            Member(i)->parkable = parkable;
    // 8. The entry's defence scaling and the order sensor.
    for (std::int32_t i = 0; i < n; ++i) {
        ScenarioObject& member = *Member(i);
        OrderSensor* sensor = MemberSensor(member);
        // The defence and the sensor read the squadron's reader, the same section for every
        // member, not the member's file.
        if (sensor == nullptr && !ScalesDefense())
            continue;
        member.defense.ReadDescription(reader);
        if (sensor == nullptr)
            continue;
        // The owner is set before the sensor parses its keys.
        sensor->SetOwner(&member);
        sensor->ParseDescription(reader);
    }
}
