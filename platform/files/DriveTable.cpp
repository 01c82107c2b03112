#include "platform/files/DriveTable.h"

#include <utility>

namespace platform {

namespace {

int Index(char drive)
{
    if (drive >= 'a' && drive <= 'z')
        return drive - 'a';
    if (drive >= 'A' && drive <= 'Z')
        return drive - 'A';
    return -1;
}

} // namespace

bool DriveTable::IsDriveLetter(char c)
{
    return Index(c) >= 0;
}

bool DriveTable::Map(char drive, std::string hostDirectory)
{
    const int i = Index(drive);
    if (i < 0)
        return false;
    roots_[static_cast<std::size_t>(i)] = std::move(hostDirectory);
    return true;
}

void DriveTable::Unmap(char drive)
{
    const int i = Index(drive);
    if (i >= 0)
        roots_[static_cast<std::size_t>(i)].reset();
}

void DriveTable::Clear()
{
    for (auto& root : roots_)
        root.reset();
}

std::optional<std::string> DriveTable::HostRoot(char drive) const
{
    const int i = Index(drive);
    if (i < 0)
        return std::nullopt;
    return roots_[static_cast<std::size_t>(i)];
}

} // namespace platform
