/*
 * Carries out the script's action statements. Each one reads its words from the shared argument
 * table that was filled for the current line and checks how many there are. It then acts through
 * the setup's dialogs, file helpers and screen, and returns the next line. A jumping statement
 * returns a label's line instead and sets the IF depth from that line. A menu is built over three
 * statements in one shared button set; each entry's text is copied into a static table, because
 * the next statement overwrites the argument table.
 */
#include "setup/script/InstallCommands.h"

#include "setup/app/SetupState.h"
#include "setup/dialogs/Dialogs.h"
#include "setup/ini/SetupIni.h"
#include "setup/ini/VesaSurvey.h"
#include "setup/kit/Drawing.h"
#include "setup/kit/Pointer.h"
#include "setup/messages/FatalError.h"
#include "setup/script/Executor.h"
#include "setup/script/FileCommands.h"
#include "setup/support/IffPicture.h"
#include "setup/support/Screen.h"
#include "setup/support/SystemInterrupts.h"

#include "platform/files/DosFiles.h"
#include "platform/files/FileSystem.h"
#include "platform/shell/CommandInterpreter.h"

#include <cstdio>
#include <cstring>
#include <string>

SetupButtonSet SETUP_MenuUnderConstruction;

namespace {

// The texts of the menu's entries (the argument table is overwritten by the
// next statement).
char menuTexts[SETUP_MAX_MENU_ENTRIES][SETUP_LINE_SIZE];

const char* Arg(int i)
{
    return SETUP_Arguments.args[i];
}

int Count()
{
    return SETUP_Arguments.count;
}

void ExpectBetween(const Script* script, int line, int low, int high)
{
    // Both bounds are inclusive and count the keyword, so COPY's 3 to 4 accepts both COPY a b and
    // COPY a b /S.
    if (Count() < low || Count() > high)
        SETUP_LineError(SETUP_ERR_ARGUMENTS, script, line);
}

// A jump: the label's line with its IF depth; fatal 1007 without it.
int Jump(const Script* script, int line, const char* label, int& depth)
{
    const int target = SETUP_FindLabel(script, label);
    if (target < 0)
        SETUP_LineError(SETUP_ERR_UNKNOWN_LABEL, script, line);
    depth = SETUP_IfDepthAt(script, target);
    return target;
}

// The first part, a backslash unless it ends with one, the second; fatal
// 1015 when longer than 99 characters.
std::string Joined(const char* first, const char* second)
{
    std::string name = first;
    // An empty first part also gets the backslash, so the result then begins with a backslash.
    if (name.empty() || name.back() != '\\')
        name += '\\';
    name += second;
    // The limit applies to the joined name, so two parts that are each short enough can still be
    // fatal together.
    if (name.size() > SETUP_INSTALL_NAME_ROOM)
        SETUP_FatalError(SETUP_ERR_COPY_OPEN, SETUP_MessageValues::Text(name.c_str()));
    return name;
}

int Install(const Script* script, int line, bool subdirectories)
{
    ExpectBetween(script, line, 2, 3);
    const SetupState& s = SETUP_State;
    const std::string pattern = Joined(s.sourcePath, Arg(1));
    // With no dest argument the second part is empty: a target path C:\GAME gives C:\GAME\, so the
    // files go straight into the target directory.
    const std::string destination = Joined(s.targetPath, Count() == 3 ? Arg(2) : "");
    SETUP_CopyPattern(pattern.c_str(), destination.c_str(), subdirectories);
    return line + 1;
}

// The pointer, the picture and the colours again after a DOS command.
void ScreenBack()
{
    SETUP_ShowStandardPointer();
    DSA_ShowScreen(1);
    DSA_SetPalette(&SETUP_State.palette, 0, 256, 0);
    SETUP_SetUiColours();
}

void RunCommand()
{
    // One byte more than the 255-character cap leaves room for the terminator.
    char command[SETUP_COMMAND_ROOM + 1];
    SETUP_CommandLine(command, sizeof command);
    // Without COMSPEC in the environment, COMMAND.COM is run by that name.
    const std::optional<std::string> comspec = platform::DosEnvironment::Instance().Get("COMSPEC");
    platform::CommandInterpreter::Instance().Execute(comspec ? *comspec : "COMMAND.COM", command);
}

} // namespace

void SETUP_CommandLine(char* out, std::size_t room)
{
    std::string line;
    // Argument 0 is the keyword, so the words start at 1. Quotes have already been stripped, so a
    // quoted argument with blanks becomes several words in the command line.
    for (int i = 1; i < Count(); ++i) {
        if (i > 1)
            line += ' ';
        line += Arg(i);
    }
    // The precision caps the text at 255 characters whatever room is given, and snprintf then cuts
    // it further to room - 1 when room is smaller.
    std::snprintf(out, room, "%.*s", static_cast<int>(SETUP_COMMAND_ROOM), line.c_str());
}

int SETUP_UpdateIni(Script* script, int line, int&)
{
    SETUP_ExpectArguments(script, line, 1);
    SETUP_SetIniPath();
    // Mended: setup only updates setup.ini, which the script copies from the
    // CD first. Without one to update (a CD without it) the original wrote
    // nothing, handed the target path over and ended with 0: an install the
    // games cannot start from (they find their data through its
    // SOURCE_PATH), reported as done. It ends on the fatal road now, before
    // the hand-over file, with the file that cannot be opened, as a copy's
    // source that cannot be opened does.
    if (!SETUP_IniReadable())
        SETUP_FatalError(SETUP_ERR_COPY_OPEN, SETUP_MessageValues::Text(SETUP_State.iniPath));
    SETUP_WriteSystemKeys();
    SETUP_WriteHandOverFile();
    if (SETUP_VesaPresent())
        SETUP_WriteVesaKeys();
    // Once this flag is set, END keeps the chosen target path instead of replacing it.
    SETUP_State.iniUpdated = 1;
    return line + 1;
}

int SETUP_Copy(Script* script, int line, int&)
{
    ExpectBetween(script, line, 3, 4);
    bool subdirectories = false;
    if (Count() == 4) {
        const char* flag = Arg(3);
        // The flag must be exactly two characters, /S or /s; anything else, such as /SS or -S, is
        // error 1030.
        if (!(flag[0] == '/' && (flag[1] == 's' || flag[1] == 'S') && flag[2] == '\0'))
            SETUP_LineError(SETUP_ERR_COPY_SYNTAX, script, line);
        subdirectories = true;
    }
    // Unlike INSTALL, the names are used as written, relative to the current drive and directory.
    SETUP_CopyPattern(Arg(1), Arg(2), subdirectories);
    return line + 1;
}

int SETUP_Install(Script* script, int line, int&)
{
    return Install(script, line, false);
}

int SETUP_InstallDirs(Script* script, int line, int&)
{
    return Install(script, line, true);
}

int SETUP_MakeDir(Script* script, int line, int&)
{
    SETUP_ExpectArguments(script, line, 2);
    SETUP_MakePath(Arg(1));
    return line + 1;
}

int SETUP_Create(Script* script, int line, int&)
{
    SETUP_ExpectArguments(script, line, 2);
    platform::DosFiles& files = platform::DosFiles::Instance();
    const int handle = files.Open(Arg(1), platform::DosFiles::WriteOnly | platform::DosFiles::Create |
                                              platform::DosFiles::Binary);
    if (handle < 0)
        SETUP_FatalError(SETUP_ERR_CREATE, SETUP_MessageValues::Text(Arg(1)));
    // The file is closed at once; the statement only makes sure that it exists.
    files.Close(handle);
    return line + 1;
}

int SETUP_Delete(Script* script, int line, int&)
{
    SETUP_ExpectArguments(script, line, 2);
    SETUP_DeletePath(Arg(1));
    return line + 1;
}

int SETUP_Rename(Script* script, int line, int&)
{
    SETUP_ExpectArguments(script, line, 3);
    // The original deleted the new name first and then renamed, so that a
    // failing rename lost the file of the new name; the host's rename
    // replaces it in one step.
    if (platform::FileSystem::Instance().Replace(Arg(1), Arg(2)) != 0)
        SETUP_LineError(SETUP_ERR_RENAME, script, line);
    return line + 1;
}

int SETUP_ExecuteSilent(Script* script, int line, int&)
{
    // Only a lower bound is checked: any number of words may follow the keyword.
    if (Count() < 2)
        SETUP_LineError(SETUP_ERR_ARGUMENTS, script, line);
    RunCommand();
    ScreenBack();
    return line + 1;
}

int SETUP_ExecuteOwnScreen(Script* script, int line, int&)
{
    if (Count() < 2)
        SETUP_LineError(SETUP_ERR_ARGUMENTS, script, line);
    SetupState& s = SETUP_State;
    // The graphics screen and the system layer are shut down so that the command gets the text
    // screen; afterwards they are set up again in reverse order, and screenOpen stays 0 for the
    // time in between.
    DSA_CloseScreen();
    s.screenOpen = 0;
    SYSTEM_Exit();
    RunCommand();
    SYSTEM_Init();
    DSA_Init();
    if (DSA_OpenScreen(&s.screen, 0) == 0)
        SETUP_FatalError(SETUP_ERR_NO_VGA);
    s.screenOpen = 1;
    ScreenBack();
    return line + 1;
}

int SETUP_Cd(Script* script, int line, int&)
{
    SETUP_ExpectArguments(script, line, 2);
    SETUP_ChangeDirectory(Arg(1));
    return line + 1;
}

int SETUP_CdSource(Script* script, int line, int&)
{
    SETUP_ExpectArguments(script, line, 1);
    SETUP_ChangeDirectory(SETUP_State.sourcePath);
    return line + 1;
}

int SETUP_CdTarget(Script* script, int line, int&)
{
    SETUP_ExpectArguments(script, line, 1);
    // Before a target path was chosen there is nothing to change to (the
    // original changed to an empty name and went on wherever it was).
    if (SETUP_State.targetPath[0] == '\0')
        SETUP_FatalError(SETUP_ERR_DIRECTORY, SETUP_MessageValues::Text(""));
    SETUP_ChangeDirectory(SETUP_State.targetPath);
    return line + 1;
}

int SETUP_SelectTargetDriveStatement(Script* script, int line, int& depth)
{
    SETUP_ExpectArguments(script, line, 3);
    // A size that is not a number is fatal through SETUP_ParseInteger, before any dialog appears.
    const std::int32_t kilobytes = SETUP_ParseInteger(Arg(1), line);
    char label[SETUP_LINE_SIZE];
    // The label is copied out of the shared argument table, cut to the line size, before the
    // dialog runs.
    std::snprintf(label, sizeof label, "%s", Arg(2));
    if (SETUP_SelectTargetDrive(kilobytes))
        return line + 1;
    return Jump(script, line, label, depth);
}

int SETUP_SelectTargetPathStatement(Script* script, int line, int&)
{
    SETUP_ExpectArguments(script, line, 2);
    SetupState& s = SETUP_State;
    // The prompt is in the current language and the argument is offered as the default. The answer
    // is copied into targetPath, cut to fit, and every directory of it is then made.
    const char* path = SETUP_EnterPath(SETUP_Message(s.language, SETUP_MSG_PATH_PROMPT), Arg(1));
    std::snprintf(s.targetPath, sizeof s.targetPath, "%s", path);
    SETUP_MakePath(s.targetPath);
    return line + 1;
}

int SETUP_SelectCdRomDriveStatement(Script* script, int line, int& depth)
{
    SETUP_ExpectArguments(script, line, 2);
    char label[SETUP_LINE_SIZE];
    std::snprintf(label, sizeof label, "%s", Arg(1));
    if (SETUP_SelectCdRomDrive())
        return line + 1;
    return Jump(script, line, label, depth);
}

int SETUP_MenuStart(Script*, int line, int&)
{
    // Only the count is reset; the entries of an earlier menu are overwritten as new ones are
    // added.
    SETUP_MenuUnderConstruction.count = 0;
    return line + 1;
}

int SETUP_MenuEntry(Script* script, int line, int&)
{
    ExpectBetween(script, line, 1, 3);
    SetupButtonSet& menu = SETUP_MenuUnderConstruction;
    // At most 39 entries fit; the 40th is fatal 1028.
    if (menu.count >= SETUP_MAX_MENU_ENTRIES)
        SETUP_LineError(SETUP_ERR_MENU_FULL, script, line);
    SetupButton entry;
    if (Count() >= 2) {
        // Each entry's text lives in menuTexts at its own index, because the argument table it
        // came from is overwritten by the next statement.
        std::snprintf(menuTexts[menu.count], sizeof menuTexts[menu.count], "%s", Arg(1));
        entry.text = menuTexts[menu.count];
    }
    // -1 marks an entry without a label; with a label, the result is the line that defines it.
    entry.result = -1;
    if (Count() == 3) {
        entry.result = SETUP_FindLabel(script, Arg(2));
        if (entry.result < 0)
            SETUP_LineError(SETUP_ERR_UNKNOWN_LABEL, script, line);
    }
    menu.buttons[menu.count++] = entry;
    return line + 1;
}

int SETUP_MenuEnd(Script* script, int line, int& depth)
{
    const SetupButtonSet& menu = SETUP_MenuUnderConstruction;
    if (menu.count == 0)
        SETUP_LineError(SETUP_ERR_NO_MENU, script, line);
    SETUP_ExpectArguments(script, line, 1);
    bool choice = false;
    // At least one entry must have both a text and a label, otherwise the statement is fatal 1033.
    for (int e = 0; e < menu.count; ++e)
        choice |= menu.buttons[e].text != nullptr && menu.buttons[e].result >= 0;
    if (!choice)
        SETUP_LineError(SETUP_ERR_NO_CHOICE, script, line);
    // The value SETUP_Menu returns is used directly as the next line, and the IF depth is taken
    // from that line.
    const int target = SETUP_Menu(&menu);
    depth = SETUP_IfDepthAt(script, target);
    return target;
}

int SETUP_Print(Script* script, int line, int&)
{
    ExpectBetween(script, line, 1, 2);
    // With no text a null pointer is passed, which takes the status box away.
    SETUP_StatusBox(Count() == 2 ? Arg(1) : nullptr);
    return line + 1;
}

int SETUP_Text(Script* script, int line, int&)
{
    SETUP_ExpectArguments(script, line, 2);
    SETUP_ShowTextFile(Arg(1));
    return line + 1;
}

int SETUP_Info(Script* script, int line, int&)
{
    SETUP_ExpectArguments(script, line, 2);
    SETUP_InfoBox(Arg(1));
    return line + 1;
}

int SETUP_Error(Script* script, int line, int&)
{
    SETUP_ExpectArguments(script, line, 2);
    SETUP_ErrorBox(Arg(1));
    return line + 1;
}

int SETUP_Assert(Script* script, int line, int& depth)
{
    ExpectBetween(script, line, 3, 4);
    char no[SETUP_LINE_SIZE];
    char yes[SETUP_LINE_SIZE] = {};
    // Both labels are copied out of the shared argument table before the question box; yes stays
    // empty when it is not given.
    std::snprintf(no, sizeof no, "%s", Arg(2));
    const bool yesLabel = Count() == 4;
    if (yesLabel)
        std::snprintf(yes, sizeof yes, "%s", Arg(3));
    if (!SETUP_AskYesNo(Arg(1)))
        return Jump(script, line, no, depth);
    // A Yes answer jumps only when a yes label was given, and otherwise goes on to the next line.
    if (yesLabel)
        return Jump(script, line, yes, depth);
    return line + 1;
}

int SETUP_LoadBackground(Script* script, int line, int&)
{
    SETUP_ExpectArguments(script, line, 2);
    SetupState& s = SETUP_State;
    OPM picture;
    if (LBM_Load(Arg(1), &picture, &s.palette, LBM_CREATE) == 0)
        SETUP_FatalError(SETUP_ERR_PICTURE, SETUP_MessageValues::Text(Arg(1)));
    // The picture is scaled onto the screen, and all 256 colours are set with the UI colours over
    // them before the screen is shown; the loaded picture is then freed.
    SETUP_ScalePicture(&picture, &s.screen);
    DSA_SetPalette(&s.palette, 0, 256, 0);
    SETUP_SetUiColours();
    DSA_ShowScreen(1);
    OPM_Del(&picture);
    return line + 1;
}

int SETUP_SetLanguage(Script* script, int line, int&)
{
    SETUP_ExpectArguments(script, line, 2);
    const std::int32_t number = SETUP_ParseInteger(Arg(1), line);
    if (number < 1 || number > SETUP_LANGUAGES)
        SETUP_LineError(SETUP_ERR_LANGUAGE, script, line);
    // The script counts languages from 1 and the state from 0, so SET_LANGUAGE 3 stores 2.
    SETUP_State.language = number - 1;
    return line + 1;
}

void SETUP_ResetInstallCommands()
{
    // A fresh set replaces the entries and the count alike.
    SETUP_MenuUnderConstruction = SetupButtonSet();
}
