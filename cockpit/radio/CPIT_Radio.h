// The cockpit's radio: the panel that shows one radio text at a time, and
// the log of the last 24 texts with their arrival times, which the
// radio-log screen shows.
//
// So far the log: a block of 2,304 bytes from the memory manager, 24 slots
// of 96 bytes, each holding a zero-terminated text; the entries of the ring
// pair a slot with the scenario time at which its text arrived. The next
// index runs round the ring, so the 25th text overwrites the first; the
// total counts every text ever logged.
//
// Mended: the texts were copied into their slots without a bound, so a text
// of more than 95 characters wrote into the next slot (and past the block
// from the last one). A longer text keeps its first 95 characters.
#pragma once

#include <array>
#include <cstdint>

class Cockpit;
class TextString;

class CPIT_Radio {
public:
    static constexpr std::int32_t LogSlots = 24;
    static constexpr std::int32_t SlotBytes = 96;
    static constexpr std::int32_t LogBytes = LogSlots * SlotBytes; // 2,304
    static constexpr std::int32_t MaxTextLength = SlotBytes - 1;   // 95

    struct LogEntry {
        float time = 0.0f;
        char* text = nullptr; // its slot of the block
    };

    // The log block from the memory manager; slot i's text at block + 96 i;
    // times, indices and counters 0.
    explicit CPIT_Radio(Cockpit* cockpit);
    ~CPIT_Radio();
    CPIT_Radio(const CPIT_Radio&) = delete;
    CPIT_Radio& operator=(const CPIT_Radio&) = delete;

    // Append a text to the log only (with the scenario time now).
    void LogMessage(const TextString& text);
    void LogText(const char* text);

    const LogEntry& Entry(std::int32_t slot) const { return log_[static_cast<std::size_t>(slot % LogSlots)]; }
    std::int32_t NextLogIndex() const { return nextLogIndex_; }
    std::int32_t TotalLogged() const { return totalLogged_; }

private:
    float Now() const;

    Cockpit* cockpit_;
    char* logBuffer_ = nullptr;
    std::array<LogEntry, LogSlots> log_{};
    std::int32_t nextLogIndex_ = 0;
    std::int32_t totalLogged_ = 0;
};
