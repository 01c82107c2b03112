// setup.ini's reader and writer, the keys setup reads at start and writes
// into section SYSTEM, the settings file's place, and the hand-over file.
#include "setup/app/SetupState.h"
#include "setup/ini/IniFile.h"
#include "setup/ini/SetupIni.h"
#include "tests/setup/SetupTest.h"

#include "platform/files/FileSystem.h"
#include "platform/machine/Machine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Each test points SETUP_State.iniPath at C:\SETUP.ini inside the sandbox; Ini(text) writes that
// file and Ini() reads it back byte for byte, so a test sees every CR, LF and Ctrl-Z the writer
// left.
class IniFileTest : public setuptest::SetupTest {
protected:
    void SetUp() override
    {
        SetupTest::SetUp();
        // The helpers below spell the name C:\SETUP.INI; the tests rely on both spellings reaching
        // the same sandbox file.
        std::snprintf(SETUP_State.iniPath, sizeof SETUP_State.iniPath, "C:\\SETUP.ini");
    }
    void Ini(const std::string& text) { Sandbox().WriteText("C:\\SETUP.INI", text); }
    std::string Ini() const
    {
        // Sandbox() is reached through a non-const pointer so that this reader can stay const.
        const std::vector<std::uint8_t> b = const_cast<IniFileTest*>(this)->Sandbox().ReadBytes("C:\\SETUP.INI");
        return std::string(b.begin(), b.end());
    }
    // Folds the reader's answer into one string: "=value" when the key is found, "-" when it is
    // not found and the buffer was cleared, "junk left" when it is not found and the buffer was
    // left as it was; size must stay at or below the buffer's 100 bytes.
    static std::string Read(const char* section, const char* key, std::size_t size = 100)
    {
        // The buffer starts as "junk" so that a miss which leaves it untouched can be told from
        // one that clears it.
        char buffer[100] = "junk";
        const int found = INI_ReadKey(section, key, buffer, size);
        // With size 1 only the terminator fits, so a found LANGUAGE=3 comes back as "=" and not
        // "=3".
        return found ? std::string("=") + buffer : std::string(buffer[0] == '\0' ? "-" : "junk left");
    }
};

TEST_F(IniFileTest, TheReaderFindsKeysInTheirSection)
{
    Ini("; comment\r\n"
        "[GAME]\r\n"
        "LANGUAGE=9\r\n"
        "  [system]  \r\n"
        "\r\n"
        "   Language=3 and more\r\n"
        "CD_ROM_DRIVE=\r\n"
        "FLAG\r\n"
        "LANG=7\r\n"
        "[SYS]\r\n"
        "OTHER=1\r\n"
        "[VESA]\r\n"
        "OTHER=2\r\n");
    // One lookup per row: the size passed to the reader and the string Read() should return.
    struct Case {
        const char* section;
        const char* key;
        std::size_t size;
        const char* result;
    };
    const Case cases[] = {
        {"SYSTEM", "LANGUAGE", 100, "=3"},   // leading blanks go, the value ends at a blank
        {"SYSTEM", "language", 100, "=3"},   // names ignore case
        {"GAME", "LANGUAGE", 100, "=9"},
        {"SYSTEM", "CD_ROM_DRIVE", 100, "="}, // found, empty
        {"SYSTEM", "FLAG", 100, "="},        // no "=": empty
        {"SYSTEM", "LANGUAGE", 1, "="},      // cut to size - 1
        {"SYSTEM", "LANGUAGE_X", 100, "-"},  // names match whole
        {"SYSTEM", "LANG", 100, "=7"},
        {"SYSTEM", "OTHER", 100, "-"},       // [SYS] is no SYSTEM, and it ends the section
        {"SYS", "OTHER", 100, "=1"},
        {"VESA", "OTHER", 100, "=2"},
        {"SOUND", "OTHER", 100, "-"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Read(c.section, c.key, c.size), c.result) << c.section << " " << c.key << " " << c.size;
    // INI_GetString hands back the value as a C string, or nullptr for a key that is not there.
    EXPECT_STREQ(INI_GetString("VESA", "OTHER"), "2");
    EXPECT_EQ(INI_GetString("VESA", "NONE"), nullptr);
    // With the file gone the reader must still clear the buffer, so the result is "-" and not
    // "junk left".
    std::filesystem::remove(Sandbox().HostPath("C:\\SETUP.INI"));
    EXPECT_EQ(Read("SYSTEM", "LANGUAGE"), "-") << "no file";
}

TEST_F(IniFileTest, TheWriterReplacesInsertsAndAppends)
{
    // The input mixes CRLF lines, a bare LF line and a last line with no line end; every expected
    // result has CRLF on every line, so the writer rewrites each line it copies.
    const std::string prepared = "[SYSTEM]\r\n"
                                 "  VESA=N\r\n"
                                 "; a comment with blanks\r\n"
                                 "\r\n"
                                 "[VESA]\r\n"
                                 "OEM=Some card  with blanks\r\n"
                                 "[SYS]\r\n"
                                 "LANG=1\n"
                                 "LAST=no line end";
    struct Case {
        const char* name;
        const char* section;
        const char* key;
        const char* value;
        std::string result;
    };
    const Case cases[] = {
        {"a key line is replaced, without its blanks", "SYSTEM", "vesa", "Y",
         "[SYSTEM]\r\nvesa=Y\r\n; a comment with blanks\r\n\r\n[VESA]\r\nOEM=Some card  with blanks\r\n[SYS]\r\n"
         "LANG=1\r\nLAST=no line end\r\n"},
        {"a new key goes to the end of its section", "SYSTEM", "LANGUAGE", "2",
         "[SYSTEM]\r\n  VESA=N\r\n; a comment with blanks\r\n\r\nLANGUAGE=2\r\n[VESA]\r\nOEM=Some card  with blanks\r\n"
         "[SYS]\r\nLANG=1\r\nLAST=no line end\r\n"},
        {"a value with blanks is written whole", "VESA", "OEM", "New card 2",
         "[SYSTEM]\r\n  VESA=N\r\n; a comment with blanks\r\n\r\n[VESA]\r\nOEM=New card 2\r\n[SYS]\r\nLANG=1\r\n"
         "LAST=no line end\r\n"},
        {"the last section gets the key at the end", "SYS", "LANGUAGE", "4",
         "[SYSTEM]\r\n  VESA=N\r\n; a comment with blanks\r\n\r\n[VESA]\r\nOEM=Some card  with blanks\r\n[SYS]\r\n"
         "LANG=1\r\nLAST=no line end\r\nLANGUAGE=4\r\n"},
        {"a missing section is appended", "SOUND", "CARD", "SB16",
         "[SYSTEM]\r\n  VESA=N\r\n; a comment with blanks\r\n\r\n[VESA]\r\nOEM=Some card  with blanks\r\n[SYS]\r\n"
         "LANG=1\r\nLAST=no line end\r\n[SOUND]\r\nCARD=SB16\r\n"},
    };
    // Each case starts again from the prepared file, because INI_WriteKey changes it in place.
    for (const Case& c : cases) {
        Ini(prepared);
        // INI_WriteKey returns 1 when the file was updated.
        EXPECT_EQ(INI_WriteKey(c.section, c.key, c.value), 1) << c.name;
        EXPECT_EQ(Ini(), c.result) << c.name;
        // The update goes through C:\SETUP.TMP, and no copy may be left behind after a success.
        EXPECT_FALSE(Sandbox().Exists("C:\\SETUP.TMP")) << c.name;
    }
    // A key line has room for 199 characters.
    Ini("[A]\r\n");
    // 300 characters go in, but only 197 of them come out: "K=" plus 197 characters makes the
    // 199-character line.
    EXPECT_EQ(INI_WriteKey("A", "K", std::string(300, 'v').c_str()), 1);
    EXPECT_EQ(Ini(), "[A]\r\nK=" + std::string(197, 'v') + "\r\n");
}

// A DOS editor or COPY ends the file with Ctrl-Z after its last line end:
// the file's text ends there, for the reader and for the writer, whose copy
// leaves the mark and what follows it out, so that an appended key never
// stands behind it.
TEST_F(IniFileTest, TheTextEndsAtItsFirstCtrlZ)
{
    // Each row is read first and then written, so one input checks the reader and the writer
    // against the same Ctrl-Z.
    struct Case {
        const char* name;
        std::string ini;
        const char* read;    // SYSTEM LANGUAGE
        std::string written; // after LANGUAGE=2 is written
    };
    // In the last row the mark cuts "34" to "3", and the rewritten line drops both the mark and
    // the "4".
    const Case cases[] = {
        {"after the last line end", "[SYSTEM]\r\nVESA=N\r\n\x1A", "-", "[SYSTEM]\r\nVESA=N\r\nLANGUAGE=2\r\n"},
        {"a key after it is not read", "[SYSTEM]\r\nVESA=N\r\n\x1ALANGUAGE=3\r\n", "-",
         "[SYSTEM]\r\nVESA=N\r\nLANGUAGE=2\r\n"},
        {"nor a section after it", "[VESA]\r\nOEM=x\r\n\x1A\r\n[SYSTEM]\r\nLANGUAGE=3\r\n", "-",
         "[VESA]\r\nOEM=x\r\n[SYSTEM]\r\nLANGUAGE=2\r\n"},
        {"the key before it is read and replaced", "[SYSTEM]\r\nLANGUAGE=3\r\n\x1A", "=3",
         "[SYSTEM]\r\nLANGUAGE=2\r\n"},
        {"a value it ends", "[SYSTEM]\r\nLANGUAGE=3\x1A" "4\r\n", "=3", "[SYSTEM]\r\nLANGUAGE=2\r\n"},
    };
    for (const Case& c : cases) {
        Ini(c.ini);
        EXPECT_EQ(Read("SYSTEM", "LANGUAGE"), c.read) << c.name;
        EXPECT_EQ(INI_WriteKey("SYSTEM", "LANGUAGE", "2"), 1) << c.name;
        EXPECT_EQ(Ini(), c.written) << c.name;
    }
}

// With no setup.ini the writer returns 0 and creates neither the file nor the copy.
TEST_F(IniFileTest, TheWriterNeverCreatesTheFileAndKeepsItOnAWriteError)
{
    EXPECT_EQ(INI_WriteKey("SYSTEM", "VESA", "Y"), 0);
    EXPECT_FALSE(Sandbox().Exists("C:\\SETUP.INI"));
    EXPECT_FALSE(Sandbox().Exists("C:\\SETUP.TMP"));

    // The copy goes to a full disk: setup.ini stays as it was.
    Ini("[SYSTEM]\r\nVESA=N\r\n");
    // From here on, writes to C:\SETUP.TMP fail as they would on a full disk.
    platform::FileSystem::Instance().SetFault("C:\\SETUP.TMP", platform::FileSystem::Fault::Write);
    // A missing file gives 0 and a failed copy gives -1, so callers can tell the two apart.
    EXPECT_EQ(INI_WriteKey("SYSTEM", "VESA", "Y"), -1) << "a failed update is told from a missing file";
    EXPECT_EQ(Ini(), "[SYSTEM]\r\nVESA=N\r\n");
    EXPECT_FALSE(Sandbox().Exists("C:\\SETUP.TMP")) << "the copy is deleted";
    // Clears the fault so the rest of the test writes normally.
    platform::FileSystem::Instance().ClearFaults();

    // A file that stands under the copy's name is left alone: the copy takes
    // another name, and only setup.ini changes.
    Sandbox().WriteText("C:\\SETUP.TMP", "a file of the install");
    EXPECT_EQ(INI_WriteKey("SYSTEM", "VESA", "Y"), 1);
    EXPECT_EQ(Ini(), "[SYSTEM]\r\nVESA=Y\r\n");
    const std::vector<std::uint8_t> kept = Sandbox().ReadBytes("C:\\SETUP.TMP");
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "a file of the install");
    // Only the two files remain afterwards, so the copy made under another name was removed once
    // it had done its work.
    EXPECT_EQ(setuptest::Listing(Sandbox().HostPath("C:\\")), "SETUP.INI SETUP.TMP");
}

// Stored language = file value - 1, and only values 1 to 4 are taken: 3 gives 2 and 4 gives 3,
// while empty, 5, -1 or a key outside [SYSTEM] leave the 1 set before the call. CD_ROM_DRIVE takes
// the letter, and an empty or missing key leaves 0.
TEST_F(IniFileTest, TheLanguageAndTheCdRomDriveAreReadAtStart)
{
    struct Case {
        const char* ini;
        int language;
        char cdRomDrive;
    };
    const Case cases[] = {
        {"[SYSTEM]\r\nLANGUAGE=3\r\nCD_ROM_DRIVE=E\r\n", 2, 'E'},
        {"[SYSTEM]\r\nLANGUAGE=1\r\n", 0, 0},
        {"[SYSTEM]\r\nLANGUAGE=4\r\nCD_ROM_DRIVE=\r\n", 3, 0},
        {"[SYSTEM]\r\nLANGUAGE=\r\n", 1, 0},  // 0 would be outside the tables: ignored
        {"[SYSTEM]\r\nLANGUAGE=5\r\n", 1, 0}, // ignored
        {"[SYSTEM]\r\nLANGUAGE=-1\r\n", 1, 0},
        {"[OTHER]\r\nLANGUAGE=3\r\n", 1, 0},
    };
    for (const Case& c : cases) {
        Ini(c.ini);
        // Reset before each row, because a value the reader rejects leaves the field as it was.
        SETUP_State.language = 1;
        SETUP_State.cdRomDrive = 0;
        SETUP_ReadIniAtStart();
        EXPECT_EQ(SETUP_State.language, c.language) << c.ini;
        EXPECT_EQ(SETUP_State.cdRomDrive, c.cdRomDrive) << c.ini;
    }
}

// The file goes into the target directory, or into the source path when the target is empty; a
// backslash is added only after a name that does not already end in one, and the bare drive "C:"
// gets none, giving "C:SETUP.ini".
TEST_F(IniFileTest, TheSettingsFileMovesToTheTargetDirectory)
{
    platform::FileSystem::Instance().SetProgramPath("D:\\INST\\SETUP.EXE");
    std::snprintf(SETUP_State.sourcePath, sizeof SETUP_State.sourcePath, "D:\\INST\\");
    const struct {
        const char* target;
        const char* ini;
    } cases[] = {{"", "D:\\INST\\SETUP.ini"}, {"C:\\GAME", "C:\\GAME\\SETUP.ini"}, {"C:\\GAME\\", "C:\\GAME\\SETUP.ini"},
                 {"C:", "C:SETUP.ini"}};
    for (const auto& c : cases) {
        std::snprintf(SETUP_State.targetPath, sizeof SETUP_State.targetPath, "%s", c.target);
        SETUP_SetIniPath();
        EXPECT_STREQ(SETUP_State.iniPath, c.ini) << c.target;
    }
}

// With no setup.ini the keys are not written at all. Otherwise they are inserted at the end of
// [SYSTEM], before [VESA]; language 2 is written back as LANGUAGE=3, and the missing coprocessor
// is written as FPU=N.
TEST_F(IniFileTest, TheSystemKeysGoIntoAnExistingFileOnly)
{
    std::snprintf(SETUP_State.sourcePath, sizeof SETUP_State.sourcePath, "D:\\");
    SETUP_State.language = 2;
    SETUP_State.cdRomDrive = 'E';
    platform::Machine::Instance().SetCoprocessor(false);
    SETUP_WriteSystemKeys();
    EXPECT_FALSE(Sandbox().Exists("C:\\SETUP.INI"));
    Ini("[SYSTEM]\r\n[VESA]\r\n");
    SETUP_WriteSystemKeys();
    EXPECT_EQ(Ini(), "[SYSTEM]\r\nVESA=Y\r\nFPU=N\r\nCD_ROM_DRIVE=E\r\nSOURCE_PATH=D:\\\r\nLANGUAGE=3\r\n[VESA]\r\n");
}

// The file holds "[PATH]\r\nPATH=" and the target path, ending in a zero byte. A name is written
// relative to the current directory unless it gives its own drive or directory. A file name of 14
// characters or more, a directory that cannot be entered or an unknown drive writes nothing, and
// the current directory is C:\WORK again after every call.
TEST_F(IniFileTest, TheHandOverFile)
{
    Sandbox().MakeDirectory("C:\\TEMP");
    Sandbox().MakeDirectory("C:\\WORK");
    ASSERT_TRUE(platform::FileSystem::Instance().ChangeDirectory("C:\\WORK"));
    std::snprintf(SETUP_State.targetPath, sizeof SETUP_State.targetPath, "C:\\GAME");
    struct Case {
        const char* name;
        const char* written; // where the file lands, or null
    };
    const Case cases[] = {
        {"C:\\TEMP\\PATH.TXT", "C:\\TEMP\\PATH.TXT"},
        {"\\TEMP\\P2.TXT", "C:\\TEMP\\P2.TXT"},
        {"HERE.TXT", "C:\\WORK\\HERE.TXT"},           // no directory: the current one
        {"C:\\NOWHERE\\PATH.TXT", nullptr},          // the directory cannot be entered
        {"C:\\TEMP\\ABCDEFGHIJ.TXT", nullptr},       // 14 characters: no file
        {"C:\\TEMP\\ABCDEFGHI.TXT", "C:\\TEMP\\ABCDEFGHI.TXT"}, // 13 fit
        {"Q:\\PATH.TXT", nullptr},                   // no such drive
    };
    for (const Case& c : cases) {
        SETUP_State.handOverFile = c.name;
        SETUP_WriteHandOverFile();
        if (c.written != nullptr) {
            EXPECT_EQ(Sandbox().ReadBytes(c.written),
                      (std::vector<std::uint8_t>{'[', 'P', 'A', 'T', 'H', ']', '\r', '\n', 'P', 'A', 'T', 'H', '=', 'C',
                                                 ':', '\\', 'G', 'A', 'M', 'E', 0}))
                << c.name;
        }
        std::string current;
        platform::FileSystem::Instance().CurrentDirectory(current);
        EXPECT_EQ(current, "C:\\WORK") << c.name << ": the current directory is back";
    }
    // The name that is too long left no file, not even a shortened one.
    EXPECT_FALSE(Sandbox().Exists("C:\\TEMP\\ABCDEFGHIJ.TXT"));
    SETUP_State.handOverFile = nullptr;
}

} // namespace
