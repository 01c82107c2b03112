// setup's copy of a directory tree (COPY pattern dest /S: the directory
// search, the directories made, every file copied in 32 KB blocks through
// the DOS run-time's calls) against a plain recursive copy of the same tree
// on the same disk (std::filesystem::copy). The tree: 1,000 files of about
// 50 KB (50 MB) in 20 directories. Target: within 2 times the plain copy.
#include "setup/messages/FatalError.h"
#include "setup/script/FileCommands.h"
#include "tools/fixturegen/SetupFixtures.h"

#include "platform/files/FileSystem.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr int kFiles = 1000;
constexpr int kFilesPerDirectory = 50;
constexpr std::uint32_t kBytesEach = 50 * 1024;

// D: holds DATA\D<n>\F<n>.DAT; C: is the target; both in one temporary
// directory.
struct Tree {
    std::filesystem::path root;

    Tree()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "undersea-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        root = pattern;
        fixturegen::DataSet set;
        fixturegen::AddSetupFileTree(set, "d\\DATA", kFiles, kFilesPerDirectory, kBytesEach);
        if (!set.WriteTo(root.string()))
            std::abort();
        std::filesystem::create_directories(root / "c");
        platform::FileSystem& fs = platform::FileSystem::Instance();
        fs.Drives().Map('C', (root / "c").string());
        fs.Drives().Map('D', (root / "d").string());
        fs.SetCurrentDrive(3);
    }
    ~Tree() { std::filesystem::remove_all(root); }
    void ClearTarget() const
    {
        std::filesystem::remove_all(root / "c" / "GAME");
        std::filesystem::create_directories(root / "c" / "GAME");
        platform::FileSystem::Instance().Cache().Clear();
    }
};

Tree& TheTree()
{
    static Tree tree;
    return tree;
}

void BM_SetupCopyTree(benchmark::State& state)
{
    Tree& tree = TheTree();
    for (auto _ : state) {
        state.PauseTiming();
        tree.ClearTarget();
        state.ResumeTiming();
        SETUP_CopyPattern("D:\\DATA\\*.*", "C:\\GAME\\", true);
    }
    SETUP_FreeAll();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kFiles * kBytesEach);
}
BENCHMARK(BM_SetupCopyTree)->Unit(benchmark::kMillisecond);

void BM_PlainRecursiveCopy(benchmark::State& state)
{
    Tree& tree = TheTree();
    for (auto _ : state) {
        state.PauseTiming();
        tree.ClearTarget();
        state.ResumeTiming();
        std::filesystem::copy(tree.root / "d" / "DATA", tree.root / "c" / "GAME",
                              std::filesystem::copy_options::recursive);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kFiles * kBytesEach);
}
BENCHMARK(BM_PlainRecursiveCopy)->Unit(benchmark::kMillisecond);

} // namespace
