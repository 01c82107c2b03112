// Reads tagged text-string records from arbitrary bytes until one fails.
// Lengths in the records must be checked against the data: no read past it,
// no allocation larger than the file.
#include "base/files/File.h"
#include "base/strings/TextString.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string path = "/tmp/undersea-fuzz-textstring-" + std::to_string(::getpid());
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr)
        return 0;
    std::fwrite(data, 1, size, out);
    std::fclose(out);

    File file;
    file.Open(path.c_str());
    for (int i = 0; i < 1000; ++i) {
        TextString text;
        if (!text.TaggedRead(file))
            break;
        // Exercise the result a little.
        text.CursorEnd();
        text.InsertChar(text.Cursor(), 'x');
        text.DeleteChar(0);
    }
    file.Close();
    std::remove(path.c_str());
    return 0;
}
