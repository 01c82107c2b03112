// A tagged object that is never stored: its record is empty, its tagged
// record only its class tag (stations and rooms, whose data come from
// description files and save-game sections).
#pragma once

#include "base/files/File.h"
#include "base/persistence/PersistentObject.h"

#include <cstdint>

template <std::uint16_t Tag>
class TagOnlyObject : public TaggedObject {
public:
    static constexpr std::uint16_t ClassTag = Tag;

    int Read(File&) override { return 1; }
    int Write(File&) override { return 1; }
    int TaggedWrite(File& file) override { return file.WriteShort(Tag) ? 1 : 0; }
    int TaggedRead(File& file) override { return file.SeekCurrent(2) ? Read(file) : 0; }
};
