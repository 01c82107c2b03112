/*
 * Turns a CollisionTable into the text of the collision-type file, and also supplies the demo
 * table and copies of the text changed in one way each. Rows builds one string per kind from the
 * sphere bits and the masks, and Join puts the comment block in front of them. CollideText runs
 * Rows then Join unchanged, while CollideTextWith edits the row list between the two calls, so
 * each CollideFault differs from the good file only by its one change.
 */
#include "tools/fixturegen/CollisionFixtures.h"

#include <vector>

namespace fixturegen {

namespace {

// Kinds run 0..22, so every bit lands inside the 32-bit masks.
constexpr uint32_t Bit(int kind)
{
    return 1u << kind;
}

// The enumerators count from 0 in the same order as kNames, so each value is both its row index
// and its bit position, with Navpoint as 22, the last of the 23.
enum Kind {
    Shot = 0, Explosion, Bubble, Debris, Torpedo, GunTower, Tank, Trash, GroundPlan, Tube, Craft, Bomber,
    GroundVehicle, Mine, TorpedoTower, TorpedoTurret, GunTurret, TriggerZone, Building, Turret, ModuleBlock,
    CargoShip, Navpoint,
};

constexpr const char* kNames[kCollisionKinds] = {
    "shot", "explosion", "bubble", "debris", "torpedo", "gun tower", "tank", "trash", "ground plan", "tube",
    "craft", "bomber", "ground vehicle", "mine", "torpedo tower", "torpedo turret", "gun turret",
    "trigger zone", "building", "turret", "module block", "cargo ship", "navigation point",
};

// The rows of a table, each its header line and its two lines of marks.
std::vector<std::string> Rows(const CollisionTable& table)
{
    std::vector<std::string> rows;
    // Kind i gives header "[0i]" or "[1i]"/"[2i]"; two digits are enough because i never exceeds
    // 22, e.g. kind 7 reads "[07]  trash".
    for (int i = 0; i < kCollisionKinds; ++i) {
        std::string row = "[";
        row += static_cast<char>('0' + i / 10);
        row += static_cast<char>('0' + i % 10);
        row += "]";
        // The mark: "L", or the blank in front of the comment.
        row += (table.sphereSet & Bit(i)) != 0 ? "L " : "  ";
        row += kNames[i];
        row += "\r\n   ";
        // Each mark follows a space; after mark 11 the line breaks with a comment, so the first
        // line holds 12 marks and the second 11.
        for (int j = 0; j < kCollisionKinds; ++j) {
            row += ' ';
            row += (table.masks[static_cast<size_t>(i)] & Bit(j)) != 0 ? '+' : '-';
            if (j == 11)
                row += "     ; kinds 0 to 11\r\n   ";
        }
        row += "     ; kinds 12 to 22\r\n";
        rows.push_back(row);
    }
    return rows;
}

std::string Join(const std::vector<std::string>& rows)
{
    std::string text = "; collision types of the scenario objects\r\n"
                       "; a row per kind; L after the header: the kind collides as a sphere\r\n"
                       "; marks: collides with the kinds 0 to 22 in order\r\n\r\n";
    for (const std::string& row : rows)
        text += row;
    return text;
}

} // namespace

const char* CollisionKindName(int kind)
{
    // Out-of-range kinds get an empty name instead of an index past the array.
    return kind >= 0 && kind < kCollisionKinds ? kNames[kind] : "";
}

CollisionTable DemoCollisionTable()
{
    // Only Shot, Torpedo, Craft, Bomber, Tank, GroundVehicle and Mine get non-zero masks below;
    // every other row stays all "-".
    const uint32_t structures = Bit(GunTower) | Bit(Trash) | Bit(GroundPlan) | Bit(Tube) | Bit(TorpedoTower) |
                                Bit(Building) | Bit(ModuleBlock) | Bit(CargoShip);
    const uint32_t movers = Bit(Tank) | Bit(Craft) | Bit(Bomber) | Bit(GroundVehicle) | Bit(Mine);
    const uint32_t turrets = Bit(TorpedoTurret) | Bit(GunTurret) | Bit(Turret);
    const uint32_t solid = structures | movers | turrets;

    CollisionTable t;
    t.sphereSet = Bit(Shot) | Bit(Bubble) | Bit(Debris) | Bit(Torpedo) | Bit(Mine);
    t.masks[Shot] = solid;
    t.masks[Torpedo] = solid | Bit(Debris); // decoys stop torpedoes
    t.masks[Craft] = solid | Bit(Shot) | Bit(Torpedo);
    t.masks[Bomber] = solid | Bit(Shot) | Bit(Torpedo);
    // Tanks and ground vehicles meet structures and each other but not shots, although the Shot
    // row marks them, so the table is not symmetric.
    t.masks[Tank] = structures | Bit(Tank) | Bit(GroundVehicle);
    t.masks[GroundVehicle] = structures | Bit(Tank) | Bit(GroundVehicle);
    t.masks[Mine] = Bit(Craft) | Bit(Bomber);
    return t;
}

std::string CollideText(const CollisionTable& table)
{
    return Join(Rows(table));
}

std::string CollideTextWith(const CollisionTable& table, CollideFault fault)
{
    std::vector<std::string> rows = Rows(table);
    switch (fault) {
    case CollideFault::FewerRows:
        // Drops row 22, leaving 22 rows.
        rows.pop_back();
        break;
    case CollideFault::ShortRow: {
        // find_last_of reaches mark 22 on the row's second line; a row from Rows always has marks,
        // so last is never npos.
        std::string& row = rows[7];
        // The last mark of the row goes.
        const size_t last = row.find_last_of("+-");
        row.erase(last, 1);
        break;
    }
    case CollideFault::RowsOutOfOrder:
        // The header "[04]" now comes before "[03]".
        std::swap(rows[3], rows[4]);
        break;
    case CollideFault::CutInHeader:
        // The closing bracket and everything after it are gone, so the text ends inside the last
        // header.
        rows.back() = "[22";
        break;
    case CollideFault::Empty:
        // Returns nothing at all, not even the comment block.
        return {};
    }
    return Join(rows);
}

} // namespace fixturegen
