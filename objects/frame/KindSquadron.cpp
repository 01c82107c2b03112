#include "objects/frame/KindSquadron.h"

#include "base/description/DescriptionReader.h"
#include "base/files/DirectoryTable.h"
#include "base/files/File.h"
#include "mission/objects/ScenarioObject.h"
#include "mission/scenario/Scenario.h"
#include "mission/sensors/OrderSensor.h"
#include "platform/files/Console.h"
#include "platform/machine/ProgramExit.h"
#include "terrain/query/SurfaceQuery.h"
#include "terrain/surface/Surface.h"

#include <cstring>

KindSquadron::KindSquadron(Scenario* owner) : Squadron(owner) {}

TextString KindSquadron::MemberFileName(const TextString& file)
{
    return DirectoryTable::Entry(0) + "sobjects\\" + file + ".des";
}

void KindSquadron::StopScenario(const char* key, const TextString& value) const
{
    platform::ProgramExit::RestoreTextMode();
    platform::Console::Print("SCENARIO ERROR: Movable%d: no member for %s %s\n", static_cast<int>(section), key,
                             value.CStr());
    platform::ProgramExit::Exit(0);
}

void KindSquadron::StopScenario(const char* key, std::int32_t value) const
{
    TextString text;
    text.FromInt(value, 10);
    StopScenario(key, text);
}

Squadron* KindSquadron::OrderSquadron(const Scenario* scenario, std::int32_t number)
{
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
    return surface != nullptr ? surface->Query().GroundHeight(x, y) : 0.0f;
}

OrderSensor* KindSquadron::MemberSensor(ScenarioObject&)
{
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
        if (i == 0 || std::strcmp(file.CStr(), loaded.CStr()) != 0) {
            File probe;
            probe.Open(file.CStr());
            probe.Close();
            description.Load(file.CStr());
            loaded = file;
        }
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
        if (sensor == nullptr && !ScalesDefense())
            continue;
        member.defense.ReadDescription(reader);
        if (sensor == nullptr)
            continue;
        sensor->SetOwner(&member);
        sensor->ParseDescription(reader);
    }
}
