/*
 * Holds the VGA sequencer, graphics controller, CRT controller and miscellaneous output register
 * as a program's port writes set them, and derives the picture geometry from the CRTC values. A
 * mode set replaces all three register files and the miscellaneous register with the table for
 * mode 13h or for text mode, and leaves the index latches as they were. Out8 latches an index on
 * an index port and stores into the selected register on the data port. Its Change result tells
 * the card whether to remap its window (Planes), to redraw (Picture), or neither. In8 reads the
 * same state back.
 */
#include "platform/video/VgaRegisters.h"

#include <algorithm>

namespace platform {

namespace {

// The register values the BIOS programs for mode 13h and for text mode 3.
constexpr std::array<std::uint8_t, VgaRegisters::SequencerCount> kSequencer13h = {0x03, 0x01, 0x0F, 0x00, 0x0E};
constexpr std::array<std::uint8_t, VgaRegisters::GraphicsCount> kGraphics13h = {0x00, 0x00, 0x00, 0x00, 0x00,
                                                                                0x40, 0x05, 0x0F, 0xFF};
constexpr std::array<std::uint8_t, VgaRegisters::CrtcCount> kCrtc13h = {
    0x5F, 0x4F, 0x50, 0x82, 0x54, 0x80, 0xBF, 0x1F, 0x00, 0x41, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x9C, 0x8E, 0x8F, 0x28, 0x40, 0x96, 0xB9, 0xA3, 0xFF};

constexpr std::array<std::uint8_t, VgaRegisters::SequencerCount> kSequencerText = {0x03, 0x00, 0x03, 0x00, 0x02};
constexpr std::array<std::uint8_t, VgaRegisters::GraphicsCount> kGraphicsText = {0x00, 0x00, 0x00, 0x00, 0x00,
                                                                                 0x10, 0x0E, 0x00, 0xFF};
constexpr std::array<std::uint8_t, VgaRegisters::CrtcCount> kCrtcText = {
    0x5F, 0x4F, 0x50, 0x82, 0x55, 0x81, 0xBF, 0x1F, 0x00, 0x4F, 0x0D, 0x0E, 0x00,
    0x00, 0x00, 0x00, 0x9C, 0x8E, 0x8F, 0x28, 0x1F, 0x96, 0xB9, 0xA3, 0xFF};

} // namespace

// Whole tables are copied, so every register a program changed before the mode set is overwritten.
void VgaRegisters::LoadMode13h()
{
    sequencer_ = kSequencer13h;
    graphics_ = kGraphics13h;
    crtc_ = kCrtc13h;
    misc_ = 0x63;
}

void VgaRegisters::LoadTextMode()
{
    sequencer_ = kSequencerText;
    graphics_ = kGraphicsText;
    crtc_ = kCrtcText;
    misc_ = 0x67;
}

VgaRegisters::Change VgaRegisters::Out8(std::uint16_t port, std::uint8_t value)
{
    switch (port) {
    case MiscWritePort:
        misc_ = value;
        return Picture;
    case SequencerIndexPort:
        sequencerIndex_ = value;
        return None;
    case SequencerDataPort:
        if (sequencerIndex_ >= SequencerCount)
            return None;
        sequencer_[sequencerIndex_] = value;
        // A map mask or memory mode write can move the window to another plane or switch chain 4,
        // so the card must remap as well as redraw. Any other sequencer register only changes the
        // picture.
        return sequencerIndex_ == SeqMapMask || sequencerIndex_ == SeqMemoryMode ? Change(Planes | Picture)
                                                                                   : Picture;
    case GraphicsIndexPort:
        graphicsIndex_ = value;
        return None;
    case GraphicsDataPort:
        if (graphicsIndex_ >= GraphicsCount)
            return None;
        graphics_[graphicsIndex_] = value;
        // Only the read map select changes what the card's window shows; other graphics registers
        // report no change.
        return graphicsIndex_ == GcReadMap ? Planes : None;
    case CrtcIndexPort:
        crtcIndex_ = value;
        return None;
    case CrtcDataPort:
        if (crtcIndex_ >= CrtcCount)
            return None;
        // While the protect bit is set, writes to registers 0-7 are dropped, except bit 4 of the
        // overflow. That bit is merged by clearing it and or-ing in the new one: overflow 0x1F
        // with value 0x00 becomes 0x0F. None is returned because nothing displayed changes.
        if (crtcIndex_ <= 7 && (crtc_[CrtcVerticalRetraceEnd] & 0x80) != 0) {
            // Protected: only the line compare's bit 8 of the overflow.
            if (crtcIndex_ == CrtcOverflow)
                crtc_[CrtcOverflow] = static_cast<std::uint8_t>((crtc_[CrtcOverflow] & ~0x10) | (value & 0x10));
            return None;
        }
        crtc_[crtcIndex_] = value;
        return Picture;
    default:
        return None;
    }
}

std::uint8_t VgaRegisters::In8(std::uint16_t port) const
{
    switch (port) {
    case MiscReadPort:
        return misc_;
    case SequencerIndexPort:
        return sequencerIndex_;
    case SequencerDataPort:
        // An index past the register file reads as 0xFF, as an unknown port does.
        return sequencerIndex_ < SequencerCount ? sequencer_[sequencerIndex_] : 0xFF;
    case GraphicsIndexPort:
        return graphicsIndex_;
    case GraphicsDataPort:
        return graphicsIndex_ < GraphicsCount ? graphics_[graphicsIndex_] : 0xFF;
    case CrtcIndexPort:
        return crtcIndex_;
    case CrtcDataPort:
        return crtcIndex_ < CrtcCount ? crtc_[crtcIndex_] : 0xFF;
    default:
        return 0xFF;
    }
}

int VgaRegisters::DisplayedLines() const
{
    const int overflow = crtc_[CrtcOverflow];
    // Builds a 10-bit count: overflow bit 1 becomes bit 8 and overflow bit 6 becomes bit 9. For
    // example, display end 0x8F with overflow bit 1 set gives 0x18F, plus one is 400.
    return (crtc_[CrtcVerticalDisplayEnd] | (overflow & 0x02) << 7 | (overflow & 0x40) << 3) + 1;
}

int VgaRegisters::PictureHeight() const
{
    const int perRow = ((crtc_[CrtcMaxScanLine] & 0x1F) + 1) * ((crtc_[CrtcMaxScanLine] & 0x80) ? 2 : 1);
    return std::max(1, DisplayedLines() / perRow);
}

} // namespace platform
