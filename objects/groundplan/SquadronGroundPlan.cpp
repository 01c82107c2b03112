#include "objects/groundplan/SquadronGroundPlan.h"

#include "base/description/DescriptionReader.h"
#include "base/files/File.h"
#include "mission/scenario/Scenario.h"
#include "objects/frame/FloorCell.h"
#include "objects/groundplan/SOB_GroundPlan.h"

SquadronGroundPlan::SquadronGroundPlan(Scenario* owner) : KindSquadron(owner) {}

std::unique_ptr<Squadron> SquadronGroundPlan::Create(Scenario* scenario)
{
    return std::make_unique<SquadronGroundPlan>(scenario);
}

TextString SquadronGroundPlan::SiteFile(std::int32_t sizeCode, std::int32_t type)
{
    static const char* const prefixes[8] = {"1x1_", "2x2_", "3x3_", "4x4_", "5x5_", "6x6_", "7x7_", "8x8_"};
    const char* prefix = sizeCode >= 0 && sizeCode < 8 ? prefixes[sizeCode] : prefixes[0];
    TextString number;
    number.FromInt(type, 10);
    return TextString("gp") + prefix + number;
}

std::int32_t SquadronGroundPlan::SubKindOfCard(std::int32_t value)
{
    switch (value) {
    case 0: return 110;
    case 2: return 112;
    case 4: return 111;
    case 6: return 113;
    default: return 0;
    }
}

void SquadronGroundPlan::CheckHeightReference(std::int32_t value) const
{
    // 0..999 names a plate, 1000..1999 stacks on one, 2000..2999 hangs
    // under one: each must be a plate of this site.
    if (value >= 0 && value < 3000 && value % 1000 >= plates)
        StopScenario("HeightReference", value);
}

void SquadronGroundPlan::ReadKindKeys(DescriptionReader& reader)
{
    referenceHeight = FloorCell::ReadReference(reader, scenario != nullptr ? scenario->GetSurface() : nullptr,
                                               reference);
    // No found tests: a missing key repeats the reader's last integer.
    card = reader.GetInt("card", "SquadronGroundPlan::ReadDescription no cardinal found");
    buildingType = reader.GetInt("buityp", "SquadronGroundPlan::ReadDescription no buityp found");
    size = reader.GetInt("siz", "SquadronGroundPlan::ReadDescription no size found");
    if (SubKindOfCard(card) == 0)
        StopScenario("card", card);
    siteFile = SiteFile(size, buildingType);
    // The plates: Cluster0, Cluster1, ... up to the first gap. A site file
    // that cannot be opened ends the program naming it.
    const TextString name = MemberFileName(siteFile);
    File probe;
    probe.Open(name.CStr());
    probe.Close();
    DescriptionReader site;
    site.Load(name.CStr());
    plates = 0;
    while (site.SelectSection(DescriptionReader::NumberedKey("Cluster", plates).CStr()) != 0)
        ++plates;
    // Mended: a site file without Cluster0 (empty, or not a description)
    // gave a site of no plates, a squadron without a member. It stops the
    // mission before it starts, naming the file.
    if (plates == 0)
        StopScenario(section, TextString("no plate in ") + name);
    // The extent h in cells and the base offset that keeps every turn on
    // the square from the squadron's cell h east and h south.
    const float h = size >= 1 && size <= 7 ? static_cast<float>(size) : 0.0f;
    switch (card) {
    case 0: baseOffsetX = 0.0f, baseOffsetY = -h; break;
    case 2: baseOffsetX = 0.0f, baseOffsetY = 0.0f; break;
    case 4: baseOffsetX = h, baseOffsetY = 0.0f; break;
    default: baseOffsetX = h, baseOffsetY = -h; break; // 6
    }
}

std::unique_ptr<ScenarioObject> SquadronGroundPlan::CreateMember(std::int32_t i)
{
    return std::make_unique<SOB_GroundPlan>(*this, i, SubKindOfCard(card));
}
