// The render context laid out as fight's data lays it out, for the tests,
// benchmarks and demos that load the game's models, textures and shading
// tables from a directory of its data: the engine's classes registered,
// 16-bit colour, textures and shading tables from vfx\texture\, models from
// vfx\module\ (relative to the current directory). DestroyRenderContext
// takes it down.
#pragma once

#include "base/persistence/NamedCollection.h"
#include "engine3d/texture/RegisterEngine3dClasses.h"
#include "engine3d/texture/VECT.h"

namespace testsupport {

inline VECT& CreateGameRenderContext()
{
    RegisterEngine3dClasses();
    CreateRenderContext();
    VECT& vect = RenderContext();
    vect.SetColourMode(2);
    vect.textures->directory = "vfx\\texture\\";
    vect.shadeTables->directory = "vfx\\texture\\";
    vect.models->directory = "vfx\\module\\";
    return vect;
}

} // namespace testsupport
