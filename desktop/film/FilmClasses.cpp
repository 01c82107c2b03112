/*
 * Registers MiniMovie's factory under its class tag so the persistence layer can create one from
 * that tag.
 */
#include "desktop/film/FilmClasses.h"

#include "base/persistence/ClassFactory.h"
#include "desktop/film/MiniMovie.h"

namespace {

std::unique_ptr<TaggedObject> CreateMiniMovie()
{
    return std::make_unique<MiniMovie>();
}

} // namespace

void RegisterFilmClasses()
{
    RegisterClassTag(classtag::MiniMovie, &CreateMiniMovie);
}
