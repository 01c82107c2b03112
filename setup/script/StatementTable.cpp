/*
 * Maps a script token to the function that runs its statement, by a linear search of a fixed table
 * of pairs; a token with no entry gives null.
 */
#include "setup/script/StatementTable.h"

#include "setup/script/FlowStatements.h"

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
};

} // namespace

SETUP_StatementFunc SETUP_FindStatement(int token)
{
    for (const Entry& e : kStatements)
        if (e.token == token)
            return e.run;
    // Empty, unknown, file and screen tokens have no entry here.
    return nullptr;
}
