// The screen's picture drawn into a window's own pixels, as the window shows
// it: letterboxed (platform/video/HostView.h), nearest-neighbour, with black
// bars.
//
// A window on a host without a graphics processor is cheapest drawn by the
// program itself: a software OpenGL renderer spends several threads on
// scaling a texture that a plain copy of each picture pixel into the pixels
// it covers does as well. The columns each window pixel takes are worked out
// once per size, and a window row that shows the same picture row as the one
// above is a copy of it (at a whole factor most rows are), so that a frame
// costs little more than writing the window's pixels once.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

class PictureScaler {
public:
    // Draws the picture (0x00RRGGBB pixels, top row first) into a window of
    // the given size whose rows lie pitchBytes apart (a multiple of 4), in
    // the same pixel layout: the viewport as Letterbox gives it, each of its
    // pixels the picture pixel WindowToPicture names, everything else 0.
    // Nothing is drawn when a size is not positive.
    void Draw(const std::uint32_t* picture, int pictureWidth, int pictureHeight, std::uint32_t* window,
              int windowWidth, int windowHeight, int pitchBytes);

private:
    // The picture column of each viewport column, for the sizes it was made
    // for.
    std::vector<int> columns_;
    int columnsPicture_ = 0;
    int columnsViewport_ = 0;
};

} // namespace platform
