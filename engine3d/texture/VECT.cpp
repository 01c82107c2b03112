#include "engine3d/texture/VECT.h"

VECT::VECT() : currentVertexBuffer(&vertexBuffer)
{
    vertexBuffer.Allocate(kVertices, kPatches, kExtra);
}

VECT& RenderContext()
{
    static VECT context;
    return context;
}
