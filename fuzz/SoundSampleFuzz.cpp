// Reads sample records (.pcm) from arbitrary bytes until one fails, and reads
// the same bytes as a driver configuration (DIG.INI). Sizes in the record
// must be checked against the file: no read past it, no block larger than it.
#include "base/files/File.h"
#include "base/sound/SoundSample.h"
#include "fuzz/FuzzInput.h"
#include "platform/sound/SoundKit.h"

#include <cstdint>

int FuzzOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzinput::ScratchInput input("sample", data, size);
    if (!input)
        return 0;
    File& file = input.Open();
    for (int i = 0; i < 100; ++i) {
        SoundSample sample;
        if (!sample.Read(file))
            break;
        sample.PadData(static_cast<std::int32_t>(sample.Size() % 7));
        sample.FlipSign();
    }
    AilDriverSettings settings;
    platform::SoundKit::ReadIni(input.Path(), settings);
    return 0;
}
