// Specks floating in the water just in front of the camera.
//
// A fixed number of points scattered in a cube that travels with the camera:
// each point stays where it is in the world while the camera moves, and a
// point the camera leaves behind comes back on the far side of the cube. A
// point is one pixel of the 16-bit view whose brightness falls with its
// depth; no point is drawn where the cockpit picture covers the view.
//
// The cockpit owns a field when one has been given to it before it reads its
// description: it builds the field's cockpit mask with its own masks, and the
// scenario draws the field after the 3D view and before the overlay. Nothing
// in the game creates one, so missions draw none.
//
// Fidelity over convenience: the particles come from the system's own
// generator, so that the same seed scatters the same field.
#pragma once

#include "engine3d/math/Angle.h"
#include "engine3d/math/Matrix.h"
#include "engine3d/math/Vector.h"
#include "engine3d/texture/VertexBuffer.h"

#include <array>
#include <cstdint>
#include <memory>

class Camera;
class Canvas;

class ParticleField {
public:
    static constexpr std::int32_t ShadeCount = 32;

    // count particles scattered over a cube of edge size around the camera;
    // the shade table built; no cockpit mask.
    ParticleField(float size, std::int32_t count);
    ~ParticleField();
    ParticleField(const ParticleField&) = delete;
    ParticleField& operator=(const ParticleField&) = delete;

    // One bit per pixel of the mask canvas (8-bit), set where the pixel is
    // not 0: the places the cockpit covers.
    void BuildCockpitMask(const Canvas& mask);
    // Once per frame: moves the field by the camera's movement since the
    // last draw, projects it and plots it into the camera's canvas.
    void Draw(const Camera& camera);

    // The steps of drawing, also on their own.
    // Adds offset to every particle and wraps each coordinate once into the
    // cube.
    void Move(const Vector& offset);
    // Camera-space positions; the particles beyond the near plane are
    // projected to the screen.
    void Project(const Camera& camera);
    // The projected particles as pixels of the camera's 16-bit canvas.
    void Plot(const Camera& camera);
    // The 32 16-bit (5-6-5) colours from black to a pale teal.
    void BuildShadeTable();

    std::int32_t Count() const { return count_; }
    float Size() const { return size_; }
    const Vector& Particle(std::int32_t i) const { return particles_[static_cast<std::size_t>(i)]; }
    Vector& Particle(std::int32_t i) { return particles_[static_cast<std::size_t>(i)]; }
    std::uint16_t Shade(std::int32_t i) const { return shades_[static_cast<std::size_t>(i)]; }
    const Vector& LastCameraPosition() const { return lastCameraPosition_; }
    void SetReferencePoint(const Vector& point) { referencePoint_ = point; }
    bool HasCockpitMask() const { return mask_ != nullptr; }
    // 1 where the cockpit covers mask pixel (x, y); 0 outside the mask.
    int MaskBit(std::int32_t x, std::int32_t y) const;

private:
    VertexBuffer vertices_;
    std::unique_ptr<Vector[]> particles_;
    Vector lastCameraPosition_{0.0f, 0.0f, 0.0f};
    Vector offset_{0.0f, 0.0f, 0.0f};
    Vector referencePoint_{0.0f, 0.0f, 0.0f};
    std::int32_t count_ = 0;
    float size_ = 0.0f;
    // Kept from the field's design; the drawing does not use them.
    Matrix orientation_;
    Angle heading_, pitch_, roll_;
    std::unique_ptr<std::uint8_t[]> mask_;
    std::int32_t maskRowLength_ = 0;
    std::int32_t maskWidth_ = 0;
    std::int32_t maskHeight_ = 0;
    std::array<std::uint16_t, ShadeCount> shades_{};
};
