#include "setup/messages/FatalError.h"

#include "setup/app/SetupState.h"
#include "setup/support/PixelMap.h"
#include "setup/support/Screen.h"
#include "setup/support/SystemInterrupts.h"

#include "platform/files/Console.h"
#include "platform/machine/ProgramExit.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

void (*SETUP_DiskErrorBox)(const char* text) = nullptr;

namespace {

// The blocks of SETUP_Alloc. DOS gave the memory back when the program
// ended; here a run can be one of many in a process, so the run's end frees
// what it still holds.
std::vector<void*>& Blocks()
{
    static std::vector<void*>* blocks = new std::vector<void*>;
    return *blocks;
}

// The error boxes of a critical error recorded since the flag was last
// cleared: which one the DOS error code asks for, with the drive's letter;
// the CD-ROM drive's read errors add the three boxes on cleaning the disc.
void ShowDiskErrorBoxes()
{
    SetupState& s = SETUP_State;
    if (s.diskErrorSeen == 0 || s.screenOpen == 0 || SETUP_DiskErrorBox == nullptr)
        return;
    const char letter = static_cast<char>('A' + (s.diskErrorDrive & 0x7F));
    int first = SETUP_MSG_DISK_ERROR;
    if (s.diskErrorCode == 0)
        first = SETUP_MSG_WRITE_PROTECTED;
    else if (s.diskErrorCode == 2)
        first = SETUP_MSG_NOT_READY;
    char text[256];
    SETUP_FormatMessage(text, sizeof text, SETUP_Message(s.language, first), SETUP_MessageValues::Letter(letter));
    SETUP_DiskErrorBox(text);
    if (first == SETUP_MSG_DISK_ERROR && letter == s.cdRomDrive)
        for (int message = SETUP_MSG_CD_CLEANING; message <= SETUP_MSG_CD_CLEANING + 2; ++message)
            SETUP_DiskErrorBox(SETUP_Message(s.language, message));
}

} // namespace

std::string SETUP_FatalText(int code, int language, const SETUP_MessageValues& values)
{
    char first[48];
    std::snprintf(first, sizeof first, "\n\nInterner Fehler %i !\n", code);
    std::string text = first;
    if (const char* message = SETUP_Message(language, code - 1000)) {
        text += SETUP_FormatMessage(message, values);
        text += "\n";
    }
    return text;
}

void SETUP_FatalError(int code, const SETUP_MessageValues& values)
{
    ShowDiskErrorBoxes();
    // Back to text mode. The screen is closed before its pixel map goes, so
    // that nothing can show the map once it is freed.
    DSA_CloseScreen();
    SETUP_State.screenOpen = 0;
    OPM_Del(&SETUP_State.screen);
    // What is written from here on is the message the text screen keeps.
    platform::ProgramExit::BeginFatalMessage();
    platform::Console::Write(SETUP_FatalText(code, SETUP_State.language, values));
    SYSTEM_Exit();
    platform::ProgramExit::Exit(SETUP_EXIT_FATAL);
}

void* SETUP_Alloc(std::uint32_t size)
{
    if (size > SETUP_ALLOC_LIMIT)
        SETUP_FatalError(SETUP_ERR_BAD_ALLOC);
    void* block = std::malloc(static_cast<std::size_t>(size) + 10);
    if (block == nullptr)
        SETUP_FatalError(SETUP_ERR_NO_MEMORY);
    Blocks().push_back(block);
    return block;
}

void SETUP_Free(void* block)
{
    std::vector<void*>& blocks = Blocks();
    const auto it = std::find(blocks.begin(), blocks.end(), block);
    if (it == blocks.end())
        return;
    blocks.erase(it);
    std::free(block);
}

void SETUP_FreeAll()
{
    for (void* block : Blocks())
        std::free(block);
    Blocks().clear();
}

int SETUP_AllocatedBlocks()
{
    return static_cast<int>(Blocks().size());
}
