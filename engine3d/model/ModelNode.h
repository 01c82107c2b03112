// A scene node: places one 3D model in the world and moves it, with up to
// eight child nodes that ride on it (turrets on towers, tanks and module
// blocks).
//
// A root's position is its world position; a child's offset is its position
// in its parent's frame, and UpdateTransform derives the child's world
// position and rotation from the parent's. A node owns its model; it does not
// own its children. Axis flags select components: 0x10 x (or heading), 0x20 y
// (or pitch), 0x40 z (or roll); the low four bits of a mode-and-axes word
// select the integration mode.
//
// A node stores nothing: Read and Write transfer no bytes.
#pragma once

#include <cstdint>
#include <memory>

#include "base/persistence/PersistentObject.h"
#include "engine3d/math/Angle.h"
#include "engine3d/math/Matrix.h"
#include "engine3d/math/Vector.h"

class Camera;
class Object_3D;

class ModelNode : public PersistentObject {
public:
    static constexpr int kMaxChildren = 8;
    static constexpr int32_t kAxisX = 0x10;
    static constexpr int32_t kAxisY = 0x20;
    static constexpr int32_t kAxisZ = 0x40;
    static constexpr int32_t kAllAxes = kAxisX | kAxisY | kAxisZ;
    static constexpr int32_t kModeMask = 0x0F;
    // The shading mode that means: the render context's current one.
    static constexpr int32_t kContextShading = 4;
    // The scene draw sorts at most this many nodes of a tree; nodes beyond
    // (in flattened order) are not drawn.
    static constexpr int kMaxDrawNodes = 20;

    // No children, no parent, its own root, no model, everything 0, both
    // matrices identity, forward (0, 1, 0), shading mode 4.
    explicit ModelNode(int32_t kind = 0);
    // Destroys the model. The node leaves its parent's children and its own
    // children become roots, so that no node keeps a pointer to it.
    ~ModelNode() override;

    ModelNode(const ModelNode&) = delete;
    ModelNode& operator=(const ModelNode&) = delete;

    int Read(File& file) override;
    int Write(File& file) override;

    // Tree. AddChild and LinkChild answer 0 when eight children are attached;
    // RemoveChild and UnlinkChild 0 when the node is not a child (the last
    // child fills a removed one's place). Add and Remove also recompute the
    // radii of the root.
    int AddChild(ModelNode* child);
    int LinkChild(ModelNode* child);
    int RemoveChild(ModelNode* child);
    int UnlinkChild(ModelNode* child);
    // Destroys the present model and takes the new one; recomputes the radii.
    void SetModel(std::unique_ptr<Object_3D> model);
    // Gives the model away without destroying it.
    std::unique_ptr<Object_3D> DetachModel();
    Object_3D* GetModel() const { return model_.get(); }
    int32_t GetChildCount() const { return childCount_; }
    ModelNode* Child(int i) const { return i >= 0 && i < childCount_ ? children_[i] : nullptr; }
    ModelNode* Parent() const { return parent_; }
    ModelNode* Root() const { return root_; }
    // Scales the model and the offset (and, unless onlySelf, every node
    // below), then recomputes the radii.
    void Scale(int onlySelf, float sx, float sy, float sz);
    // Writes the node and, unless onlySelf, its descendants (pre-order) into
    // [out, end); answers the position after the last entry written. Nodes
    // that do not fit are left out.
    ModelNode** Flatten(int onlySelf, ModelNode** out, ModelNode** end);
    // The subtree's radius measured from the node's origin, with the
    // children at their present offsets; stored and answered. XY: in the x-y
    // plane.
    float ComputeRadius();
    float ComputeRadiusXY();
    // Every descendant's root := this node's root.
    void PropagateRoot();

    // Transforms.
    void UpdateTransform(int onlySelf);
    void LocalToWorld(const Vector& local, Vector& world) const;
    void WorldToLocal(const Vector& world, Vector& local) const;
    // The camera takes the node's position and angles and rebuilds its view; 1.
    int PlaceCamera(Camera& camera) const;
    // heading and pitch := the camera's.
    void TakeCameraAngles(const Camera& camera);
    // Draws the node's model, or with children the models of the whole
    // subtree sorted by distance from the camera: nearest first while the
    // rasteriser's texture mode is 1 (front to back), farthest first
    // otherwise.
    void Draw(Camera& camera);
    // Places this node on a patch (by key) of the parent's model: the offset
    // where a line along a model axis through two components of the relative
    // position meets the patch's plane, the forward axis toward a second
    // such line moved by alpha, the up axis the patch normal. The node is
    // not attached. 0 (node unchanged) when the parent has no model, the
    // model no such patch or the patch no plane.
    int MountOnPatch(const ModelNode& parent, const Vector& relative, float alpha, int32_t plane,
                     int32_t patchKey);

    // Aiming, in radians, about the pivot (a world point) toward the target.
    // Azimuth: in the node's horizontal plane, from forward, positive to the
    // left; elevation: above the horizontal plane through the pivot.
    void AzimuthTo(const Vector& pivot, const Vector& target, float& azimuth) const;
    void ElevationTo(const Vector& pivot, const Vector& target, float& elevation) const;
    void AimAngles(const Vector& pivot, const Vector& target, float& azimuth, float& elevation) const;
    // The signed shortest heading change from the node's world heading
    // toward the point (pitch and roll ignored).
    void TurnAngleTo(const Vector& point, float& turn) const;

    // Motion.
    void SetPosition(int32_t axes, const Vector& v);
    void Translate(int32_t axes, const Vector& v);
    // position (or null), direction (or null), speed.
    void SetMotion(const Vector* position, const Vector* direction, float speed);
    // angles as (heading, pitch, roll) (or null), spin direction (or null),
    // spin speed.
    void SetOrientation(const Vector* angles, const Vector* spin, float spinSpeed);
    void Integrate(int32_t modeAndAxes, float dt);
    void IntegrateRotation(int32_t modeAndAxes, float dt);
    void StopRotation(int32_t axes);
    void StopMotion(int32_t axes);

    // The state, as the owners read and set it.
    int32_t kind;
    float builtHeading = 0.0f, builtPitch = 0.0f, builtRoll = 0.0f;
    Vector offset;
    Vector acceleration;
    Vector velocity;
    float speed = 0.0f;
    Angle heading, pitch, roll;
    Matrix localRotation;
    float angularAcceleration[3] = {0.0f, 0.0f, 0.0f};
    float angularVelocity[3] = {0.0f, 0.0f, 0.0f};
    Vector displacement;
    Vector previousPosition;
    Vector position;
    Matrix worldRotation;
    Vector forward;
    float radiusXY = 0.0f;
    float modelRadiusXY = 0.0f;
    float radius = 0.0f;
    float modelRadius = 0.0f;
    int32_t userWord1 = 0, userWord2 = 0;
    // 0 none, 1 flat, 2 gouraud for this node's model; 4 the render
    // context's current mode.
    int32_t shadingMode = kContextShading;

private:
    // The radians, sine and cosine of the last trigonometry IntegrateRotation
    // had an angle compute: a true triple from the start (0, 0, 1).
    struct TrigMemo {
        float value = 0.0f;
        float sine = 0.0f;
        float cosine = 1.0f;
    };

    // angle.Add(delta), without the sine and cosine when the wrapped sum is
    // the present value and the cached numbers are the memo's.
    static void Turn(Angle& angle, TrigMemo& memo, float delta);

    int Attach(ModelNode* child, bool radii);
    int Detach(ModelNode* child, bool radii);
    // Rebuilds localRotation when an angle differs from the built values.
    void RebuildLocalRotation();
    // Steps 1 and 2 of UpdateTransform for this node, then its children.
    void FollowParent(int onlySelf);
    // Draws the model under the node's shading mode.
    void DrawModel(Camera& camera);

    TrigMemo trig_[3];
    ModelNode* children_[kMaxChildren] = {};
    ModelNode* parent_ = nullptr;
    ModelNode* root_;
    int32_t childCount_ = 0;
    std::unique_ptr<Object_3D> model_;
};
