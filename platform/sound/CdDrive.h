// The CD-ROM drive with an audio disc, as the sound kit's red-book calls see
// it. Tracks are numbered from 1; each has a start and an end position in
// milliseconds. Play runs from a start to an end position in machine time:
// the drive reports Playing until that much time has passed, then Stopped.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

class Machine;

struct CdTrack {
    std::uint32_t startMs = 0;
    std::uint32_t endMs = 0;
};

class CdDrive {
public:
    // Status values of the red-book interface.
    enum Status : std::uint32_t {
        NoDisc = 0,
        Playing = 1,
        Paused = 2,
        Stopped = 3,
    };

    struct PlayRecord {
        std::uint64_t time; // machine time of the call
        std::uint32_t startMs;
        std::uint32_t endMs;
    };

    explicit CdDrive(Machine& machine) : machine_(machine) {}

    void InsertDisc(std::vector<CdTrack> tracks);
    void EjectDisc();
    bool HasDisc() const { return hasDisc_; }

    std::uint32_t StatusNow();
    // start = end = 0 for a track the disc does not have.
    void TrackInfo(int track, std::uint32_t& startMs, std::uint32_t& endMs) const;
    void Play(std::uint32_t startMs, std::uint32_t endMs);
    void Stop();

    const std::vector<PlayRecord>& Plays() const { return plays_; }
    int Stops() const { return stops_; }
    int StatusQueries() const { return statusQueries_; }

    void Reset();

private:
    Machine& machine_;
    bool hasDisc_ = false;
    std::vector<CdTrack> tracks_;
    bool playing_ = false;
    std::uint64_t playEnd_ = 0;
    std::vector<PlayRecord> plays_;
    int stops_ = 0;
    int statusQueries_ = 0;
};

} // namespace platform
