/*
 * Formats sound-kit events as text lines and keeps them in memory, but only while the log is
 * enabled; each recorder returns at once when it is off, so no string is built. The start and
 * stream lines are formatted with snprintf into a 200-byte buffer and stored directly. The other
 * events are assembled as strings and pass through Note, which puts the time and a space in front.
 * Text joins the stored lines in order; Lines and Clear work on the same vector.
 */
#include "platform/sound/SoundLog.h"

#include <cinttypes>
#include <cstdio>

namespace platform {

// An empty log gives an empty string; every line, the last one included, ends in a line feed.
std::string SoundLog::Text() const
{
    std::string text;
    for (const std::string& line : lines_) {
        text += line;
        text += '\n';
    }
    return text;
}

std::uint32_t SoundLog::DataHash(const std::int8_t* data, std::size_t size)
{
    std::uint32_t hash = 2166136261u;
    // FNV-1a over the bytes read as unsigned: each byte is XORed into the hash, then the hash is
    // multiplied by the 32-bit prime, wrapping modulo 2^32. Null data or a size of 0 leaves the
    // seed as the result, so the two hash alike.
    for (std::size_t i = 0; data != nullptr && i < size; ++i) {
        hash ^= static_cast<std::uint8_t>(data[i]);
        hash *= 16777619u;
    }
    return hash;
}

void SoundLog::Start(std::uint64_t time, int voice, const std::int8_t* data, std::uint32_t size, std::int32_t rate,
                     std::int32_t volume, std::int32_t pan, std::int32_t loops)
{
    if (!enabled_)
        return;
    char line[200];
    // The hash is printed as eight hex digits with leading zeros, so every start line has the same
    // field widths for it.
    std::snprintf(line, sizeof line,
                  "%" PRIu64 " start voice %d size %" PRIu32 " data %08" PRIx32 " rate %" PRId32 " volume %" PRId32
                  " pan %" PRId32 " loops %" PRId32,
                  time, voice, size, DataHash(data, size), rate, volume, pan, loops);
    lines_.emplace_back(line);
}

void SoundLog::Volume(std::uint64_t time, int voice, std::int32_t volume)
{
    if (!enabled_)
        return;
    Note(time, "volume voice " + std::to_string(voice) + " " + std::to_string(volume));
}

void SoundLog::Pan(std::uint64_t time, int voice, std::int32_t pan)
{
    if (!enabled_)
        return;
    Note(time, "pan voice " + std::to_string(voice) + " " + std::to_string(pan));
}

void SoundLog::Loops(std::uint64_t time, int voice, std::int32_t loops)
{
    if (!enabled_)
        return;
    Note(time, "loops voice " + std::to_string(voice) + " " + std::to_string(loops));
}

void SoundLog::End(std::uint64_t time, int voice)
{
    if (!enabled_)
        return;
    Note(time, "end voice " + std::to_string(voice));
}

void SoundLog::Master(std::uint64_t time, std::int32_t volume)
{
    if (!enabled_)
        return;
    Note(time, "master " + std::to_string(volume));
}

void SoundLog::Allocate(std::uint64_t time, int voice)
{
    if (!enabled_)
        return;
    Note(time, "allocate voice " + std::to_string(voice));
}

void SoundLog::Release(std::uint64_t time, int voice)
{
    if (!enabled_)
        return;
    Note(time, "release voice " + std::to_string(voice));
}

void SoundLog::Stream(std::uint64_t time, int voice, int buffer, const std::int8_t* data, std::uint32_t size,
                      std::int32_t rate, std::int32_t volume, bool stereo)
{
    if (!enabled_)
        return;
    char line[200];
    std::snprintf(line, sizeof line,
                  "%" PRIu64 " stream voice %d buffer %d size %" PRIu32 " data %08" PRIx32 " rate %" PRId32
                  " volume %" PRId32 " stereo %d",
                  time, voice, buffer, size, DataHash(data, size), rate, volume, stereo ? 1 : 0);
    lines_.emplace_back(line);
}

void SoundLog::Note(std::uint64_t time, const std::string& text)
{
    if (!enabled_)
        return;
    lines_.push_back(std::to_string(time) + " " + text);
}

} // namespace platform
