// What the tests of the trigger zones and navigation points share: the flat
// scenario of the object tests (cells of 640, the floor at 720) with a
// stand-in for the player's ship (a craft of the player's sub-kind and
// party, stored as the scenario's player), and squadron entries read from
// description text.
#pragma once

#include "base/description/DescriptionReader.h"
#include "mission/squadrons/Squadron.h"
#include "tests/mission/objects/ObjectTestSupport.h"
#include "tests/mission/squadrons/SquadronTestSupport.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zonetest {

constexpr float Cell = 640.0f;
constexpr float Floor = 720.0f; // height byte 20 x height step 36

// "[Movable<section>]" with typ, id, the position and the keys given.
inline std::string Entry(int section, int typ, int px, int py,
                         const std::vector<std::pair<std::string, std::string>>& keys)
{
    std::string text = "[Movable" + std::to_string(section) + "]\ntyp = " + std::to_string(typ) +
                       "\nid = 1\npx = " + std::to_string(px) + "\npy = " + std::to_string(py) + "\npz = 0\n";
    for (const auto& [key, value] : keys)
        text += key + " = " + value + "\n";
    return text;
}

class ZoneTest : public objecttest::ObjectTest {
protected:
    // The scenario and the ship at the place (x, y, z).
    void MakeWorld(const Vector& shipAt, float cell = Cell)
    {
        MakeScenario(false, 0.1f, cell);
        ship = &Make(shipAt, ScenarioObject::KindCraft, ScenarioObject::PlayerParty);
        ship->subKind = ScenarioObject::SubKindPlayer;
        scenario->SetPlayer(ship);
    }
    void MoveShip(const Vector& at)
    {
        ship->SetMotion(&at, nullptr, 0.0f);
        ship->Node().UpdateTransform(0);
    }
    // A squadron of the class read from the entry (its section current),
    // appended to the scenario.
    template <class SquadronClass>
    SquadronClass& Read(const std::string& text, const char* section = "Movable2048")
    {
        DescriptionReader reader;
        squadrontest::LoadText(reader, text, section);
        auto squadron = std::make_unique<SquadronClass>(scenario.get());
        SquadronClass& result = *squadron;
        squadron->ReadDescription(reader);
        scenario->AddSquadron(std::move(squadron));
        return result;
    }

    objecttest::TestObject* ship = nullptr;
};

} // namespace zonetest
