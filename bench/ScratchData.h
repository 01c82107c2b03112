// Data sets written below a fresh scratch directory under the host's
// temporary directory, removed again when the object goes: the files a
// benchmark loads while it runs there.
#pragma once

#include "tools/fixturegen/DataSet.h"

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>

namespace bench {

class ScratchData {
public:
    ScratchData(const char* name, std::initializer_list<fixturegen::DataSet> sets)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        root_ = pattern;
        for (const fixturegen::DataSet& set : sets) {
            if (!set.WriteTo(root_.string()))
                std::abort();
        }
    }
    ~ScratchData() { std::filesystem::remove_all(root_); }
    ScratchData(const ScratchData&) = delete;
    ScratchData& operator=(const ScratchData&) = delete;
    const std::filesystem::path& Root() const { return root_; }

private:
    std::filesystem::path root_;
};

} // namespace bench
