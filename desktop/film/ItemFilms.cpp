/*
 * Keeps the one ItemFilms table behind a function-local static pointer. Instance creates it on
 * first use, and after DestroyInstance a later Instance builds a fresh table.
 */
#include "desktop/film/ItemFilms.h"

namespace {

std::unique_ptr<ItemFilms>& InstancePointer()
{
    static std::unique_ptr<ItemFilms> instance;
    return instance;
}

} // namespace

ItemFilms& ItemFilms::Instance()
{
    if (!InstancePointer())
        CreateInstance();
    return *InstancePointer();
}

void ItemFilms::CreateInstance()
{
    if (!InstancePointer())
        InstancePointer() = std::make_unique<ItemFilms>();
}

void ItemFilms::DestroyInstance()
{
    InstancePointer().reset();
}

bool ItemFilms::Exists()
{
    return InstancePointer() != nullptr;
}
