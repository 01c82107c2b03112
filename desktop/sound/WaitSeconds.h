// The plain wait of whole seconds on the DOS clock (INT 21h AH=2Ch): n
// changes of the seconds field, then until the hundredths are back where
// they were at the start (at most 90, so that a clock whose hundredths move
// in steps cannot jump over the mark). Every read of the clock is one pass
// of the machine's wait.
#pragma once

void WaitSeconds(int n);
