#include "world/station/StoryFiles.h"

#include "base/description/DescriptionReader.h"
#include "mission/shared/DataName.h"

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

} // namespace storyfiles
