/*
 * Holds the single program-wide record; reset assigns a default-constructed one.
 */
#include "setup/app/SetupState.h"

SetupState SETUP_State;

void SETUP_ResetState()
{
    SETUP_State = SetupState();
}
