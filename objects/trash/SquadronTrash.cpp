/*
 * Reads the trash entry's kind key and builds its nine pieces, with sub-kinds cycling through the
 * five variants.
 */
#include "objects/trash/SquadronTrash.h"

#include "base/description/DescriptionReader.h"
#include "objects/trash/SOB_Trash.h"

SquadronTrash::SquadronTrash(Scenario* owner) : KindSquadron(owner) {}

std::unique_ptr<Squadron> SquadronTrash::Create(Scenario* scenario)
{
    return std::make_unique<SquadronTrash>(scenario);
}

void SquadronTrash::ReadKindKeys(DescriptionReader& reader)
{
    height = static_cast<float>(reader.GetFloat("hei", "SquadronTrash::ReadDescription no hei found"));
    // Reset on every read, whatever the entry holds.
    spread = 15.0f;
}

std::unique_ptr<ScenarioObject> SquadronTrash::CreateMember(std::int32_t i)
{
    // Member 7 gets 98 + 7 mod 5 = 100.
    return std::make_unique<SOB_Trash>(*this, i, FirstSubKind + i % Variants);
}
