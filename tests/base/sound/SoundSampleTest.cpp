/*
 * Tests SoundSample: loading and saving .pcm records, the constructors, padding and sign flipping,
 * raw files, and WaveSound's splitting of WAV files into one sample per channel. PcmRecord builds
 * a header of three 32-bit sizes, a zero byte and a zero 16-bit field, then pan code, rate, volume
 * and priority, followed by the data. Loading converts the pan code to a pan and flips the sign of
 * the data; saving reverses both.
 */
#include "base/sound/SoundSample.h"

#include "base/files/File.h"
#include "base/memory/MemoryManager.h"
#include "platform/dpmi/DpmiHost.h"
#include "tests/support/MachineTest.h"
#include "tools/fixturegen/LeWriter.h"

#include <vector>

using testsupport::ScratchDirectory;

namespace {

// A .pcm record as the system writes it.
fixturegen::LeWriter PcmRecord(std::uint32_t size, std::uint32_t loopStart, std::uint32_t loopEnd, std::int32_t panCode,
                               std::uint32_t rate, std::int32_t volume, std::int32_t priority,
                               const std::vector<std::uint8_t>& data)
{
    fixturegen::LeWriter w;
    // 31 header bytes come before the data.
    w.U32(size).U32(loopStart).U32(loopEnd).U8(0).U16(0).I32(panCode).U32(rate).I32(volume).I32(priority).Bytes(data);
    return w;
}

class SoundSampleTest : public testsupport::MachineTest {
};

TEST_F(SoundSampleTest, ReadMapsPanCodesAndSignsTheData)
{
    struct Case {
        std::int32_t code;
        std::int32_t pan;
    };
    // -63 and 63 map to the ends 0 and 128. The other codes pin down the mapping's remaining
    // results: 0, 10 and ±64 all give the centre 64, and 100 gives 164.
    const Case cases[] = {{-63, 0}, {63, 128}, {100, 164}, {10, 64}, {0, 64}, {-64, 64}, {64, 64}};
    for (const Case& c : cases) {
        ASSERT_TRUE(PcmRecord(4, 0, 4, c.code, 11025, 100, -3, {0x80, 0x00, 0xFF, 0x7F}).SaveTo("s.pcm"));
        SoundSample s;
        ASSERT_EQ(s.Load("s.pcm"), 1);
        EXPECT_EQ(s.Pan(), c.pan) << c.code;
        EXPECT_EQ(s.Size(), 4u);
        EXPECT_EQ(s.LoopStart(), 0u);
        EXPECT_EQ(s.LoopEnd(), 4u);
        EXPECT_EQ(s.Rate(), 11025u);
        EXPECT_EQ(s.Volume(), 100);
        EXPECT_EQ(s.Priority(), -3);
        const std::int8_t* d = s.Data();
        EXPECT_EQ(d[0], 0);    // 80h is silence
        EXPECT_EQ(d[1], -128);
        EXPECT_EQ(d[2], 127);
        // Each byte has its top bit flipped: 0x00 becomes 0x80 (-128), 0xFF becomes 0x7F (127),
        // 0x7F becomes 0xFF (-1).
        EXPECT_EQ(d[3], -1);
        // Loaded data is locked through the DPMI host.
        EXPECT_TRUE(platform::DpmiHost::Instance().LockedRegionCount() > 0);
    }
}

TEST_F(SoundSampleTest, WriteIsTheInverseOfRead)
{
    // Code 10 is left out because it and 0 both read as pan 64, so both cannot be written back to
    // their own code.
    for (std::int32_t code : {-63, 63, 100, 0}) {
        const fixturegen::LeWriter w = PcmRecord(5, 1, 3, code, 22050, 127, 7, {0x80, 0x01, 0xFE, 0x40, 0xC0});
        ASSERT_TRUE(w.SaveTo("in.pcm"));
        SoundSample s;
        ASSERT_EQ(s.Load("in.pcm"), 1);
        ASSERT_EQ(s.Save("out.pcm"), 1);
        // Saving flips the sign back, so the bytes match the input exactly.
        EXPECT_EQ(ScratchDirectory::ReadBytes("out.pcm"), w.Data()) << code;
    }
}

TEST_F(SoundSampleTest, SizesAreBoundedByTheFile)
{
    // Starting with two bytes makes it visible that a failed load leaves the sample unchanged.
    SoundSample s(std::vector<std::uint8_t>{1, 2}.data(), 2, 0, 0);
    // The size claims more data than the file holds.
    ASSERT_TRUE(PcmRecord(1000000, 0, 0, 0, 22050, 64, 0, {1, 2, 3}).SaveTo("big.pcm"));
    // The header claims 1,000,000 bytes, but only 3 follow.
    EXPECT_EQ(s.Load("big.pcm"), 0);
    EXPECT_EQ(s.Size(), 2u) << "the sample is left as it was";
    // The largest 32-bit size, with no data at all, must also be refused.
    ASSERT_TRUE(PcmRecord(0xFFFFFFFFu, 0, 0, 0, 22050, 64, 0, {}).SaveTo("huge.pcm"));
    EXPECT_EQ(s.Load("huge.pcm"), 0);
    // A header cut short.
    fixturegen::LeWriter cut;
    // Only 13 of the 31 header bytes.
    cut.U32(0).U32(0).U32(0).U8(0);
    ASSERT_TRUE(cut.SaveTo("cut.pcm"));
    EXPECT_EQ(s.Load("cut.pcm"), 0);
    // An empty sample is fine.
    ASSERT_TRUE(PcmRecord(0, 0, 0, 0, 8000, 64, 0, {}).SaveTo("empty.pcm"));
    EXPECT_EQ(s.Load("empty.pcm"), 1);
    EXPECT_EQ(s.Size(), 0u);
}

TEST_F(SoundSampleTest, ConstructorsAndDataOperations)
{
    SoundSample empty;
    EXPECT_EQ(empty.Data(), nullptr);
    EXPECT_EQ(empty.Rate(), 22050u);
    EXPECT_EQ(empty.Pan(), 64);
    // The defaults when built with no data: no buffer, rate 22,050, centre pan, volume 0.
    EXPECT_EQ(empty.Volume(), 0);

    const std::uint8_t bytes[] = {1, 2, 3, 4, 5};
    SoundSample fromBytes(bytes, 5, 0, 5);
    // Built from bytes, the volume is 64.
    EXPECT_EQ(fromBytes.Volume(), 64);
    EXPECT_EQ(fromBytes.Data()[4], 5);

    SoundSample block(6);
    EXPECT_EQ(block.Volume(), 127);
    // A sized block sets both loop points to its size, has volume 127, and is zero-filled.
    EXPECT_EQ(block.LoopStart(), 6u);
    EXPECT_EQ(block.LoopEnd(), 6u);
    EXPECT_EQ(block.Data()[5], 0);

    const std::int32_t before = MemoryManager::Instance().Current();
    fromBytes.PadData(4);
    // Padding to a multiple of 4 rounds the 5-byte buffer up to 8 zero-filled bytes, while Size
    // stays 5.
    EXPECT_EQ(fromBytes.Size(), 5u);
    EXPECT_EQ(MemoryManager::BlockSize(fromBytes.Data()) >= 8, true);
    EXPECT_EQ(fromBytes.Data()[4], 5);
    EXPECT_EQ(fromBytes.Data()[5], 0);
    EXPECT_EQ(fromBytes.Data()[7], 0);
    fromBytes.PadData(0); // nothing, no division by zero
    EXPECT_EQ(fromBytes.Size(), 5u);
    EXPECT_GE(MemoryManager::Instance().Current(), before);

    fromBytes.FlipSign();
    // Data[0] was 1, so flipping the top bit gives 0x81.
    EXPECT_EQ(static_cast<std::uint8_t>(fromBytes.Data()[0]), 0x81);
}

TEST_F(SoundSampleTest, RawSampleAndWaveFiles)
{
    ScratchDirectory::WriteBytes("raw.bin", {0x10, 0x20, 0x30});
    // The whole file becomes the data, with no loop (loop end 0).
    auto raw = LoadRawSample("raw.bin");
    EXPECT_EQ(raw->Size(), 3u);
    EXPECT_EQ(raw->Data()[2], 0x30);
    EXPECT_EQ(raw->LoopEnd(), 0u);

    auto wave = [](std::uint16_t channels, std::uint32_t formatSize, const std::vector<std::uint8_t>& data,
                   std::uint32_t declared) {
        fixturegen::LeWriter w;
        // The RIFF size is 36 plus the declared data size, and the fmt chunk length is formatSize.
        w.Bytes("RIFF").U32(36 + declared).Bytes("WAVE").Bytes("fmt ").U32(formatSize);
        w.U16(1).U16(channels).U32(0x12B11).U32(11025 * channels).U16(channels).U16(8);
        // Zeros fill the fmt chunk past its 16 standard bytes.
        w.Fill(formatSize - 16, 0);
        w.Bytes("data").U32(declared).Bytes(data);
        return w;
    };
    // Interleaved bytes 1 to 6 split into a left sample 1, 3, 5 and a right sample 2, 4, 6.
    ASSERT_TRUE(wave(2, 18, {1, 2, 3, 4, 5, 6}, 6).SaveTo("st.wav"));
    WaveSound stereo("st.wav");
    ASSERT_EQ(stereo.Count(), 2);
    EXPECT_EQ(stereo.Sample(0)->Size(), 3u);
    EXPECT_EQ(stereo.Sample(0)->Data()[1], 3);
    EXPECT_EQ(stereo.Sample(1)->Data()[2], 6);
    EXPECT_EQ(stereo.Sample(0)->Rate(), 0x2B11u) << "the rate's low 16 bits";

    ASSERT_TRUE(wave(1, 16, {9, 8, 7}, 3).SaveTo("mono.wav"));
    WaveSound mono("mono.wav");
    ASSERT_EQ(mono.Count(), 1);
    EXPECT_EQ(mono.Sample(0)->Size(), 3u);

    // 300 bytes are declared but only 3 are present, so no sample is made.
    ASSERT_TRUE(wave(1, 16, {9, 8, 7}, 300).SaveTo("short.wav"));
    WaveSound shortFile("short.wav");
    EXPECT_EQ(shortFile.Count(), 0);
}

} // namespace
