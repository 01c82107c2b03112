/*
 * Turns an Options value into the text its option line shows, by choosing numbered entries of the
 * desktop texts, and supplies the two value steps, a toggle and a wrapping add, that the option
 * screens build their press rules from.
 */
#include "desktop/options/OptionCaptions.h"

#include "desktop/options/Options.h"

namespace optioncaptions {

namespace {

TextString Number(std::int32_t value)
{
    TextString text;
    // Base 10, so a volume of 80 reads "80" and the caption becomes text 60, a blank and "80%".
    text.FromInt(value, 10);
    return text;
}

} // namespace

TextString Caption(const Options& o, Key key, const DesktopText& t)
{
    switch (key) {
    case Key::Volume: return t[60] + " " + Number(o.volume) + "%";
    case Key::FlipStereo: return o.flipStereo == 1 ? t[61] : t[62];
    case Key::CdMusic: return o.cdMusic == 1 ? t[63] : t[64];
    case Key::Voices: return t[65] + " " + Number(o.numOfVoices);
    case Key::Halfline:
        return o.halfline == 0 ? t[69] : o.halfline == 1 ? t[68] : o.halfline == 2 ? t[188] : t[68];
    case Key::Shading: return o.shading == 0 ? t[70] : t[71];
    case Key::Perspective: return o.perspective == 0 ? t[90] : t[89];
    case Key::Cockpit:
        return o.cockpit == 0 ? t[99] : o.cockpit == 1 ? t[100] : o.cockpit == 2 ? t[187] : t[99];
    case Key::Difficulty: return o.difficulty == 0 ? t[107] : o.difficulty == 1 ? t[108] : t[109];
    case Key::Steering: return o.steering == 0 ? t[80] : t[81];
    case Key::Joystick: return o.joystick == 0 ? t[82] : t[83];
    case Key::Autopilot: return o.autopilot == 1 ? t[74] : t[75];
    case Key::Approach: return o.approach == 1 ? t[76] : t[77];
    case Key::Harbour: return o.harbour == 1 ? t[96] : t[97];
    }
    // Reached only for a key value outside the enum's listed ones; the caption is then empty.
    return TextString();
}

void Toggle(std::int32_t& value)
{
    value = value == 1 ? 0 : 1;
}

std::int32_t Plus(std::int32_t value, std::int32_t step)
{
    // The add is done in unsigned arithmetic, where overflow wraps modulo 2^32, and the result is
    // converted back to signed; 2147483647 plus 1 comes out as -2147483648.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) + static_cast<std::uint32_t>(step));
}

} // namespace optioncaptions
