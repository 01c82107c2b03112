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

void LoadRequiredNamed(DescriptionReader& reader, const char* directory, const TextString& name, const char* section)
{
    const TextString path = PathOf(directory, name);
    if (!IsInsideName(name.View()))
        File::Fatal(File::Error::Open, path.CStr(), ENOENT);
    reader.LoadRequired(path.CStr(), section);
}

} // namespace storyfiles
