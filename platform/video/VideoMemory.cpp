/*
 * Holds the card's memory in one memfd object of max(capacity, MinimumSize) + WindowSize bytes,
 * mapped whole as the linear view. AliasWindow maps that object again at a page-aligned host
 * address, so window and view share pages; DetachWindow puts private zero pages there instead, and
 * Clear truncates the object to zero and back. Failing system calls end the process through Fatal.
 */
#include "platform/video/VideoMemory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

[[noreturn]] void Fatal(const char* what)
{
    std::fprintf(stderr, "machine: video memory: %s\n", what);
    std::abort();
}

} // namespace

std::uint32_t VideoMemory::HostPageSize()
{
    static const std::uint32_t size = static_cast<std::uint32_t>(sysconf(_SC_PAGESIZE));
    return size;
}

VideoMemory::VideoMemory(std::uint32_t capacity)
{
    // A capacity of 1 MB, for example, gives 4 MB + 64 KB.
    span_ = std::max(capacity, MinimumSize) + WindowSize;
    fd_ = memfd_create("undersea-video-memory", MFD_CLOEXEC);
    if (fd_ < 0)
        Fatal("cannot create the memory object");
    if (ftruncate(fd_, span_) != 0)
        Fatal("cannot size the memory object");
    void* view = mmap(nullptr, span_, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0);
    if (view == MAP_FAILED)
        Fatal("cannot map the memory object");
    view_ = static_cast<std::uint8_t*>(view);
}

VideoMemory::~VideoMemory()
{
    munmap(view_, span_);
    close(fd_);
}

void VideoMemory::Clear()
{
    // Shrinking the object drops its pages; growing it again gives zeroes.
    // Every mapping stays valid.
    if (ftruncate(fd_, 0) != 0 || ftruncate(fd_, span_) != 0)
        Fatal("cannot clear the memory object");
}

bool VideoMemory::AliasWindow(std::uint8_t* window, std::uint32_t size, std::uint32_t offset)
{
    const std::uint32_t page = HostPageSize();
    // offset > span_ is tested first so that span_ - offset cannot wrap around as an unsigned
    // value.
    if (size == 0 || size > WindowSize || offset > span_ || size > span_ - offset)
        return false;
    if (offset % page != 0 || reinterpret_cast<std::uintptr_t>(window) % page != 0 || size % page != 0)
        return false;
    // MAP_FIXED replaces whatever the range held, so moving the window to another bank needs no
    // unmapping first.
    void* at = mmap(window, size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_FIXED, fd_, offset);
    if (at == MAP_FAILED)
        Fatal("cannot map the bank window");
    return true;
}

void VideoMemory::DetachWindow(std::uint8_t* window, std::uint32_t size)
{
    void* at = mmap(window, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
    if (at == MAP_FAILED)
        Fatal("cannot detach the bank window");
}

} // namespace platform
