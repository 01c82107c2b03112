// Random enters, moves, finishes, park answers and viewer moves against a
// plain reference: a list of objects, each with its state, scanned in full
// for every question.
#include "mission/world/ObjectGrid.h"

#include "tests/mission/world/GridProbe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <set>
#include <vector>

using gridtest::ExpectInvariants;
using gridtest::Probe;

namespace {

// Powers of two, so that the reference's cells (exact divisions in double)
// are the grid's.
constexpr float kSx = 512.0f;
// The two axes differ in size, so a mix-up of x and y cells shows. The floor wraps after 256 cells
// a side, as Query's modulo and the 131072 in x show.
constexpr float kSy = 256.0f;

// A Finished entry is never linked, updated or woken again, but it stays in the list.
enum class State { Waiting, Active, Parked, Finished };

struct Entry {
    std::unique_ptr<Probe> probe;
    State state = State::Waiting;
    int updates = 0;
    int wakes = 0;
    // The rectangle of the last link.
    std::int64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// lastX and lastY start at cell (0,0), so a first viewer in that cell starts no wake scan.
struct Reference {
    std::vector<Entry> entries;
    float vx = 0.0f, vy = 0.0f, radius2 = 0.0f;
    std::int64_t viewerCellX = 0, viewerCellY = 0, lastX = 0, lastY = 0;

    // Floor, not truncation: -412 over 512 gives cell -1.
    static std::int64_t Cell(double v, double size) { return static_cast<std::int64_t>(std::floor(v / size)); }

    void Link(Entry& e)
    {
        // The square's edges are single-precision sums, as the grid's.
        const Vector& p = e.probe->node->position;
        // The radius is at least kSx on both axes. At x = y = 100, x covers cells -1 to 1 (from
        // -412 and 612 over 512), and y covers -2 to 2 over 256.
        const float r = std::max(e.probe->node->radius, kSx);
        e.x0 = Cell(p.x - r, kSx);
        e.x1 = Cell(p.x + r, kSx);
        e.y0 = Cell(p.y - r, kSy);
        e.y1 = Cell(p.y + r, kSy);
    }
    // An object exactly on the radius neither parks (strictly beyond) nor wakes (strictly inside).
    bool Outside(const Entry& e, bool strictlyBeyond) const
    {
        const float dx = e.probe->node->position.x - vx;
        const float dy = e.probe->node->position.y - vy;
        const float d2 = dx * dx + dy * dy;
        return strictlyBeyond ? d2 > radius2 : !(d2 < radius2);
    }
    // One grid pass.
    void Pass()
    {
        // Parked objects are woken only when the viewer's cell changed since the last pass. A move
        // within the cell wakes nobody, even when it brings objects inside the radius.
        if (viewerCellX != lastX || viewerCellY != lastY) {
            lastX = viewerCellX;
            lastY = viewerCellY;
            for (Entry& e : entries)
                if (e.state == State::Parked && !Outside(e, false)) {
                    // A woken entry is linked at its current position and is Waiting, so this pass
                    // collects it below without an update; its first update comes a pass later.
                    ++e.wakes;
                    Link(e);
                    e.state = State::Waiting;
                }
        }
        // Waiting entries become Active only after the loop. For example, an object entered before
        // pass 1 is updated first in pass 2.
        std::vector<Entry*> waiting;
        for (Entry& e : entries) {
            if (e.state == State::Waiting) {
                waiting.push_back(&e);
                continue;
            }
            if (e.state != State::Active)
                continue;
            ++e.updates;
            Probe& p = *e.probe;
            // The update is counted even on the finishing or parking pass. Parking needs the
            // parkable flag and the park answer, where -1 falls back to the flag.
            if (p.finish != 0)
                e.state = State::Finished;
            else if (p.parkable != 0 && Outside(e, true) && (p.parkAnswer < 0 ? p.parkable : p.parkAnswer) != 0)
                e.state = State::Parked;
        }
        for (Entry* e : waiting)
            e->state = State::Active;
    }
    // The linked objects whose rectangle meets the cell rectangle, modulo 256.
    std::set<const WorldObject*> Query(std::int64_t qx0, std::int64_t qy0, std::int64_t qx1, std::int64_t qy1) const
    {
        // Cell ranges become residues modulo 256, capped at 256 of them. An empty range (b below
        // a) gives an empty set.
        auto columns = [](std::int64_t a, std::int64_t b) {
            std::set<int> s;
            for (std::int64_t v = a; v <= b && s.size() < 256; ++v)
                s.insert(static_cast<int>(v & 255));
            return s;
        };
        const std::set<int> qx = columns(qx0, qx1), qy = columns(qy0, qy1);
        std::set<const WorldObject*> found;
        for (const Entry& e : entries) {
            // Only linked entries can be found.
            if (e.state != State::Active && e.state != State::Waiting)
                continue;
            bool meetsX = false, meetsY = false;
            for (int c : columns(e.x0, e.x1))
                meetsX |= qx.count(c) != 0;
            for (int c : columns(e.y0, e.y1))
                meetsY |= qy.count(c) != 0;
            if (meetsX && meetsY)
                found.insert(e.probe.get());
        }
        return found;
    }
};

class ObjectGridPropertyTest : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(ObjectGridPropertyTest, MatchesAPlainReference)
{
    std::mt19937 random(GetParam());
    auto uniform = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(random); };
    auto chance = [&](double p) { return std::bernoulli_distribution(p)(random); };

    ObjectGrid grid(Vector(kSx, kSy, 16.0f));
    Reference ref;
    // Positions around the viewer's area and across the wrap of the floor
    // (256 x 512 = 131072 in x).
    auto somewhere = [&] {
        // One position in five lies across the floor's wrap in x.
        return chance(0.2) ? Vector(uniform(120000.0f, 140000.0f), uniform(-2000.0f, 2000.0f), 0.0f)
                           : Vector(uniform(-8000.0f, 8000.0f), uniform(-8000.0f, 8000.0f), 0.0f);
    };
    auto setViewer = [&] {
        // Half the moves stay inside the viewer's cell (a new radius, a step
        // within the cell): parked objects that come inside must not wake.
        Vector v(uniform(-6000.0f, 6000.0f), uniform(-6000.0f, 6000.0f), 0.0f);
        // uniform(0, kSx - 1) keeps the viewer inside its current cell, so its cell is unchanged.
        if (chance(0.5))
            v = Vector(static_cast<float>(ref.viewerCellX) * kSx + uniform(0.0f, kSx - 1.0f),
                       static_cast<float>(ref.viewerCellY) * kSy + uniform(0.0f, kSy - 1.0f), 0.0f);
        const float radius = uniform(500.0f, 6000.0f);
        grid.SetViewer(v, radius);
        ref.vx = v.x;
        ref.vy = v.y;
        ref.radius2 = radius * radius;
        ref.viewerCellX = Reference::Cell(v.x, kSx);
        ref.viewerCellY = Reference::Cell(v.y, kSy);
    };
    setViewer();

    float now = 0.0f;
    for (int step = 0; step < 400; ++step) {
        // Ops 0 to 2 enter, 3 and 4 move, 5 changes an answer, 6 moves the viewer, and 7 to 9 run
        // a pass. A failed condition falls through: op 0 with 250 entries moves one, and op 3 with
        // none runs a pass.
        const int op = std::uniform_int_distribution<int>(0, 9)(random);
        if (op <= 2 && ref.entries.size() < 250) {
            // Enter.
            const Vector p = somewhere();
            const float radius = chance(0.8) ? uniform(1.0f, 400.0f) : uniform(400.0f, 2000.0f);
            Entry e;
            e.probe = std::make_unique<Probe>(p.x, p.y, radius);
            // One in ten refuses to park whatever its flag; one in ten is not parkable.
            e.probe->parkAnswer = chance(0.1) ? 0 : -1;
            e.probe->parkable = chance(0.1) ? 0 : 1;
            ASSERT_EQ(e.probe->EnterWorld(grid), 1);
            ref.Link(e);
            ref.entries.push_back(std::move(e));
        } else if (op <= 4 && !ref.entries.empty()) {
            // Move, as the collision pass does: unlink, move, link again.
            Entry& e = ref.entries[std::uniform_int_distribution<size_t>(0, ref.entries.size() - 1)(random)];
            // Parked and finished entries are left where they are.
            if (e.state == State::Active || e.state == State::Waiting) {
                grid.Remove(*e.probe);
                const Vector p = chance(0.5) ? somewhere()
                                             : Vector(e.probe->node->position.x + uniform(-700.0f, 700.0f),
                                                      e.probe->node->position.y + uniform(-700.0f, 700.0f), 0.0f);
                e.probe->node->position = p;
                ASSERT_EQ(grid.Insert(*e.probe), 1);
                // The reference only recomputes the rectangle; the entry's state stays as it was.
                ref.Link(e);
            }
        } else if (op == 5 && !ref.entries.empty()) {
            Entry& e = ref.entries[std::uniform_int_distribution<size_t>(0, ref.entries.size() - 1)(random)];
            // Finish may be set on any state; the reference acts on it only once the entry is
            // Active.
            if (chance(0.3))
                e.probe->finish = 1;
            else
                e.probe->parkAnswer = chance(0.5) ? -1 : 0;
        } else if (op == 6) {
            setViewer();
        } else {
            now += 0.1f;
            // Grid and reference step together, and their counts and stacks are compared after
            // each pass.
            grid.Update(now);
            ref.Pass();
            std::vector<WorldObject*> all;
            for (Entry& e : ref.entries) {
                all.push_back(e.probe.get());
                ASSERT_EQ(e.probe->updates, e.updates) << "step " << step << " object " << e.probe->SerialNumber();
                ASSERT_EQ(e.probe->wakes, e.wakes) << "step " << step;
            }
            // The stacks hold what the reference says.
            std::set<const WorldObject*> active, parked;
            for (std::int32_t i = 0; i < grid.ActiveCount(); ++i)
                active.insert(grid.ActiveObject(i));
            for (std::int32_t i = 0; i < grid.ParkedCount(); ++i)
                parked.insert(grid.ParkedObject(i));
            // Every waiting object was promoted by the pass.
            ASSERT_EQ(grid.WaitingCount(), 0);
            for (const Entry& e : ref.entries) {
                EXPECT_EQ(active.count(e.probe.get()) != 0, e.state == State::Active) << "step " << step;
                EXPECT_EQ(parked.count(e.probe.get()) != 0, e.state == State::Parked) << "step " << step;
            }
            ExpectInvariants(grid, all);
            // Stops at the first failing pass so later steps don't repeat the same fault.
            if (::testing::Test::HasFailure())
                return;
        }
        // A query of a random rectangle, and of a random object's own cells.
        if (step % 5 == 0) {
            const std::int64_t qx0 = std::uniform_int_distribution<int>(-300, 300)(random);
            const std::int64_t qy0 = std::uniform_int_distribution<int>(-300, 300)(random);
            // qx1 may be qx0 - 1, an empty range. qy1 now and then spans more than the 256 rows,
            // which exercises the cap.
            const std::int64_t qx1 = qx0 + std::uniform_int_distribution<int>(-1, 30)(random);
            const std::int64_t qy1 = qy0 + std::uniform_int_distribution<int>(-1, chance(0.1) ? 600 : 30)(random);
            // The result must match CollectGridCellObjects item for item and in order, hold each
            // object once, and as a set equal the reference's scan.
            const auto got = grid.Query(SOB_TerrainReference(static_cast<std::int32_t>(qx0), static_cast<std::int32_t>(qy0)),
                                        SOB_TerrainReference(static_cast<std::int32_t>(qx1), static_cast<std::int32_t>(qy1)));
            // The same objects in the same order as the walk that marks the
            // objects themselves.
            std::vector<WorldObject*> marked(ObjectGrid::StackCapacity);
            const auto markedEnd = CollectGridCellObjects(
                SOB_TerrainReference(static_cast<std::int32_t>(qx0), static_cast<std::int32_t>(qy0)),
                SOB_TerrainReference(static_cast<std::int32_t>(qx1), static_cast<std::int32_t>(qy1)),
                grid.CellHeads(), marked.data(), marked.data() + marked.size());
            marked.resize(static_cast<std::size_t>(markedEnd - marked.data()));
            ASSERT_EQ(std::vector<WorldObject*>(got.begin(), got.end()), marked) << "step " << step;
            const std::set<const WorldObject*> gotSet(got.begin(), got.end());
            ASSERT_EQ(gotSet.size(), got.size()) << "an object listed twice";
            EXPECT_EQ(gotSet, ref.Query(qx0, qy0, qx1, qy1)) << "step " << step;
            // Both walks leave every object's query mark at zero.
            for (const Entry& e : ref.entries)
                ASSERT_EQ(e.probe->queryMark, 0);
        }
    }
    // With at most 250 objects the grid never runs out of links or stack room.
    EXPECT_EQ(grid.RefusedEntries(), 0);
    EXPECT_EQ(grid.RefusedInserts(), 0);
}

// Each seed runs its own 400 steps.
INSTANTIATE_TEST_SUITE_P(Seeds, ObjectGridPropertyTest, ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u));

} // namespace
