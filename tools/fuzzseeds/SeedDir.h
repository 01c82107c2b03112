// One corpus directory of the seed writer: <corpus root>/<Name>/, below the
// current directory (the writer runs in the corpus root).
#pragma once

#include "tools/fixturegen/LeWriter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fuzzseeds {

class SeedDir {
public:
    // Creates the directory when it is missing.
    explicit SeedDir(std::string name);

    // Writes <name>/<file>; a failure is reported and remembered.
    void Save(const std::string& file, const std::vector<uint8_t>& bytes);
    void Save(const std::string& file, const fixturegen::LeWriter& w) { Save(file, w.Data()); }
    void SaveText(const std::string& file, const std::string& text)
    {
        Save(file, std::vector<uint8_t>(text.begin(), text.end()));
    }

    // The DOS name <name>\<file>, for seeds written by the engine's own
    // writers (which report their failures themselves).
    std::string DosName(const std::string& file) const { return name_ + "\\" + file; }

    bool Ok() const { return ok_; }

private:
    std::string name_;
    bool ok_ = true;
};

// The writers of the corpora, one per fuzz target (fuzz/<Name>Fuzz.cpp), each
// in its own <Name>Seeds.cpp.
void WriteTextStringSeeds(SeedDir& dir);
void WriteSoundSampleSeeds(SeedDir& dir);
void WriteEngine3dRecordsSeeds(SeedDir& dir);
void WriteDescriptionSeeds(SeedDir& dir);
void WriteRecordsSeeds(SeedDir& dir);
void WriteSentenceSeeds(SeedDir& dir);
void WriteImageSeeds(SeedDir& dir);
void WriteFontSeeds(SeedDir& dir);
void WritePaletteSeeds(SeedDir& dir);
void WritePcxSeeds(SeedDir& dir);
void WriteTextureSeeds(SeedDir& dir);
void WriteShadeTableSeeds(SeedDir& dir);
void WritePatchSeeds(SeedDir& dir);
void WriteModelSeeds(SeedDir& dir);
void WriteFilmSeeds(SeedDir& dir);
void WriteLbmSeeds(SeedDir& dir);
void WriteSetupScriptSeeds(SeedDir& dir);
void WriteSetupIniSeeds(SeedDir& dir);
void WriteSetupTextFileSeeds(SeedDir& dir);
void WriteCollisionTypeTableSeeds(SeedDir& dir);
void WriteShipBlockSeeds(SeedDir& dir);
void WriteDepotSeeds(SeedDir& dir);
void WriteStorySeeds(SeedDir& dir);
void WriteSurfaceSeeds(SeedDir& dir);
void WriteSampleMapSeeds(SeedDir& dir);
void WriteMissionSeeds(SeedDir& dir);
void WriteCockpitSeeds(SeedDir& dir);
void WriteKindsSeeds(SeedDir& dir);
void WriteScenarioSeeds(SeedDir& dir);
void WriteEffectsSeeds(SeedDir& dir);
void WriteFightInSeeds(SeedDir& dir);

} // namespace fuzzseeds
