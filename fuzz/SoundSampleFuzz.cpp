// Reads sample records (.pcm) from arbitrary bytes until one fails, and reads
// the same bytes as a driver configuration (DIG.INI). Sizes in the record
// must be checked against the file: no read past it, no block larger than it.
#include "base/files/File.h"
#include "base/sound/SoundSample.h"
#include "platform/SoundKit.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string path = "/tmp/undersea-fuzz-sample-" + std::to_string(::getpid());
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr)
        return 0;
    std::fwrite(data, 1, size, out);
    std::fclose(out);

    {
        File file;
        file.Open(path.c_str());
        for (int i = 0; i < 100; ++i) {
            SoundSample sample;
            if (!sample.Read(file))
                break;
            sample.PadData(static_cast<std::int32_t>(sample.Size() % 7));
            sample.FlipSign();
        }
    }
    AilDriverSettings settings;
    platform::SoundKit::ReadIni(path.c_str(), settings);
    std::remove(path.c_str());
    return 0;
}
