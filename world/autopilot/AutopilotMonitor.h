// The autopilot monitor: the modal screen on which the player leaving a
// station through the dock picks a destination among the reachable
// stations and the area's missions, or cancels.
//
// The monitor's frame (gfx\pic\apilot\apmon.pcx) is drawn straight onto the
// screen at (x, y), colour 0 transparent; over it a window at (x + 44,
// y + 39) with a 180 x 180 content shows the area map
// (gfx\pic\apilot\<map name>.pcx, the map of the game's current area,
// which the list knows), text 141 as heading and one button per
// destination, centred, from y = 30 down: the stations (ids 5 + i), after
// 5 more pixels the missions by their area-map names (ids 5 + stations +
// j), after 8 more the cancel button (id 104, text 140). The frame is left
// on the screen for the caller's redraw.
#pragma once

#include <cstdint>

class StationList;

// The index of the chosen station (0..7), 100 + the index of the chosen
// mission, or -1 when cancelled (the cancel button, or the right button
// over the monitor's window).
std::int32_t AutopilotMonitor(StationList& list, std::int32_t x, std::int32_t y);
