// The virtual linear frame buffer: for banked modes, video memory seen as one
// linear 4 MB window at F0000000h. The window's pages are backed by the
// card's 64 KB bank window; one 64 KB slot is present at a time, and the
// page-fault handler pages in the slot that was touched, pages out the
// previous one and switches the card's bank to the slot's number. Drawing
// code writes to F0000000h + offset (through the flat selector) as if video
// memory were linear.
//
// It edits the page tables and the page-fault gate directly, so it works
// only where the program can reach them: under the DOS extender with page
// access and no DPMI host owning paging, or at privilege level 0 with paging
// on (on this machine: the processor's paging models, platform/dpmi/Processor.h).
// Neither program uses it; the VESA layer's second mode-set path does.
//
// The page tables are reached through the flat selector (base 0, limit 4 GB)
// and a page-table window: one 4 KB page of conventional memory whose own
// page-table entry is rewritten to show any page table. A page table the
// window needs is taken from DOS memory (on this machine the run-time
// allocator's memory has no emulated physical address).
//
// GetVirtualLfb refuses a window granularity other than 64 KB: with 4 KB
// granularity every page would map the window's first 4 KB and the fault
// handler would only pass faults on, so the window it returned could not be
// drawn into; the second mode-set path then keeps banked access.
#pragma once

#include "platform/dpmi/Processor.h"

#include <cstdint>

constexpr std::uint32_t VirtualLfbBase = 0xF0000000u;
constexpr std::uint32_t VirtualLfbSize = 0x00400000u;
constexpr int VirtualLfbMaxStub = 100;

// F0000000h when the window is installed already; 0 when the stub is longer
// than 100 bytes, under a DPMI host, for a granularity other than 64 KB, or
// when the page tables cannot be reached; otherwise installs the window and
// returns F0000000h.
std::uint32_t GetVirtualLfb(std::uint32_t physicalWindow, int granularityKb, int stubLength,
                            const std::uint8_t* stub);
// When installed and no DPMI host owns paging: the previous page-fault gate
// and the saved page directory come back; the installed flag is cleared.
void RemoveVirtualLfb();
// Makes the flat selector once; 0 under a DPMI host or when the page tables
// cannot be opened, else 1 (the directory is restored as it was).
int VirtualLfbPossible();
// INT 31h AX=0FF00h: 1 when it succeeds and reports EDI bit 3; once 1, not
// asked again.
int UnderDpmiHost();

// Page-table tools. OpenPageTables returns 0, or -1 on failure.
int OpenPageTables();
void RestorePageDirectory();
void MapPageTableWindow(std::uint32_t physicalPageTable);
// The physical address of a linear one; 0xFFFFFFFF when its directory entry
// is not present.
std::uint32_t PhysicalOfLinear(std::uint32_t linear);
// 0, or -1 when no memory is left.
int CreatePageTable(int directoryIndex);
int MapPages(std::uint32_t physical, std::uint32_t linear, int count, std::uint32_t flags);
void HookPageFault(int granularityKb);
void UnhookPageFault();
void SetBankSwitchStub(int length, const std::uint8_t* code);

// The page-fault handler (gate 14 while installed).
void VirtualLfbFaultHandler(platform::ExceptionFrame& frame);

bool VirtualLfbInstalled();
std::uint16_t VirtualLfbFlatSelector();
// Linear address of the present slot's first page-table entry (in the
// page-table window); 0 before the first fault.
std::uint32_t VirtualLfbPresentSlotEntries();

// Back to program start (the machine's reset runs it): nothing installed,
// nothing allocated.
void ResetVirtualLfb();
