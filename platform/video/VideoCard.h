// The display card of the stand-in machine: video memory, the bank window,
// the linear frame buffer, the VGA DAC and input status ports with a beam
// model, the video BIOS (INT 10h with the VESA BIOS Extensions) and the
// scanout that turns the current mode's picture into RGB.
//
// Profile
// -------
// The card plays one profile (platform/video/CardProfiles.h). At start-up the
// machine takes the profile named by the environment variable
// GAME_VIDEO_CARD ("vbe2" when unset or unknown); tests and tools choose
// with SelectProfile, which powers the card on anew. ResetMachine of the
// tests selects the default profile.
//
// Video memory
// ------------
// One buffer (platform/video/VideoMemory.h). Memory() is the whole of it; the
// linear frame buffer is the same bytes at the profile's physical address
// (DPMI 0800h maps it, platform/dpmi/LinearMemory.h); the 64 KB bank window at
// A0000h of conventional memory shows the bytes from window A's position
// (granularity units) on. The window is a true alias: the host's page tables
// map the window onto the buffer, so every view sees every write at once. A
// card with a window B records its position (the BIOS answers it back); the
// window at A0000h shows window A's bank, and the system always sets both.
//
// DAC and status ports
// --------------------
// 3C8h sets the write index, 3C7h the read index; 3C9h takes or gives red,
// green and blue (6 bits each, higher bits ignored) and moves to the next
// entry after blue. 3C6h is the pixel mask register. 3DAh, input status 1,
// gives bit 3 while the beam is in the vertical retrace and bit 0 while the
// display is blanked (horizontal or vertical). The beam is a function of
// the machine's time: 70 frames a second, the mode's visible lines plus a
// twelfth for blanking, each line displaying for four fifths of its time;
// the vertical retrace takes two lines, a quarter into the vertical blank.
// On a backend with virtual time every read of 3DAh lets StatusReadTime of
// virtual time pass (the bus read takes that long), so that a loop that
// polls the port sees the beam move and its wait ends, the same way on every
// run. The card tells when the status bits next change (NextChange), so that
// a loop that waits on the beam through the machine's wait sleeps until the
// edge instead of reading the port over and over.
//
// Video BIOS
// ----------
// INT 10h, as a real-mode interrupt (the interrupt table at linear 0 points
// at the BIOS's trap in ROM) and as protected-mode vector 10h (the default
// vector, which takes segment registers as real-mode segments):
// - AH=00h set mode AL (bit 7: keep memory): 00h-03h and 07h text, 13h
//   (320x200, 256 colours), 54h (132x43 text); other numbers below 100h that
//   the card lists as VBE modes; anything else leaves the mode as it is.
// - AH=0Fh: AL mode (with bit 7 of the last set), AH columns, BH page.
// - AX=1111h, 1112h, 1114h: load the 8x14, 8x8, 8x16 ROM font (text modes:
//   28, 50, 25 rows); AX=1130h: CX character height, DL rows less one,
//   ES:BP a ROM font.
// - AH=4Fh, the VBE functions 00h-0Ah when the profile has a VESA BIOS
//   (09h and 0Ah from VBE 2.0 on): controller and mode information into the
//   block at ES:DI, set mode (bit 14 linear frame buffer, bit 15 keep
//   memory), get mode, save and restore state (DL 00h size in 64-byte
//   blocks, 01h save, 02h restore into and from ES:BX, of the parts CX
//   selects: bit 0 DAC registers, 1 BIOS data, 2 DAC colours, 3 the mode
//   with its windows, display start and scan line), window control, scan
//   line length, display start (BL 80h waits for the vertical retrace), DAC
//   width (fixed at 6 bits),
//   palette data (4-byte entries blue, green, red, spare) and the
//   protected-mode interface. A function the card does not have leaves AX
//   as it was (AL is not 4Fh); a failing one answers AH = 01h (03h: not in
//   this mode) with AL = 4Fh.
// The BIOS data area holds the mode (0449h; extended modes are recorded as
// ExtendedModeByte), the columns (044Ah), the rows less one (0484h), the
// character height (0485h) and the last set's keep-memory bit (0487h bit 7).
// An extended mode keeps the BIOS mode byte "62h" there.
//
// ROM
// ---
// At C000h: the OEM, vendor, product and revision strings, the mode list,
// the real-mode window function (a far routine: BH 0 set, 1 get window BL,
// DX position) and the protected-mode interface table (words: offsets of the
// set-window, set-display-start and set-palette code and of the port and
// memory list; then, on a card with the length signature, FBADFBAD and the
// length of the set-window code; then the code). The routines are the
// machine's trap instruction (platform/dpmi/Processor.h) followed by their return.
//
// VGA registers and the unchained layout
// --------------------------------------
// The sequencer, graphics controller, CRT controller and miscellaneous output
// registers (platform/video/VgaRegisters.h) answer at their ports; a BIOS mode
// set loads the mode's values. With chain 4 off in mode 13h the card plays
// the unchained layout: four planes of 64 KB, plane p at byte p x 64 KB of
// video memory, pixel x of a line in plane x mod 4 at byte x / 4 of the
// plane's line. The window at A0000h then holds one plane at a time: the
// bank alias is lifted (remapping the pages at every plane select costs a
// TLB flush each, far more than a copy) and the window becomes plain memory
// that the card loads with the plane that the plane register written last
// selects: a map mask write loads the lowest plane of the mask (no plane:
// zeroes), a read map write the plane it selects. What the program changes
// in the window (found against a copy taken at the load) the card carries
// into every plane of the map mask at the next access of a card port, before
// a scanout and before the next load. So reads come from the read map's
// plane and writes reach the map mask's planes as long as the program
// selects before it transfers, which is how the unchained routines work.
// Two limits of the model: after a map mask write, reads come from the
// mask's lowest plane (a VGA reads the read map's); and a write that stores
// into a byte the value the loaded plane already held there is not carried
// to the mask's other planes. Turning chain 4 off or on does not rearrange
// video memory (the program clears the planes after the switch).
//
// Logs
// ----
// StartLog records every INT 10h call (AX, BX, CX, DX on entry) and every
// window position set (window, position), until StopLog.
//
// Scanout
// -------
// Scanout() turns the picture of the current mode, from the display start
// on, into 32-bit 0x00RRGGBB pixels: 8-bit modes through the DAC (6 bits
// widened to 8), 15-, 16-, 24- and 32-bit modes through their colour fields.
// The unchained layout is shown from the CRTC start address, with the width,
// height and plane line length the CRTC registers give (byte addressing, as
// the unchained set-up programs it). Text modes give a black 640x400 picture
// marked as text. The card registers
// it as the machine's scanout (Machine::SetScanout), which a backend with a
// window shows; headless tests compare it. The card tells the machine of a
// possible change of the picture (mode set, DAC or palette written, display
// start or scan line length changed: Machine::NotePictureChange; what a
// program writes into video memory it cannot see, the video driver notes its
// presents) and of the beam entering the vertical retrace as a program's
// read of the status port sees it (Machine::NoteVerticalRetrace).
#pragma once

#include "platform/video/CardProfiles.h"
#include "platform/video/VgaRegisters.h"
#include "platform/dpmi/DpmiRegisters.h"
#include "platform/machine/PortBus.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

class Machine;
class VideoMemory;

struct ScanoutImage {
    int width = 0;
    int height = 0;
    bool text = false;
    std::vector<std::uint32_t> pixels; // width x height, 0x00RRGGBB, top row first

    std::uint32_t Pixel(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Where the beam is.
struct BeamState {
    int line = 0;             // 0 .. total lines - 1; visible lines first
    bool verticalRetrace = false;
    bool displayEnabled = true; // inside the visible part of a visible line
};

class VideoCard : public PortDevice {
public:
    static constexpr std::uint16_t DacMaskPort = 0x3C6;
    static constexpr std::uint16_t DacReadIndexPort = 0x3C7;
    static constexpr std::uint16_t DacWriteIndexPort = 0x3C8;
    static constexpr std::uint16_t DacDataPort = 0x3C9;
    static constexpr std::uint16_t InputStatusPort = 0x3DA;

    static constexpr std::uint32_t Capacity = 8u << 20; // the largest card memory
    static constexpr std::uint16_t RomSegment = 0xC000;
    static constexpr std::uint8_t ExtendedModeByte = 0x62;
    static constexpr std::uint64_t StatusReadTime = 1; // microseconds
    static constexpr std::uint64_t FrameTimeNs = 1000000000ull / 70;

    // The machine's trap services of the card's ROM code.
    static constexpr std::uint8_t ServiceBios = 0x10;
    static constexpr std::uint8_t ServiceWindowFunction = 0xC0;
    static constexpr std::uint8_t ServiceSetWindow = 0xC1;
    static constexpr std::uint8_t ServiceSetDisplayStart = 0xC2;
    static constexpr std::uint8_t ServiceSetPalette = 0xC4;

    explicit VideoCard(Machine& machine);
    ~VideoCard() override;

    // --- profile ------------------------------------------------------------
    // Powers the card on with the profile.
    void SelectProfile(const CardProfile& profile);
    const CardProfile& Profile() const { return profile_; }
    // Power-on with the current profile: text mode 3, banks 0, display start
    // 0, the default palette, memory cleared, ROM and BIOS data written.
    void Reset();
    // Writes the ROM and the BIOS data of the current state into conventional
    // memory (part of the machine's power-on image).
    void WriteRom();

    // --- the current mode -----------------------------------------------------
    struct PixelFormat {
        int bytesPerPixel = 1;
        bool palette = true; // 8 bits through the DAC
        int redSize = 0, redPosition = 0, greenSize = 0, greenPosition = 0;
        int blueSize = 0, bluePosition = 0;
    };
    struct ModeState {
        bool text = true;
        std::uint16_t biosMode = 3;  // the BIOS mode number (ExtendedModeByte for VBE modes)
        int vbeMode = -1;            // the VBE number set through 4F02h (or AH=00h), else -1
        bool linear = false;         // set with the linear frame buffer
        int width = 640;             // pixels (text modes: the picture the scanout gives)
        int height = 400;
        int bitsPerPixel = 4;
        std::uint32_t pitch = 160;   // bytes per scan line (4F06h may change it)
        PixelFormat format;
    };
    const ModeState& Mode() const { return mode_; }
    // Window positions in granularity units (window 0 = A, 1 = B).
    std::uint32_t WindowPosition(int window) const { return window ? windowB_ : windowA_; }
    // The byte offset of the first byte shown.
    std::uint32_t DisplayStart() const { return displayStart_; }
    int SetModeCount() const { return modeSets_; }
    int WindowChangeCount() const { return windowChanges_; }
    // Called at every mode set before the mode changes, while the picture of
    // the old mode is still there (the headless runner keeps a program's
    // last graphics picture this way); an empty one removes it. Reset keeps
    // it.
    void SetModeObserver(std::function<void()> observer) { modeObserver_ = std::move(observer); }

    // --- video memory ---------------------------------------------------------
    std::uint8_t* Memory();
    // The card's memory size in bytes (the profile's).
    std::uint32_t MemorySize() const { return profile_.MemoryBytes(); }

    // --- DAC --------------------------------------------------------------------
    // Entry i as the DAC holds it: red, green, blue of 6 bits.
    std::array<std::uint8_t, 3> DacEntry(int index) const;
    void SetDacEntry(int index, std::uint8_t red, std::uint8_t green, std::uint8_t blue);

    // --- beam ---------------------------------------------------------------------
    int TotalLines() const;
    BeamState Beam(std::uint64_t microseconds) const;
    std::uint8_t InputStatus(std::uint64_t microseconds) const;
    // The first whole microsecond after the given one at which InputStatus
    // AND bits differs from its value then (bits 0 and 3 are the ones that
    // change).
    std::uint64_t NextStatusChange(std::uint8_t bits, std::uint64_t microseconds) const;
    int StatusReads() const { return statusReads_; }

    // --- VGA registers and planes ----------------------------------------------
    const VgaRegisters& Vga() const { return vga_; }
    // Mode 13h with chain 4 off.
    bool Unchained() const;
    // Plane p (0-3) of the unchained layout: 64 KB, with what the program
    // wrote into the window so far.
    std::uint8_t* Plane(int p);
    static constexpr std::uint32_t PlaneSize = 0x10000;

    // --- logs ---------------------------------------------------------------------
    struct BiosCall {
        std::uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
        bool operator==(const BiosCall&) const = default;
    };
    struct WindowSet {
        int window = 0;
        std::uint32_t position = 0;
        bool operator==(const WindowSet&) const = default;
    };
    void StartLog();
    void StopLog() { logging_ = false; }
    const std::vector<BiosCall>& BiosLog() const { return biosLog_; }
    const std::vector<WindowSet>& WindowLog() const { return windowLog_; }

    // --- picture ------------------------------------------------------------------
    ScanoutImage Scanout() const;
    // The same into the caller's buffer, as the machine's scanout (the
    // backends call it): false in text modes, which the card does not draw.
    bool Scanout(std::vector<std::uint32_t>& pixels, int& width, int& height) const;

    // --- BIOS ---------------------------------------------------------------------
    // INT 10h with the register record (real-mode segments in es, ds).
    void Bios(DpmiRegisters& regs);
    // The real-mode window function and the protected-mode entries.
    void WindowFunction(DpmiRegisters& regs);
    void ProtectedSetWindow(DpmiRegisters& regs);
    void ProtectedSetDisplayStart(DpmiRegisters& regs);
    void ProtectedSetPalette(DpmiRegisters& regs);
    // Entries for the vector table and the processor's services.
    static void BiosEntry(DpmiRegisters& regs);
    static void WindowFunctionEntry(DpmiRegisters& regs);
    static void SetWindowEntry(DpmiRegisters& regs);
    static void SetDisplayStartEntry(DpmiRegisters& regs);
    static void SetPaletteEntry(DpmiRegisters& regs);

    // --- ports --------------------------------------------------------------------
    std::uint8_t In8(std::uint16_t port) override;
    void Out8(std::uint16_t port, std::uint8_t value) override;
    std::uint64_t NextChange(std::uint16_t port, std::uint8_t bits, std::uint64_t now) const override;

    // Real-mode addresses of the ROM contents (for tests).
    std::uint32_t RomAddress(const char* what) const;

private:
    void Vbe(DpmiRegisters& regs);
    void SaveRestoreState(DpmiRegisters& regs);
    void SetBiosMode(std::uint8_t mode, bool keepMemory);
    bool SetVbeMode(std::uint16_t number, bool linear, bool keepMemory);
    void EnterMode(const ModeState& m, const CardMode* vbe, bool keepMemory);
    bool SetWindow(int window, std::uint32_t position);
    void MapWindow();
    void SelectWindowPlane(bool mapMaskWritten);
    void LoadWindow();
    void CarryWindow() const;
    bool ScanoutUnchained(std::vector<std::uint32_t>& pixels, int& width, int& height,
                          const std::array<std::uint32_t, 256>& palette) const;
    int VisibleLines() const;
    void LoadDefaultPalette();
    void WriteBiosData();
    void WaitForRetrace();
    void FillModeInfo(const CardMode& mode, std::uint8_t* block) const;
    void FillControllerInfo(std::uint8_t* block, bool vbe2) const;
    bool SetPalette(int first, int count, const std::uint8_t* table, bool wait);
    static PixelFormat FormatOf(const CardMode& mode);
    std::uint32_t Granularity() const { return static_cast<std::uint32_t>(profile_.granularityKb) * 1024; }

    Machine& machine_;
    std::unique_ptr<VideoMemory> memory_;
    CardProfile profile_;
    ModeState mode_;
    const CardMode* vbe_ = nullptr;
    std::uint32_t windowA_ = 0;
    std::uint32_t windowB_ = 0;
    std::uint32_t displayStart_ = 0;
    bool keepMemoryBit_ = false;
    int textRows_ = 25;
    int charHeight_ = 16;
    int modeSets_ = 0;
    std::function<void()> modeObserver_;
    int windowChanges_ = 0;

    VgaRegisters vga_;
    int windowPlane_ = 0; // the plane the window shows in the unchained layout (4: none)
    // The unchained layout's window: plain memory holding a plane, and the
    // plane as it was loaded, against which the program's changes are found.
    bool planarWindow_ = false;
    mutable std::vector<std::uint8_t> windowCopy_;
    bool logging_ = false;
    std::vector<BiosCall> biosLog_;
    std::vector<WindowSet> windowLog_;

    std::array<std::uint8_t, 768> dac_{};
    std::uint8_t dacMask_ = 0xFF;
    std::uint8_t writeIndex_ = 0;
    std::uint8_t readIndex_ = 0;
    int writeComponent_ = 0;
    int readComponent_ = 0;
    bool dacReading_ = false;
    int statusReads_ = 0;
    bool lastStatusRetrace_ = false;

    // ROM layout (offsets in segment C000h).
    struct RomLayout {
        std::uint16_t oem = 0, vendor = 0, product = 0, revision = 0, modes = 0;
        std::uint16_t windowFunction = 0, interface = 0, interfaceLength = 0, font = 0;
    } rom_;
};

// The VGA's default 256-colour palette (6-bit red, green, blue per entry):
// the 16 text colours, 16 greys, 216 colours of 24 hues at three
// saturations and three intensities, and 8 black entries.
const std::array<std::uint8_t, 768>& VgaDefaultPalette();

} // namespace platform
