// The two picture coders: whole frames and changes, against the hand-built
// film's payloads, the choices between coded and raw blocks, pictures whose
// size is no multiple of 8 or 32, and change payloads that must be refused.
#include "desktop/film/DeltaFrameCoder.h"
#include "desktop/film/FrameSet.h"
#include "desktop/film/FullFrameCoder.h"

#include "tests/desktop/film/FilmTest.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace filmtest;
using Bytes = std::vector<std::uint8_t>;

// Adds nothing to FilmTest, so each test here runs inside the display fixture: a scratch
// directory, the memory manager, and cleared resource libraries.
class FrameCoderTest : public FilmTest {};

// Two linked sets: the previous frame goes into one, the new into the other.
struct SetPair {
    // The links are made in the body, after both members exist, so each set holds the address of
    // its partner inside this same pair.
    SetPair(std::uint32_t w, std::uint32_t h) : previous(w, h), current(w, h)
    {
        previous.SetOther(&current);
        current.SetOther(&previous);
    }
    // The two pictures live only for this call. The before picture goes into previous and the
    // after picture into current.
    void Load(const Picture8& before, const Picture8& after)
    {
        Picture a(before), b(after);
        previous.Load(a.GetCanvas());
        current.Load(b.GetCanvas());
    }
    FrameSet previous, current;
};

// pixels should hold w * h bytes. Picture copies pixels.size() bytes into a buffer of exactly w *
// h.
Picture8 Make(std::int32_t w, std::int32_t h, const Bytes& pixels)
{
    Picture8 p;
    p.width = w;
    p.height = h;
    p.pixels = pixels;
    return p;
}

TEST_F(FrameCoderTest, CodesTheHandBuiltFilmsPayloads)
{
    const fixturegen::HandBuiltFilm film = fixturegen::MakeHandBuiltFilm();
    // The key and change payloads are sliced out of the hand-built film at their recorded offsets
    // and sizes.
    const Bytes key(film.bytes.begin() + film.keyOffset, film.bytes.begin() + film.keyOffset + film.keySize);
    const Bytes change(film.bytes.begin() + film.changeOffset,
                       film.bytes.begin() + film.changeOffset + film.changeSize);
    SetPair sets(8, 2);
    // The key frame is loaded as previous and the change frame as current. Full coding encodes
    // previous alone, and change coding encodes current against it.
    sets.Load(film.keyFrame, film.changeFrame);
    FullFrameCoder full(8, 2);
    DeltaFrameCoder delta(8, 2);
    full.Encode(sets.previous);
    EXPECT_EQ(ToVector(*full.Output()), key);
    EXPECT_FLOAT_EQ(full.Ratio(), 20.0f / 16.0f);
    delta.Encode(sets.current);
    EXPECT_EQ(ToVector(*delta.Output()), change);
    // Ratio is payload bytes over pixels, as the block test below checks. Here 2.0 over 8 x 2 = 16
    // pixels means a 32-byte change payload.
    EXPECT_FLOAT_EQ(delta.Ratio(), 2.0f);
    // The changed-pixel canvas holds the new values where they changed.
    Bytes changed(16);
    std::memcpy(changed.data(), sets.current.Changed().Origin(), 16);
    EXPECT_EQ(changed, (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 7, 7, 7, 7, 7, 7, 0, 0}));

    // The 0x99 fill would show any pixel the whole-frame decode left unwritten. The change decode
    // must come second, because it applies only the changed pixels to the key frame already in the
    // canvas.
    Picture frame(8, 2, 0x99);
    ASSERT_TRUE(full.Decode(key.data(), static_cast<std::uint32_t>(key.size()), frame.GetCanvas()));
    EXPECT_EQ(frame.Pixels(), film.keyFrame.pixels);
    ASSERT_TRUE(delta.Decode(change.data(), static_cast<std::uint32_t>(change.size()), frame.GetCanvas()));
    EXPECT_EQ(frame.Pixels(), film.changeFrame.pixels);
}

TEST_F(FrameCoderTest, AnUnchangedFrameIsTheHeadAlone)
{
    // 13 x 5 = 65 pixels, which is no multiple of 8.
    const Picture8 p = fixturegen::MakePicture8(13, 5, 4, false);
    SetPair sets(13, 5);
    sets.Load(p, p);
    DeltaFrameCoder delta(13, 5);
    delta.Encode(sets.current);
    // With nothing changed, all four head words are 0, including the mask length, and no blocks
    // follow.
    EXPECT_EQ(ToVector(*delta.Output()), Bytes(16, 0));
    // pixelCount 0 leaves the picture alone, whatever follows the head.
    Picture frame(p);
    Bytes payload(40, 0xAB);
    std::fill(payload.begin(), payload.begin() + 16, 0);
    // For 65 pixels the mask length is (65 + 7) / 8 + 1 = 10. The two stored lengths of 12 fill
    // the 24 bytes of 0xAB after the head. The sizes agree, so the picture is kept only because
    // pixelCount is 0.
    PutLe32(payload, 0, 12);
    PutLe32(payload, 8, 12);
    PutLe32(payload, 12, 10);
    EXPECT_TRUE(delta.Decode(payload.data(), 40, frame.GetCanvas()));
    EXPECT_EQ(frame.Pixels(), p.pixels);
}

// Which blocks are stored coded and which raw, for pictures of 9 and 21
// pixels (no multiple of 8) and 1000 pixels, decoded back each time. Raw
// pixels count as the whole picture.
TEST_F(FrameCoderTest, StoresEachBlockCodedOnlyWhenThatIsShorter)
{
    const struct {
        const char* what;
        std::int32_t w, h;
        Picture8 before, after;
        bool pixelsCoded, maskCoded;
        std::uint32_t pixelCount;
    } cases[] = {
        {"one pixel of 9: both raw", 3, 3, Make(3, 3, Bytes(9, 1)),
         Make(3, 3, [] { Bytes b(9, 1); b[8] = 9; return b; }()), false, false, 9},
        {"one pixel of 21: coded pixels, raw mask", 7, 3, Make(7, 3, Bytes(21, 1)),
         Make(7, 3, [] { Bytes b(21, 1); b[20] = 9; return b; }()), true, false, 1},
        {"everything new of 1000: raw pixels, coded mask", 40, 25, fixturegen::MakePicture8(40, 25, 1, false),
         fixturegen::MakePicture8(40, 25, 2, false), false, true, 1000},
        {"a block of 1000: both coded", 40, 25, Make(40, 25, Bytes(1000, 5)),
         Make(40, 25, [] { Bytes b(1000, 5); for (int i = 200; i < 400; ++i) b[i] = 6; return b; }()), true, true,
         200},
    };
    // Head layout, as read here: stored pixel-block length at 0, changed-pixel count at 4, stored
    // mask length at 8, and raw mask length at 12.
    for (const auto& c : cases) {
        const auto w = static_cast<std::uint32_t>(c.w), h = static_cast<std::uint32_t>(c.h);
        SetPair sets(w, h);
        sets.Load(c.before, c.after);
        DeltaFrameCoder delta(w, h);
        delta.Encode(sets.current);
        const Bytes payload = ToVector(*delta.Output());
        const std::uint32_t n = w * h;
        // One bit per pixel, rounded up to whole bytes, plus one terminator byte. For example, 9
        // pixels give 2 + 1 = 3, 21 give 4, and 1000 give 126.
        const std::uint32_t maskLength = (n + 7) / 8 + 1;
        EXPECT_EQ(Le32(&payload[4]), c.pixelCount) << c.what;
        // A block counts as coded when its stored length is below its raw length. That raw length
        // is n for pixels and maskLength for the mask.
        EXPECT_EQ(Le32(&payload[0]) < n, c.pixelsCoded) << c.what;
        if (!c.pixelsCoded) {
            // A raw pixel block always takes n bytes, whatever the count of changed pixels.
            EXPECT_EQ(Le32(&payload[0]), n) << c.what;
        }
        EXPECT_EQ(Le32(&payload[8]) < maskLength, c.maskCoded) << c.what;
        EXPECT_EQ(Le32(&payload[12]), maskLength) << c.what;
        // The payload is exactly the 16-byte head followed by both stored blocks.
        EXPECT_EQ(payload.size(), 16 + Le32(&payload[0]) + Le32(&payload[8])) << c.what;
        EXPECT_EQ(delta.Ratio(), static_cast<float>(payload.size()) / static_cast<float>(n)) << c.what;
        // Decoding starts from the before picture, since only changed pixels are written.
        Picture frame(c.before);
        ASSERT_TRUE(delta.Decode(payload.data(), static_cast<std::uint32_t>(payload.size()), frame.GetCanvas()))
            << c.what;
        EXPECT_EQ(frame.Pixels(), c.after.pixels) << c.what;
    }
}

// A picture of 3 x 3 changed in its first and last pixel: raw blocks; the
// mask has the bit of pixel 8 (bit 7 of byte 1) and its spare bits 0. With
// a spare bit set the payload is refused.
TEST_F(FrameCoderTest, TheMaskOfAnOddSizedPictureEndsWithSpareZeroBits)
{
    Bytes after(9, 1);
    after[0] = 4;
    after[8] = 9;
    SetPair sets(3, 3);
    sets.Load(Make(3, 3, Bytes(9, 1)), Make(3, 3, after));
    DeltaFrameCoder delta(3, 3);
    delta.Encode(sets.current);
    // 9 pixels give a raw mask of 3 bytes and a raw pixel block of 9.
    Bytes payload = ToVector(*delta.Output());
    ASSERT_EQ(Le32(&payload[0]), 9u);
    // A raw pixel block starts with the changed values in pixel order: 4 for pixel 0, then 9 for
    // pixel 8.
    EXPECT_EQ(Bytes(payload.begin() + 16, payload.begin() + 18), (Bytes{4, 9}));
    // The mask is read most significant bit first. Pixel 0 is bit 7 of byte 0 and pixel 8 is bit 7
    // of byte 1, giving 0x80 and 0x80, followed by the 0xFF terminator.
    EXPECT_EQ(Bytes(payload.begin() + 16 + 9, payload.end()), (Bytes{0x80, 0x80, 0xFF}));
    Picture frame(Make(3, 3, Bytes(9, 1)));
    ASSERT_TRUE(delta.Decode(payload.data(), static_cast<std::uint32_t>(payload.size()), frame.GetCanvas()));
    EXPECT_EQ(frame.Pixels(), after);
    // This sets bit 0 of byte 1, a spare bit that would stand for a sixteenth pixel.
    payload[16 + 9 + 1] = 0x81;
    Picture untouched(Make(3, 3, Bytes(9, 1)));
    // A refused payload must leave the canvas exactly as it was.
    EXPECT_FALSE(delta.Decode(payload.data(), static_cast<std::uint32_t>(payload.size()), untouched.GetCanvas()));
    EXPECT_EQ(untouched.Pixels(), Bytes(9, 1));
}

TEST_F(FrameCoderTest, RefusesMalformedChangePayloads)
{
    // A sound payload for a 40 x 25 picture: 200 pixels coded, mask coded.
    Bytes before(1000, 5), after(1000, 5);
    for (int i = 200; i < 400; ++i)
        after[i] = 6;
    SetPair sets(40, 25);
    sets.Load(Make(40, 25, before), Make(40, 25, after));
    DeltaFrameCoder delta(40, 25);
    delta.Encode(sets.current);
    const Bytes good = ToVector(*delta.Output());
    // The malformed cases below are built relative to these two stored lengths.
    const std::uint32_t pixelStored = Le32(&good[0]), maskStored = Le32(&good[8]);

    // The same change with both blocks raw.
    Bytes raw(16 + 1000 + 126, 0);
    PutLe32(raw, 0, 1000);
    PutLe32(raw, 4, 1000);
    PutLe32(raw, 8, 126);
    PutLe32(raw, 12, 126);
    for (int i = 0; i < 200; ++i)
        raw[16 + i] = 6;
    // Mask bytes 25 to 49 cover pixels 25 * 8 = 200 up to 50 * 8 - 1 = 399.
    for (int i = 25; i < 50; ++i)
        raw[16 + 1000 + i] = 0xFF;
    // The last mask byte is the 0xFF terminator.
    raw.back() = 0xFF;

    // Each helper takes its bytes by value, so every case starts from its own copy of good or raw.
    auto with = [](Bytes bytes, std::size_t at, std::uint32_t v) {
        PutLe32(bytes, at, v);
        return bytes;
    };
    auto cut = [](Bytes bytes, std::size_t n) {
        bytes.resize(n);
        return bytes;
    };
    auto flip = [](Bytes bytes, std::size_t at, std::uint8_t v) {
        bytes.at(at) = v;
        return bytes;
    };
    const struct {
        const char* what;
        Bytes payload;
    } cases[] = {
        {"a head cut short", cut(good, 15)},
        {"more changed pixels than the picture has", with(good, 4, 1001)},
        {"a mask length for another picture", with(good, 12, 127)},
        {"a pixel block past the payload", with(good, 0, pixelStored + 1000)},
        {"a mask block past the payload", with(good, 8, maskStored + 1)},
        {"the payload cut inside the mask block", cut(good, good.size() - 1)},
        {"raw pixels longer than the picture", with(with(raw, 0, 1001), 4, 1000)},
        {"a raw mask without its terminator", flip(raw, raw.size() - 1, 0x7F)},
        {"a raw mask with more bits than pixels", with(with(raw, 0, 200), 4, 200)},
        {"a corrupt pixel block", flip(good, 16 + 8, 0xFF)},
        {"a corrupt mask block", flip(good, 16 + pixelStored + 8, 0xFF)},
    };
    // Every malformed case is decoded onto a picture of 3, and every one must be refused with no
    // pixel written.
    for (const auto& c : cases) {
        Picture frame(40, 25, 3);
        EXPECT_FALSE(delta.Decode(c.payload.data(), static_cast<std::uint32_t>(c.payload.size()), frame.GetCanvas()))
            << c.what;
        EXPECT_EQ(frame.Pixels(), Bytes(1000, 3)) << c.what;
    }
    // The coded and raw forms of the same change must both turn the before picture into after.
    for (const Bytes* payload : std::vector<const Bytes*>{&good, &raw}) {
        Picture frame(40, 25, 5);
        ASSERT_TRUE(delta.Decode(payload->data(), static_cast<std::uint32_t>(payload->size()), frame.GetCanvas()));
        EXPECT_EQ(frame.Pixels(), after);
    }
}

TEST_F(FrameCoderTest, DecodingStopsAtThePictureAndTheCanvas)
{
    // A whole frame of 40 x 25 offered to a coder and a canvas of 40 x 24.
    const Picture8 p = fixturegen::MakePicture8(40, 25, 6, false);
    FrameSet set(40, 25);
    Picture source(p);
    set.Load(source.GetCanvas());
    FullFrameCoder big(40, 25);
    big.Encode(set);
    const Bytes payload = ToVector(*big.Output());
    FullFrameCoder small(40, 24);
    // The target has 25 rows, one more than the small coder's 24. The small coder refuses the
    // 25-row payload, and only the extra row is checked, which must keep its 0xEE.
    Picture target(40, 25, 0xEE);
    EXPECT_FALSE(small.Decode(payload.data(), static_cast<std::uint32_t>(payload.size()), target.GetCanvas()));
    const Bytes written = target.Pixels();
    const Bytes lastRow(written.end() - 40, written.end());
    EXPECT_EQ(lastRow, Bytes(40, 0xEE));
    Picture shortCanvas(40, 24, 0);
    // A coder of the right size still refuses a canvas one row short.
    EXPECT_FALSE(big.Decode(payload.data(), static_cast<std::uint32_t>(payload.size()), shortCanvas.GetCanvas()));
    Picture fits(40, 25, 0);
    // With coder, canvas and payload all at 40 x 25, the decode reproduces the source exactly.
    ASSERT_TRUE(big.Decode(payload.data(), static_cast<std::uint32_t>(payload.size()), fits.GetCanvas()));
    EXPECT_EQ(fits.Pixels(), p.pixels);
}

} // namespace
