// A projected vertex: screen x, the view-space depth and screen y (growing
// downward), read by the span-buffer renderer and the facing tests.
#pragma once

struct ProjectedVertex {
    float x;
    float depth;
    float y;
};
