// The VGA's indexed registers behind the 256-colour modes: the sequencer
// (3C4h index, 3C5h data), the graphics controller (3CEh, 3CFh), the CRT
// controller (3D4h, 3D5h) and the miscellaneous output register (written at
// 3C2h, read at 3CCh).
//
// The display card (platform/video/VideoCard.h) owns one block and asks it
// what the program has set: whether chain 4 is on (mode 13h's chained
// layout) or off (the unchained four-plane layout), which planes the map mask
// enables for writes, which plane the read map selects, the CRTC start
// address and the picture geometry the CRTC timing gives.
//
// The protect bit (CRTC 11h bit 7) makes CRTC registers 0-7 read-only, as on
// the VGA, except bit 4 of register 7 (the line compare's bit 8).
//
// A BIOS mode set loads the register values of the mode (LoadMode13h for
// mode 13h, LoadTextMode for the rest).
#pragma once

#include <array>
#include <cstdint>

namespace platform {

class VgaRegisters {
public:
    static constexpr std::uint16_t MiscWritePort = 0x3C2;
    static constexpr std::uint16_t SequencerIndexPort = 0x3C4;
    static constexpr std::uint16_t SequencerDataPort = 0x3C5;
    static constexpr std::uint16_t MiscReadPort = 0x3CC;
    static constexpr std::uint16_t GraphicsIndexPort = 0x3CE;
    static constexpr std::uint16_t GraphicsDataPort = 0x3CF;
    static constexpr std::uint16_t CrtcIndexPort = 0x3D4;
    static constexpr std::uint16_t CrtcDataPort = 0x3D5;

    static constexpr int SequencerCount = 5;
    static constexpr int GraphicsCount = 9;
    static constexpr int CrtcCount = 25;

    // Sequencer indices.
    static constexpr int SeqReset = 0;
    static constexpr int SeqMapMask = 2;
    static constexpr int SeqMemoryMode = 4;
    // Graphics controller: read map select.
    static constexpr int GcReadMap = 4;
    // CRTC indices.
    static constexpr int CrtcHorizontalDisplayEnd = 0x01;
    static constexpr int CrtcOverflow = 0x07;
    static constexpr int CrtcMaxScanLine = 0x09;
    static constexpr int CrtcStartHigh = 0x0C;
    static constexpr int CrtcStartLow = 0x0D;
    static constexpr int CrtcVerticalRetraceEnd = 0x11;
    static constexpr int CrtcVerticalDisplayEnd = 0x12;
    static constexpr int CrtcOffset = 0x13;
    static constexpr int CrtcUnderline = 0x14;
    static constexpr int CrtcModeControl = 0x17;

    // What a port write changed (the card re-maps its window or notes a
    // picture change on it).
    enum Change { None = 0, Planes = 1, Picture = 2 };

    // Port access; the ports are the ones above.
    Change Out8(std::uint16_t port, std::uint8_t value);
    std::uint8_t In8(std::uint16_t port) const;

    void LoadMode13h();
    void LoadTextMode();

    std::uint8_t Sequencer(int index) const { return sequencer_[static_cast<std::size_t>(index)]; }
    std::uint8_t Graphics(int index) const { return graphics_[static_cast<std::size_t>(index)]; }
    std::uint8_t Crtc(int index) const { return crtc_[static_cast<std::size_t>(index)]; }
    std::uint8_t Misc() const { return misc_; }

    // Chain 4 (sequencer memory mode bit 3): off gives the unchained layout.
    bool Chain4() const { return (sequencer_[SeqMemoryMode] & 0x08) != 0; }
    std::uint8_t MapMask() const { return sequencer_[SeqMapMask] & 0x0F; }
    int ReadMap() const { return graphics_[GcReadMap] & 0x03; }
    // The CRTC start address (0Ch high byte, 0Dh low byte).
    std::uint16_t StartAddress() const
    {
        return static_cast<std::uint16_t>(crtc_[CrtcStartHigh] << 8 | crtc_[CrtcStartLow]);
    }
    // Pixels per line: the horizontal display end in character clocks, four
    // pixels each in the 256-colour modes.
    int PictureWidth() const { return (crtc_[CrtcHorizontalDisplayEnd] + 1) * 4; }
    // Scan lines displayed (vertical display end with its overflow bits 8
    // and 9, plus one).
    int DisplayedLines() const;
    // Picture lines: the displayed scan lines over the scan lines per row
    // (maximum scan line + 1, doubled by the double-scan bit).
    int PictureHeight() const;
    // Bytes of one plane per picture line in byte addressing (the offset
    // register counts words of two bytes).
    int PlaneLineBytes() const { return crtc_[CrtcOffset] * 2; }

private:
    std::array<std::uint8_t, SequencerCount> sequencer_{};
    std::array<std::uint8_t, GraphicsCount> graphics_{};
    std::array<std::uint8_t, CrtcCount> crtc_{};
    std::uint8_t misc_ = 0x67;
    std::uint8_t sequencerIndex_ = 0;
    std::uint8_t graphicsIndex_ = 0;
    std::uint8_t crtcIndex_ = 0;
};

} // namespace platform
