// The VBE controller information block (512 bytes) and mode information
// block (256 bytes), in their published layouts. The bytes are what the BIOS
// wrote (after the VESA layer's changes); fields are read and written
// little-endian at their offsets, never by overlaying a struct.
//
// The controller block's OEM-string and mode-list pointers are real-mode far
// pointers and stay as the BIOS gave them; the near copies the VESA layer
// makes of both are kept in the typed fields oemString and modeList (a host
// pointer never goes into a 32-bit field).
#pragma once

#include <array>
#include <cstdint>

namespace vbe {

inline std::uint16_t Get16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

inline std::uint32_t Get32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

inline void Put16(std::uint8_t* p, std::uint16_t v)
{
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

inline void Put32(std::uint8_t* p, std::uint32_t v)
{
    Put16(p, static_cast<std::uint16_t>(v));
    Put16(p + 2, static_cast<std::uint16_t>(v >> 16));
}

} // namespace vbe

class VbeControllerInfo {
public:
    static constexpr int Size = 512;
    static constexpr std::uint16_t EndOfList = 0xFFFF;

    std::array<std::uint8_t, Size> bytes{};
    // Near copies made by VesaBios::GetControllerInfo (null before): the
    // zero-terminated OEM string and the 16-bit mode numbers up to and
    // including 0xFFFF, little-endian.
    const char* oemString = nullptr;
    const std::uint8_t* modeList = nullptr;

    // Mode number i of the near copy (0xFFFF past the end or without a copy).
    std::uint16_t Mode(int i) const
    {
        if (modeList == nullptr || i < 0)
            return EndOfList;
        for (int k = 0; k <= i; ++k)
            if (vbe::Get16(modeList + 2 * k) == EndOfList)
                return EndOfList;
        return vbe::Get16(modeList + 2 * i);
    }
    int ModeCount() const
    {
        int n = 0;
        while (modeList != nullptr && vbe::Get16(modeList + 2 * n) != EndOfList)
            ++n;
        return n;
    }

    bool SignatureIs(const char* four) const
    {
        return bytes[0] == four[0] && bytes[1] == four[1] && bytes[2] == four[2] && bytes[3] == four[3];
    }
    std::uint16_t Version() const { return vbe::Get16(&bytes[4]); }
    void SetVersion(std::uint16_t v) { vbe::Put16(&bytes[4], v); }
    std::uint32_t OemStringPointer() const { return vbe::Get32(&bytes[6]); }
    std::uint32_t Capabilities() const { return vbe::Get32(&bytes[10]); }
    std::uint32_t VideoModePointer() const { return vbe::Get32(&bytes[14]); }
    std::uint16_t TotalMemory() const { return vbe::Get16(&bytes[18]); } // 64 KB blocks
    std::uint16_t OemSoftwareRevision() const { return vbe::Get16(&bytes[20]); }
    std::uint32_t OemVendorNamePointer() const { return vbe::Get32(&bytes[22]); }
    std::uint32_t OemProductNamePointer() const { return vbe::Get32(&bytes[26]); }
    std::uint32_t OemProductRevisionPointer() const { return vbe::Get32(&bytes[30]); }
};

class VbeModeInfo {
public:
    static constexpr int Size = 256;

    // Mode attribute bits.
    static constexpr std::uint16_t Supported = 0x01;
    static constexpr std::uint16_t Graphics = 0x10;
    static constexpr std::uint16_t NonVga = 0x20;
    static constexpr std::uint16_t NoWindowed = 0x40;
    static constexpr std::uint16_t LinearAvailable = 0x80;

    // Memory models.
    static constexpr std::uint8_t ModelText = 0;
    static constexpr std::uint8_t ModelPlanar = 3;
    static constexpr std::uint8_t ModelPackedPixel = 4;
    static constexpr std::uint8_t ModelDirectColour = 6;

    std::array<std::uint8_t, Size> bytes{};

    std::uint16_t ModeAttributes() const { return vbe::Get16(&bytes[0]); }
    std::uint8_t WindowAAttributes() const { return bytes[2]; }
    std::uint8_t WindowBAttributes() const { return bytes[3]; }
    std::uint16_t WindowGranularity() const { return vbe::Get16(&bytes[4]); } // KB
    std::uint16_t WindowSize() const { return vbe::Get16(&bytes[6]); }        // KB
    std::uint16_t WindowASegment() const { return vbe::Get16(&bytes[8]); }
    std::uint16_t WindowBSegment() const { return vbe::Get16(&bytes[10]); }
    std::uint32_t WindowFunction() const { return vbe::Get32(&bytes[12]); } // real-mode far pointer
    std::uint16_t BytesPerScanLine() const { return vbe::Get16(&bytes[16]); }
    std::uint16_t XResolution() const { return vbe::Get16(&bytes[18]); }
    std::uint16_t YResolution() const { return vbe::Get16(&bytes[20]); }
    std::uint8_t NumberOfPlanes() const { return bytes[24]; }
    std::uint8_t BitsPerPixel() const { return bytes[25]; }
    std::uint8_t MemoryModel() const { return bytes[27]; }
    std::uint8_t NumberOfImagePages() const { return bytes[29]; }
    std::uint8_t RedMaskSize() const { return bytes[31]; }
    std::uint8_t RedFieldPosition() const { return bytes[32]; }
    std::uint8_t GreenMaskSize() const { return bytes[33]; }
    std::uint8_t GreenFieldPosition() const { return bytes[34]; }
    std::uint8_t BlueMaskSize() const { return bytes[35]; }
    std::uint8_t BlueFieldPosition() const { return bytes[36]; }
    std::uint8_t ReservedMaskSize() const { return bytes[37]; }
    std::uint8_t ReservedFieldPosition() const { return bytes[38]; }
    std::uint32_t PhysicalBasePointer() const { return vbe::Get32(&bytes[40]); }

    void SetBitsPerPixel(std::uint8_t v) { bytes[25] = v; }
    void SetMemoryModel(std::uint8_t v) { bytes[27] = v; }
    void SetNumberOfImagePages(std::uint8_t v) { bytes[29] = v; }
    // Sizes and positions of red, green, blue and reserved.
    void SetMasks(std::uint8_t rs, std::uint8_t rp, std::uint8_t gs, std::uint8_t gp, std::uint8_t bs,
                  std::uint8_t bp, std::uint8_t xs, std::uint8_t xp)
    {
        bytes[31] = rs, bytes[32] = rp, bytes[33] = gs, bytes[34] = gp;
        bytes[35] = bs, bytes[36] = bp, bytes[37] = xs, bytes[38] = xp;
    }
};
