/*
 * Keeps a CD audio track playing through the sound kit's redbook calls. Play stores the track's
 * start and end, computes its length and schedules the first check 6 seconds before the expected
 * end. Update, called each frame, polls from then on and replays the same range when the drive
 * reports stopped. A track_ of -1 means nothing is to be kept playing.
 */
#include "base/sound/CDTrackPlayer.h"

#include "base/devices/GameClock.h"

namespace {

constexpr std::uint32_t kNoCD = 0;
constexpr std::uint32_t kPlaying = 1;
constexpr std::uint32_t kStopped = 3;

} // namespace

CDTrackPlayer::CDTrackPlayer()
{
    drive_ = AIL_redbook_open(0);
    track_ = -1;
}

CDTrackPlayer::~CDTrackPlayer()
{
    if (AIL_redbook_status(drive_) == kPlaying) {
        AIL_redbook_stop(drive_);
        track_ = -1;
    }
    AIL_redbook_close(drive_);
}

int CDTrackPlayer::Play(std::int32_t track)
{
    const std::uint32_t status = AIL_redbook_status(drive_);
    if (status == kNoCD) {
        track_ = -1;
        return 0;
    }
    if (status == kPlaying) {
        AIL_redbook_stop(drive_);
        track_ = -1;
    }
    AIL_redbook_track_info(drive_, static_cast<std::uint32_t>(track), &start_, &end_);
    // A range whose start equals its end is treated as no playable track.
    if (start_ == end_) {
        track_ = -1;
        return 0;
    }
    // Example: start 10000 and end 190000 give a length of 180, so the first check comes at now +
    // 174.
    length_ = static_cast<float>(static_cast<double>(end_ - start_) * 0.001);
    track_ = track;
    nextCheck_ = static_cast<float>(static_cast<double>(GameClock::Instance().Now()) + length_ - 6.0);
    AIL_redbook_play(drive_, start_, end_);
    return 1;
}

void CDTrackPlayer::Update()
{
    if (track_ == -1)
        return;
    GameClock& clock = GameClock::Instance();
    const float now = clock.Now();
    if (now < nextCheck_)
        return;
    nextCheck_ = static_cast<float>(static_cast<double>(now) + 0.5);
    if (AIL_redbook_status(drive_) == kStopped) {
        // The time the drive call takes is not game time.
        const std::int32_t ticks = clock.Ticks();
        AIL_redbook_play(drive_, start_, end_);
        clock.SetTicks(ticks);
        nextCheck_ = static_cast<float>(static_cast<double>(now) + length_ - 6.0);
    }
}

void CDTrackPlayer::ShiftTime(float seconds)
{
    nextCheck_ += seconds;
}

void CDTrackPlayer::Stop()
{
    if (AIL_redbook_status(drive_) == kPlaying) {
        AIL_redbook_stop(drive_);
        track_ = -1;
    }
}

int CDTrackPlayer::HasCD()
{
    return AIL_redbook_status(drive_) != kNoCD ? 1 : 0;
}
