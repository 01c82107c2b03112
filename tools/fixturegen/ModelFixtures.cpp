/*
 * Writes .mod model records and files from plain model descriptions, and builds the test shapes
 * they are made from. ModelRecord writes the counts, the positions, each patch (PutPatch turns
 * corner keys into position indices) and then the four lists from ModelDrawOrders, with
 * ModelOptions able to overwrite counts or drop the trailing blocks. The radius, light indices and
 * draw orders are computed here in single precision, in the same steps each time, so these fields
 * hold the values a reader recomputes. The shape builders spread position and patch keys from
 * fixed bases by fixed steps.
 */
#include "tools/fixturegen/ModelFixtures.h"

#include <cmath>
#include <map>
#include <tuple>
#include <utility>

namespace fixturegen {

namespace {

// A bare coordinate triple, used for patch centres.
struct Point {
    float x, y, z;
};

// Linear search where the first position with the key wins, so a repeated key later in the list is
// never found; null for an unknown key.
const ModelPosition* FindPosition(const ModelSpec& spec, int32_t key)
{
    for (const ModelPosition& p : spec.positions) {
        if (p.key == key)
            return &p;
    }
    return nullptr;
}

// The same search giving the index; an unknown key's -1 goes into the corner's vertex index
// unchanged.
int32_t PositionIndex(const ModelSpec& spec, int32_t key)
{
    for (size_t i = 0; i < spec.positions.size(); ++i) {
        if (spec.positions[i].key == key)
            return static_cast<int32_t>(i);
    }
    return -1;
}

// The centre of a patch: the corner positions summed in corner order, times
// the reciprocal of the count (single precision throughout).
Point Centre(const ModelSpec& spec, const ModelPatch& patch)
{
    Point sum{0.0f, 0.0f, 0.0f};
    for (int32_t key : patch.corners) {
        // A corner whose key has no position adds nothing to the sum, yet still counts in the
        // divisor below, which pulls the centre toward the origin.
        const ModelPosition* p = FindPosition(spec, key);
        if (p == nullptr)
            continue;
        sum.x = sum.x + p->x;
        sum.y = sum.y + p->y;
        sum.z = sum.z + p->z;
    }
    // No corners: the zero point, with no division by zero.
    if (patch.corners.empty())
        return sum;
    // Scales by the float reciprocal rather than dividing by the count, so for 3 corners the
    // result is sum x (1/3f), which can round differently from sum / 3.
    const float k = 1.0f / static_cast<float>(patch.corners.size());
    return {sum.x * k, sum.y * k, sum.z * k};
}

constexpr float kViewpoints[4][3] = {
    {10000.0f, 10000.0f, 10000.0f},
    {-10000.0f, 10000.0f, 10000.0f},
    {10000.0f, -10000.0f, 10000.0f},
    {-10000.0f, -10000.0f, 10000.0f},
};

// Each corner is written as its position index, its key and 0, and the light index is the patch's
// own index in spec.patches.
void PutPatch(LeWriter& w, const ModelSpec& spec, const ModelPatch& patch, int32_t index)
{
    std::vector<PatchCorner> corners;
    for (int32_t key : patch.corners)
        corners.push_back({PositionIndex(spec, key), key, 0});
    PatchHeader header;
    header.lightIndex = index;
    std::vector<uint8_t> record = patch.textured ? TexturedPatchRecord(patch.mapping, corners, header)
                                                 : UntexturedPatchRecord(patch.colour, corners, header);
    // A non-negative override replaces the record's first two bytes little-endian, so only its low
    // 16 bits are kept: 0x0102 writes 02 01.
    if (patch.tagOverride >= 0) {
        record[0] = static_cast<uint8_t>(patch.tagOverride);
        record[1] = static_cast<uint8_t>(patch.tagOverride >> 8);
    }
    w.Bytes(record);
}

} // namespace

std::vector<std::vector<int32_t>> ModelDrawOrders(const ModelSpec& spec)
{
    const size_t p = spec.patches.size();
    std::vector<Point> centres;
    for (const ModelPatch& patch : spec.patches)
        centres.push_back(Centre(spec, patch));
    std::vector<std::vector<int32_t>> lists;
    // One list per viewpoint, each holding every patch index exactly once.
    for (const auto& v : kViewpoints) {
        std::vector<std::pair<float, int32_t>> pairs;
        for (size_t j = 0; j < p; ++j) {
            const float dx = v[0] - centres[j].x, dy = v[1] - centres[j].y, dz = v[2] - centres[j].z;
            // Squared distance in float: only the order matters, so no square root is taken.
            pairs.push_back({dx * dx + dy * dy + dz * dz, static_cast<int32_t>(j)});
        }
        // Falling distance by passes of neighbour swaps; a swap only when the
        // first is strictly nearer.
        for (bool swapped = true; swapped;) {
            swapped = false;
            for (size_t i = 0; i + 1 < pairs.size(); ++i) {
                // The strict test makes this pass a stable bubble sort, so ties stay in rising
                // index: distances 5, 9, 9 for patches 0, 1, 2 end as 1, 2, 0.
                if (pairs[i].first < pairs[i + 1].first) {
                    std::swap(pairs[i], pairs[i + 1]);
                    swapped = true;
                }
            }
        }
        std::vector<int32_t> list;
        for (const auto& pair : pairs)
            list.push_back(pair.second);
        lists.push_back(list);
    }
    return lists;
}

float ModelRadius(const ModelSpec& spec)
{
    // Largest squared length first and one square root at the end, measured from the origin; a
    // model with no positions has radius 0.
    float best = 0.0f;
    for (const ModelPosition& p : spec.positions) {
        const float r = p.x * p.x + p.y * p.y + p.z * p.z;
        if (r > best)
            best = r;
    }
    return std::sqrt(best);
}

std::vector<uint8_t> ModelRecord(const ModelSpec& spec, const ModelOptions& options)
{
    LeWriter w;
    const int32_t p = static_cast<int32_t>(spec.patches.size());
    // overrideP changes only this word; the patch loop below still writes the real number of
    // patches.
    w.I32(options.overrideP ? options.p : p);
    w.F32(ModelRadius(spec));
    const int32_t n = static_cast<int32_t>(spec.positions.size());
    // The position count and capacity are written equal.
    w.I32(n).I32(n);
    for (const ModelPosition& pos : spec.positions)
        w.I32(pos.key).F32(pos.x).F32(pos.y).F32(pos.z);
    for (int32_t j = 0; j < p; ++j) {
        w.I32(spec.patches[static_cast<size_t>(j)].key);
        PutPatch(w, spec, spec.patches[static_cast<size_t>(j)], j);
    }
    // S and U default to the patch count P.
    const int32_t s = options.overrideS ? options.s : p;
    const int32_t u = options.overrideU ? options.u : p;
    w.I32(options.growStep).I32(s).I32(u);
    // Each list: S entries, the first U of them patch keys (the rest are
    // not read; they repeat the last key).
    const std::vector<std::vector<int32_t>> lists = ModelDrawOrders(spec);
    // listEntries lets a list be shorter or longer than S says.
    const int32_t entries = options.listEntries >= 0 ? options.listEntries : s;
    for (const std::vector<int32_t>& list : lists) {
        for (int32_t i = 0; i < entries; ++i) {
            // Entry i takes list[i] while i < P and the last patch after that, so with P = 3 and S
            // = 5 the list is l0, l1, l2, l2, l2; with no patches every entry is -1.
            const int32_t index = list.empty() ? -1 : list[static_cast<size_t>(i < p ? i : p - 1)];
            w.I32(index >= 0 ? spec.patches[static_cast<size_t>(index)].key : -1);
        }
    }
    if (options.trailingBlocks) {
        // Four blocks of U words, each word the block's number 4, 5, 6 or 7.
        for (int32_t block = 4; block < 8; ++block)
            for (int32_t i = 0; i < u; ++i)
                w.I32(block);
    }
    return w.Data();
}

std::vector<uint8_t> ModelFile(const ModelSpec& spec, const ModelOptions& options)
{
    LeWriter w;
    // The 16-bit class tag comes before the record.
    w.U16(2048);
    w.Bytes(ModelRecord(spec, options));
    return w.Data();
}

std::vector<std::pair<int32_t, int32_t>> QuadPairs()
{
    // In 16.16 units 0x8000 is 0.5 and 0xFF8000 is 255.5: corners (0.5, 0.5), (255.5, 0.5),
    // (255.5, 255.5), (0.5, 255.5).
    return {{0x8000, 0x8000}, {0xFF8000, 0x8000}, {0xFF8000, 0xFF8000}, {0x8000, 0xFF8000}};
}

ModelSpec TriangleModel(const std::string& texture, float size)
{
    const float h = size / 2.0f;
    ModelSpec spec;
    // Apex at z = h above the middle of a base at z = -h from x = -h to h, so `size` is the base
    // width.
    spec.positions = {{7, 0.0f, 0.0f, h}, {12, h, 0.0f, -h}, {3, -h, 0.0f, -h}};
    ModelPatch patch;
    patch.key = 40;
    patch.corners = {7, 12, 3};
    patch.textured = true;
    patch.mapping.name = texture;
    // The apex maps to 0x800000, which is u = 128.0, the middle of the top edge.
    patch.mapping.pairs = {{0x800000, 0x8000}, {0xFF8000, 0xFF8000}, {0x8000, 0xFF8000}};
    spec.patches.push_back(patch);
    return spec;
}

ModelSpec BoxModel(float x0, float x1, float y0, float y1, float z0, float z1, const std::string& texture)
{
    // Starts from the half-side-1 cube and moves each corner by the signs of its coordinates, so
    // every face keeps its keys and corner order.
    ModelSpec spec = CubeModel(1.0f, {texture});
    for (ModelPosition& p : spec.positions) {
        p.x = p.x < 0.0f ? x0 : x1;
        p.y = p.y < 0.0f ? y0 : y1;
        p.z = p.z < 0.0f ? z0 : z1;
    }
    return spec;
}

ModelSpec CubeModel(float h, const std::vector<std::string>& faceTextures)
{
    ModelSpec spec;
    // Corner (sx, sy, sz) of signs +-1 gets key 100 + 7 i.
    std::map<std::tuple<int, int, int>, int32_t> keys;
    int i = 0;
    for (int sx : {-1, 1})
        for (int sy : {-1, 1})
            for (int sz : {-1, 1}) {
                // Keys 100, 107, ..., 149 with z changing fastest: (-1, -1, -1) is 100, (1, -1, 1)
                // is 135, (1, 1, 1) is 149.
                const int32_t key = 100 + 7 * i++;
                keys[{sx, sy, sz}] = key;
                spec.positions.push_back({key, static_cast<float>(sx) * h, static_cast<float>(sy) * h,
                                          static_cast<float>(sz) * h});
            }
    // Each face: outward normal n, and the right and up axes of a viewer
    // outside (right x up = n); corners top left, top right, bottom right,
    // bottom left.
    struct Face {
        int n[3], r[3], u[3];
    };
    static const Face kFaces[6] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}},
        {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    // The (right, up) signs of the top left, top right, bottom right and bottom left corners.
    static const int kCorner[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
    for (int f = 0; f < 6; ++f) {
        const Face& face = kFaces[f];
        ModelPatch patch;
        // Face keys 1000, 1011, ..., 1055.
        patch.key = 1000 + 11 * f;
        for (const auto& c : kCorner) {
            int s[3];
            for (int k = 0; k < 3; ++k)
                s[k] = face.n[k] + c[0] * face.r[k] + c[1] * face.u[k];
            patch.corners.push_back(keys[{s[0], s[1], s[2]}]);
        }
        patch.textured = true;
        // With no names every face gets "check"; fewer names than faces repeat in turn, so {a, b}
        // gives a, b, a, b, a, b.
        patch.mapping.name = faceTextures.empty() ? std::string("check")
                                                  : faceTextures[static_cast<size_t>(f) % faceTextures.size()];
        patch.mapping.pairs = QuadPairs();
        spec.patches.push_back(patch);
    }
    return spec;
}

ModelSpec BallModel(float r, int segments, int bands, const std::string& texture)
{
    ModelSpec spec;
    const double pi = 3.14159265358979323846;
    // Position keys 20, 23, 26, ... in order of creation.
    int32_t nextKey = 20;
    auto add = [&](float x, float y, float z) {
        spec.positions.push_back({nextKey, x, y, z});
        nextKey += 3;
        return spec.positions.back().key;
    };
    const int32_t north = add(0.0f, 0.0f, r);
    // Latitude lines 0 .. bands from north to south, segments points each.
    std::vector<std::vector<int32_t>> rows;
    for (int k = 0; k <= bands; ++k) {
        // bands + 1 rings evenly spaced strictly between the poles: for bands = 3, rings at 54,
        // 18, -18 and -54 degrees.
        const double lat = pi / 2.0 - pi * (k + 1) / (bands + 2);
        std::vector<int32_t> row;
        for (int s = 0; s < segments; ++s) {
            const double lon = 2.0 * pi * s / segments;
            row.push_back(add(static_cast<float>(r * std::cos(lat) * std::cos(lon)),
                              static_cast<float>(r * std::cos(lat) * std::sin(lon)),
                              static_cast<float>(r * std::sin(lat))));
        }
        rows.push_back(row);
    }
    const int32_t south = add(0.0f, 0.0f, -r);

    // 0x1000000 is 256 texels in 16.16 units: 8 segments give du = 0x200000 (32 texels), 3 bands
    // give dv = 0x1000000 / 5 = 0x333333.
    const int32_t du = 0x1000000 / segments, dv = 0x1000000 / (bands + 2);
    int32_t patchKey = 500;
    auto addPatch = [&](std::vector<int32_t> corners, std::vector<std::pair<int32_t, int32_t>> pairs) {
        ModelPatch patch;
        patch.key = patchKey;
        patchKey += 3;
        patch.corners = std::move(corners);
        patch.textured = true;
        patch.mapping.name = texture;
        patch.mapping.pairs = std::move(pairs);
        spec.patches.push_back(patch);
    };
    // Seen from outside, east is to the right: corners clockwise are top
    // left, top right (one step east), bottom right, bottom left.
    for (int s = 0; s < segments; ++s) {
        // The last segment wraps to ring point 0, closing the ball.
        const int e = (s + 1) % segments;
        const int32_t u0 = s * du, u1 = (s + 1) * du;
        // North cap: the pole maps to the middle of the segment's top edge at v = 0, then the east
        // and west points of the first ring.
        addPatch({north, rows[0][static_cast<size_t>(e)], rows[0][static_cast<size_t>(s)]},
                 {{(u0 + u1) / 2, 0}, {u1, dv}, {u0, dv}});
        for (int k = 0; k < bands; ++k) {
            const size_t a = static_cast<size_t>(k), b = static_cast<size_t>(k + 1);
            const int32_t v0 = (k + 1) * dv, v1 = (k + 2) * dv;
            addPatch({rows[a][static_cast<size_t>(s)], rows[a][static_cast<size_t>(e)], rows[b][static_cast<size_t>(e)],
                      rows[b][static_cast<size_t>(s)]},
                     {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}});
        }
        const size_t last = static_cast<size_t>(bands);
        // The south pole's v stops half a texel short of 256.
        const int32_t v0 = (bands + 1) * dv, v1 = 0x1000000 - 0x8000;
        addPatch({rows[last][static_cast<size_t>(s)], rows[last][static_cast<size_t>(e)], south},
                 {{u0, v0}, {u1, v0}, {(u0 + u1) / 2, v1}});
    }
    return spec;
}

ModelSpec MixedModel(const std::string& texture, const std::string& transparentTexture)
{
    ModelSpec spec;
    // Position keys from 300 in steps of 5; patch keys from 60 in steps of 1.
    int32_t nextKey = 300;
    // Everything lies in the x-z plane and faces -y; seen from there x runs
    // to the right and z up.
    auto add = [&](float x, float z) {
        spec.positions.push_back({nextKey, x, 0.0f, z});
        nextKey += 5;
        return spec.positions.back().key;
    };
    int32_t patchKey = 60;
    auto colourPatch = [&](std::vector<int32_t> corners, int32_t colour) {
        ModelPatch patch;
        patch.key = patchKey++;
        patch.corners = std::move(corners);
        patch.colour = colour;
        spec.patches.push_back(patch);
    };
    auto texturedPatch = [&](std::vector<int32_t> corners, const std::string& name, int32_t kind) {
        ModelPatch patch;
        patch.key = patchKey++;
        patch.corners = std::move(corners);
        patch.textured = true;
        patch.mapping.name = name;
        patch.mapping.kind = kind;
        patch.mapping.pairs = QuadPairs();
        spec.patches.push_back(patch);
    };
    // The patch kind follows the corner count: one corner is the point (colour 15), two the line
    // (31), then a flat triangle (40) and a flat quad (90).
    colourPatch({add(-60.0f, 50.0f)}, 15);
    colourPatch({add(-60.0f, 30.0f), add(-20.0f, 40.0f)}, 31);
    colourPatch({add(-40.0f, 20.0f), add(-20.0f, -20.0f), add(-60.0f, -20.0f)}, 40);
    colourPatch({add(-60.0f, -30.0f), add(-20.0f, -30.0f), add(-20.0f, -60.0f), add(-60.0f, -60.0f)}, 90);
    // The upper right quad uses mapping kind 4 with the transparent texture, the one below it kind
    // 0, both mapped over the whole texture.
    texturedPatch({add(0.0f, 60.0f), add(60.0f, 60.0f), add(60.0f, 0.0f), add(0.0f, 0.0f)}, transparentTexture, 4);
    texturedPatch({add(0.0f, -5.0f), add(60.0f, -5.0f), add(60.0f, -65.0f), add(0.0f, -65.0f)}, texture, 0);
    return spec;
}

} // namespace fixturegen
