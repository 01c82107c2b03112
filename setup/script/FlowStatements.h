// The flow statements of the install script (argument counts include the
// keyword):
//
//   GOTO label          jumps to the label's line (fatal 1007 when no line
//                       defines it); the IF depth becomes the depth there
//   END                 ends the program normally; the target path becomes
//                       "$$$" unless UPDATE_INI ran, the IF depth 0
//   IF_EXISTS path      opens an IF block: its lines run when DOS can report
//                       the path's attributes (a file or a directory),
//                       otherwise the block is skipped to its ELSE
//   IF_NOT_EXISTS path  the same with the test reversed
//   IF_LANGUAGE n       the same when n is the language + 1 (1 German,
//                       2 English, 3 French, 4 Spanish)
//   ELSE                reached when the IF branch ran: skips to the ENDIF
//                       (fatal 1021 outside a block)
//   ENDIF               closes the block (fatal 1022 outside a block)
//
// Each checks its argument count (fatal 1012); the IF statements raise the
// IF depth before they check it.
#pragma once

#include "setup/script/Script.h"

int SETUP_Goto(Script* script, int line, int& depth);
int SETUP_End(Script* script, int line, int& depth);
int SETUP_IfExists(Script* script, int line, int& depth);
int SETUP_IfNotExists(Script* script, int line, int& depth);
int SETUP_IfLanguage(Script* script, int line, int& depth);
int SETUP_Else(Script* script, int line, int& depth);
int SETUP_EndIf(Script* script, int line, int& depth);

// Whether DOS can report the path's attributes (a file or a directory).
bool SETUP_PathExists(const char* path);
