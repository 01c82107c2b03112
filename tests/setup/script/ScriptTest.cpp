// The install script's loading and cleaning, its keyword table, labels, the
// argument split and integer arguments.
#include "setup/app/SetupState.h"
#include "tests/setup/script/ScriptTestSupport.h"

#include "platform/files/DosFiles.h"

#include <filesystem>
#include <string>
#include <vector>

using setuptest::Lines;
using setuptest::MakeScript;

namespace {

// Each test works on a script built in memory from text, except the loading tests, which read
// INSTALL.SCR from the sandbox.
class ScriptTest : public setuptest::SetupTest {
protected:
    static std::vector<std::string> LineTexts(const Script& script)
    {
        std::vector<std::string> lines;
        // Collects each of lineCount cleaned lines, so a case compares the whole script at once.
        for (int i = 0; i < script.lineCount; ++i)
            lines.emplace_back(SETUP_LineText(&script, i));
        return lines;
    }

    // Splits the statement (a one-line script); its arguments.
    static std::vector<std::string> Split(const std::string& statement)
    {
        Script script = MakeScript(statement + "\r");
        const int count = SETUP_SplitArguments(&script, 0);
        std::vector<std::string> args;
        for (int i = 0; i < count; ++i)
            args.emplace_back(SETUP_Arguments.args[i]);
        return args;
    }

    // The fatal output of the body.
    static testsupport::ExitOutcome Fatal(const std::function<void()>& body)
    {
        // Catches the exit that a fatal error makes, with its code and console output, so the test
        // goes on.
        return testsupport::RunCapturingExit(body);
    }
};

TEST_F(ScriptTest, LinesEndAtCarriageReturnsAndAreCleaned)
{
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"CR LF", "GOTO a\r\nEND\r\n", {"GOTO a", "END"}},
        {"CR only", "GOTO a\rEND\r", {"GOTO a", "END"}},
        {"no carriage return at all", "GOTO a\nEND\n", {}},
        {"empty file", "", {}},
        {"text after the last CR is no line", "END\r\nGOTO a", {"END"}},
        {"a comment", "GOTO a // on to a\r\n// all comment\r\n", {"GOTO a", ""}},
        {"// cuts inside quotes too", "PRINT \"http://x\"\r", {"PRINT \"http:"}},
        {"\\n escapes, also in quotes", "PRINT \"a\\nb\" c\\nd\r", {"PRINT \"a\nb\" c\nd"}},
        {"a leading escape goes with the blanks", "  \\n\tEND\r", {"END"}},
        {"trailing Ctrl-Z, blanks, tabs", "END \t\x1a \r\n", {"END"}},
        {"a blank line", "\r\n   \r\nEND\r\n", {"", "", "END"}},
        {"a backslash before another letter stays", "IF_EXISTS C:\\NEW\\x\r", {"IF_EXISTS C:\\NEW\\x"}},
        {"a path's \\n is a line feed", "IF_EXISTS C:\\new\r", {"IF_EXISTS C:\new"}},
    };
    for (const Case& c : cases) {
        Script script = MakeScript(c.text);
        EXPECT_EQ(LineTexts(script), c.lines) << c.name;
        SETUP_FreeScript(&script);
    }
    EXPECT_EQ(SETUP_AllocatedBlocks(), 0);
}

TEST_F(ScriptTest, LoadingReadsTheFileFromTheCurrentDirectory)
{
    // Two lines ended by CR LF, then a trailing Ctrl-Z, which gives no third line.
    Sandbox().WriteText("C:\\INSTALL.SCR", "GOTO x\r\n:x\r\n\x1a");
    Script script;
    SETUP_LoadScript(&script, "INSTALL.SCR");
    EXPECT_EQ(script.lineCount, 2);
    EXPECT_STREQ(SETUP_LineText(&script, 1), ":x");
    // No handle is left open after loading.
    EXPECT_EQ(platform::DosFiles::Instance().OpenCount(), 0);
}

TEST_F(ScriptTest, AScriptThatCannotBeOpenedIsFatal1002)
{
    // The sandbox has no INSTALL.SCR here, so opening it fails.
    const auto outcome = Fatal([] {
        Script script;
        SETUP_LoadScript(&script, "INSTALL.SCR");
    });
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.code, 255);
    EXPECT_EQ(outcome.console, setuptest::Cp437("\n\nInterner Fehler 1002 !\nKann Scriptfile nicht öffnen:INSTALL.SCR.\n"));
}

TEST_F(ScriptTest, AScriptThatCannotBeSizedIsFatal1003)
{
    // 2 GB and more have no length that DOS can give (a sparse file on the
    // host: it takes no room).
    Sandbox().WriteText("C:\\INSTALL.SCR", "END\r\n");
    // 0x80000000 is 2^31 bytes, the first size past the signed 32-bit range.
    std::filesystem::resize_file(Sandbox().HostPath("C:\\INSTALL.SCR"), 0x80000000u);
    const auto outcome = Fatal([] {
        Script script;
        SETUP_LoadScript(&script, "INSTALL.SCR");
    });
    EXPECT_EQ(outcome.code, 255);
    EXPECT_EQ(outcome.console, "\n\nInterner Fehler 1003 !\nKann Script nicht lesen:INSTALL.SCR.\n");
    // The file is closed even though the load fails.
    EXPECT_EQ(platform::DosFiles::Instance().OpenCount(), 0);
}

TEST_F(ScriptTest, KeywordsMatchCaseSensitivelyBeforeABlankOrTheEnd)
{
    struct Case {
        const char* line;
        int token;
    };
    const Case cases[] = {
        {"", SETUP_TOKEN_EMPTY},
        {":label", SETUP_TOKEN_EMPTY},
        {": spaced", SETUP_TOKEN_EMPTY},
        {"GOTO x", SETUP_TOKEN_GOTO},
        {"END", SETUP_TOKEN_END},
        {"ENDIF", SETUP_TOKEN_ENDIF},
        {"ENDX", SETUP_TOKEN_UNKNOWN},
        {"end", SETUP_TOKEN_UNKNOWN},
        {"GOTO\tx", SETUP_TOKEN_UNKNOWN},
        {"IF_NOT_EXISTS a", SETUP_TOKEN_IF_NOT_EXISTS},
        {"MD x", SETUP_TOKEN_MAKEDIR},
        {"MKDIR x", SETUP_TOKEN_MAKEDIR},
        {"CHDIR x", SETUP_TOKEN_CD},
        {"CD_SOURCE", SETUP_TOKEN_CD_SOURCE},
        {"CD_SOURCEX", SETUP_TOKEN_UNKNOWN},
        {"INSTALL_DIRS a", SETUP_TOKEN_INSTALL_DIRS},
        {"SET_LANGUAGE 2", SETUP_TOKEN_SET_LANGUAGE},
        {"\"GOTO\" x", SETUP_TOKEN_UNKNOWN},
    };
    for (const Case& c : cases) {
        Script script = MakeScript(std::string(c.line) + "\r");
        EXPECT_EQ(SETUP_FindToken(&script, 0), c.token) << '"' << c.line << '"';
    }
}

TEST_F(ScriptTest, LabelsAreFoundByTheirExactNameFirstOneFirst)
{
    // The indexes are 0 GOTO a, 1 :b, 2 :a (with trailing blanks), 3 :A, 4 :a, 5 ": a" and 6
    // "::a". A label's name is exactly what follows the first colon.
    Script script = MakeScript(Lines({"GOTO a", ":b", ":a   ", ":A", ":a", ": a", "::a"}));
    EXPECT_EQ(SETUP_FindLabel(&script, "a"), 2) << "trailing blanks are gone; the first of two counts";
    EXPECT_EQ(SETUP_FindLabel(&script, "A"), 3);
    EXPECT_EQ(SETUP_FindLabel(&script, " a"), 5);
    EXPECT_EQ(SETUP_FindLabel(&script, ":a"), 6);
    EXPECT_EQ(SETUP_FindLabel(&script, "c"), -1);
}

TEST_F(ScriptTest, ArgumentsSplitAtBlanksAndQuotes)
{
    struct Case {
        const char* statement;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"GOTO x", {"GOTO", "x"}},
        {"COPY  a   b", {"COPY", "a", "b"}},
        {"PRINT \"two words\" next", {"PRINT", "two words", "next"}},
        {"PRINT \"a\"b c", {"PRINT", "a", "c"}},           // the character after the quote is lost
        {"PRINT \"a\"\"b\"", {"PRINT", "a", "b\""}},     // so is a quote there
        {"PRINT \"\"", {"PRINT", ""}},
        {"PRINT \"end\"", {"PRINT", "end"}},
        {"PRINT a\"b c\"", {"PRINT", "a\"b", "c\""}},     // quotes inside a plain argument
        {"PRINT \"tab\tinside\"", {"PRINT", "tab\tinside"}},
        {"INFO a\tb", {"INFO", "a\tb"}},                  // a tab separates nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(Split(c.statement), c.args) << c.statement;
}

TEST_F(ScriptTest, AnOpenQuoteIsFatal1011WithTheLine)
{
    const auto outcome = Fatal([] {
        // The empty first line makes the statement line index 1, which the message reports as
        // Zeile 2. The // cut leaves its quote open.
        Script script = MakeScript(Lines({"", "PRINT \"http://example\""}));
        SETUP_SplitArguments(&script, 1);
    });
    EXPECT_EQ(outcome.code, 255);
    EXPECT_EQ(outcome.console, "\n\nInterner Fehler 1011 !\nOffener String in Zeile 2:PRINT \"http:.\n");
}

// Mended: a statement longer than 255 characters or with more than 20
// arguments had no room in the argument copy and table.
TEST_F(ScriptTest, StatementsBeyondTheArgumentRoomAreFatal1012)
{
    // 6 + 249 characters is exactly 255.
    const std::string longest = std::string("PRINT ").append(249, 'x'); // 255 characters
    EXPECT_EQ(Split(longest).size(), 2u);
    // MENU_START plus 19 " a" makes exactly 20 arguments.
    std::string twenty = "MENU_START";
    for (int i = 1; i < 20; ++i)
        twenty += " a";
    EXPECT_EQ(Split(twenty).size(), 20u);

    // One character or one argument past each limit.
    for (const std::string& statement : {longest + "x", twenty + " a"}) {
        std::string console;
        const auto outcome = Fatal([&] {
            Script script = MakeScript(Lines({"END", statement}));
            SETUP_SplitArguments(&script, 1);
        });
        EXPECT_EQ(outcome.code, 255);
        EXPECT_EQ(outcome.console,
                  "\n\nInterner Fehler 1012 !\nFalsche Parameter-Anzahl in Zeile 2:" + statement + ".\n");
        // Nothing was written past the table.
        EXPECT_LE(SETUP_Arguments.count, SETUP_MAX_ARGUMENTS);
    }
}

TEST_F(ScriptTest, IntegersReadDigitsAfterBlanksAndOneSign)
{
    struct Case {
        const char* text;
        std::int32_t value;
    };
    const Case cases[] = {
        {"2", 2}, {" 42", 42}, {"-7", -7}, {"+3", 3}, {"1-2", 1}, {"", 0}, {"--1", 0}, {"7 8", 7},
        {"4294967297", 1}, // wraps as the 32-bit conversion did
    };
    for (const Case& c : cases)
        EXPECT_EQ(SETUP_ParseInteger(c.text, 0), c.value) << '"' << c.text << '"';

    // A tab is not one of the blanks that may come before the digits. The second argument, 6, is a
    // 0-based line, reported as Zeile 7.
    for (const char* bad : {"x", "1.5", "0x10", "\t1"}) {
        const auto outcome = Fatal([&] { SETUP_ParseInteger(bad, 6); });
        EXPECT_EQ(outcome.console, "\n\nInterner Fehler 1019 !\nInteger erwartet in Zeile 7.\n") << bad;
    }
}

} // namespace
