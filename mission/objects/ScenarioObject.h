// The base of every object a mission simulates beyond the bare world
// object: the player's ship, every object kind of a scenario, their turrets
// and blocks, the trigger zones and navigation points, and the pooled
// effects (explosions, shots, torpedoes, debris, bubbles).
//
// It adds to the WorldObject an object kind (exactly one of 23 bits), a
// party, the damage model (Defense, Offense), the owning squadron or effect
// server, a life state, a noise level, the two lists of objects locked on
// it, the collision contact of the frame and the parameters of the motion
// model. The kinds derive from it and give the per-frame Update and
// ParseDescription; Birth and Die have defaults that kinds extend.
//
// Virtual operations in slot order: 0 destructor, 1 Update, 2 EnterWorld,
// 3 Park, 4 Wake (the WorldObject's), 5 ParseDescription, 6 Birth, 7 Die.
//
// Life: state 0 (built, described, not in the world) -> Birth -> 1 (alive,
// in the grid, updated) -> Die -> 2 (destroyed; the kind's update then
// finishes or the object stays inert). Pooled effects go from 2 back to
// their server and are reused.
//
// The motion operations (ScenarioObjectMotion.cpp) act on the object's
// model node with the scenario's time step; they are used only between
// Birth and the end of the mission.
#pragma once

#include "engine3d/math/Vector.h"
#include "mission/objects/Defense.h"
#include "mission/objects/LockerList.h"
#include "mission/objects/Offense.h"
#include "mission/objects/ViewRecord.h"
#include "mission/objects/WorldObject.h"

#include <cstdint>

class Armament;
class CollisionTypeTable;
class DescriptionReader;
class FreeStack;
class Kinematics;
class ModelNode;
class Object_3D;
class TextString;
class Scenario;
class SOB_State;
class OrderSensor;
class SonarSensor;
class SoundVoice;
class Squadron;
class SurfaceShadow;

class ScenarioObject : public WorldObject {
public:
    // --- the 23 kind bits (the rows of sobjects\collide.des, in order) --------
    static constexpr std::uint32_t KindShot = 0x1;
    static constexpr std::uint32_t KindExplosion = 0x2;
    static constexpr std::uint32_t KindBubble = 0x4;
    static constexpr std::uint32_t KindDebris = 0x8; // also the buzzer decoys
    static constexpr std::uint32_t KindTorpedo = 0x10;
    static constexpr std::uint32_t KindGunTower = 0x20;
    static constexpr std::uint32_t KindTank = 0x40;
    static constexpr std::uint32_t KindTrash = 0x80;
    static constexpr std::uint32_t KindGroundPlan = 0x100;
    static constexpr std::uint32_t KindTube = 0x200;
    static constexpr std::uint32_t KindCraft = 0x400; // the scouts and the player's ship
    static constexpr std::uint32_t KindBomber = 0x800;
    static constexpr std::uint32_t KindGroundVehicle = 0x1000;
    static constexpr std::uint32_t KindMine = 0x2000;
    static constexpr std::uint32_t KindTorpedoTower = 0x4000;
    static constexpr std::uint32_t KindTorpedoTurret = 0x8000;
    static constexpr std::uint32_t KindGunTurret = 0x10000;
    static constexpr std::uint32_t KindTriggerZone = 0x20000;
    static constexpr std::uint32_t KindBuilding = 0x40000;
    static constexpr std::uint32_t KindTurret = 0x80000;
    static constexpr std::uint32_t KindModuleBlock = 0x100000;
    static constexpr std::uint32_t KindCargoShip = 0x200000;
    static constexpr std::uint32_t KindNavpoint = 0x400000;
    static constexpr std::int32_t KindCount = 23;
    // The kinds whose model origin is at the foot, so that their aim and view
    // points are raised: gun tower, tank, ground plan, tube, ground vehicle,
    // torpedo tower, building, turret.
    static constexpr std::uint32_t BaseOriginKinds = KindGunTower | KindTank | KindGroundPlan | KindTube |
                                                     KindGroundVehicle | KindTorpedoTower | KindBuilding |
                                                     KindTurret;

    // --- fixed sub-kinds and parties -------------------------------------------
    static constexpr std::int32_t SubKindPlayer = 115;
    static constexpr std::int32_t SubKindGunTurret = 131;
    static constexpr std::int32_t SubKindTorpedoTurret = 132;
    static constexpr std::int32_t SubKindTriggerZone = 146;
    static constexpr std::int32_t SubKindNavpoint = 147;
    // The player's party; the party of objects that belong to nobody (the
    // default, and effects spawned as a side effect).
    static constexpr std::int32_t PlayerParty = 8;
    static constexpr std::int32_t NoParty = 10;

    // --- states ---------------------------------------------------------------
    static constexpr std::int32_t Unborn = 0;
    static constexpr std::int32_t Alive = 1;
    static constexpr std::int32_t Destroyed = 2;

    // The vertical acceleration unit of the sink factor: 9.81 x 32.
    static constexpr float SinkAcceleration = 313.92f;

    // The world object, an empty defense (the uncounted indestructible
    // shields) and offense, the view record and both locker lists; kind 0,
    // sub-kind 0, party 10, every flag, pointer, counter and motion
    // parameter 0, contactDistance the largest float, collidesWith the
    // table's entry of kind 0 (0). The first construction in the program
    // reads "vfx\sobjects\collide.des" into the collision-type table (a file
    // that cannot be read ends the program with the file layer's fatal
    // error); later constructions do not read it again.
    ScenarioObject();
    // The lists, offense and defense, then the world object.
    ~ScenarioObject() override;

    // Slot 5: reads the kind's own description (each kind implements it).
    virtual void ParseDescription(DescriptionReader& reader) = 0;
    // Slot 6: scenario := the scenario; birthTime and the world object's
    // time := the scenario time; state := 1. Kinds that override it call it
    // first, then place their model and enter the scenario's grid.
    virtual void Birth(Scenario& scenario);
    // Slot 7: state := 2; a member counts as destroyed for its squadron
    // (Squadron::MemberDestroyed: clamped, the squadron completed once), a
    // pooled effect goes back on its server's free stack; the voice, when
    // the object has one, is stopped.
    virtual void Die();
    // The player's sonar identified the object: the first time only, its
    // squadron counts an identified member, identified := 1 and sample 68
    // plays; later calls change nothing and play nothing.
    void MarkIdentified();
    // The surface-lifting mode of a ground plan, which decides how craft and
    // ground units steer around it; 0 for every other kind.
    virtual std::int32_t LiftMode() const { return 0; }
    // The object that fired this one: a shot's shooter, a torpedo's
    // launcher; none for every other kind.
    virtual ScenarioObject* Originator() const { return nullptr; }
    // The kind's behaviour state record, whose mode names what the object is
    // doing on the cockpit's target monitor; none for kinds without one.
    virtual const SOB_State* BehaviourState() const { return nullptr; }
    // The object the player's ship has chosen as its current target; none
    // for every other kind.
    virtual ScenarioObject* CurrentTarget() const { return nullptr; }
    // The player's ship's sonar, through which its turrets see and lock
    // their targets; none for every other kind.
    virtual SonarSensor* GetSonar() const { return nullptr; }
    // The object's own sensor (its kind shows on the head-up display's
    // lock); none for kinds without one.
    virtual const OrderSensor* OwnSensor() const { return nullptr; }
    // What the object fights with (the cockpit's target page names its gun
    // and torpedo); none for the unarmed kinds.
    virtual const Armament* OwnArmament() const { return nullptr; }

    // Stores the three values; the kind constructors call it and then
    // InitCollisionMask.
    void SetKind(std::uint32_t kindBit, std::int32_t subKindNumber, std::int32_t partyNumber);
    // collidesWith := the table's mask of the object's own kind.
    void InitCollisionMask();
    // collidesWith := the table's mask of the given kind (the object keeps
    // its own kind).
    void SetCollisionKind(std::uint32_t kindBit);
    // True for the eight base-origin kinds.
    bool HasBaseOrigin() const { return (kind & BaseOriginKinds) != 0; }
    // noise := the integer key "Level" of the section "Noise" x 500 when the
    // description has that section, else 0. (Selecting it leaves "Noise"
    // current; without it the previous section stays current.)
    void ParseNoiseClass(DescriptionReader& reader);
    // The object is alive for the collision pass and contact damage while
    // its kinetic shield 0 (its hull) has strength above 0.
    bool IsIntact() const { return defense.IsAlive(); }

    // The contact of a point that moves with the object (its nose, say) with
    // the sea floor: 0 when the point is on or above the floor. Otherwise 1
    // with the contact in outContact: the point of the previous frame
    // (point - the node's displacement) lifted to the floor when it was
    // already at or below it; else the first contact of the segment from the
    // previous point to the point, or, when the march finds none, the point
    // put on the floor. Needs the scenario (after Birth).
    std::int32_t GroundContact(const Vector& point, Vector& outContact);

    // --- collisions (ScenarioObjectCollision.cpp) -----------------------------------
    // The kinds that never sweep: explosion, bubble, ground plan, trigger
    // zone, building and navigation point.
    static constexpr std::uint32_t NonSweepingKinds =
        KindExplosion | KindBubble | KindGroundPlan | KindTriggerZone | KindBuilding | KindNavpoint;
    // The object's collision test against the objects of its grid cells.
    // Nothing for the kinds that never sweep, a hull at 0 or below or an
    // empty mask. A pair is tested only when either mask holds the other's
    // kind, the parties differ and this object is strictly faster than the
    // candidate (so each pair is tested once, from its faster member, and
    // two objects of equal speed never). When the earliest contact found is
    // nearer than the one already stored, it is stored on this object, on
    // the partner too when nearer than the partner's own, and the pair
    // takes the contact damage at its point.
    void CollisionSweep();
    // The test the collision-type table chooses for this object and the
    // other: both single spheres, the sphere sweep; one of them, the other
    // one's parts against it; neither, the player's hull test when one is
    // the player's ship, else the sphere sweep. 1 with the contact's point
    // and time.
    std::int32_t TestCollisionPair(ScenarioObject& other, Vector& outPoint, float& outDistance);
    // The player's ship (a craft of the player's sub-kind).
    bool IsPlayerShip() const { return kind == KindCraft && subKind == SubKindPlayer; }

    // --- motion (ScenarioObjectMotion.cpp) ---------------------------------------
    // Flags: the axes 0x10 (heading), 0x20 (pitch), 0x40 (roll), and in the
    // low four bits the integration mode (0 accelerate, 1 velocity only).
    // One frame of linear motion with a kinematics record: thrust along the
    // forward axis, sinking, water current and friction along the object's
    // own axes, then the node's integration (accelerate, all axes).
    void ApplyForces(const Kinematics& kinematics);
    // One frame of linear motion without a kinematics record (the pooled
    // effects): with mode 0 sinking, current and the plain friction, then
    // the node's integration with the flags in every case.
    void ApplyBuoyancyAndCurrent(std::int32_t flags);
    // The thrust toward a forward speed; 1 (thrust 0) when the speed is
    // within 1 % + 0.001 of it, else 0.
    std::int32_t ControlSpeed(Kinematics& kinematics, float targetSpeed);
    // Turns the object's node toward the point on the axes asked; 1 when
    // aligned within one degree on them.
    std::int32_t SteerToPoint(std::int32_t flags, const Kinematics& kinematics, const Vector& point);
    // The same from given angle errors, on the own node (the third argument
    // is not used) or on the given node (turret heads, sub-objects); 1 when
    // both errors asked are within one degree.
    std::int32_t SteerByError(std::int32_t flags, const Kinematics& kinematics, std::int32_t unused, float yawError,
                              float pitchError);
    std::int32_t SteerNodeByError(std::int32_t flags, ModelNode& target, const Kinematics& kinematics,
                                  float yawError, float pitchError);
    // Turns the node by the angle differences (heading, pitch, roll) directly
    // through its angular rates, closing a small difference in one frame;
    // differences within half a degree do not turn. 1 when every axis asked
    // is within half a degree.
    std::int32_t TurnNodeDirect(std::int32_t flags, ModelNode& target, const Kinematics& kinematics,
                                const Vector& angles);
    // Forwarders to the node (the two last words of SetMotion are not used).
    void SetMotion(const Vector* position, const Vector* direction, float speed, std::int32_t unused1 = 0,
                   std::int32_t unused2 = 0);
    void SetOrientation(const Vector* angles, const Vector* spin, float spinSpeed);
    void SetPosition(std::int32_t axes, const Vector& position);
    void Translate(std::int32_t axes, const Vector& offset);
    // ModelNode::IntegrateRotation with the scenario's time step.
    void IntegrateRotation(std::int32_t flags);
    // The water current at the object's place: its terrain cell halved
    // gives the entry of the 128 x 128 current map, whose code selects one
    // of the 21 current vectors.
    const Vector& CurrentHere() const;

    // The model node (position, orientation, velocity, radii).
    ModelNode& Node() const { return *node; }

    // The model collection's model of the name (its file "vfx\module\" +
    // name, loaded on first request). A model the collection cannot supply
    // ends the program: a missing file with the file layer's open error
    // naming it, a file that opens but holds no model with the size error.
    // (Mended: objects went on without a model, and nothing showed or
    // collided where the scenario placed them.)
    static const Object_3D& RequiredModel(const TextString& name);
    // The name of the model the key of the description's selected section
    // gives (GetString of the key). Mended: a key missing or empty whose
    // name finds no model file ends the program naming the description and
    // the key (DescriptionReader::RequireFileName), where the original
    // looked for the model directory or a name an earlier key left.
    static TextString ModelName(DescriptionReader& reader, const char* key, const char* message);

    // The program-wide collision-type table (empty until the first
    // construction read it), whether it was read, and its forgetting (the
    // program-start state: the next construction reads the file again).
    static const CollisionTypeTable& CollisionTypes();
    static bool CollisionTypesLoaded();
    static void ForgetCollisionTypes();

    // --- the members, in the system's order ---------------------------------------
    // 1 once the player's sonar identified the object.
    std::int32_t identified = 0;
    // Set by Birth; null before.
    Scenario* scenario = nullptr;
    // Exactly one kind bit; 0 until the kind constructor calls SetKind.
    std::uint32_t kind = 0;
    // The variant number of a pooled effect, else a fight-text based type.
    std::int32_t subKind = 0;
    // Row or column of the attitude matrix; index of the party statistics.
    std::int32_t party = NoParty;
    // The kinds this object collides with.
    std::uint32_t collidesWith = 0;
    Defense defense;
    Offense offense;
    // The nearest collision contact of this frame (the largest float: none),
    // its point and its partner; reset by the collision pass every frame.
    float contactDistance;
    Vector contactPoint{0.0f, 0.0f, 0.0f};
    ScenarioObject* contactPartner = nullptr;
    // Collision radius = the node's radius x radiusScale.
    float radiusScale = 0.0f;
    // The shadow or light spot the object casts on the sea floor, or null.
    SurfaceShadow* shadow = nullptr;
    // Unborn, Alive or Destroyed.
    std::int32_t state = Unborn;
    float birthTime = 0.0f;
    // The owning squadron, null for pooled effects and sub-objects that
    // report elsewhere; the object's index among its members.
    Squadron* squadron = nullptr;
    std::int32_t index = 0;
    // For pooled effects: the free stack of the effect server that takes the
    // object back when it is destroyed; null otherwise.
    FreeStack* server = nullptr;
    // Heard by passive sonars and noise sensors: "Level" x 500, plus 500
    // while an active sensor of the object pings.
    float noise = 0.0f;
    // The object's positional voice, stopped when it is destroyed; may be
    // null.
    SoundVoice* voice = nullptr;
    ViewRecord view;
    // Torpedoes locked on the object, and every other locker.
    LockerList torpedoLockers;
    LockerList otherLockers;
    // The motion parameters: linear friction (ApplyBuoyancyAndCurrent), how
    // strongly water currents move the object, and the multiple of 313.92
    // added to the vertical acceleration every frame.
    float friction = 0.0f;
    float currentFactor = 0.0f;
    float sinkFactor = 0.0f;
};
