// The keyboard: the game's own handler of the keyboard interrupt (IRQ 1,
// vector 9), with a key-state table and a ring of translated key bytes, and
// DOS console input while the handler is not installed.
//
// The handler reads every scan code from the keyboard controller (port 60h).
// Key codes: the make code AND 7Fh for ordinary keys; the keys sent with the
// prefix E0h get 57h + their position in the extended-key table (keypad
// Enter 59h, right Ctrl 5Ah, keypad / 5Bh, right Alt 5Ch, Home 5Dh, Up 5Eh,
// Page Up 5Fh, Left 60h, Right 61h, End 62h, Down 63h, Page Down 64h, Insert
// 65h, Delete 66h; F11 and F12 keep 57h and 58h). A press sets bit 0 of the
// key's byte in the key-state table, a release clears it. A press also
// queues the key's entry of the translation table (103 entries, codes
// 00h-66h): one byte (a character), or two (00h, E0h or F0h, then the scan
// code or the modifier number: F1 gives 00h 3Bh, Up E0h 48h, left Shift F0h
// 03h). The ring holds at most 255 bytes; a key that does not fit whole is
// not queued (its key state still changes).
//
// Installing the handler turns the keyboard LEDs off (command EDh, then 00h,
// each acknowledged by FAh); removing it restores the LEDs from the BIOS
// flags (the byte at 0040:0097h AND 7). The waits for the acknowledge give up
// after AckReadLimit reads of port 60h.
//
// Faults of the original design mended here: an E0-prefixed byte that is not
// in the extended-key table is dropped (it used to become Delete); key codes
// past the tables (67h-7Fh) queue nothing; a two-byte key is queued whole or
// not at all (a lone prefix byte would corrupt the next key).
#pragma once

#include <cstdint>

namespace platform {
struct DpmiRegisters;
}

class Keyboard {
public:
    static constexpr int RingSize = 256;
    static constexpr int TableEntries = 103;
    static constexpr int AckReadLimit = 0x10000;

    // The one instance: created by the start-up (or on first use), ended by
    // DestroyInstance.
    static Keyboard& Instance();
    static void CreateInstance();
    static void DestroyInstance();
    static bool Exists();

    // Clears the installed flag; locks the handler data and code.
    Keyboard();
    // Removes the handler when installed, discards pending DOS keys, unlocks.
    ~Keyboard();
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;

    // When not installed: discards pending DOS keys, installs the handler and
    // sets mode 0. The argument is not used.
    void Install(int unused = 0);
    // When installed: removes the handler.
    void Remove();
    int Installed() const { return installed_; }

    // 1 when a key byte waits (ring, or the DOS console when not installed).
    int KeyAvailable();
    // The next key byte (0-255); waits for one.
    int GetKey();
    // Removes every waiting byte (ring or DOS console).
    void Flush();
    // Reads port 60h until it reads 01h (the Escape make code).
    void WaitForEscape();

private:
    std::int32_t installed_ = 0;
};

// --- the handler and its data (interrupt-time code) --------------------------

// The interrupt routine (vector 9 while installed).
void KeyboardInterrupt(platform::DpmiRegisters& regs);
void InstallKeyboardInterrupt();
void RemoveKeyboardInterrupt();

// Ring and modes.
int KeysWaiting();
void DiscardKeys();
// The next byte of the ring; -1 when it is empty.
int TakeKey();
// 0, or -1 when the ring is full.
int PushKey(std::uint8_t byte);
int GetKeyboardMode();
// Bit 0: use the shift, control and alt tables; bit 1: do not queue modifier
// keys. The value is taken AND 3.
void SetKeyboardMode(int mode);
void SetNumLockLed(int on);
void SetCapsLockLed(int on);
void SetScrollLockLed(int on);
void SetTypematicRate(int delay, int rate);

// The key-state table (256 bytes, bit 0 = the key is down), at its published
// address.
const std::uint8_t* KeyStateTable();
// Whether the key of the code is down (bit 0 of its byte in the table).
inline bool KeyHeld(int code)
{
    return (KeyStateTable()[code & 0xFF] & 1) != 0;
}
// The LED byte as last sent (bit 0 ScrollLock, 1 NumLock, 2 CapsLock).
std::uint8_t KeyboardLedByte();
// The translation table entry of a key code in one of the four tables
// (0 base, 1 shift, 2 control, 3 alt); 0 for codes past the tables.
std::uint16_t KeyTranslation(int table, int code);
// The handler data back to its state at program start (tests, start-up).
void ResetKeyboardHandlerData();
