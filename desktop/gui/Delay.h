// The clock wait of the desktop screens: waits until the game clock has
// advanced by the given number of seconds, doing nothing else. Every pass
// goes through the machine's wait, so that time passes on every backend.
#pragma once

void Delay(float seconds);
