#include "setup/script/StatementTable.h"

#include "setup/script/FlowStatements.h"
#include "setup/script/InstallCommands.h"

namespace {

struct Entry {
    int token;
    SETUP_StatementFunc run;
};

const Entry kStatements[] = {
    {SETUP_TOKEN_GOTO, SETUP_Goto},
    {SETUP_TOKEN_END, SETUP_End},
    {SETUP_TOKEN_IF_EXISTS, SETUP_IfExists},
    {SETUP_TOKEN_IF_NOT_EXISTS, SETUP_IfNotExists},
    {SETUP_TOKEN_IF_LANGUAGE, SETUP_IfLanguage},
    {SETUP_TOKEN_ELSE, SETUP_Else},
    {SETUP_TOKEN_ENDIF, SETUP_EndIf},
    {SETUP_TOKEN_UPDATE_INI, SETUP_UpdateIni},
    {SETUP_TOKEN_COPY, SETUP_Copy},
    {SETUP_TOKEN_INSTALL, SETUP_Install},
    {SETUP_TOKEN_INSTALL_DIRS, SETUP_InstallDirs},
    {SETUP_TOKEN_MAKEDIR, SETUP_MakeDir},
    {SETUP_TOKEN_CREATE, SETUP_Create},
    {SETUP_TOKEN_DELETE, SETUP_Delete},
    {SETUP_TOKEN_RENAME, SETUP_Rename},
    {SETUP_TOKEN_EXECUTE_SILENT, SETUP_ExecuteSilent},
    {SETUP_TOKEN_EXECUTE_OWN_SCREEN, SETUP_ExecuteOwnScreen},
    {SETUP_TOKEN_CD, SETUP_Cd},
    {SETUP_TOKEN_SELECT_TARGET_DRIVE, SETUP_SelectTargetDriveStatement},
    {SETUP_TOKEN_SELECT_TARGET_PATH, SETUP_SelectTargetPathStatement},
    {SETUP_TOKEN_CD_SOURCE, SETUP_CdSource},
    {SETUP_TOKEN_CD_TARGET, SETUP_CdTarget},
    {SETUP_TOKEN_SELECT_CD_ROM_DRIVE, SETUP_SelectCdRomDriveStatement},
    {SETUP_TOKEN_MENU_START, SETUP_MenuStart},
    {SETUP_TOKEN_MENU_ENTRY, SETUP_MenuEntry},
    {SETUP_TOKEN_MENU_END, SETUP_MenuEnd},
    {SETUP_TOKEN_PRINT, SETUP_Print},
    {SETUP_TOKEN_TEXT, SETUP_Text},
    {SETUP_TOKEN_ASSERT, SETUP_Assert},
    {SETUP_TOKEN_INFO, SETUP_Info},
    {SETUP_TOKEN_ERROR, SETUP_Error},
    {SETUP_TOKEN_LOAD_BACKGROUND, SETUP_LoadBackground},
    {SETUP_TOKEN_SET_LANGUAGE, SETUP_SetLanguage},
};

} // namespace

SETUP_StatementFunc SETUP_FindStatement(int token)
{
    for (const Entry& e : kStatements)
        if (e.token == token)
            return e.run;
    return nullptr;
}
