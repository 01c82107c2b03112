// Loads a sea floor from arbitrary files: the surface description and the
// scale file, height picture, Mapping and Direction maps and vertex normal
// file it names must be checked against their data (a file the surface
// cannot use ends the program with the file layer's fatal error, which the
// fuzz entry catches). A surface that loads must answer its queries and
// take its edits.
//
// The input holds the files (written below a scratch directory as
// vfx\surface\f.des, f.scl, f.pcx, f.map, f.dir and f.nrm):
//   byte 0: bit 0 gouraud shading (the normal file is read), bits 1-2 the
//   patch combination;
//   then per file, in that order, while the input lasts: uint32 size S
//   (at most the file's limit below), uint32 length L, L bytes; the file is
//   the L bytes repeated up to S bytes (zeros for L = 0), so that a seed can
//   name a large file in a few bytes.
#include "base/persistence/ClassFactory.h"
#include "base/persistence/NamedCollection.h"
#include "base/strings/TextString.h"
#include "engine3d/math/SOB_TerrainReference.h"
#include "engine3d/math/Vector.h"
#include "engine3d/model/PatchPatt_3D.h"
#include "engine3d/texture/RegisterEngine3dClasses.h"
#include "engine3d/texture/VECT.h"
#include "fuzz/FuzzInput.h"
#include "terrain/query/SurfaceQuery.h"
#include "terrain/surface/Surface.h"
#include "terrain/surface/SurfaceMaps.h"
#include "terrain/tiles/SurfaceTileSet.h"
#include "tools/fixturegen/DataSet.h"
#include "tools/fixturegen/SurfaceFixtures.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <system_error>
#include <string>
#include <vector>

namespace {

// The files and the largest size an input gives each. The maps and the
// normal file go up to 1 MB, above the largest file the loader reads whole
// (the vertex normals, 256 x 256 records of 12 bytes, 768 KB), so a larger
// one would only be refused or read in part, as at this size. The others
// stop where more bytes only repeat what the loader has seen: the scale
// file is read for its first 12 bytes; a height picture of 256 KB holds the
// 256 x 256 square even run-length coded at its worst (two bytes a pixel),
// or a larger picture; and a description of 64 KB already holds hundreds of
// lines of at most 254 characters, more than the loader's eight keys need
// (the description reader on its own is the Description target's). A
// description of 1 MB made the reader's parse the bulk of an input's time,
// and fuzzing mutates the sizes to the limit more often than not.
const char* const kFiles[] = {"f.des", "f.scl", "f.pcx", "f.map", "f.dir", "f.nrm"};
constexpr std::uint32_t kLimits[] = {64u << 10, 4u << 10, 256u << 10, 1u << 20, 1u << 20, 1u << 20};
static_assert(std::size(kLimits) == std::size(kFiles));

std::uint32_t Word(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void Exercise(Surface& surface)
{
    SurfaceQuery& q = surface.Query();
    const Vector& s = surface.Scale();
    for (int i = 0; i < 8; ++i) {
        const float x = (i * 37 - 100) * s.x, y = (i * 53 - 70) * s.y;
        q.GroundHeight(x, y);
        Vector hit;
        q.IntersectSegment(Vector(x, y, 300 * s.z), Vector(x + 9 * s.x, y - 4 * s.y, -20 * s.z), hit);
        q.IntersectSegment(Vector(x, y, 100 * s.z), Vector(x, y, -100 * s.z), hit);
    }
    SurfaceTileSet& tiles = *surface.TileSet();
    for (int i = 0; i < 16; ++i) {
        const int x = i * 29, y = i * 13;
        tiles.PreparePatch(tiles.SlotAt(x, y), tiles.OrientationAt(x, y), i % 3);
    }
    SurfaceLift lift;
    lift.Set(SOB_TerrainReference(3, -2), 200, 64);
    q.AddLift(lift);
    q.ApplyLifts();
    q.RestoreLifts();
    q.SetCellHeight(SOB_TerrainReference(255, 255), 90);
    q.FlattenCellIfAbove(SOB_TerrainReference(7, 9), 10);
    q.ScaleCellNormals(SOB_TerrainReference(-1, 4), 1.5f);
    q.RestoreCellNormals(SOB_TerrainReference(-1, 4));
    q.SetCurrent(SOB_TerrainReference(-3, 5), 4, 2);
    q.HasCurrentInArea(SOB_TerrainReference(-8, 0), SOB_TerrainReference(9, 9));
}

} // namespace

int FuzzOneInput(const std::uint8_t* data, std::size_t size)
{
    // One scratch tree for the process, the current directory from the first
    // input on: each input writes every file it gives and removes the ones
    // it does not, so that no file of an earlier input is left. Making and
    // removing the tree per input cost more calls to the host than the
    // files themselves, and each new directory was read afresh for the
    // lookups without regard to case.
    static fuzzinput::ScratchTree tree("surface", "vfx/surface");
    // The tiles' textures and shading tables, written once and loaded once
    // into the engine's collections, which keep them for the process as a
    // game keeps them for its missions: every tile set of every input finds
    // them there, the same for each input, where before each input looked
    // for 52 missing tiles along the search path.
    static const bool prepared = [] {
        RegisterBaseClasses();
        RegisterEngine3dClasses();
        VECT& vect = RenderContext();
        vect.SetColourMode(2);
        vect.textures->directory = "vfx\\texture\\";
        vect.shadeTables->directory = "vfx\\texture\\";
        if (!tree)
            return false;
        const fixturegen::DataSet floor = fixturegen::SurfaceDataSet();
        fixturegen::DataSet tiles;
        for (const fixturegen::DataFile& file : floor.Files())
            if (file.dosPath.rfind("vfx\\texture\\s000_", 0) == 0)
                tiles.Add(file.dosPath, file.bytes);
        if (!tiles.WriteTo("."))
            return false;
        for (int combination = 0; combination < 3; ++combination)
            SurfaceTileSet warm(combination);
        // At exit (the replay's; libFuzzer's skips it) they are freed before
        // the memory manager they came from goes: its singleton was made
        // after the render context, so it would be destroyed first.
        std::atexit([] {
            RenderContext().textures->Clear();
            RenderContext().shadeTables->Clear();
        });
        // The collections hold them now; the files go.
        std::error_code error;
        std::filesystem::remove_all("vfx/texture", error);
        return true;
    }();
    (void)prepared;
    if (size < 1 || !tree)
        return 0;
    // The bytes of one file, kept for the process: the file is the input's
    // bytes doubled up to its size, and a fresh buffer of up to a megabyte
    // per file and input cost more than the writing.
    static std::vector<std::uint8_t> bytes;
    std::size_t at = 1;
    for (std::size_t f = 0; f < std::size(kFiles); ++f) {
        const std::string path = std::string("vfx/surface/") + kFiles[f];
        if (size - at < 8) {
            tree.Remove(path);
            continue;
        }
        const std::uint32_t fileSize = std::min(Word(data + at), kLimits[f]);
        const std::uint32_t declared = Word(data + at + 4);
        at += 8;
        const std::size_t length = declared < size - at ? declared : size - at;
        // The L bytes, then the file so far doubled until it is whole: a
        // few block copies, where a loop over every byte (instrumented for
        // coverage) took most of a run's time for a file of megabytes.
        bytes.resize(fileSize);
        if (length > 0 && fileSize > 0) {
            std::size_t filled = std::min<std::size_t>(length, fileSize);
            std::memcpy(bytes.data(), data + at, filled);
            while (filled < fileSize) {
                const std::size_t n = std::min(filled, fileSize - filled);
                std::memcpy(bytes.data() + filled, bytes.data(), n);
                filled += n;
            }
        } else {
            std::fill(bytes.begin(), bytes.end(), std::uint8_t{0}); // zeros for L = 0
        }
        at += length;
        tree.Write(path, bytes.data(), bytes.size());
    }
    // The files go when the input ends, however it ends.
    const fuzzinput::RemovedAtEnd removed(tree, kFiles, "vfx/surface/");
    VECT& vect = RenderContext();
    vect.shadingMode = (data[0] & 1) != 0 ? 2 : 1;
    Surface surface;
    surface.ParseDescription(TextString("vfx\\surface\\f.des"), 36.0f, (data[0] >> 1) & 3);
    Exercise(surface);
    return 0;
}
