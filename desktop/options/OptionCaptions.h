// What the option screens share: the caption that shows an option's value
// and the two steps every rule is made of. The title's panels (the training
// missions' options) and the notebook's options page (the story game's)
// show the same captions; each steps the values by rules of its own.
//
// A value outside its range shows the caption the table gives for other
// values (Halfline 5 reads as text 68, Cockpit 5 as text 99).
#pragma once

#include "base/strings/TextString.h"
#include "mission/shared/DesktopText.h"

#include <cstdint>

class Options;

namespace optioncaptions {

enum class Key {
    Volume, FlipStereo, CdMusic, Voices, Halfline, Shading, Perspective, Cockpit, Difficulty, Steering, Joystick,
    Autopilot, Approach, Harbour
};

// The caption of the option's value: for Volume text 60, a blank, the value
// and "%"; for Voices text 65, a blank and the value; for the others the
// text of the value.
TextString Caption(const Options& options, Key key, const DesktopText& texts);

// A toggle sets a value of 1 to 0 and any other value to 1.
void Toggle(std::int32_t& value);
// The 32-bit sum, wrapping as the original's did.
std::int32_t Plus(std::int32_t value, std::int32_t step);

} // namespace optioncaptions
