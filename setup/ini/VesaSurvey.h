// The VESA survey: which display modes the card's VESA BIOS offers, asked
// through the DPMI host's real-mode interrupt service and recorded in
// section VESA of setup.ini.
//
// Two blocks of conventional memory (DPMI 0100h), 256 bytes for the
// controller information and 257 for a mode's, are taken at the first
// query and kept for the run. A VBE call clears the real-mode register
// record, puts the function into EAX (4F00h; 4F01h with the mode in ECX) and
// the block into ES:DI, and simulates interrupt 10h (DPMI 0300h, BL 10h, no
// stack words); it succeeded when the returned AL is 4Fh and AH is not 1.
#pragma once

#include <cstdint>

constexpr const char* SETUP_SECTION_VESA = "VESA";
constexpr int SETUP_ERR_DOS_MEMORY = 1049;

// One mode key of section VESA.
struct SETUP_VesaModeKey {
    const char* key;
    std::uint16_t mode;
};
constexpr int SETUP_VESA_MODE_KEYS = 13;
extern const SETUP_VesaModeKey SETUP_VesaModeKeys[SETUP_VESA_MODE_KEYS];

// The linear address of a new block of conventional memory of the bytes
// (whole paragraphs); fatal 1049 when DPMI refuses.
std::uint32_t SETUP_DosAlloc(std::uint32_t bytes);

// 1 when the controller query succeeds and its block begins "VESA".
int SETUP_VesaPresent();

// Whether the mode is usable: listed in the mode list at the linear address
// (16-bit numbers ended by FFFFh; no call is made for a mode not listed),
// its mode-information call succeeds and its attributes AND 3 are not 2
// (supported, or not even the optional information there).
int SETUP_VesaModeUsable(std::uint16_t mode, std::uint32_t modeList);

// Section VESA: the thirteen mode keys ("Y" or "N"), MEMORY (bytes),
// VESA_VERSION_SUBNUMBER, VESA_VERSION_NUMBER and OEM. 0 when the controller
// query fails (nothing written), else 1 (nothing written either when
// setup.ini cannot be opened for reading).
int SETUP_WriteVesaKeys();

// Program start: the blocks forgotten (the machine's reset frees them).
void SETUP_ResetVesaSurvey();
