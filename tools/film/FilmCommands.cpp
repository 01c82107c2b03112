#include "tools/film/FilmCommands.h"

#include "base/files/File.h"
#include "base/sound/SoundSample.h"
#include "desktop/film/BlendTable.h"
#include "display/canvas/Canvas.h"
#include "display/canvas/Palette.h"
#include "display/canvas/PixelBuffer.h"
#include "display/images/PcxPicture.h"
#include "display/vesa/RowConverters.h"
#include "platform/files/Console.h"
#include "tools/film/FilmEncoder.h"
#include "tools/film/FilmReader.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using platform::Console;

namespace filmtool {

namespace {

constexpr int Done = 0;
constexpr int Failed = 1;
constexpr int Usage = 2;

int PrintUsage()
{
    Console::Print("usage: film encode [--rate N] [--half] [--key N] [--threshold X] [--sound S.pcm] "
                   "<film.mvi> <picture>...\n"
                   "       film info <film.mvi>\n"
                   "       film decode <film.mvi> <prefix>\n");
    return Usage;
}

// The names a picture argument stands for: itself, or the numbered names of
// a printf pattern from 0 up to the first missing one.
std::vector<std::string> ExpandPictures(const char* argument)
{
    if (std::strchr(argument, '%') == nullptr)
        return {argument};
    std::vector<std::string> names;
    for (int n = 0;; ++n) {
        char name[512];
        std::snprintf(name, sizeof name, argument, n);
        if (!File::Exists(name))
            break;
        names.emplace_back(name);
    }
    return names;
}

int Encode(int argc, char** argv)
{
    EncodeSettings settings;
    std::string soundName;
    int i = 0;
    for (; i < argc && argv[i][0] == '-'; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--half") == 0)
            settings.halfWidth = true;
        else if (std::strcmp(argv[i], "--rate") == 0 && hasValue)
            settings.frameRate = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--key") == 0 && hasValue)
            settings.keyInterval = static_cast<std::uint32_t>(std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--threshold") == 0 && hasValue)
            settings.reduceThreshold = static_cast<float>(std::atof(argv[++i]));
        else if (std::strcmp(argv[i], "--sound") == 0 && hasValue)
            soundName = argv[++i];
        else
            return PrintUsage();
    }
    if (argc - i < 2)
        return PrintUsage();
    const char* filmName = argv[i++];

    std::vector<std::unique_ptr<PcxPicture>> loaded;
    std::vector<SourcePicture> pictures;
    for (; i < argc; ++i) {
        for (const std::string& name : ExpandPictures(argv[i])) {
            auto picture = std::make_unique<PcxPicture>();
            if (!File::Exists(name.c_str()) || !picture->LoadFile(name.c_str())) {
                Console::Print("film: %s is not an 8-bit PCX picture\n", name.c_str());
                return Failed;
            }
            pictures.push_back(SourcePicture{picture->GetCanvas(), picture->GetPalette()});
            loaded.push_back(std::move(picture));
        }
    }
    SoundSample sound;
    if (!soundName.empty()) {
        if (!File::Exists(soundName.c_str()) || !sound.Load(soundName.c_str())) {
            Console::Print("film: %s is not a sample record\n", soundName.c_str());
            return Failed;
        }
        settings.sound = &sound;
    }
    std::string error;
    if (!WriteFilm(filmName, pictures, settings, &error)) {
        Console::Print("film: %s\n", error.c_str());
        return Failed;
    }
    Console::Print("film: %s: %zu pictures%s\n", filmName, pictures.size(),
                   settings.sound != nullptr ? " with sound" : "");
    return Done;
}

const char* KindName(std::int32_t kind)
{
    switch (kind) {
    case MovieChunk::KindNothing: return "nothing";
    case MovieChunk::KindKeyFrame: return "key";
    case MovieChunk::KindChangeFrame: return "change";
    case MovieChunk::KindSoundLeft: return "left";
    case MovieChunk::KindSoundRight: return "right";
    case MovieChunk::KindPalette: return "palette";
    default: return "?";
    }
}

int Info(const char* name)
{
    FilmReader reader;
    if (!reader.Open(name)) {
        Console::Print("film: %s is missing or damaged\n", name);
        return Failed;
    }
    MovieHeader& header = reader.Header();
    header.StampTimes();
    Console::Print("%s: %u x %u, %u chunks, %d frames/s, half width %d, sound %d (%u chunks), frame limit %u\n",
                   name, header.Width(), header.Height(), header.ChunkCount(), header.FrameRate(),
                   header.HalfWidth(), header.HasSound(), header.SoundChunkCount(), header.FrameLimit());
    Console::Print("words %d %d %d %d, data %u bytes\n", header.Word0(), header.Word1(), header.Word10(),
                   header.Word11(), header.DataSize());
    Console::Print("chunk  kind     encoding      size    offset     time\n");
    for (std::uint32_t i = 0; i < header.ChunkCount(); ++i) {
        const MovieChunk& chunk = header.Chunk(i);
        Console::Print("%5u  %-8s %8d %9u %9u %8.3f\n", i, KindName(chunk.kind), chunk.encoding, chunk.size,
                       chunk.offset, static_cast<double>(chunk.time));
    }
    return Done;
}

int Decode(const char* name, const char* prefix)
{
    FilmReader reader;
    if (!reader.Open(name)) {
        Console::Print("film: %s is missing or damaged\n", name);
        return Failed;
    }
    const MovieHeader& header = reader.Header();
    int pictures = 0;
    for (std::uint32_t i = 0; i < header.ChunkCount(); ++i) {
        const MovieChunk& chunk = header.Chunk(i);
        if (!reader.Apply(i)) {
            Console::Print("film: chunk %u of %s is damaged\n", i, name);
            return Failed;
        }
        if (chunk.kind != MovieChunk::KindKeyFrame && chunk.kind != MovieChunk::KindChangeFrame)
            continue;
        const auto width = static_cast<std::int32_t>(header.Width());
        const auto height = static_cast<std::int32_t>(header.Height());
        auto* pixels = new PixelBuffer(width, height);
        Canvas out(pixels);
        if (header.IsHalfWidth())
            DoubleRowsAlternating(reader.Frame(), out, header.GetBlendTable().Data());
        else
            reader.Frame().Blit(out, 0, 0, width, height, 0, 0);
        PcxPicture picture;
        picture.Adopt(pixels, reader.CurrentPalette().Clone());
        char file[512];
        std::snprintf(file, sizeof file, "%s%03d.pcx", prefix, pictures++);
        if (!picture.SaveFile(file)) {
            Console::Print("film: cannot write %s\n", file);
            return Failed;
        }
    }
    Console::Print("film: %s: %d pictures written\n", name, pictures);
    return Done;
}

} // namespace

int RunFilmTool(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "encode") == 0)
        return Encode(argc - 2, argv + 2);
    if (argc == 3 && std::strcmp(argv[1], "info") == 0)
        return Info(argv[2]);
    if (argc == 4 && std::strcmp(argv[1], "decode") == 0)
        return Decode(argv[2], argv[3]);
    return PrintUsage();
}

} // namespace filmtool
