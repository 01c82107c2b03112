// Runs fight on the demo data with arbitrary bytes as the mission's
// scenario description (vfx\scenario\demo.des, the hand-over's Dramaturgy):
// its end, sea floor, attitude and current sections, its squadron entries
// of every kind the program registers and its radio messages, for two
// seconds of the mission with the gun fired. A description the scenario
// cannot use may end the program (its scenario error, the file layer's
// fatal error); nothing may write outside its data (the sanitizers watch),
// leave the run hanging, or write a result when it ends with code 0.
#include "fuzz/FightRunCheck.h"
#include "fuzz/FuzzInput.h"

#include <cstdint>

int FuzzOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzinput::RunFightWithFile(runner::FightRun("0.8:space 1.2:space 1.6:tab"), "vfx\\scenario\\demo.des", data, size,
                                2.0);
    return 0;
}
