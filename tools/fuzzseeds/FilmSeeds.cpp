// Films: the generator's hand-built film, films written by the desktop's
// recorder through the film tool (a normal one with a palette change and
// sound, a half-width one), cuts of the hand-built film at its chunk
// boundaries, and damaged ones (an oversized chunk count, a corrupt code, a
// mask without its terminator); then the hand-built film's two picture
// payloads alone for the decoders.
#include "base/sound/SoundSample.h"
#include "display/canvas/Palette.h"
#include "display/images/PcxPicture.h"
#include "tools/film/FilmEncoder.h"
#include "tools/fixturegen/FilmFixtures.h"
#include "tools/fuzzseeds/SeedDir.h"

#include <memory>
#include <string>
#include <vector>

using namespace fixturegen;

namespace fuzzseeds {

namespace {

// The frames as PCX pictures made in memory.
std::vector<std::unique_ptr<PcxPicture>> Pictures(const std::vector<FilmFrame>& frames)
{
    std::vector<std::unique_ptr<PcxPicture>> pictures;
    for (const FilmFrame& f : frames) {
        auto picture = std::make_unique<PcxPicture>();
        const std::vector<uint8_t> file = PcxFile(f.picture, FilmPalette(f.palette)).Data();
        picture->Decode(file.data(), file.size());
        pictures.push_back(std::move(picture));
    }
    return pictures;
}

void Record(SeedDir& dir, const std::string& name, const std::vector<FilmFrame>& frames,
            filmtool::EncodeSettings settings)
{
    const auto pictures = Pictures(frames);
    std::vector<filmtool::SourcePicture> sources;
    for (const auto& p : pictures)
        sources.push_back(filmtool::SourcePicture{p->GetCanvas(), p->GetPalette()});
    std::string error;
    dir.SaveWith(name, [&](const char* film) { return filmtool::WriteFilm(film, sources, settings, &error); });
}

std::vector<uint8_t> Cut(const std::vector<uint8_t>& bytes, size_t n)
{
    return std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
}

} // namespace

void WriteFilmSeeds(SeedDir& dir)
{
    const HandBuiltFilm hand = MakeHandBuiltFilm();
    dir.Save("hand.mvi", hand.bytes);

    {
        filmtool::EncodeSettings settings;
        settings.keyInterval = 4;
        const std::vector<uint8_t> record = FilmSoundSample(0.2);
        const std::vector<uint8_t> data(record.begin() + SoundSample::HeaderSize, record.end());
        SoundSample tone(data.data(), static_cast<std::uint32_t>(data.size()), 0, 0);
        settings.sound = &tone;
        Record(dir, "recorded.mvi", FilmSequence(24, 16, 9, 3), settings);
        settings.sound = nullptr;
        settings.halfWidth = true;
        Record(dir, "half.mvi", FilmSequence(16, 6, 4, 5), settings);
    }

    // Cuts: inside the header, after it, inside the table, in the padding,
    // at each payload's start and inside the last one.
    const size_t cuts[] = {20, 48, 70, 1000, 2048, hand.keyOffset, hand.changeOffset, hand.bytes.size() - 5};
    for (size_t cut : cuts)
        dir.Save("cut-" + std::to_string(cut), Cut(hand.bytes, cut));

    std::vector<uint8_t> bytes = hand.bytes;
    bytes[16] = 0xFF; // ChunkCount 255: a table past the end
    dir.Save("bad-count", bytes);
    bytes = hand.bytes;
    bytes[hand.keyOffset + 9] ^= 0x20; // the second code, 259, becomes 387: above the next free code
    dir.Save("bad-code", bytes);
    bytes = hand.bytes;
    bytes.back() = 0x7F; // the mask's terminator
    dir.Save("bad-mask", bytes);

    dir.Save("payload-key", std::vector<uint8_t>(hand.bytes.begin() + hand.keyOffset,
                                                 hand.bytes.begin() + hand.keyOffset + hand.keySize));
    dir.Save("payload-change", std::vector<uint8_t>(hand.bytes.begin() + hand.changeOffset, hand.bytes.end()));
}

} // namespace fuzzseeds
