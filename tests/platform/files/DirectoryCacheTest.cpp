// The listings for names matched without regard to case: kept current from
// the host's change reports (read once however often the directory changes),
// or checked against the directory's time where there are no reports.
#include "platform/files/DirectoryCache.h"

#include "tests/support/MachineTest.h"

#include <filesystem>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

using platform::DirectoryCache;
using testsupport::ScratchDirectory;

namespace {

class DirectoryCacheTest : public testsupport::MachineTest {
protected:
    std::string Find(const char* directory, const char* name)
    {
        const auto found = cache.FindNoCase(directory, name);
        return found ? *found : std::string("<none>");
    }

    DirectoryCache cache;
};

// Changes behind the cache's back, each looked up at once (within one tick
// of the file system's clock), in both ways of keeping a listing.
TEST_F(DirectoryCacheTest, EveryChangeIsSeenAtOnceWithReportsAndWithTimes)
{
    for (const bool reports : {true, false}) {
        SCOPED_TRACE(reports ? "reports" : "times");
        const std::string dir = reports ? "R" : "T";
        std::filesystem::create_directory(dir);
        cache.AllowReports(reports);
        EXPECT_EQ(Find(dir.c_str(), "a.txt"), "<none>");
        ScratchDirectory::WriteText(dir + "/A.TXT", "a");
        EXPECT_EQ(Find(dir.c_str(), "a.txt"), "A.TXT");
        // Another spelling that comes first in byte order, then goes again.
        ScratchDirectory::WriteText(dir + "/A.Txt", "b");
        EXPECT_EQ(Find(dir.c_str(), "a.txt"), "A.TXT");
        std::filesystem::rename(dir + "/A.TXT", dir + "/a.TXT");
        EXPECT_EQ(Find(dir.c_str(), "A.TXT"), "A.Txt");
        std::filesystem::remove(dir + "/A.Txt");
        EXPECT_EQ(Find(dir.c_str(), "A.TXT"), "a.TXT");
        std::filesystem::create_directory(dir + "/SUB");
        EXPECT_EQ(Find(dir.c_str(), "sub"), "SUB");
        std::filesystem::rename(dir + "/a.TXT", dir + "/SUB/a.TXT");
        EXPECT_EQ(Find(dir.c_str(), "a.txt"), "<none>");
        EXPECT_EQ(Find((dir + "/SUB").c_str(), "a.txt"), "a.TXT");
    }
}

TEST_F(DirectoryCacheTest, AReportedDirectoryIsListedOnceAndATimedOneAfterEveryChange)
{
    std::filesystem::create_directory("R");
    cache.AllowReports(true);
    EXPECT_EQ(Find("R", "x0"), "<none>");
    for (int i = 0; i < 10; ++i) {
        const std::string digit = std::to_string(i);
        ScratchDirectory::WriteText(std::string("R/X").append(digit), "x");
        EXPECT_EQ(Find("R", std::string("x").append(digit).c_str()), std::string("X").append(digit));
    }
    EXPECT_EQ(cache.ListingsRead(), 1);

    std::filesystem::create_directory("T");
    cache.AllowReports(false);
    ScratchDirectory::WriteText("T/Y", "y");
    ScratchDirectory::Age("T");
    EXPECT_EQ(Find("T", "y"), "Y");
    EXPECT_EQ(Find("T", "y"), "Y");
    EXPECT_EQ(cache.ListingsRead(), 2) << "a quiet directory is listed once";
    ScratchDirectory::WriteText("T/Z", "z");
    EXPECT_EQ(Find("T", "z"), "Z");
    EXPECT_EQ(cache.ListingsRead(), 3);
}

TEST_F(DirectoryCacheTest, ADirectoryRemovedAndMadeAgainIsListedAgain)
{
    std::filesystem::create_directory("D");
    ScratchDirectory::WriteText("D/OLD", "o");
    EXPECT_EQ(Find("D", "old"), "OLD");
    std::filesystem::remove_all("D");
    EXPECT_EQ(Find("D", "old"), "<none>");
    std::filesystem::create_directory("D");
    ScratchDirectory::WriteText("D/NEW", "n");
    EXPECT_EQ(Find("D", "old"), "<none>");
    EXPECT_EQ(Find("D", "new"), "NEW");
}

TEST_F(DirectoryCacheTest, AForkedChildLeavesTheParentsReportsAlone)
{
    // The child shares the report queue: were it to read the queue, the
    // parent would never learn of the file the child made.
    std::filesystem::create_directory("F");
    EXPECT_EQ(Find("F", "child"), "<none>");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ScratchDirectory::WriteText("F/CHILD", "c");
        const auto found = cache.FindNoCase("F", "child");
        ::_exit(found && *found == "CHILD" ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Find("F", "child"), "CHILD");
    ScratchDirectory::WriteText("F/LATER", "l");
    EXPECT_EQ(Find("F", "later"), "LATER");
}

} // namespace
