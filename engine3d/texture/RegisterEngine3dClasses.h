// The 3D engine's entries in the class-tag factory: textures (1039) and
// shading tables (2050). Called once at start-up, after RegisterBaseClasses.
#pragma once

void RegisterEngine3dClasses();
