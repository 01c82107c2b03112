// A target for the replay's own test: an input that starts with "exit" ends
// the program the way a reader's fatal file error does; any other input is
// accepted. The test replays a corpus with such an input in the middle and
// expects every input to run.
#include "fuzz/FuzzInput.h"

#include "platform/machine/ProgramExit.h"

#include <cstring>

int FuzzOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size >= 4 && std::memcmp(data, "exit", 4) == 0)
        platform::ProgramExit::Exit(0);
    return 0;
}
