// Pictures for the tests of setup's drawing kit: small pixel maps compared
// with hand-drawn references, one character per pixel.
#pragma once

#include "setup/support/PixelMap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace setuptest {

// A pixel map of the size filled with the colour.
inline OPM Filled(int width, int height, std::uint8_t colour)
{
    OPM map;
    EXPECT_EQ(OPM_New(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), 1, &map, nullptr), 1);
    OPM_FillBox(&map, 0, 0, width, height, colour);
    return map;
}

// The map's rows as characters through the legend (a colour missing from
// it shows as '?').
inline std::vector<std::string> Rows(const OPM& map, const std::map<std::uint8_t, char>& legend)
{
    std::vector<std::string> rows;
    for (int y = 0; y < map.height; ++y) {
        std::string row;
        for (int x = 0; x < map.width; ++x) {
            const auto it = legend.find(map.data[y * map.bytesPerLine + x]);
            row += it == legend.end() ? '?' : it->second;
        }
        rows.push_back(row);
    }
    return rows;
}

inline std::vector<std::uint8_t> Pixels(const OPM& map)
{
    return std::vector<std::uint8_t>(map.data, map.data + map.size);
}

} // namespace setuptest
