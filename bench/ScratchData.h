// Data sets written below a fresh scratch directory under the host's
// temporary directory, removed again when the object goes: the files a
// benchmark loads while it runs there. The directory's name is the name
// given with a unique ending (mkdtemp), so that two benchmark programs run
// at once never meet in it.
//
// MemoryScratchRoot is where a benchmark that writes through the safe writer
// (every file put on the disk before its rename) makes its scratch
// directory, so that its figures are its own and not the disk's: the
// temporary directory that TMPDIR names, where it is set (a run that wants
// its files in one place, as CI's, which checks that the place is left
// empty), else the machine's memory (/dev/shm) where it has one, else the
// temporary directory.
#pragma once

#include "tools/fixturegen/DataSet.h"

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <system_error>

namespace bench {

inline std::filesystem::path MemoryScratchRoot()
{
    if (const char* tmpdir = std::getenv("TMPDIR"); tmpdir != nullptr && tmpdir[0] != '\0')
        return std::filesystem::temp_directory_path();
    std::error_code error;
    const std::filesystem::path memory = "/dev/shm";
    return std::filesystem::is_directory(memory, error) ? memory : std::filesystem::temp_directory_path();
}

class ScratchData {
public:
    ScratchData(const char* name, std::initializer_list<fixturegen::DataSet> sets)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        root_ = pattern;
        for (const fixturegen::DataSet& set : sets)
            Add(set);
    }
    ~ScratchData() { std::filesystem::remove_all(root_); }
    ScratchData(const ScratchData&) = delete;
    ScratchData& operator=(const ScratchData&) = delete;
    const std::filesystem::path& Root() const { return root_; }
    // Writes another set below the directory.
    void Add(const fixturegen::DataSet& set) const
    {
        if (!set.WriteTo(root_.string()))
            std::abort();
    }

private:
    std::filesystem::path root_;
};

} // namespace bench
