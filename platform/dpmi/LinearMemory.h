// The machine's address spaces and the one function that turns an emulated
// address into host memory.
//
// Physical memory of the stand-in machine:
// - [0, 1 MB): conventional memory (platform/dpmi/ConventionalMemory.h), with the
//   card's bank window at A0000h;
// - [1 MB, 1 MB + ExtendedSize): extended memory, present only while the
//   processor runs with emulated paging (platform/dpmi/Processor.h): it holds the
//   page directory and the first page table;
// - device apertures: the display card's linear frame buffer at the physical
//   address its profile gives.
//
// Linear addresses are what selectors' bases and DPMI calls deal in. Without
// paging a linear address below 1 MB is the physical one, and a linear address
// above 1 MB exists only once DPMI 0800h mapped a physical range for it (the
// host maps it at the same number), or once DPMI 0501h allocated a memory
// block there (a linear block: host memory the DPMI host owns, at a linear
// address of its choosing). With emulated paging ToHost walks the
// page directory and page tables in emulated physical memory, entry by
// entry as the processor would; a directory entry that is not present falls
// back to the host's own 0800h mappings and linear blocks, which lie outside
// the tables.
//
// Host pointers never go into 32-bit fields: the system's code asks for a
// host pointer (ToHost) where it would have formed a near pointer from a
// linear address, and keeps the pointer.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

class LinearMemory {
public:
    static constexpr std::uint32_t ExtendedBase = 0x100000;
    static constexpr std::uint32_t ExtendedSize = 0x40000;
    static constexpr std::uint32_t PageSize = 4096;

    static LinearMemory& Instance();

    // --- physical memory ---------------------------------------------------
    // Device memory at [physical, physical + size) (a later aperture at the
    // same base replaces it).
    void AddAperture(std::uint32_t physical, std::uint32_t size, std::uint8_t* host);
    void RemoveApertures();
    // Host address of a physical range; null unless one memory holds it all.
    std::uint8_t* PhysicalToHost(std::uint32_t physical, std::uint32_t length);
    // Extended memory (zeroed when switched on).
    void EnableExtendedMemory(bool on);
    bool ExtendedMemoryPresent() const { return extended_ != nullptr; }

    // --- DPMI 0800h ----------------------------------------------------------
    // Maps [physical, physical + size) and gives its linear address (the same
    // number); false when no memory backs the range.
    bool MapPhysical(std::uint32_t physical, std::uint32_t size, std::uint32_t& linear);
    struct Mapping {
        std::uint32_t physical;
        std::uint32_t size;
    };
    const std::vector<Mapping>& Mappings() const { return mappings_; }
    void ClearMappings() { mappings_.clear(); }

    // --- DPMI 0501h-0503h --------------------------------------------------
    // A linear block: [linear, linear + size) is the host memory at host
    // (owned by the DPMI host, which adds and removes its blocks).
    void AddLinearBlock(std::uint32_t linear, std::uint32_t size, std::uint8_t* host);
    void RemoveLinearBlock(std::uint32_t linear);
    int LinearBlockCount() const { return static_cast<int>(blocks_.size()); }

    // --- paging ------------------------------------------------------------
    // While on, linear addresses go through the page directory at the
    // physical address (CR3).
    void SetPaging(bool on, std::uint32_t directory);
    bool Paging() const { return paging_; }

    // Result of a translation: the physical address, or why there is none.
    enum class Outcome { Ok, NotPresent, Unbacked };
    struct Walk {
        Outcome outcome = Outcome::Unbacked;
        std::uint32_t physical = 0;
        std::uint8_t* host = nullptr; // null unless Ok and backed
    };
    // Translates one address (the range [linear, linear + length) must not
    // cross a 4 KB page while paging is on).
    Walk Translate(std::uint32_t linear, std::uint32_t length) const;

    // THE translation: host address of [linear, linear + length); null when
    // some of it is unbacked or not present, or when the pages of the range
    // are not one host area.
    std::uint8_t* ToHost(std::uint32_t linear, std::uint32_t length = 1) const;

    // An access of the running program to [linear, linear + length) (inside
    // one page): a page that is not present raises a page fault, delivered
    // through the processor's gate 14, and the access is tried again; memory
    // that nothing backs is a general protection fault (the program ends).
    std::uint8_t* Access(std::uint32_t linear, std::uint32_t length, bool write);

    // Power-on: no apertures, no mappings, paging off, no extended memory.
    // (Linear blocks belong to the DPMI host, whose Reset removes them.)
    void Reset();

private:
    LinearMemory() = default;
    std::uint8_t* Direct(std::uint32_t linear, std::uint32_t length) const;
    bool InMapping(std::uint32_t linear, std::uint32_t length) const;
    std::uint8_t* InLinearBlock(std::uint32_t linear, std::uint32_t length) const;
    std::uint32_t ReadPhysical32(std::uint32_t physical) const;

    struct Aperture {
        std::uint32_t physical;
        std::uint32_t size;
        std::uint8_t* host;
    };
    std::vector<Aperture> apertures_;
    std::vector<Mapping> mappings_;
    std::vector<Aperture> blocks_; // linear blocks: physical stands for the linear address
    std::unique_ptr<std::uint8_t[]> extended_;
    bool paging_ = false;
    std::uint32_t directory_ = 0;
};

} // namespace platform
