// Plays the game's music from audio tracks of the CD and keeps a track
// playing: from 6 seconds before the track's expected end (by the game
// clock) it checks twice a second whether the drive has stopped and then
// starts the same track again.
#pragma once

#include "platform/sound/SoundKit.h"

#include <cstdint>

class CDTrackPlayer {
public:
    CDTrackPlayer();
    ~CDTrackPlayer();
    CDTrackPlayer(const CDTrackPlayer&) = delete;
    CDTrackPlayer& operator=(const CDTrackPlayer&) = delete;

    // 1 when the track was started, else 0.
    int Play(std::int32_t track);
    // The keep-alive, once per frame.
    void Update();
    // Moves the schedule by the seconds (the length of a pause).
    void ShiftTime(float seconds);
    void Stop();
    int HasCD();

    std::int32_t Track() const { return track_; }
    std::uint32_t Start() const { return start_; }
    std::uint32_t End() const { return end_; }
    float Length() const { return length_; }
    float NextCheck() const { return nextCheck_; }

private:
    AilRedbook* drive_ = nullptr;
    std::int32_t track_ = -1;
    std::uint32_t start_ = 0;
    std::uint32_t end_ = 0;
    float length_ = 0.0f;
    float nextCheck_ = 0.0f;
};
