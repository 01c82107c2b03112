#include "display/images/ResourceLibrary.h"

#include "base/files/File.h"
#include "base/persistence/PersistentObject.h"
#include "base/persistence/ClassFactory.h"
#include "display/images/DisplayClasses.h"
#include "display/images/Font.h"
#include "platform/machine/EngineStartup.h"

#include <algorithm>

LibraryRecord::~LibraryRecord()
{
    delete object;
}

int LibraryRecord::ReleaseIfUnused()
{
    if (useCount != 0)
        return 0;
    delete object;
    object = nullptr;
    useCount = 0;
    return 1;
}

ResourceLibrary::ResourceLibrary() : ResourceLibrary("") {}

ResourceLibrary::ResourceLibrary(const char* directory) : directory_(directory)
{
    entries_.reserve(80);
}

ResourceLibrary::~ResourceLibrary() = default;

ResourceLibrary::LibraryEntry* ResourceLibrary::Find(const char* name)
{
    for (auto& entry : entries_)
        if (entry.name == (name != nullptr ? name : ""))
            return &entry;
    return nullptr;
}

const ResourceLibrary::LibraryEntry* ResourceLibrary::Find(const char* name) const
{
    return const_cast<ResourceLibrary*>(this)->Find(name);
}

PersistentObject* ResourceLibrary::Get(const char* name)
{
    if (LibraryEntry* entry = Find(name)) {
        if (!entry->record)
            entry->record = std::make_unique<LibraryRecord>();
        ++entry->record->useCount;
        return entry->record->object;
    }
    // First request: the factory opens directory + name through the search
    // path and creates the object of its class tag. A missing file, a class
    // the factory does not know or a refused record all give no object, and
    // the name is remembered so.
    const TextString path = directory_ + (name != nullptr ? name : "");
    auto record = std::make_unique<LibraryRecord>();
    record->object = CreateObjectFromFile(path.CStr()).release();
    record->useCount = 1;
    PersistentObject* object = record->object;
    entries_.push_back(LibraryEntry{TextString(name), std::move(record)});
    return object;
}

// The count stops at 0. The original counted on below 0, so that after a
// surplus release the next request brought the count back only to 0 and the
// next FreeUnused destroyed a resource that was in use; here a release at 0
// changes nothing and answers 0.
int ResourceLibrary::Release(const PersistentObject* object)
{
    if (object == nullptr)
        return 1;
    for (auto& entry : entries_) {
        if (entry.record && entry.record->object == object) {
            if (entry.record->useCount <= 0)
                return 0;
            --entry.record->useCount;
            return 1;
        }
    }
    return 0;
}

int ResourceLibrary::ReleaseThunk(const PersistentObject* object)
{
    return Release(object);
}

int ResourceLibrary::ReleaseByName(const char* name)
{
    LibraryEntry* entry = Find(name);
    if (entry == nullptr || !entry->record || entry->record->useCount <= 0)
        return 0;
    --entry->record->useCount;
    return 1;
}

void ResourceLibrary::FreeUnused()
{
    std::vector<TextString> unused;
    for (auto& entry : entries_) {
        if (entry.record && entry.record->useCount == 0) {
            entry.record->ReleaseIfUnused();
            unused.push_back(entry.name);
        }
    }
    // Each freed entry takes the place of the last one.
    for (const TextString& name : unused) {
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i].name == name) {
                if (i + 1 != entries_.size())
                    entries_[i] = std::move(entries_.back());
                entries_.pop_back();
                break;
            }
        }
    }
}

int ResourceLibrary::Contains(const char* name) const
{
    const LibraryEntry* entry = Find(name);
    return entry != nullptr && entry->record ? 1 : 0;
}

int ResourceLibrary::FileExists(const char* name) const
{
    const TextString path = directory_ + (name != nullptr ? name : "");
    return File::Exists(path.CStr());
}

int ResourceLibrary::Insert(PersistentObject* resource, const char* name)
{
    if (Contains(name))
        return 0;
    auto record = std::make_unique<LibraryRecord>();
    record->object = resource;
    if (LibraryEntry* entry = Find(name))
        entry->record = std::move(record);
    else
        entries_.push_back(LibraryEntry{TextString(name), std::move(record)});
    return 1;
}

const TextString& ResourceLibrary::EntryName(std::int32_t index) const
{
    return entries_.at(static_cast<std::size_t>(index)).name;
}

std::int32_t ResourceLibrary::UseCount(const char* name) const
{
    const LibraryEntry* entry = Find(name);
    return entry != nullptr && entry->record ? entry->record->useCount : -1;
}

namespace {

std::unique_ptr<ResourceLibrary>& FontSlot()
{
    static std::unique_ptr<ResourceLibrary> library;
    return library;
}

std::unique_ptr<ResourceLibrary>& ImageSlot()
{
    static std::unique_ptr<ResourceLibrary> library;
    return library;
}

} // namespace

ResourceLibrary& FontLibrary()
{
    auto& slot = FontSlot();
    if (!slot)
        slot = std::make_unique<ResourceLibrary>("gfx\\fnt\\");
    return *slot;
}

ResourceLibrary& ImageLibrary()
{
    auto& slot = ImageSlot();
    if (!slot)
        slot = std::make_unique<ResourceLibrary>("gfx\\img\\");
    return *slot;
}

void RequireFont(const char* name)
{
    ResourceLibrary& library = FontLibrary();
    PersistentObject* object = library.Get(name);
    const bool font = dynamic_cast<Font*>(object) != nullptr;
    library.Release(object);
    if (!font)
        File::FatalUnusable(File::Error::Open, (library.Directory() + (name != nullptr ? name : "")).CStr());
}

void DestroyResourceLibraries()
{
    FontSlot().reset();
    ImageSlot().reset();
}

void RegisterImageAndFontLibraries(platform::EngineStartup& startup)
{
    // Both libraries start empty, as in a new process, even when the
    // process used them before the start.
    startup.Register(
        platform::SingletonSlot::ImageAndFontLibraries,
        [] {
            DestroyResourceLibraries();
            RegisterDisplayClasses();
        },
        [] { DestroyResourceLibraries(); });
}

const TextString& StandardFontName(int index)
{
    static const TextString names[3] = {TextString("std1.fnt"), TextString("std2.fnt"), TextString("std3.fnt")};
    return names[index >= 0 && index < 3 ? index : 0];
}
