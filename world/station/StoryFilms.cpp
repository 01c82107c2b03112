#include "base/description/DescriptionReader.h"
#include "base/memory/MemoryManager.h"
#include "desktop/film/MiniMovie.h"
#include "world/station/StoryFiles.h"

namespace storyfiles {

void FilmDeleter::operator()(MiniMovie* film) const
{
    delete film;
}

void ReadFilms(DescriptionReader& reader, const char* directory, std::vector<FilmPointer>& films, int max)
{
    films.clear();
    // Films are loaded and played only with enough memory; without it the
    // sections are not read at all.
    if (!MemoryManager::Instance().BigMemory())
        return;
    for (std::int32_t n = 1; static_cast<int>(films.size()) < max; ++n) {
        if (!reader.SelectSection(DescriptionReader::NumberedKey("MiniMovie", n).CStr()))
            break;
        FilmPointer film(new MiniMovie());
        film->ParseDescription(reader, directory);
        films.push_back(std::move(film));
    }
}

} // namespace storyfiles
