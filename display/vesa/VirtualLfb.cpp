/*
 * Builds a virtual linear frame buffer for banked modes by mapping 64 slots of 64 KB at
 * VirtualLfbBase onto the same physical bank window, with every page marked not present. Touching
 * a slot raises a page fault. The handler makes that slot's pages present, takes presence from the
 * previous slot and runs the bank-switch stub, so only one slot is live at a time. All page-table
 * edits go through one DOS-memory page (the table window), whose own entry is rewritten to show
 * whichever page table is needed. OpenPageTables must run before any mapping, and RemoveVirtualLfb
 * undoes the hook and the directory.
 */
#include "display/vesa/VirtualLfb.h"

#include "display/vesa/DosPrimitives.h"
#include "display/vesa/DpmiServices.h"
#include "platform/machine/ProgramData.h"

#include <array>
#include <cstring>

namespace {

constexpr std::uint32_t kPresent = 1;
// Keeps the 4 KB frame of an address or entry and drops its flag bits.
constexpr std::uint32_t kFrame = 0xFFFFF000u;
constexpr int kSlots = 64;
constexpr int kPagesPerSlot = 16;
// 64 slots of 64 KB span 4 MB, and each slot is 16 pages of 4 KB.
constexpr std::uint32_t kSlotSize = 0x10000;

struct PagedWindow {
    // The page-table window and the entry that maps it.
    std::uint32_t tableWindow = 0;
    // Linear address of the page-table entry that maps tableWindow; rewriting it retargets the
    // window.
    std::uint32_t windowEntry = 0;
    std::uint16_t windowBlock = 0;
    // The page directory and its saved copy.
    std::uint32_t directory = 0;
    // Directory as OpenPageTables found it; RestorePageDirectory writes it back.
    std::array<std::uint32_t, 1024> savedDirectory{};
    bool extender = false;
    std::uint32_t extenderTables = 0;
    // An address inside tableWindow, so it is only meaningful while the window shows that slot's
    // table.
    std::uint32_t previousSlot = 0; // first entry of the present slot, 0: none
    // The vector-14 gate in place before HookPageFault; faults that are not ours go to it.
    platform::Gate previousGate;
    std::uint16_t codeSelector = 0;
    // Allocated once with arguments 0 and 0xFFFFFFFF; every directory and table access goes
    // through it.
    std::uint16_t flat = 0;
    bool installed = false;
    std::array<std::uint8_t, VirtualLfbMaxStub + 1> stub{};
    // Only a positive answer is cached, so a negative one is asked again on each call.
    int underDpmi = 0;
};

PagedWindow paged;
// Its blocks, selectors and page tables were the machine's.
[[maybe_unused]] const bool pagedReset = platform::RegisterProgramData(&ResetVirtualLfb);

void Flush()
{
    // Reloading CR3 drops cached translations, so entries just written take effect.
    platform::Processor::Instance().ReloadCr3();
}

std::uint32_t DirectoryEntry(int index)
{
    // Entries are 4 bytes, read from the current directory through the flat selector.
    return FarPeekDword(paged.flat, paged.directory + static_cast<std::uint32_t>(index) * 4);
}

void PassOn(platform::ExceptionFrame& frame)
{
    if (paged.previousGate.routine != nullptr)
        paged.previousGate.routine(frame);
}

int InstallVirtualLfb(std::uint32_t physicalWindow, int granularityKb, int stubLength, const std::uint8_t* stub)
{
    if (OpenPageTables() != 0)
        return 0;
    // Every 64 KB slot aliases the same physical window with flags 2 (writable, not present), so
    // the first touch of any slot faults.
    if (granularityKb == 64) {
        for (int slot = 0; slot < kSlots; ++slot)
            if (MapPages(physicalWindow, VirtualLfbBase + static_cast<std::uint32_t>(slot) * kSlotSize, kPagesPerSlot,
                         2) != 0)
                return 0;
    } else {
        for (int page = 0; page < kSlots * kPagesPerSlot; ++page)
            if (MapPages(physicalWindow, VirtualLfbBase + static_cast<std::uint32_t>(page) * 4096, 1, 2) != 0)
                return 0;
    }
    // The hook goes in only after all pages are mapped, so no fault reaches VirtualLfbFaultHandler
    // before the slots exist.
    HookPageFault(granularityKb);
    SetBankSwitchStub(stubLength, stub);
    // No slot is present yet, so the first fault has nothing to unmark.
    paged.previousSlot = 0;
    paged.installed = true;
    return 1;
}

} // namespace

int UnderDpmiHost()
{
    if (paged.underDpmi)
        return 1;
    InterruptRegisters in;
    InterruptResult out;
    in.eax = 0xFF00;
    // The host counts as present when the answer's EDI has bit 3 set.
    if (DpmiCallInterrupt(0x31, in, out) && (out.edi & 8))
        paged.underDpmi = 1;
    return paged.underDpmi;
}

int OpenPageTables()
{
    platform::Processor& cpu = platform::Processor::Instance();
    if (paged.flat == 0)
        paged.flat = DpmiAllocSelector(0, 0xFFFFFFFFu);
    InterruptRegisters in;
    InterruptResult out;
    in.eax = 0xFFF9;
    paged.extender = false;
    // Matching ECX and EDX signatures mean the extender owns the tables and reports the directory
    // in ESI and its tables in EDI.
    if (DpmiCallInterrupt(0x31, in, out) && out.ecx == platform::Processor::CausewayEcx &&
        out.edx == platform::Processor::CausewayEdx) {
        paged.extender = true;
        paged.directory = out.esi;
        paged.extenderTables = out.edi;
        InterruptRegisters info;
        InterruptResult system;
        info.eax = 0xFF00;
        if (DpmiCallInterrupt(0x31, info, system) && ((system.edi >> 2) & 3) == 2)
            return -1; // a DPMI host owns paging
    } else {
        // Without the extender, tables are edited directly, which needs ring 0 and CR0's paging
        // bit.
        if (cpu.PrivilegeLevel() != 0 || (cpu.Cr0() & 0x80000000u) == 0)
            return -1;
        paged.directory = cpu.Cr3() & kFrame;
    }
    for (int i = 0; i < 1024; ++i)
        paged.savedDirectory[static_cast<std::size_t>(i)] = DirectoryEntry(i);
    if (paged.tableWindow == 0) {
        std::uint16_t selector = 0, segment = 0;
        // 8 KB always contains one whole aligned page; for example, segment 0x1234 gives 0x12340,
        // rounded up to 0x13000, which still lies below the block's end at 0x14340.
        if (!DpmiAllocDosMemory(0x200 * 16, selector, segment))
            return -1;
        paged.windowBlock = selector;
        paged.tableWindow = (static_cast<std::uint32_t>(segment) * 16 + 0xFFF) & kFrame;
    }
    const std::uint32_t index = (paged.tableWindow >> 12) * 4;
    // The window page lies in low memory, so its entry sits in the table of directory entry 0 (or
    // in the extender's tables).
    paged.windowEntry = paged.extender ? paged.extenderTables + index : (DirectoryEntry(0) & kFrame) + index;
    return 0;
}

void RestorePageDirectory()
{
    for (int i = 0; i < 1024; ++i)
        FarPokeDword(paged.flat, paged.directory + static_cast<std::uint32_t>(i) * 4,
                     paged.savedDirectory[static_cast<std::size_t>(i)]);
    Flush();
}

void MapPageTableWindow(std::uint32_t physicalPageTable)
{
    // Flags 7 make the window page present, writable and user-accessible.
    FarPokeDword(paged.flat, paged.windowEntry, (physicalPageTable & kFrame) | 7);
    Flush();
}

std::uint32_t PhysicalOfLinear(std::uint32_t linear)
{
    const std::uint32_t pde = DirectoryEntry(static_cast<int>(linear >> 22));
    // A missing directory entry yields 0xFFFFFFFF; the page-table entry itself is not checked for
    // presence.
    if ((pde & kPresent) == 0)
        return 0xFFFFFFFFu;
    MapPageTableWindow(pde & kFrame);
    const std::uint32_t pte = FarPeekDword(paged.flat, paged.tableWindow + ((linear >> 12) & 0x3FF) * 4);
    return (pte & kFrame) | (linear & 0xFFF);
}

int CreatePageTable(int directoryIndex)
{
    std::uint16_t selector = 0, segment = 0;
    if (!DpmiAllocDosMemory(8192, selector, segment))
        return -1;
    // Rounded up to a page boundary like the table window; the page is zeroed before linking, so
    // the new table maps nothing.
    const std::uint32_t table = (static_cast<std::uint32_t>(segment) * 16 + 0xFFF) & kFrame;
    for (std::uint32_t i = 0; i < 4096; i += 4)
        FarPokeDword(paged.flat, table + i, 0);
    const std::uint32_t physical = PhysicalOfLinear(table);
    FarPokeDword(paged.flat, paged.directory + static_cast<std::uint32_t>(directoryIndex) * 4, (physical & kFrame) | 7);
    Flush();
    return 0;
}

int MapPages(std::uint32_t physical, std::uint32_t linear, int count, std::uint32_t flags)
{
    physical &= kFrame;
    linear &= kFrame;
    // The user bit is always set, and only flag bits 0 and 1 pass, so flags 2 maps writable pages
    // that are not present.
    const std::uint32_t pageFlags = (flags & 3) | 4;
    const std::uint32_t last = linear + static_cast<std::uint32_t>(count - 1) * 4096;
    // Creates a table for every directory index the range touches before any entry is written.
    for (std::uint32_t index = linear >> 22; index <= last >> 22; ++index)
        if ((DirectoryEntry(static_cast<int>(index)) & kPresent) == 0 && CreatePageTable(static_cast<int>(index)) != 0)
            return -1;
    std::uint32_t mappedTable = 0xFFFFFFFFu;
    for (int i = 0; i < count; ++i) {
        const std::uint32_t at = linear + static_cast<std::uint32_t>(i) * 4096;
        const std::uint32_t table = DirectoryEntry(static_cast<int>(at >> 22)) & kFrame;
        // The window is retargeted only when the next page lives in another table.
        if (table != mappedTable) {
            MapPageTableWindow(table);
            mappedTable = table;
        }
        FarPokeDword(paged.flat, paged.tableWindow + ((at >> 12) & 0x3FF) * 4,
                     (physical + static_cast<std::uint32_t>(i) * 4096) | pageFlags);
    }
    Flush();
    return 0;
}

void HookPageFault(int granularityKb)
{
    platform::Processor& cpu = platform::Processor::Instance();
    SegmentRegisters segments;
    ReadSegmentRegisters(segments);
    paged.codeSelector = segments.cs;
    paged.previousGate = cpu.GetGate(14);
    // Granularity 4 installs PassOn, which only forwards faults, so no bank switching happens on
    // fault.
    cpu.SetGate(14, platform::Gate{granularityKb == 4 ? PassOn : VirtualLfbFaultHandler, segments.cs});
}

void UnhookPageFault()
{
    platform::Processor::Instance().SetGate(14, paged.previousGate);
}

void SetBankSwitchStub(int length, const std::uint8_t* code)
{
    paged.stub.fill(0);
    std::memcpy(paged.stub.data(), code, static_cast<std::size_t>(length));
    // The appended RET lets CallCode call the stub; stub has one byte beyond VirtualLfbMaxStub for
    // it.
    paged.stub[static_cast<std::size_t>(length)] = 0xC3; // RET
}

void VirtualLfbFaultHandler(platform::ExceptionFrame& frame)
{
    platform::Processor& cpu = platform::Processor::Instance();
    const std::uint32_t address = cpu.Cr2();
    // Faults from another code selector or outside the virtual buffer go to the previous handler.
    if (frame.codeSelector != paged.codeSelector || address < VirtualLfbBase ||
        address - VirtualLfbBase >= VirtualLfbSize) {
        PassOn(frame);
        return;
    }
    // The fault address rounded down to its 64 KB slot; for example, 0x1230ABCD gives 0x12300000.
    const std::uint32_t slot = address & 0xFFFF0000u;
    LoadDataSelector();
    // The window shows the slot's page table.
    FarPokeDword(paged.flat, paged.windowEntry, DirectoryEntry(static_cast<int>(slot >> 22)) | 7);
    Flush();
    const std::uint32_t entries = paged.tableWindow + ((slot >> 12) & 0x3FF) * 4;
    for (std::uint32_t i = 0; i < kPagesPerSlot; ++i)
        FarPokeDword(paged.flat, entries + 4 * i, FarPeekDword(paged.flat, entries + 4 * i) | kPresent);
    // The previous slot loses presence only after the new one gains it, so the next touch of the
    // old slot faults again.
    const std::uint32_t previous = paged.previousSlot;
    paged.previousSlot = entries;
    if (previous != 0 && previous != entries)
        for (std::uint32_t i = 0; i < kPagesPerSlot; ++i)
            FarPokeDword(paged.flat, previous + 4 * i, FarPeekDword(paged.flat, previous + 4 * i) & ~kPresent);
    Flush();
    platform::DpmiRegisters regs;
    // The bank passed to the stub is bits 16 to 23 of the fault address, so 0x1230ABCD selects
    // 0x30.
    regs.eax = (address >> 16) & 0xFF;
    cpu.CallCode(paged.stub.data(), regs);
}

std::uint32_t GetVirtualLfb(std::uint32_t physicalWindow, int granularityKb, int stubLength,
                            const std::uint8_t* stub)
{
    // Once installed, the arguments are ignored and the same base is returned.
    if (paged.installed)
        return VirtualLfbBase;
    if (stubLength < 0 || stubLength > VirtualLfbMaxStub || stub == nullptr)
        return 0;
    if (UnderDpmiHost())
        return 0;
    // Only 64 KB granularity is accepted; any other value returns 0.
    if (granularityKb != 64)
        return 0;
    if (!InstallVirtualLfb(physicalWindow, granularityKb, stubLength, stub))
        return 0;
    return VirtualLfbBase;
}

void RemoveVirtualLfb()
{
    // Under a DPMI host nothing was hooked, so only the flag is cleared.
    if (paged.installed && !UnderDpmiHost()) {
        UnhookPageFault();
        RestorePageDirectory();
    }
    paged.installed = false;
}

int VirtualLfbPossible()
{
    if (paged.flat == 0)
        paged.flat = DpmiAllocSelector(0, 0xFFFFFFFFu);
    if (UnderDpmiHost() || OpenPageTables() != 0)
        return 0;
    // OpenPageTables only read and saved the directory, so writing the saved copy back leaves
    // paging as it was.
    RestorePageDirectory();
    return 1;
}

bool VirtualLfbInstalled()
{
    return paged.installed;
}

std::uint16_t VirtualLfbFlatSelector()
{
    return paged.flat;
}

std::uint32_t VirtualLfbPresentSlotEntries()
{
    return paged.previousSlot;
}

void ResetVirtualLfb()
{
    // Drops every selector, block and saved entry without freeing them.
    paged = PagedWindow{};
}
