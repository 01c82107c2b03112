// A broken install on the headless runner: the small install of the fixture
// generator (tools/fixturegen/SetupFixtures.h) with its script cut short, or
// its CD without SETUP.INI. Each ends on the fatal road, exit code 255, with
// the message naming the file; nothing of the install is reported as done.
#include "tests/runner/SetupRun.h"
#include "tests/setup/SetupTest.h"
#include "tests/setup/script/ScriptTestSupport.h"
#include "tools/fixturegen/SetupFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class BrokenInstallRunTest : public setuptest::SetupTest {};

// The keys that take the whole install through: OK of the greeting, drive
// C, the path as it stands, Yes, the read-me's second page and its end.
const char* const kInstallKeys = "1:enter 2:shift+c 3:enter 4:y 5:pgdn 6:esc";
const char* const kHandOver = "C:\\TEMP\\PATH.TXT";
const std::string kBanner = "\nStarting Velmora's setup-program...\nLoading the install script INSTALL.SCR...\n";

std::string Bytes(const std::vector<std::uint8_t>& b)
{
    return std::string(b.begin(), b.end());
}

// The script's bytes up to (not including) the first occurrence of the
// text, and then the text's first `keep` characters.
std::vector<std::uint8_t> CutAt(const std::vector<std::uint8_t>& script, const std::string& text, std::size_t keep)
{
    const std::string all = Bytes(script);
    const std::size_t at = all.find(text);
    EXPECT_NE(at, std::string::npos) << text;
    return std::vector<std::uint8_t>(script.begin(), script.begin() + static_cast<std::ptrdiff_t>(at + keep));
}

TEST_F(BrokenInstallRunTest, AScriptCutShortIsFatal1003BeforeAnythingRuns)
{
    const std::vector<std::uint8_t> script = fixturegen::SetupScript(fixturegen::SetupInstallScriptLines());
    // The same install with its files copied inside an IF block.
    std::vector<std::string> blockLines = fixturegen::SetupInstallScriptLines();
    for (std::size_t i = 0; i < blockLines.size(); ++i)
        if (blockLines[i].rfind("INSTALL_DIRS", 0) == 0) {
            blockLines.insert(blockLines.begin() + static_cast<std::ptrdiff_t>(i), "IF_LANGUAGE 1");
            blockLines.insert(blockLines.begin() + static_cast<std::ptrdiff_t>(i) + 3, "ENDIF");
            break;
        }
    const std::vector<std::uint8_t> blockScript = fixturegen::SetupScript(blockLines);
    ASSERT_NE(Bytes(blockScript).find("IF_LANGUAGE 1\r\nINSTALL_DIRS DATA\\*.*\r\nINSTALL SETUP.INI\r\nENDIF\r\n"),
              std::string::npos);
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"in the comment before the first statement", CutAt(script, "// a question", 5)},
        {"in the first statement's keyword", CutAt(script, "LOAD_BACKGROUND", 4)},
        {"in the path's statement", CutAt(script, "SELECT_TARGET_PATH GAME", 20)},
        {"in the copy's pattern", CutAt(script, "INSTALL_DIRS DATA\\*.*", 16)},
        {"in a quoted text", CutAt(script, "PRINT \"Copying", 10)},
        {"before UPDATE_INI's carriage return", CutAt(script, "UPDATE_INI\r", 10)},
        {"in the first END", CutAt(script, "END\r\n:cancelled", 2)},
        {"in the branch after the first END", CutAt(script, "ERROR \"The installation", 9)},
        {"without the last END's line end", {script.begin(), script.end() - 2}},
        {"inside the IF block", CutAt(blockScript, "INSTALL SETUP.INI", 12)},
        {"inside the IF block, at its ENDIF", CutAt(blockScript, "ENDIF", 5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fixturegen::DataSet data = fixturegen::SetupInstallDataSet();
        data.Add("d\\INSTALL.SCR", c.bytes);
        const runner::RunResult result = runner::Run(runner::SetupRun(data, {kHandOver}, kInstallKeys));
        ASSERT_FALSE(result.stopped) << result.failure;
        EXPECT_TRUE(result.exited);
        EXPECT_EQ(result.exitCode, 255);
        // (In English: the CD's setup.ini says so.)
        EXPECT_EQ(result.console, kBanner + "\n\nInterner Fehler 1003 !\nCannot read script:INSTALL.SCR.\n");
        EXPECT_TRUE(result.graphics.empty()) << "the screen never opened";
        EXPECT_EQ(setuptest::Listing(result.directory / "c"), "") << "nothing was made on C:";
    }
    // The whole script, and the whole script with blanks, a line feed and
    // the DOS end-of-file mark after its last line end, install and end
    // with 0.
    std::vector<std::uint8_t> marked = script;
    for (const char c : std::string(" \t\n\x1a"))
        marked.push_back(static_cast<std::uint8_t>(c));
    for (const auto& whole : {script, marked}) {
        fixturegen::DataSet data = fixturegen::SetupInstallDataSet();
        data.Add("d\\INSTALL.SCR", whole);
        const runner::RunResult result = runner::Run(runner::SetupRun(data, {kHandOver}, kInstallKeys));
        ASSERT_FALSE(result.stopped) << result.failure;
        EXPECT_EQ(result.exitCode, 0) << result.console;
        EXPECT_TRUE(result.HasFile("c\\GAME\\SETUP.INI"));
        EXPECT_EQ(Bytes(result.ReadFile("c\\TEMP\\PATH.TXT")), std::string("[PATH]\r\nPATH=C:\\GAME\0", 21));
    }
}

// The CD without its SETUP.INI: the script copies the files, finds no
// setup.ini in the target directory to update, and ends there, naming it,
// without handing the target path over.
TEST_F(BrokenInstallRunTest, UpdateIniWithoutSetupIniIsFatal1015NamingIt)
{
    fixturegen::DataSet data = fixturegen::SetupInstallDataSet();
    data.Remove("d\\SETUP.INI");
    ASSERT_EQ(data.Find("d\\setup.ini"), nullptr);
    const runner::RunResult result = runner::Run(runner::SetupRun(data, {kHandOver}, kInstallKeys));
    ASSERT_FALSE(result.stopped) << result.failure;
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.exitCode, 255);
    EXPECT_EQ(result.console, kBanner + setuptest::Cp437("\n\nInterner Fehler 1015 !\nKann copy-Datei nicht öffnen: "
                                                          "C:\\GAME\\SETUP.ini.\n"));
    // It got as far as the copies and the DOS command, not further.
    EXPECT_TRUE(result.HasFile("c\\GAME\\GAME.DAT"));
    EXPECT_TRUE(result.HasFile("c\\GAME\\MARKER.TXT"));
    EXPECT_FALSE(result.HasFile("c\\GAME\\SETUP.INI")) << "setup.ini is never made";
    EXPECT_EQ(setuptest::Listing(result.directory / "c/TEMP"), "") << "no hand-over file, no temporary file";
}

} // namespace
