#include "setup/app/SetupProgram.h"

#include "setup/app/CriticalErrorHandler.h"
#include "setup/app/SetupState.h"
#include "setup/kit/Drawing.h"
#include "setup/kit/Input.h"
#include "setup/kit/Pointer.h"
#include "setup/messages/FatalError.h"
#include "setup/script/Executor.h"
#include "setup/script/Script.h"
#include "setup/support/BaseMemory.h"
#include "setup/support/DosFile.h"
#include "setup/support/ErrorStack.h"
#include "setup/support/EventQueue.h"
#include "setup/support/Screen.h"
#include "setup/support/SystemInterrupts.h"
#include "setup/support/SystemPointer.h"

#include "platform/files/Console.h"
#include "platform/files/FileSystem.h"
#include "platform/machine/EngineStartup.h"

#include <cstdio>
#include <cstring>

namespace {

// Back to text mode with the screen's memory given back and the system
// library's interrupts put back; nothing when already done.
void CloseScreen()
{
    DSA_CloseScreen();
    SETUP_State.screenOpen = 0;
    OPM_Del(&SETUP_State.screen);
    SYSTEM_Exit();
}

// What DOS did for the program when it ended: the critical-error vector put
// back and the program's memory given back.
void EndRun()
{
    CloseScreen();
    SETUP_RemoveCriticalErrorHandler();
    SETUP_FreeAll();
    SETUP_State.handOverFile = nullptr; // it pointed into the command line
}

int Run(int argc, char** argv)
{
    SetupState& s = SETUP_State;
    s.language = SETUP_GERMAN;
    s.cdRomDrive = 0;
    s.targetDrive = 'C';
    s.targetPath[0] = '\0';
    platform::Console::Write(SETUP_BannerLine);
    platform::Console::Write(SETUP_SecondBannerLine);
    SETUP_InstallCriticalErrorHandler();
    s.diskErrorSeen = 0;
    SETUP_DerivePaths(platform::FileSystem::Instance().ProgramPath().c_str());
    // One parameter exactly; none, or more than one, is no hand-over file.
    s.handOverFile = argc == 2 ? argv[1] : nullptr;
    // The script is loaded on the text screen: its errors are printed there.
    Script script;
    SETUP_LoadScript(&script, SETUP_ScriptName);
    // Keys come through DOS: the system library installs no keyboard
    // handler and the event library reads no keys.
    SYSTEM_Pointer.options |= SYSTEM_OPTION_NO_KEYBOARD;
    SYSTEM_TimerStartHook = SETUP_TimerStartHook;
    SYSTEM_TimerEndHook = SETUP_TimerEndHook;
    SYSTEM_Init();
    DSA_Init();
    if (OPM_New(SETUP_SCREEN_WIDTH, SETUP_SCREEN_HEIGHT, 1, &s.screen, nullptr) == 0 ||
        DSA_OpenScreen(&s.screen, 0) == 0)
        SETUP_FatalError(SETUP_ERR_NO_VGA);
    s.screenOpen = 1;
    SETUP_SetUiColours();
    SETUP_ShowStandardPointer();
    SETUP_TripleBevel(&s.screen, 0, 0, SETUP_SCREEN_WIDTH - 1, SETUP_SCREEN_HEIGHT - 1, SETUP_LIGHT_EDGE,
                      SETUP_PANEL_FACE, SETUP_SHADOW_EDGE, SETUP_TITLE_BAR);
    DSA_ShowScreen(1);
    SETUP_RunScript(&script);
    CloseScreen();
    return 0;
}

} // namespace

void SETUP_DerivePaths(const char* programPath)
{
    // The program file's name in parts, as the run-time's path splitter
    // gives them: the drive, the directory up to its last backslash, the
    // base name up to its last dot.
    const char* name = programPath != nullptr ? programPath : "";
    const char* afterDrive = name[0] != '\0' && name[1] == ':' ? name + 2 : name;
    const char* afterDirectory = afterDrive;
    for (const char* p = afterDrive; *p != '\0'; ++p)
        if (*p == '\\' || *p == '/')
            afterDirectory = p + 1;
    const char* dot = std::strrchr(afterDirectory, '.');
    const int directoryLength = static_cast<int>(afterDirectory - name);
    const int baseLength = static_cast<int>((dot != nullptr ? dot : afterDirectory + std::strlen(afterDirectory)) - name);
    SetupState& s = SETUP_State;
    std::snprintf(s.sourcePath, sizeof s.sourcePath, "%.*s", directoryLength, name);
    std::snprintf(s.iniPath, sizeof s.iniPath, "%.*s.ini", baseLength, name);
}

int SETUP_TimerStartHook()
{
    return 0;
}

void SETUP_TimerEndHook() {}

void SETUP_ResetForProgramStart()
{
    ERROR_Init(nullptr);
    BASEMEM_ResetForProgramStart();
    DOS_ResetForProgramStart();
    DSA_ResetForProgramStart();
    SYSTEM_ResetPointerForProgramStart();
    SYSTEM_ResetInterruptsForProgramStart();
    KZEV_ResetForProgramStart();
    SETUP_FreeAll();
    SETUP_ResetState();
    SETUP_ResetInput();
    SETUP_ForgetCriticalErrorHandler();
    SETUP_DiskErrorBox = nullptr;
}

int SetupMain(int argc, char** argv)
{
    platform::EngineStartup startup;
    startup.Register(platform::SingletonSlot::ProgramStatics, [] {}, EndRun);
    startup.StopOnProgramExit();
    startup.Start();
    const int code = Run(argc, argv);
    startup.Stop();
    return code;
}
