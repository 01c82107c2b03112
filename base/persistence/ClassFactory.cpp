#include "base/persistence/ClassFactory.h"

#include "base/files/File.h"
#include "base/persistence/PersistentObject.h"

#include <array>

namespace {

constexpr std::array<std::uint16_t, 19> kKnownTags = {
    classtag::ImageRle,      classtag::ImageRaw,         classtag::FontRle,
    classtag::FontShape,     classtag::ImageShape,       classtag::DialogueNode,
    classtag::DialogueTree,  classtag::TextString,       classtag::Texture3D,
    classtag::ImageCompiled, classtag::ImageShape16,     classtag::FontShape16,
    classtag::ImageRle16,    classtag::FontRle16,        classtag::Object3D,
    classtag::TerrainReference, classtag::ShadeTable3D, classtag::TextTable,
    classtag::MiniMovie,
};

// One creator per known tag, by the tag's position in the table. A plain
// array of function pointers is constant-initialised: it is ready before any
// static constructor could register into it.
constinit std::array<ObjectCreator, kKnownTags.size()> g_creators{};

int SlotOf(std::uint16_t tag)
{
    for (std::size_t i = 0; i < kKnownTags.size(); ++i)
        if (kKnownTags[i] == tag)
            return static_cast<int>(i);
    return -1;
}

// Records nest: a text table or a dialogue tree holds a collection of tagged
// records, which may be text tables or trees again. Real data nests a level
// or two; a hostile file could nest deep enough to exhaust the stack, so the
// factory refuses records nested deeper than this.
constexpr int kMaxNesting = 32;
int g_nesting = 0;

struct NestingLevel {
    NestingLevel() { ++g_nesting; }
    ~NestingLevel() { --g_nesting; }
    NestingLevel(const NestingLevel&) = delete;
    NestingLevel& operator=(const NestingLevel&) = delete;
};

} // namespace

int IsKnownClassTag(std::uint16_t tag)
{
    return SlotOf(tag) >= 0 ? 1 : 0;
}

int RegisterClassTag(std::uint16_t tag, ObjectCreator creator)
{
    const int slot = SlotOf(tag);
    if (slot < 0)
        return 0;
    g_creators[static_cast<std::size_t>(slot)] = creator;
    return 1;
}

ObjectCreator RegisteredCreator(std::uint16_t tag)
{
    const int slot = SlotOf(tag);
    return slot < 0 ? nullptr : g_creators[static_cast<std::size_t>(slot)];
}

void ClearClassRegistry()
{
    g_creators.fill(nullptr);
}

std::unique_ptr<TaggedObject> CreateObjectFromStream(File& file)
{
    const std::int32_t start = file.Tell();
    std::uint16_t tag = 0;
    if (!file.ReadShort(tag)) {
        file.SeekSet(start);
        return nullptr;
    }
    // The object's own tagged read skips the tag again.
    file.SeekSet(start);
    const ObjectCreator create = RegisteredCreator(tag);
    if (create == nullptr || g_nesting >= kMaxNesting)
        return nullptr;
    NestingLevel level;
    std::unique_ptr<TaggedObject> object = create();
    // The original handed back whatever the read left in the object, also
    // when its record was cut short; such an object is dropped here and the
    // stream goes back to the tag.
    if (object == nullptr || !object->TaggedRead(file)) {
        file.SeekSet(start);
        return nullptr;
    }
    return object;
}

std::unique_ptr<TaggedObject> CreateObjectFromFile(const char* name)
{
    if (!File::Exists(name))
        return nullptr;
    File file;
    file.Open(name);
    std::unique_ptr<TaggedObject> object = CreateObjectFromStream(file);
    file.Close();
    return object;
}
