/*
 * Reads a tower squadron's own keys and walks its ring of orders. ReadKindKeys parses the
 * armament, resolves dtyp to memberFile and subKindNumber through the subclass's MemberOf, stops
 * the scenario on an unknown dtyp, then fills the eight orders that NextOrder later searches.
 */
#include "objects/frame/TowerSquadron.h"

#include "base/description/DescriptionReader.h"

TowerSquadron::TowerSquadron(Scenario* owner) : KindSquadron(owner) {}

void TowerSquadron::ReadKindKeys(DescriptionReader& reader)
{
    armament.ParseDescription(reader);
    // Its found flag is not tested: a missing dtyp repeats the reader's
    // previous integer.
    const std::int32_t dtyp = reader.GetInt("dtyp", "ReadDescription no dtyp found");
    if (!MemberOf(dtyp, memberFile, subKindNumber))
        StopScenario("dtyp", dtyp);
    for (std::int32_t i = 0; i < SOB_Order::Orders; ++i)
        orders[static_cast<std::size_t>(i)].ReadDescription(reader, i);
}

const SOB_Order* TowerSquadron::NextOrder(std::int32_t& index) const
{
    for (std::int32_t n = 0; n < SOB_Order::Orders; ++n) {
        // (index + 1) AND 7: the ring.
        index = (index + 1) & (SOB_Order::Orders - 1);
        const SOB_Order& order = orders[static_cast<std::size_t>(index)];
        if (order.type != SOB_Order::Empty)
            return &order;
    }
    return nullptr;
}
