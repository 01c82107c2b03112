// A scripted line of radio traffic: a text in the mission's language and the
// condition that says when it is sent. The scenario reads one per section
// "Radio" + number (from 5120) and steps every message once per frame, in
// reading order: waiting (0) -> the condition fired -> due (1) -> the radio
// panel took it -> sent (2). A due message is offered to the panel every
// frame until the panel is free, so after the panel frees the first due
// message in reading order is shown next.
#pragma once

#include "base/strings/TextString.h"
#include "mission/squadrons/SOB_BirthCondition.h"

#include <cstdint>

class DescriptionReader;
class Scenario;

class RadioMessage {
public:
    static constexpr std::int32_t FirstSection = 5120;
    static constexpr std::int32_t Waiting = 0;
    static constexpr std::int32_t Due = 1;
    static constexpr std::int32_t Sent = 2;

    explicit RadioMessage(Scenario* scenario) : scenario_(scenario) {}

    // The current section: id; the text from rtxte (English, language 1),
    // rtxtf (French, 2) or rtxt (any other language), a missing key giving
    // the reader's last string; the condition's plain keys; state 0.
    void ParseDescription(DescriptionReader& reader);
    // One frame (see the header). A message whose condition fires is not
    // offered in the same frame.
    void Update();

    std::int32_t Id() const { return id_; }
    const TextString& Text() const { return text_; }
    std::int32_t State() const { return state_; }
    const SOB_BirthCondition& Condition() const { return condition_; }
    SOB_BirthCondition& Condition() { return condition_; }

private:
    Scenario* scenario_;
    std::int32_t id_ = 0;
    SOB_BirthCondition condition_;
    TextString text_;
    std::int32_t state_ = Waiting;
};
