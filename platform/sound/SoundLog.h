// A log of what the programs ask of the sound kit, for tests and the
// headless runner: every sample start with what it plays, every change of a
// playing voice's volume, pan or loop, every end of a playing voice, with
// the machine time. It is off until a caller turns it on, so that it costs nothing in
// play.
//
// Lines (times in microseconds of machine time):
//   <time> start voice <v> size <n> data <hash> rate <hz> volume <0..127> pan <0..128> loops <n>
//   <time> volume voice <v> <0..127>
//   <time> pan voice <v> <0..128>
//   <time> loops voice <v> <n>        (0: for ever)
//   <time> end voice <v>
//   <time> master <0..127>            (the driver's master volume as asked)
//   <time> allocate voice <v>         (a sample handle given out)
//   <time> release voice <v>          (a sample handle given back)
//   <time> stream voice <v> buffer <0|1> size <n> data <hash> rate <hz> volume <0..127> stereo <0|1>
//                                     (a stream buffer handed to the kit)
// (The kit's users set pan and loops after the start, as the system did, so
// a voice's pan and loop follow its start line at the same time.)
// The data hash is the 32-bit FNV-1a hash of the sample's bytes as played
// (signed), so that a test can tell which file a voice plays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class SoundLog {
public:
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool Enabled() const { return enabled_; }
    void Clear() { lines_.clear(); }
    const std::vector<std::string>& Lines() const { return lines_; }
    // All lines, each ended by a line feed.
    std::string Text() const;

    void Start(std::uint64_t time, int voice, const std::int8_t* data, std::uint32_t size, std::int32_t rate,
               std::int32_t volume, std::int32_t pan, std::int32_t loops);
    void Volume(std::uint64_t time, int voice, std::int32_t volume);
    void Pan(std::uint64_t time, int voice, std::int32_t pan);
    void Loops(std::uint64_t time, int voice, std::int32_t loops);
    void End(std::uint64_t time, int voice);
    void Master(std::uint64_t time, std::int32_t volume);
    void Allocate(std::uint64_t time, int voice);
    void Release(std::uint64_t time, int voice);
    void Stream(std::uint64_t time, int voice, int buffer, const std::int8_t* data, std::uint32_t size,
                std::int32_t rate, std::int32_t volume, bool stereo);
    // Any other line, as given.
    void Note(std::uint64_t time, const std::string& text);

    // The hash of the log's start lines.
    static std::uint32_t DataHash(const std::int8_t* data, std::size_t size);

private:
    bool enabled_ = false;
    std::vector<std::string> lines_;
};

} // namespace platform
