/*
 * Registers Station with the class-tag factory, which then builds an empty Station for its tag.
 */
#include "world/WorldClasses.h"

#include "base/persistence/ClassFactory.h"
#include "world/station/Station.h"

void RegisterWorldClasses()
{
    RegisterClassTag(classtag::Station, [] { return std::unique_ptr<TaggedObject>(std::make_unique<Station>()); });
}
