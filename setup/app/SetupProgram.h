// setup's entry point as a library function: SetupMain.cpp only prepares
// the stand-in machine and calls it, so that tests and the headless runner
// run the whole program in-process.
//
//   setup [hand-over file]
//
// setup runs the install script INSTALL.SCR of the current directory on a
// 320 x 200 screen with 256 colours and ends with 0 when the script says END
// or runs past its last line, or with 255 after a fatal error's message. Its
// own file's DOS name (platform::FileSystem::ProgramPath, "D:\SETUP.EXE")
// gives the source path (D:\) and the settings file (D:\SETUP.ini). With
// exactly one parameter, that is the hand-over file's name.
//
// Start-up: the banner; the critical-error handler; the paths; the script
// (fatal 1002, 1003 on the text screen); the system library with the
// keyboard off (setup reads keys through DOS) and the screen library; the
// screen (fatal 1000 when it cannot be opened); the interface colours, the
// pointer and the background, a triple bevel over the whole screen. Then the
// statements. Every way out (the end, a fatal error, the window's close box,
// a caught signal) closes the screen, puts the system library's interrupts
// and the critical-error vector back and frees what the run holds.
#pragma once

// The banner printed on the text screen before anything else.
inline constexpr const char* SETUP_BannerLine = "\nStarting Velmora's setup-program...\n";
inline constexpr const char* SETUP_SecondBannerLine = "Loading the install script INSTALL.SCR...\n";
inline constexpr const char* SETUP_ScriptName = "INSTALL.SCR";

int SetupMain(int argc, char** argv);

// sourcePath and iniPath of SETUP_State from the program file's DOS name:
// its drive and directory ("D:\"), and drive, directory and base name with
// the extension "ini" ("D:\SETUP.ini"), each cut to its room.
void SETUP_DerivePaths(const char* programPath);

// The system library's timer hooks: no veto (the library reprograms the
// timer), and nothing to do before it puts the timer back.
int SETUP_TimerStartHook();
void SETUP_TimerEndHook();

// Every static of setup and its support libraries back to program start (a
// new run in the same process; the machine's reset follows or came before).
void SETUP_ResetForProgramStart();
