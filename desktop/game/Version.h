// The version of this build of desktop, as its start message and the title
// screen show it. The date text ends in the Russian edition's mark "РУ",
// kept as its code page 866 bytes.
#pragma once

namespace desktopversion {

constexpr int Major = 1;
constexpr int Minor = 115;
constexpr const char* Date = "05/04/1997 \x90\x93";

} // namespace desktopversion
