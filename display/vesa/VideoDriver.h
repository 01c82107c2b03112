// The video driver: the one object through which the programs choose a
// display mode, put their off-screen canvases on the screen, read the screen
// back, set the hardware palette, dim the screen and write screenshots.
//
// It sits on the VESA BIOS layer (display/vesa/VesaBios.h). Canvases live in
// ordinary memory; the driver copies rectangles of them to the frame buffer,
// which is either one linear frame buffer or a 64 KB window into video memory
// that is moved bank by bank (BankWalker).
//
// Display mode ids (the only mode numbers the rest of the system uses):
//   2 640x480x8    3 800x600x8    4 1024x768x8   5 1280x1024x8
//   6 640x480x15   7 640x480x16   8 640x400x8    9 640x400x15
//  10 640x400x16  11 800x600x15  12 800x600x16  13 1024x768x15
//  14 1024x768x16
// Any other id fails every operation that takes one. Screen pixels: 8 bits
// a palette index, 15 bits 0RRRRRGGGGGBBBBB, 16 bits RRRRRGGGGGGBBBBB; a
// 16-bit canvas is copied word for word into a 15- or 16-bit screen.
//
// Copies take the canvas, a rectangle of it (x, y, width, height in pixels,
// relative to the canvas's corner in its pixel buffer) and the screen
// position of the rectangle's top-left corner. The rectangle is clipped
// against the canvas's pixel buffer and the screen; an empty one touches
// nothing.
//
// The banked-access counter: in banked modes every piece of every copy is
// bracketed by BeginBankedAccess and EndBankedAccess, so that the mouse
// driver's callback (interrupt time) can see that the main program is moving
// the bank window and leave the screen alone; when the callback draws it
// saves CurrentBank and restores it with SetBank. Linear modes never raise
// the counter.
//
// Faults of the original design mended here:
// - SetMode fails (0, and the current display mode -1) when the mode
//   information of the mode it found cannot be read, instead of answering 1
//   without setting a mode.
// - A screenshot never overwrites a file: the number moves on to the next
//   "shoot" + n + ".tga" that does not exist yet.
// - A screenshot of a mode whose pixels it cannot convert (24 and 32 bits)
//   writes no file, instead of a header without pixels.
#pragma once

#include "display/vesa/BankWalker.h"
#include "display/vesa/VbeBlocks.h"

#include <cstdint>

class Canvas;
class SpanRecordList;
struct SpanModeInfo;

namespace platform {
class EngineStartup;
}

// The video driver's slot in the engine start-up.
void RegisterVideoDriverSingleton(platform::EngineStartup& startup);

class VideoDriver {
public:
    static constexpr int ControllerInfoSize = 512;
    static constexpr int ModeInfoSize = 256;
    static constexpr int LineBufferSize = 2560;
    static constexpr std::uint64_t ScreenshotMinimumFree = 2097152; // bytes free on the drive

    // The one instance: created by the start-up (or on first use), ended by
    // DestroyInstance. Creating it fills the text-mode restore slot of the
    // program exit (fatal paths call it before their message) and registers
    // its destruction with the program's exit, so that a program that ends
    // with the restore flag set leaves the screen in text mode; destroying it
    // empties the slot and takes the exit hook back.
    static VideoDriver& Instance();
    static void CreateInstance();
    static void DestroyInstance();
    static bool Exists();

    VideoDriver();
    ~VideoDriver();
    VideoDriver(const VideoDriver&) = delete;
    VideoDriver& operator=(const VideoDriver&) = delete;

    // --- modes ---------------------------------------------------------------
    // Width, height and bits per pixel of a display mode id; 0 for an id not
    // in the table.
    static int LookupMode(int id, int& width, int& height, int& bitsPerPixel);
    // The first VBE mode number of the card's list with that size and depth
    // (bits compared after the VESA layer's normalisation), or -1.
    int FindVbeMode(int width, int height, int bitsPerPixel);
    int IsModeAvailable(int id);
    // Sets display mode id; clear = 1 lets the BIOS clear video memory, any
    // other value keeps it. The linear frame buffer is used whenever the mode
    // offers one. 1 on success, 0 (current mode -1) otherwise.
    int SetMode(int id, int clear);
    // The 256-byte mode information of the id's VBE mode; 0 when there is none.
    int GetModeInfo(int id, VbeModeInfo& record);
    // Sets a VBE mode number directly, with SetMode's linear/banked choice.
    int SetVbeMode(int number);
    // Back to the BIOS mode saved at construction (3 unless it was 3 or 84).
    void RestoreTextMode();

    int GetWidth() const;
    int GetHeight() const;
    int GetBitsPerPixel() const;
    int GetPitch() const;
    int HasLinearFrameBuffer() const;
    std::uint32_t LinearFrameBufferAddress() const;
    int CurrentDisplayMode() const { return currentMode_; }
    int VbeVersion() const { return vbeVersion_; }
    std::uint8_t SavedBiosMode() const { return savedBiosMode_; }
    const VbeModeInfo& ModeInformation() const { return modeInfo_; }
    const VbeControllerInfo& ControllerInformation() const { return controllerInfo_; }
    // What a SpanRecordList needs of the current mode to bind its runs.
    SpanModeInfo SpanMode() const;

    // 1: the destructor restores the saved BIOS mode; 0: the screen keeps its
    // mode and picture.
    void SetRestoreFlag(int flag) { restoreFlag_ = flag; }
    int RestoreFlag() const { return restoreFlag_; }

    // --- banks ---------------------------------------------------------------
    // Unless bank is -1 or already selected: sets window A and then window B
    // to the bank (granularity units) and records it.
    void SetBank(int bank);
    int CurrentBank() const { return currentBank_; }
    void BeginBankedAccess() { ++bankedAccess_; }
    void EndBankedAccess() { --bankedAccess_; }
    int InBankedAccess() const { return bankedAccess_ > 0 ? 1 : 0; }
    int BankedAccessCount() const { return bankedAccess_; }

    // --- copies ----------------------------------------------------------------
    void Present8(Canvas& canvas, int x, int y, int width, int height, int screenX, int screenY);
    void Present8Transparent(Canvas& canvas, int x, int y, int width, int height, int screenX, int screenY);
    void ReadScreen8(Canvas& canvas, int x, int y, int width, int height, int screenX, int screenY);
    void Present8To16(Canvas& canvas, int x, int y, int width, int height, int screenX, int screenY,
                      const std::uint16_t* table);
    void Present8To16Transparent(Canvas& canvas, int x, int y, int width, int height, int screenX, int screenY,
                                 const std::uint16_t* table);
    void Present16(Canvas& canvas, int x, int y, int width, int height, int screenX, int screenY);
    void Present16Transparent(Canvas& canvas, int x, int y, int width, int height, int screenX, int screenY);
    void ReadScreen(Canvas& canvas, int x, int y, int width, int height, int screenX, int screenY);
    // 8-bit modes: every canvas pixel becomes two screen pixels with blended
    // pixels between (blend[a + 256 b] lies between a on the left and b).
    void PresentDoubled(Canvas& canvas, int x, int y, int width, int height, int screenX, int screenY,
                        const std::uint8_t* blend);
    // The view region through the cockpit's span records (bound to this mode).
    void PresentSpanList(const SpanRecordList& list);
    // Writes 0 to the visible bytes of every screen line.
    void ClearScreen();

    // --- other screen operations -------------------------------------------------
    // Darkens every channel by the shift in 15- and 16-bit modes.
    void DimScreen(int shift);
    // Writes the screen rectangle as "shoot" + n + ".tga" (through a
    // temporary file, so that a failed write leaves no file); 1 when a file
    // was written.
    int SaveScreenshot(int x, int y, int width, int height);
    int ScreenshotCounter() const { return screenshotCounter_; }
    void SetDisplayStart(int x, int y);
    void WaitRetrace();
    void WaitScanLine(int n);

    // --- palette (8-bit values; the DAC keeps 6 bits) ------------------------------
    void SetDacColour(int index, int r, int g, int b);
    void SetDacRange(int first, int count, const std::uint8_t* rgb);
    void GetDacColour(int index, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b);
    void BlackDac();

    // --- the VESA layer's row converters ----------------------------------------------
    static void ConvertRows8To16(const std::uint8_t* source, std::uint8_t* destination, int sourceGap,
                                 int destinationGap, int pixels, int rows, const std::uint16_t* table);
    static void ConvertRows8To16Transparent(const std::uint8_t* source, std::uint8_t* destination,
                                            int sourceGap, int destinationGap, int pixels, int rows,
                                            const std::uint16_t* table);
    static void CopyRows8Transparent(const std::uint8_t* source, std::uint8_t* destination, int sourceGap,
                                     int destinationGap, int pixels, int rows);

private:
    enum class Rule { Copy, Transparent8, Convert8To16, Convert8To16Transparent, Copy16Transparent };
    // Copies the clipped rectangle between the canvas and the screen, piece by
    // piece; toScreen false reads the screen into the canvas.
    void Transfer(Canvas& canvas, int x, int y, int width, int height, int screenX, int screenY,
                  int canvasBytesPerPixel, Rule rule, bool toScreen, const std::uint16_t* table);
    bool SearchMode(int id, std::uint16_t& number);
    int SetFoundMode(std::uint16_t number, bool keepMemory);
    void InitWalker(BankWalker& walker) const;
    // The host memory of a screen address (window or frame buffer).
    std::uint8_t* ScreenPointer(std::uint32_t address) const;
    std::uint32_t WindowBase() const;
    bool NextScreenshotName(char* name, int size);
    void NotePicture() const;
    // A present is done: the headless backend's present charge passes.
    void ChargePresent() const;

    VbeControllerInfo controllerInfo_;
    VbeModeInfo modeInfo_;
    std::uint8_t* lineBuffer_ = nullptr;
    std::int32_t vbeVersion_ = 0;
    std::uint8_t savedBiosMode_ = 3;
    std::int32_t currentBank_ = -1;
    std::int32_t bankedAccess_ = 0;
    std::int32_t screenshotCounter_ = 0;
    std::int32_t restoreFlag_ = 1;
    std::int32_t currentMode_ = -1;
};
