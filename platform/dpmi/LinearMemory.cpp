/*
 * Turns emulated physical and linear addresses into host pointers for the machine. A physical
 * range is looked up in conventional memory, then in extended memory while it is enabled, then in
 * the device apertures. A linear range without paging goes through Direct: conventional memory at
 * the same number, 0800h mappings and linear blocks. With paging, Translate reads the directory
 * and table entries from emulated physical memory. ToHost checks a range page by page, and Access
 * raises page faults through the processor until the page is present. Reset leaves linear blocks
 * in place, since the DPMI host removes them.
 */
#include "platform/dpmi/LinearMemory.h"

#include "platform/dpmi/ConventionalMemory.h"
#include "platform/machine/LittleEndian.h"
#include "platform/dpmi/Processor.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

constexpr std::uint32_t kPresent = 1;
constexpr std::uint32_t kWritable = 2;
constexpr std::uint32_t kUser = 4;
constexpr std::uint32_t kFrameMask = 0xFFFFF000u;

// Containment without forming at + length, which could wrap: start 1000h, size 100h, at 10F0h,
// length 20h gives an offset of F0h, within the size, but 20h exceeds the 10h left, so the result
// is false.
bool Inside(std::uint32_t start, std::uint32_t size, std::uint32_t at, std::uint32_t length)
{
    return at >= start && at - start <= size && length <= size - (at - start);
}

} // namespace

LinearMemory& LinearMemory::Instance()
{
    static LinearMemory memory;
    return memory;
}

void LinearMemory::AddAperture(std::uint32_t physical, std::uint32_t size, std::uint8_t* host)
{
    // Only an aperture with the same base is dropped; overlapping apertures at other bases stay,
    // and the earlier one wins in PhysicalToHost.
    apertures_.erase(std::remove_if(apertures_.begin(), apertures_.end(),
                                    [physical](const Aperture& a) { return a.physical == physical; }),
                     apertures_.end());
    apertures_.push_back(Aperture{physical, size, host});
}

void LinearMemory::RemoveApertures()
{
    apertures_.clear();
}

void LinearMemory::EnableExtendedMemory(bool on)
{
    // The trailing () value-initialises, so extended memory starts zeroed each time it is switched
    // on.
    if (on)
        extended_.reset(new std::uint8_t[ExtendedSize]());
    else
        extended_.reset();
}

std::uint8_t* LinearMemory::PhysicalToHost(std::uint32_t physical, std::uint32_t length)
{
    // The first memory that holds the whole range wins; a range that straddles two memories gives
    // null.
    if (Inside(0, ConventionalMemory::Size, physical, length))
        return ConventionalMemory::Instance().HostPointer(physical, length);
    if (extended_ && Inside(ExtendedBase, ExtendedSize, physical, length))
        return extended_.get() + (physical - ExtendedBase);
    for (const Aperture& a : apertures_)
        if (Inside(a.physical, a.size, physical, length))
            return a.host + (physical - a.physical);
    return nullptr;
}

bool LinearMemory::MapPhysical(std::uint32_t physical, std::uint32_t size, std::uint32_t& linear)
{
    // Each successful call appends an entry, even for a range already mapped.
    if (size == 0 || PhysicalToHost(physical, size) == nullptr)
        return false;
    mappings_.push_back(Mapping{physical, size});
    linear = physical;
    return true;
}

bool LinearMemory::InMapping(std::uint32_t linear, std::uint32_t length) const
{
    for (const Mapping& m : mappings_)
        if (Inside(m.physical, m.size, linear, length))
            return true;
    return false;
}

void LinearMemory::AddLinearBlock(std::uint32_t linear, std::uint32_t size, std::uint8_t* host)
{
    blocks_.push_back(Aperture{linear, size, host});
}

void LinearMemory::RemoveLinearBlock(std::uint32_t linear)
{
    blocks_.erase(std::remove_if(blocks_.begin(), blocks_.end(),
                                 [linear](const Aperture& b) { return b.physical == linear; }),
                  blocks_.end());
}

std::uint8_t* LinearMemory::InLinearBlock(std::uint32_t linear, std::uint32_t length) const
{
    for (const Aperture& b : blocks_)
        if (Inside(b.physical, b.size, linear, length))
            return b.host + (linear - b.physical);
    return nullptr;
}

std::uint8_t* LinearMemory::Direct(std::uint32_t linear, std::uint32_t length) const
{
    // Without paging: conventional memory is identity-mapped; above it only
    // what 0800h mapped exists.
    auto* self = const_cast<LinearMemory*>(this);
    if (Inside(0, ConventionalMemory::Size, linear, length))
        return ConventionalMemory::Instance().HostPointer(linear, length);
    if (InMapping(linear, length))
        return self->PhysicalToHost(linear, length);
    return InLinearBlock(linear, length);
}

void LinearMemory::SetPaging(bool on, std::uint32_t directory)
{
    paging_ = on;
    directory_ = directory & kFrameMask;
}

std::uint32_t LinearMemory::ReadPhysical32(std::uint32_t physical) const
{
    const std::uint8_t* p = const_cast<LinearMemory*>(this)->PhysicalToHost(physical, 4);
    if (p == nullptr)
        return 0; // a table in memory that nothing backs reads as not present
    return Get32(p);
}

LinearMemory::Walk LinearMemory::Translate(std::uint32_t linear, std::uint32_t length) const
{
    Walk walk;
    if (!paging_) {
        walk.host = Direct(linear, length);
        walk.outcome = walk.host ? Outcome::Ok : Outcome::Unbacked;
        walk.physical = linear;
        return walk;
    }
    // Bits 22-31 index the directory: linear 10000000h gives index 40h, read from directory_ +
    // 100h.
    const std::uint32_t pde = ReadPhysical32(directory_ + (linear >> 22) * 4);
    if ((pde & kPresent) == 0) {
        // 0800h mappings and linear blocks lie outside the tables, so they are reached only where
        // the directory entry is absent.
        if (InMapping(linear, length) || InLinearBlock(linear, length) != nullptr) {
            walk.host = Direct(linear, length);
            walk.physical = linear;
            walk.outcome = walk.host ? Outcome::Ok : Outcome::Unbacked;
        } else {
            walk.outcome = Outcome::NotPresent;
        }
        return walk;
    }
    // Bits 12-21 index the table: linear 00401234h gives index 1, read from the table frame + 4.
    const std::uint32_t pte = ReadPhysical32((pde & kFrameMask) + ((linear >> 12) & 0x3FF) * 4);
    if ((pte & kPresent) == 0) {
        walk.outcome = Outcome::NotPresent;
        return walk;
    }
    // The frame from the table entry plus the low 12 bits of the linear address.
    walk.physical = (pte & kFrameMask) | (linear & 0xFFF);
    walk.host = const_cast<LinearMemory*>(this)->PhysicalToHost(walk.physical, length);
    walk.outcome = walk.host ? Outcome::Ok : Outcome::Unbacked;
    return walk;
}

std::uint8_t* LinearMemory::ToHost(std::uint32_t linear, std::uint32_t length) const
{
    // A zero-length request still needs its first byte backed.
    if (length == 0)
        length = 1;
    // Rejects a range past 4 GB: linear FFFFF000h with length 2000h gives 1FFFh > FFFh, so null.
    if (length - 1 > 0xFFFFFFFFu - linear)
        return nullptr;
    if (!paging_)
        return Direct(linear, length);
    // Page by page; the pages must follow each other in one host area.
    std::uint8_t* first = nullptr;
    std::uint32_t at = linear;
    std::uint32_t left = length;
    while (left > 0) {
        // Bytes left in the current page: at 1FF0h with 100h left takes 10h, then the next page
        // starts at 2000h.
        const std::uint32_t inPage = std::min(left, PageSize - (at & (PageSize - 1)));
        const Walk walk = Translate(at, inPage);
        if (walk.outcome != Outcome::Ok)
            return nullptr;
        if (first == nullptr)
            first = walk.host;
        else if (walk.host != first + (at - linear))
            return nullptr;
        at += inPage;
        left -= inPage;
    }
    return first;
}

std::uint8_t* LinearMemory::Access(std::uint32_t linear, std::uint32_t length, bool write)
{
    Processor& cpu = Processor::Instance();
    // A handler that does not make the page present gets a few chances;
    // then the machine gives up as the processor would with a double fault.
    for (int attempt = 0; attempt < 4; ++attempt) {
        const Walk walk = Translate(linear, length);
        if (walk.outcome == Outcome::Ok)
            return walk.host;
        // Without paging nothing can become present, so both cases end the program at once.
        if (walk.outcome == Outcome::Unbacked || !paging_)
            cpu.GeneralProtectionFault("access to linear memory that nothing backs", linear);
        // Bit 0 is clear for a page that is not present; bit 1 marks a write and bit 2 a user-mode
        // access.
        const std::uint32_t error = (write ? kWritable : 0) | kUser;
        cpu.PageFault(linear, error, cpu.Segments().cs);
    }
    cpu.Fatal("the page fault handler did not make the page present", linear);
}

void LinearMemory::Reset()
{
    // blocks_ is not cleared here; its entries point into memory the DPMI host owns.
    apertures_.clear();
    mappings_.clear();
    extended_.reset();
    paging_ = false;
    directory_ = 0;
}

} // namespace platform
