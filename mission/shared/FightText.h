// The 90 numbered message texts of fight (cockpit panels and screens, radio
// chatter, the intro, the lost-ship screen, the state words of objects),
// read once per run from "txt\fightext.des". Other code calls them fight
// text n: FightText texts; texts[n].
#pragma once

#include "mission/shared/NumberedTextTable.h"

struct FightTextFile {
    static constexpr const char* Name = "txt\\fightext.des";
    static constexpr std::int32_t Count = 90;
};

using FightText = TextTableAccessor<FightTextFile>;
