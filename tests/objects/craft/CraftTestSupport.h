// What the tests of the computer-controlled craft share: the effect tests'
// scenario (flat floor at 720 on cells of 640, the effect servers), a craft
// of the tests (the AICraft behaviour with no description of its own) in a
// squadron of its own with a ring of eight orders, enemy objects of the
// player's party in squadrons, and the frame loop with the record of the
// craft's state codes.
#pragma once

#include "engine3d/math/Random.h"
#include "mission/squadrons/SOB_Order.h"
#include "mission/squadrons/Squadron.h"
#include "objects/craft/AICraft.h"
#include "tests/mission/effects/EffectTestSupport.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace crafttest {

using objecttest::BoxModel;
using objecttest::TestObject;

constexpr float Cell = 640.0f;
constexpr float Floor = effecttest::FloorHeight;
constexpr std::int32_t CraftParty = 2;
constexpr std::int32_t EnemyParty = ScenarioObject::PlayerParty;

// The behaviour with nothing read: the tests set its values.
class TestCraft : public AICraft {
public:
    explicit TestCraft(std::int32_t subKindNumber = 127)
    {
        SetKind(KindCraft, subKindNumber, CraftParty);
        InitCollisionMask();
    }
    void ParseDescription(DescriptionReader&) override {}
};

using Ring = std::array<SOB_Order, SOB_Order::Orders>;

class CraftTest : public effecttest::EffectTest {
protected:
    void SetUp() override
    {
        EffectTest::SetUp();
        SeedRand(53);
    }

    // The scenario, the craft's party hostile to the player's.
    Scenario& MakeWorld(float dt = 0.05f)
    {
        MakeEffects(dt);
        scenario->SetAttitude(CraftParty, EnemyParty, 2);
        return *scenario;
    }

    // A craft (a box of half side 40) at the position in a squadron of its
    // own, entered into the grid, with an active sensor of the range, the
    // kinematics of a quick craft and the shields (0x7ffffff stands for
    // none); no order started yet.
    TestCraft& MakeCraft(const Vector& at, float sensorRange = 6400.0f, std::int32_t subKindNumber = 127)
    {
        auto squadron = std::make_unique<Squadron>(scenario.get());
        squadron->party = CraftParty;
        squadron->AllocateMembers(1);
        auto owned = std::make_unique<TestCraft>(subKindNumber);
        TestCraft& craft = *owned;
        squadron->SetMember(0, std::move(owned));
        craftSection = Squadron::FirstSection + scenario->SquadronCount();
        scenario->AddSquadron(std::move(squadron));
        rings.push_back(std::make_unique<Ring>());
        craft.orders = rings.back()->data();
        craft.Node().SetModel(BoxModel({-40.0f, -40.0f, -20.0f}, {40.0f, 40.0f, 20.0f}));
        Kinematics& k = craft.kinematics;
        for (int i = 0; i < 3; ++i) {
            k.maxAngleAccel[i] = 4.0f;
            k.maxAngleVel[i] = 1.5f;
            k.angleFriction[i] = 1.0f;
        }
        k.maxAccel = 300.0f;
        k.maxRetard = -300.0f; // a braking thrust, negative as in the descriptions
        k.maxVelocity = 400.0f;
        k.friction[0] = 1.0f;
        k.friction[1] = 0.1f;
        k.friction[2] = 1.0f;
        craft.Birth(*scenario);
        craft.SetMotion(&at, nullptr, 0.0f);
        craft.Node().UpdateTransform(0);
        craft.sensor.SetKindAndRange(OrderSensor::Active, sensorRange);
        craft.parkable = 0;
        EnterNow(craft);
        return craft;
    }
    // Order i of the craft's ring (the test owns the ring).
    static SOB_Order& OrderOf(AICraft& craft, std::int32_t i) { return const_cast<SOB_Order&>(craft.orders[i]); }

    // Order i of the craft's ring: the type (never ending by a condition),
    // vel 100 and the cell.
    SOB_Order& SetOrder(AICraft& craft, std::int32_t i, std::int32_t type, std::int32_t refx = 0,
                        std::int32_t refy = 0)
    {
        SOB_Order& order = OrderOf(craft, i);
        order.SetType(type);
        order.condition->kind1 = SOB_BirthCondition::NeverKind;
        order.condition->kind2 = SOB_BirthCondition::NeverKind;
        order.velocity = 100.0f;
        if (order.position) {
            order.position->refx = refx;
            order.position->refy = refy;
        }
        return order;
    }
    // Into the grid, and active from the next frame on: the grid's pass
    // that makes it so runs the objects already active once more, at the
    // same time (a craft without orders holds still in it).
    void EnterNow(ScenarioObject& object)
    {
        object.WorldObject::EnterWorld(*scenario->Grid());
        scenario->Grid()->Update(scenario->Time());
    }
    // The centre of a cell at the height over the floor.
    static Vector CellCentre(std::int32_t x, std::int32_t y, float height)
    {
        return Vector((static_cast<float>(x) + 0.5f) * Cell, (static_cast<float>(y) + 0.5f) * Cell,
                      Floor + height);
    }
    // Starts the ring from its first non-empty order.
    void Start(AICraft& craft)
    {
        craft.orderIndex = -1;
        craft.NextOrder();
        codes_.assign(1, craft.behaviour.code);
    }

    // An enemy (party 8) of the kind at the position, in a squadron of its
    // own (section returned through `section`), alive and in the grid.
    TestObject& MakeEnemy(const Vector& at, std::int32_t* section = nullptr,
                          std::uint32_t kindBit = ScenarioObject::KindCraft)
    {
        auto squadron = std::make_unique<Squadron>(scenario.get());
        squadron->party = EnemyParty;
        squadron->AllocateMembers(1);
        auto owned = std::make_unique<TestObject>(kindBit, EnemyParty);
        TestObject& enemy = *owned;
        squadron->SetMember(0, std::move(owned));
        if (section != nullptr)
            *section = Squadron::FirstSection + scenario->SquadronCount();
        scenario->AddSquadron(std::move(squadron));
        enemy.Node().SetModel(BoxModel({-40.0f, -40.0f, -20.0f}, {40.0f, 40.0f, 20.0f}));
        enemy.Birth(*scenario);
        enemy.SetMotion(&at, nullptr, 0.0f);
        enemy.Node().UpdateTransform(0);
        enemy.parkable = 0;
        EnterNow(enemy);
        return enemy;
    }

    // One frame as the scenario runs it: the snapshot the sensors scan,
    // the grid's pass (the updates), the time step; the craft's codes
    // recorded, with a code passed within the frame (its previous one).
    void Step(const AICraft& craft)
    {
        scenario->Grid()->TakeSnapshot();
        Frame();
        Record(craft);
    }
    void Record(const AICraft& craft)
    {
        const SOB_State& s = craft.behaviour;
        if (codes_.empty() || s.code != codes_.back()) {
            if (!codes_.empty() && s.previousCode != codes_.back() && s.previousCode != s.code)
                codes_.push_back(s.previousCode);
            codes_.push_back(s.code);
        }
    }
    // Frames until the predicate holds (true) or n frames passed (false).
    template <class P>
    bool RunUntil(const AICraft& craft, int n, P done)
    {
        for (int i = 0; i < n; ++i) {
            Step(craft);
            if (done())
                return true;
        }
        return false;
    }
    bool RunToCode(const AICraft& craft, std::int32_t code, int n)
    {
        return RunUntil(craft, n, [&] { return craft.behaviour.code == code; });
    }
    // The codes since Start, each once in a row.
    const std::vector<std::int32_t>& Codes() const { return codes_; }
    bool Visited(std::int32_t code) const
    {
        for (std::int32_t c : codes_)
            if (c == code)
                return true;
        return false;
    }

    std::int32_t craftSection = 0;
    std::vector<std::unique_ptr<Ring>> rings;

private:
    std::vector<std::int32_t> codes_;
};

} // namespace crafttest
