// The title screen's three option panels (sound, graphics, input), which
// edit the training missions' options. Each panel is a heading and one
// button per line; a press changes its value by the panel's rule and the
// panel is built again, so that the caption shows the new value. The
// changes are not applied to the running program: they reach "configi.des"
// when the program ends and the next training hand-over at once.
//
// Values outside their ranges stay as they are; the captions and the rules
// map them as the table says (Cockpit 5 reads as text 99, one press sets 1).
#pragma once

#include "base/strings/TextString.h"
#include "mission/shared/DesktopText.h"

#include <cstdint>
#include <vector>

class Options;

enum class OptionPanel { Sound, Graphics, Input };

struct OptionLine {
    std::int32_t id;
    std::int32_t y;
    bool back;  // the back button (large font), else a value button (medium font)
};

namespace optionpanels {

// Button ids of the panels.
enum Id : std::int32_t {
    Volume = 310, FlipStereo = 311, CdMusic = 312, Voices = 313, SoundBack = 314,
    Halfline = 315, Shading = 316, Perspective = 317, Cockpit = 318, Difficulty = 319, GraphicsBack = 329,
    Steering = 321, Joystick = 322, InputBack = 323,
};
constexpr std::int32_t BackY = 428;

// The panel's lines, top to bottom.
const std::vector<OptionLine>& Lines(OptionPanel panel);
// The panel's heading: text 112, "\", then text 5, 6 or 57.
TextString Heading(OptionPanel panel, const DesktopText& texts);
// The caption of a line for the options.
TextString Caption(const Options& options, std::int32_t id, const DesktopText& texts);
// The rule of a value button: changes the option; false for an id that is
// no value button.
bool Press(Options& options, std::int32_t id);
// The panel of a back button's id, or whether the id is a value button of
// any panel.
bool IsBack(std::int32_t id);
bool IsValue(std::int32_t id);

} // namespace optionpanels
