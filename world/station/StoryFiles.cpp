/*
 * Builds description paths from a directory and a name, and ends the program through the file
 * layer's fatal errors when a needed file, key or section cannot be had.
 */
#include "world/station/StoryFiles.h"

#include "base/description/DescriptionReader.h"
#include "base/files/File.h"
#include "mission/shared/DataName.h"

#include <cerrno>

namespace storyfiles {

TextString PathOf(const char* directory, const TextString& name)
{
    return TextString(directory) + name + ".des";
}

TextString RequiredPathOf(const char* directory, const TextString& name)
{
    const TextString path = PathOf(directory, name);
    // A refused name ends the program as a missing file would, with the open error ENOENT naming
    // its path.
    if (!IsInsideName(name.View()))
        File::Fatal(File::Error::Open, path.CStr(), ENOENT);
    return path;
}

void LoadRequiredNamed(DescriptionReader& reader, const char* directory, const TextString& name, const char* section)
{
    reader.LoadRequired(RequiredPathOf(directory, name).CStr(), section);
}

void RequireLabel(DescriptionReader& reader, bool named)
{
    reader.RequireKey("X");
    reader.RequireKey("Y");
    if (named)
        reader.RequireKey("Name");
}

void FatalMissingSection(const TextString& file, const char* stem, std::int32_t count)
{
    // Rooms Room1 to Room3 read give count 3, so Room4 is named.
    File::FatalKey(file.CStr(), DescriptionReader::NumberedKey(stem, count + 1).CStr(), nullptr);
}

} // namespace storyfiles
