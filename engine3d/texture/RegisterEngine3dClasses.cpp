/*
 * Adds the factory entries that make a default-constructed texture or shading table for each class
 * tag.
 */
#include "engine3d/texture/RegisterEngine3dClasses.h"

#include <memory>

#include "base/persistence/ClassFactory.h"
#include "engine3d/texture/ShadeTable_3D.h"
#include "engine3d/texture/Texture_3D.h"

namespace {

// The factory function for one class: a new T, owned as a TaggedObject.
template <class T>
std::unique_ptr<TaggedObject> Create()
{
    return std::make_unique<T>();
}

} // namespace

void RegisterEngine3dClasses()
{
    RegisterClassTag(classtag::Texture3D, &Create<Texture_3D>);
    RegisterClassTag(classtag::ShadeTable3D, &Create<ShadeTable_3D>);
}
