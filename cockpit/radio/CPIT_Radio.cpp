#include "cockpit/radio/CPIT_Radio.h"

#include "base/memory/MemoryManager.h"
#include "base/strings/TextString.h"
#include "cockpit/Cockpit.h"
#include "mission/scenario/Scenario.h"

#include <cstring>

CPIT_Radio::CPIT_Radio(Cockpit* cockpit) : cockpit_(cockpit)
{
    // Not filled: a slot is read only after a text was logged into it.
    logBuffer_ = static_cast<char*>(MemoryManager::Instance().Alloc(LogBytes));
    for (std::int32_t i = 0; i < LogSlots; ++i) {
        log_[static_cast<std::size_t>(i)].time = 0.0f;
        log_[static_cast<std::size_t>(i)].text = logBuffer_ != nullptr ? logBuffer_ + SlotBytes * i : nullptr;
    }
}

CPIT_Radio::~CPIT_Radio()
{
    MemoryManager::Instance().Free(logBuffer_);
}

float CPIT_Radio::Now() const
{
    const Scenario* scenario = cockpit_ != nullptr ? cockpit_->GetScenario() : nullptr;
    return scenario != nullptr ? scenario->Time() : 0.0f;
}

void CPIT_Radio::LogMessage(const TextString& text)
{
    LogText(text.CStr());
}

void CPIT_Radio::LogText(const char* text)
{
    LogEntry& entry = log_[static_cast<std::size_t>(nextLogIndex_)];
    entry.time = Now();
    if (entry.text != nullptr) {
        // At most 95 characters and the terminator (see the header).
        const std::size_t length = text != nullptr ? strnlen(text, MaxTextLength) : 0;
        if (length > 0)
            std::memcpy(entry.text, text, length);
        entry.text[length] = '\0';
    }
    nextLogIndex_ = (nextLogIndex_ + 1) % LogSlots;
    ++totalLogged_;
}
