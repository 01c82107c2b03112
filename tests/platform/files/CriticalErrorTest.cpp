// DOS's critical errors on the stand-in: a drive's fault raises them when
// DOS reaches the drive, the handler on vector 24h answers retry or fail,
// and the operation goes through or fails. Also the file attributes, the
// free-space query of a drive, the BIOS equipment word and the drives from
// the environment.
#include "platform/files/CriticalError.h"

#include "platform/dpmi/DpmiRegisters.h"
#include "platform/files/DosFiles.h"
#include "platform/files/DriveSettings.h"
#include "platform/files/FileSystem.h"
#include "platform/machine/Machine.h"
#include "tests/support/DosSandbox.h"
#include "tests/support/MachineTest.h"

#include <memory>
#include <string>
#include <vector>

using platform::CriticalError;
using platform::DosFiles;
using platform::DriveFault;
using platform::DriveFaultKind;
using platform::FileSystem;
using testsupport::TheMachine;

namespace {

// One call of the handler: AX as the handler received it, and the low byte of DI, which carries
// the error code.
struct Call {
    std::uint16_t ax;
    std::uint8_t code;
};
// Every handler call in order; SetUp clears it so each test starts empty.
std::vector<Call> gCalls;
std::vector<std::uint8_t> gAnswers; // taken in turn; fail when none is left

// Vector 24h handler for the tests: it records the call, then answers in AL with the next queued
// answer, or with Fail once the queue is empty.
void Handler(platform::DpmiRegisters& regs)
{
    gCalls.push_back({regs.AX(), static_cast<std::uint8_t>(regs.DI())});
    std::uint8_t answer = CriticalError::Fail;
    if (!gAnswers.empty()) {
        answer = gAnswers.front();
        gAnswers.erase(gAnswers.begin());
    }
    regs.SetAL(answer);
}

class CriticalErrorTest : public testsupport::MachineTest {
protected:
    void SetUp() override
    {
        MachineTest::SetUp();
        // Each test gets its own sandbox of drives in its scratch directory, with drive A added
        // and one file each on A and C.
        sandbox = std::make_unique<testsupport::DosSandbox>(Scratch().Path());
        sandbox->AddDrive('A');
        sandbox->WriteText("A:\\DISK.TXT", "floppy");
        sandbox->WriteText("C:\\FILE.TXT", "file");
        gCalls.clear();
        gAnswers.clear();
    }
    // Until this runs, vector 24h keeps its power-on handler, and the first test depends on that.
    void Install() { TheMachine().SetVector(0x24, Handler); }
    // With times at its default of -1 the fault lasts; a count such as 2 makes the drive fail that
    // many accesses and then work.
    static void Fault(char drive, DriveFaultKind kind, int times = -1, std::uint8_t code = 0x0B)
    {
        FileSystem::Instance().Drives().SetFault(drive, DriveFault{kind, code, times});
    }
    // Opens and closes at once, so callers can check success or failure without leaving handles
    // open.
    static int Open(const char* name, int flags)
    {
        const int handle = DosFiles::Instance().Open(name, flags);
        if (handle > 0)
            DosFiles::Instance().Close(handle);
        return handle;
    }

    std::unique_ptr<testsupport::DosSandbox> sandbox;
};

TEST_F(CriticalErrorTest, ThePowerOnVectorFailsTheOperationWithoutAWord)
{
    // Without Install, the power-on handler fails the open by itself, with AccessDenied and no
    // recorded call.
    Fault('A', DriveFaultKind::NotReady);
    EXPECT_LT(Open("A:\\DISK.TXT", DosFiles::ReadOnly), 0);
    EXPECT_EQ(DosFiles::Instance().Errno(), platform::DosErrno::AccessDenied);
    EXPECT_GE(Open("C:\\FILE.TXT", DosFiles::ReadOnly), 0) << "other drives are not touched";
}

TEST_F(CriticalErrorTest, TheHandlerGetsTheDriveTheKindOfAccessAndTheCode)
{
    Install();
    struct Case {
        const char* name;
        char drive;
        DriveFaultKind kind;
        int flags;
        bool calls;
        std::uint16_t ax;
        std::uint8_t code;
    };
    // In AX the handler sees 0x1C in the high byte for a read and 0x1D for a write, and in the low
    // byte the drive number, 0 for A and 2 for C. A plain read of a write-protected disk raises no
    // error, and the read error passes its own code 0x0B through.
    const Case cases[] = {
        {"not ready, read", 'A', DriveFaultKind::NotReady, DosFiles::ReadOnly, true, 0x1C00, 2},
        {"not ready, write", 'A', DriveFaultKind::NotReady, DosFiles::WriteOnly, true, 0x1D00, 2},
        {"write-protected, read", 'A', DriveFaultKind::WriteProtected, DosFiles::ReadOnly, false, 0, 0},
        {"write-protected, create", 'A', DriveFaultKind::WriteProtected, DosFiles::WriteOnly | DosFiles::Create,
         true, 0x1D00, 0},
        {"read error", 'C', DriveFaultKind::ReadError, DosFiles::ReadOnly, true, 0x1C02, 0x0B},
    };
    for (const Case& c : cases) {
        gCalls.clear();
        Fault(c.drive, c.kind);
        const std::string name = std::string(1, c.drive) + ":\\" + (c.drive == 'A' ? "DISK.TXT" : "FILE.TXT");
        const int handle = Open(name.c_str(), c.flags);
        EXPECT_EQ(handle < 0, c.calls) << c.name;
        ASSERT_EQ(gCalls.size(), c.calls ? 1u : 0u) << c.name;
        if (c.calls) {
            EXPECT_EQ(gCalls[0].ax, c.ax) << c.name;
            EXPECT_EQ(gCalls[0].code, c.code) << c.name;
        }
        // Clear the fault so the next case starts on a working drive.
        Fault(c.drive, DriveFaultKind::None);
    }
}

TEST_F(CriticalErrorTest, RetryTriesTheAccessAgain)
{
    Install();
    // A disk that fails twice: two retries and the third try reads it.
    Fault('A', DriveFaultKind::ReadError, 2, 0x04);
    gAnswers = {CriticalError::Retry, CriticalError::Retry};
    EXPECT_GT(Open("A:\\DISK.TXT", DosFiles::ReadOnly), 0);
    EXPECT_EQ(gCalls.size(), 2u);

    // A lasting fault: as long as the handler retries, DOS tries again.
    gCalls.clear();
    Fault('A', DriveFaultKind::NotReady);
    gAnswers = {CriticalError::Retry, CriticalError::Retry, CriticalError::Retry};
    EXPECT_LT(Open("A:\\DISK.TXT", DosFiles::ReadOnly), 0);
    // Three queued retries, then one more call answered Fail from the empty queue, make four
    // calls.
    EXPECT_EQ(gCalls.size(), 4u);
}

TEST_F(CriticalErrorTest, AnUnmappedDriveIsInvalidWithoutACriticalError)
{
    Install();
    // Q is not mapped, so the name is rejected before any drive access and the handler never runs.
    EXPECT_LT(Open("Q:\\X.TXT", DosFiles::ReadOnly), 0);
    unsigned attributes = 0;
    EXPECT_NE(DosFiles::Instance().GetFileAttributes("Q:\\X.TXT", attributes), 0u);
    EXPECT_TRUE(gCalls.empty());
}

TEST_F(CriticalErrorTest, DeletingAndRenamingAreWrites)
{
    Install();
    Fault('C', DriveFaultKind::WriteProtected);
    EXPECT_NE(FileSystem::Instance().Remove("C:\\FILE.TXT"), 0);
    EXPECT_NE(FileSystem::Instance().Rename("C:\\FILE.TXT", "C:\\OTHER.TXT"), 0);
    EXPECT_TRUE(sandbox->Exists("C:\\FILE.TXT"));
    // Remove and Rename each reach the write-protected drive and each fail through one handler
    // call; the file is left in place.
    EXPECT_EQ(gCalls.size(), 2u);
    // A change of directory only reads, so the write-protect fault does not stop it.
    EXPECT_TRUE(FileSystem::Instance().ChangeDirectory("C:\\")) << "a change of directory reads";
}

TEST_F(CriticalErrorTest, FileAttributesOfFilesDirectoriesAndRoots)
{
    sandbox->MakeDirectory("C:\\DIR");
    struct Case {
        const char* name;
        unsigned result;
        unsigned attributes;
    };
    // Results are DOS error numbers, 2 for file not found and 3 for path not found; a bare name
    // finds C's file.
    const Case cases[] = {
        {"C:\\FILE.TXT", 0, DosFiles::AttributeArchive},
        {"file.txt", 0, DosFiles::AttributeArchive},
        {"C:\\DIR", 0, DosFiles::AttributeDirectory},
        {"C:\\", 0, DosFiles::AttributeDirectory},
        {"C:\\NONE.TXT", 2, 0},
        {"C:\\NODIR\\X.TXT", 3, 0},
    };
    for (const Case& c : cases) {
        // Starting from 99 shows that a failure also resets the attributes to 0.
        unsigned attributes = 99;
        EXPECT_EQ(DosFiles::Instance().GetFileAttributes(c.name, attributes), c.result) << c.name;
        EXPECT_EQ(attributes, c.attributes) << c.name;
    }
    Install();
    Fault('A', DriveFaultKind::NotReady);
    unsigned attributes = 0;
    // 5 is access denied, returned after the handler answers Fail.
    EXPECT_EQ(DosFiles::Instance().GetFileAttributes("A:\\DISK.TXT", attributes), 5u);
    EXPECT_EQ(gCalls.size(), 1u);
}

TEST_F(CriticalErrorTest, TheFreeSpaceOfANamedDriveReachesIt)
{
    Install();
    // Every drive's free-space query reports 10 MB.
    FileSystem::Instance().OverrideFreeSpace(std::uint64_t{10} << 20);
    auto query = [](std::uint8_t drive) {
        platform::DpmiRegisters regs;
        regs.SetAX(0x3600);
        regs.SetDL(drive);
        TheMachine().Interrupt(0x21, regs);
        return regs;
    };
    // DL 0 names the current drive; AX gives 64 sectors per cluster.
    EXPECT_EQ(query(0).AX(), 64);
    // DL counts drives from 1 for A, so 3 is C; 64 sectors of 512 bytes make 32 KB clusters, and
    // 10 MB / 32 KB = 320 free clusters in BX.
    EXPECT_EQ(query(3).BX(), 320); // 10 MB in clusters of 32 KB
    EXPECT_EQ(query(17).AX(), 0xFFFF) << "Q: is not mapped";
    EXPECT_TRUE(gCalls.empty());
    Fault('A', DriveFaultKind::NotReady);
    // The faulted drive A raises a read critical error before the call answers 0xFFFF.
    EXPECT_EQ(query(1).AX(), 0xFFFF);
    ASSERT_EQ(gCalls.size(), 1u);
    EXPECT_EQ(gCalls[0].ax, 0x1C00);
}

TEST_F(CriticalErrorTest, TheEquipmentWordTellsTheCoprocessor)
{
    platform::DpmiRegisters regs;
    // INT 11h returns the equipment word in AX: bit 1 shows the coprocessor and bit 0 a floppy
    // drive.
    TheMachine().Interrupt(0x11, regs);
    EXPECT_EQ(regs.AX() & 0x02, 0x02) << "present at power-on";
    TheMachine().SetCoprocessor(false);
    TheMachine().Interrupt(0x11, regs);
    EXPECT_EQ(regs.AX() & 0x02, 0);
    EXPECT_EQ(regs.AX() & 0x01, 0x01) << "a floppy drive";
}

TEST_F(CriticalErrorTest, DrivesComeFromTheirList)
{
    FileSystem& files = FileSystem::Instance();
    files.Drives().Clear();
    sandbox->MakeDirectory("C:\\CD");
    const std::string c = sandbox->Drive('C').string();
    // Entries take the form letter=host path and are joined by semicolons; here E and F both map
    // inside C's host directory.
    EXPECT_TRUE(platform::ConfigureDrives("E=" + c + ";F=" + c + "/CD"));
    ASSERT_TRUE(files.Drives().HostRoot('E'));
    EXPECT_EQ(*files.Drives().HostRoot('F'), c + "/CD");
    // Each of these is refused: a missing "=", a digit in place of a letter, a path that does not
    // exist, and an empty path.
    for (const std::string& bad : {std::string("E") + c, "1=" + c, "G=" + c + "/none", std::string("H=")})
        EXPECT_FALSE(platform::ConfigureDrives(bad)) << bad;
}

} // namespace
