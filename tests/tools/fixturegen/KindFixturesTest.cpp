// The object kinds' generator modules: every module's scenarios are in the
// fight set, its seeds split back into what they were made of, and an
// input without the file marker is all sections.
#include "tools/fixturegen/FightFixtures.h"
#include "tools/fixturegen/KindFixtures.h"

#include <gtest/gtest.h>

namespace fg = fixturegen;

TEST(KindFixturesTest, EveryModulesScenariosAreInTheFightSet)
{
    const fg::DataSet set = fg::FightDataSet();
    ASSERT_FALSE(fg::KindModules().empty());
    for (const fg::KindModule& module : fg::KindModules()) {
        ASSERT_FALSE(module.scenarios.empty()) << module.kind;
        for (const std::string& name : module.scenarios)
            EXPECT_NE(set.Find("vfx\\scenario\\" + name + ".des"), nullptr) << module.kind << " " << name;
    }
}

TEST(KindFixturesTest, SeedsSplitBackIntoSectionsAndFile)
{
    for (const fg::KindModule& module : fg::KindModules()) {
        for (const fg::KindSeed& seed : module.seeds()) {
            SCOPED_TRACE(seed.name);
            fg::KindSeed back;
            ASSERT_TRUE(fg::SplitKindFuzzInput(fg::KindFuzzInput(seed), back));
            EXPECT_EQ(back.sections, seed.sections);
            EXPECT_EQ(back.file, seed.file);
            EXPECT_EQ(back.fileText, seed.fileText);
        }
    }
    fg::KindSeed all;
    EXPECT_FALSE(fg::SplitKindFuzzInput("[Movable2049]\ntyp = 2054\n", all));
    EXPECT_EQ(all.sections, "[Movable2049]\ntyp = 2054\n");
    EXPECT_TRUE(all.file.empty());
}
