// The video driver on the stand-in machine's display card: the mode table and
// search, the text-mode restore, every present and read-back routine against
// a plain per-pixel reference on linear and banked cards, the span-list
// present, dimming and screenshots.
#include "display/vesa/VideoDriver.h"

#include "base/files/File.h"
#include "display/canvas/Canvas.h"
#include "display/canvas/Palette.h"
#include "display/canvas/PixelBuffer.h"
#include "display/canvas/SpanRecordList.h"
#include "display/vesa/VesaBios.h"
#include "platform/video/CardProfiles.h"
#include "platform/machine/EngineStartup.h"
#include "platform/files/FileSystem.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/machine/Machine.h"
#include "platform/dpmi/Processor.h"
#include "platform/machine/ProgramExit.h"
#include "platform/video/VideoCard.h"
#include "tests/display/DisplayTest.h"
#include "tests/support/ExitCapture.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

using testsupport::TheMachine;

namespace {

// The system's generator (multiplier 1103515245, increment 12345).
struct Lcg {
    // The generator's whole state. Each run seeds it with a fixed value, so the same seed always
    // gives the same sequence of rectangles and pixels, and a failing case can be repeated.
    std::uint32_t state;
    int Next()
    {
        // Unsigned arithmetic wraps modulo 2^32, which is the modulus this generator expects.
        state = state * 1103515245u + 12345u;
        // Only bits 16 to 30 are kept, so every result lies in 0..32767.
        return static_cast<int>((state >> 16) & 0x7FFF);
    }
    // lo .. hi inclusive.
    int Range(int lo, int hi) { return lo + Next() % (hi - lo + 1); }
};

// Tests here build drivers through Start and leave TearDown to destroy them. Each test therefore
// begins from whatever DisplayTest sets up, with no driver left over from an earlier test.
class VideoDriverTest : public displaytest::DisplayTest {
protected:
    void TearDown() override
    {
        // The driver is destroyed before the BIOS layer is reset, so its destructor still sees the
        // state it was created with.
        VideoDriver::DestroyInstance();
        VesaBios::Reset();
        // One test installs its own interrupt 0x10 handler. This puts the card's entry back so
        // later tests reach the card directly.
        platform::Processor::Instance().SetService(0x10, platform::VideoCard::BiosEntry);
        DisplayTest::TearDown();
    }

    // A new driver on a card of the profile.
    static VideoDriver& Start(const platform::CardProfile& profile)
    {
        // Any earlier driver is ended, and the BIOS layer reset, before the profile changes. What
        // CreateInstance then learns (the VBE version, for example) comes from the newly selected
        // card.
        VideoDriver::DestroyInstance();
        VesaBios::Reset();
        TheMachine().Card().SelectProfile(profile);
        VideoDriver::CreateInstance();
        return VideoDriver::Instance();
    }

    // The card's raw memory. The tests treat byte 0 as the first byte of the first screen line and
    // step through lines by the driver's pitch.
    static std::uint8_t* Memory() { return TheMachine().Card().Memory(); }

    static int BiosMode()
    {
        // INT 10h with AH = 0Fh returns the current BIOS mode in AL.
        platform::DpmiRegisters regs;
        regs.SetAX(0x0F00);
        TheMachine().Interrupt(0x10, regs);
        // Bit 7 is masked off, so a mode set with its keep-memory bit still reads back as its
        // plain number.
        return regs.AL() & 0x7F;
    }
    static void SetBiosMode(int mode)
    {
        platform::DpmiRegisters regs;
        // For modes below 256 this leaves AH = 0, the BIOS set-mode function, with the mode number
        // in AL.
        regs.SetAX(static_cast<std::uint16_t>(mode));
        TheMachine().Interrupt(0x10, regs);
    }
};

// --- modes ----------------------------------------------------------------------

TEST_F(VideoDriverTest, ModeTableAndSearch)
{
    // The driver's own mode numbers with the resolution and depth each one must report. They run
    // from 2 to 14 without gaps.
    struct Row {
        int id, width, height, bits;
    };
    const Row rows[] = {{2, 640, 480, 8},    {3, 800, 600, 8},   {4, 1024, 768, 8}, {5, 1280, 1024, 8},
                        {6, 640, 480, 15},   {7, 640, 480, 16},  {8, 640, 400, 8},  {9, 640, 400, 15},
                        {10, 640, 400, 16},  {11, 800, 600, 15}, {12, 800, 600, 16}, {13, 1024, 768, 15},
                        {14, 1024, 768, 16}};
    // The Vbe2 profile offers every listed mode, so all thirteen must be available on it.
    VideoDriver& video = Start(platform::cards::Vbe2());
    EXPECT_EQ(video.VbeVersion(), 0x0200);
    for (const Row& r : rows) {
        int w = 0, h = 0, b = 0;
        // LookupMode is static and answers from the driver's table alone. It fills the three
        // outputs and returns 1 for a known id.
        ASSERT_EQ(VideoDriver::LookupMode(r.id, w, h, b), 1);
        EXPECT_EQ(w, r.width);
        EXPECT_EQ(h, r.height);
        EXPECT_EQ(b, r.bits);
        EXPECT_EQ(video.IsModeAvailable(r.id), 1) << r.id;
        VbeModeInfo info;
        ASSERT_EQ(video.GetModeInfo(r.id, info), 1);
        EXPECT_EQ(info.XResolution(), r.width);
        EXPECT_EQ(info.BitsPerPixel(), r.bits);
    }
    // Ids below 2 or above 14 are refused by every query. A failed SetMode leaves
    // CurrentDisplayMode at -1, which means no mode.
    for (int id : {-1, 0, 1, 15, 100}) {
        int w = 0, h = 0, b = 0;
        EXPECT_EQ(VideoDriver::LookupMode(id, w, h, b), 0);
        EXPECT_EQ(video.IsModeAvailable(id), 0);
        VbeModeInfo info;
        EXPECT_EQ(video.GetModeInfo(id, info), 0);
        EXPECT_EQ(video.SetMode(id, 1), 0);
        EXPECT_EQ(video.CurrentDisplayMode(), -1);
    }
    // No mode is 641 pixels wide, so the search answers -1.
    EXPECT_EQ(video.FindVbeMode(641, 480, 16), -1);
}

TEST_F(VideoDriverTest, FirstListedModeWinsAndReservedBitMakesFifteen)
{
    // The quirks card lists 640x480 at 16 bits twice: the first number is used.
    platform::CardProfile quirks = platform::cards::Quirks();
    // The loop picks the first listed mode that meets the driver's search rules: 640x480 at 16
    // bits, a reserved field not of size 1, supported and answering. The driver has to return that
    // same number.
    int first = -1;
    for (const platform::CardMode& m : quirks.modes)
        if (first < 0 && m.width == 640 && m.height == 480 && m.bitsPerPixel == 16 && m.reservedSize != 1 &&
            m.supported && m.answers)
            first = m.number;
    VideoDriver& video = Start(quirks);
    // The check comes after Start so that the assertion first confirms the quirks profile really
    // holds such a mode.
    ASSERT_GE(first, 0);
    EXPECT_EQ(video.FindVbeMode(640, 480, 16), first);
    ASSERT_EQ(video.SetMode(7, 1), 1);
    // SetMode(7) must program the card with the number the search returned, not with a later
    // duplicate.
    EXPECT_EQ(TheMachine().Card().Mode().vbeMode, first);

    // A "16-bit" mode with a 1-bit reserved field is a 15-bit mode.
    VideoDriver& other = Start(platform::cards::No16Bit());
    // On this card the 16-bit modes carry a 1-bit reserved field, so they count as 15-bit. Driver
    // mode 7 (640x480x16) is missing, while mode 6 (640x480x15) is present and reports 15 bits.
    EXPECT_EQ(other.IsModeAvailable(7), 0);
    EXPECT_EQ(other.IsModeAvailable(6), 1);
    EXPECT_EQ(other.SetMode(7, 1), 0);
    EXPECT_EQ(other.CurrentDisplayMode(), -1);
    ASSERT_EQ(other.SetMode(6, 1), 1);
    EXPECT_EQ(other.GetBitsPerPixel(), 15);

    // A card without VESA support reports version 0 and offers none of the driver's modes.
    VideoDriver& none = Start(platform::cards::NoVesa());
    EXPECT_EQ(none.VbeVersion(), 0);
    EXPECT_EQ(none.IsModeAvailable(7), 0);
}

TEST_F(VideoDriverTest, SetModeUsesTheLinearFrameBufferWhenOfferedAndKeepsMemoryOnRequest)
{
    VideoDriver& video = Start(platform::cards::Vbe2());
    // The second argument 1 asks for cleared memory. On a card that offers a linear frame buffer
    // the mode is set linear, and CurrentBank reads -1 because there is no window to select.
    ASSERT_EQ(video.SetMode(7, 1), 1);
    EXPECT_EQ(video.CurrentDisplayMode(), 7);
    EXPECT_TRUE(TheMachine().Card().Mode().linear);
    EXPECT_EQ(video.HasLinearFrameBuffer(), 1);
    EXPECT_EQ(video.CurrentBank(), -1);
    Memory()[1000] = 0x5A;
    ASSERT_EQ(video.SetMode(7, 0), 1); // memory kept
    EXPECT_EQ(Memory()[1000], 0x5A);
    ASSERT_EQ(video.SetMode(7, 1), 1); // cleared by the BIOS
    EXPECT_EQ(Memory()[1000], 0);

    // On the banked card the same kind of call leaves a window, and bank 0 is selected after the
    // mode set.
    VideoDriver& banked = Start(platform::cards::Banked64());
    ASSERT_EQ(banked.SetMode(2, 1), 1);
    EXPECT_FALSE(TheMachine().Card().Mode().linear);
    EXPECT_EQ(banked.HasLinearFrameBuffer(), 0);
    EXPECT_EQ(banked.CurrentBank(), 0);
    EXPECT_EQ(banked.GetWidth(), 640);
    EXPECT_EQ(banked.GetHeight(), 480);
    EXPECT_EQ(banked.GetBitsPerPixel(), 8);
}

// Mended: when the mode information of the mode found cannot be read, SetMode
// fails (it used to answer 1 without setting a mode).
TEST_F(VideoDriverTest, SetModeFailsWhenTheModeInformationCannotBeRead)
{
    // The handler is a captureless lambda, so the counters it shares with the test are static
    // rather than captured. Setting failFrom to 2^30 means no call fails until the test lowers it.
    static int infoCalls = 0;
    static int failFrom = 1 << 30;
    infoCalls = 0;
    platform::Processor::Instance().SetService(0x10, [](platform::DpmiRegisters& regs) {
        // 0x4F01 is the VBE function that returns mode information. The answer AX = 0x014F means
        // the function is supported but the call failed.
        if (regs.AX() == 0x4F01 && ++infoCalls >= failFrom) {
            regs.SetAX(0x014F);
            return;
        }
        // Every other call, and every mode-information call before failFrom, reaches the card as
        // usual.
        platform::VideoCard::BiosEntry(regs);
    });
    VideoDriver& video = Start(platform::cards::Vbe2());
    infoCalls = 0;
    ASSERT_EQ(video.IsModeAvailable(7), 1);
    // This counts the mode-information calls the search alone makes. With failFrom set one higher,
    // only the first such call after the search fails. For example, if the search makes 13 calls,
    // SetMode's 14th call is the one that fails.
    const int searchCalls = infoCalls;
    // The search succeeds; the read that follows it fails.
    infoCalls = 0;
    failFrom = searchCalls + 1;
    EXPECT_EQ(video.SetMode(7, 1), 0);
    EXPECT_EQ(video.CurrentDisplayMode(), -1);
    // The card still shows the text mode it started in, so the failed SetMode programmed nothing.
    EXPECT_TRUE(TheMachine().Card().Mode().text); // no mode was set
    failFrom = 1 << 30;
    EXPECT_EQ(video.SetMode(7, 1), 1);
    EXPECT_FALSE(TheMachine().Card().Mode().text);
}

TEST_F(VideoDriverTest, RestoreTextModeReturnsToTheStartModeOrToMode3)
{
    struct Case {
        int start;
        int restored;
    };
    // Each case gives the BIOS mode found when the driver is created and the mode it must return
    // to. 3 and 0x54 come back as themselves, while 0x13 and 0x01 both give mode 3.
    for (const Case c : {Case{3, 3}, Case{0x54, 0x54}, Case{0x13, 3}, Case{0x01, 3}}) {
        SCOPED_TRACE(c.start);
        // The driver is destroyed before the start mode is set, so the new driver records that
        // mode as the one to restore.
        VideoDriver::DestroyInstance();
        SetBiosMode(c.start);
        ASSERT_EQ(BiosMode(), c.start);
        VideoDriver::CreateInstance();
        VideoDriver& video = VideoDriver::Instance();
        // SavedBiosMode is read at creation, which is why CreateInstance follows SetBiosMode.
        EXPECT_EQ(video.SavedBiosMode(), c.start);
        ASSERT_EQ(video.SetMode(7, 1), 1);
        video.RestoreTextMode();
        EXPECT_EQ(BiosMode(), c.restored);
        // Already in that mode: no mode set at all.
        const int sets = TheMachine().Card().SetModeCount();
        video.RestoreTextMode();
        EXPECT_EQ(TheMachine().Card().SetModeCount(), sets);
        // The fatal paths reach it through the program exit's slot.
        ASSERT_EQ(video.SetMode(2, 1), 1);
        // ProgramExit::RestoreTextMode reaches the driver through the slot it registered. The
        // result must match the driver's own restore.
        platform::ProgramExit::RestoreTextMode();
        EXPECT_EQ(BiosMode(), c.restored);
        ASSERT_EQ(video.SetMode(7, 1), 1);
        // The destructor restores with the flag set ...
        VideoDriver::DestroyInstance();
        EXPECT_EQ(BiosMode(), c.restored);
    }
    // ... and leaves the picture with the flag cleared; the slot is empty.
    VideoDriver::CreateInstance();
    ASSERT_EQ(VideoDriver::Instance().SetMode(7, 1), 1);
    VideoDriver::Instance().SetRestoreFlag(0);
    VideoDriver::DestroyInstance();
    EXPECT_FALSE(TheMachine().Card().Mode().text);
    platform::ProgramExit::RestoreTextMode();
    EXPECT_FALSE(TheMachine().Card().Mode().text);
}

TEST_F(VideoDriverTest, FatalFileErrorsAndTheProgramExitRestoreTheTextMode)
{
    VideoDriver& video = Start(platform::cards::Vbe2());
    ASSERT_EQ(video.SetMode(7, 1), 1);
    // A file that cannot be opened: the message goes to a text screen.
    bool textBeforeMessage = false;
    // RunCapturingExit runs the body and catches the program exit it causes. Opening a missing
    // file ends the run, and afterwards the card must be back in text mode 3.
    auto outcome = testsupport::RunCapturingExit([&] {
        File f;
        f.Open("gfx\\img\\missing.img");
    });
    textBeforeMessage = TheMachine().Card().Mode().text;
    EXPECT_TRUE(outcome.exited);
    EXPECT_TRUE(textBeforeMessage);
    EXPECT_EQ(BiosMode(), 3);

    // The program's exit ends the driver: text mode with the restore flag ...
    VideoDriver::DestroyInstance();
    VideoDriver::CreateInstance();
    ASSERT_EQ(VideoDriver::Instance().SetMode(7, 1), 1);
    // Exit(0) ends the driver as part of the exit: Exists turns false, and with the flag still set
    // the card is back in mode 3.
    outcome = testsupport::RunCapturingExit([] { platform::ProgramExit::Exit(0); });
    EXPECT_TRUE(outcome.exited);
    EXPECT_FALSE(VideoDriver::Exists());
    EXPECT_EQ(BiosMode(), 3);
    // ... the last picture without it.
    VideoDriver::CreateInstance();
    ASSERT_EQ(VideoDriver::Instance().SetMode(7, 1), 1);
    VideoDriver::Instance().SetRestoreFlag(0);
    // With the flag cleared, the exit still destroys the driver but leaves the graphics mode
    // showing.
    outcome = testsupport::RunCapturingExit([] { platform::ProgramExit::Exit(0); });
    EXPECT_FALSE(VideoDriver::Exists());
    EXPECT_FALSE(TheMachine().Card().Mode().text);
}

TEST_F(VideoDriverTest, StartUpSlotMakesAndEndsTheDriver)
{
    platform::EngineStartup startup;
    // Registration gives the startup a slot whose Start creates the driver and whose Stop destroys
    // it.
    RegisterVideoDriverSingleton(startup);
    startup.Start();
    EXPECT_TRUE(VideoDriver::Exists());
    const int hooks = platform::ProgramExit::HookCount();
    startup.Stop();
    EXPECT_FALSE(VideoDriver::Exists());
    // Stop also removes the exit hook the driver added, so the hook count drops by exactly one.
    EXPECT_EQ(platform::ProgramExit::HookCount(), hooks - 1); // its exit hook went with it
}

// --- copies against a plain reference ---------------------------------------------

std::uint8_t* ScreenMemory()
{
    // The same memory as the fixture's Memory, made reachable from the free helpers below, which
    // sit outside the fixture.
    return TheMachine().Card().Memory();
}

// There is one value per driver routine under test. The T variants skip source pixels of 0, the
// Read variants copy the screen back into a canvas, and Clear blanks the whole screen.
enum class Op { Present8, Present8T, Read8, Doubled, Present8To16, Present8To16T, Present16, Present16T, Read16, Clear };

struct Rectangle {
    // x and y locate the rectangle in the canvas (in the buffer once the corner is added), w and h
    // give its size, and sx and sy give its place on the screen.
    int x, y, w, h, sx, sy;
};

// The clipped copy as the shared set-up defines it: the rectangle (in buffer
// pixels) against the source, then against the destination.
bool ClipRect(int sourceW, int sourceH, int destW, int destH, Rectangle& r)
{
    // A negative source corner shrinks the rectangle and moves its screen position by the same
    // amount. For example, x = -10, w = 50, sx = 20 becomes x = 0, w = 40, sx = 30.
    if (r.x < 0) { r.w += r.x; r.sx -= r.x; r.x = 0; }
    if (r.y < 0) { r.h += r.y; r.sy -= r.y; r.y = 0; }
    // The width is cut at the source's right edge, which is the whole buffer's edge and not the
    // canvas's.
    r.w = std::min(r.w, sourceW - r.x);
    r.h = std::min(r.h, sourceH - r.y);
    // An empty remainder ends the clip early, so a negative width never reaches the destination
    // step.
    if (r.w <= 0 || r.h <= 0)
        return false;
    // A negative screen corner moves the source start right instead. For example, sx = -5, x = 10,
    // w = 40 becomes sx = 0, x = 15, w = 35.
    if (r.sx < 0) { r.w += r.sx; r.x -= r.sx; r.sx = 0; }
    if (r.sy < 0) { r.h += r.sy; r.y -= r.sy; r.sy = 0; }
    // The width is then cut at the screen's right edge in pixels. For the doubled copy that edge
    // is half the screen width.
    r.w = std::min(r.w, destW - r.sx);
    r.h = std::min(r.h, destH - r.sy);
    return r.w > 0 && r.h > 0;
}

struct Surfaces {
    // Canvases over larger buffers, with their corner away from the buffer's.
    static constexpr int BufW = 700, BufH = 300, Cx = 5, Cy = 3;
    PixelBuffer source8{BufW, BufH};
    // The 16-bit buffers are twice as wide in bytes, so each row still holds 700 pixels.
    PixelBuffer source16{BufW * 2, BufH};
    PixelBuffer read8{BufW, BufH};
    PixelBuffer read16{BufW * 2, BufH};
    Canvas canvas8{&source8, Cx, Cy, 650, 290};
    Canvas canvas16{&source16, Cx, Cy, 650, 290};
    Canvas readCanvas8{&read8, Cx, Cy, 650, 290};
    Canvas readCanvas16{&read16, Cx, Cy, 650, 290};
    // table maps an 8-bit pixel to its 16-bit screen value. blend is indexed by left pixel + 256 *
    // right pixel and gives the pixel placed between the two in a doubled line.
    std::uint16_t table[256];
    std::vector<std::uint8_t> blend = std::vector<std::uint8_t>(65536);

    Surfaces()
    {
        // A fixed seed makes every Surfaces identical, so the driver and the reference always
        // start from the same pixels.
        Lcg rng{99};
        // About one pixel in six is forced to 0, so the transparent copies really skip some
        // pixels. The rest take the low byte of the next value.
        for (PixelBuffer* b : {&source8, &source16})
            for (int i = 0; i < b->Width() * b->Height(); ++i)
                b->Pixels()[i] = rng.Range(0, 5) == 0 ? 0 : static_cast<std::uint8_t>(rng.Next());
        // A few 16-bit pixels of 0 (both bytes) for the transparent copy.
        for (int i = 0; i < BufW * BufH; i += 7)
            source16.Pixels()[2 * i] = source16.Pixels()[2 * i + 1] = 0;
        // The values are distinct and fit in 16 bits. For example, i = 1 gives 0x1061, and i = 255
        // gives 0x709F.
        for (int i = 0; i < 256; ++i)
            table[i] = static_cast<std::uint16_t>(0x1000 + i * 97);
        // The result depends on both pixels and on their order. For example, index 0x0102 gives
        // 0x02 ^ 0x01 ^ 0x55 = 0x56.
        for (int i = 0; i < 65536; ++i)
            blend[i] = static_cast<std::uint8_t>((i & 0xFF) ^ (i >> 8) ^ 0x55);
        // The read-back buffers start filled with a marker byte, so any byte a read writes where
        // it should not shows as a difference.
        std::memset(read8.Pixels(), 0xAB, BufW * BufH);
        std::memset(read16.Pixels(), 0xCD, BufW * BufH * 2);
    }
};

// The reference screen: pitch x height bytes, the same pixel rules one by one.
struct Reference {
    // pitch is the byte distance between screen lines, and bytes is the number of bytes per pixel
    // (1, or 2 for 15- and 16-bit modes).
    int width, height, pitch, bytes;
    std::vector<std::uint8_t> screen;
    std::vector<std::uint8_t> read8, read16;

    void Apply(Op op, Rectangle r, Surfaces& s)
    {
        // Clear zeroes only width * bytes bytes of each line. Any padding between the width and
        // the pitch keeps its pattern, and the driver must do the same.
        if (op == Op::Clear) {
            for (int y = 0; y < height; ++y)
                std::memset(&screen[static_cast<std::size_t>(y) * pitch], 0, static_cast<std::size_t>(width) * bytes);
            return;
        }
        // The rectangle arrives in canvas coordinates. Adding the corner turns it into the buffer
        // coordinates that the clip and the pixel indexes use.
        r.x += Surfaces::Cx;
        r.y += Surfaces::Cy;
        const int bufW = Surfaces::BufW;
        if (op == Op::Doubled) {
            // Each source pixel fills two screen pixels, so the screen edge is clipped at width /
            // 2 source pixels.
            if (!ClipRect(bufW, Surfaces::BufH, width / 2, height, r))
                return;
            // Each line is built as 2 * w bytes. Even lines go p0, blend(p0, p1), p1, ... and end
            // with the last pixel twice. Odd lines start with the first pixel twice and end after
            // the last pixel. k counts from the clipped rectangle's first row, so the phase
            // follows the row within the copy.
            for (int k = 0; k < r.h; ++k) {
                const std::uint8_t* src = s.source8.Pixels() + (r.y + k) * bufW + r.x;
                std::vector<std::uint8_t> line;
                if (k & 1)
                    line.push_back(src[0]);
                for (int i = 0; i + 1 < r.w; ++i) {
                    line.push_back(src[i]);
                    line.push_back(s.blend[src[i] + 256 * src[i + 1]]);
                }
                line.push_back(src[r.w - 1]);
                if (!(k & 1))
                    line.push_back(src[r.w - 1]);
                // The line lands at byte 2 * sx, because sx is in source pixels and each one
                // covers two 8-bit screen bytes.
                std::copy(line.begin(), line.end(), screen.begin() + (r.sy + k) * pitch + 2 * r.sx);
            }
            return;
        }
        // The other copies go pixel by pixel, and a pixel counts only when both its buffer and its
        // screen position are inside. For a rectangle this gives the same pixels as ClipRect.
        for (int j = 0; j < r.h; ++j) {
            for (int i = 0; i < r.w; ++i) {
                const int bx = r.x + i, by = r.y + j, tx = r.sx + i, ty = r.sy + j;
                if (bx < 0 || by < 0 || bx >= bufW || by >= Surfaces::BufH || tx < 0 || ty < 0 || tx >= width ||
                    ty >= height)
                    continue;
                // d is the screen byte at (tx, ty): ty * pitch + tx * bytes.
                std::uint8_t* d = &screen[static_cast<std::size_t>(ty) * pitch + static_cast<std::size_t>(tx) * bytes];
                const std::uint8_t* c8 = s.source8.Pixels() + by * bufW + bx;
                // A 16-bit source pixel is two bytes, hence the doubled row width and column
                // offset.
                const std::uint8_t* c16 = s.source16.Pixels() + by * bufW * 2 + bx * 2;
                switch (op) {
                case Op::Present8: d[0] = *c8; break;
                case Op::Present8T: if (*c8 != 0) d[0] = *c8; break;
                // The read copies the screen into the reference's image of the read buffer, at the
                // buffer position of the source pixel.
                case Op::Read8: read8[by * bufW + bx] = d[0]; break;
                // A source pixel of 0 is skipped. Any other pixel falls through to the plain
                // conversion through the table.
                case Op::Present8To16T:
                    if (*c8 == 0)
                        break;
                    [[fallthrough]];
                case Op::Present8To16:
                    // The 16-bit value is written with the same helper the tests use to read the
                    // screen, so both sides agree on byte order.
                    displaytest::Put16(d, s.table[*c8]);
                    break;
                case Op::Present16T:
                    // A 16-bit pixel is transparent only when both of its bytes are 0.
                    if (c16[0] == 0 && c16[1] == 0)
                        break;
                    [[fallthrough]];
                case Op::Present16: d[0] = c16[0]; d[1] = c16[1]; break;
                case Op::Read16:
                    read16[by * bufW * 2 + bx * 2] = d[0];
                    read16[by * bufW * 2 + bx * 2 + 1] = d[1];
                    break;
                default: break;
                }
            }
        }
    }
};

void RunOp(VideoDriver& video, Op op, const Rectangle& r, Surfaces& s)
{
    switch (op) {
    // Every routine gets the same seven rectangle values the reference uses, which keeps the two
    // sides comparable.
    case Op::Present8: video.Present8(s.canvas8, r.x, r.y, r.w, r.h, r.sx, r.sy); break;
    case Op::Present8T: video.Present8Transparent(s.canvas8, r.x, r.y, r.w, r.h, r.sx, r.sy); break;
    case Op::Read8: video.ReadScreen8(s.readCanvas8, r.x, r.y, r.w, r.h, r.sx, r.sy); break;
    case Op::Doubled: video.PresentDoubled(s.canvas8, r.x, r.y, r.w, r.h, r.sx, r.sy, s.blend.data()); break;
    case Op::Present8To16: video.Present8To16(s.canvas8, r.x, r.y, r.w, r.h, r.sx, r.sy, s.table); break;
    case Op::Present8To16T:
        video.Present8To16Transparent(s.canvas8, r.x, r.y, r.w, r.h, r.sx, r.sy, s.table);
        break;
    case Op::Present16: video.Present16(s.canvas16, r.x, r.y, r.w, r.h, r.sx, r.sy); break;
    case Op::Present16T: video.Present16Transparent(s.canvas16, r.x, r.y, r.w, r.h, r.sx, r.sy); break;
    case Op::Read16: video.ReadScreen(s.readCanvas16, r.x, r.y, r.w, r.h, r.sx, r.sy); break;
    case Op::Clear: video.ClearScreen(); break;
    }
}

// One run of random copies on a card in a mode; returns the final screen.
std::vector<std::uint8_t> RandomCopies(VideoDriver& video, int mode, std::uint32_t seed)
{
    // The mode is set with cleared memory, then overwritten with a pattern below, so the clear
    // itself plays no part in the result.
    EXPECT_EQ(video.SetMode(mode, 1), 1);
    Surfaces s;
    Reference ref;
    ref.width = video.GetWidth();
    ref.height = video.GetHeight();
    ref.pitch = video.GetPitch();
    // (bits + 1) / 8 turns 8 into 1 and both 15 and 16 into 2.
    ref.bytes = (video.GetBitsPerPixel() + 1) / 8;
    // The reference's read images start as copies of the surfaces' marker fill.
    ref.read8.assign(s.read8.Pixels(), s.read8.Pixels() + Surfaces::BufW * Surfaces::BufH);
    ref.read16.assign(s.read16.Pixels(), s.read16.Pixels() + Surfaces::BufW * Surfaces::BufH * 2);
    // Every byte of the screen area starts distinct from 0.
    const std::size_t size = static_cast<std::size_t>(ref.pitch) * ref.height;
    // The pattern also goes into the card memory, so the screen and the reference start equal,
    // padding bytes included.
    ref.screen = displaytest::Pattern(size, 3);
    std::copy(ref.screen.begin(), ref.screen.end(), ScreenMemory());

    // 8-bit modes get the 8-bit copies and the doubled copy. Other modes get the conversions and
    // the 16-bit copies.
    const std::vector<Op> ops = ref.bytes == 1
                                    ? std::vector<Op>{Op::Present8, Op::Present8T, Op::Read8, Op::Doubled, Op::Clear}
                                    : std::vector<Op>{Op::Present8To16, Op::Present8To16T, Op::Present16,
                                                      Op::Present16T, Op::Read16, Op::Clear};
    Lcg rng{seed};
    for (int n = 0; n < 160; ++n) {
        Op op = ops[rng.Range(0, static_cast<int>(ops.size()) - 1)];
        // A drawn Clear is kept only one time in four and otherwise becomes the first operation.
        // Clears stay rare, so most runs build up screen content.
        if (op == Op::Clear && rng.Range(0, 3) != 0)
            op = ops[0];
        // The ranges reach past the canvas and past the screen on every side, so every clip edge
        // is exercised.
        Rectangle r{rng.Range(-60, 660), rng.Range(-40, 300), rng.Range(1, 720), rng.Range(1, 160),
                    rng.Range(-80, ref.width + 20), rng.Range(-40, ref.height + 20)};
        if (rng.Range(0, 2) == 0) {
            // Lines that start near the end of a 64 KB window.
            const int windows = static_cast<int>(size / 65536);
            // max(1, windows) keeps the range valid when the screen is smaller than one window.
            const int boundary = 65536 * rng.Range(1, std::max(1, windows));
            r.sy = boundary / ref.pitch - rng.Range(0, 4);
            r.sx = (boundary % ref.pitch) / ref.bytes - rng.Range(0, 300);
        }
        SCOPED_TRACE(::testing::Message() << "op " << n << " kind " << static_cast<int>(op) << " rect " << r.x
                                          << "," << r.y << " " << r.w << "x" << r.h << " at " << r.sx << "," << r.sy);
        RunOp(video, op, r, s);
        ref.Apply(op, r, s);
        EXPECT_EQ(video.BankedAccessCount(), 0);
        // The run stops at the first difference, so the trace names the operation that broke the
        // screen and later failures do not hide it.
        if (!std::equal(ref.screen.begin(), ref.screen.end(), ScreenMemory())) {
            ADD_FAILURE() << "screen differs from the reference";
            break;
        }
        if (!std::equal(ref.read8.begin(), ref.read8.end(), s.read8.Pixels()) ||
            !std::equal(ref.read16.begin(), ref.read16.end(), s.read16.Pixels())) {
            ADD_FAILURE() << "read-back differs from the reference";
            break;
        }
    }
    // When nothing failed this equals the card memory. The caller compares it across cards.
    return ref.screen;
}

TEST_F(VideoDriverTest, EveryCopyGivesTheReferenceOnLinearAndBankedCards)
{
    // Mode 2 is 8-bit and mode 7 is 16-bit. Within a mode every card gets the same seed, so with
    // an equal pitch the operation sequence is equal too.
    for (int mode : {2, 7}) {
        std::vector<std::vector<std::uint8_t>> results;
        for (const auto& profile : {platform::cards::Vbe2(), platform::cards::Banked64(), platform::cards::Banked4(),
                                    platform::cards::Padded()}) {
            SCOPED_TRACE(profile.name + " mode " + std::to_string(mode));
            VideoDriver& video = Start(profile);
            // The window-change count is taken before the run, so only this run's bank switches
            // are compared.
            const int windowChanges = TheMachine().Card().WindowChangeCount();
            results.push_back(RandomCopies(video, mode, 12345u + static_cast<std::uint32_t>(mode)));
            // Linear modes never move the window; banked ones do.
            if (video.HasLinearFrameBuffer())
                EXPECT_EQ(TheMachine().Card().WindowChangeCount(), windowChanges);
            else
                EXPECT_GT(TheMachine().Card().WindowChangeCount(), windowChanges + 2);
        }
        // The same screen on the three cards with the same pitch.
        EXPECT_EQ(results[0], results[1]);
        // The fourth result is not compared. Its boundary rectangles and padding depend on its own
        // pitch.
        EXPECT_EQ(results[0], results[2]);
    }
}

TEST_F(VideoDriverTest, DoubledLinesAlternateTheirPhase)
{
    VideoDriver& video = Start(platform::cards::Banked64());
    ASSERT_EQ(video.SetMode(2, 1), 1);
    // A 3x2 picture placed at screen (4, 1). Doubled, each row is 6 bytes starting at byte 640 *
    // line + 2 * 4, given mode 2's pitch of 640 on this card.
    PixelBuffer buffer(3, 2);
    const std::uint8_t pixels[6] = {10, 20, 30, 40, 50, 60};
    std::memcpy(buffer.Pixels(), pixels, 6);
    Canvas canvas(&buffer);
    std::vector<std::uint8_t> blend(65536);
    for (int i = 0; i < 65536; ++i)
        blend[i] = static_cast<std::uint8_t>(((i & 0xFF) + (i >> 8)) / 2);
    video.PresentDoubled(canvas, 0, 0, 3, 2, 4, 1, blend.data());
    const std::uint8_t* line1 = Memory() + 640 + 8;
    const std::uint8_t* line2 = Memory() + 1280 + 8;
    // Row 0 starts on the pixel and ends by repeating it (30, 30). Row 1 starts by repeating (40,
    // 40) and ends on the pixel, the alternating phase the reference models.
    EXPECT_EQ(std::vector<int>(line1, line1 + 6), (std::vector<int>{10, 15, 20, 25, 30, 30}));
    EXPECT_EQ(std::vector<int>(line2, line2 + 6), (std::vector<int>{40, 40, 45, 50, 55, 60}));
}

TEST_F(VideoDriverTest, PalettesAreAppliedThroughTheDriver)
{
    VideoDriver& video = Start(platform::cards::Banked64());
    ASSERT_EQ(video.SetMode(2, 1), 1);
    Palette palette;
    // Colours are given as 8-bit values. The DAC keeps 6 bits per channel, so they read back with
    // the low two bits cleared: for example, 255 becomes 0xFC.
    for (int i = 0; i < 256; ++i)
        palette.SetColour(i, i, 255 - i, (i * 7) & 0xFF);
    palette.Apply();
    for (int i : {0, 1, 100, 255}) {
        std::uint8_t r = 0, g = 0, b = 0;
        video.GetDacColour(i, r, g, b);
        EXPECT_EQ(r, i & 0xFC);
        EXPECT_EQ(g, (255 - i) & 0xFC);
        // For i = 100, blue is 700 & 0xFF = 0xBC, which is already a multiple of 4 and comes back
        // unchanged.
        EXPECT_EQ(b, ((i * 7) & 0xFF) & 0xFC);
    }
    video.BlackDac(); // entry 255 keeps its colour
    std::uint8_t r = 0, g = 0, b = 0;
    video.GetDacColour(254, r, g, b);
    EXPECT_EQ(r + g + b, 0);
    video.GetDacColour(255, r, g, b);
    // Entry 255 was set to red 255, which the DAC holds as 0xFC.
    EXPECT_EQ(r, 0xFC);
}

TEST_F(VideoDriverTest, RetraceWaitsEndAtTheBeamAndDisplayStartMoves)
{
    VideoDriver& video = Start(platform::cards::Vbe2());
    ASSERT_EQ(video.SetMode(7, 1), 1);
    platform::VideoCard& card = TheMachine().Card();
    int reads = card.StatusReads();
    for (int i = 0; i < 3; ++i) {
        video.WaitRetrace();
        // The wait ends at the start of a retrace: the beam is in it.
        EXPECT_TRUE(card.Beam(TheMachine().Now()).verticalRetrace);
    }
    // The waits go through the machine's wait, which stops at the beam's
    // edges: about one read per virtual millisecond of each frame's 14, not
    // one per microsecond.
    EXPECT_LT(card.StatusReads() - reads, 3 * 20);
    // Line n of the next frame: the beam is on a visible line near it.
    reads = card.StatusReads();
    // WaitScanLine waits for a retrace first and then counts lines, hence the retrace-wait share
    // in the read limit below.
    video.WaitScanLine(200);
    const platform::BeamState beam = card.Beam(TheMachine().Now());
    EXPECT_FALSE(beam.verticalRetrace);
    EXPECT_GE(beam.line, 199);
    EXPECT_LE(beam.line, 201);
    // Per line two loops, each of one read before its wait and one after:
    // four reads a line instead of one a microsecond (27 a line).
    EXPECT_LE(card.StatusReads() - reads, 20 + 4 * 201) << "the retrace wait, then four reads a line";
    // Moving the start down 10 lines moves the card's start address by 10 * pitch bytes.
    video.SetDisplayStart(0, 10);
    EXPECT_EQ(card.DisplayStart(), 10u * video.GetPitch());
}

// --- the span list ---------------------------------------------------------------------

// A cockpit-like mask: an elliptic opening with instrument panels in it.
std::vector<std::uint8_t> CockpitMask()
{
    // 1 marks closed pixels. The opening is an ellipse centred at (320, 220) with radii 300 and
    // 190, set to 0.
    std::vector<std::uint8_t> mask(640 * 480, 1);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const double dx = (x - 320) / 300.0, dy = (y - 220) / 190.0;
            if (dx * dx + dy * dy < 1.0)
                mask[y * 640 + x] = 0;
        }
    // Each panel closes the half-open rectangle [x0, x1) x [y0, y1) inside the opening with value
    // 7.
    auto panel = [&](int x0, int y0, int x1, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                mask[y * 640 + x] = 7;
    };
    panel(0, 330, 640, 360);
    panel(270, 60, 370, 110);
    panel(100, 200, 131, 233);
    panel(500, 150, 507, 300); // narrow struts, closer than the merge gap
    panel(515, 150, 517, 300);
    return mask;
}

TEST_F(VideoDriverTest, SpanListPresentsTheOpeningOnLinearAndBankedCards)
{
    const std::vector<std::uint8_t> mask = CockpitMask();
    // The back buffer holds 640 16-bit pixels a line, 1280 bytes, matching the screen it is bound
    // to.
    PixelBuffer back(1280, 480);
    const std::vector<std::uint8_t> backBytes = displaytest::Pattern(1280 * 480, 11);
    std::copy(backBytes.begin(), backBytes.end(), back.Pixels());
    for (int step : {1, 2}) {
        std::vector<std::vector<std::uint8_t>> results;
        for (const auto& profile : {platform::cards::Vbe2(), platform::cards::Banked64(),
                                    platform::cards::Banked4(), platform::cards::Padded()}) {
            SCOPED_TRACE(profile.name + " step " + std::to_string(step));
            VideoDriver& video = Start(profile);
            ASSERT_EQ(video.SetMode(7, 1), 1);
            const int pitch = video.GetPitch();
            // The screen starts with a pattern, so the spans must change only their own bytes and
            // leave everything else as it was.
            std::vector<std::uint8_t> expected = displaytest::Pattern(static_cast<std::size_t>(pitch) * 480, 5);
            std::copy(expected.begin(), expected.end(), Memory());

            SpanRecordList list(mask.data(), 640, 640, 480, 0, 16, step, 2);
            // The reference from the records as made (x, y, pixels).
            std::vector<std::uint8_t> covered(640 * 480, 0);
            // Each record gives a line, a starting pixel and a length in pixels. Its two-byte
            // pixels are copied from the same place in the back buffer, since the list is bound at
            // (0, 0).
            for (int i = 0; i < list.Count(); ++i) {
                const SpanRecord& r = list.Records()[i];
                for (int k = 0; k < r.length; ++k) {
                    covered[r.y * 640 + r.x + k] = 1;
                    expected[r.y * pitch + 2 * (r.x + k)] = backBytes[r.y * 1280 + 2 * (r.x + k)];
                    expected[r.y * pitch + 2 * (r.x + k) + 1] = backBytes[r.y * 1280 + 2 * (r.x + k) + 1];
                }
            }
            // Every open pixel on the lines the step visits must lie in some record, so the list
            // may cover more than the opening but never less.
            for (int y = 0; y < 480; y += step) {
                for (int x = 0; x < 640; ++x) {
                    if (mask[y * 640 + x] == 0) {
                        ASSERT_EQ(covered[y * 640 + x], 1) << x << "," << y;
                    }
                }
            }
            ASSERT_EQ(list.Bind(back.Pixels(), 1280, 0, 0, 0, video.SpanMode()), 1);
            const int before = TheMachine().Card().WindowChangeCount();
            video.PresentSpanList(list);
            EXPECT_EQ(video.BankedAccessCount(), 0);
            // The whole screen is compared, which also checks that bytes outside the spans were
            // not touched.
            EXPECT_TRUE(std::equal(expected.begin(), expected.end(), Memory()));
            if (!video.HasLinearFrameBuffer()) {
                // A banked card has to change windows at least once to reach all 480 lines.
                EXPECT_GT(TheMachine().Card().WindowChangeCount(), before);
            }
            results.push_back(expected);
        }
        // Only the first three cards share a pitch, so only their screens can be equal byte for
        // byte.
        EXPECT_EQ(results[0], results[1]);
        EXPECT_EQ(results[0], results[2]);
    }
}

// Mended: a list whose very first run crosses a window boundary (the view
// placed low enough) copies both parts, each into its own bank.
TEST_F(VideoDriverTest, SpanListWhoseFirstRunCrossesAWindowBoundary)
{
    std::vector<std::uint8_t> mask(640 * 4, 1);
    std::fill(mask.begin(), mask.begin() + 640, 0); // line 0 wholly open
    std::fill(mask.begin() + 2 * 640 + 100, mask.begin() + 2 * 640 + 200, 0);
    PixelBuffer back(1280, 4);
    const std::vector<std::uint8_t> backBytes = displaytest::Pattern(1280 * 4, 2);
    std::copy(backBytes.begin(), backBytes.end(), back.Pixels());
    for (const auto& profile : {platform::cards::Banked64(), platform::cards::Banked4(), platform::cards::Vbe2()}) {
        SCOPED_TRACE(profile.name);
        VideoDriver& video = Start(profile);
        ASSERT_EQ(video.SetMode(7, 1), 1);
        std::vector<std::uint8_t> expected(1280 * 480, 0);
        SpanRecordList list(mask.data(), 640, 640, 4, 0, 16, 1, 2);
        // Line 51 of the screen starts 256 bytes before the end of the first window.
        ASSERT_EQ(list.Bind(back.Pixels(), 1280, 0, 51, 0, video.SpanMode()), 1);
        if (!video.HasLinearFrameBuffer()) {
            // On banked cards the test expects the list to mark this first run with a negative
            // length.
            ASSERT_LT(list.Records()[0].length, 0); // the first run is cut
        }
        video.PresentSpanList(list);
        std::copy(backBytes.begin(), backBytes.begin() + 1280, expected.begin() + 51 * 1280);
        std::copy(backBytes.begin() + 2 * 1280 + 200, backBytes.begin() + 2 * 1280 + 400,
                  expected.begin() + 53 * 1280 + 200);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), Memory()));
    }
}

// A run that starts in a later bank than the one selected before it and
// crosses a window boundary: line 0 lies in bank 0, then no run for a whole
// window, and line 102 (bytes 130560 to 131839) starts in the second window
// and ends in the third. Both parts land where a linear mode puts them.
TEST_F(VideoDriverTest, SpanListRunThatStartsInALaterBankAndCrossesAWindowBoundary)
{
    std::vector<std::uint8_t> mask(640 * 103, 1);
    std::fill(mask.begin(), mask.begin() + 640, 0);
    std::fill(mask.begin() + 102 * 640, mask.end(), 0);
    PixelBuffer back(1280, 103);
    const std::vector<std::uint8_t> backBytes = displaytest::Pattern(1280 * 103, 3);
    std::copy(backBytes.begin(), backBytes.end(), back.Pixels());
    for (const auto& profile : {platform::cards::Banked64(), platform::cards::Banked4(), platform::cards::Vbe2()}) {
        SCOPED_TRACE(profile.name);
        VideoDriver& video = Start(profile);
        ASSERT_EQ(video.SetMode(7, 1), 1);
        SpanRecordList list(mask.data(), 640, 640, 103, 0, 16, 1, 2);
        ASSERT_EQ(list.Bind(back.Pixels(), 1280, 0, 0, 0, video.SpanMode()), 1);
        video.PresentSpanList(list);
        std::vector<std::uint8_t> expected(1280 * 480, 0);
        std::copy(backBytes.begin(), backBytes.begin() + 1280, expected.begin());
        std::copy(backBytes.begin() + 102 * 1280, backBytes.end(), expected.begin() + 102 * 1280);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), Memory()));
    }
}

// --- dimming ------------------------------------------------------------------------------

TEST_F(VideoDriverTest, DimScreenShiftsEachChannelWithinItsField)
{
    struct Case {
        int mode;
        std::uint16_t in, out;
    };
    // Each case gives a screen pixel and its value after a shift of 1. Every channel moves right
    // within its own field, so no bit crosses into a neighbour.
    const Case cases[] = {
        {7, 0xFFFF, 0x7BEF},            // 31, 63, 31 -> 15, 31, 15
        {7, 0xF800, 0x7800},
        {7, 0x07E0, 0x03E0},
        {7, 0x001F, 0x000F},
        {6, 0x7FFF, 0x3DEF},            // 31, 31, 31 -> 15, 15, 15
        {6, 0x8421, 0x0000},            // the spare bit and the low bits go
    };
    for (const auto& profile : {platform::cards::Vbe2(), platform::cards::Banked64()}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(profile.name);
            VideoDriver& video = Start(profile);
            ASSERT_EQ(video.SetMode(c.mode, 1), 1);
            // Every pixel, the last lines (480 is a multiple of 8) included.
            for (int i = 0; i < 640 * 480; ++i)
                displaytest::Put16(Memory() + 2 * i, static_cast<std::uint16_t>(i % 3 == 0 ? c.in : 0));
            video.DimScreen(1);
            for (int i = 0; i < 640 * 480; ++i)
                ASSERT_EQ(displaytest::Get16(Memory() + 2 * i), i % 3 == 0 ? c.out : 0) << i;
        }
    }
    // Shift 2 on a screen whose height is not a multiple of 8 (mode 12: 600).
    VideoDriver& video = Start(platform::cards::Banked64());
    ASSERT_EQ(video.SetMode(12, 1), 1);
    // Mode 12 is 800 pixels at 16 bits, so a line is at least 1600 bytes. The loops index by the
    // card's pitch in case it is larger.
    const int pitch = video.GetPitch();
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            displaytest::Put16(Memory() + y * pitch + 2 * x, 0xFFFF);
    video.DimScreen(2);
    for (int y = 0; y < 600; ++y)
        ASSERT_EQ(displaytest::Get16(Memory() + y * pitch + 2 * 799), 0x39E7) << y; // 7, 15, 7
    // 8-bit modes are left alone.
    ASSERT_EQ(video.SetMode(2, 1), 1);
    std::memset(Memory(), 0xFF, 640 * 480);
    video.DimScreen(1);
    // In an 8-bit mode there are no colour fields to shift, so every byte stays 0xFF.
    EXPECT_TRUE(std::all_of(Memory(), Memory() + 640 * 480, [](std::uint8_t b) { return b == 0xFF; }));
}

// --- screenshots -------------------------------------------------------------------------------

std::vector<std::uint8_t> ReadFile(const char* name)
{
    std::ifstream in(name, std::ios::binary);
    // The whole file as bytes. A file that cannot be opened gives an empty vector.
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

TEST_F(VideoDriverTest, ScreenshotSequenceNeverOverwritesAndNeedsTwoMegabytes)
{
    VideoDriver& video = Start(platform::cards::Vbe2());
    ASSERT_EQ(video.SetMode(7, 1), 1);
    platform::FileSystem& files = platform::FileSystem::Instance();
    // Free space is reported as 3 MB, above the 2 MB the screenshot needs.
    files.OverrideFreeSpace(std::uint64_t{3} << 20);
    EXPECT_EQ(video.SaveScreenshot(0, 0, 8, 4), 1);
    // The counter holds the number of the last file written, which is also the number in its name.
    EXPECT_EQ(video.ScreenshotCounter(), 1);
    EXPECT_TRUE(std::filesystem::exists("shoot1.tga"));
    EXPECT_EQ(video.SaveScreenshot(0, 0, 8, 4), 1);
    EXPECT_TRUE(std::filesystem::exists("shoot2.tga"));
    // Mended: existing files are skipped, never overwritten.
    std::ofstream("shoot3.tga") << "keep";
    std::ofstream("SHOOT4.TGA") << "keep";
    // shoot3.tga and SHOOT4.TGA both count as taken, in lower or upper case. The counter skips to
    // 5, and the 4-byte files keep their content.
    EXPECT_EQ(video.SaveScreenshot(0, 0, 8, 4), 1);
    EXPECT_EQ(video.ScreenshotCounter(), 5);
    EXPECT_TRUE(std::filesystem::exists("shoot5.tga"));
    EXPECT_EQ(ReadFile("shoot3.tga").size(), 4u);
    EXPECT_EQ(ReadFile("SHOOT4.TGA").size(), 4u);
    // Less than 2 MB free, or no answer: no file, the counter stays.
    files.OverrideFreeSpace(std::uint64_t{2097152} - 32768);
    EXPECT_EQ(video.SaveScreenshot(0, 0, 8, 4), 0);
    files.OverrideFreeSpace(std::nullopt);
    EXPECT_EQ(video.SaveScreenshot(0, 0, 8, 4), 0);
    EXPECT_EQ(video.ScreenshotCounter(), 5);
    EXPECT_FALSE(std::filesystem::exists("shoot6.tga"));
    // Exactly 2 MB is enough, so the limit is inclusive.
    files.OverrideFreeSpace(std::uint64_t{2097152});
    EXPECT_EQ(video.SaveScreenshot(0, 0, 8, 4), 1);
    EXPECT_TRUE(std::filesystem::exists("shoot6.tga"));
    // Mended: a mode whose pixels are not converted writes no file at all.
    const int number = video.FindVbeMode(640, 480, 32);
    ASSERT_GE(number, 0);
    ASSERT_EQ(video.SetVbeMode(number), 1);
    EXPECT_EQ(video.SaveScreenshot(0, 0, 8, 4), 0);
    EXPECT_FALSE(std::filesystem::exists("shoot7.tga"));
}

// A screenshot whose writes fail on the disk answers 0 and leaves no file
// behind, neither a cut picture nor the temporary file.
TEST_F(VideoDriverTest, AFailedScreenshotLeavesNoFile)
{
    VideoDriver& video = Start(platform::cards::Vbe2());
    ASSERT_EQ(video.SetMode(7, 1), 1);
    platform::FileSystem& files = platform::FileSystem::Instance();
    files.OverrideFreeSpace(std::uint64_t{3} << 20);
    // Writes fail under both the final name and the temporary name. Neither one may be left
    // behind.
    files.SetFault("shoot1.tga", platform::FileSystem::Fault::Write);
    files.SetFault("shoot1.tmp", platform::FileSystem::Fault::Write);
    EXPECT_EQ(video.SaveScreenshot(0, 0, 8, 4), 0);
    files.ClearFaults();
    EXPECT_FALSE(std::filesystem::exists("shoot1.tga"));
    EXPECT_FALSE(std::filesystem::exists("shoot1.tmp"));
}

TEST_F(VideoDriverTest, ScreenshotBytesHeaderThenBgrRowsTopFirst)
{
    // 1 GB free, so the space rule never interferes with these cases.
    platform::FileSystem::Instance().OverrideFreeSpace(std::uint64_t{1} << 30);
    struct Case {
        int mode;
        std::uint16_t pixel; // 16-bit modes: the screen value
        std::uint8_t b, g, r;
    };
    // Each field is widened by shifting it left to fill 8 bits. For 5-6-5, 0x0821 has red 1, green
    // 1 and blue 1, giving 0x08, 0x04 and 0x08. For 15-bit, 0x8421 gives 8 in each channel, and
    // the top bit is dropped.
    const Case cases[] = {
        {7, 0xFFFF, 0xF8, 0xFC, 0xF8}, {7, 0xF800, 0, 0, 0xF8}, {7, 0x07E0, 0, 0xFC, 0}, {7, 0x0821, 0x08, 0x04, 0x08},
        {6, 0x7FFF, 0xF8, 0xF8, 0xF8}, {6, 0x7C00, 0, 0, 0xF8}, {6, 0x03E0, 0, 0xF8, 0}, {6, 0x8421, 0x08, 0x08, 0x08},
    };
    int n = 0;
    for (const auto& profile : {platform::cards::Vbe2(), platform::cards::Banked4()}) {
        for (const Case& c : cases) {
            VideoDriver& video = Start(profile);
            ASSERT_EQ(video.SetMode(c.mode, 1), 1);
            const int pitch = video.GetPitch();
            // A 5 x 3 rectangle at (100, 50): row k holds the pixel in column
            // k, the rest 0, so that row order and pixel order both show.
            for (int k = 0; k < 3; ++k)
                displaytest::Put16(Memory() + (50 + k) * pitch + 2 * (100 + k), c.pixel);
            ASSERT_EQ(video.SaveScreenshot(100, 50, 5, 3), 1);
            ++n;
            char name[32];
            std::snprintf(name, sizeof name, "shoot%d.tga", video.ScreenshotCounter());
            const std::vector<std::uint8_t> file = ReadFile(name);
            // 18 header bytes plus 5 * 3 pixels at 3 bytes each: 63 bytes.
            ASSERT_EQ(file.size(), 18u + 5 * 3 * 3);
            const std::vector<std::uint8_t> header(file.begin(), file.begin() + 18);
            // A TGA header: image type 2 (uncompressed true colour), width 5 and height 3 as
            // little-endian words, 24 bits per pixel, and descriptor 0x20, which puts the origin
            // at the top left.
            EXPECT_EQ(header, (std::vector<std::uint8_t>{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 0, 3, 0, 24, 0x20}));
            for (int k = 0; k < 3; ++k)
                for (int i = 0; i < 5; ++i) {
                    // Rows follow one another top first, and each pixel is stored blue, green,
                    // red.
                    const std::uint8_t* p = &file[18 + (k * 5 + i) * 3];
                    const bool lit = i == k;
                    EXPECT_EQ(p[0], lit ? c.b : 0);
                    EXPECT_EQ(p[1], lit ? c.g : 0);
                    EXPECT_EQ(p[2], lit ? c.r : 0);
                }
        }
    }
    // 8-bit modes: through the DAC's colours and their 5-6-5 values.
    VideoDriver& video = Start(platform::cards::Banked64());
    ASSERT_EQ(video.SetMode(2, 1), 1);
    // The 8-bit path reads the colour from the DAC, which keeps 6 bits. Setting 255 there gives
    // 252, which is why the reference palette below uses 252.
    video.SetDacColour(7, 255, 128, 64);
    Memory()[0] = 7;
    Memory()[1] = 0;
    ASSERT_EQ(video.SaveScreenshot(0, 0, 2, 1), 1);
    char name[32];
    std::snprintf(name, sizeof name, "shoot%d.tga", video.ScreenshotCounter());
    const std::vector<std::uint8_t> file = ReadFile(name);
    ASSERT_EQ(file.size(), 18u + 6);
    Palette palette;
    palette.SetColour(7, 252, 128, 64); // the DAC keeps 6 bits
    palette.ConvertTo(16);
    const std::uint16_t v = palette.Colour16(7);
    // The file holds the 5-6-5 value's fields widened by shifting: blue and red by 3, green by 2.
    EXPECT_EQ(file[18], (v & 0x1F) << 3);
    EXPECT_EQ(file[19], ((v >> 5) & 0x3F) << 2);
    EXPECT_EQ(file[20], (v >> 11) << 3);
}

// Every present costs the headless backend's present charge once, after the
// pixels are on the screen; read-backs cost nothing.
TEST_F(VideoDriverTest, EachPresentCostsThePresentCharge)
{
    VideoDriver& video = Start(platform::cards::Vbe2());
    ASSERT_EQ(video.SetMode(2, 1), 1);
    PixelBuffer buffer(8, 2);
    Canvas canvas(&buffer);
    canvas.Clear(5);
    // The second charge, 4000, is what each present adds to the virtual clock.
    testsupport::Headless().SetTimeCharges(0, 4000);
    const std::uint64_t start = TheMachine().Now();
    video.Present8(canvas, 0, 0, 8, 2, 0, 0);
    EXPECT_EQ(TheMachine().Now() - start, 4000u);
    EXPECT_EQ(Memory()[0], 5);
    const std::vector<std::uint8_t> blend(65536, 0);
    // The doubled present costs the same single charge as the plain one.
    video.PresentDoubled(canvas, 0, 0, 4, 2, 0, 0, blend.data());
    EXPECT_EQ(TheMachine().Now() - start, 8000u);
    video.ReadScreen8(canvas, 0, 0, 8, 2, 0, 0);
    // A read-back leaves the clock unchanged.
    EXPECT_EQ(TheMachine().Now() - start, 8000u);
}

} // namespace
