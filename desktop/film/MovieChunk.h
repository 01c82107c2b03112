// One entry of a film's chunk table: what a chunk holds (a palette, a key
// frame, a change frame, one second of one sound channel), how its picture is
// coded and how long its payload is.
//
// The persistent record is the 16-byte table entry, little-endian:
//   0 kind (int32), 4 encoding (int32), 8 size (uint32), 12 offset (uint32).
// The offset is what the writer computed; readers recompute it from the
// sizes (MovieHeader::ComputeOffsets), so Read clears it. The other fields
// live only in memory: where the payload lies once read, how many of its
// bytes continue at the start of the player's ring, whether the player
// passed over it, and its time stamp.
#pragma once

#include "base/persistence/PersistentObject.h"

#include <cstdint>

class MovieChunk : public PersistentObject {
public:
    static constexpr std::uint32_t RecordSize = 16;

    // Chunk kinds.
    static constexpr std::int32_t KindNothing = 0;
    static constexpr std::int32_t KindKeyFrame = 1;
    static constexpr std::int32_t KindChangeFrame = 2;
    static constexpr std::int32_t KindSoundLeft = 3;
    static constexpr std::int32_t KindSoundRight = 4;
    static constexpr std::int32_t KindPalette = 5;
    // Picture encodings (palettes carry 0).
    static constexpr std::int32_t EncodingWholeFrame = 1;
    static constexpr std::int32_t EncodingChange = 2;

    // Kind, encoding, size and offset; then offset, data and wrap := 0.
    int Read(File& file) override;
    // Kind, encoding, size, offset.
    int Write(File& file) override;

    // A picture or a palette: the chunks that take the slots of the frame
    // sequence (everything but kinds 0, 3 and 4).
    bool IsFrameSlot() const { return kind != KindNothing && kind != KindSoundLeft && kind != KindSoundRight; }
    bool IsSound() const { return kind == KindSoundLeft || kind == KindSoundRight; }

    std::int32_t kind = 0;
    std::int32_t encoding = 0;
    std::uint32_t size = 0;
    std::uint32_t offset = 0;
    const std::uint8_t* data = nullptr; // the payload once read
    std::uint32_t wrap = 0;             // payload bytes continuing at the ring start
    std::int32_t skipped = 0;           // 1: the player passed over it unread
    float time = 0.0f;                  // seconds, computed on reading
};
