/*
 * Runs the game's keyboard interrupt handler and the plain functions around it, with the Keyboard
 * singleton on top choosing between the handler's ring and DOS console input. Four translation
 * tables are built at compile time and indexed by table number, then key code. The handler, the
 * plain functions and the Keyboard methods share one HandlerData block, which is locked in memory
 * together with the handler's code. The constructor locks. Install saves vector 9 and points it at
 * KeyboardInterrupt, and Remove restores it. The destructor removes the handler before unlocking.
 */
#include "base/devices/Keyboard.h"

#include "base/memory/MemoryManager.h"
#include "platform/dpmi/ConventionalMemory.h"
#include "platform/machine/Cpu.h"
#include "platform/machine/Machine.h"

#include <array>
#include <memory>

namespace {

constexpr std::uint16_t kDataPort = 0x60;
constexpr std::uint8_t kAck = 0xFA;
constexpr std::uint32_t kBiosLedFlags = 0x497; // 0040:0097h

// --- translation tables -------------------------------------------------------

using Table = std::array<std::uint16_t, Keyboard::TableEntries>;

// One makes a one-byte entry with a zero high byte. Two puts the first queued byte low and the
// second high: Two(0xE0, 0x48) is 48E0h, which the handler queues as E0h, then 48h.
constexpr std::uint16_t One(int c) { return static_cast<std::uint16_t>(c & 0xFF); }
constexpr std::uint16_t Two(int low, int high) { return static_cast<std::uint16_t>((low & 0xFF) | ((high & 0xFF) << 8)); }

// Fills one entry per character, starting at first, until the terminator; twelve characters at 02h
// fill 02h-0Dh.
constexpr void Chars(Table& t, int first, const char* chars)
{
    for (int i = 0; chars[i] != '\0'; ++i)
        t[first + i] = One(static_cast<unsigned char>(chars[i]));
}

// The modifier entries: F0h and the modifier number.
constexpr void Modifiers(Table& t, bool keypadSigns)
{
    t[0x1D] = Two(0xF0, 1);
    t[0x5A] = Two(0xF0, 2);
    t[0x2A] = Two(0xF0, 3);
    t[0x36] = Two(0xF0, 4);
    t[0x38] = Two(0xF0, 5);
    t[0x5C] = Two(0xF0, 6);
    t[0x3A] = Two(0xF0, 7);
    t[0x45] = Two(0xF0, 8);
    t[0x46] = Two(0xF0, 9);
    // Only the shift table passes false: its keypad characters at 4Ah and 4Eh are written before
    // this call and must not be replaced by modifier entries.
    if (keypadSigns) {
        t[0x4A] = Two(0xF0, 10);
        t[0x4E] = Two(0xF0, 11);
    }
}

// The prefixed cursor keys 5Dh-66h: E0h and the given codes.
constexpr void Cursor(Table& t, const std::array<int, 10>& codes)
{
    // Ten entries, 5Dh through 66h, the last prefixed key codes.
    for (int i = 0; i < 10; ++i)
        t[0x5D + i] = Two(0xE0, codes[i]);
}

// Shared by the base and shift tables, so their prefixed cursor keys queue E0h and the same second
// byte as the matching keypad entries at 47h-53h.
constexpr std::array<int, 10> kCursorScan = {0x47, 0x48, 0x49, 0x4B, 0x4D, 0x4F, 0x50, 0x51, 0x52, 0x53};

constexpr Table MakeBase()
{
    // Entries left zero queue nothing, because the handler skips an entry of 0.
    Table t{};
    Chars(t, 0x02, "1234567890-=");
    Chars(t, 0x10, "qwertyuiop[]");
    Chars(t, 0x1E, "asdfghjkl;'`");
    Chars(t, 0x2B, "\\zxcvbnm,./");
    t[0x37] = One('*');
    t[0x39] = One(' ');
    t[0x01] = One(0x1B);
    t[0x0E] = One(0x08);
    t[0x0F] = One(0x09);
    t[0x1C] = One(0x0D);
    // Each of the codes 3Bh-44h queues 00h, then its own code.
    for (int k = 0x3B; k <= 0x44; ++k)
        t[k] = Two(0x00, k);
    for (int k : {0x47, 0x48, 0x49, 0x4B, 0x4C, 0x4D, 0x4F, 0x50, 0x51, 0x52, 0x53})
        t[k] = Two(0x00, k);
    Modifiers(t, true);
    t[0x57] = Two(0xE0, 0x85);
    t[0x58] = Two(0xE0, 0x86);
    t[0x59] = Two(0xE0, 0x0D);
    t[0x5B] = Two(0xE0, 0x2F);
    Cursor(t, kCursorScan);
    return t;
}

constexpr Table MakeShift()
{
    Table t{};
    t[0x01] = One(0x1B);
    Chars(t, 0x02, "!@#$%^&*()_+");
    t[0x0E] = One(0x08);
    Chars(t, 0x10, "QWERTYUIOP{}");
    t[0x1C] = One(0x0D);
    Chars(t, 0x1E, "ASDFGHJKL:\"~");
    t[0x2B] = One('|');
    Chars(t, 0x2C, "ZXCVBNM<>?");
    t[0x37] = One('*');
    t[0x39] = One(' ');
    // Thirteen characters fill 47h-53h. Because Modifiers is called below with false, 4Ah and 4Eh
    // keep '-' and '+'.
    Chars(t, 0x47, "789-456+1230.");
    t[0x0F] = Two(0x00, 0x0F);
    for (int i = 0; i < 10; ++i)
        t[0x3B + i] = Two(0x00, 0x54 + i);
    Modifiers(t, false);
    t[0x57] = Two(0xE0, 0x87);
    t[0x58] = Two(0xE0, 0x88);
    t[0x59] = Two(0xE0, 0x0D);
    t[0x5B] = Two(0xE0, 0x3F);
    Cursor(t, kCursorScan);
    return t;
}

constexpr Table MakeControl()
{
    Table t{};
    t[0x01] = One(0x1B);
    t[0x07] = One(0x1E);
    t[0x0C] = One(0x1F);
    t[0x0E] = One(0x7F);
    constexpr int top[10] = {0x11, 0x17, 0x05, 0x12, 0x14, 0x19, 0x15, 0x09, 0x0F, 0x10};
    // Entries 10h-19h take their single byte from top[] in order; middle[] fills 1Eh-26h and
    // bottom[] fills 2Ch-32h the same way.
    for (int i = 0; i < 10; ++i)
        t[0x10 + i] = One(top[i]);
    t[0x1A] = One(0x1B);
    t[0x1B] = One(0x1C);
    t[0x1C] = One(0x0A);
    constexpr int middle[9] = {0x01, 0x13, 0x04, 0x06, 0x07, 0x08, 0x0A, 0x0B, 0x0C};
    for (int i = 0; i < 9; ++i)
        t[0x1E + i] = One(middle[i]);
    t[0x2B] = One(0x1C);
    constexpr int bottom[7] = {0x1A, 0x18, 0x03, 0x16, 0x02, 0x0E, 0x0D};
    for (int i = 0; i < 7; ++i)
        t[0x2C + i] = One(bottom[i]);
    t[0x37] = One(0x10);
    t[0x39] = One(0x20);
    t[0x03] = Two(0x00, 0x03);
    t[0x0F] = Two(0x00, 0x94);
    for (int i = 0; i < 10; ++i)
        t[0x3B + i] = Two(0x00, 0x5E + i);
    t[0x47] = Two(0x00, 0x77);
    t[0x48] = Two(0x00, 0x8D);
    t[0x49] = Two(0x00, 0x84);
    t[0x4B] = Two(0x00, 0x73);
    t[0x4D] = Two(0x00, 0x74);
    constexpr int lower[5] = {0x75, 0x91, 0x76, 0x92, 0x93};
    // Fills 4Fh-53h from lower[]. The Cursor list below repeats the second bytes of 47h-53h, so
    // prefixed and keypad cursor keys differ only in their first byte.
    for (int i = 0; i < 5; ++i)
        t[0x4F + i] = Two(0x00, lower[i]);
    Modifiers(t, true);
    t[0x57] = Two(0xE0, 0x89);
    t[0x58] = Two(0xE0, 0x8A);
    t[0x59] = Two(0xE0, 0xA6);
    t[0x5B] = Two(0xE0, 0x95);
    Cursor(t, {0x77, 0x8D, 0x84, 0x73, 0x74, 0x75, 0x91, 0x76, 0x92, 0x93});
    return t;
}

constexpr Table MakeAlt()
{
    Table t{};
    t[0x01] = Two(0x00, 0x01);
    // Code 02h+i gives 78h+i, so 0Dh gives 83h.
    for (int i = 0; i < 12; ++i)
        t[0x02 + i] = Two(0x00, 0x78 + i);
    t[0x0E] = Two(0x00, 0x0E);
    t[0x0F] = Two(0x00, 0xA5);
    for (int k = 0x10; k <= 0x1B; ++k)
        t[k] = Two(0x00, k);
    for (int k = 0x1E; k <= 0x29; ++k)
        t[k] = Two(0x00, k);
    for (int k = 0x2C; k <= 0x34; ++k)
        t[k] = Two(0x00, k);
    t[0x1C] = Two(0x00, 0x1C);
    t[0x35] = Two(0x00, 0x34);
    t[0x39] = Two(0x00, 0x20);
    for (int i = 0; i < 10; ++i)
        t[0x3B + i] = Two(0x00, 0x68 + i);
    t[0x47] = Two(0x00, 0x97);
    t[0x48] = Two(0x00, 0x98);
    t[0x49] = Two(0x00, 0x99);
    t[0x4B] = Two(0x00, 0x9B);
    t[0x4D] = Two(0x00, 0x9D);
    for (int i = 0; i < 5; ++i)
        t[0x4F + i] = Two(0x00, 0x9F + i);
    Modifiers(t, true);
    t[0x57] = Two(0xE0, 0x8B);
    t[0x58] = Two(0xE0, 0x8C);
    t[0x59] = Two(0xE0, 0xA6);
    t[0x5B] = Two(0xE0, 0xA5);
    Cursor(t, {0x97, 0x98, 0x99, 0x9B, 0x9D, 0x9F, 0xA0, 0xA1, 0xA2, 0xA3});
    return t;
}

// The array index is the table number the handler and KeyTranslation use: 0 base, 1 shift, 2
// control, 3 alt.
constexpr std::array<Table, 4> kTables = {MakeBase(), MakeShift(), MakeControl(), MakeAlt()};

// Second bytes of the prefixed keys; key code = 57h + position.
constexpr std::uint8_t kExtended[16] = {0x57, 0x58, 0x1C, 0x1D, 0x35, 0x38, 0x47, 0x48,
                                        0x49, 0x4B, 0x4D, 0x4F, 0x50, 0x51, 0x52, 0x53};

// --- the handler data block (contiguous, locked as a whole) -------------------

struct HandlerData {
    std::uint8_t leds;
    std::uint8_t typematicDelay;
    std::uint8_t typematicRate;
    // Points into this same block, so any assignment of the block must point it at state again.
    std::uint8_t* stateTable; // published address of `state`
    std::uint8_t state[256];
    // Both indices are 8-bit, so ++ wraps at 256, which matches RingSize without any masking.
    std::uint8_t readIndex;
    std::uint8_t writeIndex;
    std::uint8_t ring[Keyboard::RingSize];
    std::uint8_t mode;
    // Set by a lone E0h byte; the next byte is then looked up in kExtended.
    std::uint8_t e0;
    // Guards the vector change and is kept apart from Keyboard::installed_.
    std::uint8_t installed;
    platform::InterruptRoutine previousHandler;
};

// Reached at interrupt time, so Lock keeps it locked for as long as the Keyboard object lives.
HandlerData data;

void ClearHandlerData()
{
    // Value-initialising zeroes stateTable too, so the next line restores it.
    data = HandlerData{};
    data.stateTable = data.state;
}

struct HandlerDataInit {
    // Runs during static initialisation, so stateTable is valid before anything calls
    // KeyStateTable.
    HandlerDataInit() { ClearHandlerData(); }
} handlerDataInit;

std::unique_ptr<Keyboard>& InstancePointer()
{
    static std::unique_ptr<Keyboard> instance;
    return instance;
}

bool IsModifier(int k)
{
    switch (k) {
    // The nine codes that Modifiers gives F0h entries in every table; 4Ah and 4Eh are not among
    // them, so mode bit 1 does not hold them back.
    case 0x38: case 0x1D: case 0x2A: case 0x36: case 0x3A: case 0x45: case 0x46: case 0x5C: case 0x5A:
        return true;
    default:
        return false;
    }
}

int RoomInRing()
{
    // One slot is always kept free, so equal indices mean empty: write 10 and read 250 give
    // (10-250)&FFh = 16 used and 239 free.
    return 255 - ((data.writeIndex - data.readIndex) & 0xFF);
}

// Sends a byte to the keyboard and waits (boundedly) for its acknowledge.
void SendToKeyboard(std::uint8_t byte)
{
    platform::PortOut8(kDataPort, byte);
    // After AckReadLimit reads without FAh it returns anyway, and no failure is reported.
    for (int i = 0; i < Keyboard::AckReadLimit; ++i)
        if (platform::PortIn8(kDataPort) == kAck)
            return;
}

void SendLeds()
{
    // Both bytes go out while interrupts are off, so the handler cannot run between the command
    // and its data.
    platform::InterruptsOff off;
    SendToKeyboard(0xED);
    SendToKeyboard(data.leds);
}

void SetLedBit(int bit, int on)
{
    // Only bit 0 of on counts: 2 clears the LED.
    if (on & 1)
        data.leds = static_cast<std::uint8_t>(data.leds | (1 << bit));
    else
        data.leds = static_cast<std::uint8_t>(data.leds & ~(1 << bit));
    SendLeds();
}

// DOS console input through INT 21h (the run-time's key routines).
int DosKeyAvailable()
{
    platform::DpmiRegisters regs;
    // AH=0Bh reports in AL whether a console character waits.
    regs.SetAX(0x0B00);
    platform::SoftwareInterrupt(0x21, regs);
    return regs.AL() != 0 ? 1 : 0;
}

int DosGetKey()
{
    platform::DpmiRegisters regs;
    // AH=08h waits for a console character and returns it in AL without echo.
    regs.SetAX(0x0800);
    platform::SoftwareInterrupt(0x21, regs);
    return regs.AL();
}

void DiscardDosKeys()
{
    while (DosKeyAvailable())
        DosGetKey();
}

void Lock(bool lock)
{
    MemoryManager& mm = MemoryManager::Instance();
    // The handler's code is locked as 1024 bytes from its entry address; Unlock must use the same
    // size.
    const void* code = reinterpret_cast<const void*>(&KeyboardInterrupt);
    if (lock) {
        mm.Lock(&data, sizeof data);
        mm.Lock(code, 1024);
    } else {
        mm.Unlock(&data, sizeof data);
        mm.Unlock(code, 1024);
    }
}

} // namespace

// --- the handler ----------------------------------------------------------------

void KeyboardInterrupt(platform::DpmiRegisters&)
{
    const std::uint8_t byte = platform::PortIn8(kDataPort);
    // The low seven bits pick the key, and bit 7 marks a release, so the make and break codes of a
    // key share one state byte.
    int k = byte & 0x7F;
    bool queue = false;
    if (data.e0) {
        data.e0 = 0;
        int position = -1;
        // The match uses the 7-bit code, so a release finds the same position: E0h C8h and E0h 48h
        // both give position 7, key 5Eh.
        for (int i = 0; i < 16; ++i) {
            if (kExtended[i] == k) {
                position = i;
                break;
            }
        }
        // A prefixed byte without a key code of its own (the extra shift
        // codes some keyboards send around the cursor keys) is dropped.
        if (position < 0)
            goto finish;
        k = 0x57 + position;
    } else if (byte == 0xE0) {
        data.e0 = 1;
        goto finish;
    }
    // A release only clears the state bit; nothing is queued.
    if (byte & 0x80) {
        data.state[k] &= static_cast<std::uint8_t>(~1u);
        goto finish;
    }
    // The state bit is set even when the ring is full or a modifier is held back.
    data.state[k] |= 1;
    if (RoomInRing() == 0)
        goto finish;
    if ((data.mode & 2) && IsModifier(k))
        goto finish;
    queue = true;

finish:
    if (queue && k < Keyboard::TableEntries) {
        int table = 0;
        // Alt wins over Control, which wins over Shift. With Shift and Ctrl both down, table 2 is
        // used, and only when mode bit 0 is set.
        if (data.mode & 1) {
            if ((data.state[0x38] | data.state[0x5C]) & 1)
                table = 3;
            else if ((data.state[0x1D] | data.state[0x5A]) & 1)
                table = 2;
            else if ((data.state[0x2A] | data.state[0x36]) & 1)
                table = 1;
        }
        // Shift held and code 1Eh gives entry 0041h: one byte, 'A'.
        const std::uint16_t e = kTables[table][k];
        const std::uint8_t low = static_cast<std::uint8_t>(e);
        const std::uint8_t high = static_cast<std::uint8_t>(e >> 8);
        // A key is queued whole or not at all: with room for only one byte,
        // a lone first byte (00h, E0h or F0h) would be read with the next
        // key's first byte as its second, so the two-byte key is dropped
        // instead of being cut.
        if (e != 0 && RoomInRing() >= (high != 0 ? 2 : 1)) {
            data.ring[data.writeIndex++] = low;
            if (high != 0)
                data.ring[data.writeIndex++] = high;
        }
    }
    // Every path, dropped bytes included, ends by writing 20h to port 20h, the end-of-interrupt to
    // the interrupt controller.
    platform::PortOut8(0x20, 0x20);
}

void InstallKeyboardInterrupt()
{
    // A second install is a no-op, so previousHandler is never overwritten with this handler.
    if (data.installed)
        return;
    platform::DpmiRegisters regs;
    // AH=35h, AL=09h returns the current vector 9 routine, which is kept for
    // RemoveKeyboardInterrupt.
    regs.SetAX(0x3509);
    platform::SoftwareInterrupt(0x21, regs);
    data.previousHandler = regs.routine;
    regs = platform::DpmiRegisters{};
    regs.SetAX(0x2509);
    regs.routine = KeyboardInterrupt;
    platform::SoftwareInterrupt(0x21, regs);
    data.installed = 1;
    // All LEDs off while the game runs.
    SendToKeyboard(0xED);
    SendToKeyboard(0x00);
}

void RemoveKeyboardInterrupt()
{
    if (!data.installed)
        return;
    platform::DpmiRegisters regs;
    regs.SetAX(0x2509);
    regs.routine = data.previousHandler;
    platform::SoftwareInterrupt(0x21, regs);
    data.installed = 0;
    // data.leds is not updated here, so KeyboardLedByte still returns the last value sent.
    std::uint8_t* flags = platform::ConventionalMemory::Instance().HostPointer(kBiosLedFlags);
    SendToKeyboard(0xED);
    SendToKeyboard(static_cast<std::uint8_t>(*flags & 7));
}

int KeysWaiting()
{
    platform::Machine::Instance().Poll();
    // Write 3 and read 250 give (3-250)&FFh = 9 bytes waiting.
    return (data.writeIndex - data.readIndex) & 0xFF;
}

void DiscardKeys()
{
    // Empties the ring only; the key-state table keeps the keys that are down.
    data.readIndex = data.writeIndex;
}

int TakeKey()
{
    if (KeysWaiting() == 0)
        return -1;
    return data.ring[data.readIndex++];
}

int PushKey(std::uint8_t byte)
{
    // The handler also advances writeIndex, so interrupts stay off while the byte is stored.
    platform::InterruptsOff off;
    if (RoomInRing() == 0)
        return -1;
    data.ring[data.writeIndex++] = byte;
    return 0;
}

int GetKeyboardMode()
{
    return data.mode;
}

void SetKeyboardMode(int mode)
{
    // Only two bits are kept: 5 becomes 1.
    data.mode = static_cast<std::uint8_t>(mode & 3);
}

void SetNumLockLed(int on)
{
    SetLedBit(1, on);
}

void SetCapsLockLed(int on)
{
    SetLedBit(2, on);
}

void SetScrollLockLed(int on)
{
    SetLedBit(0, on);
}

void SetTypematicRate(int delay, int rate)
{
    // Delay 1 and rate 0Ch are sent as (1<<5)|0Ch = 2Ch after the command F3h.
    data.typematicDelay = static_cast<std::uint8_t>(delay & 3);
    data.typematicRate = static_cast<std::uint8_t>(rate & 0x1F);
    platform::InterruptsOff off;
    SendToKeyboard(0xF3);
    SendToKeyboard(static_cast<std::uint8_t>((data.typematicDelay << 5) | data.typematicRate));
}

const std::uint8_t* KeyStateTable()
{
    platform::Machine::Instance().Poll();
    return data.stateTable;
}

std::uint8_t KeyboardLedByte()
{
    return data.leds;
}

std::uint16_t KeyTranslation(int table, int code)
{
    // A code out of range returns 0, the same value as an empty entry.
    if (table < 0 || table > 3 || code < 0 || code >= Keyboard::TableEntries)
        return 0;
    return kTables[table][code];
}

void ResetKeyboardHandlerData()
{
    ClearHandlerData();
}

// --- the Keyboard object -------------------------------------------------------

Keyboard& Keyboard::Instance()
{
    // The first use creates the instance, which locks the handler data.
    if (!InstancePointer())
        CreateInstance();
    return *InstancePointer();
}

void Keyboard::CreateInstance()
{
    if (!InstancePointer())
        InstancePointer() = std::make_unique<Keyboard>();
}

void Keyboard::DestroyInstance()
{
    // Resetting runs the destructor, which removes the handler if it is installed.
    InstancePointer().reset();
}

bool Keyboard::Exists()
{
    return InstancePointer() != nullptr;
}

Keyboard::Keyboard()
{
    installed_ = 0;
    // The lock lasts until the destructor's Lock(false).
    Lock(true);
}

Keyboard::~Keyboard()
{
    // Vector 9 is restored before the handler's memory is unlocked.
    if (installed_)
        Remove();
    DiscardDosKeys();
    Lock(false);
}

void Keyboard::Install(int)
{
    if (installed_)
        return;
    // Keys typed before the handler takes over are dropped rather than left in the DOS buffer.
    DiscardDosKeys();
    installed_ = 1;
    InstallKeyboardInterrupt();
    // Mode 0 uses the base table only and queues modifier keys.
    SetKeyboardMode(0);
}

void Keyboard::Remove()
{
    if (!installed_)
        return;
    installed_ = 0;
    RemoveKeyboardInterrupt();
}

int Keyboard::KeyAvailable()
{
    if (installed_)
        return KeysWaiting() != 0 ? 1 : 0;
    return DosKeyAvailable();
}

int Keyboard::GetKey()
{
    if (!installed_)
        return DosGetKey();
    // The ring only grows at interrupt time, so the wait calls platform::Wait until the handler
    // adds a byte.
    while (KeysWaiting() == 0)
        platform::Wait("Keyboard::GetKey");
    return TakeKey();
}

void Keyboard::Flush()
{
    if (installed_)
        DiscardKeys();
    else
        DiscardDosKeys();
}

void Keyboard::WaitForEscape()
{
    // Reads the controller directly and leaves the ring alone, so with the handler installed the
    // Escape press is still queued.
    while (platform::PortIn8(kDataPort) != 0x01)
        platform::Wait("Keyboard::WaitForEscape");
}
