/*
 * Models the drive for the red-book calls: the disc's track table, a play whose end is fixed in
 * machine time when it starts, and counters of plays, stops and status queries kept for
 * inspection. Playing turns into Stopped lazily, only when StatusNow compares the machine's time
 * with that end.
 */
#include "platform/sound/CdDrive.h"

#include "platform/machine/Machine.h"

namespace platform {

void CdDrive::InsertDisc(std::vector<CdTrack> tracks)
{
    hasDisc_ = true;
    tracks_ = std::move(tracks);
    playing_ = false;
}

void CdDrive::EjectDisc()
{
    hasDisc_ = false;
    tracks_.clear();
    playing_ = false;
}

std::uint32_t CdDrive::StatusNow()
{
    ++statusQueries_;
    if (!hasDisc_)
        return NoDisc;
    if (playing_ && machine_.Now() >= playEnd_)
        playing_ = false;
    return playing_ ? Playing : Stopped;
}

void CdDrive::TrackInfo(int track, std::uint32_t& startMs, std::uint32_t& endMs) const
{
    startMs = endMs = 0;
    if (!hasDisc_ || track < 1 || track > static_cast<int>(tracks_.size()))
        return;
    startMs = tracks_[track - 1].startMs;
    endMs = tracks_[track - 1].endMs;
}

void CdDrive::Play(std::uint32_t startMs, std::uint32_t endMs)
{
    // Every call is recorded, also one that plays nothing (no disc, or an end not after the
    // start); such a call leaves any current play as it was.
    plays_.push_back(PlayRecord{machine_.Now(), startMs, endMs});
    if (!hasDisc_ || endMs <= startMs)
        return;
    playing_ = true;
    // The span in milliseconds is scaled by 1000 to the machine clock: start 1000 and end 4000 end
    // the play 3,000,000 units after now.
    playEnd_ = machine_.Now() + static_cast<std::uint64_t>(endMs - startMs) * 1000;
}

void CdDrive::Stop()
{
    ++stops_;
    playing_ = false;
}

void CdDrive::Reset()
{
    hasDisc_ = false;
    tracks_.clear();
    playing_ = false;
    playEnd_ = 0;
    plays_.clear();
    stops_ = 0;
    statusQueries_ = 0;
}

} // namespace platform
