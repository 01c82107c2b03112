// Loads an IFF picture from arbitrary bytes held in memory, three ways: into
// a new pixel map of the picture's size, into a fixed pixel map with a clip
// rectangle and an origin, and reshaping a pixel map of fixed memory. The
// loader must refuse chunks that reach past the bytes, and the decoder must
// never read past the BODY data or write outside the pixel map.
#include "fuzz/FuzzInput.h"
#include "setup/support/BaseMemory.h"
#include "setup/support/ErrorStack.h"
#include "setup/support/IffPicture.h"

#include "platform/dpmi/DpmiHost.h"

#include <cstdint>
#include <vector>

int FuzzOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = [] {
        // Pictures of a few megabytes at most: a larger one fails to get its
        // pixel map, as it would on a small machine.
        platform::DpmiHost::Instance().SetLinearMemoryLimit(8u << 20);
        return BASEMEM_Init() == 1;
    }();
    if (!ready)
        return 0;
    // The loader reads only the bytes it is given: a copy of exactly that
    // size lets the sanitizers see any read past them.
    const std::vector<std::uint8_t> bytes(data, data + size);
    const auto length = static_cast<std::uint32_t>(bytes.size());
    DSA_Palette palette;

    OPM created;
    if (LBM_Load(bytes.data(), &created, &palette, LBM_CREATE | LBM_IN_MEMORY, length) == 1)
        OPM_Del(&created);

    OPM fixed;
    if (OPM_New(61, 37, 1, &fixed, nullptr) == 1) {
        fixed.clipLeft = 3;
        fixed.clipTop = 2;
        fixed.clipWidth = 50;
        fixed.clipHeight = 30;
        fixed.originX = -5;
        fixed.originY = 4;
        LBM_Load(bytes.data(), &fixed, nullptr, LBM_IN_MEMORY, length);
        OPM_Del(&fixed);
    }

    OPM reshaped;
    if (OPM_New(64, 64, 1, &reshaped, nullptr) == 1) {
        LBM_Load(bytes.data(), &reshaped, &palette, LBM_RESHAPE | LBM_IN_MEMORY, length);
        OPM_Del(&reshaped);
    }
    ERROR_ClearErrorStack();
    return 0;
}
