#include "desktop/title/OptionPanels.h"

#include "mission/shared/DesktopText.h"
#include "desktop/options/Options.h"

namespace optionpanels {

namespace {

// A toggle sets a value of 1 to 0 and any other value to 1.
void Toggle(std::int32_t& value)
{
    value = value == 1 ? 0 : 1;
}

// The 32-bit sum, wrapping as the original's did.
std::int32_t Plus(std::int32_t value, std::int32_t step)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) + static_cast<std::uint32_t>(step));
}

TextString Number(std::int32_t value)
{
    TextString text;
    text.FromInt(value, 10);
    return text;
}

} // namespace

const std::vector<OptionLine>& Lines(OptionPanel panel)
{
    static const std::vector<OptionLine> sound = {
        {Volume, 294, false}, {FlipStereo, 309, false}, {CdMusic, 324, false}, {Voices, 339, false},
        {SoundBack, BackY, true},
    };
    static const std::vector<OptionLine> graphics = {
        {Halfline, 294, false}, {Shading, 309, false},    {Perspective, 324, false},
        {Cockpit, 339, false},  {Difficulty, 354, false}, {GraphicsBack, BackY, true},
    };
    static const std::vector<OptionLine> input = {
        {Steering, 294, false},
        {Joystick, 309, false},
        {InputBack, BackY, true},
    };
    switch (panel) {
    case OptionPanel::Sound: return sound;
    case OptionPanel::Graphics: return graphics;
    default: return input;
    }
}

TextString Heading(OptionPanel panel, const DesktopText& texts)
{
    const int second = panel == OptionPanel::Sound ? 5 : panel == OptionPanel::Graphics ? 6 : 57;
    return texts[112] + "\\" + texts[second];
}

TextString Caption(const Options& o, std::int32_t id, const DesktopText& t)
{
    switch (id) {
    case Volume: return t[60] + " " + Number(o.volume) + "%";
    case FlipStereo: return o.flipStereo == 1 ? t[61] : t[62];
    case CdMusic: return o.cdMusic == 1 ? t[63] : t[64];
    case Voices: return t[65] + " " + Number(o.numOfVoices);
    case Halfline:
        return o.halfline == 0 ? t[69] : o.halfline == 1 ? t[68] : o.halfline == 2 ? t[188] : t[68];
    case Shading: return o.shading == 0 ? t[70] : t[71];
    case Perspective: return o.perspective == 0 ? t[90] : t[89];
    case Cockpit:
        return o.cockpit == 0 ? t[99] : o.cockpit == 1 ? t[100] : o.cockpit == 2 ? t[187] : t[99];
    case Difficulty: return o.difficulty == 0 ? t[107] : o.difficulty == 1 ? t[108] : t[109];
    case Steering: return o.steering == 0 ? t[80] : t[81];
    case Joystick: return o.joystick == 0 ? t[82] : t[83];
    case SoundBack:
    case GraphicsBack:
    case InputBack: return t[112];
    default: return TextString();
    }
}

bool Press(Options& o, std::int32_t id)
{
    switch (id) {
    case Volume:
        o.volume = Plus(o.volume, 10);
        if (o.volume > 100)
            o.volume = 0;
        return true;
    case FlipStereo: Toggle(o.flipStereo); return true;
    case CdMusic: Toggle(o.cdMusic); return true;
    case Voices: o.numOfVoices = o.numOfVoices == 8 ? 4 : Plus(o.numOfVoices, 1); return true;
    case Halfline: o.halfline = o.halfline == 0 ? 1 : o.halfline == 1 ? 2 : 0; return true;
    case Shading: Toggle(o.shading); return true;
    case Perspective: Toggle(o.perspective); return true;
    case Cockpit: o.cockpit = o.cockpit == 0 ? 1 : o.cockpit == 1 ? 2 : o.cockpit == 2 ? 0 : 1; return true;
    case Difficulty: o.difficulty = o.difficulty == 0 ? 1 : o.difficulty == 1 ? 2 : 0; return true;
    case Steering: Toggle(o.steering); return true;
    case Joystick: Toggle(o.joystick); return true;
    default: return false;
    }
}

bool IsBack(std::int32_t id)
{
    return id == SoundBack || id == GraphicsBack || id == InputBack;
}

bool IsValue(std::int32_t id)
{
    return (id >= Volume && id <= Voices) || (id >= Halfline && id <= Difficulty) || id == Steering ||
           id == Joystick;
}

} // namespace optionpanels
