// The 191 numbered texts of desktop, read once per run from
// "txt\vorntext.des": the same kind of table as the fight texts.
#pragma once

#include "mission/shared/NumberedTextTable.h"

struct DesktopTextFile {
    static constexpr const char* Name = "txt\\vorntext.des";
    static constexpr std::int32_t Count = 191;
};

using DesktopText = TextTableAccessor<DesktopTextFile>;
