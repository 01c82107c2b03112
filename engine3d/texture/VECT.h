// The render context: what the 3D drawing of one frame shares.
//
// So far it holds the vertex buffer into which the cameras project and the
// pointer to the buffer in current use (the sea floor points it at its own
// buffer while it draws, and back afterwards).
#pragma once

#include "engine3d/texture/VertexBuffer.h"

class VECT {
public:
    static constexpr int kVertices = 800;
    static constexpr int kPatches = 400;
    static constexpr int kExtra = 50;

    // The vertex buffer for 800 vertices, 400 patches and 50 extra words,
    // made current.
    VECT();

    VECT(const VECT&) = delete;
    VECT& operator=(const VECT&) = delete;

    VertexBuffer vertexBuffer;
    VertexBuffer* currentVertexBuffer;
};

// The one render context of the program, built on first use.
VECT& RenderContext();
