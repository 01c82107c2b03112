// Reads tagged text-string records from arbitrary bytes until one fails.
// Lengths in the records must be checked against the data: no read past it,
// no allocation larger than the file.
#include "base/files/File.h"
#include "base/strings/TextString.h"
#include "fuzz/FuzzInput.h"

#include <cstdint>

int FuzzOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzinput::ScratchInput input("textstring", data, size);
    if (!input)
        return 0;
    File& file = input.Open();
    for (int i = 0; i < 1000; ++i) {
        TextString text;
        if (!text.TaggedRead(file))
            break;
        // Exercise the result a little.
        text.CursorEnd();
        text.InsertChar(text.Cursor(), 'x');
        text.DeleteChar(0);
    }
    return 0;
}
