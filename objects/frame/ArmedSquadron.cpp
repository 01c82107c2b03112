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
    // Its found flag is not tested: a missing dtyp repeats the reader's
    // previous integer.
    const std::int32_t dtyp = reader.GetInt("dtyp", "ArmedSquadron::ReadDescription no dtyp found");
    if (!DescriptionOf(table_, entries_, dtyp, memberFile, subKindNumber))
        StopScenario("dtyp", dtyp);
    for (std::int32_t i = 0; i < SOB_Order::Orders; ++i)
        orders[static_cast<std::size_t>(i)].ReadDescription(reader, i);
}
