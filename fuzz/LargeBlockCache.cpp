// The fuzz programs' own reuse of large heap blocks, under the address
// sanitizer only.
//
// The sanitizer's allocator maps every block above its largest size class
// (128 KB) afresh and unmaps it when it leaves the quarantine. A target that
// runs a whole mission allocates and frees the same large blocks for every
// input (pictures, masks, maps, canvases, the memory manager's 8 MB test),
// and every page of them faulted in anew each time: a third of the input's
// time alone, and on a virtual machine with several targets at once the
// faults of the targets queued behind one another and tripled it.
//
// Here a freed large block is not given back: it is poisoned whole and kept,
// and a later request of exactly its size gets it again, unpoisoned, so its
// pages stay mapped. What the sanitizer checks stays checked: a block is
// only handed out for its own size, so its right redzone is the one the
// sanitizer set; a use of a kept block is a use of poisoned memory and
// reported as such; freeing a kept block again is reported as a double free
// (the program stops with the report). What is lost is that a block reused
// at once is no longer in the quarantine, as with any block once the
// quarantine has moved on, and that the sanitizer no longer tells operator
// new/delete apart from malloc/free (every block is a malloc block here).
//
// The allocation functions below replace the sanitizer's (which are weak),
// so nothing here may allocate. Blocks come from the sanitizer's own entry
// points, __interceptor_malloc and friends. libFuzzer counts the blocks an
// input allocates and frees through the sanitizer's hooks, and runs an input
// again with a leak check when they differ: a block kept or handed out again
// here tells its hooks so itself.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LARGE_BLOCK_CACHE 1
#endif
#endif

#ifdef LARGE_BLOCK_CACHE

#include <sanitizer/allocator_interface.h>
#include <sanitizer/asan_interface.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

extern "C" {
void* __interceptor_malloc(std::size_t size);
void __interceptor_free(void* block);
void* __interceptor_calloc(std::size_t count, std::size_t size);
}

// libFuzzer's counting hooks; weak, so that a program without libFuzzer
// links too.
namespace fuzzer {
__attribute__((weak)) void MallocHook(const volatile void* block, std::size_t size);
__attribute__((weak)) void FreeHook(const volatile void* block);
} // namespace fuzzer

namespace {

// Blocks above the sanitizer's largest size class come from their own
// mapping; smaller ones are reused by the sanitizer anyway.
constexpr std::size_t LargeBlock = std::size_t{128} << 10;
// At most this many blocks and bytes are kept; more are given back.
constexpr int Slots = 256;
constexpr std::size_t KeptBytesLimit = std::size_t{512} << 20;

struct Kept {
    void* block = nullptr;
    std::size_t size = 0;
};

Kept g_kept[Slots];
std::size_t g_keptBytes = 0;
// The fuzz programs run one thread; the lock guards against one that does
// not. A plain mutex allocates nothing and waits without spinning.
std::mutex g_lock;
using Lock = std::lock_guard<std::mutex>;

void* TakeKept(std::size_t size)
{
    const Lock lock(g_lock);
    for (Kept& kept : g_kept)
        if (kept.block != nullptr && kept.size == size) {
            void* block = kept.block;
            kept = Kept();
            g_keptBytes -= size;
            ASAN_UNPOISON_MEMORY_REGION(block, size);
            if (fuzzer::MallocHook)
                fuzzer::MallocHook(block, size);
            return block;
        }
    return nullptr;
}

// true when the block is kept; false when it is to be given back.
bool Keep(void* block, std::size_t size)
{
    const Lock lock(g_lock);
    Kept* free = nullptr;
    for (Kept& kept : g_kept) {
        if (kept.block == block) {
            std::fprintf(stderr, "==ERROR: AddressSanitizer: attempting double-free on %p (a large block kept for "
                                 "reuse by the fuzz program)\n",
                         block);
            __builtin_trap();
        }
        if (kept.block == nullptr && free == nullptr)
            free = &kept;
    }
    if (free == nullptr || g_keptBytes + size > KeptBytesLimit)
        return false;
    if (fuzzer::FreeHook)
        fuzzer::FreeHook(block);
    ASAN_POISON_MEMORY_REGION(block, size);
    *free = Kept{block, size};
    g_keptBytes += size;
    return true;
}

void* Allocate(std::size_t size)
{
    if (size > LargeBlock)
        if (void* block = TakeKept(size))
            return block;
    return __interceptor_malloc(size);
}

void Release(void* block)
{
    if (block == nullptr)
        return;
    // A pointer the sanitizer did not give out goes to its free, which
    // reports it. A kept block is still a live block to the sanitizer: Keep
    // finds it among the kept ones and reports the double free.
    if (__sanitizer_get_ownership(block)) {
        const std::size_t size = __sanitizer_get_allocated_size(block);
        if (size > LargeBlock && Keep(block, size))
            return;
    }
    __interceptor_free(block);
}

} // namespace

extern "C" {

void* malloc(std::size_t size)
{
    return Allocate(size);
}

void free(void* block)
{
    Release(block);
}

void* calloc(std::size_t count, std::size_t size)
{
    std::size_t bytes = 0;
    if (__builtin_mul_overflow(count, size, &bytes) || bytes <= LargeBlock)
        return __interceptor_calloc(count, size);
    void* block = TakeKept(bytes);
    if (block == nullptr)
        return __interceptor_calloc(count, size);
    std::memset(block, 0, bytes);
    return block;
}

} // extern "C"

// operator new and delete on the same blocks (the sanitizer's own are weak).
void* operator new(std::size_t size)
{
    if (void* block = Allocate(size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size == 0 ? 1 : size);
}
void operator delete(void* block) noexcept
{
    Release(block);
}
void operator delete[](void* block) noexcept
{
    Release(block);
}
void operator delete(void* block, std::size_t) noexcept
{
    Release(block);
}
void operator delete[](void* block, std::size_t) noexcept
{
    Release(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept
{
    Release(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    Release(block);
}

#endif // LARGE_BLOCK_CACHE
