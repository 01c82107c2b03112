// Counted caches of images and fonts loaded by name from one directory.
//
// Every user asks its library for a resource by file name, gets the shared
// object and later gives it back. The library loads a resource on its first
// request and keeps it, with the count of its users, until FreeUnused runs
// (desktop runs it after each station visit and at exit; fight never does).
// A name whose file is missing or holds no known class is remembered with no
// object: later requests give none again without touching the disk.
//
// Two libraries exist: the font library on "gfx\fnt\" and the image library
// on "gfx\img\". Resources are created by the class-tag factory, so the
// display classes must be registered (RegisterDisplayClasses).
#pragma once

#include "base/strings/TextString.h"

#include <cstdint>
#include <memory>
#include <vector>

class PersistentObject;

namespace platform {
class EngineStartup;
}

struct LibraryRecord {
    std::int32_t useCount = 0;
    PersistentObject* object = nullptr; // owned; null when the load gave nothing

    LibraryRecord() = default;
    LibraryRecord(const LibraryRecord&) = delete;
    LibraryRecord& operator=(const LibraryRecord&) = delete;
    ~LibraryRecord();

    // At useCount 0: destroys the object, clears both fields and answers 1.
    int ReleaseIfUnused();
};

class ResourceLibrary {
public:
    ResourceLibrary();
    explicit ResourceLibrary(const char* directory);
    ~ResourceLibrary();
    ResourceLibrary(const ResourceLibrary&) = delete;
    ResourceLibrary& operator=(const ResourceLibrary&) = delete;

    // The object of the name (null when it could not be loaded), one use
    // more. The name is compared exactly, case included.
    PersistentObject* Get(const char* name);
    // One use back: 1 for null and when an entry with uses holds the object;
    // 0 when no entry holds it, or when its count is already 0 (a surplus
    // release changes nothing).
    int Release(const PersistentObject* object);
    // The same as Release (a second entry point for callers that keep a
    // pointer to a release function).
    int ReleaseThunk(const PersistentObject* object);
    // One use back by name: 1 when the entry exists with a record and had a
    // use to give back, else 0.
    int ReleaseByName(const char* name);
    // Destroys the resources nobody uses and drops their entries; the last
    // entry moves into each freed place.
    void FreeUnused();
    int Contains(const char* name) const;
    // Whether directory + name is found through the search path.
    int FileExists(const char* name) const;
    // Adds the resource (owned from now on) under a new name with no uses:
    // 1; 0 when the name is present with a record (the resource is then not
    // taken).
    int Insert(PersistentObject* resource, const char* name);

    const TextString& Directory() const { return directory_; }
    // The directory of later loads (the programs set it at start-up from
    // their directory table); what is loaded stays.
    void SetDirectory(const TextString& directory) { directory_ = directory; }
    // For tests and the heap report.
    std::int32_t EntryCount() const { return static_cast<std::int32_t>(entries_.size()); }
    const TextString& EntryName(std::int32_t index) const;
    // The use count of the name's entry, -1 when there is none.
    std::int32_t UseCount(const char* name) const;

private:
    struct LibraryEntry {
        TextString name;
        std::unique_ptr<LibraryRecord> record;
    };

    LibraryEntry* Find(const char* name);
    const LibraryEntry* Find(const char* name) const;

    std::vector<LibraryEntry> entries_;
    TextString directory_;
};

// The two global libraries, made on first use.
ResourceLibrary& FontLibrary();
ResourceLibrary& ImageLibrary();
// For a font the program cannot do without (its menus, labels and monitors
// take their words and their clickable sizes from it): when the font library
// has no font under the name (its file is missing, cut short, damaged or
// holds another class), the program ends with the file layer's open error
// naming the file as the library looks for it, directory and name
// ("FILE OPEN ERROR: gfx\fnt\dplarge.fnt ERRNO: 2" when it is missing,
// ERRNO 22 when it opens but gives no font), as a data file that cannot be
// opened does. Without it such a program would go on showing screens with
// nothing to read or click and no word of why. The library's entry is
// made as Get makes it; no use of the font is held.
void RequireFont(const char* name);
// Destroys both libraries with everything they hold (program exit, tests);
// the next use makes them anew.
void DestroyResourceLibraries();
// The image and font libraries' slot of the engine start-up
// (platform/machine/EngineStartup.h): both libraries emptied and the
// display classes registered at the start, both libraries destroyed at the
// stop.
void RegisterImageAndFontLibraries(platform::EngineStartup& startup);

// The standard fonts: "std1.fnt" (every canvas's default), "std2.fnt",
// "std3.fnt"; index 0 to 2.
const TextString& StandardFontName(int index);
