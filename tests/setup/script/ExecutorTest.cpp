// The statement executor and the flow statements: the IF blocks, ELSE and
// ENDIF, jumps, the end, and the fatal output of every error they raise in
// German, English and French.
#include "setup/app/SetupState.h"
#include "setup/script/FlowStatements.h"
#include "tests/setup/script/ScriptTestSupport.h"

#include <string>
#include <vector>

using setuptest::Cp437;
using setuptest::Lines;
using setuptest::MakeScript;
using setuptest::RunTraced;

namespace {

class ExecutorTest : public setuptest::SetupTest {};

// Each case: the script, the language, and the 0-based lines the loop
// executes until the end (the index past the last line, which ends the
// loop, included).
TEST_F(ExecutorTest, BlocksRunOrAreSkippedByTheirCondition)
{
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        int language;
        std::vector<int> visited;
    };
    // IF_LANGUAGE n matches when n is the language plus 1: IF_LANGUAGE 1 runs for language 0 and
    // IF_LANGUAGE 2 for language 1. A false IF jumps to the line after its ELSE, or to its ENDIF,
    // which is itself executed.
    const Case cases[] = {
        {"true IF without ELSE", {"IF_LANGUAGE 1", ":a", "ENDIF", "END"}, 0, {0, 1, 2, 3}},
        {"false IF without ELSE skips to ENDIF", {"IF_LANGUAGE 2", ":a", "ENDIF", "END"}, 0, {0, 2, 3}},
        {"true IF runs up to ELSE, then to ENDIF", {"IF_LANGUAGE 1", ":a", "ELSE", ":b", "ENDIF", "END"}, 0,
         {0, 1, 2, 4, 5}},
        {"false IF runs the ELSE branch", {"IF_LANGUAGE 1", ":a", "ELSE", ":b", "ENDIF", "END"}, 1, {0, 3, 4, 5}},
        {"IF_LANGUAGE 2 with language 1 runs", {"IF_LANGUAGE 2", ":a", "ENDIF"}, 1, {0, 1, 2, 3}},
        {"a nested block in the skipped branch is passed over",
         {"IF_LANGUAGE 3", "IF_LANGUAGE 1", ":a", "ELSE", ":b", "ENDIF", "ELSE", ":c", "ENDIF", "END"}, 0,
         {0, 7, 8, 9}},
        {"an IF with its own ELSE nested in the ELSE branch, the outer IF branch ran",
         {"IF_LANGUAGE 1", ":a", "ELSE", "IF_LANGUAGE 2", ":b", "ELSE", ":c", "ENDIF", "ENDIF", "END"}, 0,
         {0, 1, 2, 8, 9}},
        {"two ELSE lines, IF false: the lines between run, the second skips to ENDIF",
         {"IF_LANGUAGE 2", ":a", "ELSE", ":b", "ELSE", ":c", "ENDIF", "END"}, 0, {0, 3, 4, 6, 7}},
        {"a GOTO into a block, then its ENDIF", {"GOTO in", "IF_LANGUAGE 4", ":in", "ENDIF", "END"}, 0,
         {0, 2, 3, 4}},
        {"a GOTO out of a block", {"IF_LANGUAGE 1", "GOTO out", "ENDIF", ":out", "END"}, 0, {0, 1, 3, 4}},
        {"END inside a block ends normally", {"IF_LANGUAGE 1", "END", "ENDIF"}, 0, {0, 1}},
        {"running past the last line ends normally", {"GOTO x", ":x"}, 0, {0, 1, 2}},
        {"IF_EXISTS of a file that exists", {"IF_EXISTS C:\\X.TXT", ":a", "ENDIF"}, 0, {0, 1, 2, 3}},
        {"IF_EXISTS of a directory", {"IF_EXISTS C:\\DIR", ":a", "ENDIF"}, 0, {0, 1, 2, 3}},
        {"IF_EXISTS of a drive's root", {"IF_EXISTS D:\\", ":a", "ENDIF"}, 0, {0, 1, 2, 3}},
        {"IF_EXISTS of nothing", {"IF_EXISTS C:\\NO.TXT", ":a", "ENDIF"}, 0, {0, 2, 3}},
        {"IF_EXISTS on an unmapped drive", {"IF_EXISTS Q:\\X.TXT", ":a", "ENDIF"}, 0, {0, 2, 3}},
        {"IF_NOT_EXISTS reversed", {"IF_NOT_EXISTS x.txt", ":a", "ELSE", ":b", "ENDIF"}, 0, {0, 3, 4, 5}},
    };
    // C:\X.TXT and C:\DIR are created for the IF_EXISTS cases, while Q: has no mapping and
    // C:\NO.TXT is never written.
    Sandbox().WriteText("C:\\X.TXT", "x");
    Sandbox().MakeDirectory("C:\\DIR");
    for (const Case& c : cases) {
        SETUP_State.language = c.language;
        // Each case builds its own script, and it is freed once its trace is checked.
        Script script = MakeScript(Lines(c.lines));
        // The trace records each executed line and the final depth, which must be back at 0 for
        // every balanced script.
        const setuptest::Trace trace = RunTraced(script);
        EXPECT_FALSE(trace.outcome.exited) << c.name << ": " << trace.outcome.console;
        EXPECT_EQ(trace.lines, c.visited) << c.name;
        EXPECT_EQ(trace.depth, 0) << c.name;
        SETUP_FreeScript(&script);
    }
}

TEST_F(ExecutorTest, TheDepthFollowsThePositionInTheText)
{
    Script script = MakeScript(
        Lines({"IF_EXISTS a", "IF_LANGUAGE 1", ":x", "ENDIF", "ELSE", ":y", "ENDIF", ":z", "IF_NOT_EXISTS b"}));
    // The depth at line n counts the IF lines minus the ENDIF lines before n, and ELSE leaves it
    // alone. The ENDIF at 3 still reads 2, and index 9, one past the last line, counts the final
    // IF_NOT_EXISTS.
    const int expected[] = {0, 1, 2, 2, 1, 1, 1, 0, 0, 1};
    for (int line = 0; line <= script.lineCount; ++line)
        EXPECT_EQ(SETUP_IfDepthAt(&script, line), expected[line]) << line;
}

TEST_F(ExecutorTest, IfStatementsRaiseTheDepthBeforeCheckingTheirArguments)
{
    // Neither line has valid arguments, so both are fatal, but each one first raises the depth
    // from 3 to 4.
    Script script = MakeScript(Lines({"IF_LANGUAGE", "IF_EXISTS a b"}));
    for (int line = 0; line < 2; ++line) {
        int depth = 3;
        const auto outcome =
            testsupport::RunCapturingExit([&] { SETUP_ExecuteLine(&script, line, depth); });
        EXPECT_EQ(outcome.code, 255);
        EXPECT_EQ(depth, 4) << line;
    }
}

TEST_F(ExecutorTest, EndSetsTheTargetPathAndTheDepthBeforeCheckingItsArguments)
{
    Script script = MakeScript(Lines({"END now"}));
    int depth = 2;
    const auto outcome = testsupport::RunCapturingExit([&] { SETUP_ExecuteLine(&script, 0, depth); });
    EXPECT_EQ(outcome.code, 255);
    // Even though the argument is rejected, the depth has already gone to 0 and the target path to
    // "$$$".
    EXPECT_EQ(depth, 0);
    EXPECT_STREQ(SETUP_State.targetPath, "$$$");
    EXPECT_EQ(outcome.console, "\n\nInterner Fehler 1012 !\nFalsche Parameter-Anzahl in Zeile 1:END now.\n");
}

TEST_F(ExecutorTest, AnActionWithoutAStatementIsFatal1010)
{
    // CD_SOURCE passes the lookup as a token, but the executor has no statement for it, so it
    // gives 1010.
    Script script = MakeScript(Lines({"CD_SOURCE"}));
    int depth = 0;
    const auto outcome = testsupport::RunCapturingExit([&] { SETUP_ExecuteLine(&script, 0, depth); });
    EXPECT_EQ(outcome.console,
              "\n\nInterner Fehler 1010 !\nToken wurde nicht eingebaut in Zeile 1:CD_SOURCE.\n");
}

// The fatal output of every error of the flow statements, byte for byte.
TEST_F(ExecutorTest, FatalErrorsPrintTheirMessageInTheLanguage)
{
    struct Case {
        std::vector<std::string> lines;
        int code;
        const char* german;
        const char* english;
        const char* french;
    };
    // Messages count lines from 1: "goto x" on the third line reads "Zeile 3", and lowercase goto
    // is an unknown token. ENDIF with a period is unknown too, while 1019 and 1024 print no line
    // text. English and French share texts for 1021 to 1024.
    const Case cases[] = {
        {{":start", "", "goto x"}, 1006, "Unbekanntes Token in Zeile 3:goto x.", "Unknown token in line 3:goto x.",
         "Token inconnu à la ligne 3:goto x."},
        {{"GOTO nowhere"}, 1007, "Sprung zu unbekanntem Label in Zeile 1:GOTO nowhere.",
         "Jump to unknown label in line 1:GOTO nowhere.", "Saut à un label inconnu à la ligne 1:GOTO nowhere."},
        {{"IF_EXISTS \"C:\\X"}, 1011, "Offener String in Zeile 1:IF_EXISTS \"C:\\X.",
         "Open string in line 1:IF_EXISTS \"C:\\X.",
         "Chaîne de caractères ouverte à la ligne 1:IF_EXISTS \"C:\\X."},
        {{"", "GOTO"}, 1012, "Falsche Parameter-Anzahl in Zeile 2:GOTO.",
         "Invalid number of parameters in line 2:GOTO.", "Nombre de paramètres incorrect à la ligne 2:GOTO."},
        {{"IF_LANGUAGE two", "ENDIF"}, 1019, "Integer erwartet in Zeile 1.", "Integer expected in line 1.",
         "Nombre entier inattendu à la ligne 1."},
        {{"ELSE"}, 1021, "ELSE ohne IF in Zeile 1:ELSE.", "ELSE without IF in line 1:ELSE.",
         "ELSE without IF in line 1:ELSE."},
        {{"ENDIF"}, 1022, "ENDIF ohne IF in Zeile 1:ENDIF.", "ENDIF without IF in line 1:ENDIF.",
         "ENDIF without IF in line 1:ENDIF."},
        {{"IF_EXISTS D:\\", "", "ELSE", ":b", "ELSE", "ENDIF"}, 1023, "Zweites ELSE in Zeile 5 gefunden:ELSE",
         "Found second ELSE in line 5 :ELSE", "Found second ELSE in line 5 :ELSE"},
        {{"IF_LANGUAGE 0", ":a"}, 1024, "EOF statt ENDIF gefunden.", "EOF found instead of ENDIF.",
         "EOF found instead of ENDIF."},
        {{"IF_LANGUAGE 0", "ENDIF", "IF_LANGUAGE 0", "ENDIF.", "ENDIF"}, 1006,
         "Unbekanntes Token in Zeile 4:ENDIF..", "Unknown token in line 4:ENDIF..",
         "Token inconnu à la ligne 4:ENDIF.."},
        {{"GOTO in", "IF_LANGUAGE 0", ":in"}, 1024, "EOF statt ENDIF gefunden.", "EOF found instead of ENDIF.",
         "EOF found instead of ENDIF."},
    };
    for (const Case& c : cases) {
        // Every language's table; language 0 is German, 1 English, 2 French.
        const char* messages[3] = {c.german, c.english, c.french};
        for (int language = 0; language < 3; ++language) {
            SETUP_State.language = language;
            // A fresh script is built for each language and run from the top.
            Script script = MakeScript(Lines(c.lines));
            // IF_LANGUAGE 0 never matches: its block is skipped; D:\ exists.
            const setuptest::Trace trace = RunTraced(script);
            EXPECT_TRUE(trace.outcome.exited) << c.code;
            EXPECT_EQ(trace.outcome.code, 255) << c.code;
            // The expected text goes through Cp437, like the accented texts of the message tests,
            // so the French line matches the console bytes.
            EXPECT_EQ(trace.outcome.console,
                      Cp437("\n\nInterner Fehler " + std::to_string(c.code) + " !\n" + messages[language] + "\n"))
                << c.code << " language " << language;
        }
    }
}

} // namespace
