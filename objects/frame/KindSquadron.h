// The squadron class every placeable object kind derives from: it reads a
// scenario entry ("Movable" + n) in the one sequence all kinds share and
// builds the kind's members, each with its member description file
// ("vfx\sobjects\" + file + ".des"):
//
//   1. the keys every squadron has (Squadron::ReadDescription);
//   2. the kind's own keys (ReadKindKeys);
//   3. the squadron point moved to the centre of its map cell;
//   4. the member slots, as many as the kind builds (MembersToBuild);
//   5. the member file of each slot (MemberFile);
//   6. each member built (CreateMember: the kind's constructor sets kind,
//      sub-kind, party and collision mask and copies what it takes from the
//      squadron), placed in its slot and given its member file
//      (ScenarioObject::ParseDescription with the loaded file);
//   7. every member's parkable flag := the squadron's sle flag, where the
//      kind parks by it;
//   8. where the kind has an order sensor (MemberSensor) or says so
//      (ScalesDefense): the entry's "inte"/"eint" defence scaling; then, with
//      a sensor, the sensor's owner and its keys "sen" and "senr".
//
// Birth: once the squadron's condition fires every member is born in member
// order (Squadron::BirthWhenDue).
//
// Models: every member (and every turret and block) takes its own copy of
// the collection's model (ScenarioObject::RequiredModel, Object_3D::Clone)
// and its node owns that copy. The system shared the collection's model and
// detached it before a node went; but a node's Scale scales its model
// itself, so that a shared model would be scaled again by each member of
// one file. A copy is scaled once, and the collection's model keeps its
// size.
//
// Mended: the member array was not cleared and a key that named no member
// description created no member, so that birth later used an empty slot.
// Here a key that names no member (StopScenario) stops the mission before
// it starts with "SCENARIO ERROR: Movable<n>: no member for <key> <value>",
// as an entry of an unknown type does; no slot is ever left empty. A kind
// whose dtyp chooses the member file requires the key: an entry cut before
// it, or with an empty value, ends the program with the key error naming
// the scenario description, the entry and the key ("FILE KEY ERROR:
// vfx\scenario\scen02.des [Movable2049] dtyp"), where the reader's last
// integer would have chosen a member the entry never named.
#pragma once

#include "base/strings/TextString.h"
#include "engine3d/math/Vector.h"
#include "mission/squadrons/Squadron.h"

#include <cstdint>
#include <memory>

class DescriptionReader;
class OrderSensor;
class Scenario;
class ScenarioObject;
class SOB_Order;

class KindSquadron : public Squadron {
public:
    explicit KindSquadron(Scenario* scenario);

    // The shared sequence above.
    void ReadDescription(DescriptionReader& reader) final;
    // Every member born at once when the birth condition fires; 1.
    std::int32_t CheckBirth() override { return BirthWhenDue(); }

    // "vfx\" + "sobjects\" + file + ".des": the DOS name of a member file.
    static TextString MemberFileName(const TextString& file);
    // The member file of a sub-object (a turret, a block) whose name the key
    // of the description's selected section gives. Mended: a key missing or
    // empty whose name finds no file ends the program naming the
    // description and the key (DescriptionReader::RequireFileName), where
    // the original looked for "vfx\sobjects\.des" or a name an earlier key
    // left.
    static TextString MemberFileName(DescriptionReader& reader, const char* key, const char* message);
    // Loads a member file into the reader; one that cannot be opened ends
    // the program with the file layer's open error naming it (the reader
    // alone would leave the member undescribed, and the first name it lacks
    // would be reported instead).
    static void LoadMemberFile(DescriptionReader& reader, const TextString& file);
    // A key of the entry that names no member: text mode back, the message
    // "SCENARIO ERROR: Movable<section>: no member for <key> <value>" and
    // the program's end with code 0 (nothing is written).
    [[noreturn]] void StopScenario(const char* key, const TextString& value) const;
    [[noreturn]] void StopScenario(const char* key, std::int32_t value) const;
    // The same message for a sub-object's file (a turret on a member) that
    // knows only its carrier's squadron; section 0 without one.
    [[noreturn]] static void StopEntry(const Squadron* squadron, const char* key, const TextString& value);
    // The same road with any reason: "SCENARIO ERROR: Movable<section>:
    // <reason>" (a sub-object's description that cannot work stops so too).
    [[noreturn]] static void StopScenario(std::int32_t section, const TextString& reason);

    // The squadron entry of a section number that an order names ("ene",
    // "esc"): null when no loaded squadron has that section, which then
    // reads as a squadron without a live member. (Mended: the number was
    // used as an index unchecked.)
    static Squadron* OrderSquadron(const Scenario* scenario, std::int32_t section);
    // Its first and a random live member; null when it has none or the
    // number names no loaded squadron.
    static ScenarioObject* FirstLiveMemberOf(const Scenario* scenario, std::int32_t section);
    static ScenarioObject* RandomLiveMemberOf(const Scenario* scenario, std::int32_t section);
    // The sea floor's height under a world point; 0 without a floor.
    static float GroundUnder(const Scenario& scenario, float x, float y);
    // The centre of an order's map cell, on the floor (cell (0, 0) for an
    // order without a position).
    static Vector OrderCellCentre(const Scenario& scenario, const SOB_Order& order);
    // One piece of wreckage of the debris variant thrown from the member's
    // position: 0.1 to 0.6 of its bounding radius away, any heading, the
    // elevation between the two angles, at the variant's own speeds.
    static void ThrowDebris(ScenarioObject& member, std::int32_t variant, float elevationLow, float elevationHigh);
    // The plane code of a mounting's "Plane" value, compared in lower case
    // (ModelNode::MountOnPatch): "xy" 0, "zx" 1, "yz" 2; -1 for any other.
    static std::int32_t PatchPlane(const TextString& name);
    // The plane code of the "Plane" key of the reader's selected section (a
    // mounting of a sub-object): PatchPlane of its value, -1 for a value
    // that names no plane, which the caller reads as its description does.
    // A value on the file's last line without a line end that names no
    // plane is what a cut left of one ("x" of "xy"): the program ends with
    // the key error naming the description, the section and the key.
    static std::int32_t MountPlane(DescriptionReader& reader, const char* message);
    // For a mounting that has no plane to keep (the first turret): a key
    // that is missing or empty is named with the description (the key
    // error); a whole value that names no plane stops the scenario naming
    // the squadron's entry and the value (StopEntry).
    [[noreturn]] static void StopPlane(DescriptionReader& reader, const Squadron* squadron, const TextString& value);
    // A "PatchNumber" value, truncated toward zero; -1 (no patch) for a
    // value no 32-bit integer holds.
    static std::int32_t PatchKey(double value);

protected:
    // Step 2: the kind's own keys of the entry.
    virtual void ReadKindKeys(DescriptionReader& reader) = 0;
    // Step 4: the number of members (fixed by the kind or read in step 2).
    virtual std::int32_t MembersToBuild() const = 0;
    // Step 5: the member file of member i, without directory and ".des".
    // A kind whose key chose the file checks it in step 2 (StopScenario); a
    // file that then cannot be opened ends the program with the file
    // layer's open error naming it.
    virtual TextString MemberFile(std::int32_t i) const = 0;
    // Step 6: member i, constructed for this squadron.
    virtual std::unique_ptr<ScenarioObject> CreateMember(std::int32_t i) = 0;
    // Step 7: whether the members park by the entry's sle flag.
    virtual bool ParksBySle() const { return true; }
    // Step 8: member i's order sensor; null for kinds without one.
    virtual OrderSensor* MemberSensor(ScenarioObject& member);
    // Step 8: whether a kind without a sensor still takes the entry's
    // "inte"/"eint" defence scaling (a kind with a sensor always does).
    virtual bool ScalesDefense() const { return false; }
};
