// The check of the fuzz programs' reuse of large blocks (fuzz/LargeBlockCache.cpp):
// one case per run, named by the argument, so that the cases the address
// sanitizer stops can be told by the report they print.
//   reuse       a freed large block comes back for a request of its size,
//               by malloc and by operator new, calloc's comes back zeroed,
//               and a request of another size gets a block of its own;
//               prints "reuse ok"
//   after-free  a read of a kept block: the sanitizer's use-after-poison
//   double-free a kept block freed again: the double free is reported
//   overflow    a read just past a block handed out again: the sanitizer's
//               heap-buffer-overflow, as for a fresh block
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr std::size_t Size = std::size_t{1} << 20;

// The compiler may not see through the pointers, nor drop the reads.
char* volatile g_block;

// Each block goes through a volatile pointer, so that the compiler keeps
// every allocation and release.
void* volatile g_kept;

int Fail(const char* what)
{
    std::puts(what);
    return 1;
}

int Reuse()
{
    g_kept = std::malloc(Size);
    void* const first = g_kept;
    std::free(g_kept);
    g_kept = std::malloc(Size);
    if (g_kept != first)
        return Fail("a freed block of the same size did not come back");
    void* const again = g_kept;
    g_block = static_cast<char*>(std::malloc(Size + 4096));
    if (static_cast<void*>(g_block) == again)
        return Fail("a block came back for another size");
    std::memset(again, 0xAA, Size);
    std::free(again);
    g_kept = std::calloc(1, Size);
    if (g_kept != first)
        return Fail("calloc did not take the kept block");
    const auto* zeroed = static_cast<const unsigned char*>(g_kept);
    for (std::size_t i = 0; i < Size; ++i)
        if (zeroed[i] != 0)
            return Fail("calloc's block was not zeroed");
    std::free(g_kept);
    std::free(g_block);
    g_block = new char[Size];
    char* const object = g_block;
    delete[] g_block;
    g_block = new char[Size];
    const bool newReused = g_block == object;
    delete[] g_block;
    if (!newReused)
        return Fail("operator new did not take the kept block");
    std::puts("reuse ok");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "reuse")
        return Reuse();
    if (mode == "after-free") {
        g_block = static_cast<char*>(std::malloc(Size));
        std::free(g_block);
        return g_block[Size / 2];
    }
    if (mode == "double-free") {
        // The report ends the program with a trap; the test reads the
        // report, so the trap ends it with a status instead of the signal.
        std::signal(SIGILL, [](int) { std::_Exit(1); });
        g_block = static_cast<char*>(std::malloc(Size));
        std::free(g_block);
        std::free(g_block);
        return 0;
    }
    if (mode == "overflow") {
        g_block = static_cast<char*>(std::malloc(Size));
        std::free(g_block);
        g_block = static_cast<char*>(std::malloc(Size));
        return g_block[Size];
    }
    std::puts("usage: largeblock_probe reuse|after-free|double-free|overflow");
    return 2;
}
