// setup's support libraries on the stand-in machine: a whole-file read of
// 4 MB through DOS_ReadFile (length, a new zero-filled block, open, read,
// close) against a plain host read of the same file, and one BASEMEM_Alloc
// and BASEMEM_Free pair of each memory type.
#include "bench/DosDrives.h"
#include "bench/ScratchData.h"
#include "setup/support/BaseMemory.h"
#include "setup/support/DosFile.h"

#include "platform/dpmi/DpmiHost.h"
#include "platform/files/FileSystem.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::uint32_t kFileSize = 4 * 1024 * 1024;

// A drive C: in a temporary directory holding GAME\DATA.BIN (4 MB), made
// the current drive, for one run of a benchmark; the directory goes and the
// drives are taken back after it.
struct Drive {
    bench::ScratchData data{"undersea-bench", {}};
    bench::DosDrives drives;
    std::string hostFile;

    Drive()
    {
        std::filesystem::create_directories(data.Root() / "GAME");
        hostFile = (data.Root() / "GAME" / "DATA.BIN").string();
        std::ofstream file(hostFile, std::ios::binary);
        for (std::uint32_t i = 0; i < kFileSize; ++i)
            file.put(static_cast<char>(i * 13));
        file.close();
        drives.Map('C', data.Root());
        drives.MakeCurrent('C');
        DOS_Init();
    }
    ~Drive()
    {
        DOS_Exit();
        BASEMEM_Exit();
    }
    Drive(const Drive&) = delete;
    Drive& operator=(const Drive&) = delete;
};

void BM_DosReadFile4MB(benchmark::State& state)
{
    const Drive drive;
    for (auto _ : state) {
        void* block = DOS_ReadFile("C:\\GAME\\DATA.BIN", nullptr, 0);
        if (block == nullptr)
            state.SkipWithError("DOS_ReadFile failed");
        benchmark::DoNotOptimize(block);
        BASEMEM_Free(block);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kFileSize);
}
BENCHMARK(BM_DosReadFile4MB)->Unit(benchmark::kMillisecond);

// The same file read plainly on the host: its size, a new buffer, one read.
void BM_HostReadFile4MB(benchmark::State& state)
{
    const Drive drive;
    const std::string& path = drive.hostFile;
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        struct stat st;
        ::fstat(fd, &st);
        std::unique_ptr<std::uint8_t[]> buffer(new std::uint8_t[static_cast<std::size_t>(st.st_size)]);
        std::size_t done = 0;
        while (done < static_cast<std::size_t>(st.st_size)) {
            const ssize_t n = ::read(fd, buffer.get() + done, static_cast<std::size_t>(st.st_size) - done);
            if (n <= 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        ::close(fd);
        benchmark::DoNotOptimize(buffer.get());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kFileSize);
}
BENCHMARK(BM_HostReadFile4MB)->Unit(benchmark::kMillisecond);

// One small block: the host's calls (0501h, 0000h, 0007h, 0008h and 0001h,
// 0502h; or 0100h and 0101h) and the fills.
void BM_BasememAllocFree(benchmark::State& state)
{
    const auto flags = static_cast<std::uint32_t>(state.range(0));
    BASEMEM_Init();
    for (auto _ : state) {
        void* block = BASEMEM_Alloc(100, flags);
        benchmark::DoNotOptimize(block);
        BASEMEM_Free(block);
    }
    BASEMEM_Exit();
}
BENCHMARK(BM_BasememAllocFree)->Arg(0x101)->Arg(0x102);

} // namespace
