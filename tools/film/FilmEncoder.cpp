/*
 * Builds a film file from pictures and an optional mono sound sample with the recorder. WriteFilm
 * checks the input and counts every chunk in advance: one per picture, one per palette change and
 * two per second of sound. It sizes the recorder's chunk table to that count, writes a placeholder
 * header, then streams palette, picture and sound chunks in playing order, with AddSoundChunk
 * filling the sound entries. Finally it sets the header words, rewrites the header at offset 0 and
 * commits. The count must be right before any write, because the header's size rests on it.
 */
#include "tools/film/FilmEncoder.h"

#include "base/files/File.h"
#include "base/files/SafeFileWriter.h"
#include "base/sound/SoundSample.h"
#include "display/canvas/Canvas.h"
#include "display/canvas/Palette.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace filmtool {

namespace {

// Palettes match when their first 768 colour bytes do (256 colours of three bytes). The same test
// both counts palette chunks and places them, so the count and the chunks written agree.
bool SameColours(const Palette* a, const Palette* b)
{
    return std::memcmp(a->Rgb(), b->Rgb(), 768) == 0;
}

// Stores the message only when the caller gave a string, and always returns false so callers can
// return its result directly.
bool Fail(std::string* error, const std::string& text)
{
    if (error != nullptr)
        *error = text;
    return false;
}

} // namespace

// Takes the next table entry in file order, so sound chunks sit between the recorder's own chunks.
// Returns 0 without writing once the table is full; a count of 0 writes nothing and returns 1.
int FilmEncoder::AddSoundChunk(File& file, std::int32_t kind, const std::int8_t* samples, std::uint32_t count)
{
    if (chunkIndex_ >= chunkCount_)
        return 0;
    MovieChunk& chunk = chunks_[chunkIndex_++];
    chunk.kind = kind;
    chunk.encoding = 0;
    chunk.size = count;
    return count == 0 || file.WriteBlock(samples, count);
}

bool WriteFilm(const char* name, const std::vector<SourcePicture>& pictures, const EncodeSettings& settings,
               std::string* error)
{
    if (pictures.empty())
        return Fail(error, "no pictures");
    const std::int32_t width = pictures[0].canvas->GetWidth(), height = pictures[0].canvas->GetHeight();
    for (const SourcePicture& p : pictures) {
        if (p.canvas->GetWidth() != width || p.canvas->GetHeight() != height)
            return Fail(error, "the pictures differ in size");
    }
    // With half-width on, a width of 1 is refused as well, since the stored picture is half as
    // wide.
    if (width <= (settings.halfWidth ? 1 : 0) || height <= 0 || width > static_cast<std::int32_t>(MovieHeader::MaxWidth) ||
        height > static_cast<std::int32_t>(MovieHeader::MaxHeight))
        return Fail(error, "a film picture is at most 640 x 480");
    if (settings.frameRate <= 0)
        return Fail(error, "the frame rate must be positive");
    std::uint32_t seconds = 0;
    if (settings.sound != nullptr) {
        if (settings.sound->Rate() != 22050)
            return Fail(error, "the sound sample must be at 22050 Hz");
        // Seconds round up: a sample of 1.5 seconds' bytes gives 2 pairs, the last one half full.
        // An empty sample gives 0 seconds, no sound chunks and HasSound 0.
        seconds = (settings.sound->Size() + MovieHeader::SoundSecondBytes - 1) / MovieHeader::SoundSecondBytes;
    }
    std::uint32_t palettes = 1;
    // The first picture always has a palette chunk: palettes A, A, B, A give 1 + 0 + 1 + 1 = 3.
    for (std::size_t i = 1; i < pictures.size(); ++i)
        palettes += SameColours(pictures[i].palette, pictures[i - 1].palette) ? 0 : 1;
    // For example, 3 palette chunks, 4 pictures and 2 seconds give 3 + 4 + 4 = 11 chunks.
    const auto count = static_cast<std::uint32_t>(palettes + pictures.size() + 2 * seconds);

    FilmEncoder film;
    film.SetHalfWidth(settings.halfWidth ? 1 : 0);
    film.SetReduceThreshold(settings.reduceThreshold);
    film.SetFrameSize(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height));
    film.SetKeyInterval(settings.keyInterval);
    film.AllocateChunks(count);
    // The film goes into a temporary file beside the target, renamed over it
    // once it is whole: a failure leaves the old film as it was.
    SafeFileWriter out(name);
    if (!out.Begin())
        return Fail(error, std::string("cannot write ") + name);
    File& file = out.Out();
    // The header's room first: its size depends on the chunk count alone.
    bool ok = film.WriteHeader(file) != 0;

    std::uint32_t slot = 0;  // frame slots taken (palettes and pictures)
    std::uint32_t pairs = 0; // sound seconds written
    auto soundDueBefore = [&](std::uint32_t nextSlot) {
        // Pairs due before the next slot's time: k - 0.5 < slot / rate.
        while (ok && pairs < seconds && 2.0 * pairs - 1.0 < 2.0 * nextSlot / settings.frameRate) {
            const std::uint32_t start = pairs * MovieHeader::SoundSecondBytes;
            // The last second may be short, and both channels get the same mono bytes.
            const std::uint32_t n = std::min(MovieHeader::SoundSecondBytes, settings.sound->Size() - start);
            const std::int8_t* samples = settings.sound->Data() + start;
            ok = film.AddSoundChunk(file, MovieChunk::KindSoundLeft, samples, n) &&
                 film.AddSoundChunk(file, MovieChunk::KindSoundRight, samples, n);
            ++pairs;
        }
    };
    for (std::size_t i = 0; ok && i < pictures.size(); ++i) {
        const bool newPalette = i == 0 || !SameColours(pictures[i].palette, pictures[i - 1].palette);
        if (newPalette) {
            // Sound already due goes before the palette chunk, never between it and its picture.
            // At i = 0 no sound goes ahead of chunk 1.
            if (i > 0)
                soundDueBefore(slot);
            film.SetPalette(*pictures[i].palette);
            film.BuildBlendTables();
            ok = ok && film.AddPaletteChunk() && film.WriteChunkData(file);
            ++slot;
        }
        if (i > 0)
            soundDueBefore(slot);
        // The player blanks the picture when a palette chunk comes, so the
        // picture after one must not be a change against the old picture.
        film.SetChooseSmaller(newPalette ? 0 : 1);
        ok = ok && film.AddFrame(*pictures[i].canvas) && film.WriteChunkData(file);
        ++slot;
    }
    // A slot far beyond the last one makes every remaining pair due, so the sound runs on after
    // the last picture.
    soundDueBefore(UINT32_MAX / 2);

    film.ComputeOffsets();
    film.SetFrameRate(settings.frameRate);
    film.SetFrameLimit(count);
    film.SetSoundChunkCount(2 * seconds);
    film.SetHasSound(seconds > 0 ? 1 : 0);
    // The chunks written must match the predicted count exactly. Only then is the now complete
    // header written over its placeholder at offset 0.
    ok = ok && film.ChunkIndex() == count && file.SeekSet(0) && film.WriteHeader(file);
    ok = ok && out.Commit();
    // Every failure after Begin gives the same message, recorder refusals included.
    return ok ? true : Fail(error, std::string("cannot write ") + name);
}

} // namespace filmtool
