// What the fixture tests need to judge how the demo data looks: the colours
// of a palette file as a window shows them, the pixels of a raw image file
// and of a raw 16-bit picture, and the contrast between two colours.
#pragma once

#include "tools/fixturegen/DataSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace screencolours {

using Rgb = std::array<int, 3>;

inline std::int32_t I32(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
                                     (static_cast<std::uint32_t>(b[at + 2]) << 16) |
                                     (static_cast<std::uint32_t>(b[at + 3]) << 24));
}

inline const std::vector<std::uint8_t>& Bytes(const fixturegen::DataSet& set, const std::string& dosPath)
{
    static const std::vector<std::uint8_t> none;
    const fixturegen::DataFile* f = set.Find(dosPath);
    EXPECT_NE(f, nullptr) << dosPath;
    return f != nullptr ? f->bytes : none;
}

// A palette file (a 16-bit start and count, then 256 x red, green, blue);
// with a GUI palette, its colours 0..9 and 246..255 in place of the file's,
// as a desktop window sets a palette that keeps the GUI colours.
inline std::vector<Rgb> PaletteOf(const fixturegen::DataSet& set, const std::string& dosPath,
                                  const std::vector<Rgb>* gui = nullptr)
{
    const std::vector<std::uint8_t>& b = Bytes(set, dosPath);
    std::vector<Rgb> colours(256, Rgb{0, 0, 0});
    if (b.size() < 4 + 768)
        return colours;
    for (int i = 0; i < 256; ++i) {
        const bool kept = gui != nullptr && (i < 10 || i > 245);
        for (int c = 0; c < 3; ++c)
            colours[static_cast<std::size_t>(i)][static_cast<std::size_t>(c)] =
                kept ? (*gui)[static_cast<std::size_t>(i)][static_cast<std::size_t>(c)] : b[4 + 3 * i + c];
    }
    return colours;
}

// The pixels of a raw 8-bit image file (the tag, width, height and
// offsets, then the rows) and its size.
struct RawImage {
    std::int32_t width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
    std::uint8_t At(std::int32_t x, std::int32_t y) const
    {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
};

inline RawImage RawImageOf(const fixturegen::DataSet& set, const std::string& dosPath)
{
    const std::vector<std::uint8_t>& b = Bytes(set, dosPath);
    RawImage image;
    if (b.size() < 18)
        return image;
    image.width = I32(b, 2);
    image.height = I32(b, 6);
    image.pixels.assign(b.begin() + 18, b.end());
    EXPECT_EQ(image.pixels.size(), static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
    return image;
}

// A 5-6-5 pixel of a 16-bit picture in 8-bit red, green and blue.
inline Rgb FromRgb565(std::uint16_t pixel)
{
    return Rgb{(pixel >> 11) * 255 / 31, ((pixel >> 5) & 63) * 255 / 63, (pixel & 31) * 255 / 31};
}

// The pixels of a raw 16-bit picture file (rows of 5-6-5 pixels, low byte
// first, nothing else).
inline std::vector<std::uint16_t> Raw16Of(const fixturegen::DataSet& set, const std::string& dosPath)
{
    const std::vector<std::uint8_t>& b = Bytes(set, dosPath);
    std::vector<std::uint16_t> pixels;
    for (std::size_t i = 0; i + 1 < b.size(); i += 2)
        pixels.push_back(static_cast<std::uint16_t>(b[i] | (b[i + 1] << 8)));
    return pixels;
}

inline std::set<std::uint8_t> ColoursOf(const std::vector<std::uint8_t>& pixels)
{
    return std::set<std::uint8_t>(pixels.begin(), pixels.end());
}

// The contrast ratio of two colours (1 to 21), from their relative
// luminances in sRGB, as the web's accessibility guidelines define it;
// 4.5 is their least for text.
inline double Luminance(const Rgb& rgb)
{
    double sum = 0.0;
    const double weights[3] = {0.2126, 0.7152, 0.0722};
    for (int c = 0; c < 3; ++c) {
        const double v = rgb[static_cast<std::size_t>(c)] / 255.0;
        sum += weights[c] * (v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
    }
    return sum;
}

inline double Contrast(const Rgb& a, const Rgb& b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

inline constexpr double TextContrast = 4.5;

} // namespace screencolours
