// Patch records (the polygons inside a model record), texture-mapping
// records and texture-transformation descriptions, built byte by byte with
// the fixture generator's own writer (header only, so that every test
// program and seed tool can use it).
//
// MappingRecord: texture word, filler, shading-table word, kind, count n,
// filler (int32 each), n pairs (int32 u, int32 v), the name as a text-string
// record (int32 length, int32 cursor, the characters). UntexturedPatchRecord:
// int16 tag 0, outline flag, n, light index, flat light, colour (int32
// each), n corners {vertex index, position key, light}. TexturedPatchRecord:
// int16 tag 1, outline flag, n, two references, light index, flat light
// (int32 each), a mapping record, n corners. TransformationText: sections
// "[Transformation<i>]" with IB0, IB1, ST1 and MAPID lines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/fixturegen/LeWriter.h"

namespace fixturegen {

struct PatchCorner {
    int32_t vertex = 0;
    int32_t key = 0;
    int32_t light = 0;
};

struct MappingFields {
    std::string name;                               // written as given
    int32_t kind = 0;
    std::vector<std::pair<int32_t, int32_t>> pairs;  // 16.16 (u, v)
    int32_t countOverride = -1;                      // >= 0: the count word written instead of pairs.size()
    uint32_t textureWord = 0;
    uint32_t shadeWord = 0;
};

inline void PutTextString(LeWriter& w, const std::string& s, int32_t cursor = 0)
{
    w.I32(static_cast<int32_t>(s.size())).I32(cursor).Bytes(s);
}

inline std::vector<uint8_t> MappingRecord(const MappingFields& m)
{
    LeWriter w;
    const int32_t count = m.countOverride >= 0 ? m.countOverride : static_cast<int32_t>(m.pairs.size());
    w.U32(m.textureWord).U32(0).U32(m.shadeWord).I32(m.kind).I32(count).U32(0);
    for (const auto& [u, v] : m.pairs)
        w.I32(u).I32(v);
    PutTextString(w, m.name);
    return w.Data();
}

struct PatchHeader {
    int32_t outline = 0;
    int32_t lightIndex = 0;
    int32_t flatLight = 0;
    int32_t countOverride = -1;  // >= 0: the count word written instead of corners.size()
};

inline void PutCorners(LeWriter& w, const std::vector<PatchCorner>& corners)
{
    for (const PatchCorner& c : corners)
        w.I32(c.vertex).I32(c.key).I32(c.light);
}

inline std::vector<uint8_t> UntexturedPatchRecord(int32_t colour, const std::vector<PatchCorner>& corners,
                                                  const PatchHeader& h = {})
{
    LeWriter w;
    const int32_t n = h.countOverride >= 0 ? h.countOverride : static_cast<int32_t>(corners.size());
    w.I16(0).I32(h.outline).I32(n).I32(h.lightIndex).I32(h.flatLight).I32(colour);
    PutCorners(w, corners);
    return w.Data();
}

inline std::vector<uint8_t> TexturedPatchRecord(const MappingFields& mapping, const std::vector<PatchCorner>& corners,
                                                const PatchHeader& h = {})
{
    LeWriter w;
    const int32_t n = h.countOverride >= 0 ? h.countOverride : static_cast<int32_t>(corners.size());
    w.I16(1).I32(h.outline).I32(n).U32(0).U32(0).I32(h.lightIndex).I32(h.flatLight);
    w.Bytes(MappingRecord(mapping));
    PutCorners(w, corners);
    return w.Data();
}

struct TransformationFields {
    int number = 0;
    std::string ib0, ib1, st1;  // empty: the key is left out
    std::string mapId;          // empty: the key is left out
};

inline std::string TransformationText(const std::vector<TransformationFields>& sections)
{
    std::string text;
    for (const TransformationFields& s : sections) {
        text += "[Transformation" + std::to_string(s.number) + "]\r\n";
        if (!s.ib0.empty())
            text += "IB0=" + s.ib0 + "\r\n";
        if (!s.ib1.empty())
            text += "IB1=" + s.ib1 + "\r\n";
        if (!s.st1.empty())
            text += "ST1=" + s.st1 + "\r\n";
        if (!s.mapId.empty())
            text += "MAPID=" + s.mapId + "\r\n";
    }
    return text;
}

} // namespace fixturegen
