/*
 * Tests how IdCollection reads, writes and clears by loading records from the fixture generator
 * through a scratch file. A Probe class is registered under its tag so that records can hold
 * objects whose live instances the tests can count. SetUp runs the base setup first, because that
 * setup clears the class registry. It then registers the Probe factory and sets the live counter
 * to zero, so leaks from one test do not show up in the next.
 */
#include "base/persistence/IdCollection.h"

#include "base/strings/TextString.h"
#include "tests/base/persistence/RecordTestSupport.h"
#include "tools/fixturegen/RecordFixtures.h"

using namespace fixturegen;
using recordtest::Probe;

namespace {

class IdCollectionTest : public recordtest::RecordTest {
protected:
    void SetUp() override
    {
        RecordTest::SetUp();
        // Without this factory a Probe record would be an unknown tag, and reading would stop at
        // it.
        RegisterClassTag(Probe::Tag, []() -> std::unique_ptr<TaggedObject> { return std::make_unique<Probe>(); });
        Probe::live = 0;
    }
    // Matches Probe::TaggedRead: two tag bytes, which the reader skips, then the four-byte value.
    static Bytes ProbeRecord(std::int32_t value)
    {
        LeWriter w;
        w.U16(Probe::Tag).I32(value);
        return w.Data();
    }
    static std::string TextOf(const IdCollection& c, std::int32_t id)
    {
        auto* text = dynamic_cast<TextString*>(c.ObjectByKey(id));
        return text != nullptr ? std::string(text->View()) : "<none>";
    }
};

TEST_F(IdCollectionTest, ARepeatedIdKeepsTheFirstObjectAndFreesTheSecond)
{
    IdCollection c;
    // The load still answers 1, so a repeated id does not count as a read failure.
    EXPECT_EQ(LoadFrom(c, IdCollectionRecord({{7, ProbeRecord(1)}, {7, ProbeRecord(2)}})), 1);
    EXPECT_EQ(c.Count(), 1u);
    EXPECT_EQ(static_cast<Probe*>(c.ObjectByKey(7))->value, 1);
    // A live count of 1 shows that the factory built the second Probe and then deleted it, rather
    // than keeping or leaking it.
    EXPECT_EQ(Probe::live, 1) << "the second object was destroyed";
}

TEST_F(IdCollectionTest, ReadingStopsAtTheFirstEntryItCannotMake)
{
    struct Row {
        const char* what;
        Bytes record;
        // The number of entries made before reading stopped.
        std::uint32_t kept;
    } rows[] = {
        // Read on, the tag 1027 and the bytes behind it would become the next
        // entry's id and tag.
        {"unknown tag",
         IdCollectionRecord({{1, TaggedTextString("a")}, {2, Tagged(1027, TextStringRecord("zz"))},
                             {3, TaggedTextString("c")}}),
         1},
        {"registered tag, record cut short",
         IdCollectionRecord({{1, TaggedTextString("a")}, {2, Tagged(TagTextString, {9, 0, 0, 0, 0, 0, 0, 0})}}), 1},
        {"fewer entries than counted", [] {
             Bytes b = IdCollectionRecord({{1, TaggedTextString("a")}, {2, TaggedTextString("b")}});
             // Raises the count's first byte from 2 to 3, so the reader expects an entry after the
             // end of the file.
             b[0] = 3;
             return b;
         }(), 2},
        {"id cut short", [] {
             Bytes b = IdCollectionRecord({{1, TaggedTextString("a")}});
             b[0] = 2;
             // The count now claims two entries, but only two bytes follow the first one, which is
             // too few for an id.
             b.insert(b.end(), {5, 0});
             return b;
         }(), 1},
        {"negative count", {0xFF, 0xFF, 0xFF, 0xFF}, 0},
        {"no count", {1, 0}, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        IdCollection c;
        // A prior entry under id 99 shows that even a failing read throws away the old contents.
        c.Insert(99, new TextString("old"));
        EXPECT_EQ(LoadFrom(c, r.record), 0);
        EXPECT_EQ(c.Count(), r.kept);
        EXPECT_EQ(c.ObjectByKey(99), nullptr) << "a read replaces the contents";
        if (r.kept > 0) {
            EXPECT_EQ(TextOf(c, 1), "a");
        }
        // In the first row, entry 3 is well formed, yet it is never reached.
        EXPECT_EQ(c.ObjectByKey(3), nullptr);
    }
}

TEST_F(IdCollectionTest, WriteLeavesOutEntriesWithoutAnObjectAndClearResets)
{
    IdCollection c;
    c.Insert(4, nullptr);
    c.Insert(5, new TextString("x"));
    EXPECT_EQ(Saved(c), IdCollectionRecord({{5, TaggedTextString("x")}}));
    for (int i = 0; i < 30; ++i)
        c.Insert(100 + i, new Probe);
    // 32 entries (ids 4, 5 and 100 to 129) are held with a capacity of 40.
    EXPECT_EQ(c.EntryCapacity(), 40u);
    c.Clear();
    EXPECT_EQ(c.Count(), 0u);
    EXPECT_EQ(c.EntryCapacity(), 20u);
    // Clear deleted all 30 owned Probes.
    EXPECT_EQ(Probe::live, 0);
}

} // namespace
