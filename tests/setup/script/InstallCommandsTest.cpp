// The install statements on a DOS sandbox (C: the current drive, D: the
// CD), run as setup runs them: statement by statement, with the screen
// open for the dialogs and setup's critical-error handler installed.
#include "setup/app/CriticalErrorHandler.h"
#include "setup/app/SetupState.h"
#include "setup/dialogs/Dialogs.h"
#include "setup/messages/FatalError.h"
#include "setup/script/InstallCommands.h"
#include "tests/setup/dialogs/DialogTestSupport.h"
#include "tests/setup/script/ScriptTestSupport.h"

#include "platform/files/FileSystem.h"

#include <filesystem>
#include <string>
#include <vector>

using setuptest::Lines;
using setuptest::MakeScript;
using setuptest::RunTraced;

namespace {

// Every text handed to the disk error box, in order. SetUp clears it, so each test sees only the
// boxes of its own runs.
std::vector<std::string> gBoxes;
// Installed as SETUP_DiskErrorBox, so the critical-error handler's boxes are recorded rather than
// drawn, and tests can count them.
void RecordBox(const char* text)
{
    gBoxes.emplace_back(text);
}

// The bytes are reproducible and depend on the seed, so each source file has its own content. The
// i / 256 term keeps the sequence from repeating every 256 bytes: with seed 1, byte 0 is 1 and
// byte 256 is 1 + 3328 + 1, which is 2 after the cast to 8 bits.
std::vector<std::uint8_t> Pattern(std::size_t n, std::uint8_t seed)
{
    std::vector<std::uint8_t> b(n);
    for (std::size_t i = 0; i < n; ++i)
        b[i] = static_cast<std::uint8_t>(seed + i * 13 + i / 256);
    return b;
}

class InstallCommandsTest : public setuptest::DialogTest {
protected:
    // Drive D gets the source tree each test copies from: files in the root, a two-level SUB tree
    // and an empty directory.
    void SetUp() override
    {
        DialogTest::SetUp();
        SETUP_InstallCriticalErrorHandler();
        // Set after the handler is installed, so the drive-fault tests see what the handler shows
        // through this hook.
        SETUP_DiskErrorBox = RecordBox;
        gBoxes.clear();
        // INSTALL, INSTALL_DIRS and CD_SOURCE work relative to this path. INSTALL *.TXT, for
        // example, reads D:\README.TXT.
        std::snprintf(SETUP_State.sourcePath, sizeof SETUP_State.sourcePath, "D:\\");
        // 40000 bytes needs more than one read. The read-error test puts its fault at byte 33000,
        // in the second block.
        Sandbox().WriteBytes("D:\\A.DAT", Pattern(40000, 1));
        Sandbox().WriteBytes("D:\\B.DAT", Pattern(10, 2));
        Sandbox().WriteText("D:\\README.TXT", "read me");
        Sandbox().WriteBytes("D:\\SUB\\C.DAT", Pattern(300, 3));
        Sandbox().WriteText("D:\\SUB\\DEEP\\D.TXT", "deep");
        // An empty directory, to show that a /S copy recreates directories even when they hold no
        // files.
        Sandbox().MakeDirectory("D:\\EMPTY");
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse order: the handler goes before the screen and sandbox are torn
        // down.
        SETUP_RemoveCriticalErrorHandler();
        DialogTest::TearDown();
    }
    // Runs the lines; the fatal output (empty when the script ended).
    std::string Run(const std::vector<std::string>& lines)
    {
        // RunTraced stops at 1000 statements by default, so a script that loops still ends the
        // test.
        Script script = MakeScript(Lines(lines));
        const setuptest::Trace trace = RunTraced(script);
        return trace.outcome.console;
    }
    std::string Text(const char* dosName) const
    {
        // Sandbox() is not const, hence the cast. The bytes become a string so text files compare
        // directly.
        const std::vector<std::uint8_t> b = const_cast<InstallCommandsTest*>(this)->Sandbox().ReadBytes(dosName);
        return std::string(b.begin(), b.end());
    }
    bool Exists(const char* dosName) { return Sandbox().Exists(dosName); }
};

TEST_F(InstallCommandsTest, CopyingByPatternAndWithTrees)
{
    // The first COPY fails, so the run ends there and no later statement (not even the lowercase
    // /s) is reached.
    EXPECT_EQ(Run({"COPY D:\\*.DAT C:\\X\\", "COPY D:\\SUB\\*.* C:\\GAME", "MD C:\\T", "COPY D:\\*.* C:\\T\\ /s",
                   "INSTALL *.TXT GAME", "INSTALL_DIRS SUB\\*.DAT TREE"}),
              "\n\nInterner Fehler 1015 !\nKann copy-Datei nicht \x94" "ffnen: C:\\X\\A.DAT.\n")
        << "C:\\X does not exist";
    EXPECT_EQ(Run({"MD C:\\X", "COPY D:\\*.DAT C:\\X\\", "COPY D:\\SUB\\*.* C:\\GAME", "MD C:\\T",
                   "COPY D:\\*.* C:\\T\\ /S"}),
              "");
    EXPECT_EQ(Sandbox().ReadBytes("C:\\X\\A.DAT"), Pattern(40000, 1));
    EXPECT_EQ(Sandbox().ReadBytes("C:\\X\\B.DAT"), Pattern(10, 2));
    EXPECT_FALSE(Exists("C:\\X\\README.TXT"));
    // Without a trailing backslash, the destination's directory part is C:\, so the files land in
    // the root under their own names.
    EXPECT_EQ(Sandbox().ReadBytes("C:\\C.DAT"), Pattern(300, 3)) << "C:\\GAME names a file in C:\\";
    EXPECT_EQ(Sandbox().ReadBytes("C:\\T\\SUB\\C.DAT"), Pattern(300, 3));
    EXPECT_EQ(Text("C:\\T\\SUB\\DEEP\\D.TXT"), "deep");
    EXPECT_TRUE(std::filesystem::is_directory(Sandbox().HostPath("C:\\T\\EMPTY")));
    // INSTALL: source path + pattern into target path + dest.
    std::snprintf(SETUP_State.targetPath, sizeof SETUP_State.targetPath, "C:\\GAME");
    EXPECT_EQ(Run({"MD C:\\GAME\\TREE", "INSTALL *.TXT", "INSTALL_DIRS SUB\\*.DAT TREE\\"}), "");
    EXPECT_EQ(Text("C:\\GAME\\README.TXT"), "read me");
    EXPECT_EQ(Sandbox().ReadBytes("C:\\GAME\\TREE\\C.DAT"), Pattern(300, 3));
    EXPECT_FALSE(Exists("C:\\GAME\\TREE\\DEEP\\D.TXT")) << "only *.DAT";
    EXPECT_TRUE(std::filesystem::is_directory(Sandbox().HostPath("C:\\GAME\\TREE\\DEEP")));
}

// A copy is made beside its destination and takes the destination's place
// when it is whole: a file that stands under the copy's temporary name is
// left alone, and a destination that cannot be replaced (a directory of that
// name, no right to create it) is fatal 1015 with the old one kept. No
// temporary file stays.
TEST_F(InstallCommandsTest, ACopyReplacesItsDestinationOnlyWhenWhole)
{
    // A space-joined listing of the directory. It shows that no temporary file is left after the
    // copy.
    auto listing = [this](const char* directory) { return setuptest::Listing(Sandbox().HostPath(directory)); };
    // A.TMP sits next to where the copy of A.DAT is made; the copy must leave it as it is.
    Sandbox().WriteText("C:\\X\\A.TMP", "mine");
    // An existing destination is replaced by the full new content.
    Sandbox().WriteText("C:\\X\\B.DAT", "old b");
    EXPECT_EQ(Run({"COPY D:\\*.DAT C:\\X\\"}), "");
    EXPECT_EQ(Sandbox().ReadBytes("C:\\X\\A.DAT"), Pattern(40000, 1));
    EXPECT_EQ(Sandbox().ReadBytes("C:\\X\\B.DAT"), Pattern(10, 2));
    EXPECT_EQ(Text("C:\\X\\A.TMP"), "mine");
    EXPECT_EQ(listing("C:\\X"), "A.DAT A.TMP B.DAT");

    const std::string cannotOpen = "\n\nInterner Fehler 1015 !\nKann copy-Datei nicht \x94" "ffnen: ";
    // B.DAT already exists as a directory that holds a file, so the copy cannot replace it and the
    // directory stays intact.
    Sandbox().WriteText("C:\\Y\\B.DAT\\IN.DAT", "inside");
    EXPECT_EQ(Run({"COPY D:\\B.DAT C:\\Y\\"}), cannotOpen + "C:\\Y\\B.DAT.\n") << "a directory of that name";
    EXPECT_EQ(Text("C:\\Y\\B.DAT\\IN.DAT"), "inside");
    EXPECT_EQ(listing("C:\\Y"), "B.DAT");

    Sandbox().WriteText("C:\\Z\\B.DAT", "old b");
    // The file system refuses to create C:\Z\B.DAT, so the copy fails and the old B.DAT must
    // survive.
    platform::FileSystem::Instance().SetFault("C:\\Z\\B.DAT", platform::FileSystem::Fault::Create);
    EXPECT_EQ(Run({"COPY D:\\B.DAT C:\\Z\\"}), cannotOpen + "C:\\Z\\B.DAT.\n") << "no right to create it";
    EXPECT_EQ(Text("C:\\Z\\B.DAT"), "old b");
    EXPECT_EQ(listing("C:\\Z"), "B.DAT");
}

TEST_F(InstallCommandsTest, StatementErrors)
{
    // With an empty target path, CD_TARGET's message names an empty directory, which is why it has
    // two blanks.
    std::snprintf(SETUP_State.targetPath, sizeof SETUP_State.targetPath, "%s", "");
    const struct {
        std::vector<std::string> lines;
        std::string fatal;
    } cases[] = {
        {{"COPY D:\\*.* C:\\ /X"}, "Syntax Error in Zeile 1:COPY D:\\*.* C:\\ /X"},
        {{"COPY D:\\*.*"}, "Falsche Parameter-Anzahl in Zeile 1:COPY D:\\*.*."},
        {{"CD Q:\\X"}, "Kann nicht nach Laufwerk Q wechseln."},
        {{"CD C:\\NOPE"}, "Kann nicht in Verzeichnis \\NOPE wechseln."},
        {{"CD_TARGET"}, "Kann nicht in Verzeichnis  wechseln."},
        {{"RENAME C:\\NONE.TXT C:\\NEW.TXT"}, "Kann Datei nicht umbenennen in Zeile 1:RENAME C:\\NONE.TXT C:\\NEW.TXT"},
        {{"CREATE C:\\NOPE\\NEW.TXT"}, "Kann leere Datei C:\\NOPE\\NEW.TXT nicht erzeugen."},
        {{"SET_LANGUAGE 5"}, "Falsche Sprache angegeben in Zeile 1:SET_LANGUAGE 5."},
        {{"SET_LANGUAGE x"}, "Integer erwartet in Zeile 1."},
        {{"MENU_END"}, "Kein Men\x81 definiert in Zeile 1:MENU_END"},
        {{"MENU_START", "MENU_ENTRY title", "MENU_ENTRY", "MENU_END"}, "Men\x81 ohne Optionen in Zeile 4:MENU_END"},
        {{"MENU_START", "MENU_ENTRY a nowhere"}, "Sprung zu unbekanntem Label in Zeile 2:MENU_ENTRY a nowhere."},
        {{"EXECUTE_SILENT"}, "Falsche Parameter-Anzahl in Zeile 1:EXECUTE_SILENT."},
        {{"LOAD_BACKGROUND C:\\NONE.LBM"}, "Kann Bild nicht laden:C:\\NONE.LBM"},
        {{"TEXT NONE.TXT"}, "Kann NONE.TXT nicht anzeigen."},
        {{"MD C:\\NEW\\..\\F.TXT\\X"}, "Konnte Verzeichnis C:\\NEW\\..\\F.TXT\\X nicht anlegen."},
        {{std::string("INSTALL ").append(99, 'N')}, std::string("Kann copy-Datei nicht \x94" "ffnen: D:\\").append(99, 'N').append(".")},
    };
    Sandbox().WriteText("C:\\F.TXT", "a file");
    // Each case is its own script. A substring search is used because the console output also
    // holds the "Interner Fehler" heading.
    for (const auto& c : cases) {
        const std::string out = Run(c.lines);
        EXPECT_NE(out.find(c.fatal), std::string::npos) << c.lines.back() << "\n" << out;
    }
    EXPECT_FALSE(Exists("C:\\NEW")) << "the directory made is removed again";
    std::string lines40;
    std::vector<std::string> menu = {"MENU_START"};
    for (int i = 0; i < 40; ++i)
        menu.push_back("MENU_ENTRY");
    EXPECT_NE(Run(menu).find("Zu viele Men\x81" "eintr\x84ge in Zeile 41:MENU_ENTRY"), std::string::npos);
}

TEST_F(InstallCommandsTest, MakingAndDeleting)
{
    Sandbox().MakeDirectory("C:\\A");
    // MAKEDIR creates the missing B and C. MKDIR on the same path, drive-less and with a trailing
    // backslash, finds them present and is no error.
    EXPECT_EQ(Run({"MAKEDIR C:\\A\\B\\C", "MKDIR \\A\\B\\C\\", "CREATE C:\\A\\B\\C\\X.TXT"}), "");
    EXPECT_TRUE(std::filesystem::is_directory(Sandbox().HostPath("C:\\A\\B\\C")));
    // More than 32 missing directories: none is left.
    std::string deep = "C:\\A\\Z";
    for (int i = 0; i < 33; ++i) {
        deep += "\\";
        deep += std::to_string(i);
    }
    EXPECT_NE(Run({"MD " + deep}).find("Konnte Verzeichnis " + deep + " nicht anlegen."), std::string::npos);
    EXPECT_FALSE(Exists("C:\\A\\Z"));
    // 3 + 197 makes a 200-character path, which the MD refuses.
    std::string long200 = "C:\\";
    long200 += std::string(197, 'L');
    EXPECT_NE(Run({"MD " + long200}).find("Konnte Verzeichnis"), std::string::npos) << "beyond the room";

    // DELETE: a directory's files, wildcards, a file, a tree.
    Sandbox().WriteText("C:\\G\\ONE.TXT", "1");
    Sandbox().WriteText("C:\\G\\TWO.DAT", "2");
    Sandbox().WriteText("C:\\G\\S\\THREE.TXT", "3");
    EXPECT_EQ(Run({"DELETE C:\\G\\*.TXT"}), "");
    EXPECT_FALSE(Exists("C:\\G\\ONE.TXT"));
    EXPECT_TRUE(Exists("C:\\G\\TWO.DAT"));
    // A trailing backslash deletes only the files directly in the directory.
    EXPECT_EQ(Run({"DELETE C:\\G\\"}), "");
    EXPECT_FALSE(Exists("C:\\G\\TWO.DAT"));
    EXPECT_TRUE(Exists("C:\\G\\S\\THREE.TXT")) << "subdirectories stay";
    // Deleting a name that does not exist is no error.
    EXPECT_EQ(Run({"DELETE C:\\G\\S\\THREE.TXT", "DELETE C:\\NOTHING"}), "");
    EXPECT_FALSE(Exists("C:\\G\\S\\THREE.TXT"));
    Sandbox().WriteText("C:\\G\\S\\T\\FOUR.TXT", "4");
    // Without a trailing backslash, a directory name removes the whole tree, including the nested
    // S\T.
    EXPECT_EQ(Run({"DELETE C:\\G"}), "");
    EXPECT_FALSE(Exists("C:\\G"));
}

TEST_F(InstallCommandsTest, CreateRenameAndChangingDirectory)
{
    Sandbox().WriteText("C:\\KEEP.TXT", "contents");
    Sandbox().WriteText("C:\\OLD.TXT", "old");
    Sandbox().WriteText("C:\\NEW.TXT", "new");
    Sandbox().MakeDirectory("C:\\DIR");
    // CREATE leaves an existing file untouched, and RENAME onto an existing name replaces that
    // file.
    EXPECT_EQ(Run({"CREATE C:\\KEEP.TXT", "CREATE C:\\EMPTY.TXT", "RENAME C:\\OLD.TXT C:\\NEW.TXT"}), "");
    EXPECT_EQ(Text("C:\\KEEP.TXT"), "contents") << "never truncated";
    EXPECT_TRUE(Exists("C:\\EMPTY.TXT"));
    EXPECT_EQ(Text("C:\\NEW.TXT"), "old");
    EXPECT_FALSE(Exists("C:\\OLD.TXT"));
    // A failing rename loses nothing.
    EXPECT_NE(Run({"RENAME C:\\GONE.TXT C:\\NEW.TXT"}).find("1017"), std::string::npos);
    EXPECT_EQ(Text("C:\\NEW.TXT"), "old");

    platform::FileSystem& fs = platform::FileSystem::Instance();
    std::string current;
    // After CD C:\DIR, CD D: switches drives without a directory, landing in D:\.
    EXPECT_EQ(Run({"CD C:\\DIR", "CD D:"}), "");
    fs.CurrentDirectory(current);
    EXPECT_EQ(current, "D:\\") << "CD D: changes only the drive";
    EXPECT_EQ(Run({"CD C:", "CD \\"}), "");
    fs.CurrentDirectory(current);
    EXPECT_EQ(current, "C:\\");
    // CD DIR is relative to C:\. CD_SOURCE then goes to sourcePath, D:\.
    EXPECT_EQ(Run({"CD DIR", "CD_SOURCE"}), "");
    fs.CurrentDirectory(current);
    EXPECT_EQ(current, "D:\\");
    std::snprintf(SETUP_State.targetPath, sizeof SETUP_State.targetPath, "C:\\DIR");
    EXPECT_EQ(Run({"CD_TARGET"}), "");
    fs.CurrentDirectory(current);
    EXPECT_EQ(current, "C:\\DIR");
}

TEST_F(InstallCommandsTest, AReadErrorOnTheCdShowsItsBoxesAndLeavesNoPartialCopy)
{
    Sandbox().MakeDirectory("C:\\GAME");
    // With D as the CD drive, the handler shows its CD-specific boxes for D's fault.
    SETUP_State.cdRomDrive = 'D';
    platform::DriveFault fault;
    fault.kind = platform::DriveFaultKind::ReadError;
    fault.dataOnly = true;
    fault.goodBytes = 33000; // the second block of A.DAT
    platform::FileSystem::Instance().Drives().SetFault('D', fault);
    // The read fails on every try, the copy is fatal 1031, and no partial A.DAT may remain at the
    // destination.
    EXPECT_EQ(Run({"COPY D:\\A.DAT C:\\GAME\\"}), "\n\nInterner Fehler 1031 !\nFehler beim Dateizugriff\n");
    EXPECT_FALSE(Exists("C:\\GAME\\A.DAT"));
    ASSERT_EQ(gBoxes.size(), 4u);
    EXPECT_EQ(gBoxes[0], "Fehler beim Zugriff auf Laufwerk D. Installation wird abgebrochen.");
    EXPECT_EQ(gBoxes[1].substr(0, 30), "Wenn es sich bei dem Daten~tr\x84");
    EXPECT_EQ(gBoxes[2], "");
    EXPECT_EQ(gBoxes[3], "");
    // The handler's retry counter stops at three before the failure is reported.
    EXPECT_EQ(SETUP_State.diskRetries, 3) << "three retries, then fail";
}

TEST_F(InstallCommandsTest, AWriteProtectedFloppyShowsOneBox)
{
    Sandbox().AddDrive('A');
    // The floppy refuses writes, so the destination cannot be opened (1015), with exactly one box.
    platform::FileSystem::Instance().Drives().SetFault('A', {platform::DriveFaultKind::WriteProtected});
    EXPECT_EQ(Run({"COPY D:\\B.DAT A:\\"}), "\n\nInterner Fehler 1015 !\nKann copy-Datei nicht \x94" "ffnen: A:\\B.DAT.\n");
    ASSERT_EQ(gBoxes.size(), 1u);
    EXPECT_EQ(gBoxes[0], "Laufwerk A ist schreibgesch\x81tzt. Installation wird abgebrochen.");
}

TEST_F(InstallCommandsTest, ADriveNotReadyDuringASearchIsFatal1031)
{
    Sandbox().AddDrive('A');
    platform::FileSystem::Instance().Drives().SetFault('A', {platform::DriveFaultKind::NotReady});
    // The /S copy has to search A's directory, and a drive that is not ready fails that search
    // with 1031.
    EXPECT_EQ(Run({"COPY A:\\*.* C:\\X\\ /S"}), "\n\nInterner Fehler 1031 !\nFehler beim Dateizugriff\n");
    ASSERT_EQ(gBoxes.size(), 1u);
    EXPECT_EQ(gBoxes[0], "In Laufwerk A kann kein Datentr\x84ger gefunden werden. Installation wird abgebrochen.");
}

TEST_F(InstallCommandsTest, QuestionsMenusAndJumps)
{
    // ASSERT: No jumps, Yes without a label goes on; a missing label is
    // fatal 1007 (the original ended the run as if the script had ended).
    Type(50, {'y'});
    Type(100, {'n'});
    Type(150, {'n'});
    Script script = MakeScript(Lines({"ASSERT \"Go?\" no", "ASSERT \"Again?\" no yes", ":yes", "END", ":no",
                                      "ASSERT \"Third?\" nowhere", "END"}));
    const setuptest::Trace trace = RunTraced(script);
    EXPECT_EQ(trace.lines, (std::vector<int>{0, 1, 4, 5}));
    EXPECT_EQ(trace.outcome.console,
              "\n\nInterner Fehler 1007 !\nSprung zu unbekanntem Label in Zeile 6:ASSERT \"Third?\" nowhere.\n");

}

TEST_F(InstallCommandsTest, TheMenuStaysAfterMenuEnd)
{
    // A second MENU_END shows the same menu again.
    Type(50, {0, 0x50});
    Type(70, {13});
    Type(120, {13});
    Script menu = MakeScript(Lines({"MENU_START", "MENU_ENTRY \"Pick one\"", "MENU_ENTRY \"First\" first",
                                    "MENU_ENTRY", "MENU_ENTRY \"Second\" second", "MENU_END", ":second",
                                    "MENU_END", ":first", "SET_LANGUAGE 3", "END"}));
    const setuptest::Trace menuTrace = RunTraced(menu);
    EXPECT_EQ(menuTrace.outcome.console, "");
    EXPECT_EQ(menuTrace.lines, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // SET_LANGUAGE 3 is kept as 2.
    EXPECT_EQ(SETUP_State.language, 2);
}

TEST_F(InstallCommandsTest, TheCommandLineJoinsTheWords)
{
    Script script = MakeScript(Lines({"EXECUTE_SILENT echo \"two  blanks\" > OUT.TXT"}));
    // Five words: EXECUTE_SILENT, echo, the quoted text without its quotes, > and OUT.TXT.
    EXPECT_EQ(SETUP_SplitArguments(&script, 0), 5);
    char line[300];
    // Joins the words after the keyword with single blanks, so the double blank inside the former
    // quotes stays.
    SETUP_CommandLine(line, sizeof line);
    EXPECT_STREQ(line, "echo two  blanks > OUT.TXT");
    EXPECT_EQ(Run({"EXECUTE_SILENT echo \"two  blanks\" > OUT.TXT"}), "");
    EXPECT_EQ(Text("C:\\OUT.TXT"), "two blanks\n") << "the shell splits the words again";
}

} // namespace
