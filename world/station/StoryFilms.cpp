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
        // A section cut before the film's Name took the last string read
        // for it (the room's type, a label's name): the program ends naming
        // the key, unless that name still finds a film, as it always did.
        reader.RequireFileName("Name", (TextString(MiniMovie::FilmDirectory) + film->Name()).CStr());
        films.push_back(std::move(film));
    }
}

} // namespace storyfiles
