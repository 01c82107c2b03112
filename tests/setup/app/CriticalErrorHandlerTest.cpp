// setup's critical-error handler: what it records and answers, and the
// handler on vector 24h in front of DOS's file calls.
#include "setup/app/CriticalErrorHandler.h"
#include "setup/app/SetupState.h"
#include "setup/support/DosFile.h"
#include "tests/setup/SetupTest.h"

#include "platform/files/CriticalError.h"
#include "platform/files/FileSystem.h"
#include "platform/machine/Machine.h"

namespace {

// Each test starts with setup's statics at program start and a DOS sandbox.
class CriticalErrorHandlerTest : public setuptest::SetupTest {};

TEST_F(CriticalErrorHandlerTest, WriteProtectionAndNotReadyFailAtOnceOthersGetThreeRetries)
{
    // Each case holds the retry count set before the call, the expected answer, and the count
    // expected afterwards.
    struct Case {
        unsigned code;
        int retriesBefore;
        int answer;
        int retriesAfter;
    };
    // Codes 0x00 and 0x02 fail with no retry. Other codes are retried while fewer than three
    // retries have been counted: 0x0C at 2 retries is retried and the count rises to 3, while 0x0B
    // at 3 fails and the count stays at 3.
    const Case cases[] = {
        {0x00, 0, SETUP_CRITICAL_FAIL, 0},  {0x02, 0, SETUP_CRITICAL_FAIL, 0},  {0x0B, 0, SETUP_CRITICAL_RETRY, 1},
        {0x0C, 2, SETUP_CRITICAL_RETRY, 3}, {0x0B, 3, SETUP_CRITICAL_FAIL, 3},  {0x04, 7, SETUP_CRITICAL_FAIL, 7},
    };
    for (const Case& c : cases) {
        // State is rebuilt for each case, so the fields recorded by one case cannot carry over to
        // the next.
        SETUP_State = SetupState();
        SETUP_State.diskRetries = c.retriesBefore;
        EXPECT_EQ(SETUP_CriticalError(0x1803, c.code), c.answer) << c.code;
        EXPECT_EQ(SETUP_State.diskRetries, c.retriesAfter) << c.code;
        // Every call records the drive and the code, whatever it answers.
        EXPECT_EQ(SETUP_State.diskErrorSeen, 1);
        EXPECT_EQ(SETUP_State.diskErrorDrive, 0x1803);
        EXPECT_EQ(SETUP_State.diskErrorCode, static_cast<int>(c.code));
    }
}

TEST_F(CriticalErrorHandlerTest, AWriteProtectedDiskGetsNoRetry)
{
    platform::FileSystem::Instance().Drives().SetFault(
        'C', platform::DriveFault{platform::DriveFaultKind::WriteProtected, 0, 100});
    SETUP_InstallCriticalErrorHandler();
    EXPECT_LT(DOS_Open("C:\\NEW.TXT", DOS_WRITE), 0);
    EXPECT_EQ(SETUP_State.diskRetries, 0);
    EXPECT_EQ(SETUP_State.diskErrorCode, 0);
    // The low seven bits hold the drive number, where 2 gives 'C'.
    EXPECT_EQ('A' + (SETUP_State.diskErrorDrive & 0x7F), 'C');
    // The budget falls from 100 to 99, so DOS asked the handler only once.
    EXPECT_EQ(platform::FileSystem::Instance().Drives().Fault('C').times, 99) << "asked once";
    EXPECT_FALSE(Sandbox().Exists("C:\\NEW.TXT"));
    // Reading the disk is no write.
    Sandbox().WriteText("C:\\OLD.TXT", "old");
    EXPECT_EQ(DOS_exists("C:\\OLD.TXT"), 1);
    SETUP_RemoveCriticalErrorHandler();
    // Removing the handler restores the default vector 24h.
    EXPECT_EQ(platform::Machine::Instance().Vector(0x24), platform::Machine::Instance().DefaultVector(0x24));
}

} // namespace
