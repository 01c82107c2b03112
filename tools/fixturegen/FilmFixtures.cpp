#include "tools/fixturegen/FilmFixtures.h"

#include "tools/fixturegen/LeWriter.h"

#include <cstdio>
#include <string>

namespace fixturegen {

void CodePacker::Put(uint32_t code, int width)
{
    for (int i = width - 1; i >= 0; --i) {
        if (used_ == 8) {
            bytes_.push_back(0);
            used_ = 0;
        }
        if ((code >> i) & 1u)
            bytes_.back() |= static_cast<uint8_t>(0x80u >> used_);
        ++used_;
    }
}

void CodePacker::Align()
{
    used_ = 8;
}

std::vector<uint8_t> FilmPalette(int variant)
{
    std::vector<uint8_t> rgb(768);
    for (int i = 0; i < 256; ++i) {
        // A cube of 8 x 8 x 4 colours in 6 bits; variant 1 takes the colour
        // of entry 255 - i, different from entry i's in every component.
        const int k = variant == 0 ? i : 255 - i;
        rgb[3 * i] = static_cast<uint8_t>((k & 7) * 9 * 4);
        rgb[3 * i + 1] = static_cast<uint8_t>(((k >> 3) & 7) * 9 * 4);
        rgb[3 * i + 2] = static_cast<uint8_t>((k >> 6) * 21 * 4);
    }
    return rgb;
}

Picture8 FilmPicture(int32_t width, int32_t height, int32_t t, uint32_t seed)
{
    Picture8 p;
    p.width = width;
    p.height = height;
    p.pixels.resize(static_cast<size_t>(width) * height);
    const int32_t rw = width / 8 > 2 ? width / 8 : 2;
    const int32_t rh = height / 6 > 2 ? height / 6 : 2;
    const int32_t radius = height / 8 > 1 ? height / 8 : 1;
    const int32_t cx = (width / 2 + 3 * t) % width;
    const int32_t cy = (height / 3 + t) % height;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            // Tiles of 16 x 16 in four tones with a fine diagonal grain.
            const uint32_t tile = (static_cast<uint32_t>(x / 16 + y / 16) + seed) % 4;
            uint8_t v = static_cast<uint8_t>(8 + tile * 8 + static_cast<uint32_t>(x * 3 + y * 5) / 7 % 4);
            for (int32_t k = 0; k < 3; ++k) {
                const int32_t x0 = (k * width / 3 + t * (2 + 2 * k)) % width;
                const int32_t y0 = (k * height / 4 + t * (1 + k)) % height;
                if ((x - x0 + width) % width < rw && (y - y0 + height) % height < rh)
                    v = static_cast<uint8_t>(96 + 32 * k + (t / 5) % 8);
            }
            const int32_t dx = x - cx, dy = y - cy;
            if (dx * dx + dy * dy <= radius * radius)
                v = static_cast<uint8_t>(200 + ((dx + dy) & 3));
            p.pixels[static_cast<size_t>(y) * width + x] = v;
        }
    }
    return p;
}

std::vector<FilmFrame> FilmSequence(int32_t width, int32_t height, int32_t count, uint32_t seed)
{
    std::vector<FilmFrame> frames;
    const int32_t still = count / 3;
    for (int32_t f = 0; f < count; ++f) {
        int32_t t = f;
        if (f >= still)
            t = f < still + 4 ? still : f - 3;
        FilmFrame frame;
        frame.picture = FilmPicture(width, height, t, seed);
        frame.palette = count >= 6 && f >= 2 * count / 3 ? 1 : 0;
        frames.push_back(std::move(frame));
    }
    return frames;
}

std::vector<uint8_t> FilmSoundSample(double seconds)
{
    const uint32_t n = static_cast<uint32_t>(seconds * 22050);
    LeWriter w;
    // size, loop start, loop end, reserved byte and word, pan code (0:
    // centre), rate, volume, priority; then the unsigned samples.
    w.U32(n).U32(0).U32(0).U8(0).U16(0).I32(0).U32(22050).I32(127).I32(0);
    for (uint32_t i = 0; i < n; ++i) {
        // A triangle wave whose period sweeps between 40 and 120 samples.
        const uint32_t period = 40 + (i / 2205) % 9 * 10;
        const uint32_t phase = i % period;
        const int32_t level = phase < period / 2 ? static_cast<int32_t>(phase * 96 / period)
                                                 : static_cast<int32_t>((period - phase) * 96 / period);
        w.U8(static_cast<uint32_t>(128 - 24 + level));
    }
    return w.Data();
}

DataSet FilmDataSet()
{
    DataSet set;
    const struct {
        const char* name;
        int32_t width, height, count;
        uint32_t seed;
    } sequences[] = {{"swim", 320, 200, 45, 1}, {"half", 320, 200, 30, 2}};
    for (const auto& s : sequences) {
        const std::vector<FilmFrame> frames = FilmSequence(s.width, s.height, s.count, s.seed);
        for (size_t f = 0; f < frames.size(); ++f) {
            char name[64];
            std::snprintf(name, sizeof name, "films\\%s\\frame%03zu.pcx", s.name, f);
            set.Add(name, PcxFile(frames[f].picture, FilmPalette(frames[f].palette)).Data());
        }
    }
    set.Add("films\\swim.pcm", FilmSoundSample(3.0));
    return set;
}

HandBuiltFilm MakeHandBuiltFilm()
{
    HandBuiltFilm film;
    film.rgb = FilmPalette(0);
    film.keyFrame.width = film.changeFrame.width = 8;
    film.keyFrame.height = film.changeFrame.height = 2;
    film.keyFrame.pixels = {1, 1, 1, 1, 2, 1, 1, 1, 3, 3, 3, 3, 3, 3, 3, 3};
    film.changeFrame.pixels = {1, 1, 1, 1, 2, 1, 1, 1, 7, 7, 7, 7, 7, 7, 3, 3};

    // The key frame, coded as the writer's rules say (9-bit codes, byte b as
    // b + 3, new strings from 259 on):
    //   1        first byte, no string made           code 4
    //   1 1      "1 1" made as 259 while coding       code 259 (the string
    //            made just before it is read back:
    //            the previous string plus its own first byte)
    //   1        259 = 1 1, 260 = 1 1 1               code 4
    //   2        261 = 1 2                            code 5
    //   1 1 1    262 = 2 1                            code 260
    //   3        263 = 1 1 1 3                        code 6
    //   3 3      264 = 3 3                            code 264
    //   3 3 3    265 = 3 3 3                          code 265
    //   3 3      266 = 3 3 3 3                        code 264
    // then the end code 2 and padding to the byte.
    CodePacker key;
    for (uint32_t code : {4u, 259u, 4u, 5u, 260u, 6u, 264u, 265u, 264u, 2u})
        key.Put(code, 9);
    key.Align();
    LeWriter keyBlock;
    keyBlock.U32(static_cast<uint32_t>(8 + key.Bytes().size() - 16)).U32(16).Bytes(key.Bytes());

    // The change: six pixels (8..13) become 7. Pixels 7 7 7 7 7 7 as
    // codes 10 (7), 259 (7 7), 260 (7 7 7), end; 13 bytes, fewer than the 16
    // pixels of the picture, so they are stored coded. The mask 00 FC FF
    // (pixel 8 in bit 7 of byte 1) would code to 13 bytes, so it is raw.
    CodePacker pixels;
    for (uint32_t code : {10u, 259u, 260u, 2u})
        pixels.Put(code, 9);
    pixels.Align();
    LeWriter pixelBlock;
    pixelBlock.U32(static_cast<uint32_t>(8 + pixels.Bytes().size() - 16)).U32(6).Bytes(pixels.Bytes());
    const std::vector<uint8_t> mask = {0x00, 0xFC, 0xFF};
    LeWriter change;
    change.U32(static_cast<uint32_t>(pixelBlock.Size())).U32(6).U32(3).U32(3).Bytes(pixelBlock.Data()).Bytes(mask);

    film.keySize = static_cast<uint32_t>(keyBlock.Size());
    film.changeSize = static_cast<uint32_t>(change.Size());
    LeWriter w;
    // Header: word0 1, word1 0, Width, Height, ChunkCount, SoundChunkCount,
    // FrameLimit, FrameRate, HalfWidth, HasSound, word10, word11.
    w.U32(1).U32(0).U32(8).U32(2).U32(3).U32(0).U32(3).U32(15).U32(0).U32(0).U32(0).U32(0);
    // Table: kind, encoding, size, offset in the data area.
    w.U32(5).U32(0).U32(768).U32(0);
    w.U32(1).U32(1).U32(film.keySize).U32(768);
    w.U32(2).U32(2).U32(film.changeSize).U32(768 + film.keySize);
    w.Fill(2048 - w.Size(), 0);
    film.paletteOffset = static_cast<uint32_t>(w.Size());
    w.Bytes(film.rgb);
    film.keyOffset = static_cast<uint32_t>(w.Size());
    w.Bytes(keyBlock.Data());
    film.changeOffset = static_cast<uint32_t>(w.Size());
    w.Bytes(change.Data());
    film.bytes = w.Data();
    return film;
}

std::vector<uint8_t> LiteralLzwBlock(const std::vector<uint8_t>& bytes)
{
    // Every code but the first (and the first after a clear) makes a new
    // string; after string n is made the stream widens when n + 1 passes the
    // width's largest code, and clears when n + 1 passes 32767. Each of the
    // codes 0, 1 and 2 is followed by padding to the byte.
    CodePacker codes;
    int width = 9;
    uint32_t next = 259;
    bool first = true;
    for (uint8_t b : bytes) {
        codes.Put(b + 3u, width);
        if (first) {
            first = false;
            continue;
        }
        ++next;
        if (next > 32767) {
            codes.Put(1, width);
            codes.Align();
            width = 9;
            next = 259;
            first = true;
        } else if (next > (1u << width) - 1) {
            codes.Put(0, width);
            codes.Align();
            ++width;
        }
    }
    codes.Put(2, width);
    codes.Align();
    LeWriter block;
    block.U32(static_cast<uint32_t>(8 + codes.Bytes().size() - 16)).U32(static_cast<uint32_t>(bytes.size()));
    block.Bytes(codes.Bytes());
    return block.Data();
}

std::vector<uint8_t> BuiltFilmSound(int32_t second, int channel)
{
    std::vector<uint8_t> samples(22050);
    for (uint32_t i = 0; i < 22050; ++i) {
        // A tone whose pitch differs per channel and second.
        const uint32_t period = 30 + 7 * static_cast<uint32_t>(channel) + 4 * static_cast<uint32_t>(second % 5);
        const int32_t phase = static_cast<int32_t>(i % period);
        const int32_t half = static_cast<int32_t>(period / 2);
        const int32_t level = phase < half ? phase * 80 / half - 40 : (static_cast<int32_t>(period) - phase) * 80 / half - 40;
        samples[i] = static_cast<uint8_t>(static_cast<int8_t>(level));
    }
    return samples;
}

FilmBuildSpec ScreenFilmSpec(int32_t frames, uint32_t seed)
{
    FilmBuildSpec spec;
    spec.width = 640;
    spec.height = 240;
    spec.halfWidth = true;
    spec.frames = frames;
    spec.seed = seed;
    spec.keyInterval = spec.frameRate;
    return spec;
}

std::vector<uint8_t> BuildFilm(const FilmBuildSpec& spec)
{
    struct Chunk {
        uint32_t kind, encoding;
        std::vector<uint8_t> payload;
    };
    const int32_t storedWidth = spec.halfWidth ? spec.width / 2 : spec.width;
    const size_t n = static_cast<size_t>(storedWidth) * spec.height;
    std::vector<Chunk> chunks;
    std::vector<uint8_t> palette = FilmPalette(0);
    if (spec.halfWidth)
        for (int i = 0; i < 256; ++i)
            for (int j = 0; j < 256; ++j)
                palette.push_back(static_cast<uint8_t>(i));
    chunks.push_back(Chunk{5, 0, palette});
    Picture8 previous;
    int32_t second = 0;
    for (int32_t t = 0; t < spec.frames; ++t) {
        if (t > 0) {
            const double due = static_cast<double>(t + 1) / spec.frameRate; // the palette takes slot 0
            while (second < spec.soundSeconds && second - 0.5 < due) {
                chunks.push_back(Chunk{3, 0, BuiltFilmSound(second, 0)});
                chunks.push_back(Chunk{4, 0, BuiltFilmSound(second, 1)});
                ++second;
            }
        }
        const Picture8 picture = spec.picture ? spec.picture(storedWidth, spec.height, t)
                                              : FilmPicture(storedWidth, spec.height, t, spec.seed);
        // The recorder counts its key interval down over the palette and
        // picture chunks and codes a picture whole when the count runs
        // out: picture t takes slot t + 1.
        const int32_t slot = t + 1;
        if (t == 0 || (spec.keyInterval > 0 && slot % spec.keyInterval == 0)) {
            chunks.push_back(Chunk{1, 1, LiteralLzwBlock(picture.pixels)});
        } else {
            std::vector<uint8_t> changed, mask((n + 7) / 8 + 1, 0);
            mask.back() = 0xFF;
            for (size_t p = 0; p < n; ++p) {
                if (picture.pixels[p] != previous.pixels[p]) {
                    changed.push_back(picture.pixels[p]);
                    mask[p / 8] |= static_cast<uint8_t>(0x80u >> (p % 8));
                }
            }
            LeWriter change;
            if (changed.empty()) {
                change.U32(0).U32(0).U32(0).U32(0);
            } else {
                const std::vector<uint8_t> pixels = LiteralLzwBlock(changed);
                change.U32(static_cast<uint32_t>(pixels.size())).U32(static_cast<uint32_t>(changed.size()));
                change.U32(static_cast<uint32_t>(mask.size())).U32(static_cast<uint32_t>(mask.size()));
                change.Bytes(pixels).Bytes(mask);
            }
            chunks.push_back(Chunk{2, 2, change.Data()});
        }
        previous = picture;
    }
    while (second < spec.soundSeconds) {
        chunks.push_back(Chunk{3, 0, BuiltFilmSound(second, 0)});
        chunks.push_back(Chunk{4, 0, BuiltFilmSound(second, 1)});
        ++second;
    }

    LeWriter w;
    const uint32_t count = static_cast<uint32_t>(chunks.size());
    const uint32_t sound = 2u * static_cast<uint32_t>(spec.soundSeconds);
    w.U32(1).U32(0).U32(static_cast<uint32_t>(spec.width)).U32(static_cast<uint32_t>(spec.height));
    w.U32(count).U32(sound).U32(count).U32(static_cast<uint32_t>(spec.frameRate));
    w.U32(spec.halfWidth ? 1 : 0).U32(sound > 0 ? 1 : 0).U32(0).U32(0);
    uint32_t offset = 0;
    for (const Chunk& c : chunks) {
        w.U32(c.kind).U32(c.encoding).U32(static_cast<uint32_t>(c.payload.size())).U32(offset);
        offset += static_cast<uint32_t>(c.payload.size());
    }
    if (w.Size() % 2048 != 0)
        w.Fill(2048 - w.Size() % 2048, 0);
    for (const Chunk& c : chunks)
        w.Bytes(c.payload);
    return w.Data();
}

} // namespace fixturegen
