// The display card's video memory: one buffer, seen through several views.
//
// The memory lives in one host memory object. View() is the whole of it as
// one host array: that is what the linear frame buffer shows, what the
// scanout reads and what the tests look at. AliasWindow makes a page-aligned
// host range (the bank window at A0000h of conventional memory) show the
// memory from a given offset on: the host's page tables do the aliasing, so
// that a write through the window and a read through the linear view meet in
// the same byte, with no copying and no moment at which the two disagree.
// Moving the window to another bank is one remapping of the range.
//
// The object is larger than the card's memory by one window, so that a
// window placed on the last bank never reaches past the end; it is never
// smaller than MinimumSize, so that a mapping of the usual 4 MB frame-buffer
// aperture is always backed.
#pragma once

#include <cstdint>

namespace platform {

class VideoMemory {
public:
    static constexpr std::uint32_t MinimumSize = 4u << 20;
    static constexpr std::uint32_t WindowSize = 0x10000;

    // capacity: the largest card memory this object will hold.
    explicit VideoMemory(std::uint32_t capacity);
    ~VideoMemory();
    VideoMemory(const VideoMemory&) = delete;
    VideoMemory& operator=(const VideoMemory&) = delete;

    // The whole memory (Span() bytes; the card uses the first part).
    std::uint8_t* View() { return view_; }
    const std::uint8_t* View() const { return view_; }
    std::uint32_t Span() const { return span_; }

    // All bytes 0 (cheaply: the host drops the pages).
    void Clear();

    // Makes [window, window + size) show the memory from offset on. window
    // and offset must be multiples of the host page size, size at most
    // WindowSize and offset + size at most Span(); returns false otherwise.
    bool AliasWindow(std::uint8_t* window, std::uint32_t size, std::uint32_t offset);

    // Makes [window, window + size) plain zeroed memory of its own again
    // (window page-aligned, size a multiple of the page size).
    void DetachWindow(std::uint8_t* window, std::uint32_t size);

    // The host's page size (4 KB on the hosts this runs on).
    static std::uint32_t HostPageSize();

private:
    int fd_ = -1;
    std::uint8_t* view_ = nullptr;
    std::uint32_t span_ = 0;
};

} // namespace platform
