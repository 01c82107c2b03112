#include "base/description/DescriptionReader.h"
#include "base/memory/MemoryManager.h"
#include "world/station/StoryFiles.h"

namespace storyfiles {

// Stations and rooms read their films only once the film library's small
// animations exist in this tree; until then they hold none.
void FilmDeleter::operator()(MiniMovie*) const
{
}

void ReadFilms(DescriptionReader&, const char*, std::vector<FilmPointer>& films, int)
{
    films.clear();
}

} // namespace storyfiles
