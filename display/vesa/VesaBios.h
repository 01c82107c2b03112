// The VESA BIOS layer: the VBE functions reached through real-mode INT 10h
// calls that the DPMI host simulates, the mappings of the bank window and the
// linear frame buffer, the VGA DAC ports, and the DOS transfer buffer. A
// family of plain functions with a few globals (the VBE version, the video
// memory size, the transfer buffer, the copy area of the controller's strings,
// cached selectors and mappings).
//
// Addresses: the near addresses the layer hands out (window, linear frame
// buffer, RealToNear) are host pointers, obtained from linear addresses
// through the machine's one translation (platform/dpmi/LinearMemory.h).
//
// Changes from the layer as it was first written, each for a fault it had:
// - the 256-byte copy area of the OEM string and the mode list is filled
//   bounded: an OEM string longer than 127 characters is cut (and
//   terminated), and a mode list that does not fit the rest is cut at a
//   whole number and ends with FFFFh;
// - SetPaletteData passes the table through the 1,024-byte transfer buffer
//   in chunks of at most 256 entries instead of overrunning it;
// - the bank window is mapped for all 65,536 bytes, not 65,535;
// - the bank-switch stub shifts the whole bank number into granularity
//   units, not only its low byte (banks from 16 on with 4 KB granularity).
#pragma once

#include "display/vesa/DpmiServices.h"
#include "display/vesa/VbeBlocks.h"

#include <cstddef>
#include <cstdint>

namespace VesaBios {

constexpr int TransferBufferSize = 1024;
constexpr int CopyAreaSize = 256;
constexpr int OemCharacters = 127; // at most, of the OEM string in the copy area
constexpr std::uint32_t WindowMapSize = 65536;
constexpr std::uint32_t LinearMapSize = 4u * 1024 * 1024 - 1;

// --- VBE calls: 1 when the BIOS answered AX = 004Fh, else 0 ----------------
// 4F00h into the 512-byte block (asking for the VBE 2.0 block): the version,
// or 0 when no VESA BIOS answered or the signature is not "VESA". Fills the
// copy area and the block's near copies; applies the VORTEX rule; sets the
// layer's version and memory size.
int GetControllerInfo(VbeControllerInfo& info);
// 4F01h: fails for a mode without the supported bit; normalises the block
// (model 4 above 8 bits becomes direct colour with the usual fields, a 16-bit
// mode with a 1-bit reserved field is 15-bit, image pages below VBE 2.0).
int GetModeInfo(int mode, VbeModeInfo& info);
// Below VBE 2.0 a number below 100h is a BIOS mode (INT 10h AH=00h, always
// 1); else 4F02h with the number (bit 14 linear, bit 15 keep memory).
int SetMode(int number);
int GetMode(); // BX, or -1
int SetWindow(int window, int bank);
int GetWindow(int window); // DX, or -1
int SetScanLinePixels(int pixels, int& bytesPerLine, int& pixelsPerLine, int& maxLines);
int GetScanLine(int& bytesPerLine, int& pixelsPerLine, int& maxLines);
int SetScanLineBytes(int bytes, int& bytesPerLine, int& pixelsPerLine, int& maxLines);
int GetMaxScanLine(int& bytesPerLine, int& pixelsPerLine);
int SetDisplayStart(int x, int y, int wait);
int GetDisplayStart(int& x, int& y);
int SetDacWidth(int bits);
int GetDacWidth(); // BH, or -1
// count 4-byte entries (blue, green, red, spare) from first on.
int SetPaletteData(int first, int count, const std::uint8_t* table, int wait);
// 4F0Ah (VBE 2.0 and above, asked once): copies the table into memory from
// the memory manager; makes the selector of its memory area, if it lists one.
int GetProtectedModeInterface();
const std::uint8_t* ProtectedModeTable();
int ProtectedModeTableLength();
const std::uint8_t* ProtectedSetWindow();
const std::uint8_t* ProtectedSetDisplayStart();
const std::uint8_t* ProtectedSetPalette();
std::uint16_t ProtectedModeSelector();
// Assembles the bank-switch stub: a 10-byte prologue (saves EBX and EDX,
// moves the bank number from EAX into EDX, clears EBX for window A, shifts
// EDX left by the number of granularity units per 64 KB as a power of two,
// the count in the prologue's eighth byte), the set-window code up to its first
// RET (or, with the FBADFBAD signature, its given length less one) and a
// 2-byte epilogue restoring EDX and EBX. No RET follows: the user appends
// one. Returns the stub (256 bytes of the layer) and its length; null
// without a protected-mode interface.
const std::uint8_t* CopyPmBankSwitch(int granularityKb, int& length);

// --- mapping and memory ------------------------------------------------------
// The window A segment x 16 for 65,536 bytes, once; later calls return the
// same address. Null when the mapping fails (tried again next time).
std::uint8_t* GetWindowAddress(const VbeModeInfo& info);
// The mode's physical frame-buffer address for 4 MB less one byte, once;
// later calls return the same address, whatever mode they are given.
std::uint8_t* GetLinearFrameBuffer(const VbeModeInfo& info);
// The BIOS data area (real-mode 0040:0000, 64 KB), made once.
std::uint16_t BiosDataSelector();
// 64 KB at B8000h in BIOS mode 3, B0000h in mode 7, A0000h otherwise; one
// selector per address, made once.
std::uint16_t ScreenMemorySelector();
// Base 0, limit 1 MB: reaches real-mode addresses.
std::uint16_t RealModeSelector();
// Copies the block into the transfer buffer, simulates INT 10h with ES:DI on
// it and copies size bytes back (the BIOS's answer is in regs); 0 when the
// block does not fit the buffer.
int CallWithBuffer(RealModeRegisters& regs, void* block, int size);
// Bytes per scan line x Y resolution rounded up to a multiple of 64 KB; for
// 4-bit modes the smallest of 8, 16 and 32 KB that holds it, else a multiple
// of 64 KB.
std::uint32_t PageSize(const VbeModeInfo& info);

int Version();        // of the last controller information read, 0 before
int VideoMemoryKb();  // the controller's 64 KB blocks x 64
const std::uint8_t* CopyArea();

// Back to the state at program start (the machine's reset runs it): no
// version, no buffer, no mappings, no selectors, no interface.
void Reset();

} // namespace VesaBios

// The physical range as a near (host) address, through DPMI 0800h; null on
// failure.
std::uint8_t* MapPhysicalToNear(std::uint32_t physical, std::uint32_t size);
// The real-mode address as a near (host) address.
std::uint8_t* RealToNear(std::uint16_t segment, std::uint16_t offset);
// Calls the real-mode far routine segment:offset: an 11-byte stub in
// conventional memory (the 4-byte far address, STI, CALL FAR through it,
// IRET) is made the handler of real-mode interrupt 6Ah, which is issued with
// the registers; the previous vector is put back. Returns AX, 0 when the DPMI
// call fails.
int RealModeInterruptViaStub(std::uint16_t segment, std::uint16_t offset, RealModeRegisters& regs,
                             RealModeSegments& segments);

// The DOS transfer buffer: 1,024 bytes of conventional memory, allocated once
// (the program ends with exit code 1 when DOS has none) and freed by the
// exit callbacks.
void AllocTransferBuffer();
void FreeTransferBuffer();
std::uint16_t TransferBufferSelector();
std::uint16_t TransferBufferSegment();

// The DAC ports (8-bit values; the DAC keeps 6 bits).
void SetDacEntry(int index, int red, int green, int blue);
void GetDacEntry(int index, int& red, int& green, int& blue);
// count RGB triples from first on.
void SetDacEntries(int first, int count, const std::uint8_t* table);
// Entries 0-254 black; 255 keeps its colour.
void ClearDac();

// One line of the mode list: "%4d x %4d %d bit (%2d page" and the access kind.
// 0 for a text mode, and for a linear-only mode when linear is not allowed;
// else the number, with bit 14 when linear is allowed and offered. text must
// hold DescribeModeTextSize characters.
constexpr std::size_t DescribeModeTextSize = 80;
int DescribeMode(char* text, const VbeModeInfo& info, int number, int linearAllowed);
