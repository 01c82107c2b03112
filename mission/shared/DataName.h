// Names from data and save files that become parts of paths (a mission,
// an area, a station, a room, a dialogue) must stay inside the directory
// the program puts them in. The file layer gives a leading backslash the
// host's root and passes ".." on, so a name is checked before it becomes a
// path: one with a drive (a colon), a leading backslash or slash, or a ".."
// component is not a name of that directory.
#pragma once

#include <string_view>

// 1 when the name stays inside its directory, 0 when it is refused.
int IsInsideName(std::string_view name);
