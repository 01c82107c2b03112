/*
 * Describes the title's three option panels as data and steps the option values they show. Lines
 * gives each panel's rows, each with an id, a y position and whether the row is the back button.
 * Caption gives a row's text by mapping its id onto the shared captions. Press changes the value
 * behind a value id by the panel's own rule, after which Caption gives the new text.
 */
#include "desktop/title/OptionPanels.h"

#include "mission/shared/DesktopText.h"
#include "desktop/options/OptionCaptions.h"
#include "desktop/options/Options.h"

namespace optionpanels {

using optioncaptions::Key;
using optioncaptions::Plus;
using optioncaptions::Toggle;

const std::vector<OptionLine>& Lines(OptionPanel panel)
{
    // Built once and kept, so the returned references stay valid for the rest of the program's
    // run.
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
    // Any panel other than Sound and Graphics gets the input rows.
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
    case Volume: return optioncaptions::Caption(o, Key::Volume, t);
    case FlipStereo: return optioncaptions::Caption(o, Key::FlipStereo, t);
    case CdMusic: return optioncaptions::Caption(o, Key::CdMusic, t);
    case Voices: return optioncaptions::Caption(o, Key::Voices, t);
    case Halfline: return optioncaptions::Caption(o, Key::Halfline, t);
    case Shading: return optioncaptions::Caption(o, Key::Shading, t);
    case Perspective: return optioncaptions::Caption(o, Key::Perspective, t);
    case Cockpit: return optioncaptions::Caption(o, Key::Cockpit, t);
    case Difficulty: return optioncaptions::Caption(o, Key::Difficulty, t);
    case Steering: return optioncaptions::Caption(o, Key::Steering, t);
    case Joystick: return optioncaptions::Caption(o, Key::Joystick, t);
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
        // Steps of 10 wrap past 100 to 0. For example, 90 gives 100, 100 gives 0, and an off-step
        // 95 gives 0 because 105 is over 100.
        o.volume = Plus(o.volume, 10);
        if (o.volume > 100)
            o.volume = 0;
        return true;
    case FlipStereo: Toggle(o.flipStereo); return true;
    case CdMusic: Toggle(o.cdMusic); return true;
    // Cycles 4, 5, 6, 7, 8, 4. Any value other than 8 simply goes up by one.
    case Voices: o.numOfVoices = o.numOfVoices == 8 ? 4 : Plus(o.numOfVoices, 1); return true;
    // Cycles 0, 1, 2, 0. Any other value goes back to 0.
    case Halfline: o.halfline = o.halfline == 0 ? 1 : o.halfline == 1 ? 2 : 0; return true;
    case Shading: Toggle(o.shading); return true;
    case Perspective: Toggle(o.perspective); return true;
    // Cycles 0, 1, 2, 0 like Halfline, but any other value goes to 1.
    case Cockpit: o.cockpit = o.cockpit == 0 ? 1 : o.cockpit == 1 ? 2 : o.cockpit == 2 ? 0 : 1; return true;
    case Difficulty: o.difficulty = o.difficulty == 0 ? 1 : o.difficulty == 1 ? 2 : 0; return true;
    case Steering: Toggle(o.steering); return true;
    case Joystick: Toggle(o.joystick); return true;
    // Returns false for back rows and unknown ids, and leaves their values unchanged.
    default: return false;
    }
}

bool IsBack(std::int32_t id)
{
    return id == SoundBack || id == GraphicsBack || id == InputBack;
}

bool IsValue(std::int32_t id)
{
    // Checks two id ranges, Volume..Voices and Halfline..Difficulty, plus two single ids. Any id
    // whose number falls inside either range counts as a value.
    return (id >= Volume && id <= Voices) || (id >= Halfline && id <= Difficulty) || id == Steering ||
           id == Joystick;
}

} // namespace optionpanels
