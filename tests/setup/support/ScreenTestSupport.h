// What the screen and video memory tests share: a card chosen by name, a
// DAC whose 256 colours are all different, and the picture the card shows
// turned back into palette indices.
#pragma once

#include "tests/setup/SetupTest.h"

#include "platform/machine/Machine.h"
#include "platform/video/CardProfiles.h"
#include "platform/video/VideoCard.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace setuptest {

inline platform::VideoCard& Card()
{
    return platform::Machine::Instance().Card();
}

inline void UseCard(const std::string& name)
{
    platform::CardProfile profile;
    ASSERT_TRUE(platform::cards::ByName(name, profile)) << name;
    Card().SelectProfile(profile);
}

// DAC entry i = (i & 63, i >> 6, 0): every index its own colour.
inline void DistinctDac()
{
    for (int i = 0; i < 256; ++i)
        Card().SetDacEntry(i, static_cast<std::uint8_t>(i & 63), static_cast<std::uint8_t>(i >> 6), 0);
}

// The scanout as palette indices (through DistinctDac's colours); -1 for a
// colour no index has.
struct Shown {
    int width = 0;
    int height = 0;
    std::vector<int> pixels;
};

inline Shown ShownIndices()
{
    const platform::ScanoutImage image = Card().Scanout();
    Shown shown{image.width, image.height, {}};
    std::unordered_map<std::uint32_t, int> index;
    const auto widen = [](std::uint32_t v) { return (v * 255 + 31) / 63; };
    for (int i = 255; i >= 0; --i) {
        const auto e = Card().DacEntry(i);
        index[widen(e[0]) << 16 | widen(e[1]) << 8 | widen(e[2])] = i;
    }
    shown.pixels.reserve(image.pixels.size());
    for (std::uint32_t rgb : image.pixels) {
        const auto it = index.find(rgb);
        shown.pixels.push_back(it == index.end() ? -1 : it->second);
    }
    return shown;
}

// The expected picture: the background with the arrow pointer at (x, y).
inline std::vector<int> WithArrow(const std::vector<std::uint8_t>& background, int width, int height, int x, int y)
{
    static const char* const rows[11] = {
        "XX.........", "XoXX.......", ".XooXX.....", ".XooooXX...", "..XoooooXX.", "..XooooooXX",
        "...XooooX..", "...XooXoX..", "....XX.XoX.", "....X...XoX", ".........XX",
    };
    std::vector<int> picture(background.begin(), background.end());
    for (int r = 0; r < 11; ++r)
        for (int c = 0; c < 11; ++c) {
            if (x + c < 0 || x + c >= width || y + r < 0 || y + r >= height || rows[r][c] == '.')
                continue;
            picture[static_cast<std::size_t>((y + r) * width + x + c)] = rows[r][c] == 'X' ? 0 : 255;
        }
    return picture;
}

} // namespace setuptest
