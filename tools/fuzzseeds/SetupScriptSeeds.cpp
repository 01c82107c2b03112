// Install scripts for setup's script loader and splitter: the demo script,
// every keyword, quotes (closed, open, followed by other characters, empty),
// comments inside quotes, "\n" escapes, labels with blanks, nested IF
// blocks with two ELSE lines; and hard ones: lines of 255 and 256
// characters, 20 and 21 arguments, no carriage return at all, a last line
// without one, Ctrl-Z, NUL bytes and carriage returns alone.
#include "tools/fixturegen/SetupFixtures.h"
#include "tools/fuzzseeds/SeedDir.h"

#include <string>
#include <vector>

using namespace fixturegen;

namespace fuzzseeds {

void WriteSetupScriptSeeds(SeedDir& dir)
{
    dir.Save("demo", SetupScript(SetupDemoScriptLines()));
    dir.Save("keywords",
             SetupScript({"GOTO a", "END", "UPDATE_INI", "IF_EXISTS x", "IF_NOT_EXISTS y", "IF_LANGUAGE 2", "ELSE",
                          "ENDIF", "COPY a b /s", "INSTALL *.*", "INSTALL_DIRS x y", "MAKEDIR a", "MKDIR b", "MD c",
                          "CREATE f", "DELETE g", "RENAME a b", "EXECUTE_SILENT dir", "EXECUTE_OWN_SCREEN x y",
                          "CD \\", "CHDIR a", "SELECT_TARGET_DRIVE 100 a", "SELECT_TARGET_PATH GAME", "CD_SOURCE",
                          "CD_TARGET", "SELECT_CD_ROM_DRIVE a", "MENU_START", "MENU_ENTRY \"t\" a", "MENU_END",
                          "PRINT \"x\"", "INFO \"i\"", "ASSERT \"q\" a b", "TEXT f", "ERROR \"e\"",
                          "LOAD_BACKGROUND p", "SET_LANGUAGE 3", ":a"}));
    dir.Save("quotes", SetupScript({"PRINT \"two words\" next", "PRINT \"a\"b c", "PRINT \"\"", "PRINT \"open",
                                    "PRINT \"a\"\"b\"", "PRINT a\"b c\"", "INFO \"http://x\" y"}));
    dir.Save("escapes", SetupScript({"PRINT \"line\\none\"", "\\n\\nEND", "IF_EXISTS C:\\new", "GOTO\tx", "  :lab  ",
                                     "GOTO lab // jump"}));
    dir.Save("nesting", SetupScript({"IF_LANGUAGE 1", "IF_EXISTS a", "ELSE", "IF_NOT_EXISTS b", "ELSE", "ENDIF",
                                     "ENDIF", "ELSE", ":x", "ELSE", "ENDIF", "IF_LANGUAGE x", "ENDIF", "IF_LANGUAGE 1-2"}));
    const std::string longest = "PRINT " + std::string(249, 'x');
    std::string twenty = "MENU_START";
    for (int i = 1; i < 20; ++i)
        twenty += " a";
    dir.Save("room", SetupScript({longest, longest + "y", twenty, twenty + " b", "INFO " + std::string(300, '"')}));
    dir.SaveText("no-cr", "GOTO a\n:a\nEND\n");
    dir.SaveText("last-line", "IF_LANGUAGE 1\r\nENDIF\r\nEND");
    // The literal's own length (it holds NUL bytes): not one byte past it.
    static constexpr char odd[] = "END\x1a\r\r\r\n\x00GOTO\x00x\r\n\t\x1a  \r:\r\n\"\r";
    dir.SaveText("odd-bytes", std::string(odd, sizeof odd - 1));
    dir.SaveText("empty", "");
}

} // namespace fuzzseeds
