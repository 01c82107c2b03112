// A data set in the game's directory layout, built from the fixture
// writers: a list of files under DOS paths ("texture\brick.imb",
// "module\cube.mod") that can be written below a host directory.
//
// EngineDataSet is the 3D engine's demo data: a palette of 8 hues of 32
// shades each, 256 x 256 textures drawn from it, a 16-bit (5:6:5) shading
// table per texture that runs from the sea's fog colour at level 0 to the
// texture's own colours at level 31, and the models of ModelFixtures. Later
// data (descriptions, pictures, missions) join the same set under their own
// directories.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fixturegen {

struct DataFile {
    std::string dosPath;  // backslashes, lower case
    std::vector<uint8_t> bytes;
};

class DataSet {
public:
    // Adds a file, or replaces the one at the same path.
    void Add(const std::string& dosPath, std::vector<uint8_t> bytes);
    const std::vector<DataFile>& Files() const { return files_; }
    // Null when the set has no such file.
    const DataFile* Find(const std::string& dosPath) const;
    // Takes the file out of the set (nothing when it is not there).
    void Remove(const std::string& dosPath);
    // Writes every file below the host directory (backslashes become
    // directory separators; directories are created). false on the first
    // failure.
    bool WriteTo(const std::string& hostRoot) const;

private:
    std::vector<DataFile> files_;
};

// Directories of the game's layout.
inline constexpr const char* kTextureDirectory = "texture\\";
inline constexpr const char* kModelDirectory = "module\\";

// The 768 bytes of the engine palette: colour 32 h + s is hue h at shade s
// (0 darkest .. 31 brightest); hue 0 is grey, colour 0 black.
std::vector<uint8_t> EnginePalette();
// The fog colour of the shading tables (RGB bytes).
inline constexpr uint8_t kFogColour[3] = {8, 40, 56};
// 32 rows of 256 16-bit 5:6:5 entries: row L holds each palette colour
// mixed with the fog, L / 31 of the colour.
std::vector<uint8_t> FogLevels16(const std::vector<uint8_t>& rgb);
// A 5:6:5 pixel of RGB bytes (rounded to the nearest step).
uint16_t Pack565(uint8_t r, uint8_t g, uint8_t b);

// The texels of the named demo texture (256 x 256): "brick", "plate",
// "check", "rock" and "grid" (a lattice whose holes are texel 0, for the
// transparent kind 4). Any other name gives a plain ramp.
std::vector<uint8_t> DemoTexels(const std::string& name);
std::vector<std::string> DemoTextureNames();

// Adds <name>.imb and <name>.s16 to the set.
void AddTexture(DataSet& set, const std::string& name);
// The model files of the engine set, by file name.
std::vector<std::string> DemoModelNames();

// Textures, tables and models: triangle.mod (a textured triangle, "check"),
// cube.mod (six textured quads, half side 40), ball.mod (100 textured
// patches, radius 50, "rock") and mixed.mod (a point, a line, two flat
// polygons, a transparent "grid" quad and a "brick" quad).
DataSet EngineDataSet();

} // namespace fixturegen
