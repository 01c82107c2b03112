// A test hook on the terrain renderer: told of every frame's footprint and
// order, every polygon of a cell it emits and every object it draws, in the
// order they happen. Nothing in the program sets one.
#pragma once

#include <cstdint>

class ModelNode;

class SurfaceDrawTrace {
public:
    // How an emitted polygon went.
    enum class Emit : int32_t {
        Rejected = 0, // every corner beyond one plane: not prepared
        Unclipped = 1,
        Clipped = 2,
        BackFacing = 3, // inside the view but facing away
    };

    virtual ~SurfaceDrawTrace() = default;
    // The footprint (first cell, W x H vertices) and the sector of the
    // frame; drawn is 0 when the footprint was too large to draw.
    virtual void Frame(int32_t firstX, int32_t firstY, int32_t w, int32_t h, int32_t sector, int drawn) = 0;
    // One polygon of the cell whose lowest corner is vertex pos: kind 0
    // triangle A, 1 triangle B, 2 the quad; result is the drawer's answer
    // (nonzero when something was drawn).
    virtual void Cell(int32_t pos, int32_t kind, Emit how, int32_t clipAnd, int32_t clipOr, int result) = 0;
    // An object of the cell whose lowest corner is vertex pos, with its
    // squared distance from the eye.
    virtual void Object(int32_t pos, const ModelNode* node, float distance2) = 0;
};
