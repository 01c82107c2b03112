// One corpus directory of the seed writer: <corpus root>/<Name>/, below the
// current directory (the writer runs in the corpus root).
#pragma once

#include "base/persistence/PersistentObject.h"
#include "tools/fixturegen/LeWriter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fuzzseeds {

class SeedDir {
public:
    // Creates the directory when it is missing; one that cannot be made (a
    // file in its place, a root that takes no folders) is reported, and the
    // directory is not Ok. root: the corpus root as given, for the reports.
    SeedDir(std::string root, std::string name);

    // Writes <name>/<file>; a failure is reported and remembered.
    void Save(const std::string& file, const std::vector<uint8_t>& bytes);
    void Save(const std::string& file, const fixturegen::LeWriter& w) { Save(file, w.Data()); }
    void SaveText(const std::string& file, const std::string& text)
    {
        Save(file, std::vector<uint8_t>(text.begin(), text.end()));
    }

    // Writes <name>/<file> with one of the engine's own writers, called
    // with the DOS name <name>\<file>: its answer 0 (a write that failed)
    // is reported and remembered as Save's failures are. A file the writer
    // cannot create ends the program with the engine's fatal message.
    template <typename Writer>
    void SaveWith(const std::string& file, Writer write)
    {
        if (!write(DosName(file).c_str()))
            Failed(file);
    }

    // Writes <name>/<file> with the object's own tagged writer (SaveWith).
    void SaveTagged(const std::string& file, TaggedObject&& object)
    {
        SaveWith(file, [&object](const char* name) { return object.SaveTagged(name); });
    }

    bool Ok() const { return ok_; }

private:
    // The DOS name <name>\<file>, as the engine's writers take it.
    std::string DosName(const std::string& file) const { return name_ + "\\" + file; }
    void Failed(const std::string& file);

    std::string root_;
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
