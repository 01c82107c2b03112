// What the scenario and its parts need of the program that runs the
// mission: the player description (dat\save\fightin.des, read by the
// program before the scenario is built) and the stereo setting of its
// [Sound] block. fight's application implements it and hands itself to the
// scenario; the scenario, the sound daemon and the briefing screen reach it
// through Scenario::Host, so that nothing of the mission names the program
// above it. Tests build scenarios without a host.
#pragma once

#include <cstdint>

class DescriptionReader;

class ScenarioHost {
public:
    virtual DescriptionReader& PlayerDescription() = 0;
    // 1 when the sound's left and right are swapped.
    virtual std::int32_t FlipStereo() const = 0;

protected:
    ~ScenarioHost() = default;
};
