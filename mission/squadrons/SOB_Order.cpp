/*
 * Holds one order of a squadron's script. Its type decides which keys, named "o" + number + key,
 * are read and whether the order carries a terrain position, and every order carries its own
 * condition. SetType replaces the position and the condition with fresh objects for a type. Assign
 * builds on SetType and copies another order's fields, so two orders never share a position or a
 * condition. ReadDescription reads an order from the current section and ends by reading its
 * condition.
 */
#include "mission/squadrons/SOB_Order.h"

#include "base/description/DescriptionReader.h"

#include <string>

// Only these five types carry a terrain position; for the others position stays null, so users of
// position must test it.
bool SOB_Order::OwnsPosition(std::int32_t t)
{
    return t == GoTo || t == Patrol || t == PatrolEngage || t == Ambush || t == GoToArrive;
}

void SOB_Order::SetType(std::int32_t newType)
{
    // Both objects are released first, so a changed type never keeps the old type's position; the
    // condition is always rebuilt cleared, dropping whatever was read into it.
    position.reset();
    condition.reset();
    type = newType;
    if (OwnsPosition(type))
        position = std::make_unique<SOB_TerrainReference>(0, 0);
    condition = std::make_unique<SOB_BirthCondition>();
}

void SOB_Order::Assign(const SOB_Order& other)
{
    // SetType first gives this order its own new position and condition for the other's type; the
    // copies below then overwrite those cleared values.
    SetType(other.type);
    duration = other.duration;
    velocity = other.velocity;
    height = other.height;
    minHeight = other.minHeight;
    maxHeight = other.maxHeight;
    radius = other.radius;
    sensorRange = other.sensorRange;
    xOffset = other.xOffset;
    yOffset = other.yOffset;
    zOffset = other.zOffset;
    range = other.range;
    enemy = other.enemy;
    escorted = other.escorted;
    cardinal = other.cardinal;
    explodeCondition = other.explodeCondition;
    // Only the two reference coordinates are copied into the position built at (0, 0).
    if (position && other.position) {
        position->refx = other.position->refx;
        position->refy = other.position->refy;
    }
    // The condition is copied whole, state and fire time included; when the other has none, this
    // order keeps the cleared one from SetType.
    if (other.condition)
        *condition = *other.condition;
}

void SOB_Order::ReadDescription(DescriptionReader& reader, std::int32_t number)
{
    // Worked: order 3 reads keys such as o3typ and o3vel; the same prefix is handed to the
    // position and to the condition.
    const std::string prefix = "o" + std::to_string(number);
    auto key = [&prefix](const char* name) { return prefix + name; };
    auto integer = [&](const char* name, const char* message) { return reader.GetInt(key(name).c_str(), message); };
    // These keys are read by GetInt and only then made float, while the real keys use GetFloat;
    // the getter chosen decides how the file's value is parsed.
    auto integerAsFloat = [&](const char* name, const char* message) {
        return static_cast<float>(integer(name, message));
    };
    auto real = [&](const char* name, const char* message) {
        return static_cast<float>(reader.GetFloat(key(name).c_str(), message));
    };
    // A squadron the order names by its entry's section number ("ene",
    // "esc"). A whole number whose entry is not there reads as a squadron
    // without a live member (KindSquadron::OrderSquadron); one on the
    // file's last line without a line end is what a cut left of one ("20"
    // of 2048, or none): without its entry the program ends with the key
    // error naming the description, the section and the key.
    auto squadron = [&](const char* name, const char* message) {
        const std::string k = key(name);
        const std::int32_t value = reader.GetInt(k.c_str(), message);
        // For a key the reader marks as possibly cut, the lambda tests whether a section "Movable"
        // + value exists and lets RequireNamedIfCut decide with that answer.
        if (reader.MayBeCut(k.c_str())) {
            const TextString section = reader.SectionName();
            const bool held = reader.SelectSection(("Movable" + std::to_string(value)).c_str()) != 0;
            // The order's section must be selected again before returning, since every following
            // key is read from the current section.
            reader.SelectSection(section.CStr());
            reader.RequireNamedIfCut(k.c_str(), held);
        }
        return value;
    };

    // The speed and height band of the patrol, escort and ambush orders
    // (the getters' messages name the order; they are never shown).
    auto speedAndBand = [&](const std::string& what) {
        const std::string message = "SOB_Order::ReadDescription no " + what;
        velocity = integerAsFloat("vel", (message + " velocity").c_str());
        minHeight = real("mih", (message + " minhgt").c_str());
        maxHeight = real("mah", (message + " maxhgt").c_str());
    };

    type = integer("typ", "SOB_Order::ReadDescription no ordertype");
    // The old position is dropped before reading, so a type without one ends with null; fields
    // this type does not read keep their earlier values.
    position.reset();
    if (OwnsPosition(type)) {
        position = std::make_unique<SOB_TerrainReference>(0, 0);
        // The position reads its own prefixed keys from the same section.
        position->ReadDescription(reader, prefix.c_str());
    }
    switch (type) {
    case Wait:
        duration = integerAsFloat("dur", "SOB_Order::ReadDescription no wait duration");
        break;
    case GoTo:
        velocity = integerAsFloat("vel", "SOB_Order::ReadDescription no goto velocity");
        height = integerAsFloat("hei", "SOB_Order::ReadDescription no goto height");
        break;
    case Patrol:
    case PatrolEngage:
        speedAndBand("patrol");
        radius = real("rad", "SOB_Order::ReadDescription no patrol radius");
        duration = real("dur", "SOB_Order::ReadDescription no patrol duration");
        if (type == PatrolEngage)
            enemy = squadron("ene", "SOB_Order::ReadDescription no enemy squadron");
        break;
    case Escort:
        speedAndBand("escort");
        duration = real("dur", "SOB_Order::ReadDescription no escort duration");
        escorted = squadron("esc", "SOB_Order::ReadDescription no escort squadron");
        xOffset = integerAsFloat("xof", "SOB_Order::ReadDescription no escort xoffset");
        yOffset = integerAsFloat("yof", "SOB_Order::ReadDescription no escort yoffset");
        zOffset = integerAsFloat("zof", "SOB_Order::ReadDescription no escort zoffset");
        // An optional key: without it the range is DefaultEscortRange, not the reader's last
        // integer.
        range = reader.Get(key("ran").c_str(), DescriptionReader::Integer) ? static_cast<float>(reader.IntegerValue())
                                                                           : DefaultEscortRange;
        break;
    case Ambush:
        speedAndBand("ambush");
        duration = real("dur", "SOB_Order::ReadDescription no ambush duration");
        cardinal = integer("car", "SOB_Order::ReadDescription no ambush cardinal");
        enemy = squadron("ene", "SOB_Order::ReadDescription no ambush enemy squadron");
        break;
    case CardinalPatrol:
    case CardinalAttack:
        // The squadron's own sensor range key, without the prefix.
        sensorRange = static_cast<float>(reader.GetFloat("senr", "SOB_Order::ReadDescription no sensorrange radius"));
        if (type == CardinalPatrol) {
            cardinal = integer("car", "SOB_Order::ReadDescription no cardinalpatrol cardinal");
            duration = real("dur", "SOB_Order::ReadDescription no cardinalpatrol duration");
        } else {
            cardinal = integer("car", "SOB_Order::ReadDescription no cardinalAttack cardinal");
            duration = real("dur", "SOB_Order::ReadDescription no cardinalAttack duration");
            enemy = squadron("ene", "SOB_Order::ReadDescription no enemy squadron");
        }
        break;
    case GoToArrive:
        velocity = integerAsFloat("vel", "SOB_Order::ReadDescription no gotowitharrive velocity");
        height = integerAsFloat("hei", "SOB_Order::ReadDescription no gotowitharrive height");
        break;
    case GoToInfiltrate:
        velocity = integerAsFloat("vel", "SOB_Order::ReadDescription no gotowithinfiltrate velocity");
        minHeight = integerAsFloat("mih", "SOB_Order::ReadDescription no gotowithinfiltrate minheight");
        maxHeight = integerAsFloat("mah", "SOB_Order::ReadDescription no gotowithinfiltrate minheight");
        enemy = squadron("ene", "SOB_Order::ReadDescription no gotowithinfiltrate enemy squadron");
        duration = real("dur", "SOB_Order::ReadDescription no gotowithinfiltrate duration");
        break;
    case Explode:
        duration = real("dur", "SOB_Order::ReadDescription no Explode duration");
        explodeCondition = integer("con", "SOB_Order::ReadDescription no Explode condition");
        break;
    // An unknown type reads only the typ key, the position when it owns one, and the condition.
    default:
        break; // an empty order
    }

    // The order's own condition; without its prefixed bccond1 it never fires.
    if (!condition)
        condition = std::make_unique<SOB_BirthCondition>();
    // A condition without its prefixed bccond1 is cleared to kinds 0, which hold at once; setting
    // both kinds to 47 makes both tests false, so the order's condition never fires, whether op is
    // "and" or "or".
    if (!condition->ReadDescription(reader, prefix))
        condition->kind1 = condition->kind2 = SOB_BirthCondition::NeverKind;
}
