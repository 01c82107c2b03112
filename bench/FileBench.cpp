// Path resolution through the platform's file layer, and small little-endian
// reads through File.
#include "base/files/File.h"
#include "platform/files/FileSystem.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// A scratch tree made for one run of a benchmark and made the current
// directory while it runs, removed after it: GFX/IMG/X.IMG (upper case, as on the CD), a
// lower-case twin gfx2/img/x.img, and a 64 KB data file. The directories are
// aged so that their listings are trusted by the cache.
struct Tree {
    std::filesystem::path root;
    std::filesystem::path previous;

    Tree()
    {
        previous = std::filesystem::current_path();
        std::string pattern = (std::filesystem::temp_directory_path() / "undersea-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        root = pattern;
        std::filesystem::current_path(root);
        std::filesystem::create_directories("GFX/IMG");
        std::filesystem::create_directories("gfx2/img");
        for (int i = 0; i < 200; ++i)
            std::ofstream("GFX/IMG/IMAGE" + std::to_string(i) + ".IMG") << "x";
        std::ofstream("GFX/IMG/X.IMG") << "x";
        std::ofstream("gfx2/img/x.img") << "x";
        std::ofstream data("DATA.BIN", std::ios::binary);
        for (int i = 0; i < 65536; ++i)
            data.put(static_cast<char>(i));
        data.close();
        const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
        for (const char* dir : {".", "GFX", "GFX/IMG", "gfx2", "gfx2/img"})
            std::filesystem::last_write_time(dir, old);
    }
    ~Tree()
    {
        // The file layer forgets the listings it kept of the tree.
        platform::FileSystem::Instance().Cache().Clear();
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(root);
    }
    Tree(const Tree&) = delete;
    Tree& operator=(const Tree&) = delete;
};

void BM_ResolveExactSpelling(benchmark::State& state)
{
    const Tree tree;
    auto& fs = platform::FileSystem::Instance();
    for (auto _ : state)
        benchmark::DoNotOptimize(fs.Resolve("gfx2\\img\\x.img", platform::PathUse::Existing));
}
BENCHMARK(BM_ResolveExactSpelling);

void BM_ResolveOtherCaseCached(benchmark::State& state)
{
    const Tree tree;
    auto& fs = platform::FileSystem::Instance();
    for (auto _ : state)
        benchmark::DoNotOptimize(fs.Resolve("gfx\\img\\x.img", platform::PathUse::Existing));
}
BENCHMARK(BM_ResolveOtherCaseCached);

void BM_ResolveOtherCaseUncached(benchmark::State& state)
{
    const Tree tree;
    auto& fs = platform::FileSystem::Instance();
    for (auto _ : state) {
        fs.Cache().Clear();
        benchmark::DoNotOptimize(fs.Resolve("gfx\\img\\x.img", platform::PathUse::Existing));
    }
}
BENCHMARK(BM_ResolveOtherCaseUncached);

void BM_FileExistsThroughSearchPath(benchmark::State& state)
{
    const Tree tree;
    File keep;
    for (auto _ : state)
        benchmark::DoNotOptimize(File::Exists("gfx\\img\\x.img"));
}
BENCHMARK(BM_FileExistsThroughSearchPath);

template <typename T, int Width>
void ReadAll(benchmark::State& state)
{
    const Tree tree;
    File file;
    file.Open("data.bin");
    constexpr int kReads = 65536 / Width;
    for (auto _ : state) {
        file.SeekSet(0);
        T value{};
        std::uint32_t sum = 0;
        for (int i = 0; i < kReads; ++i) {
            if constexpr (Width == 1)
                file.ReadChar(value);
            else if constexpr (Width == 2)
                file.ReadShort(value);
            else
                file.ReadInt(value);
            sum += value;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 65536);
}

void BM_FileReadChar(benchmark::State& state) { ReadAll<unsigned char, 1>(state); }
void BM_FileReadShort(benchmark::State& state) { ReadAll<std::uint16_t, 2>(state); }
void BM_FileReadInt(benchmark::State& state) { ReadAll<std::uint32_t, 4>(state); }
BENCHMARK(BM_FileReadChar);
BENCHMARK(BM_FileReadShort);
BENCHMARK(BM_FileReadInt);

} // namespace
