/*
 * Drive letters of either case index two parallel 26-entry tables, host roots and faults. Map and
 * Unmap touch only the roots, SetFault only the faults, and Clear empties both. TakeFault turns a
 * drive's fault into the critical error code an access meets, counting down faults that fail a
 * limited number of times.
 */
#include "platform/files/DriveTable.h"

#include <utility>

namespace platform {

namespace {

int Index(char drive)
{
    // Any other character gives -1, which every caller below treats as no drive: refused, ignored
    // or faultless.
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
    faults_.fill(DriveFault{});
}

void DriveTable::SetFault(char drive, DriveFault fault)
{
    const int i = Index(drive);
    if (i >= 0)
        faults_[static_cast<std::size_t>(i)] = fault;
}

DriveFault DriveTable::Fault(char drive) const
{
    const int i = Index(drive);
    return i < 0 ? DriveFault{} : faults_[static_cast<std::size_t>(i)];
}

int DriveTable::TakeFault(char drive, bool write)
{
    const int i = Index(drive);
    if (i < 0)
        return -1;
    DriveFault& fault = faults_[static_cast<std::size_t>(i)];
    int code = -1;
    switch (fault.kind) {
    case DriveFaultKind::None:
        return -1;
    case DriveFaultKind::NotReady:
        code = 2;
        break;
    case DriveFaultKind::WriteProtected:
        // A write-protected disk lets reads through, and they do not count against its times.
        if (!write)
            return -1;
        code = 0;
        break;
    case DriveFaultKind::ReadError:
        code = fault.code;
        break;
    }
    // Only a positive count runs down: with times 2 the second access resets the fault to None,
    // while -1 (or 0) never reaches zero, so the fault stays.
    if (fault.times > 0 && --fault.times == 0)
        fault = DriveFault{};
    return code;
}

std::optional<std::string> DriveTable::HostRoot(char drive) const
{
    const int i = Index(drive);
    if (i < 0)
        return std::nullopt;
    return roots_[static_cast<std::size_t>(i)];
}

} // namespace platform
