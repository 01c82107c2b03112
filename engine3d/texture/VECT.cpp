#include "engine3d/texture/VECT.h"

#include "engine3d/raster/RasterState.h"

VECT::VECT() : currentVertexBuffer(&vertexBuffer)
{
    vertexBuffer.Allocate(kVertices, kPatches, kExtra);
    // The rasteriser's tables and start-up settings. InitRaster sets the edge
    // biases to 0xC000 / 0x4000; the render context replaces them at once, so
    // the drawers run with 0xFFFF for left edges and 0 for right edges.
    BuildReciprocalTable();
    InitRaster();
    SetRasterEdgeBias(0xFFFF, 0x0000);
    SetRasterHalfHeight(0);
    SetRasterShadingMode(0);
}

VECT& RenderContext()
{
    static VECT context;
    return context;
}
