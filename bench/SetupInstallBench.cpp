// setup's copy of a directory tree (COPY pattern dest /S: the directory
// search, the directories made, every file copied in 32 KB blocks through
// the DOS run-time's calls) against a plain recursive copy of the same tree
// on the same disk (std::filesystem::copy). The tree: 1,000 files of about
// 50 KB (50 MB) in 20 directories. Target: within 2 times the plain copy.
#include "bench/DosDrives.h"
#include "bench/ScratchData.h"
#include "setup/messages/FatalError.h"
#include "setup/script/FileCommands.h"
#include "tools/fixturegen/SetupFixtures.h"

#include "platform/files/FileSystem.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

constexpr int kFiles = 1000;
constexpr int kFilesPerDirectory = 50;
constexpr std::uint32_t kBytesEach = 50 * 1024;

// D: holds DATA\D<n>\F<n>.DAT; C: is the target; both in one temporary
// directory, made for one run of a benchmark and removed after it, with the
// drives taken back.
struct Tree {
    bench::ScratchData data;
    bench::DosDrives drives;

    Tree() : data("undersea-bench", {TreeData()})
    {
        std::filesystem::create_directories(data.Root() / "c");
        drives.Map('C', data.Root() / "c");
        drives.Map('D', data.Root() / "d");
        drives.MakeCurrent('D');
    }
    static fixturegen::DataSet TreeData()
    {
        fixturegen::DataSet set;
        fixturegen::AddSetupFileTree(set, "d\\DATA", kFiles, kFilesPerDirectory, kBytesEach);
        return set;
    }
    const std::filesystem::path& Root() const { return data.Root(); }
    void ClearTarget() const
    {
        std::filesystem::remove_all(Root() / "c" / "GAME");
        std::filesystem::create_directories(Root() / "c" / "GAME");
        platform::FileSystem::Instance().Cache().Clear();
    }
};

void BM_SetupCopyTree(benchmark::State& state)
{
    const Tree tree;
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
    const Tree tree;
    for (auto _ : state) {
        state.PauseTiming();
        tree.ClearTarget();
        state.ResumeTiming();
        std::filesystem::copy(tree.Root() / "d" / "DATA", tree.Root() / "c" / "GAME",
                              std::filesystem::copy_options::recursive);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kFiles * kBytesEach);
}
BENCHMARK(BM_PlainRecursiveCopy)->Unit(benchmark::kMillisecond);

} // namespace
