/*
 * Maps a directory index to a fixed relative path with backslash separators; the table is built
 * once on first use, and any index outside the table falls back to the empty last entry.
 */
#include "base/files/DirectoryTable.h"

#include "base/strings/TextString.h"

namespace {

const TextString* Entries()
{
    static const TextString entries[DirectoryTable::Count] = {
        TextString("vfx\\"),       TextString("txt\\"),       TextString("sfx\\"),
        TextString("dat\\"),       TextString("gfx\\img\\"),  TextString("gfx\\pic\\"),
        TextString("sfx\\snd\\"),  TextString("gfx\\mvi\\"),  TextString("gfx\\fnt\\"),
        TextString("gfx\\pal\\"),  TextString("txt\\dia\\"),  TextString("dat\\world\\"),
        TextString("dat\\story\\"), TextString(""),
    };
    return entries;
}

} // namespace

const TextString& DirectoryTable::Entry(int index)
{
    // Index -1 and index 14 both give entry 13, the empty string.
    if (index < 0 || index >= Count)
        index = Count - 1;
    return Entries()[index];
}
