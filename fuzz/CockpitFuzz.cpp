// Runs fight on the demo data with arbitrary bytes as the cockpit
// description (vfx\cockpit\000.des) over the demo pictures, for a second of
// the mission: the cockpit, its panels and its head-up display are built
// from whatever the description says and drawn every frame. A description
// the cockpit cannot use may end the program with the file layer's fatal
// error; nothing may write outside its pictures (the sanitizers watch) or
// leave the run hanging.
#include "fuzz/FightRunCheck.h"
#include "fuzz/FuzzInput.h"
#include "tools/fixturegen/FightFixtures.h"

#include <cstdint>

int FuzzOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzinput::RunFightWithFile(runner::FightRun(), fixturegen::kCockpitDescription, data, size, 1.5);
    return 0;
}
