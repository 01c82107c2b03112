#include "cockpit/ParticleField.h"

#include "display/canvas/Canvas.h"
#include "display/canvas/PixelBuffer.h"
#include "engine3d/math/FloatToInt.h"
#include "engine3d/math/Random.h"
#include "engine3d/view/Camera.h"

#include <cstddef>

ParticleField::ParticleField(float size, std::int32_t count) : size_(size)
{
    count_ = count > 0 ? count : 0;
    vertices_.Allocate(count_, 0, 0);
    particles_ = std::make_unique<Vector[]>(static_cast<std::size_t>(count_));
    // Each coordinate in [-size/2, size/2): x, then y, then z, from the
    // system's generator (0 .. 32767 scaled by 1/32768).
    const float half = size_ / 2.0f;
    for (std::int32_t i = 0; i < count_; ++i) {
        Vector& p = particles_[static_cast<std::size_t>(i)];
        p.x = -half + size_ * static_cast<float>(Rand()) / 32768.0f;
        p.y = -half + size_ * static_cast<float>(Rand()) / 32768.0f;
        p.z = -half + size_ * static_cast<float>(Rand()) / 32768.0f;
    }
    BuildShadeTable();
}

ParticleField::~ParticleField()
{
    // The particles and the mask first, then the vertex buffer.
    particles_.reset();
    mask_.reset();
    vertices_.Release();
}

void ParticleField::BuildShadeTable()
{
    // Entry i at t = i / 32 of the way to (19.2, 51.2, 25.6) in 5-6-5, each
    // component truncated: entry 31 is (18, 49, 24).
    for (std::int32_t i = 0; i < ShadeCount; ++i) {
        const float t = static_cast<float>(i) / 32.0f;
        const auto c1 = static_cast<std::uint16_t>(TruncateToInt(19.2f * t));
        const auto c2 = static_cast<std::uint16_t>(TruncateToInt(51.2f * t));
        const auto c3 = static_cast<std::uint16_t>(TruncateToInt(25.6f * t));
        shades_[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>((c1 << 11) | (c2 << 5) | c3);
    }
}

void ParticleField::BuildCockpitMask(const Canvas& mask)
{
    const std::int32_t width = mask.GetWidth();
    const std::int32_t height = mask.GetHeight();
    mask_.reset();
    maskWidth_ = width > 0 ? width : 0;
    maskHeight_ = height > 0 ? height : 0;
    // Bytes per mask row, the width rounded up to whole bytes.
    maskRowLength_ = (maskWidth_ + 7) / 8;
    const std::size_t bytes = static_cast<std::size_t>(maskRowLength_) * static_cast<std::size_t>(maskHeight_);
    mask_ = std::make_unique<std::uint8_t[]>(bytes);  // cleared
    const std::uint8_t* origin = mask.Origin();
    const std::ptrdiff_t pitch = mask.Pitch();
    for (std::int32_t y = 0; y < maskHeight_; ++y) {
        const std::uint8_t* row = origin + y * pitch;
        std::uint8_t* bits = mask_.get() + static_cast<std::ptrdiff_t>(y) * maskRowLength_;
        for (std::int32_t x = 0; x < maskWidth_; ++x)
            if (row[x] != 0)
                bits[x / 8] = static_cast<std::uint8_t>(bits[x / 8] | (1u << (x % 8)));  // least significant first
    }
}

int ParticleField::MaskBit(std::int32_t x, std::int32_t y) const
{
    if (!mask_ || x < 0 || y < 0 || x >= maskWidth_ || y >= maskHeight_)
        return 0;
    return (mask_[static_cast<std::size_t>(y) * static_cast<std::size_t>(maskRowLength_) +
                  static_cast<std::size_t>(x / 8)] >>
            (x % 8)) &
           1;
}

void ParticleField::Draw(const Camera& camera)
{
    // The world moved by the opposite of the camera's movement.
    offset_ = lastCameraPosition_ - camera.position;
    lastCameraPosition_ = camera.position;
    Move(offset_);
    Project(camera);
    Plot(camera);
}

void ParticleField::Move(const Vector& offset)
{
    // One correction per coordinate: a particle more than a cube edge
    // outside stays outside this frame and comes back over the next ones.
    const float half = size_ / 2.0f;
    auto wrap = [&](float v) {
        if (v > half)
            return v - size_;
        if (v < -half)
            return v + size_;
        return v;
    };
    for (std::int32_t i = 0; i < count_; ++i) {
        Vector& p = particles_[static_cast<std::size_t>(i)];
        p.x = wrap(p.x + offset.x);
        p.y = wrap(p.y + offset.y);
        p.z = wrap(p.z + offset.z);
    }
}

void ParticleField::Project(const Camera& camera)
{
    // The particles are relative to the camera already: its world-to-view
    // rotation alone, no translation. A clip code of kClipNear marks a
    // particle on or before the near plane, which is not projected.
    const Matrix& m = camera.inverseRotation;
    for (std::int32_t i = 0; i < count_; ++i) {
        const Vector& p = particles_[static_cast<std::size_t>(i)];
        Vector& view = vertices_.viewPositions[static_cast<std::size_t>(i)];
        view.x = m.m00 * p.x + m.m01 * p.y + m.m02 * p.z;
        view.y = m.m10 * p.x + m.m11 * p.y + m.m12 * p.z;
        view.z = m.m20 * p.x + m.m21 * p.y + m.m22 * p.z;
        if (view.y > camera.nearPlane) {
            camera.ProjectToScreen(view, vertices_.projected[static_cast<std::size_t>(i)],
                                   vertices_.screenPoints[static_cast<std::size_t>(i)]);
            vertices_.clipCodes[static_cast<std::size_t>(i)] = 0;
        } else {
            vertices_.clipCodes[static_cast<std::size_t>(i)] = Camera::kClipNear;
        }
    }
}

void ParticleField::Plot(const Camera& camera)
{
    const Canvas* screen = camera.screen;
    if (screen == nullptr || screen->Buffer() == nullptr || count_ == 0)
        return;
    // The 16-bit canvas: its origin and width in pixels of two bytes, its
    // rows a buffer line (bytes) apart.
    std::uint8_t* origin = screen->Buffer()->Pixels() +
                           static_cast<std::ptrdiff_t>(screen->GetY()) * screen->Buffer()->Width() +
                           2 * static_cast<std::ptrdiff_t>(screen->GetX());
    const std::ptrdiff_t line = screen->Buffer()->Width();
    const std::int32_t width = screen->GetWidth();
    const std::int32_t height = screen->GetHeight();
    // 32 shades over one cube edge of depth.
    const float k = 32.0f / size_;
    for (std::int32_t i = 0; i < count_; ++i) {
        if (vertices_.clipCodes[static_cast<std::size_t>(i)] != 0)
            continue;
        const ScreenPoint& sp = vertices_.screenPoints[static_cast<std::size_t>(i)];
        if (sp.x < 0 || sp.x >= width || sp.y < 0 || sp.y >= height)
            continue;
        const float depth = vertices_.viewPositions[static_cast<std::size_t>(i)].y;
        const std::int32_t d = TruncateToInt((depth - referencePoint_.y) * k);
        if (d < 0 || d >= ShadeCount || MaskBit(sp.x, sp.y) != 0)
            continue;
        // Near particles bright, a cube edge away black.
        const std::uint16_t colour = shades_[static_cast<std::size_t>(ShadeCount - 1 - d)];
        std::uint8_t* pixel = origin + sp.y * line + 2 * static_cast<std::ptrdiff_t>(sp.x);
        pixel[0] = static_cast<std::uint8_t>(colour & 0xff);
        pixel[1] = static_cast<std::uint8_t>(colour >> 8);
    }
}
