/*
 * Reads a radio message's id, text and condition from the current description section, then steps
 * it once per frame. A waiting message becomes due when its condition reports 1, and a due message
 * becomes sent once the cockpit's radio panel accepts its text.
 */
#include "mission/squadrons/RadioMessage.h"

#include "base/description/DescriptionReader.h"
#include "cockpit/Cockpit.h"
#include "cockpit/radio/CPIT_Radio.h"
#include "mission/scenario/Scenario.h"

void RadioMessage::ParseDescription(DescriptionReader& reader)
{
    id_ = reader.GetInt("id", "RadioMessage::ParseDescription no id found");
    // Without a scenario the language is 0, so the rtxt key is read.
    const std::int32_t language = scenario_ != nullptr ? scenario_->Language() : 0;
    if (language == 1)
        text_ = reader.GetString("rtxte", "RadioMessage::ParseDescription no english radiotext found");
    else if (language == 2)
        text_ = reader.GetString("rtxtf", "RadioMessage::ParseDescription no french radiotext found");
    else
        text_ = reader.GetString("rtxt", "RadioMessage::ParseDescription no german radiotext found");
    condition_.ReadDescription(reader);
    state_ = Waiting;
}

void RadioMessage::Update()
{
    switch (state_) {
    case Waiting:
        // Check also runs the condition's delay, so the message turns due only in the frame Check
        // first returns 1.
        if (scenario_ != nullptr && condition_.Check(*scenario_) == 1)
            state_ = Due;
        break;
    case Due: {
        Cockpit* cockpit = scenario_ != nullptr ? scenario_->GetCockpit() : nullptr;
        CPIT_Radio* radio = cockpit != nullptr ? cockpit->Radio() : nullptr;
        // Any answer but 1, or a missing scenario, cockpit or radio, keeps the message due, so it
        // is offered again next frame.
        if (radio != nullptr && radio->ShowMessage(text_) == 1)
            state_ = Sent;
        break;
    }
    default:
        break;
    }
}
