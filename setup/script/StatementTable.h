// The statements of the install script by token.
#pragma once

#include "setup/script/Script.h"

// Runs the statement at the line (its arguments are split already, in
// SETUP_Arguments) and returns the line to go on with, or -1 to end the
// program normally.
using SETUP_StatementFunc = int (*)(Script* script, int line, int& depth);

// The statement of the token, or null when the token has none.
SETUP_StatementFunc SETUP_FindStatement(int token);
