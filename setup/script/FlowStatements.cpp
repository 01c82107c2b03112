/*
 * Carries out the script's flow statements; each gets the current line and the IF depth by
 * reference and returns the next line to run, or -1 from END to stop. The IF statements open a
 * block and either fall into it or skip it through SETUP_SkipBlock. ELSE skips to the ENDIF and
 * ENDIF closes the block. A jump takes its depth from the target line, so the depth always matches
 * the blocks around the line that runs next.
 */
#include "setup/script/FlowStatements.h"

#include "setup/app/SetupState.h"
#include "setup/messages/FatalError.h"
#include "setup/script/Executor.h"

#include "platform/files/DosFiles.h"

#include <cstdio>

bool SETUP_PathExists(const char* path)
{
    unsigned attributes = 0;
    // Any nonzero result of the attribute query counts as absent, so a drive that fails the query
    // reads the same as a missing path.
    return platform::DosFiles::Instance().GetFileAttributes(path, attributes) == 0;
}

int SETUP_Goto(Script* script, int line, int& depth)
{
    SETUP_ExpectArguments(script, line, 2);
    const int target = SETUP_FindLabel(script, SETUP_Arguments.args[1]);
    if (target < 0)
        SETUP_LineError(SETUP_ERR_UNKNOWN_LABEL, script, line);
    // The depth is taken from the target line rather than kept, so a GOTO into or out of an IF
    // block leaves ELSE and ENDIF counting against the blocks around the target.
    depth = SETUP_IfDepthAt(script, target);
    return target;
}

int SETUP_End(Script* script, int line, int& depth)
{
    SetupState& s = SETUP_State;
    if (s.iniUpdated == 0)
        std::snprintf(s.targetPath, sizeof s.targetPath, "%s", "$$$");
    depth = 0;
    SETUP_ExpectArguments(script, line, 1);
    return -1;
}

namespace {

// The IF statements, once their block is open: the IF branch runs, or the
// block is skipped to its ELSE.
int Branch(const Script* script, int line, bool condition)
{
    return condition ? line + 1 : SETUP_SkipBlock(script, line, SETUP_TOKEN_ELSE);
}

} // namespace

int SETUP_IfExists(Script* script, int line, int& depth)
{
    // The depth rises before the branch is chosen, so the block's ENDIF lowers it whichever way
    // the test went.
    ++depth;
    SETUP_ExpectArguments(script, line, 2);
    return Branch(script, line, SETUP_PathExists(SETUP_Arguments.args[1]));
}

int SETUP_IfNotExists(Script* script, int line, int& depth)
{
    ++depth;
    SETUP_ExpectArguments(script, line, 2);
    return Branch(script, line, !SETUP_PathExists(SETUP_Arguments.args[1]));
}

int SETUP_IfLanguage(Script* script, int line, int& depth)
{
    ++depth;
    SETUP_ExpectArguments(script, line, 2);
    const std::int32_t number = SETUP_ParseInteger(SETUP_Arguments.args[1], line);
    // The stored language counts from 0, so IF_LANGUAGE 2 runs its block when the language is 1.
    return Branch(script, line, number == SETUP_State.language + 1);
}

int SETUP_Else(Script* script, int line, int& depth)
{
    SETUP_ExpectArguments(script, line, 1);
    // A depth of 0 means no IF block is open at this line.
    if (depth == 0)
        SETUP_LineError(SETUP_ERR_ELSE, script, line);
    return SETUP_SkipBlock(script, line, SETUP_TOKEN_ENDIF);
}

int SETUP_EndIf(Script* script, int line, int& depth)
{
    SETUP_ExpectArguments(script, line, 1);
    if (depth == 0)
        SETUP_LineError(SETUP_ERR_ENDIF, script, line);
    --depth;
    return line + 1;
}
