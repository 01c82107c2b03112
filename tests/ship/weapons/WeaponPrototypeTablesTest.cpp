// The weapon prototype tables: filled once per family from the weapon
// description, with the description reader's previous-value rule.
#include "ship/weapons/WeaponPrototypeTables.h"

#include "ship/weapons/Weapon_Gun.h"
#include "tests/ship/ShipTestSupport.h"
#include "tests/support/ExitCapture.h"

#include <filesystem>
#include <string>

namespace {

using T = WeaponPrototypeTables;
using shiptest::WriteWeapons;
namespace fg = fixturegen;

class WeaponTablesTest : public shiptest::ShipTest {
protected:
    static T& Tables() { return T::Instance(); }
};

// The text with an empty section appended for every section of the tables
// that it does not hold, so that each is there to be selected and its keys
// are missing.
std::string WithEverySection(std::string text)
{
    const std::pair<const char*, int> tables[] = {
        {"Gun", fg::weapons::GunCount},
        {"GunState", fg::weapons::GunStateCount},
        {"TorpedoMagazine", fg::weapons::MagazineCount},
        {"Torpedo", fg::weapons::TorpedoCount},
        {"TorpedoMagazineState", fg::weapons::MagazineStateCount},
        {"TurretState", fg::weapons::TurretStateCount},
        {"Software", fg::weapons::SoftwareCount},
    };
    std::string added;
    for (const auto& [stem, count] : tables)
        for (int i = 0; i < count; ++i) {
            std::string section = "[";
            section += stem;
            section += std::to_string(i);
            section += "]\r\n";
            if (text.find(section) == std::string::npos)
                added += section;
        }
    return text + added;
}

TEST_F(WeaponTablesTest, AGunReadsTheGunFamilyOfTheDemoFile)
{
    EXPECT_FALSE(T::GunsRead());
    Weapon_Gun gun(nullptr);
    ASSERT_TRUE(T::GunsRead());
    EXPECT_FALSE(T::TorpedoesRead());
    // Every value as the generator wrote it.
    for (int i = 0; i < T::GunCount; ++i) {
        SCOPED_TRACE(i);
        const fg::GunValues want = fg::GunFixture(i);
        const GunPrototype& g = Tables().gun[static_cast<std::size_t>(i)];
        EXPECT_STREQ(g.longname.CStr(), want.longname.c_str());
        EXPECT_STREQ(g.shortname.CStr(), want.shortname.c_str());
        // A gun's picture name is used as written.
        EXPECT_STREQ(g.imagename.CStr(), want.imagename.c_str());
        EXPECT_FLOAT_EQ(g.rearmingtime, std::stof(want.rearmingtime));
        EXPECT_EQ(g.defaultammo, want.defaultammo);
        EXPECT_FLOAT_EQ(g.energydemand, std::stof(want.energydemand));
        EXPECT_FLOAT_EQ(g.defectdamping, std::stof(want.defectdamping));
        EXPECT_FLOAT_EQ(g.defectdelay, std::stof(want.defectdelay));
        EXPECT_EQ(g.picture, nullptr);
    }
    // The state texts are code page 866 bytes, kept as they are.
    for (int i = 0; i < T::GunStateCount; ++i) {
        EXPECT_EQ(std::string(Tables().gunState[static_cast<std::size_t>(i)].verbose.CStr()), fg::GunStateVerbose(i));
        EXPECT_EQ(std::string(Tables().gunState[static_cast<std::size_t>(i)].shortText.CStr()), fg::GunStateShort(i));
    }
    EXPECT_EQ(static_cast<unsigned char>(Tables().gunState[0].verbose.CStr()[0]), 0x83u);
    // The other families are untouched.
    EXPECT_EQ(Tables().torpedo[0].longname.Length(), 0);
    EXPECT_EQ(Tables().torpedoMagazine[0].longname.Length(), 0);
    EXPECT_EQ(Tables().turretState[0].verbose.Length(), 0);
    EXPECT_EQ(Tables().software[0].verbose.Length(), 0);
}

TEST_F(WeaponTablesTest, TheTorpedoFamilyAppendsImgAndPcm)
{
    T::ReadTorpedoFamily();
    ASSERT_TRUE(T::TorpedoesRead());
    EXPECT_FALSE(T::GunsRead());
    for (int i = 0; i < T::TorpedoMagazineCount; ++i) {
        SCOPED_TRACE(i);
        const fg::MagazineValues want = fg::MagazineFixture(i);
        const TorpedoMagazinePrototype& m = Tables().torpedoMagazine[static_cast<std::size_t>(i)];
        EXPECT_STREQ(m.longname.CStr(), want.longname.c_str());
        EXPECT_EQ(std::string(m.imagename.CStr()), want.imagename + ".img");
        EXPECT_EQ(std::string(m.sfvname.CStr()), want.sfvname + ".pcm");
        EXPECT_FLOAT_EQ(m.rearmingtime, std::stof(want.rearmingtime));
        EXPECT_FLOAT_EQ(m.defectdamping, std::stof(want.defectdamping));
        EXPECT_FLOAT_EQ(m.defectdelay, std::stof(want.defectdelay));
    }
    for (int i = 0; i < T::TorpedoCount; ++i) {
        SCOPED_TRACE(i);
        const fg::TorpedoValues want = fg::TorpedoFixture(i);
        const TorpedoPrototype& t = Tables().torpedo[static_cast<std::size_t>(i)];
        EXPECT_STREQ(t.longname.CStr(), want.longname.c_str());
        EXPECT_STREQ(t.shortname.CStr(), want.shortname.c_str());
        EXPECT_EQ(std::string(t.imagename.CStr()), want.imagename + ".img");
        EXPECT_EQ(std::string(t.sfvname.CStr()), want.sfvname + ".pcm");
        EXPECT_EQ(t.locktype, std::stoi(want.locktype));
        EXPECT_EQ(t.sfvnumber, want.sfvnumber);
        EXPECT_EQ(t.lockdelay, static_cast<float>(want.lockdelay));
    }
    EXPECT_EQ(std::string(Tables().torpedoMagazineState[5].verbose.CStr()), fg::MagazineStateVerbose(5));
    EXPECT_EQ(std::string(Tables().torpedoMagazineState[5].shortText.CStr()), fg::MagazineStateShort(5));
    EXPECT_EQ(Tables().gun[0].longname.Length(), 0);
}

TEST_F(WeaponTablesTest, TwoGunsReadTheFileOnceAndALaterGunSeesTheSameContents)
{
    Weapon_Gun first(nullptr);
    const std::string longname = Tables().gun[3].longname.CStr();
    // The file changes and then disappears: neither is read again.
    WriteWeapons("[Gun3]\r\nlongname = changed\r\n");
    Weapon_Gun second(nullptr);
    EXPECT_STREQ(Tables().gun[3].longname.CStr(), longname.c_str());
    std::filesystem::remove(Scratch().Path() / "vfx/sobjects/globweap.des");
    Weapon_Gun third(nullptr);
    EXPECT_STREQ(Tables().gun[3].longname.CStr(), longname.c_str());
    EXPECT_EQ(Tables().gun[13].defaultammo, fg::GunFixture(13).defaultammo);
    // The torpedo family is read on its own first use, from the file as it
    // is then.
    WriteWeapons(WithEverySection("[Torpedo0]\r\nlongname = later\r\n"));
    T::ReadTorpedoFamily();
    EXPECT_TRUE(T::TorpedoesRead());
    EXPECT_STREQ(Tables().torpedo[0].longname.CStr(), "later");
}

TEST_F(WeaponTablesTest, LockTypeIsTruncatedAndLockDelayReadAsAnInteger)
{
    struct Case {
        const char* locktype;
        const char* lockdelay;
        std::int32_t wantType;
        float wantDelay;
    };
    const Case cases[] = {
        {"1.9", "2.5", 1, 2.0f},
        {"0.99", "7", 0, 7.0f},
        {"-1.5", "0x10", -1, 16.0f},
        {"2", "3.9", 2, 3.0f},
    };
    std::string text;
    for (int i = 0; i < 4; ++i)
        text += "[Torpedo" + std::to_string(i) + "]\r\nlongname = t\r\nlocktype = " + cases[i].locktype +
                "\r\nsfvnumber = 5\r\nlockdelay = " + cases[i].lockdelay + "\r\n";
    WriteWeapons(WithEverySection(text));
    T::ReadTorpedoFamily();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Tables().torpedo[static_cast<std::size_t>(i)].locktype, cases[i].wantType);
        EXPECT_EQ(Tables().torpedo[static_cast<std::size_t>(i)].lockdelay, cases[i].wantDelay);
    }
}

TEST_F(WeaponTablesTest, ImgIsAppendedToTorpedoAndMagazinePicturesEvenWhenPresent)
{
    WriteWeapons(WithEverySection("[TorpedoMagazine0]\r\nimagename = mag.img\r\n[Torpedo0]\r\nimagename = torp.img\r\n"
                                  "[Torpedo1]\r\nimagename = plain\r\n[Gun0]\r\nimagename = gun\r\n"));
    T::ReadTorpedoFamily();
    T::ReadGunFamily();
    EXPECT_STREQ(Tables().torpedoMagazine[0].imagename.CStr(), "mag.img.img");
    EXPECT_STREQ(Tables().torpedo[0].imagename.CStr(), "torp.img.img");
    EXPECT_STREQ(Tables().torpedo[1].imagename.CStr(), "plain.img");
    // A gun's name stays as written.
    EXPECT_STREQ(Tables().gun[0].imagename.CStr(), "gun");
}

TEST_F(WeaponTablesTest, MissingKeysTakeThePreviousValues)
{
    // Gun1 is empty: each key repeats the last value of its kind. Gun0 has
    // no rearmingtime: the float is read from the last text, its imagename.
    // Gun2 has no defaultammo: the last integer read (Gun0's, 40).
    WriteWeapons(WithEverySection(
        "[Gun0]\r\nlongname = first\r\nimagename = 12.5\r\ndefaultammo = 40\r\nenergydemand = 0.3\r\n"
        "[Gun1]\r\n[Gun2]\r\nlongname = third\r\nshortname = T\r\nimagename = x\r\nrearmingtime = 0.75\r\n"));
    T::ReadGunFamily();
    const auto& g = Tables().gun;
    EXPECT_STREQ(g[0].longname.CStr(), "first");
    // shortname missing: the last text read, longname's value.
    EXPECT_STREQ(g[0].shortname.CStr(), "first");
    EXPECT_FLOAT_EQ(g[0].rearmingtime, 12.5f);
    EXPECT_EQ(g[0].defaultammo, 40);
    EXPECT_FLOAT_EQ(g[0].energydemand, 0.3f);
    // defectdamping missing: the last text is energydemand's "0.3".
    EXPECT_FLOAT_EQ(g[0].defectdamping, 0.3f);
    EXPECT_STREQ(g[1].longname.CStr(), "0.3");
    EXPECT_EQ(g[1].defaultammo, 40);
    EXPECT_STREQ(g[2].longname.CStr(), "third");
    EXPECT_FLOAT_EQ(g[2].rearmingtime, 0.75f);
    EXPECT_EQ(g[2].defaultammo, 40);
    // energydemand missing: the number of the last text, rearmingtime's.
    EXPECT_FLOAT_EQ(g[2].energydemand, 0.75f);
    // Gun3 to Gun14 and the gun states are empty: their texts repeat the
    // last text read.
    EXPECT_STREQ(g[14].longname.CStr(), "0.75");
    EXPECT_STREQ(Tables().gunState[0].verbose.CStr(), "0.75");
}

TEST_F(WeaponTablesTest, ADescriptionCutShortIsNamedWithTheFirstSectionItLacks)
{
    // Read as whole, a description cut before or inside [Gun0] left the
    // first gun without ammunition and rearming time, and the first mission
    // stood still; one cut later gave every weapon from the cut on the
    // last one's names and picture.
    const std::string whole = fg::WeaponDescriptionText();
    struct Case {
        const char* before; // the file is cut where this text begins
        size_t keep;        // ... and keeps so many bytes of it
        bool guns;          // else the torpedo family is read
        const char* console;
    } const cases[] = {
        {"[Gun0]", 0, true, "FILE KEY ERROR: vfx\\sobjects\\globweap.des [Gun0]\n"},
        {"[Gun0]", 19, true, "FILE KEY ERROR: vfx\\sobjects\\globweap.des [Gun1]\n"},
        {"[Gun9]", 0, true, "FILE KEY ERROR: vfx\\sobjects\\globweap.des [Gun9]\n"},
        {"[GunState5]", 0, true, "FILE KEY ERROR: vfx\\sobjects\\globweap.des [GunState5]\n"},
        {"[TorpedoMagazine0]", 0, false, "FILE KEY ERROR: vfx\\sobjects\\globweap.des [TorpedoMagazine0]\n"},
        {"[Torpedo12]", 0, false, "FILE KEY ERROR: vfx\\sobjects\\globweap.des [Torpedo12]\n"},
        {"[TorpedoMagazineState2]", 0, false,
         "FILE KEY ERROR: vfx\\sobjects\\globweap.des [TorpedoMagazineState2]\n"},
        // The gun family is whole before the torpedoes' sections.
        {"[TorpedoMagazine0]", 0, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        const size_t at = whole.find(c.before);
        ASSERT_NE(at, std::string::npos);
        WriteWeapons(whole.substr(0, at + c.keep));
        T::Destroy();
        const testsupport::ExitOutcome out =
            testsupport::RunCapturingExit(c.guns ? &T::ReadGunFamily : &T::ReadTorpedoFamily);
        EXPECT_EQ(out.exited, c.console[0] != 0);
        EXPECT_EQ(out.console, c.console);
    }
    EXPECT_EQ(Tables().gun[14].defaultammo, fg::GunFixture(14).defaultammo);
}

TEST_F(WeaponTablesTest, AFileThatDoesNotLoadEndsTheProgramNamingIt)
{
    // Read as empty, every record kept its zero values and the guns fired
    // shots that could not hit, without a word.
    struct Case {
        bool directory; // else the file is missing
        const char* console;
    } const cases[] = {
        {false, "FILE OPEN ERROR: vfx\\sobjects\\globweap.des ERRNO: 2\n"},
        {true, "FILE OPEN ERROR: vfx\\sobjects\\globweap.des ERRNO: 13\n"},
    };
    const std::filesystem::path file = Scratch().Path() / "vfx/sobjects/globweap.des";
    for (const Case& c : cases) {
        std::filesystem::remove(file);
        if (c.directory)
            std::filesystem::create_directory(file);
        for (void (*read)() : {&T::ReadGunFamily, &T::ReadTorpedoFamily}) {
            const testsupport::ExitOutcome out = testsupport::RunCapturingExit(read);
            EXPECT_TRUE(out.exited) << c.console;
            EXPECT_EQ(out.code, 0);
            EXPECT_EQ(out.console, c.console);
        }
    }
}

} // namespace
