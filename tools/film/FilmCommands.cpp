#include "tools/film/FilmCommands.h"

#include "base/files/File.h"
#include "base/files/SafeFileWriter.h"
#include "base/sound/SoundSample.h"
#include "desktop/film/BlendTable.h"
#include "display/canvas/Canvas.h"
#include "display/canvas/Palette.h"
#include "display/canvas/PixelBuffer.h"
#include "display/images/PcxPicture.h"
#include "display/vesa/RowConverters.h"
#include "platform/files/Console.h"
#include "tools/film/FilmEncoder.h"
#include "tools/arguments/ToolArguments.h"
#include "tools/film/FilmReader.h"

#include <cfloat>
#include <cstdint>
#include <cstdio>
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

// The usage: on the console (the output) for --help, on the error output
// after a usage error.
void PrintUsage(bool error = false)
{
    const char* const usage =
        "usage: film encode [--rate N] [--half] [--key N] [--threshold X] [--sound S.pcm] <film.mvi> <picture>...\n"
        "       film info <film.mvi>\n"
        "       film decode <film.mvi> <prefix>\n"
        "  <picture>: a name, or a pattern of numbered names with one number field, %d, %Nd (blank fill) or\n"
        "  %0Nd (zero fill), N from 1 to 255 (zeros repeated are one: %003d is %03d, %00d is %d); %% is a %\n";
    if (error)
        std::fputs(usage, stderr);
    else
        Console::Write(usage);
}

// A failure after the words were read: one line on the error output.
int Failure(const std::string& what)
{
    Console::Flush();
    std::fprintf(stderr, "film: %s\n", what.c_str());
    return Failed;
}

// A usage error: the same line naming what was wrong, then the usage;
// nothing was read or written.
int UsageError(const std::string& what)
{
    Failure(what);
    PrintUsage(true);
    return Usage;
}

// A picture argument: a plain name, or a pattern of numbered names with one
// whole-number field, "%d", with a width ("%3d", filled with blanks) and
// zero fill ("%03d") where given, and "%%" for a percent sign. The zeros
// after the "%" are read as printf reads them, flags that may repeat: one
// zero fill ("%003d" is "%03d"; "%00d", like "%0d", fills no width). The
// names are made here, never by printf: the user's word is no format.
struct PicturePattern {
    std::string before, after; // the text around the field, "%%" read as "%"
    bool numbered = false;     // the word holds the field
    bool zeros = false;
    std::size_t width = 0;

    std::string Name(unsigned n) const
    {
        std::string digits = std::to_string(n);
        if (digits.size() < width)
            digits.insert(0, width - digits.size(), zeros ? '0' : ' ');
        return before + digits + after;
    }
};

// The widest field: a file name holds no more than 255 bytes.
constexpr unsigned MostFieldWidth = 255;

// Reads a picture argument; false with why when it holds a "%" that is
// neither "%%" nor the one field.
bool ReadPattern(const std::string& word, PicturePattern& pattern, std::string& why)
{
    pattern = PicturePattern();
    bool percent = false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        std::string& text = pattern.numbered ? pattern.after : pattern.before;
        if (word[i] != '%') {
            text += word[i];
            continue;
        }
        percent = true;
        if (i + 1 < word.size() && word[i + 1] == '%') {
            text += '%';
            ++i;
            continue;
        }
        if (pattern.numbered) {
            why = "a second number field";
            return false;
        }
        std::size_t at = i + 1;
        while (at < word.size() && word[at] == '0') {
            pattern.zeros = true;
            ++at;
        }
        const std::size_t digits = at;
        while (at < word.size() && word[at] >= '0' && word[at] <= '9')
            ++at;
        unsigned width = 0;
        const std::string widthWord = word.substr(digits, at - digits);
        if (!widthWord.empty() && !toolargs::ParseWhole<unsigned>(widthWord, 1, MostFieldWidth, width)) {
            why = "a field width not from 1 to 255";
            return false;
        }
        if (at >= word.size() || word[at] != 'd') {
            why = "a % that is no %d field (with a width and zero fill where given) and no %%";
            return false;
        }
        pattern.numbered = true;
        pattern.width = width;
        i = at;
    }
    if (percent && !pattern.numbered) {
        why = "%% but no %d field";
        return false;
    }
    return true;
}

// The names a picture argument stands for: itself, or the numbered names
// from 0 up to the first missing one.
std::vector<std::string> ExpandPictures(const PicturePattern& pattern)
{
    if (!pattern.numbered)
        return {pattern.before};
    std::vector<std::string> names;
    for (unsigned n = 0;; ++n) {
        std::string name = pattern.Name(n);
        if (!File::Exists(name.c_str()))
            break;
        names.push_back(std::move(name));
    }
    return names;
}

int Encode(int argc, char** argv)
{
    EncodeSettings settings;
    std::string soundName;
    int i = 0;
    for (; i < argc && argv[i][0] == '-'; ++i) {
        const std::string option = argv[i];
        if (toolargs::IsHelp(option)) {
            PrintUsage();
            return Done;
        }
        if (option == "--half") {
            settings.halfWidth = true;
            continue;
        }
        if (option != "--rate" && option != "--key" && option != "--threshold" && option != "--sound")
            return UsageError("encode: unknown option " + option);
        if (i + 1 >= argc)
            return UsageError(option + " needs a value");
        const std::string value = argv[++i];
        const std::string bad = option + " " + value + ": ";
        if (option == "--rate") {
            // The header's frame rate is a 32-bit word.
            if (!toolargs::ParseWhole<std::int32_t>(value, 1, INT32_MAX, settings.frameRate))
                return UsageError(bad + "not a whole number of frames a second from 1 to 2147483647");
        } else if (option == "--key") {
            // 0 forces none.
            if (!toolargs::ParseWhole<std::uint32_t>(value, 0, UINT32_MAX, settings.keyInterval))
                return UsageError(bad + "not a whole number of chunks from 0 to 4294967295");
        } else if (option == "--threshold") {
            double threshold = 0.0;
            if (!toolargs::ParseDecimal(value, 0.0, FLT_MAX, threshold))
                return UsageError(bad + "not a colour distance of 0 or more");
            settings.reduceThreshold = static_cast<float>(threshold);
        } else {
            soundName = value;
        }
    }
    if (argc - i < 2)
        return UsageError("encode needs a film and at least one picture");
    std::string why;
    if (!toolargs::CheckFileToWrite(argv[i], why))
        return UsageError(std::string("the film ") + argv[i] + ": " + why);
    const char* filmName = argv[i++];
    std::vector<PicturePattern> patterns(static_cast<std::size_t>(argc - i));
    for (PicturePattern& pattern : patterns) {
        if (!ReadPattern(argv[i], pattern, why))
            return UsageError(std::string("the picture ") + argv[i] + ": " + why);
        ++i;
    }

    std::vector<std::unique_ptr<PcxPicture>> loaded;
    std::vector<SourcePicture> pictures;
    for (const PicturePattern& pattern : patterns) {
        for (const std::string& name : ExpandPictures(pattern)) {
            auto picture = std::make_unique<PcxPicture>();
            if (!File::Exists(name.c_str()) || !picture->LoadFile(name.c_str()))
                return Failure(name + " is not an 8-bit PCX picture");
            pictures.push_back(SourcePicture{picture->GetCanvas(), picture->GetPalette()});
            loaded.push_back(std::move(picture));
        }
    }
    SoundSample sound;
    if (!soundName.empty()) {
        if (!File::Exists(soundName.c_str()) || !sound.Load(soundName.c_str()))
            return Failure(soundName + " is not a sample record");
        settings.sound = &sound;
    }
    std::string error;
    if (!WriteFilm(filmName, pictures, settings, &error))
        return Failure(error);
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
    if (!reader.Open(name))
        return Failure(std::string(name) + " is missing or damaged");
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

// A picture written through a temporary file beside it; false when it
// could not be (the folder gone, a folder in its place, a full disk).
bool WritePicture(PcxPicture& picture, const char* file)
{
    const std::vector<std::uint8_t> bytes = picture.Encode();
    SafeFileWriter out(file);
    return !bytes.empty() && out.Begin() && out.Write(bytes.data(), bytes.size()) && out.Commit();
}

int Decode(const char* name, const char* prefix)
{
    std::string why;
    if (!toolargs::CheckPrefixFolder(prefix, why))
        return UsageError(std::string("the prefix ") + prefix + ": " + why);
    FilmReader reader;
    if (!reader.Open(name))
        return Failure(std::string(name) + " is missing or damaged");
    const MovieHeader& header = reader.Header();
    int pictures = 0;
    for (std::uint32_t i = 0; i < header.ChunkCount(); ++i) {
        const MovieChunk& chunk = header.Chunk(i);
        if (!reader.Apply(i))
            return Failure("chunk " + std::to_string(i) + " of " + name + " is damaged");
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
        // The prefix whole, however long (a fixed buffer cut a long one
        // short and wrote the pictures elsewhere), then the number.
        char number[16];
        std::snprintf(number, sizeof number, "%03d.pcx", pictures++);
        std::string file = prefix;
        file += number;
        if (!WritePicture(picture, file.c_str()))
            return Failure("cannot write " + file);
    }
    Console::Print("film: %s: %d pictures written\n", name, pictures);
    return Done;
}

} // namespace

int RunFilmTool(int argc, char** argv)
{
    if (argc < 2)
        return UsageError("no command (encode, info or decode)");
    const std::string command = argv[1];
    if (toolargs::IsHelp(command) || (argc == 3 && command != "encode" && toolargs::IsHelp(argv[2]))) {
        PrintUsage();
        return Done;
    }
    if (command == "encode")
        return Encode(argc - 2, argv + 2);
    if (command == "info")
        return argc == 3 ? Info(argv[2]) : UsageError("info takes one film");
    if (command == "decode")
        return argc == 4 ? Decode(argv[2], argv[3]) : UsageError("decode takes a film and a prefix");
    return UsageError("unknown command " + command);
}

} // namespace filmtool
