// The drive table: which host directory plays which DOS drive.
//
// A DOS path with a drive letter ("D:\GAME\") is looked up under the host
// directory mapped to that letter. Letters are case-insensitive. A drive
// without a mapping does not exist: nothing on it can be found or created.
#pragma once

#include <array>
#include <optional>
#include <string>

namespace platform {

class DriveTable {
public:
    // Maps the drive letter ('A'..'Z', either case) to a host directory.
    // Returns false for a character that is no drive letter.
    bool Map(char drive, std::string hostDirectory);
    void Unmap(char drive);
    void Clear();

    // The host directory of the drive, or nothing when it is unmapped.
    std::optional<std::string> HostRoot(char drive) const;

    static bool IsDriveLetter(char c);

private:
    std::array<std::optional<std::string>, 26> roots_;
};

} // namespace platform
