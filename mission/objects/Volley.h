// The firing rhythm of a computer-controlled gun: a cyclic list of timed
// steps read from the gun's description section (the kinds select
// "VolleyGun"). The gun fires only during steps of state 0.
//
// Description keys, for the step numbers i = 0, 1, ... without a gap:
//   State<i>      "a" fire (0), "p" hold (1), "u" hold (2), in either case
//   Duration<i>   seconds
//   Tolerance<i>  a fraction of the duration: the step lasts uniformly
//                 between (1 - tolerance) and (1 + tolerance) x duration
//
// Every frame in which the target lies inside the gun's cone, the owner
// asks GetCurrentStep with its time and fires when the state is 0; while the
// target is outside it calls Start, so the rhythm begins with step 0 when the
// target comes back in front.
#pragma once

#include <cstdint>
#include <vector>

class DescriptionReader;

struct VolleyStep {
    enum State : std::int32_t { Fire = 0, Hold = 1, Pause = 2 };

    std::int32_t state = Hold;
    float duration = 0.0f;
    float tolerance = 0.0f;
};

class Volley {
public:
    // No steps, step 0.
    Volley() = default;

    // Reads the section the caller selected: the old steps go, the keys
    // State0, State1, ... are counted up to the first missing one and that
    // many steps are read. A missing Duration or Tolerance repeats the
    // reader's previous value (the description getters' rule). A State
    // letter other than a, p or u reads as a hold step: the program left
    // such a step's state unset, and a step that is not known to fire must
    // not fire.
    void ParseDescription(DescriptionReader& reader);

    // Makes step index (reduced modulo the step count) current from time
    // and draws its end: start + (1 - t) d + r (2 t d), r = rand / 32768, in
    // single precision. Returns the new index. A volley without steps has
    // nothing to run: the program reduced the index modulo 0 there; here
    // nothing changes and the answer is 0.
    std::int32_t SetStep(std::int32_t index, float time);
    // SetStep (0, time).
    void Start(float time) { SetStep(0, time); }
    // Runs the steps on to `now` and answers the step current then: each
    // step that ended before `now` (strictly) hands over to the next at its
    // own end time, not at `now`. When a whole cycle passes without
    // reaching `now`, the pattern restarts at step 0 from `now` rather than
    // replaying the missed steps (an owner that was parked, or waited for
    // its target). A volley without steps answers a hold step: it never
    // fires.
    const VolleyStep& GetCurrentStep(float now);

    std::int32_t StepCount() const { return static_cast<std::int32_t>(steps_.size()); }
    const VolleyStep& Step(std::int32_t i) const { return steps_[static_cast<std::size_t>(i)]; }
    std::int32_t CurrentStep() const { return current_; }
    float StepStart() const { return stepStart_; }
    float StepEnd() const { return stepEnd_; }

private:
    std::vector<VolleyStep> steps_;
    std::int32_t current_ = 0;
    float stepStart_ = 0.0f;
    float stepEnd_ = 0.0f;
};
