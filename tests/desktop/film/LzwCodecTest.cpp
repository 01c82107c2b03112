// The film's LZW code: blocks checked against streams built code by code
// with the generator's own bit packer and against a plain reference reader
// of the code rules, the widening and clearing points, and malformed
// streams, which are rejected without a write past the output.
#include "desktop/film/LzwCodec.h"

#include "tests/desktop/film/FilmTest.h"
#include "tools/fixturegen/FilmFixtures.h"
#include "tools/fixturegen/LeWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace filmtest;
using fixturegen::CodePacker;

using Bytes = std::vector<std::uint8_t>;

class LzwCodecTest : public FilmTest {};

// A block of the codes at the given widths (0: the width of the last one),
// padded after codes 0, 1 and 2 as the format requires.
Bytes Block(std::uint32_t rawLength, const std::vector<std::pair<std::uint32_t, int>>& codes)
{
    CodePacker packer;
    for (const auto& [code, width] : codes) {
        packer.Put(code, width);
        if (code <= 2)
            packer.Align();
    }
    fixturegen::LeWriter w;
    w.U32(static_cast<std::uint32_t>(8 + packer.Bytes().size() - 16)).U32(rawLength).Bytes(packer.Bytes());
    return w.Data();
}

Bytes Encode(LzwCodec& codec, const Bytes& run)
{
    return ToVector(*codec.Encode(run.data(), static_cast<std::uint32_t>(run.size())));
}

// The reference reader: reads the codes bit by bit and keeps every string
// whole, from the rules alone. Records where the stream widened and cleared.
struct Reference {
    Bytes output;
    std::vector<std::pair<int, std::uint32_t>> widened; // (width before, next dictionary code)
    std::vector<std::uint32_t> clearedAt;               // next dictionary code when cleared
    std::vector<std::uint32_t> firstCodesAfterClear;
    bool ended = false;
};

Reference ReadReference(const Bytes& block)
{
    Reference r;
    std::size_t bit = 64;
    auto read = [&](int width, std::uint32_t& code) {
        if (bit + width > 8 * block.size())
            return false;
        code = 0;
        for (int i = 0; i < width; ++i, ++bit)
            code = code << 1 | ((block[bit / 8] >> (7 - bit % 8)) & 1u);
        return true;
    };
    int width = 9;
    std::vector<Bytes> strings(259);
    for (int b = 0; b < 256; ++b)
        strings[b + 3] = Bytes{static_cast<std::uint8_t>(b)};
    bool first = true;
    Bytes previous;
    std::uint32_t code;
    while (read(width, code)) {
        if (code == 0 || code == 1) {
            bit = (bit + 7) / 8 * 8;
            if (code == 0 && width < 15) {
                r.widened.emplace_back(width, static_cast<std::uint32_t>(strings.size()));
                ++width;
            } else {
                r.clearedAt.push_back(static_cast<std::uint32_t>(strings.size()));
                strings.resize(259);
                width = 9;
                first = true;
            }
            continue;
        }
        if (code == 2) {
            r.ended = true;
            break;
        }
        if (first) {
            if (!r.clearedAt.empty() && r.firstCodesAfterClear.size() < r.clearedAt.size())
                r.firstCodesAfterClear.push_back(code);
            previous = strings.at(code);
            r.output.insert(r.output.end(), previous.begin(), previous.end());
            first = false;
            continue;
        }
        Bytes current;
        if (code < strings.size()) {
            current = strings[code];
        } else {
            current = previous;
            current.push_back(previous[0]);
        }
        Bytes made = previous;
        made.push_back(current[0]);
        strings.push_back(made);
        r.output.insert(r.output.end(), current.begin(), current.end());
        previous = current;
    }
    return r;
}

// Pseudo-random bytes of the system's generator: few repeats, so codes are
// made fast.
Bytes Noise(std::size_t n, std::uint32_t seed)
{
    Bytes bytes(n);
    for (auto& b : bytes) {
        seed = seed * 1103515245u + 12345u;
        b = static_cast<std::uint8_t>(seed >> 16);
    }
    return bytes;
}

TEST_F(LzwCodecTest, EncodesTheHandBuiltKeyFrameCodeForCode)
{
    const fixturegen::HandBuiltFilm film = fixturegen::MakeHandBuiltFilm();
    const Bytes expected(film.bytes.begin() + film.keyOffset, film.bytes.begin() + film.keyOffset + film.keySize);
    LzwCodec codec;
    EXPECT_EQ(Encode(codec, film.keyFrame.pixels), expected);
    Bytes out(16, 0xEE);
    std::uint32_t produced = 0;
    ASSERT_TRUE(codec.Decode(expected.data(), static_cast<std::uint32_t>(expected.size()), out.data(), 16, &produced));
    EXPECT_EQ(produced, 16u);
    EXPECT_EQ(out, film.keyFrame.pixels);
}

TEST_F(LzwCodecTest, FirstStringIsCode259AndTheSecondCodeMayBeTheNextFreeOne)
{
    LzwCodec codec;
    const struct {
        Bytes run;
        std::vector<std::pair<std::uint32_t, int>> codes;
    } cases[] = {
        // A B A B: 259 = A B is made with the second code and sent third.
        {{'A', 'B', 'A', 'B'}, {{'A' + 3, 9}, {'B' + 3, 9}, {259, 9}, {2, 9}}},
        // x x x: the second code, 259, is the string being made (x x).
        {{'x', 'x', 'x'}, {{'x' + 3, 9}, {259, 9}, {2, 9}}},
        // One byte: its code and the end.
        {{0}, {{3, 9}, {2, 9}}},
        {{255, 255}, {{258, 9}, {258, 9}, {2, 9}}},
    };
    for (const auto& c : cases) {
        const Bytes block = Block(static_cast<std::uint32_t>(c.run.size()), c.codes);
        EXPECT_EQ(Encode(codec, c.run), block);
        Bytes out(c.run.size());
        ASSERT_TRUE(codec.Decode(block.data(), static_cast<std::uint32_t>(block.size()), out.data(),
                                 static_cast<std::uint32_t>(out.size())));
        EXPECT_EQ(out, c.run);
    }
}

TEST_F(LzwCodecTest, EmptyRunIsTheHeadAloneAndDecodesToNothing)
{
    LzwCodec codec;
    const Bytes block = Encode(codec, {});
    EXPECT_EQ(block, (Bytes{0xF8, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}));
    std::uint8_t untouched = 0x5A;
    EXPECT_TRUE(codec.Decode(block.data(), 8, &untouched, 1));
    EXPECT_EQ(untouched, 0x5A);
}

// Widening after codes 511, 1023, 2047, 4095, 8191 and 16383 are made, the
// clear at width 15 right after 32767 is made, and a byte code at width 9
// after it: the reader, one string behind the writer, sees each widen when
// its next code is 2^width - 1 and the clear when it is 32767.
TEST_F(LzwCodecTest, WidensAndClearsWhereTheWriterRulesSay)
{
    const Bytes run = Noise(150000, 7);
    LzwCodec codec;
    const Bytes block = Encode(codec, run);
    const Reference r = ReadReference(block);
    ASSERT_TRUE(r.ended);
    EXPECT_EQ(r.output, run);
    ASSERT_GE(r.clearedAt.size(), 2u);
    const std::vector<std::pair<int, std::uint32_t>> oneRound = {{9, 511},   {10, 1023}, {11, 2047},
                                                                 {12, 4095}, {13, 8191}, {14, 16383}};
    for (std::size_t round = 0; round < 2; ++round)
        for (std::size_t i = 0; i < oneRound.size(); ++i)
            EXPECT_EQ(r.widened.at(round * 6 + i), oneRound[i]) << "round " << round << " widen " << i;
    for (std::size_t i = 0; i < r.clearedAt.size(); ++i) {
        EXPECT_EQ(r.clearedAt[i], 32767u);
        EXPECT_GE(r.firstCodesAfterClear.at(i), 3u);
        EXPECT_LE(r.firstCodesAfterClear.at(i), 258u);
    }
    Bytes out(run.size());
    std::uint32_t produced = 0;
    ASSERT_TRUE(codec.Decode(block.data(), static_cast<std::uint32_t>(block.size()), out.data(),
                             static_cast<std::uint32_t>(out.size()), &produced));
    EXPECT_EQ(produced, run.size());
    EXPECT_EQ(out, run);
}

TEST_F(LzwCodecTest, LongRunsOfOneByteRoundTrip)
{
    // Strings growing by one byte each: long chains and the self-referring
    // code again and again.
    LzwCodec codec;
    for (std::size_t n : {1u, 2u, 3u, 640u * 480u}) {
        const Bytes run(n, 0x42);
        const Bytes block = Encode(codec, run);
        EXPECT_EQ(ReadReference(block).output, run);
        Bytes out(n);
        ASSERT_TRUE(codec.Decode(block.data(), static_cast<std::uint32_t>(block.size()), out.data(),
                                 static_cast<std::uint32_t>(n)));
        EXPECT_EQ(out, run);
    }
}

// Code 0 at width 15 is taken as a clear: the stream cannot widen past 15
// bits.
TEST_F(LzwCodecTest, WidenAtWidth15ActsAsClear)
{
    const Bytes block = Block(2, {{'A' + 3, 9}, {0, 9}, {0, 10}, {0, 11}, {0, 12}, {0, 13}, {0, 14}, {0, 15},
                                  {'B' + 3, 9}, {2, 9}});
    LzwCodec codec;
    Bytes out(2);
    ASSERT_TRUE(codec.Decode(block.data(), static_cast<std::uint32_t>(block.size()), out.data(), 2));
    EXPECT_EQ(out, (Bytes{'A', 'B'}));
}

TEST_F(LzwCodecTest, RejectsMalformedStreamsWithoutWritingPastTheOutput)
{
    const struct {
        const char* what;
        Bytes block;
        std::uint32_t room;
    } cases[] = {
        {"a code above the next free one", Block(3, {{'A' + 3, 9}, {260, 9}, {2, 9}}), 3},
        {"a dictionary code first", Block(2, {{259, 9}, {2, 9}}), 2},
        {"the end code first", Block(2, {{2, 9}}), 2},
        {"a widen code first", Block(2, {{0, 9}, {'A' + 3, 10}, {2, 10}}), 2},
        {"a dictionary code right after a clear", Block(3, {{'A' + 3, 9}, {1, 9}, {259, 9}, {2, 9}}), 3},
        {"no end code", Block(2, {{'A' + 3, 9}, {'B' + 3, 9}}), 2},
        {"more bytes than rawLength", Block(1, {{'A' + 3, 9}, {'B' + 3, 9}, {2, 9}}), 8},
        {"more bytes than the destination", Block(3, {{'A' + 3, 9}, {'B' + 3, 9}, {'C' + 3, 9}, {2, 9}}), 2},
        {"a string longer than the room", Block(3, {{'A' + 3, 9}, {259, 9}, {2, 9}}), 2},
        {"a head cut short", Bytes{1, 0, 0, 0, 5, 0, 0}, 8},
        {"a head without a stream", Bytes{0xF8, 0xFF, 0xFF, 0xFF, 5, 0, 0, 0}, 8},
    };
    LzwCodec codec;
    for (const auto& c : cases) {
        // The output lies inside a larger buffer whose guard bytes must stay.
        Bytes buffer(c.room + 16, 0xEE);
        EXPECT_FALSE(codec.Decode(c.block.data(), static_cast<std::uint32_t>(c.block.size()), buffer.data() + 8,
                                  c.room))
            << c.what;
        for (std::size_t i = 0; i < 8; ++i) {
            EXPECT_EQ(buffer[i], 0xEE) << c.what;
            EXPECT_EQ(buffer[buffer.size() - 1 - i], 0xEE) << c.what;
        }
    }
}

// A stream at width 15 that never clears would make more strings than the
// dictionary holds; it is rejected when the dictionary is full.
TEST_F(LzwCodecTest, RejectsAStreamThatOverflowsTheDictionary)
{
    std::vector<std::pair<std::uint32_t, int>> codes = {{'A' + 3, 9}};
    for (int w = 9; w < 15; ++w)
        codes.emplace_back(0, w);
    for (int i = 0; i < 35023; ++i)
        codes.emplace_back(3 + i % 256, 15);
    codes.emplace_back(2, 15);
    const Bytes block = Block(40000, codes);
    LzwCodec codec;
    Bytes out(40000);
    std::uint32_t produced = 0;
    EXPECT_FALSE(codec.Decode(block.data(), static_cast<std::uint32_t>(block.size()), out.data(), 40000, &produced));
    EXPECT_EQ(produced, static_cast<std::uint32_t>(35023 - 259 + 1));
}

TEST_F(LzwCodecTest, DecodeToArrayChecksTheLimitBeforeAllocating)
{
    LzwCodec codec;
    const Bytes run = Noise(1000, 3);
    const Bytes block = Encode(codec, run);
    ByteArray array;
    EXPECT_FALSE(codec.DecodeToArray(block.data(), static_cast<std::uint32_t>(block.size()), array, 999));
    EXPECT_EQ(array.Size(), 0u);
    ASSERT_TRUE(codec.DecodeToArray(block.data(), static_cast<std::uint32_t>(block.size()), array, 1000));
    EXPECT_EQ(ToVector(array), run);
}

TEST_F(LzwCodecTest, TheSharedDictionaryLivesWithTheCodecs)
{
    EXPECT_EQ(LzwCodec::LiveCount(), 0);
    EXPECT_FALSE(LzwCodec::DictionaryAllocated());
    {
        LzwCodec first;
        EXPECT_EQ(LzwCodec::State(), LzwCodec::StateDecoding);
        {
            LzwCodec second;
            EXPECT_EQ(LzwCodec::LiveCount(), 2);
            second.Encode(Bytes{1, 2, 3}.data(), 3);
            EXPECT_EQ(LzwCodec::State(), LzwCodec::StateEncoding);
            EXPECT_EQ(second.NextCode(), 261);
        }
        EXPECT_TRUE(LzwCodec::DictionaryAllocated());
        const Bytes block = Encode(first, {9, 9, 9, 9});
        Bytes out(4);
        ASSERT_TRUE(first.Decode(block.data(), static_cast<std::uint32_t>(block.size()), out.data(), 4));
        EXPECT_EQ(LzwCodec::State(), LzwCodec::StateDecoding);
        EXPECT_EQ(out, (Bytes{9, 9, 9, 9}));
    }
    EXPECT_EQ(LzwCodec::LiveCount(), 0);
    EXPECT_FALSE(LzwCodec::DictionaryAllocated());
}

} // namespace
