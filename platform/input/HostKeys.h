// The host keyboard as the PC keyboard and the DOS console see it.
//
// Host keys are named by their host scan code numbers: the USB HID usage ids
// that SDL uses for its scancodes (A = 4, Escape = 41, left Ctrl = 224, ...),
// so that this table needs no host library and can be tested without a
// display. Three translations:
//
// - SetOneBytes: the bytes a PC keyboard sends for a press or a release
//   (set-1 scan codes: the make code, make code + 80h for the release; E0h
//   before the keys of the grey block, right Ctrl, right Alt, keypad Enter
//   and keypad '/'). F11 and F12 send 57h and 58h without a prefix, as real
//   keyboards do; the game's handler gives them the same key codes either way.
//   Print Screen sends E0 2A E0 37 (released: E0 B7 E0 AA). Pause, whose make
//   sequence starts with E1h and has no release, is not sent at all: E1h would
//   be taken for a key.
// - ConsoleKeyBytes: for a press while no keyboard handler is installed, the
//   bytes DOS console input hands out for keys that type no character: a
//   control character (Enter, Escape, Backspace, Tab, Ctrl + letter), or 00h
//   and the BIOS scan code (function keys, cursor keys, Alt + letter or digit).
//   Characters come from the host's text input instead (its layout, its dead
//   keys), turned into code page 437 by UnicodeToCp437.
// - UnicodeToCp437: a Unicode code point as one code page 437 byte (the German
//   umlauts and sharp s included), or -1 when the code page has no such
//   character.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

// A host key's set-1 scan code: the make code and whether E0h comes first.
struct SetOneKey {
    std::uint8_t code = 0;
    bool extended = false;
};

// Host modifier state for the console translation.
enum HostModifier : unsigned {
    ModShift = 1,
    ModCtrl = 2,
    ModAlt = 4,   // left Alt (right Alt is AltGr on many layouts: it types text)
    ModNumLock = 8,
};

// The host scan code numbers used by the table (SDL's SDL_SCANCODE_ values).
namespace hostkey {
constexpr int A = 4;
constexpr int Z = 29;
constexpr int Digit1 = 30;
constexpr int Digit0 = 39;
constexpr int Return = 40;
constexpr int Escape = 41;
constexpr int Backspace = 42;
constexpr int Tab = 43;
constexpr int Space = 44;
constexpr int Minus = 45;
constexpr int Equals = 46;
constexpr int LeftBracket = 47;
constexpr int RightBracket = 48;
constexpr int Backslash = 49;
constexpr int NonUsHash = 50;
constexpr int Semicolon = 51;
constexpr int Apostrophe = 52;
constexpr int Grave = 53;
constexpr int Comma = 54;
constexpr int Period = 55;
constexpr int Slash = 56;
constexpr int CapsLock = 57;
constexpr int F1 = 58;
constexpr int F10 = 67;
constexpr int F11 = 68;
constexpr int F12 = 69;
constexpr int PrintScreen = 70;
constexpr int ScrollLock = 71;
constexpr int Pause = 72;
constexpr int Insert = 73;
constexpr int Home = 74;
constexpr int PageUp = 75;
constexpr int Delete = 76;
constexpr int End = 77;
constexpr int PageDown = 78;
constexpr int Right = 79;
constexpr int Left = 80;
constexpr int Down = 81;
constexpr int Up = 82;
constexpr int NumLock = 83;
constexpr int KpDivide = 84;
constexpr int KpMultiply = 85;
constexpr int KpMinus = 86;
constexpr int KpPlus = 87;
constexpr int KpEnter = 88;
constexpr int Kp1 = 89;
constexpr int Kp9 = 97;
constexpr int Kp0 = 98;
constexpr int KpPeriod = 99;
constexpr int NonUsBackslash = 100;
constexpr int Application = 101;
constexpr int LeftCtrl = 224;
constexpr int LeftShift = 225;
constexpr int LeftAlt = 226;
constexpr int LeftGui = 227;
constexpr int RightCtrl = 228;
constexpr int RightShift = 229;
constexpr int RightAlt = 230;
constexpr int RightGui = 231;
constexpr int Count = 512; // host scan codes are below this
} // namespace hostkey

// The set-1 key of a host scan code; false when the PC keyboard has no such
// key (or it is one that is never sent, such as Pause).
bool HostKeyToSetOne(int hostScanCode, SetOneKey& key);

// The bytes the keyboard sends for a press (release = false) or a release of
// the host key, appended to out; the number appended (0 for unknown keys).
int SetOneBytes(int hostScanCode, bool release, std::vector<std::uint8_t>& out);

// Console bytes of a press (see above), appended to out; the number appended
// (0 when the key types a character through text input, or nothing at all).
int ConsoleKeyBytes(int hostScanCode, unsigned modifiers, std::vector<std::uint8_t>& out);

// The BIOS scan codes of the cursor keys (Home, Up, Page Up, Left, Right,
// End, Down, Page Down, Insert, Delete: their set-1 make codes), and the
// codes the BIOS gives them with Ctrl and with Alt.
extern const std::uint8_t BiosCursorScan[10];
extern const std::uint8_t BiosCursorCtrl[10];
extern const std::uint8_t BiosCursorAlt[10];
// The key's place in those tables, or -1 for another scan code.
int BiosCursorIndex(std::uint8_t scan);

// One code page 437 byte for the code point, or -1.
int UnicodeToCp437(std::uint32_t codePoint);

// Decodes UTF-8 text (the host's text input) and appends the code page 437
// byte of every character that has one; the number appended. Control
// characters (below 20h) are skipped: keys that type them come through
// ConsoleKeyBytes.
int Utf8ToCp437(std::string_view utf8, std::vector<std::uint8_t>& out);

} // namespace platform
