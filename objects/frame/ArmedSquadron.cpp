#include "objects/frame/ArmedSquadron.h"

#include "base/description/DescriptionReader.h"

ArmedSquadron::ArmedSquadron(Scenario* owner, const Description* table, std::int32_t entries)
    : KindSquadron(owner), table_(table), entries_(entries)
{
}

bool ArmedSquadron::DescriptionOf(const Description* table, std::int32_t entries, std::int32_t dtyp,
                                  TextString& file, std::int32_t& subKind)
{
    for (std::int32_t i = 0; i < entries; ++i)
        if (table[i].dtyp == dtyp) {
            file = table[i].file;
            subKind = table[i].subKind;
            return true;
        }
    return false;
}

void ArmedSquadron::ReadKindKeys(DescriptionReader& reader)
{
    armament.ParseDescription(reader);
    // dtyp chooses the member's file: missing or empty (an entry cut short)
    // it is named with the description and the key, where the reader's
    // previous integer would name a file the entry never gave.
    reader.RequireKey("dtyp");
    const std::int32_t dtyp = reader.GetInt("dtyp", "ArmedSquadron::ReadDescription no dtyp found");
    if (!DescriptionOf(table_, entries_, dtyp, memberFile, subKindNumber))
        StopScenario("dtyp", dtyp);
    for (std::int32_t i = 0; i < SOB_Order::Orders; ++i)
        orders[static_cast<std::size_t>(i)].ReadDescription(reader, i);
}

const SOB_Order* ArmedSquadron::NextOrder(std::int32_t& index) const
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
