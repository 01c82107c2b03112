/*
 * Checks a writer that puts all output into a temporary file beside its target and moves that file
 * into the target's place only in Commit. A writer is made for a target path. Begin creates the
 * temporary file, Write, WriteText and the File from Out add to it, and Commit renames it over the
 * target. A writer destroyed without a commit leaves the target as it was and removes the
 * temporary file. The OrFatal variants print a message naming the target and exit, and Text and
 * Entries read the scratch directory back for the checks.
 */
#include "base/files/SafeFileWriter.h"

#include "platform/files/Console.h"
#include "platform/machine/ProgramExit.h"
#include "tests/support/ExitCapture.h"
#include "tests/support/MachineTest.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

using testsupport::ScratchDirectory;

namespace {

class SafeFileWriterTest : public testsupport::MachineTest {
protected:
    // Gives the file's bytes as a string, so a failed comparison prints readable text.
    static std::string Text(const char* path)
    {
        const auto bytes = ScratchDirectory::ReadBytes(path);
        return std::string(bytes.begin(), bytes.end());
    }
    // Sorted, because directory_iterator yields names in no set order; the expected lists below
    // are in byte order, upper case before lower.
    static std::vector<std::string> Entries(const char* directory)
    {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(directory))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(SafeFileWriterTest, TemporaryNameLiesBesideTheTarget)
{
    struct Case {
        const char* target;
        const char* temporary;
    };
    // The extension of the last path part becomes tmp. A target already ending in TMP gets $$$ so
    // the two names differ. A name without an extension gets .tmp appended, and the dot in dir.d
    // is not taken for an extension because it lies in a directory part. A drive prefix stays.
    const Case cases[] = {
        {"dat\\save\\game.sav", "dat\\save\\game.tmp"},
        {"setup.ini", "setup.tmp"},
        {"SETUP.TMP", "SETUP.$$$"},
        {"noext", "noext.tmp"},
        {"dir.d\\file", "dir.d\\file.tmp"},
        {"C:x.ini", "C:x.tmp"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SafeFileWriter::TemporaryNameFor(c.target), c.temporary) << c.target;
    // A third argument names the temporary file outright, in place of the derived name.
    SafeFileWriter given("setup.ini", SafeFileWriter::Text, "SETUP.TMP");
    EXPECT_STREQ(given.Temporary(), "SETUP.TMP");
}

TEST_F(SafeFileWriterTest, TargetIsReplacedOnlyByTheCommit)
{
    // The file is made in upper case with slashes, while the writer below names it in lower case
    // with backslashes, so the writer must find the existing target regardless of spelling.
    ScratchDirectory::WriteText("DAT/SAVE/GAME.SAV", "old content");
    {
        SafeFileWriter out("dat\\save\\game.sav");
        ASSERT_EQ(out.Begin(), 1);
        EXPECT_EQ(out.Out().WriteInt(0x11223344), 1);
        EXPECT_EQ(out.Write("ab", 2), 1);
        EXPECT_EQ(Text("DAT/SAVE/GAME.SAV"), "old content") << "the target is untouched while writing";
        // Begin has already created the temporary file, spelt as the writer derived it, beside the
        // untouched target.
        EXPECT_EQ(Entries("DAT/SAVE"), (std::vector<std::string>{"GAME.SAV", "game.tmp"}));
        ASSERT_EQ(out.Commit(), 1);
        EXPECT_EQ(out.Error(), 0);
    }
    // WriteInt stores the value little-endian, so 0x11223344 comes out as 44 33 22 11, followed by
    // the two bytes of Write.
    EXPECT_EQ(ScratchDirectory::ReadBytes("DAT/SAVE/GAME.SAV"),
              (std::vector<std::uint8_t>{0x44, 0x33, 0x22, 0x11, 'a', 'b'}));
    EXPECT_EQ(Entries("DAT/SAVE"), (std::vector<std::string>{"GAME.SAV"})) << "same spelling, no temporary";

    // Given up (or left by an early return): the old file stays.
    {
        SafeFileWriter out("dat\\save\\game.sav");
        ASSERT_EQ(out.Begin(), 1);
        out.Write("new", 3);
    }
    // The destructor ran without a commit: game.tmp is gone and the target still holds the six
    // committed bytes.
    EXPECT_EQ(Entries("DAT/SAVE"), (std::vector<std::string>{"GAME.SAV"}));
    EXPECT_EQ(ScratchDirectory::ReadBytes("DAT/SAVE/GAME.SAV").size(), 6u);

    // A new target.
    SafeFileWriter fresh("dat\\save\\other.sav");
    ASSERT_EQ(fresh.Begin(), 1);
    ASSERT_EQ(fresh.Commit(), 1);
    // A target that did not exist takes the writer's own spelling, and Begin then Commit with
    // nothing written still creates it.
    EXPECT_EQ(Entries("DAT/SAVE"), (std::vector<std::string>{"GAME.SAV", "other.sav"}));
    // Every writer of the earlier blocks has been destroyed; fresh has committed but still holds
    // its File until it leaves scope.
    EXPECT_EQ(File::LiveCount(), 1) << "only the one still in scope";
}

TEST_F(SafeFileWriterTest, TextModeWritesEveryLineFeedAsCarriageReturnLineFeed)
{
    SafeFileWriter out("fightout.des", SafeFileWriter::Text);
    ASSERT_EQ(out.Begin(), 1);
    EXPECT_EQ(out.WriteText("[Result]\nKills="), 1);
    EXPECT_EQ(out.WriteText("3\n\nx\r\n"), 1);
    ASSERT_EQ(out.Commit(), 1);
    // Every line feed gains a carriage return, even one already after a carriage return, which
    // gives the \r\r\n at the end; successive WriteText calls join, so Kills= and 3 share a line.
    EXPECT_EQ(Text("fightout.des"), "[Result]\r\nKills=3\r\n\r\nx\r\r\n");

    SafeFileWriter binary("raw.des");
    ASSERT_EQ(binary.Begin(), 1);
    // Without Text mode WriteText writes the bytes as given.
    binary.WriteText("a\nb");
    ASSERT_EQ(binary.Commit(), 1);
    EXPECT_EQ(Text("raw.des"), "a\nb");
}

TEST_F(SafeFileWriterTest, FailuresLeaveTheTargetAndNameIt)
{
    // The temporary file cannot be created: the message names the target.
    SafeFileWriter missing("nodir\\save.des");
    // When the temporary file cannot be made, Begin returns 0 and keeps errno in Error, and a
    // later Commit also returns 0.
    EXPECT_EQ(missing.Begin(), 0);
    EXPECT_EQ(missing.Error(), ENOENT);
    EXPECT_EQ(missing.Commit(), 0);
    auto begin = testsupport::RunCapturingExit([] {
        SafeFileWriter out("nodir\\save.des");
        out.BeginOrFatal();
    });
    EXPECT_TRUE(begin.exited);
    EXPECT_EQ(begin.code, 0);
    // The message gives the target as written, backslash included, and the errno, 2 for ENOENT.
    EXPECT_EQ(begin.console, "FILE CREATE ERROR: nodir\\save.des ERRNO: 2\n");

    // The rename fails (the target is a directory): the temporary file goes,
    // the target stays, and the message names the target.
    std::filesystem::create_directories("busy.des/inside");
    {
        SafeFileWriter out("busy.des");
        ASSERT_EQ(out.Begin(), 1);
        out.WriteText("x");
        // Renaming onto a directory fails, so Commit returns 0 with a nonzero error whose value
        // depends on the platform.
        EXPECT_EQ(out.Commit(), 0);
        EXPECT_NE(out.Error(), 0);
    }
    auto commit = testsupport::RunCapturingExit([] {
        SafeFileWriter out("busy.des");
        out.BeginOrFatal();
        out.CommitOrFatal();
    });
    EXPECT_TRUE(commit.exited);
    // The errno differs by platform, so only the start of the message is compared; rfind at
    // position 0 matches a prefix only.
    EXPECT_EQ(commit.console.rfind("FILE CREATE ERROR: busy.des ERRNO: ", 0), 0u) << commit.console;
    EXPECT_EQ(commit.console.find(".tmp"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory("busy.des/inside"));
    // The failed commit removed the temporary file and left the directory in place.
    EXPECT_FALSE(std::filesystem::exists("busy.tmp"));
    // The one live File belongs to missing, which is still in scope.
    EXPECT_EQ(File::LiveCount(), 1) << "the File of the fatal path was unwound";
}

// The commit renames the temporary file it made: one taken away behind the
// writer's back fails the commit (no file of the name), one put back under
// another spelling is not taken for it, and the target stays as it was.
TEST_F(SafeFileWriterTest, ACommitRenamesTheTemporaryFileItMadeOrFails)
{
    ScratchDirectory::WriteText("game.sav", "old");
    for (const bool respelt : {false, true}) {
        SCOPED_TRACE(respelt ? "put back as GAME.TMP" : "taken away");
        SafeFileWriter out("game.sav");
        ASSERT_EQ(out.Begin(), 1);
        out.WriteText("new");
        // The temporary file vanishes behind the writer's back; in the second pass a file of
        // another case takes its place.
        std::filesystem::remove("game.tmp");
        if (respelt)
            ScratchDirectory::WriteText("GAME.TMP", "other");
        // Commit wants the name it created, so neither pass finds it and both fail with ENOENT.
        EXPECT_EQ(out.Commit(), 0);
        EXPECT_EQ(out.Error(), ENOENT);
        EXPECT_EQ(Text("game.sav"), "old");
        // Clears the respelt file so the next pass starts with neither name present; in the first
        // pass there is nothing to remove.
        std::filesystem::remove("GAME.TMP");
    }
}

} // namespace
