// The scenario entry of a bomber (type 2050): one SOB_Bomber, whatever the
// entry's card says, the member file chosen by the key "dtyp", the ring of
// eight orders the bomber and its turrets follow and the armament ("gun",
// "tor", "ntor", "eng") the bomber copies.
//
//   dtyp  file      sub-kind      dtyp  file      sub-kind
//   16    anbombr1  134           42    prbomber  137
//   40    anbombr2  135           43    biobombr  138
//   41    atbomber  136           44    russbomb  139
//
// Mended: any other dtyp left the one member slot empty, while the steps
// after it and the birth expect a bomber there. Such an entry stops the
// mission before it starts with the kinds' message, "SCENARIO ERROR:
// Movable<n>: no member for dtyp <value>". A missing dtyp repeats the
// reader's previous integer, as the getters do.
#pragma once

#include "objects/craft/CraftSquadron.h"

#include <cstdint>
#include <memory>

class SquadronBomber : public CraftSquadron {
public:
    static constexpr std::int32_t Type = 2050;

    explicit SquadronBomber(Scenario* scenario);
    static std::unique_ptr<Squadron> Create(Scenario* scenario);

    // The member file and sub-kind of a dtyp value; false for a value
    // outside the table.
    static bool DescriptionOf(std::int32_t dtyp, const char*& file, std::int32_t& subKind);

protected:
    // The table's file and sub-kind; a dtyp outside it stops the mission.
    void TakeDtyp() override;
    TextString MemberFile(std::int32_t i) const override;
    std::unique_ptr<ScenarioObject> CreateMember(std::int32_t i) override;

private:
    const char* file_ = nullptr;
    std::int32_t subKind_ = 0;
};
