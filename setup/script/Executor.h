// The statement executor of the install script: one statement at a time,
// the IF blocks and their nesting, and the script's statement loop.
//
// The main loop keeps the IF depth (the number of IF blocks open at the
// current line) and hands it to every statement. A statement returns the
// line to go on with, or -1 to end the program normally. The flow
// statements are in setup/script/FlowStatements.h; every statement is found
// by its token in the statement table (setup/script/StatementTable.h).
#pragma once

#include "setup/script/Script.h"

// Executes the statement at the line: a line outside the script ends the
// program normally (-1); an empty or label line goes on with the next; a
// line without a keyword is fatal 1006; otherwise the line is split into
// arguments and its statement runs (a token without one: fatal 1010).
int SETUP_ExecuteLine(Script* script, int line, int& depth);

// From the line of an IF statement or of an ELSE, the line to go on with
// when the block is skipped, looking for ELSE (the line after it) or for
// ENDIF (that ENDIF line itself, which then closes the block). Nested IF
// blocks are passed over; a second ELSE of the block while looking for
// ENDIF is fatal 1023, a line without a keyword fatal 1006, the script's end
// fatal 1024.
int SETUP_SkipBlock(const Script* script, int line, int wantedToken);

// The IF depth at the line by its place in the text: the IF lines before it
// less the ENDIF lines before it. Every jump takes the depth of its target.
int SETUP_IfDepthAt(const Script* script, int line);

// The script from its first line until a statement ends it; fatal 1024 when
// IF blocks are still open then. Before every statement DOS is asked
// whether a key waits (the answer is not used), as the original asked.
void SETUP_RunScript(Script* script);

// Fatal 1012 unless the statement has exactly count arguments (the keyword
// counted).
void SETUP_ExpectArguments(const Script* script, int line, int count);
