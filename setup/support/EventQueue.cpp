#include "setup/support/EventQueue.h"

#include "setup/support/ErrorStack.h"
#include "setup/support/SystemInterrupts.h"
#include "setup/support/SystemPointer.h"

#include "platform/dpmi/DpmiRegisters.h"
#include "platform/machine/Cpu.h"
#include "platform/machine/LittleEndian.h"

#include <cstdio>

KZEV_Ring KZEV_EventRing;

namespace {

const char kLibraryName[] = "KZEVENT Library";

// The error record: the message (its number in the table below; the
// original held the text's address) and one signed 32-bit value.
constexpr std::uint16_t kRecordSize = 8;

enum Message : std::uint32_t {
    kInitNoDsa,
    kMessageCount,
};

const char* const kMessages[kMessageCount] = {
    "KZEV_Init: Cannot Init DSA",
};

void Record(Message message, std::int32_t value)
{
    std::uint8_t record[kRecordSize];
    platform::Put32(record, message);
    platform::Put32(record + 4, static_cast<std::uint32_t>(value));
    ERROR_PushError(KZEV_ErrorText, kLibraryName, sizeof record, record);
}

std::uint16_t gInitialised = 0;
std::uint16_t gKeyTable[KZEV_KEY_TABLE_SIZE] = {};

// The key table: the BIOS scan codes (bit 7 cleared) of the editing, cursor
// and function keys, plain and with Shift, Ctrl or Alt, give the key's one
// code. The codes with bit 7 set (F11, F12 and the Ctrl and Alt cursor keys)
// share their entry with the code 80h below, so Alt+P (19h) gives Page Up's
// code through Alt+Page Up (99h).
void BuildKeyTable()
{
    for (std::uint16_t& code : gKeyTable)
        code = 0;
    auto set = [](std::initializer_list<int> scans, std::int32_t code) {
        for (int scan : scans)
            gKeyTable[scan & 0x7F] = static_cast<std::uint16_t>(code);
    };
    for (int i = 0; i < 10; ++i)
        set({0x3B + i, 0x54 + i, 0x5E + i, 0x68 + i}, KZEV_KEY_F1 + i);
    set({0x85, 0x87, 0x89, 0x8B}, KZEV_KEY_F11);
    set({0x86, 0x88, 0x8A, 0x8C}, KZEV_KEY_F12);
    set({0x94}, KZEV_KEY_TAB);
    set({0x52, 0x92, 0xA2}, KZEV_KEY_INSERT);
    set({0x53, 0x93, 0xA3}, KZEV_KEY_DELETE);
    set({0x47, 0x77, 0x97}, KZEV_KEY_HOME);
    set({0x4F, 0x75, 0x9F}, KZEV_KEY_END);
    set({0x49, 0x84, 0x99}, KZEV_KEY_PAGE_UP);
    set({0x51, 0x76, 0xA1}, KZEV_KEY_PAGE_DOWN);
    set({0x4B, 0x73, 0x9B}, KZEV_KEY_LEFT);
    set({0x48, 0x8D, 0x98}, KZEV_KEY_UP);
    set({0x4D, 0x74, 0x9D}, KZEV_KEY_RIGHT);
    set({0x50, 0x91, 0xA0}, KZEV_KEY_DOWN);
}

DSA_Screen* OpenScreen()
{
    return (DSA_ScreenRecord.open & 1) != 0 ? &DSA_ScreenRecord : nullptr;
}

// An event of the type with the open screen, the states and the position.
KZEV_Event Current(std::int32_t type, std::int32_t key)
{
    KZEV_Event e;
    e.type = type;
    e.screen = OpenScreen();
    e.states = SYSTEM_GetStates();
    e.key = key;
    e.x = SYSTEM_Pointer.x;
    e.y = SYSTEM_Pointer.y;
    return e;
}

// INT 16h with the function in AH.
platform::DpmiRegisters Bios(std::uint8_t function)
{
    platform::DpmiRegisters regs;
    regs.SetAH(function);
    platform::SoftwareInterrupt(0x16, regs);
    return regs;
}

std::int32_t KeyCode(std::uint8_t character, std::uint8_t scan)
{
    switch (character) {
    case 0x00:
    case 0xE0: {
        const std::uint16_t code = gKeyTable[scan & 0x7F];
        return code != 0 ? code : character;
    }
    case 8:
        return KZEV_KEY_BACKSPACE;
    case 9:
        return KZEV_KEY_TAB;
    case 13:
        return KZEV_KEY_ENTER;
    case 27:
        return KZEV_KEY_ESC;
    default:
        return character;
    }
}

// The ring operations proper; the callers see to the interrupt flag.
int Put(const KZEV_Event& event)
{
    KZEV_Ring& r = KZEV_EventRing;
    if (r.state == KZEV_RING_FULL)
        return 0;
    r.events[r.writeIndex] = event;
    r.writeIndex = (r.writeIndex + 1) % KZEV_RING_SIZE;
    r.state = r.writeIndex == r.readIndex ? KZEV_RING_FULL : KZEV_RING_USED;
    return 1;
}

bool Take(KZEV_Event& event)
{
    KZEV_Ring& r = KZEV_EventRing;
    if (r.state == KZEV_RING_EMPTY)
        return false;
    event = r.events[r.readIndex];
    r.readIndex = (r.readIndex + 1) % KZEV_RING_SIZE;
    r.state = r.readIndex == r.writeIndex ? KZEV_RING_EMPTY : KZEV_RING_USED;
    return true;
}

} // namespace

int KZEV_Init()
{
    if (DSA_Init() == 0) {
        Record(kInitNoDsa, 0);
        return 0;
    }
    if (gInitialised == 0) {
        KZEV_FlushEvents();
        BuildKeyTable();
        gInitialised = 1;
    }
    return 1;
}

void KZEV_Exit()
{
    gInitialised = 0;
}

int KZEV_PutEvent(const KZEV_Event* event)
{
    // PUSHFD, CLI ... POPFD: inside an interrupt routine the flag is clear
    // already and stays so.
    platform::InterruptsOff off;
    return Put(*event);
}

int KZEV_GetEvent(KZEV_Event* event)
{
    KZEV_PollKeyboard();
    {
        platform::InterruptsOff off;
        if (Take(*event))
            return 1;
    }
    *event = Current(KZEV_NONE, 0);
    return 0;
}

int KZEV_IsEvent()
{
    return KZEV_EventRing.state != KZEV_RING_EMPTY ? 1 : 0;
}

void KZEV_FlushEvents()
{
    platform::InterruptsOff off;
    KZEV_EventRing.readIndex = KZEV_EventRing.writeIndex = 0;
    KZEV_EventRing.state = KZEV_RING_EMPTY;
}

void KZEV_GetMousePos(std::int16_t* x, std::int16_t* y)
{
    *x = static_cast<std::int16_t>(SYSTEM_Pointer.x);
    *y = static_cast<std::int16_t>(SYSTEM_Pointer.y);
}

void KZEV_PollKeyboard()
{
    if ((SYSTEM_Pointer.options & SYSTEM_OPTION_NO_KEYBOARD) != 0)
        return;
    // Function 11h of the enhanced keyboard tells of a waiting key without
    // taking it; 10h takes it.
    for (platform::DpmiRegisters waiting = Bios(0x11); !waiting.zero; waiting = Bios(0x11)) {
        const std::uint16_t word = Bios(0x10).AX();
        const auto character = static_cast<std::uint8_t>(word);
        const auto scan = static_cast<std::uint8_t>((word >> 8) & 0x7F);
        const KZEV_Event event = Current(KZEV_KEY, KeyCode(character, scan));
        KZEV_PutEvent(&event);
    }
}

std::uint16_t KZEV_KeyTableCode(std::uint8_t scan)
{
    return gKeyTable[scan & 0x7F];
}

void KZEV_ErrorText(char* out, std::size_t room, const std::uint8_t* record)
{
    const std::uint32_t message = platform::Get32(record);
    const auto value = static_cast<std::int32_t>(platform::Get32(record + 4));
    std::snprintf(out, room, "ERROR! %s %ld ", message < kMessageCount ? kMessages[message] : "",
                  static_cast<long>(value));
}

void KZEV_ResetForProgramStart()
{
    KZEV_EventRing = KZEV_Ring();
    for (std::uint16_t& code : gKeyTable)
        code = 0;
    gInitialised = 0;
}
