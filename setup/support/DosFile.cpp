/*
 * Keeps a table of up to DOS_MAX_HANDLES open files over the DosFiles run-time. Each slot holds an
 * open bit and the mode, the run-time's handle, and the name the file was opened with. Every
 * failure builds a 14-byte little-endian record (message number, name slot, data value, error
 * number) and pushes it on the error stack. DOS_ErrorText is the callback that turns that record
 * back into text when the stack is printed. File names in records are copied into a ring of
 * DOS_ERROR_NAMES slots, so a record carries only an index. Whole-file reads, whole-file writes,
 * length queries and existence checks are built from the same Open, Read, Write and Close calls.
 */
#include "setup/support/DosFile.h"

#include "setup/support/BaseMemory.h"
#include "setup/support/ErrorStack.h"

#include "platform/files/DosFiles.h"
#include "platform/files/FileSystem.h"
#include "platform/machine/LittleEndian.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

using platform::DosFiles;

namespace {

// Pushed with every record; the error stack prints it ahead of the text when asked to print names.
const char kLibraryName[] = "KZDOS Library";

// The messages of the error records, by number.
enum Message : std::uint32_t {
    // The order here must match kMessages: a record stores only the number, and DOS_ErrorText uses
    // it as an index into that table.
    kInitNoMemory,
    kOpenNoEntry,
    kOpenFailed,
    kCloseNotOpen,
    kReadNotOpen,
    kReadFailed,
    kWriteNotOpen,
    kWriteFailed,
    kSeekNotOpen,
    kSeekFailed,
    kReadFileNoLength,
    kReadFileNoMemory,
    kReadFileOpen,
    kReadFileRead,
    kWriteFileOpen,
    kWriteFileWrite,
    kLengthOpen,
    kLengthFailed,
    kExistsUnknown,
    kGetDirUnknown,
    kSetDirUnknown,
    kEofNotOpen,
    kEofInvalid,
    kTellNotOpen,
    kMessageCount
};

// One text per Message, in the enum's order.
const char* const kMessages[kMessageCount] = {
    "DOS_Init: Cannot init BASEMEM",
    "DOS_Open: No free entry",
    "DOS_Open: open() oserror",
    "DOS_Close: File is not open",
    "DOS_Read: File not open",
    "DOS_Read: read() oserror",
    "DOS_Write: File not open",
    "DOS_Write: write() oserror",
    "DOS_Seek: File not open",
    "DOS_Seek: SetFPos() oserror",
    "DOS_ReadFile: DOS_GetFileLength() error",
    "DOS_ReadFile: No Mem for File Buf",
    "DOS_ReadFile: xxx DOS_Open() error",
    "DOS_ReadFile: DOS_Read() error",
    "DOS_WriteFile: DOS_Open() error",
    "DOS_WriteFile: DOS_Write() error",
    "DOS_GetFileLength: Open error",
    "DOS_GetFileLength: filelength error",
    "DOS_exists: unknown error",
    "DOS_getcurrentdir: unknown error",
    "DOS_setcurrentdir: unknown error",
    "DOS_eof: File not open",
    "DOS_eof: invalid File Handle",
    "DOS_GetSeekPosition: File not open",
};

// The file name of a record: a slot of the ring, or one of two static texts.
constexpr std::uint32_t kNameBlank = 0xFFFFFFFFu; // " "
// Both markers lie above every ring slot (0 to 31), so DOS_ErrorText can tell them apart from slot
// numbers.
constexpr std::uint32_t kNameDashes = 0xFFFFFFFEu; // "---"

// Bit 0 of Handle::state; the modes are 2, 4, 8 and 16, so mode | kOpen keeps both (DOS_WRITE is
// stored as 5).
constexpr std::uint16_t kOpen = 1;

struct Handle {
    std::uint16_t state = 0; // bit 0 open, the mode in the others
    int osHandle = -1;
};

Handle gHandles[DOS_MAX_HANDLES];
// The name of each handle, so a read, write or seek failure can name its file.
char gNames[DOS_MAX_HANDLES][DOS_NAME_SIZE];
char gErrorNames[DOS_ERROR_NAMES][DOS_NAME_SIZE];
// The ring slot the next recorded name overwrites, from 0 to DOS_ERROR_NAMES - 1.
std::uint32_t gNextErrorName = 0;
// Returned by DOS_getcurrentdir and overwritten by each call.
char gDirectory[DOS_DIRECTORY_SIZE];
std::uint16_t gInitialised = 0;

// Copies text into a buffer of size bytes, cut to fit.
void CopyCut(char* buffer, std::size_t size, const char* text)
{
    // snprintf always terminates and truncates, so a 200-character name keeps its first 127; a
    // null text becomes empty.
    std::snprintf(buffer, size, "%s", text != nullptr ? text : "");
}

// Copies the name into the next slot of the ring.
std::uint32_t KeepName(const char* name)
{
    const std::uint32_t slot = gNextErrorName;
    CopyCut(gErrorNames[slot], DOS_NAME_SIZE, name);
    // After slot 31 the index wraps to 0, so the 33rd name overwrites the first one's slot.
    gNextErrorName = (gNextErrorName + 1) % DOS_ERROR_NAMES;
    return slot;
}

int OsError()
{
    // The error number the run-time kept from its last failing call.
    return DosFiles::Instance().Errno();
}

void Record(Message message, std::uint32_t name, std::int32_t data, int osError)
{
    // The layout is message at 0, name at 4, data at 8 and a 16-bit error at 12: 14 bytes, within
    // the stack's 16. The push result is ignored, so a record that does not fit the full stack is
    // simply lost.
    std::uint8_t record[DOS_ERROR_RECORD_SIZE];
    platform::Put32(record, message);
    platform::Put32(record + 4, name);
    platform::Put32(record + 8, static_cast<std::uint32_t>(data));
    platform::Put16(record + 12, static_cast<std::uint16_t>(osError));
    ERROR_PushError(DOS_ErrorText, kLibraryName, sizeof record, record);
}

void RecordName(Message message, const char* name, std::int32_t data, int osError)
{
    // The ring slot is taken before the push, whether or not the record is stored.
    Record(message, KeepName(name), data, osError);
}

bool IsOpen(std::int16_t handle)
{
    // The range check comes before the index, so -1 (a failed DOS_Open) and numbers past the table
    // count as not open.
    return handle >= 0 && handle < DOS_MAX_HANDLES && (gHandles[handle].state & kOpen) != 0;
}

int OpenFlags(int mode)
{
    switch (mode) {
    case DOS_READ:
        return DosFiles::ReadOnly | DosFiles::Binary;
    case DOS_WRITE:
        return DosFiles::WriteOnly | DosFiles::Binary | DosFiles::Create | DosFiles::Truncate;
    case DOS_READWRITE:
        return DosFiles::ReadWrite | DosFiles::Binary;
    case DOS_APPEND:
        return DosFiles::WriteOnly | DosFiles::Binary | DosFiles::Append;
    default:
        return -1; // no mode of the run-time: the open fails with "invalid argument"
    }
}

// The DOS run-time's number for the host error the file layer left.
void SetOsErrorFromHost()
{
    // Gives file-system failures the run-time's error numbering, so their records read like those
    // of the file calls.
    DosFiles::Instance().SetErrno(platform::DosErrno::FromHost(errno));
}

} // namespace

int DOS_Init()
{
    // The ring restarts on every call, even when the memory library then fails.
    gNextErrorName = 0;
    if (!BASEMEM_Init()) {
        Record(kInitNoMemory, kNameBlank, 0, 0);
        return 0;
    }
    // Only the first call clears the table, so calling DOS_Init again leaves open files open.
    if (!gInitialised) {
        for (Handle& handle : gHandles)
            handle = Handle();
        gInitialised = 1;
    }
    return 1;
}

void DOS_Exit()
{
    if (!gInitialised)
        return;
    // DOS_Close resets each slot it closes; IsOpen skips the free slots.
    for (std::int16_t h = 0; h < DOS_MAX_HANDLES; ++h)
        if (IsOpen(h))
            DOS_Close(h);
    gInitialised = 0;
}

std::int16_t DOS_Open(const char* name, int mode)
{
    std::int16_t handle = 0;
    // Takes the lowest free slot: with slots 0 and 2 open and 1 free, the file gets handle 1.
    while (handle < DOS_MAX_HANDLES && (gHandles[handle].state & kOpen))
        ++handle;
    if (handle == DOS_MAX_HANDLES) {
        RecordName(kOpenNoEntry, name, 0, 0);
        return -1;
    }
    // The read and write permissions matter only when DOS_WRITE creates the file.
    const int osHandle = DosFiles::Instance().Open(name, OpenFlags(mode), DosFiles::PermitRead | DosFiles::PermitWrite);
    if (osHandle < 0) {
        RecordName(kOpenFailed, name, 0, OsError());
        return -1;
    }
    // The slot is marked only after the run-time open succeeds, so a failed open leaves it free.
    gHandles[handle].state = static_cast<std::uint16_t>(mode | kOpen);
    gHandles[handle].osHandle = osHandle;
    CopyCut(gNames[handle], DOS_NAME_SIZE, name);
    return handle;
}

int DOS_Close(std::int16_t handle)
{
    if (!IsOpen(handle)) {
        Record(kCloseNotOpen, kNameBlank, handle, 0);
        return 0;
    }
    DosFiles::Instance().Close(gHandles[handle].osHandle);
    // The reset clears the open bit and the mode; the name stays in gNames until the next open of
    // this slot overwrites it.
    gHandles[handle] = Handle();
    return 1;
}

std::int32_t DOS_Read(std::int16_t handle, void* buffer, std::uint32_t length)
{
    if (!IsOpen(handle)) {
        Record(kReadNotOpen, kNameBlank, handle, 0);
        return -1;
    }
    const int got = DosFiles::Instance().Read(gHandles[handle].osHandle, buffer, length);
    // A short read is an error too; the error number is then the one the
    // run-time holds from before, as its read does not set one.
    if (got < 0 || static_cast<std::uint32_t>(got) != length) {
        // The handle's stored name is copied into the ring, because the caller's name is not
        // available here.
        RecordName(kReadFailed, gNames[handle], handle, OsError());
        return -1;
    }
    return got;
}

std::int32_t DOS_Write(std::int16_t handle, const void* buffer, std::uint32_t length)
{
    if (!IsOpen(handle)) {
        Record(kWriteNotOpen, kNameBlank, handle, 0);
        return -1;
    }
    // A short count is returned as it is; DOS_WriteFile is the caller that treats it as a failure.
    const int put = DosFiles::Instance().Write(gHandles[handle].osHandle, buffer, length);
    if (put < 0) {
        RecordName(kWriteFailed, gNames[handle], handle, OsError());
        return -1;
    }
    return put;
}

int DOS_Seek(std::int16_t handle, int origin, std::int32_t offset)
{
    if (!IsOpen(handle)) {
        Record(kSeekNotOpen, kNameBlank, handle, 0);
        return 0;
    }
    int from;
    switch (origin) {
    case DOS_SEEK_CURRENT:
        from = DosFiles::FromCurrent;
        break;
    case DOS_SEEK_START:
        from = DosFiles::FromStart;
        break;
    case DOS_SEEK_END:
        from = DosFiles::FromEnd;
        break;
    default:
        from = -1; // no origin of the run-time: the seek fails with "invalid argument"
        break;
    }
    // Only a negative result counts as failure; the new position is not returned.
    if (DosFiles::Instance().Seek(gHandles[handle].osHandle, offset, from) < 0) {
        RecordName(kSeekFailed, gNames[handle], handle, OsError());
        return 0;
    }
    return 1;
}

std::int32_t DOS_GetSeekPosition(std::int16_t handle)
{
    if (!IsOpen(handle)) {
        Record(kTellNotOpen, kNameBlank, handle, 0);
        return 0;
    }
    // The run-time's position is cut to 32 bits.
    return static_cast<std::int32_t>(DosFiles::Instance().Tell(gHandles[handle].osHandle));
}

int DOS_eof(std::int16_t handle)
{
    if (!IsOpen(handle)) {
        Record(kEofNotOpen, kNameBlank, handle, OsError());
        return 0;
    }
    const int result = DosFiles::Instance().Eof(gHandles[handle].osHandle);
    if (result < 0) {
        Record(kEofInvalid, kNameBlank, handle, OsError());
        return -1;
    }
    return result;
}

std::int32_t DOS_GetFileLength(const char* name)
{
    // This borrows a table slot for a moment. With all 50 slots open, the failure is recorded
    // twice: once by DOS_Open and once here.
    const std::int16_t handle = DOS_Open(name, DOS_READ);
    if (handle < 0) {
        RecordName(kLengthOpen, name, handle, 0);
        return -1;
    }
    const long length = DosFiles::Instance().FileLength(gHandles[handle].osHandle);
    // The handle is closed before the length is checked, so both paths free the slot.
    DOS_Close(handle);
    if (length < 0) {
        RecordName(kLengthFailed, name, handle, 0);
        return -1;
    }
    return static_cast<std::int32_t>(length);
}

void* DOS_ReadFile(const char* name, void* buffer, std::uint32_t)
{
    // The file is opened twice, once here for its length and again below for the data.
    const std::int32_t length = DOS_GetFileLength(name);
    if (length < 0) {
        RecordName(kReadFileNoLength, name, 0, 0);
        return nullptr;
    }
    // Remembers whether the block belongs to this call, so the failure paths free only their own
    // block. A caller's buffer must hold the whole length.
    const bool allocated = buffer == nullptr;
    if (allocated) {
        // An empty file gets no block (a size of 0 gives none) and so fails
        // here, as the library always did.
        buffer = BASEMEM_Alloc(static_cast<std::uint32_t>(length), BASEMEM_TYPE_XMS | BASEMEM_ZERO);
        if (buffer == nullptr) {
            RecordName(kReadFileNoMemory, name, length, 0);
            return nullptr;
        }
    }
    const std::int16_t handle = DOS_Open(name, DOS_READ);
    if (handle < 0) {
        RecordName(kReadFileOpen, name, handle, 0);
        if (allocated)
            BASEMEM_Free(buffer);
        return nullptr;
    }
    // DOS_Read returns either -1 or exactly the length, so any other result means failure.
    if (DOS_Read(handle, buffer, static_cast<std::uint32_t>(length)) != length) {
        RecordName(kReadFileRead, name, handle, 0);
        DOS_Close(handle);
        if (allocated)
            BASEMEM_Free(buffer);
        return nullptr;
    }
    DOS_Close(handle);
    return buffer;
}

int DOS_WriteFile(const char* name, const void* buffer, std::uint32_t length)
{
    const std::int16_t handle = DOS_Open(name, DOS_WRITE);
    if (handle < 0) {
        RecordName(kWriteFileOpen, name, handle, 0);
        return 0;
    }
    // A short write (a full disk) leaves the file incomplete: that is a
    // failure of the whole-file write, not a success.
    int result = 1;
    // A failed write returns -1, which converts to 4294967295 and differs from the length, so it
    // also lands here.
    if (static_cast<std::uint32_t>(DOS_Write(handle, buffer, length)) != length) {
        RecordName(kWriteFileWrite, name, handle, 0);
        result = 0;
    }
    DOS_Close(handle);
    return result;
}

int DOS_exists(const char* name)
{
    DosFiles& files = DosFiles::Instance();
    // Opens through the run-time directly, without taking a table slot, so the check works even
    // when the table is full.
    const int osHandle = files.Open(name, DosFiles::ReadOnly | DosFiles::Binary);
    if (osHandle < 0) {
        // Only a missing entry stays silent; any other error number, such as a denied access, is
        // recorded.
        if (files.Errno() != platform::DosErrno::NoEntry)
            RecordName(kExistsUnknown, name, 0, files.Errno());
        return 0;
    }
    files.Close(osHandle);
    return 1;
}

char* DOS_getcurrentdir()
{
    std::string directory;
    if (!platform::FileSystem::Instance().CurrentDirectory(directory)) {
        SetOsErrorFromHost();
        Record(kGetDirUnknown, kNameDashes, 0, OsError());
        return nullptr;
    }
    CopyCut(gDirectory, sizeof gDirectory, directory.c_str());
    return gDirectory;
}

int DOS_setcurrentdir(const char* path)
{
    platform::FileSystem& fs = platform::FileSystem::Instance();
    // Requiring more than two characters means "C:" alone does not change the drive. For "d:\\x",
    // the letter becomes 'D' and drive 4.
    if (path != nullptr && std::strlen(path) > 2 && path[1] == ':') {
        // A is drive 1; a letter of either case.
        const char letter = path[0] >= 'a' && path[0] <= 'z' ? static_cast<char>(path[0] - 'a' + 'A') : path[0];
        fs.SetCurrentDrive(letter - 'A' + 1);
    }
    if (path == nullptr || !fs.ChangeDirectory(path)) {
        if (path == nullptr)
            errno = ENOENT;
        SetOsErrorFromHost();
        RecordName(kSetDirUnknown, path, 0, OsError());
        return 0;
    }
    return 1;
}

void DOS_ErrorText(char* out, std::size_t room, const std::uint8_t* record)
{
    const std::uint32_t message = platform::Get32(record);
    const std::uint32_t name = platform::Get32(record + 4);
    const auto data = static_cast<std::int32_t>(platform::Get32(record + 8));
    // The error is stored as 16 bits and read back as signed, so negative numbers survive the
    // round trip.
    const auto osError = static_cast<std::int16_t>(platform::Get16(record + 12));
    // A number at or past kMessageCount prints an empty message.
    const char* messageText = message < kMessageCount ? kMessages[message] : "";
    const char* nameText = name == kNameBlank    ? " "
                           : name == kNameDashes ? "---"
                           : name < DOS_ERROR_NAMES ? gErrorNames[name]
                                                    : "";
    std::snprintf(out, room, " %s - FILENAME: %s - DATA: %ld - OSERROR: %d", messageText, nameText,
                  static_cast<long>(data), static_cast<int>(osError));
}

int DOS_OpenHandles()
{
    int count = 0;
    for (std::int16_t h = 0; h < DOS_MAX_HANDLES; ++h)
        count += IsOpen(h) ? 1 : 0;
    return count;
}

void DOS_ResetForProgramStart()
{
    for (Handle& handle : gHandles)
        handle = Handle();
    // Every name goes back to empty, in the handle table and in the ring alike.
    std::memset(gNames, 0, sizeof gNames);
    std::memset(gErrorNames, 0, sizeof gErrorNames);
    gNextErrorName = 0;
    gDirectory[0] = '\0';
    gInitialised = 0;
}
