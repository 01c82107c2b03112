#include "base/dialogue/StoryFlags.h"

#include "base/files/File.h"
#include "base/memory/MemoryManager.h"
#include "platform/machine/ProgramData.h"

#include <memory>
#include <vector>

namespace {

// The holder is never destroyed: its flags live in the machine's memory,
// which a power-on resets (below) and the process's end takes away; a
// static destructor would free them through a memory manager that has gone
// before it.
std::unique_ptr<StoryFlags>& Global()
{
    static auto* instance = new std::unique_ptr<StoryFlags>();
    return *instance;
}

// The flags are the program's: a program started after a power-on begins
// with an empty board.
[[maybe_unused]] const bool flagsReset = platform::RegisterProgramData(&StoryFlags::DestroyInstance);

} // namespace

StoryFlags& StoryFlags::Instance()
{
    std::unique_ptr<StoryFlags>& global = Global();
    if (global == nullptr)
        global = std::make_unique<StoryFlags>();
    return *global;
}

void StoryFlags::DestroyInstance()
{
    Global().reset();
}

StoryFlags::StoryFlags()
    : flags_(static_cast<std::int32_t*>(
          MemoryManager::Instance().AllocFilled(Capacity * sizeof(std::int32_t), 0)))
{
}

StoryFlags::~StoryFlags()
{
    MemoryManager::Release(flags_);
}

std::int32_t StoryFlags::IndexOf(std::int32_t id) const
{
    for (std::int32_t i = 0; i < count_; ++i)
        if (flags_[i] == id)
            return i;
    return -1;
}

// The original had no limit and wrote past its block from the 1025th id on;
// a full set refuses a new id.
int StoryFlags::Set(std::int32_t id)
{
    if (IndexOf(id) >= 0 || flags_ == nullptr || count_ >= Capacity)
        return 0;
    flags_[count_++] = id;
    return 1;
}

int StoryFlags::Test(std::int32_t id) const
{
    return IndexOf(id) >= 0 ? 1 : 0;
}

int StoryFlags::Clear(std::int32_t id)
{
    const std::int32_t i = IndexOf(id);
    if (i < 0)
        return 0;
    flags_[i] = flags_[--count_];
    return 1;
}

std::int32_t StoryFlags::IdAt(std::int32_t i) const
{
    return i >= 0 && i < count_ ? flags_[i] : 0;
}

// The original read any count into its 1024-id block.
int StoryFlags::Read(File& file)
{
    std::int32_t count = 0;
    if (!file.ReadInt(count) || count < 0 || count > Capacity || flags_ == nullptr)
        return 0;
    if (count > file.Remaining() / 4)
        return 0;
    std::vector<std::int32_t> ids(static_cast<std::size_t>(count));
    for (std::int32_t& id : ids)
        if (!file.ReadInt(id))
            return 0;
    for (std::int32_t i = 0; i < count; ++i)
        flags_[i] = ids[static_cast<std::size_t>(i)];
    count_ = count;
    return 1;
}

int StoryFlags::Write(File& file)
{
    int ok = file.WriteInt(count_);
    for (std::int32_t i = 0; i < count_ && ok; ++i)
        ok = file.WriteInt(flags_[i]);
    return ok;
}
