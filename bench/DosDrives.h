// The DOS drives of one benchmark: mapped and made current while it runs,
// and the file layer's drives put back as they were when the object goes
// (the drive table, the current drive, no listings kept), so that the
// benchmarks after it name their files as the games do, relative to the
// host's working directory.
#pragma once

#include "platform/files/FileSystem.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace bench {

class DosDrives {
public:
    DosDrives()
    {
        platform::FileSystem& fs = platform::FileSystem::Instance();
        for (int i = 0; i < 26; ++i)
            previous_[static_cast<std::size_t>(i)] = fs.Drives().HostRoot(static_cast<char>('A' + i));
        previousCurrent_ = fs.CurrentDrive();
    }
    ~DosDrives()
    {
        // Only a reset takes the current drive back to none: the file layer
        // goes back to its start, and the drives it had are mapped again.
        platform::FileSystem& fs = platform::FileSystem::Instance();
        fs.Reset();
        for (int i = 0; i < 26; ++i) {
            if (const std::optional<std::string>& root = previous_[static_cast<std::size_t>(i)])
                fs.Drives().Map(static_cast<char>('A' + i), *root);
        }
        if (previousCurrent_ != 0)
            fs.SetCurrentDrive(previousCurrent_);
    }
    DosDrives(const DosDrives&) = delete;
    DosDrives& operator=(const DosDrives&) = delete;

    void Map(char letter, const std::filesystem::path& directory)
    {
        if (!platform::FileSystem::Instance().Drives().Map(letter, directory.string()))
            std::abort();
    }
    // The drive of the letter made current.
    void MakeCurrent(char letter)
    {
        if (!platform::FileSystem::Instance().SetCurrentDrive(letter - 'A' + 1))
            std::abort();
    }

private:
    std::array<std::optional<std::string>, 26> previous_;
    int previousCurrent_ = 0;
};

} // namespace bench
