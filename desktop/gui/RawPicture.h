// A raw picture of the desktop: 640 x 480 pixels of 16 bits (5-6-5), line by
// line, without a header (".r16"): the credits, the closing picture and the
// cockpit pictures. It is shown full screen in display mode 7. The
// notebook's area maps are raw pictures of the page's size (304 x 284).
//
// A file whose size is not exactly width x height x 2 bytes is treated as
// missing: nothing is read from it, so a short or long file can never be
// read past its end or leave stale pixels.
#pragma once

#include <cstdint>
#include <memory>

class Canvas;
class PixelBuffer;

class RawPicture {
public:
    static constexpr std::int32_t Width = 640;
    static constexpr std::int32_t Height = 480;
    static constexpr std::int32_t FileSize = Width * Height * 2;

    // A picture of the screen's size, or of the size given.
    RawPicture();
    RawPicture(std::int32_t width, std::int32_t height);
    ~RawPicture();
    RawPicture(const RawPicture&) = delete;
    RawPicture& operator=(const RawPicture&) = delete;

    // Whether the name is found through the search path with the right
    // size (two bytes a pixel).
    static bool Usable(const char* name, std::int32_t width = Width, std::int32_t height = Height);
    // Reads the picture: true; false (pixels unchanged) when it is not usable.
    bool Load(const char* name);
    // Copies the whole picture to the screen, at its origin or at the place
    // given.
    void Present();
    void Present(std::int32_t screenX, std::int32_t screenY);

    Canvas& GetCanvas() { return *canvas_; }
    std::uint16_t Pixel(int x, int y) const;

    std::int32_t GetWidth() const { return width_; }
    std::int32_t GetHeight() const { return height_; }

private:
    std::int32_t width_;
    std::int32_t height_;
    std::unique_ptr<PixelBuffer> pixels_;
    std::unique_ptr<Canvas> canvas_;
};
