// The version of this build of fight: the version line of a refused start
// and the help screen's footer show it.
#pragma once

inline constexpr int FightVersionMajor = 1;
inline constexpr int FightVersionMinor = 115;
// The build date with the Russian version's mark "РУ" (code page 866).
inline constexpr const char* FightVersionDate = "05/04/1997 \x90\x93";
