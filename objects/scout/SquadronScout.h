// The scenario entry of a scout (type 2049): one SOB_Scout, the member file
// chosen by the key "dtyp", the ring of eight orders its scout follows and
// the armament ("gun", "tor", "ntor", "eng") the scout copies.
//
//   dtyp  file      sub-kind      dtyp  file      sub-kind
//   39    anscout1  115           13    prscout2  122
//   1     anscout2  116           14    moghboot  123
//   8     bioscout  117           15    indrboot  124
//   9     honglong  118           67    entrobot  125
//   10    russcout  119           88    anscout3  126
//   11    prscout1  120           any other value, negative ones too:
//   12    atscout   121                 anscout4  127
//
// A missing dtyp repeats the reader's previous integer, as the getters do.
#pragma once

#include "objects/craft/CraftSquadron.h"

#include <cstdint>
#include <memory>

class SquadronScout : public CraftSquadron {
public:
    static constexpr std::int32_t Type = 2049;

    explicit SquadronScout(Scenario* scenario);
    static std::unique_ptr<Squadron> Create(Scenario* scenario);

    // The member file and sub-kind of a dtyp value.
    static const char* FileOf(std::int32_t dtyp);
    static std::int32_t SubKindOf(std::int32_t dtyp);

protected:
    // Every dtyp has a member.
    void TakeDtyp() override {}
    TextString MemberFile(std::int32_t i) const override;
    std::unique_ptr<ScenarioObject> CreateMember(std::int32_t i) override;
};
