/*
 * Reads a cyclic list of timed steps from a description and runs it against the caller's clock.
 * SetStep starts a step and draws a random end within its tolerance. GetCurrentStep chains steps
 * end to end until the current one reaches the asked time.
 */
#include "mission/objects/Volley.h"

#include "base/description/DescriptionReader.h"
#include "base/strings/TextString.h"
#include "engine3d/math/Random.h"

namespace {

// The answer of a volley without steps.
const VolleyStep kNoStep{};

} // namespace

void Volley::ParseDescription(DescriptionReader& reader)
{
    steps_.clear();
    std::int32_t count = 0;
    // Counts the State keys from 0 up to the first missing one, so a gap hides every later step.
    while (reader.Get(DescriptionReader::NumberedKey("State", count).CStr(), DescriptionReader::String))
        ++count;
    steps_.resize(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        VolleyStep& step = steps_[static_cast<std::size_t>(i)];
        const TextString state =
            reader.GetString(DescriptionReader::NumberedKey("State", i).CStr(), "Volley::no state").Lower();
        if (state == "a")
            step.state = VolleyStep::Fire;
        else if (state == "p")
            step.state = VolleyStep::Hold;
        else if (state == "u")
            step.state = VolleyStep::Pause;
        else
            step.state = VolleyStep::Hold;
        step.duration = static_cast<float>(
            reader.GetFloat(DescriptionReader::NumberedKey("Duration", i).CStr(), "Volley::no duration"));
        step.tolerance = static_cast<float>(
            reader.GetFloat(DescriptionReader::NumberedKey("Tolerance", i).CStr(), "Volley::no tolerance"));
    }
    current_ = 0;
}

std::int32_t Volley::SetStep(std::int32_t index, float time)
{
    const std::int32_t count = StepCount();
    if (count == 0)
        return 0;
    // With 3 steps, index 3 becomes 0, and index -1 gives -1 % 3 = -1, which the next line raises
    // to 2.
    if (index >= count || index < 0) {
        // count + 1 becomes 1, not 0.
        index %= count;
        if (index < 0)
            index += count;
    }
    current_ = index;
    stepStart_ = time;
    const VolleyStep& step = steps_[static_cast<std::size_t>(index)];
    // With duration 2 and tolerance 0.25, lo is 1.5 and hi is 2.5, so the end lies at start + 1.5
    // + r × 1.0.
    const float lo = (1.0f - step.tolerance) * step.duration;
    const float hi = (1.0f + step.tolerance) * step.duration;
    const float r = static_cast<float>(Rand()) / 32768.0f;
    stepEnd_ = stepStart_ + lo + r * (hi - lo);
    return index;
}

const VolleyStep& Volley::GetCurrentStep(float now)
{
    if (steps_.empty())
        return kNoStep;
    const std::int32_t entry = current_;
    while (now > stepEnd_) {
        // Each step starts at the previous step's end, not at now, so frame timing adds no drift.
        SetStep(current_ + 1, stepEnd_);
        // This check also ends a loop that would never stop if the step ends could not pass now,
        // for example when every duration is 0.
        if (current_ == entry) {
            SetStep(0, now);
            break;
        }
    }
    return steps_[static_cast<std::size_t>(current_)];
}
