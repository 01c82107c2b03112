#include "mission/objects/ScenarioObject.h"

#include "base/description/DescriptionReader.h"
#include "base/files/DirectoryTable.h"
#include "base/files/File.h"
#include "base/persistence/NamedCollection.h"
#include "base/strings/TextString.h"
#include "engine3d/model/Object_3D.h"
#include "engine3d/texture/VECT.h"
#include "mission/effects/FreeStack.h"
#include "mission/scenario/Scenario.h"
#include "mission/sound/SoundDaemon.h"
#include "mission/sound/SoundVoice.h"
#include "mission/squadrons/Squadron.h"
#include "mission/world/CollisionTypeTable.h"
#include "platform/machine/ProgramData.h"
#include "terrain/query/SurfaceQuery.h"
#include "terrain/surface/Surface.h"

#include <limits>

namespace {

// The program's one table, read by the first construction.
CollisionTypeTable collisionTypes;
bool collisionTypesLoaded = false;
// Read once per program run: the next program, maybe on other data, reads
// its own.
[[maybe_unused]] const bool collisionTypesReset = platform::RegisterProgramData(&ScenarioObject::ForgetCollisionTypes);

} // namespace

const CollisionTypeTable& ScenarioObject::CollisionTypes()
{
    return collisionTypes;
}

bool ScenarioObject::CollisionTypesLoaded()
{
    return collisionTypesLoaded;
}

void ScenarioObject::ForgetCollisionTypes()
{
    collisionTypes = CollisionTypeTable();
    collisionTypesLoaded = false;
}

TextString ScenarioObject::ModelName(DescriptionReader& reader, const char* key, const char* message)
{
    const TextString name = reader.GetString(key, message);
    reader.RequireFileName(key, (DirectoryTable::Entry(0) + "module\\" + name).CStr());
    return name;
}

const Object_3D& ScenarioObject::RequiredModel(const TextString& name)
{
    const auto* loaded = dynamic_cast<const Object_3D*>(RenderContext().models->Get(name));
    if (loaded == nullptr) {
        const TextString file = DirectoryTable::Entry(0) + "module\\" + name;
        File::FatalUnusable(File::Error::Size, file.CStr());
    }
    return *loaded;
}

ScenarioObject::ScenarioObject() : contactDistance(std::numeric_limits<float>::max())
{
    if (!collisionTypesLoaded) {
        // Marked before the read: a read that fails ends the program.
        collisionTypesLoaded = true;
        const TextString name = DirectoryTable::Entry(0) + "sobjects\\collide.des";
        collisionTypes.Read(name.CStr());
    }
    collidesWith = collisionTypes.Get(kind);
}

ScenarioObject::~ScenarioObject() = default;

void ScenarioObject::Birth(Scenario& owner)
{
    scenario = &owner;
    birthTime = owner.Time();
    time = owner.Time();
    state = Alive;
}

void ScenarioObject::Die()
{
    state = Destroyed;
    // 2. The squadron counts its member; 3. a pooled effect (no squadron)
    //    goes back on top of its server's free stack.
    if (squadron != nullptr)
        squadron->MemberDestroyed(*this);
    else if (server != nullptr)
        server->PushObject(this);
    // 4. A sound of the object ends with it (a playing one at the sound
    //    daemon's next pass).
    if (voice != nullptr)
        voice->Stop();
}

void ScenarioObject::MarkIdentified()
{
    if (identified == 1)
        return;
    if (squadron != nullptr)
        squadron->MemberIdentified(*this);
    identified = 1;
    if (scenario != nullptr && scenario->GetSoundDaemon() != nullptr)
        scenario->GetSoundDaemon()->Play(68);
}

void ScenarioObject::SetKind(std::uint32_t kindBit, std::int32_t subKindNumber, std::int32_t partyNumber)
{
    kind = kindBit;
    subKind = subKindNumber;
    party = partyNumber;
}

void ScenarioObject::InitCollisionMask()
{
    collidesWith = collisionTypes.Get(kind);
}

void ScenarioObject::SetCollisionKind(std::uint32_t kindBit)
{
    collidesWith = collisionTypes.Get(kindBit);
}

void ScenarioObject::ParseNoiseClass(DescriptionReader& reader)
{
    if (reader.SelectSection("Noise"))
        noise = static_cast<float>(reader.GetInt("Level", "ScenarioObject::no noise level")) * 500.0f;
    else
        noise = 0.0f;
}

std::int32_t ScenarioObject::GroundContact(const Vector& point, Vector& outContact)
{
    SurfaceQuery& floor = scenario->GetSurface()->Query();
    const float h = floor.GroundHeight(point.x, point.y);
    if (point.z >= h)
        return 0;
    const Vector previous = point - node->displacement;
    const float h2 = floor.GroundHeight(previous.x, previous.y);
    if (previous.z <= h2) {
        // Already below the floor a frame ago: that point, lifted to it.
        outContact.Set(previous.x, previous.y, h2);
        return 1;
    }
    Vector hit;
    if (floor.IntersectSegment(previous, point, hit))
        outContact = hit;
    else
        outContact.Set(point.x, point.y, h);
    return 1;
}
