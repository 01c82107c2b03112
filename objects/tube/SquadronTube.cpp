/*
 * Builds the pipe-segment squadron from its entry. It reads the reference cell and its height,
 * reads the card, and maps the card to a tube sub-kind. It then creates the single SOB_Tube member
 * with that sub-kind.
 */
#include "objects/tube/SquadronTube.h"

#include "base/description/DescriptionReader.h"
#include "mission/scenario/Scenario.h"
#include "objects/frame/FloorCell.h"
#include "objects/tube/SOB_Tube.h"

SquadronTube::SquadronTube(Scenario* owner) : KindSquadron(owner) {}

std::unique_ptr<Squadron> SquadronTube::Create(Scenario* scenario)
{
    return std::make_unique<SquadronTube>(scenario);
}

// Example: card 10 gives 109. A card such as 1 or 3 matches no case and gives 0, which
// ReadKindKeys treats as naming no tube.
std::int32_t SquadronTube::SubKindOfCard(std::int32_t value)
{
    switch (value) {
    case 0: return 103;
    case 2: return 105;
    case 4: return 104;
    case 6: return 106;
    case 10: return 109;
    case 11: return 107;
    case 12: return 108;
    default: return 0;
    }
}

void SquadronTube::ReadKindKeys(DescriptionReader& reader)
{
    // Null is passed for the surface when the squadron has no scenario attached.
    referenceHeight = FloorCell::ReadReference(reader, scenario != nullptr ? scenario->GetSurface() : nullptr,
                                               reference);
    // No found test: a missing card repeats the reader's last integer.
    card = reader.GetInt("card", "Squadron::ReadDescription no cardinal found");
    // A card with sub-kind 0 halts setup here, before any member is built.
    if (SubKindOfCard(card) == 0)
        StopScenario("card", card);
}

std::unique_ptr<ScenarioObject> SquadronTube::CreateMember(std::int32_t i)
{
    // The card is mapped again here, not stored as a sub-kind; ReadKindKeys has already checked it
    // against 0.
    return std::make_unique<SOB_Tube>(*this, i, SubKindOfCard(card));
}
