#include "world/station/StoryFiles.h"

#include "base/description/DescriptionReader.h"
#include "base/files/File.h"
#include "mission/shared/DataName.h"

#include <cerrno>

namespace storyfiles {

int LoadNamed(DescriptionReader& reader, const char* directory, const TextString& name)
{
    if (!IsInsideName(name.View())) {
        // Loading a name that cannot exist empties the reader, as a missing
        // file does.
        reader.Load(nullptr);
        return 0;
    }
    const TextString path = TextString(directory) + name + ".des";
    return reader.Load(path.CStr());
}

void LoadRequiredNamed(DescriptionReader& reader, const char* directory, const TextString& name, const char* section)
{
    const TextString path = TextString(directory) + name + ".des";
    if (!IsInsideName(name.View()))
        File::Fatal(File::Error::Open, path.CStr(), ENOENT);
    reader.LoadRequired(path.CStr(), section);
}

} // namespace storyfiles
