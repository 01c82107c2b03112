/*
 * Drives the install script one statement at a time. SETUP_RunScript calls SETUP_ExecuteLine in a
 * loop. Each call finds the line's token, splits the line into the shared SETUP_Arguments, and
 * hands the line and the IF depth (by reference) to the statement function found for that token,
 * which returns the next line. SETUP_SkipBlock and SETUP_IfDepthAt scan the text by token alone,
 * running nothing, so that flow statements can jump past blocks and take the depth of their
 * target.
 */
#include "setup/script/Executor.h"

#include "setup/kit/Input.h"
#include "setup/messages/FatalError.h"
#include "setup/script/StatementTable.h"

namespace {

bool OpensBlock(int token)
{
    // The IF tokens are numbered in one run from SETUP_TOKEN_IF_EXISTS to SETUP_TOKEN_IF_LAST, so
    // one range test covers every kind of IF.
    return token >= SETUP_TOKEN_IF_EXISTS && token <= SETUP_TOKEN_IF_LAST;
}

} // namespace

void SETUP_ExpectArguments(const Script* script, int line, int count)
{
    // SETUP_Arguments holds the line last split by SETUP_ExecuteLine, so this check means
    // something only inside that line's statement.
    if (SETUP_Arguments.count != count)
        SETUP_LineError(SETUP_ERR_ARGUMENTS, script, line);
}

int SETUP_ExecuteLine(Script* script, int line, int& depth)
{
    if (line < 0 || line >= script->lineCount)
        return -1;
    const int token = SETUP_FindToken(script, line);
    if (token == SETUP_TOKEN_EMPTY)
        return line + 1;
    if (token == SETUP_TOKEN_UNKNOWN)
        SETUP_LineError(SETUP_ERR_UNKNOWN_TOKEN, script, line);
    // Splitting comes before the lookup so that the statement reads this line's arguments and not
    // those of the line before.
    SETUP_SplitArguments(script, line);
    const SETUP_StatementFunc run = SETUP_FindStatement(token);
    if (run == nullptr)
        SETUP_LineError(SETUP_ERR_NO_STATEMENT, script, line);
    return run(script, line, depth);
}

int SETUP_SkipBlock(const Script* script, int line, int wantedToken)
{
    int level = 1;
    for (;;) {
        ++line;
        if (line >= script->lineCount)
            SETUP_FatalError(SETUP_ERR_EOF_IN_IF);
        const int token = SETUP_FindToken(script, line);
        if (token == SETUP_TOKEN_UNKNOWN)
            SETUP_LineError(SETUP_ERR_UNKNOWN_TOKEN, script, line);
        if (OpensBlock(token)) {
            ++level;
        } else if (token == SETUP_TOKEN_ELSE && level == 1) {
            if (wantedToken == SETUP_TOKEN_ELSE)
                return line + 1;
            SETUP_LineError(SETUP_ERR_SECOND_ELSE, script, line);
        } else if (token == SETUP_TOKEN_ENDIF) {
            // The ENDIF line itself is returned, not the one after it, so that its statement runs
            // and lowers the depth.
            if (--level == 0)
                return line;
        }
    }
}

int SETUP_IfDepthAt(const Script* script, int line)
{
    int depth = 0;
    // ELSE lines leave the count alone, because the count follows the text and not which branch
    // ran.
    for (int i = 0; i < line && i < script->lineCount; ++i) {
        const int token = SETUP_FindToken(script, i);
        if (OpensBlock(token))
            ++depth;
        else if (token == SETUP_TOKEN_ENDIF)
            --depth;
    }
    return depth;
}

void SETUP_RunScript(Script* script)
{
    int line = 0;
    int depth = 0;
    while (line != -1) {
        SETUP_KeyWaiting();
        line = SETUP_ExecuteLine(script, line, depth);
    }
    if (depth != 0)
        SETUP_FatalError(SETUP_ERR_EOF_IN_IF);
}
