#include "display/vesa/VideoDriver.h"

#include "base/files/SafeFileWriter.h"
#include "base/memory/MemoryManager.h"
#include "display/canvas/Canvas.h"
#include "display/canvas/CopyGeometry.h"
#include "display/canvas/Palette.h"
#include "display/canvas/PixelBuffer.h"
#include "display/canvas/SpanRecordList.h"
#include "display/vesa/DosPrimitives.h"
#include "display/vesa/RowConverters.h"
#include "display/vesa/VesaBios.h"
#include "platform/machine/Cpu.h"
#include "platform/machine/EngineStartup.h"
#include "platform/files/FileSystem.h"
#include "platform/machine/Machine.h"
#include "platform/machine/ProgramExit.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// --- the mode table ----------------------------------------------------------

struct ModeEntry {
    int width;
    int height;
    int bits;
};

constexpr ModeEntry kModes[] = {
    {640, 480, 8},   {800, 600, 8},   {1024, 768, 8},  {1280, 1024, 8}, {640, 480, 15},
    {640, 480, 16},  {640, 400, 8},   {640, 400, 15},  {640, 400, 16},  {800, 600, 15},
    {800, 600, 16},  {1024, 768, 15}, {1024, 768, 16},
};
constexpr int kFirstModeId = 2;
constexpr int kModeCount = static_cast<int>(sizeof kModes / sizeof kModes[0]);

// --- the BIOS through the real-mode interrupt call -----------------------------

std::uint8_t ReadBiosMode()
{
    RealModeRegisters regs;
    regs.ax = 0x0F00;
    DpmiRealModeInterrupt(0x10, regs);
    return static_cast<std::uint8_t>(regs.ax & 0x7F);
}

void SetBiosMode(std::uint8_t mode)
{
    RealModeRegisters regs;
    regs.ax = mode;
    DpmiRealModeInterrupt(0x10, regs);
}

std::unique_ptr<VideoDriver>& InstancePointer()
{
    static std::unique_ptr<VideoDriver> instance;
    return instance;
}

int g_exitHook = 0;

void WriteWord(std::uint8_t* p, int value)
{
    p[0] = static_cast<std::uint8_t>(value);
    p[1] = static_cast<std::uint8_t>(value >> 8);
}

} // namespace

// --- instance ------------------------------------------------------------------

VideoDriver& VideoDriver::Instance()
{
    if (!InstancePointer())
        CreateInstance();
    return *InstancePointer();
}

void VideoDriver::CreateInstance()
{
    if (InstancePointer())
        return;
    InstancePointer() = std::make_unique<VideoDriver>();
    // Fatal paths put the screen back into text mode before their message.
    platform::ProgramExit::SetRestoreTextMode([] {
        if (InstancePointer())
            InstancePointer()->RestoreTextMode();
    });
    // The program's exit ends the driver (and so restores the text mode
    // when the restore flag is set).
    g_exitHook = platform::ProgramExit::AddHook([] {
        g_exitHook = 0;
        DestroyInstance();
    });
}

void VideoDriver::DestroyInstance()
{
    if (g_exitHook != 0) {
        platform::ProgramExit::RemoveHook(g_exitHook);
        g_exitHook = 0;
    }
    if (!InstancePointer())
        return;
    InstancePointer().reset();
    platform::ProgramExit::SetRestoreTextMode(nullptr);
}

void RegisterVideoDriverSingleton(platform::EngineStartup& startup)
{
    startup.Register(platform::SingletonSlot::VideoDriver, [] { VideoDriver::CreateInstance(); },
                     [] { VideoDriver::DestroyInstance(); });
}

bool VideoDriver::Exists()
{
    return InstancePointer() != nullptr;
}

VideoDriver::VideoDriver()
{
    // The mouse callback runs the copies at interrupt time: the driver and
    // the layer's converters stay in physical memory.
    MemoryManager& mm = MemoryManager::Instance();
    mm.Lock(this, sizeof *this);
    mm.Lock(reinterpret_cast<const void*>(&VideoDriver::ConvertRows8To16), 4096);
    savedBiosMode_ = ReadBiosMode();
    AllocTransferBuffer();
    vbeVersion_ = VesaBios::GetControllerInfo(controllerInfo_);
    lineBuffer_ = static_cast<std::uint8_t*>(mm.AllocFilled(LineBufferSize, 0));
    // Palettes applied to the hardware go through the driver.
    Palette::SetDacRangeWriter([](int first, int count, const std::uint8_t* rgb) {
        if (VideoDriver::Exists())
            VideoDriver::Instance().SetDacRange(first, count, rgb);
    });
    currentBank_ = -1;
    bankedAccess_ = 0;
    screenshotCounter_ = 0;
    restoreFlag_ = 1;
    currentMode_ = -1;
}

VideoDriver::~VideoDriver()
{
    Palette::SetDacRangeWriter(nullptr);
    MemoryManager& mm = MemoryManager::Instance();
    mm.Free(lineBuffer_);
    lineBuffer_ = nullptr;
    if (restoreFlag_ == 1)
        RestoreTextMode();
    mm.Unlock(this, sizeof *this);
    mm.Unlock(reinterpret_cast<const void*>(&VideoDriver::ConvertRows8To16), 4096);
}

// --- modes -----------------------------------------------------------------------

int VideoDriver::LookupMode(int id, int& width, int& height, int& bitsPerPixel)
{
    const int i = id - kFirstModeId;
    if (i < 0 || i >= kModeCount)
        return 0;
    width = kModes[i].width;
    height = kModes[i].height;
    bitsPerPixel = kModes[i].bits;
    return 1;
}

int VideoDriver::FindVbeMode(int width, int height, int bitsPerPixel)
{
    // The card's list in its order; the first match wins. Modes whose
    // information cannot be read (or that are not supported) are skipped.
    VbeModeInfo block;
    for (int i = 0;; ++i) {
        const std::uint16_t number = controllerInfo_.Mode(i);
        if (number == VbeControllerInfo::EndOfList)
            return -1;
        if (!VesaBios::GetModeInfo(number, block))
            continue;
        if (block.XResolution() == width && block.YResolution() == height && block.BitsPerPixel() == bitsPerPixel)
            return number;
    }
}

bool VideoDriver::SearchMode(int id, std::uint16_t& number)
{
    int width = 0;
    int height = 0;
    int bits = 0;
    if (!LookupMode(id, width, height, bits))
        return false;
    const int found = FindVbeMode(width, height, bits);
    if (found < 0)
        return false;
    number = static_cast<std::uint16_t>(found);
    return true;
}

int VideoDriver::IsModeAvailable(int id)
{
    std::uint16_t number = 0;
    return SearchMode(id, number) ? 1 : 0;
}

int VideoDriver::GetModeInfo(int id, VbeModeInfo& record)
{
    std::uint16_t number = 0;
    if (!SearchMode(id, number))
        return 0;
    return VesaBios::GetModeInfo(number, record) ? 1 : 0;
}

int VideoDriver::SetMode(int id, int clear)
{
    std::uint16_t number = 0;
    if (!SearchMode(id, number)) {
        currentMode_ = -1;
        return 0;
    }
    // Mended: a mode whose information cannot be read is not set, and the
    // call fails (it used to answer 1 without a mode).
    VbeModeInfo block;
    if (!VesaBios::GetModeInfo(number, block)) {
        currentMode_ = -1;
        return 0;
    }
    modeInfo_ = block;
    currentMode_ = id;
    return SetFoundMode(number, clear != 1);
}

int VideoDriver::SetFoundMode(std::uint16_t number, bool keepMemory)
{
    std::uint16_t request = number;
    if (keepMemory)
        request |= 0x8000;
    if (modeInfo_.ModeAttributes() & VbeModeInfo::LinearAvailable) {
        VesaBios::SetMode(request | 0x4000);
        currentBank_ = -1;
        // Mapped now (once), so that the span records' linear addresses
        // reach the frame buffer.
        VesaBios::GetLinearFrameBuffer(modeInfo_);
    } else {
        VesaBios::GetWindowAddress(modeInfo_);
        VesaBios::SetMode(request);
        if (currentBank_ != 0) {
            VesaBios::SetWindow(0, 0);
            VesaBios::SetWindow(1, 0);
            currentBank_ = 0;
        }
    }
    NotePicture();
    return 1;
}

int VideoDriver::SetVbeMode(int number)
{
    if (number < 0 || number > 0xFFFF)
        return 0;
    VbeModeInfo block;
    if (!VesaBios::GetModeInfo(number, block))
        return 0;
    modeInfo_ = block;
    return SetFoundMode(static_cast<std::uint16_t>(number), false);
}

void VideoDriver::RestoreTextMode()
{
    // Only the plain text modes 3 and 84 (132 columns) are returned to as
    // they were; any other start mode comes back as mode 3.
    if (savedBiosMode_ != 3 && savedBiosMode_ != 0x54)
        savedBiosMode_ = 3;
    if (ReadBiosMode() != savedBiosMode_)
        SetBiosMode(savedBiosMode_);
    NotePicture();
}

int VideoDriver::GetWidth() const
{
    return modeInfo_.XResolution();
}

int VideoDriver::GetHeight() const
{
    return modeInfo_.YResolution();
}

int VideoDriver::GetBitsPerPixel() const
{
    return modeInfo_.BitsPerPixel();
}

int VideoDriver::GetPitch() const
{
    return modeInfo_.BytesPerScanLine();
}

int VideoDriver::HasLinearFrameBuffer() const
{
    return (modeInfo_.ModeAttributes() & VbeModeInfo::LinearAvailable) != 0 ? 1 : 0;
}

std::uint32_t VideoDriver::LinearFrameBufferAddress() const
{
    // The frame buffer is mapped at its physical address's number.
    return HasLinearFrameBuffer() ? modeInfo_.PhysicalBasePointer() : 0;
}

std::uint32_t VideoDriver::WindowBase() const
{
    return static_cast<std::uint32_t>(modeInfo_.WindowASegment()) * 16;
}

SpanModeInfo VideoDriver::SpanMode() const
{
    SpanModeInfo mode;
    mode.modeAttributes = modeInfo_.ModeAttributes();
    mode.windowGranularity = modeInfo_.WindowGranularity();
    mode.windowSize = modeInfo_.WindowSize();
    mode.windowASegment = modeInfo_.WindowASegment();
    mode.bytesPerScanLine = modeInfo_.BytesPerScanLine();
    mode.linearAddress = LinearFrameBufferAddress();
    return mode;
}

// --- banks -------------------------------------------------------------------------

void VideoDriver::SetBank(int bank)
{
    if (bank == -1 || bank == currentBank_)
        return;
    // Both windows, for cards with separate read and write windows.
    VesaBios::SetWindow(0, bank);
    VesaBios::SetWindow(1, bank);
    currentBank_ = bank;
}

void VideoDriver::InitWalker(BankWalker& walker) const
{
    const bool linear = HasLinearFrameBuffer() != 0;
    walker.Init(linear, modeInfo_.WindowSize(), modeInfo_.WindowGranularity(),
                linear ? LinearFrameBufferAddress() : WindowBase(), GetPitch(), GetBitsPerPixel());
}

std::uint8_t* VideoDriver::ScreenPointer(std::uint32_t address) const
{
    // The window and the frame buffer are mapped once by the VESA layer;
    // an address of the mode is an offset into one of them.
    if (HasLinearFrameBuffer()) {
        std::uint8_t* base = VesaBios::GetLinearFrameBuffer(modeInfo_);
        const std::uint32_t offset = address - LinearFrameBufferAddress();
        return base != nullptr && offset < VesaBios::LinearMapSize ? base + offset : nullptr;
    }
    std::uint8_t* base = VesaBios::GetWindowAddress(modeInfo_);
    const std::uint32_t offset = address - WindowBase();
    return base != nullptr && offset < VesaBios::WindowMapSize ? base + offset : nullptr;
}

void VideoDriver::NotePicture() const
{
    platform::Machine::Instance().NotePictureChange();
}

void VideoDriver::ChargePresent() const
{
    platform::Machine::Instance().ChargePresent();
}

// --- copies ----------------------------------------------------------------------------

void VideoDriver::Transfer(Canvas& canvas, int x, int y, int width, int height, int screenX, int screenY,
                           int canvasBytesPerPixel, Rule rule, bool toScreen, const std::uint16_t* table)
{
    PixelBuffer* buffer = canvas.Buffer();
    if (buffer == nullptr || buffer->Pixels() == nullptr || GetWidth() <= 0)
        return;
    const int screenBytesPerPixel = (GetBitsPerPixel() + 1) / 8;
    if (screenBytesPerPixel <= 0 || GetPitch() <= 0)
        return;
    CopyGeometry g;
    g.sourceWidth = buffer->Width() / canvasBytesPerPixel;
    g.sourcePitch = buffer->Width();
    g.sourceHeight = buffer->Height();
    g.sourceBytesPerPixel = canvasBytesPerPixel;
    g.destinationWidth = std::min(GetWidth(), GetPitch() / screenBytesPerPixel);
    g.destinationPitch = GetPitch();
    g.destinationHeight = GetHeight();
    g.destinationBytesPerPixel = screenBytesPerPixel;
    if (!g.Clip(canvas.GetX() + x, canvas.GetY() + y, width, height, screenX, screenY))
        return;
    const int canvasPitch = buffer->Width();
    const int canvasRowBytes = g.sourceRowBytes;
    std::uint8_t* canvasRow = buffer->Pixels() + g.sourceStartOffset;
    const int tx = (g.destinationStartOffset % g.destinationPitch) / screenBytesPerPixel;
    const int ty = g.destinationStartOffset / g.destinationPitch;

    BankWalker walker;
    InitWalker(walker);
    walker.Start(tx, ty, g.destinationRunWidth, g.destinationRows);
    bool secondPart = false;
    while (walker.Next()) {
        const bool banked = walker.bank >= 0;
        if (banked) {
            BeginBankedAccess();
            SetBank(walker.bank);
        }
        std::uint8_t* screen = ScreenPointer(walker.address);
        const int screenBytes = walker.bytesPerLine;
        const int pixels = screenBytes / screenBytesPerPixel;
        const int canvasBytes = pixels * canvasBytesPerPixel;
        const int rows = walker.lines;
        const int screenGap = GetPitch() - screenBytes;
        const int canvasGap = canvasPitch - canvasBytes;
        if (screen != nullptr) {
            if (!toScreen) {
                MemoryManager::CopyRectSourceAligned(screen, canvasRow, static_cast<std::size_t>(screenBytes),
                                                     static_cast<std::size_t>(rows), screenGap, canvasGap);
            } else {
                switch (rule) {
                case Rule::Copy:
                    MemoryManager::CopyRect(canvasRow, screen, static_cast<std::size_t>(screenBytes),
                                            static_cast<std::size_t>(rows), canvasGap, screenGap);
                    break;
                case Rule::Transparent8:
                    CopyRows8Transparent(canvasRow, screen, canvasGap, screenGap, pixels, rows);
                    break;
                case Rule::Convert8To16:
                    ConvertRows8To16(canvasRow, screen, canvasGap, screenGap, pixels, rows, table);
                    break;
                case Rule::Convert8To16Transparent:
                    ConvertRows8To16Transparent(canvasRow, screen, canvasGap, screenGap, pixels, rows, table);
                    break;
                case Rule::Copy16Transparent:
                    MemoryManager::CopyRectTransparent16(canvasRow, screen, static_cast<std::size_t>(pixels),
                                                         static_cast<std::size_t>(rows), canvasGap, screenGap);
                    break;
                }
            }
        }
        if (banked)
            EndBankedAccess();
        // The canvas side follows: whole lines, the first part of a cut
        // line, or its second part (then on to the next line).
        if (walker.split) {
            canvasRow += canvasBytes;
            secondPart = true;
        } else if (secondPart) {
            canvasRow += canvasBytes + (canvasPitch - canvasRowBytes);
            secondPart = false;
        } else {
            canvasRow += static_cast<std::ptrdiff_t>(rows) * canvasPitch;
        }
    }
    if (toScreen)
        NotePicture();
}

void VideoDriver::Present8(Canvas& canvas, int x, int y, int width, int height, int screenX, int screenY)
{
    Transfer(canvas, x, y, width, height, screenX, screenY, 1, Rule::Copy, true, nullptr);
    ChargePresent();
}

void VideoDriver::Present8Transparent(Canvas& canvas, int x, int y, int width, int height, int screenX,
                                      int screenY)
{
    Transfer(canvas, x, y, width, height, screenX, screenY, 1, Rule::Transparent8, true, nullptr);
    ChargePresent();
}

void VideoDriver::ReadScreen8(Canvas& canvas, int x, int y, int width, int height, int screenX, int screenY)
{
    Transfer(canvas, x, y, width, height, screenX, screenY, 1, Rule::Copy, false, nullptr);
}

void VideoDriver::Present8To16(Canvas& canvas, int x, int y, int width, int height, int screenX, int screenY,
                               const std::uint16_t* table)
{
    if (table != nullptr)
        Transfer(canvas, x, y, width, height, screenX, screenY, 1, Rule::Convert8To16, true, table);
    ChargePresent();
}

void VideoDriver::Present8To16Transparent(Canvas& canvas, int x, int y, int width, int height, int screenX,
                                          int screenY, const std::uint16_t* table)
{
    if (table != nullptr)
        Transfer(canvas, x, y, width, height, screenX, screenY, 1, Rule::Convert8To16Transparent, true, table);
    ChargePresent();
}

void VideoDriver::Present16(Canvas& canvas, int x, int y, int width, int height, int screenX, int screenY)
{
    Transfer(canvas, x, y, width, height, screenX, screenY, 2, Rule::Copy, true, nullptr);
    ChargePresent();
}

void VideoDriver::Present16Transparent(Canvas& canvas, int x, int y, int width, int height, int screenX,
                                       int screenY)
{
    Transfer(canvas, x, y, width, height, screenX, screenY, 2, Rule::Copy16Transparent, true, nullptr);
    ChargePresent();
}

void VideoDriver::ReadScreen(Canvas& canvas, int x, int y, int width, int height, int screenX, int screenY)
{
    Transfer(canvas, x, y, width, height, screenX, screenY, 2, Rule::Copy, false, nullptr);
}

void VideoDriver::PresentDoubled(Canvas& canvas, int x, int y, int width, int height, int screenX, int screenY,
                                 const std::uint8_t* blend)
{
    PixelBuffer* buffer = canvas.Buffer();
    if (buffer == nullptr || buffer->Pixels() == nullptr || blend == nullptr || GetBitsPerPixel() != 8)
        return;
    // The screen counts as half as wide: units of two bytes, one per canvas
    // pixel.
    CopyGeometry g;
    g.sourceWidth = buffer->Width();
    g.sourcePitch = buffer->Width();
    g.sourceHeight = buffer->Height();
    g.sourceBytesPerPixel = 1;
    g.destinationWidth = std::min(GetWidth(), GetPitch()) / 2;
    g.destinationPitch = GetPitch();
    g.destinationHeight = GetHeight();
    g.destinationBytesPerPixel = 2;
    if (!g.Clip(canvas.GetX() + x, canvas.GetY() + y, width, height, screenX, screenY))
        return;
    const int pixels = g.sourceRunWidth;
    if (2 * pixels > LineBufferSize)
        return;
    const std::uint8_t* canvasRow = buffer->Pixels() + g.sourceStartOffset;
    const int tx = (g.destinationStartOffset % g.destinationPitch);
    const int ty = g.destinationStartOffset / g.destinationPitch;

    // Each screen line is doubled into the line buffer and copied from there,
    // in two parts when a window boundary cuts it.
    BankWalker walker;
    InitWalker(walker);
    walker.Start(tx, ty, 2 * pixels, g.destinationRows);
    int line = 0;        // screen lines done, counted from the first one drawn
    int lineOffset = 0;  // bytes of the current line already copied
    while (walker.Next()) {
        const bool banked = walker.bank >= 0;
        if (banked) {
            BeginBankedAccess();
            SetBank(walker.bank);
        }
        std::uint8_t* screen = ScreenPointer(walker.address);
        for (int r = 0; r < walker.lines; ++r) {
            // Even lines (from the first one drawn) in the even phase, odd
            // lines in the odd one.
            if (lineOffset == 0)
                DoubleOneLine(canvasRow + static_cast<std::ptrdiff_t>(line) * g.sourcePitch, lineBuffer_, pixels,
                              (line & 1) != 0, blend);
            if (screen != nullptr)
                std::memcpy(screen + static_cast<std::ptrdiff_t>(r) * GetPitch(), lineBuffer_ + lineOffset,
                            static_cast<std::size_t>(walker.bytesPerLine));
            if (walker.split) {
                lineOffset += walker.bytesPerLine;
            } else {
                lineOffset = 0;
                ++line;
            }
        }
        if (banked)
            EndBankedAccess();
    }
    NotePicture();
    ChargePresent();
}

void VideoDriver::ClearScreen()
{
    const int bytesPerPixel = (GetBitsPerPixel() + 1) / 8;
    if (bytesPerPixel <= 0 || GetPitch() <= 0)
        return;
    BankWalker walker;
    InitWalker(walker);
    walker.Start(0, 0, std::min(GetWidth(), GetPitch() / bytesPerPixel), GetHeight());
    while (walker.Next()) {
        const bool banked = walker.bank >= 0;
        if (banked) {
            BeginBankedAccess();
            SetBank(walker.bank);
        }
        if (std::uint8_t* screen = ScreenPointer(walker.address))
            MemoryManager::FillRect(screen, static_cast<std::size_t>(walker.bytesPerLine),
                                    static_cast<std::size_t>(walker.lines), GetPitch() - walker.bytesPerLine, 0);
        if (banked)
            EndBankedAccess();
    }
    NotePicture();
}

void VideoDriver::PresentSpanList(const SpanRecordList& list)
{
    // Bank group by bank group: each starts with its bank (0xFF in linear
    // modes: nothing to select), and the VESA layer copies its runs. The
    // banked-access counter is not raised: the cockpit presents while the
    // mouse cursor is off.
    const std::vector<SpanRecord>& records = list.Records();
    const std::vector<std::uint8_t>& banks = list.Banks();
    if (records.empty())
        return;
    const SpanRecord* r = records.data();
    std::size_t bank = 0;
    bool first = true;
    while (r->length != SpanRecordList::kTerminatorLength) {
        const std::uint8_t b = bank < banks.size() ? banks[bank++] : 0xFF;
        if (b != 0xFF)
            SetBank(b);
        if (first && r->length < 0 && r->length2 != 0) {
            // Mended: the list's very first run crosses a window boundary.
            // Its first part lies in the bank the list starts with and its
            // second in the next; a group that starts with a cut run copies
            // only the second part, so the first was lost and the second
            // written in the wrong bank. The first part is copied here and
            // the next group copies the second.
            if (std::uint8_t* screen = ScreenPointer(r->destination))
                std::memcpy(screen, r->source, static_cast<std::size_t>(-r->length));
            first = false;
            continue;
        }
        first = false;
        r = CopySpanGroup(r);
    }
    NotePicture();
    ChargePresent();
}

// --- dimming, screenshots, retrace ----------------------------------------------------

void VideoDriver::DimScreen(int shift)
{
    const int bits = GetBitsPerPixel();
    if (bits != 15 && bits != 16)
        return;
    const int width = GetWidth();
    const int height = GetHeight();
    MemoryManager& mm = MemoryManager::Instance();
    auto* table = static_cast<std::uint16_t*>(mm.Alloc(65536 * sizeof(std::uint16_t)));
    if (table == nullptr)
        return;
    const unsigned red = bits == 15 ? 0x7C00u : 0xF800u;
    const unsigned green = bits == 15 ? 0x03E0u : 0x07E0u;
    const unsigned s = static_cast<unsigned>(shift) & 31;
    // Each channel shifted within its own field.
    for (unsigned v = 0; v < 65536; ++v)
        table[v] = static_cast<std::uint16_t>((((v & red) >> s) & red) | (((v & green) >> s) & green) |
                                              ((v & 0x1Fu) >> s));
    PixelBuffer block(width * 2, 8);
    Canvas canvas(&block, 0, 0, width, 8);
    auto translate = [&](int lines) {
        std::uint8_t* p = block.Pixels();
        for (int i = 0; i < width * lines; ++i) {
            const int v = p[2 * i] | (p[2 * i + 1] << 8);
            WriteWord(p + 2 * i, table[v]);
        }
    };
    int y = 0;
    for (; y + 8 <= height; y += 8) {
        ReadScreen(canvas, 0, 0, width, 8, 0, y);
        translate(8);
        Present16(canvas, 0, 0, width, 8, 0, y);
    }
    for (; y < height; ++y) {
        ReadScreen(canvas, 0, 0, width, 1, 0, y);
        translate(1);
        Present16(canvas, 0, 0, width, 1, 0, y);
    }
    mm.Free(table);
}

bool VideoDriver::NextScreenshotName(char* name, int size)
{
    // Mended: an existing file is never overwritten; the number moves on to
    // the next free name.
    constexpr int MaxTries = 100000;
    for (int tries = 0; tries < MaxTries; ++tries) {
        ++screenshotCounter_;
        std::snprintf(name, static_cast<std::size_t>(size), "shoot%d.tga", screenshotCounter_);
        if (!platform::FileSystem::Instance().CanOpen(name))
            return true;
    }
    return false;
}

int VideoDriver::SaveScreenshot(int x, int y, int width, int height)
{
    const int bits = GetBitsPerPixel();
    // Mended: modes whose pixels are not converted (24 and 32 bits) write no
    // file rather than a header without pixels.
    if (bits != 8 && bits != 15 && bits != 16)
        return 0;
    if (width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF)
        return 0;
    // DOS get-disk-free-space of the current drive.
    platform::DpmiRegisters regs;
    regs.SetAX(0x3600);
    platform::SoftwareInterrupt(0x21, regs);
    if (regs.AX() == 0xFFFF)
        return 0;
    const std::uint64_t available = static_cast<std::uint64_t>(regs.BX()) * regs.AX() * regs.CX();
    if (available < ScreenshotMinimumFree)
        return 0;
    char name[32];
    if (!NextScreenshotName(name, sizeof name))
        return 0;
    // Through a temporary file beside it, renamed to the picture's name once
    // all of it is on the disk: a failed write leaves no cut picture behind.
    SafeFileWriter file(name);
    if (!file.Begin())
        return 0;

    std::uint8_t header[18] = {};
    header[2] = 2; // uncompressed true colour
    WriteWord(header + 12, width);
    WriteWord(header + 14, height);
    header[16] = 24;
    header[17] = 0x20; // the first row is the top row
    bool ok = file.Write(header, sizeof header) != 0;

    // 8-bit modes: the DAC's colours as 5-6-5 values.
    std::uint16_t colours[256] = {};
    if (bits == 8) {
        Palette palette;
        for (int i = 0; i < 256; ++i) {
            std::uint8_t r = 0;
            std::uint8_t g = 0;
            std::uint8_t b = 0;
            GetDacColour(i, r, g, b);
            palette.SetColour(i, r, g, b);
        }
        palette.ConvertTo(16);
        for (int i = 0; i < 256; ++i)
            colours[i] = palette.Colour16(i);
    }
    const int canvasBytesPerPixel = bits == 8 ? 1 : 2;
    PixelBuffer line(width * canvasBytesPerPixel, 1);
    Canvas canvas(&line, 0, 0, width, 1);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 3);
    for (int j = 0; j < height && ok; ++j) {
        std::memset(line.Pixels(), 0, static_cast<std::size_t>(width) * canvasBytesPerPixel);
        if (bits == 8)
            ReadScreen8(canvas, 0, 0, width, 1, x, y + j);
        else
            ReadScreen(canvas, 0, 0, width, 1, x, y + j);
        const std::uint8_t* p = line.Pixels();
        for (int i = 0; i < width; ++i) {
            int red = 0;
            int green = 0;
            int blue = 0;
            const unsigned v = bits == 8 ? colours[p[i]] : static_cast<unsigned>(p[2 * i] | (p[2 * i + 1] << 8));
            if (bits == 15) {
                red = ((v >> 10) & 0x1F) << 3;
                green = ((v >> 5) & 0x1F) << 3;
                blue = (v & 0x1F) << 3;
            } else {
                red = (v >> 11) << 3;
                green = ((v >> 5) & 0x3F) << 2;
                blue = (v & 0x1F) << 3;
            }
            row[3 * i] = static_cast<std::uint8_t>(blue);
            row[3 * i + 1] = static_cast<std::uint8_t>(green);
            row[3 * i + 2] = static_cast<std::uint8_t>(red);
        }
        ok = file.Write(row.data(), row.size()) != 0;
    }
    return ok && file.Commit() ? 1 : 0;
}

void VideoDriver::SetDisplayStart(int x, int y)
{
    VesaBios::SetDisplayStart(x, y, 0);
    NotePicture();
}

void VideoDriver::WaitRetrace()
{
    // The card's beam moves with the machine's time.
    WaitRetraceStart();
    platform::Machine::Instance().NoteVerticalRetrace();
}

void VideoDriver::WaitScanLine(int n)
{
    n = std::clamp(n, 1, 479);
    WaitRetrace();
    // Line by line: into the blank at a line's end (outside the vertical
    // retrace), then into the next line's display; each pass waits through
    // the machine until the two bits can change. The reads are bounded for a
    // card without the status port.
    constexpr int ReadLimit = 1 << 22;
    constexpr platform::PortWatch lineBits{0x3DA, 0x09};
    int reads = 0;
    for (int i = 0; i < n && reads < ReadLimit; ++i) {
        while ((platform::PortIn8(0x3DA) & 9) != 1 && ++reads < ReadLimit)
            platform::Wait("VideoDriver::WaitScanLine: the end of a line", lineBits);
        while ((platform::PortIn8(0x3DA) & 9) != 0 && ++reads < ReadLimit)
            platform::Wait("VideoDriver::WaitScanLine: the next line", lineBits);
    }
}

// --- palette -------------------------------------------------------------------------------

void VideoDriver::SetDacColour(int index, int r, int g, int b)
{
    ::SetDacEntry(index, r, g, b);
    NotePicture();
}

void VideoDriver::SetDacRange(int first, int count, const std::uint8_t* rgb)
{
    ::SetDacEntries(first, count, rgb);
    NotePicture();
}

void VideoDriver::GetDacColour(int index, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b)
{
    int red = 0;
    int green = 0;
    int blue = 0;
    ::GetDacEntry(index, red, green, blue);
    r = static_cast<std::uint8_t>(red);
    g = static_cast<std::uint8_t>(green);
    b = static_cast<std::uint8_t>(blue);
}

void VideoDriver::BlackDac()
{
    ::ClearDac();
    NotePicture();
}

void VideoDriver::ConvertRows8To16(const std::uint8_t* source, std::uint8_t* destination, int sourceGap,
                                   int destinationGap, int pixels, int rows, const std::uint16_t* table)
{
    ::ConvertRows8To16(source, destination, sourceGap, destinationGap, pixels, rows, table);
}

void VideoDriver::ConvertRows8To16Transparent(const std::uint8_t* source, std::uint8_t* destination,
                                              int sourceGap, int destinationGap, int pixels, int rows,
                                              const std::uint16_t* table)
{
    ::ConvertRows8To16Transparent(source, destination, sourceGap, destinationGap, pixels, rows, table);
}

void VideoDriver::CopyRows8Transparent(const std::uint8_t* source, std::uint8_t* destination, int sourceGap,
                                       int destinationGap, int pixels, int rows)
{
    ::CopyRows8Transparent(source, destination, sourceGap, destinationGap, pixels, rows);
}
