/*
 * Translates host key numbers into what the emulated PC sees. MakeTable builds a compile-time
 * table giving each host key its set-1 scan code and whether it needs the E0h prefix;
 * HostKeyToSetOne reads that table. SetOneBytes turns a press or release into the keyboard
 * controller's byte sequence. ConsoleKeyBytes gives the DOS console bytes for keys that yield a
 * control character or an extended 00h pair. Utf8ToCp437 turns host text into code page 437 bytes.
 */
#include "platform/input/HostKeys.h"

#include <array>

namespace platform {

namespace {

// A code of 0 marks a host key with no set-1 key, since every entry left unset stays
// value-initialised.
struct Entry {
    std::uint8_t code;
    bool extended;
};

constexpr std::array<Entry, hostkey::Count> MakeTable()
{
    std::array<Entry, hostkey::Count> t{};
    auto set = [&t](int host, int code, bool extended = false) {
        t[host] = Entry{static_cast<std::uint8_t>(code), extended};
    };
    // Letters A-Z in host order (the host numbers the letters alphabetically).
    constexpr std::uint8_t letters[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                          0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                          0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
    // The host numbers the letters consecutively, so letter i is hostkey::A + i.
    for (int i = 0; i < 26; ++i)
        set(hostkey::A + i, letters[i]);
    // The digit row 1 ... 9, 0.
    for (int i = 0; i < 10; ++i)
        set(hostkey::Digit1 + i, 0x02 + i);
    set(hostkey::Return, 0x1C);
    set(hostkey::Escape, 0x01);
    set(hostkey::Backspace, 0x0E);
    set(hostkey::Tab, 0x0F);
    set(hostkey::Space, 0x39);
    set(hostkey::Minus, 0x0C);
    set(hostkey::Equals, 0x0D);
    set(hostkey::LeftBracket, 0x1A);
    set(hostkey::RightBracket, 0x1B);
    set(hostkey::Backslash, 0x2B);
    set(hostkey::NonUsHash, 0x2B); // the ISO key beside Enter sends the same code
    set(hostkey::Semicolon, 0x27);
    set(hostkey::Apostrophe, 0x28);
    set(hostkey::Grave, 0x29);
    set(hostkey::Comma, 0x33);
    set(hostkey::Period, 0x34);
    set(hostkey::Slash, 0x35);
    set(hostkey::CapsLock, 0x3A);
    // F1..F10 take consecutive codes from 3Bh; F11 and F12 are set apart because their codes do
    // not continue that run.
    for (int i = 0; i < 10; ++i)
        set(hostkey::F1 + i, 0x3B + i);
    set(hostkey::F11, 0x57);
    set(hostkey::F12, 0x58);
    set(hostkey::PrintScreen, 0x37, true);
    set(hostkey::ScrollLock, 0x46);
    set(hostkey::Insert, 0x52, true);
    set(hostkey::Home, 0x47, true);
    set(hostkey::PageUp, 0x49, true);
    set(hostkey::Delete, 0x53, true);
    set(hostkey::End, 0x4F, true);
    set(hostkey::PageDown, 0x51, true);
    set(hostkey::Right, 0x4D, true);
    set(hostkey::Left, 0x4B, true);
    set(hostkey::Down, 0x50, true);
    set(hostkey::Up, 0x48, true);
    set(hostkey::NumLock, 0x45);
    set(hostkey::KpDivide, 0x35, true);
    set(hostkey::KpMultiply, 0x37);
    set(hostkey::KpMinus, 0x4A);
    set(hostkey::KpPlus, 0x4E);
    set(hostkey::KpEnter, 0x1C, true);
    // Keypad 1 ... 9, 0, point.
    constexpr std::uint8_t keypad[11] = {0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D,
                                         0x47, 0x48, 0x49, 0x52, 0x53};
    // Kp1 + i relies on the host numbering keypad 1..9, 0 and point consecutively, matching the
    // order of the array.
    for (int i = 0; i < 11; ++i)
        set(hostkey::Kp1 + i, keypad[i]);
    set(hostkey::NonUsBackslash, 0x56);
    set(hostkey::Application, 0x5D, true);
    set(hostkey::LeftCtrl, 0x1D);
    set(hostkey::LeftShift, 0x2A);
    set(hostkey::LeftAlt, 0x38);
    set(hostkey::LeftGui, 0x5B, true);
    set(hostkey::RightCtrl, 0x1D, true);
    set(hostkey::RightShift, 0x36);
    set(hostkey::RightAlt, 0x38, true);
    set(hostkey::RightGui, 0x5C, true);
    return t;
}

constexpr std::array<Entry, hostkey::Count> kTable = MakeTable();

// Code page 437, bytes 80h-FFh, as Unicode code points.
constexpr std::uint16_t kCp437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Appends an extended key as DOS console input reads it: 00h, then the given code.
void Two(std::vector<std::uint8_t>& out, int second)
{
    out.push_back(0x00);
    out.push_back(static_cast<std::uint8_t>(second));
}

} // namespace

// In the order Home, Up, Page Up, Left, Right, End, Down, Page Down, Insert,
// Delete.
const std::uint8_t BiosCursorScan[10] = {0x47, 0x48, 0x49, 0x4B, 0x4D, 0x4F, 0x50, 0x51, 0x52, 0x53};
// Both tables share BiosCursorScan's order, so one index from BiosCursorIndex picks the Ctrl or
// Alt form.
const std::uint8_t BiosCursorCtrl[10] = {0x77, 0x8D, 0x84, 0x73, 0x74, 0x75, 0x91, 0x76, 0x92, 0x93};
const std::uint8_t BiosCursorAlt[10] = {0x97, 0x98, 0x99, 0x9B, 0x9D, 0x9F, 0xA0, 0xA1, 0xA2, 0xA3};

// Searches the ten cursor-block codes; -1 means the scan code is not one of them.
int BiosCursorIndex(std::uint8_t scan)
{
    for (int i = 0; i < 10; ++i)
        if (BiosCursorScan[i] == scan)
            return i;
    return -1;
}

bool HostKeyToSetOne(int hostScanCode, SetOneKey& key)
{
    // Refuses out-of-range numbers and keys whose table code is 0, leaving key untouched.
    if (hostScanCode < 0 || hostScanCode >= hostkey::Count)
        return false;
    const Entry& e = kTable[hostScanCode];
    if (e.code == 0)
        return false;
    key.code = e.code;
    key.extended = e.extended;
    return true;
}

int SetOneBytes(int hostScanCode, bool release, std::vector<std::uint8_t>& out)
{
    SetOneKey key;
    if (!HostKeyToSetOne(hostScanCode, key))
        return 0;
    // A release sets bit 7 of the make code: Up (48h, extended) released gives E0h C8h.
    const std::uint8_t code = static_cast<std::uint8_t>(release ? key.code | 0x80 : key.code);
    if (hostScanCode == hostkey::PrintScreen) {
        // The keyboard wraps it in a prefixed (fake) left Shift.
        if (release)
            out.insert(out.end(), {0xE0, code, 0xE0, 0xAA});
        else
            out.insert(out.end(), {0xE0, 0x2A, 0xE0, code});
        return 4;
    }
    if (key.extended) {
        out.push_back(0xE0);
        out.push_back(code);
        return 2;
    }
    out.push_back(code);
    return 1;
}

// Plain printable keys without Ctrl or Alt append nothing, as does any key no branch below
// handles. Where a key has several forms, Alt wins over Ctrl and Ctrl over Shift.
int ConsoleKeyBytes(int hostScanCode, unsigned modifiers, std::vector<std::uint8_t>& out)
{
    SetOneKey key;
    if (!HostKeyToSetOne(hostScanCode, key))
        return 0;
    const std::size_t before = out.size();
    const bool shift = (modifiers & ModShift) != 0;
    const bool ctrl = (modifiers & ModCtrl) != 0;
    const bool alt = (modifiers & ModAlt) != 0;
    const std::uint8_t c = key.code;

    if (hostScanCode == hostkey::Return || hostScanCode == hostkey::KpEnter) {
        // Tested before the keypad branch, so keypad Enter gives 0Dh (0Ah with Ctrl), like the
        // main Enter.
        out.push_back(ctrl ? 0x0A : 0x0D);
    } else if (hostScanCode == hostkey::Escape) {
        out.push_back(0x1B);
    } else if (hostScanCode == hostkey::Backspace) {
        out.push_back(ctrl ? 0x7F : 0x08);
    } else if (hostScanCode == hostkey::Tab) {
        if (alt)
            Two(out, 0xA5);
        else if (ctrl)
            Two(out, 0x94);
        else if (shift)
            Two(out, 0x0F);
        else
            out.push_back(0x09);
    } else if (hostScanCode >= hostkey::F1 && hostScanCode <= hostkey::F10) {
        const int i = hostScanCode - hostkey::F1;
        // Shift+F3 has i = 2, so it gives 00h, 54h + 2 = 56h.
        Two(out, (alt ? 0x68 : ctrl ? 0x5E : shift ? 0x54 : 0x3B) + i);
    } else if (hostScanCode == hostkey::F11 || hostScanCode == hostkey::F12) {
        const int j = hostScanCode - hostkey::F11;
        Two(out, (alt ? 0x8B : ctrl ? 0x89 : shift ? 0x87 : 0x85) + j);
    } else if (key.extended && BiosCursorIndex(c) >= 0) {
        // The grey cursor block.
        const int i = BiosCursorIndex(c);
        // There is no Shift form here: Shift+Up gives the same pair as Up.
        Two(out, alt ? BiosCursorAlt[i] : ctrl ? BiosCursorCtrl[i] : BiosCursorScan[i]);
    } else if (hostScanCode >= hostkey::Kp1 && hostScanCode <= hostkey::KpPeriod) {
        // The keypad types digits through text input while NumLock is on
        // (Shift inverts it); otherwise it is the cursor block.
        const bool digits = ((modifiers & ModNumLock) != 0) != shift;
        if (!digits) {
            // Keypad 5 (4Ch) has no cursor-block entry, so it is sent on its own. Alt has no
            // keypad form, so Alt falls back to the plain or Ctrl entry.
            if (c == 0x4C)
                Two(out, 0x4C);
            else if (const int i = BiosCursorIndex(c); i >= 0)
                Two(out, ctrl ? BiosCursorCtrl[i] : BiosCursorScan[i]);
        }
    } else if (alt) {
        // The digit row's codes 02h..0Dh map upward from 78h: Alt+1 (code 02h) gives 00h 78h.
        if (c >= 0x02 && c <= 0x0D)
            Two(out, 0x78 + (c - 0x02)); // the digit row
        else if ((c >= 0x10 && c <= 0x19) || (c >= 0x1E && c <= 0x26) || (c >= 0x2C && c <= 0x32))
            Two(out, c); // letters: 00h and the scan code
    } else if (ctrl && hostScanCode >= hostkey::A && hostScanCode <= hostkey::Z) {
        // Ctrl+A gives 01h, up to Ctrl+Z giving 1Ah, following the host's alphabetic numbering.
        out.push_back(static_cast<std::uint8_t>(hostScanCode - hostkey::A + 1));
    }
    return static_cast<int>(out.size() - before);
}

int UnicodeToCp437(std::uint32_t codePoint)
{
    // Below 80h the code page and Unicode agree, so the code point is the byte.
    if (codePoint < 0x80)
        return static_cast<int>(codePoint);
    // Searches the 128 high entries; a code point found neither there nor as the beta case gives
    // -1.
    for (int i = 0; i < 128; ++i)
        if (kCp437High[i] == codePoint)
            return 0x80 + i;
    // Greek small beta shares the sharp s's cell in the code page.
    if (codePoint == 0x03B2)
        return 0xE1;
    return -1;
}

int Utf8ToCp437(std::string_view utf8, std::vector<std::uint8_t>& out)
{
    const std::size_t before = out.size();
    std::size_t i = 0;
    while (i < utf8.size()) {
        const std::uint8_t lead = static_cast<std::uint8_t>(utf8[i]);
        int extra = 0;
        std::uint32_t cp = 0;
        // The lead byte gives the first payload bits and the number of continuation bytes.
        if (lead < 0x80) {
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            cp = lead & 0x1F;
            extra = 1;
        } else if ((lead & 0xF0) == 0xE0) {
            cp = lead & 0x0F;
            extra = 2;
        } else if ((lead & 0xF8) == 0xF0) {
            cp = lead & 0x07;
            extra = 3;
        } else {
            ++i; // a stray continuation byte or an invalid lead
            continue;
        }
        // A sequence whose last byte would lie past the end stops the conversion, dropping the
        // partial character.
        if (i + extra >= utf8.size())
            break; // a sequence cut off at the end
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            const std::uint8_t b = static_cast<std::uint8_t>(utf8[i + k]);
            if ((b & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            // Each continuation byte adds six bits: C3h A9h gives (03h << 6) | 29h = E9h.
            cp = (cp << 6) | (b & 0x3F);
        }
        if (!valid) {
            // Only the lead byte is skipped, so the byte that broke the sequence is examined again
            // as a possible lead.
            ++i;
            continue;
        }
        i += 1 + extra;
        // Control code points and DEL are dropped, as are code points the code page lacks.
        if (cp < 0x20 || cp == 0x7F)
            continue;
        const int byte = UnicodeToCp437(cp);
        if (byte >= 0)
            out.push_back(static_cast<std::uint8_t>(byte));
    }
    // Returns the number of bytes appended; out keeps its earlier contents.
    return static_cast<int>(out.size() - before);
}

} // namespace platform
