// The action statements of the install script (argument counts include the
// keyword; each checks its count, fatal 1012):
//
//   UPDATE_INI                    setup.ini in the target directory: section
//                                 SYSTEM, the hand-over file, section VESA
//                                 when a VESA BIOS answers; no setup.ini
//                                 there to update: 1015 naming it
//   COPY pattern dest [/S]        files (and with /S trees) into dest's
//                                 directory; another fourth argument: 1030
//   INSTALL pattern [dest]        source path + pattern into target path +
//                                 dest; INSTALL_DIRS with the trees
//   MAKEDIR | MKDIR | MD path     every missing directory of the path
//   CREATE file                   opened for writing, created, never
//                                 truncated (1018)
//   DELETE path                   files, a file or a tree
//   RENAME old new                old takes the name new, replacing a file
//                                 of that name in one step (1017)
//   EXECUTE_SILENT word...        the command line of the words run by the
//                                 command interpreter under the graphics
//                                 screen; EXECUTE_OWN_SCREEN on the text
//                                 screen (the graphics screen is closed and
//                                 opened again: 1000)
//   CD | CHDIR path, CD_SOURCE, CD_TARGET   drive and directory (1013, 1014)
//   SELECT_TARGET_DRIVE kb label  the target drive; cancelled or no room:
//                                 the label
//   SELECT_TARGET_PATH default    the target path, its directories made
//   SELECT_CD_ROM_DRIVE label     the CD-ROM drive; cancelled: the label
//   MENU_START, MENU_ENTRY [text [label]], MENU_END   the menu (1027, 1028,
//                                 1033); MENU_END jumps to the chosen label
//   PRINT [text]                  the status box shown or taken away
//   TEXT file                     the text viewer (1029, 1003)
//   INFO text, ERROR text         the information and the error box
//   ASSERT question no [yes]      the yes/no box: No jumps to no, Yes to
//                                 yes when given
//   LOAD_BACKGROUND file          the IFF picture scaled onto the screen
//                                 with its colours (1009)
//   SET_LANGUAGE n                1-4 (1020)
//
// A jump takes the IF depth of its target; a label that no line defines is
// fatal 1007 (for ASSERT too: the original ended the run there as if the
// script had ended).
#pragma once

#include "setup/kit/Buttons.h"
#include "setup/script/Script.h"

constexpr int SETUP_ERR_PICTURE = 1009;
constexpr int SETUP_ERR_RENAME = 1017;
constexpr int SETUP_ERR_CREATE = 1018;
constexpr int SETUP_ERR_LANGUAGE = 1020;
constexpr int SETUP_ERR_NO_MENU = 1027;
constexpr int SETUP_ERR_MENU_FULL = 1028;
constexpr int SETUP_ERR_COPY_SYNTAX = 1030;
constexpr int SETUP_ERR_NO_CHOICE = 1033;

constexpr int SETUP_MAX_MENU_ENTRIES = 39;
constexpr std::size_t SETUP_COMMAND_ROOM = 255;

int SETUP_UpdateIni(Script* script, int line, int& depth);
int SETUP_Copy(Script* script, int line, int& depth);
int SETUP_Install(Script* script, int line, int& depth);
int SETUP_InstallDirs(Script* script, int line, int& depth);
int SETUP_MakeDir(Script* script, int line, int& depth);
int SETUP_Create(Script* script, int line, int& depth);
int SETUP_Delete(Script* script, int line, int& depth);
int SETUP_Rename(Script* script, int line, int& depth);
int SETUP_ExecuteSilent(Script* script, int line, int& depth);
int SETUP_ExecuteOwnScreen(Script* script, int line, int& depth);
int SETUP_Cd(Script* script, int line, int& depth);
int SETUP_CdSource(Script* script, int line, int& depth);
int SETUP_CdTarget(Script* script, int line, int& depth);
int SETUP_SelectTargetDriveStatement(Script* script, int line, int& depth);
int SETUP_SelectTargetPathStatement(Script* script, int line, int& depth);
int SETUP_SelectCdRomDriveStatement(Script* script, int line, int& depth);
int SETUP_MenuStart(Script* script, int line, int& depth);
int SETUP_MenuEntry(Script* script, int line, int& depth);
int SETUP_MenuEnd(Script* script, int line, int& depth);
int SETUP_Print(Script* script, int line, int& depth);
int SETUP_Text(Script* script, int line, int& depth);
int SETUP_Info(Script* script, int line, int& depth);
int SETUP_Error(Script* script, int line, int& depth);
int SETUP_Assert(Script* script, int line, int& depth);
int SETUP_LoadBackground(Script* script, int line, int& depth);
int SETUP_SetLanguage(Script* script, int line, int& depth);

// The menu under construction (MENU_START empties it, MENU_END keeps it).
extern SetupButtonSet SETUP_MenuUnderConstruction;
// The command line of the words (arguments 1 on, joined by blanks, cut to
// 255 characters).
void SETUP_CommandLine(char* out, std::size_t room);
// Program start: the menu empty.
void SETUP_ResetInstallCommands();
