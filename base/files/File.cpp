#include "base/files/File.h"
#include "base/files/SafeFileWriter.h"

#include "base/memory/MemoryManager.h"
#include "platform/files/Console.h"
#include "platform/files/FileSystem.h"
#include "platform/machine/Machine.h"
#include "platform/machine/ProgramExit.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <climits>
#include <cstring>
#include <string>

namespace {

// The state all File objects share; it exists while live > 0.
struct SharedState {
    char* searchPath[File::SearchPathEntries] = {};
    std::uint8_t* buffers[File::BufferCount] = {};
    std::int32_t freeSlots[File::BufferCount] = {};
    std::int32_t freeCount = 0;
    int live = 0;
};

SharedState g_shared;

const char* NameOrEmpty(const char* name)
{
    return name != nullptr ? name : "";
}

// A counted block that is released however the scope is left (a fatal error
// in a test leaves it through an exception).
struct CountedBlock {
    void* data = nullptr;
    explicit CountedBlock(std::size_t size) : data(MemoryManager::Instance().Alloc(size)) {}
    ~CountedBlock() { MemoryManager::Release(data); }
    CountedBlock(const CountedBlock&) = delete;
    CountedBlock& operator=(const CountedBlock&) = delete;
};

// The path the search tries for entry k: the name split into drive, directory
// and the rest by the DOS path rules (a drive is the first two characters when
// the second is ':', the directory runs up to the last separator), the entry
// put in front of the directory, and the parts joined again with a backslash
// after a non-empty directory that does not end in a separator.
std::string SearchPathFor(const char* name, int entry)
{
    const std::string full = NameOrEmpty(name);
    std::size_t pos = 0;
    std::string drive;
    if (full.size() >= 2 && full[1] == ':') {
        drive = full.substr(0, 2);
        pos = 2;
    }
    const std::size_t lastSeparator = full.find_last_of("\\/");
    std::string directory;
    if (lastSeparator != std::string::npos && lastSeparator >= pos) {
        directory = full.substr(pos, lastSeparator + 1 - pos);
        pos = lastSeparator + 1;
    }
    const char* prefix = "";
    if (entry >= 0 && entry < File::SearchPathEntries && g_shared.searchPath[entry] != nullptr)
        prefix = g_shared.searchPath[entry];
    std::string newDirectory = std::string(prefix) + directory;
    std::string result = drive + newDirectory;
    if (!newDirectory.empty() && newDirectory.back() != '\\' && newDirectory.back() != '/')
        result += '\\';
    result += full.substr(pos);
    return result;
}

// The DOS open test through the search path; errno tells why it failed.
bool ExistsInSearchPath(const char* name)
{
    for (int k = 0; k < File::SearchPathEntries; ++k)
        if (platform::FileSystem::Instance().CanOpen(SearchPathFor(name, k).c_str()))
            return true;
    return false;
}

// The first stream that opens for reading through the search path, or null
// with errno from the last attempt.
std::FILE* OpenInSearchPath(const char* name)
{
    for (int k = 0; k < File::SearchPathEntries; ++k) {
        std::FILE* stream = platform::FileSystem::Instance().Open(SearchPathFor(name, k).c_str(), "rb");
        if (stream != nullptr)
            return stream;
    }
    return nullptr;
}

std::int32_t ClampToInt32(long value)
{
    return value > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(value);
}

std::int32_t SizeInSearchPath(const char* name)
{
    std::FILE* stream = OpenInSearchPath(name);
    if (stream == nullptr)
        File::Fatal(File::Error::Size, NameOrEmpty(name), errno);
    std::fseek(stream, 0, SEEK_END);
    const long size = std::ftell(stream);
    std::fclose(stream);
    return size < 0 ? 0 : ClampToInt32(size);
}

// Reads SOURCE_PATH from setup.ini into entry 1 (empty when the file or the
// key is missing). The key is found anywhere in the file, case-sensitively;
// the value runs while its characters are printable (space included).
int LoadSourcePath()
{
    char* entry = g_shared.searchPath[1];
    entry[0] = '\0';
    static const char kIni[] = "setup.ini";
    if (!ExistsInSearchPath(kIni))
        return 0;
    const std::int32_t size = SizeInSearchPath(kIni);
    CountedBlock block(static_cast<std::size_t>(size));
    std::FILE* stream = OpenInSearchPath(kIni);
    if (stream == nullptr || block.data == nullptr) {
        if (stream != nullptr)
            std::fclose(stream);
        return 1;
    }
    const std::size_t got = std::fread(block.data, 1, static_cast<std::size_t>(size), stream);
    std::fclose(stream);

    static const char kKey[] = "SOURCE_PATH=";
    const char* text = static_cast<const char*>(block.data);
    const char* end = text + got;
    const char* found = std::search(text, end, kKey, kKey + sizeof kKey - 1);
    if (found == end)
        return 1;
    // A value longer than 144 characters is cut at 144: the entry has room
    // for that many and a terminating zero, and the original would have run
    // past its end.
    int n = 0;
    for (const char* p = found + (sizeof kKey - 1);
         p < end && n < File::SearchPathSize - 1; ++p, ++n) {
        const auto c = static_cast<unsigned char>(*p);
        if (c < 0x20 || c > 0x7E)
            break;
        entry[n] = static_cast<char>(c);
    }
    entry[n] = '\0';
    return 1;
}

void CreateSharedState()
{
    MemoryManager& memory = MemoryManager::Instance();
    for (auto& entry : g_shared.searchPath) {
        entry = static_cast<char*>(memory.AllocFilled(File::SearchPathSize, 0));
        memory.Lock(entry, File::SearchPathSize);
    }
    for (int i = 0; i < File::BufferCount; ++i) {
        g_shared.buffers[i] = static_cast<std::uint8_t*>(memory.Alloc(File::BufferSize));
        memory.Lock(g_shared.buffers[i], File::BufferSize);
        g_shared.freeSlots[i] = i;
    }
    g_shared.freeCount = File::BufferCount;
    // DOS would ask the user about critical errors (a drive not ready); the
    // handler installed here answers "ignore" to all of them. The host
    // reports such errors as failed calls, so there is nothing to install.
}

void ReleaseSharedState()
{
    // The last file may close while a fatal error unwinds the program after
    // the engine has stopped: the manager went with its locks, and the
    // blocks go straight to the allocator.
    MemoryManager* memory = MemoryManager::Live();
    for (auto& entry : g_shared.searchPath) {
        if (memory != nullptr)
            memory->Unlock(entry, File::SearchPathSize);
        MemoryManager::Release(entry);
        entry = nullptr;
    }
    for (auto& buffer : g_shared.buffers) {
        if (memory != nullptr)
            memory->Unlock(buffer, File::BufferSize);
        MemoryManager::Release(buffer);
        buffer = nullptr;
    }
    g_shared.freeCount = 0;
}

// Keeps the shared state alive for the static operations, which may run
// while no File exists.
struct SharedStateUser {
    File keep;
};

} // namespace

File::File()
{
    if (g_shared.live == 0) {
        CreateSharedState();
        try {
            LoadSourcePath();
        } catch (...) {
            ReleaseSharedState();
            throw;
        }
    }
    ++g_shared.live;
}

File::~File()
{
    // The original closed the stream but kept the buffer slot of a File
    // destroyed while open, so that the pool ran dry; Close returns it.
    if (stream_ != nullptr)
        Close();
    if (--g_shared.live == 0)
        ReleaseSharedState();
}

void File::AttachBuffer()
{
    if (g_shared.freeCount > 0) {
        slot_ = g_shared.freeSlots[--g_shared.freeCount];
        std::setvbuf(stream_, reinterpret_cast<char*>(g_shared.buffers[slot_]), _IOFBF, BufferSize);
    } else {
        // No free buffer: the stream keeps the run-time's own buffering.
        slot_ = -1;
    }
}

void File::Open(const char* name)
{
    if (stream_ != nullptr)
        Close();
    stream_ = OpenInSearchPath(name);
    if (stream_ == nullptr)
        Fatal(Error::Open, NameOrEmpty(name), errno);
    AttachBuffer();
    std::fseek(stream_, 0, SEEK_END);
    const long length = std::ftell(stream_);
    std::fseek(stream_, 0, SEEK_SET);
    length_ = length < 0 ? 0 : ClampToInt32(length);
}

void File::Create(const char* name)
{
    if (stream_ != nullptr)
        Close();
    if (!TryCreate(name))
        Fatal(Error::Create, NameOrEmpty(name), errno);
}

int File::TryCreate(const char* name, std::string* hostPath)
{
    if (stream_ != nullptr)
        Close();
    stream_ = platform::FileSystem::Instance().Open(NameOrEmpty(name), "wb", hostPath);
    if (stream_ == nullptr)
        return 0;
    AttachBuffer();
    length_ = -1;
    return 1;
}

int File::Flush()
{
    if (stream_ == nullptr)
        return 0;
    return platform::FileSystem::Sync(stream_) ? 1 : 0;
}

// Back to the text screen, the message with the name as the caller gave it
// and the run-time's error number, and exit code 0.
void File::Fatal(Error kind, const char* name, int errorNumber)
{
    FatalMessage(kind, name, errorNumber);
    platform::ProgramExit::Exit(0);
}

void File::FatalMessage(Error kind, const char* name, int errorNumber)
{
    name = NameOrEmpty(name);
    if (!platform::Console::TextScreenOn())
        platform::ProgramExit::RestoreTextMode();
    switch (kind) {
    case Error::Open:
        platform::Console::Print("FILE OPEN ERROR: %s ERRNO: %d\n", name, errorNumber);
        break;
    case Error::Size:
        platform::Console::Print("FILE SIZE ERROR: %s ERRNO: %d\n", name, errorNumber);
        break;
    case Error::Create:
        platform::Console::Print("FILE CREATE ERROR: %s ERRNO: %d\n", name, errorNumber);
        break;
    }
}

void File::FatalKey(const char* name, const char* section, const char* key)
{
    if (!platform::Console::TextScreenOn())
        platform::ProgramExit::RestoreTextMode();
    // A section that is not there at all is named alone.
    if (key == nullptr || *key == '\0')
        platform::Console::Print("FILE KEY ERROR: %s [%s]\n", NameOrEmpty(name), NameOrEmpty(section));
    else
        platform::Console::Print("FILE KEY ERROR: %s [%s] %s\n", NameOrEmpty(name), NameOrEmpty(section), key);
    platform::ProgramExit::Exit(0);
}

static_assert(File::DamagedErrorNumber == EINVAL);

void File::FatalUnusable(Error kind, const char* name)
{
    {
        SharedStateUser user;
        std::FILE* stream = OpenInSearchPath(name);
        if (stream == nullptr)
            Fatal(Error::Open, NameOrEmpty(name), errno);
        std::fclose(stream);
    }
    Fatal(kind, NameOrEmpty(name), DamagedErrorNumber);
}

int File::Close()
{
    if (stream_ == nullptr)
        return 1;
    const int result = std::fclose(stream_) == 0 ? 1 : 0;
    stream_ = nullptr;
    if (slot_ >= 0)
        g_shared.freeSlots[g_shared.freeCount++] = slot_;
    slot_ = -1;
    length_ = -1;
    return result;
}

int File::Exists(const char* name)
{
    SharedStateUser user;
    return ExistsInSearchPath(name) ? 1 : 0;
}

std::int32_t File::Size(const char* name)
{
    SharedStateUser user;
    return SizeInSearchPath(name);
}

void File::Copy(const char* source, const char* destination)
{
    SharedStateUser user;
    if (!ExistsInSearchPath(source))
        return;
    const std::int32_t size = SizeInSearchPath(source);
    File in;
    in.Open(source);
    CountedBlock block(static_cast<std::size_t>(size));
    if (block.data == nullptr && size > 0)
        return;
    in.ReadBlock(block.data, static_cast<std::size_t>(size));
    in.Close();
    // Written through a temporary file renamed over the destination: a
    // failed write leaves the old destination whole (and, like the write it
    // replaces, ends nothing); a destination that cannot be created is fatal.
    SafeFileWriter out(destination);
    out.BeginOrFatal();
    out.Write(block.data, static_cast<std::size_t>(size));
    out.Commit();
}

int File::Delete(const char* name)
{
    return platform::FileSystem::Instance().Remove(NameOrEmpty(name)) == 0 ? 0 : -1;
}

int File::SeekSet(std::int32_t offset)
{
    return stream_ != nullptr && std::fseek(stream_, offset, SEEK_SET) == 0 ? 1 : 0;
}

int File::SeekCurrent(std::int32_t offset)
{
    return stream_ != nullptr && std::fseek(stream_, offset, SEEK_CUR) == 0 ? 1 : 0;
}

int File::SeekEnd(std::int32_t offset)
{
    return stream_ != nullptr && std::fseek(stream_, offset, SEEK_END) == 0 ? 1 : 0;
}

std::int32_t File::Tell()
{
    if (stream_ == nullptr)
        return -1;
    const long position = std::ftell(stream_);
    return position < 0 ? -1 : ClampToInt32(position);
}

std::int32_t File::Remaining()
{
    if (stream_ == nullptr || length_ < 0)
        return 0;
    const std::int32_t position = Tell();
    return position < 0 || position >= length_ ? 0 : length_ - position;
}

int File::ReadBlock(void* buffer, std::size_t n)
{
    if (stream_ == nullptr)
        return 0;
    if (n == 0)
        return 1;
    const int read = std::fread(buffer, n, 1, stream_) == 1 ? 1 : 0;
    // The headless backend can make a block read cost time (tests of loops
    // that keep pace with the clock).
    platform::Machine::Instance().ChargeBlockRead();
    return read;
}

int File::WriteBlock(const void* buffer, std::size_t n)
{
    if (stream_ == nullptr)
        return 0;
    if (n == 0)
        return 1;
    return std::fwrite(buffer, n, 1, stream_) == 1 ? 1 : 0;
}

// The reads take the bytes into a scratch record first and change the
// caller's variable only when all of them arrived: the original read straight
// into the variable and left it partly written at the end of the file.
//
// The little-endian reads are the most frequent calls of the loaders, so the
// bytes are taken singly from the stream's buffer without the stream lock
// (the program has no threads).
int File::ReadBytes(void* bytes, std::size_t n)
{
    if (stream_ == nullptr)
        return 0;
    auto* out = static_cast<std::uint8_t*>(bytes);
    for (std::size_t i = 0; i < n; ++i) {
        const int c = getc_unlocked(stream_);
        if (c == EOF)
            return 0;
        out[i] = static_cast<std::uint8_t>(c);
    }
    return 1;
}

namespace {

std::uint16_t Le16(const std::uint8_t* b)
{
    return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}

std::uint32_t Le32(const std::uint8_t* b)
{
    return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8)
           | (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

} // namespace

int File::ReadChar(char& value)
{
    std::uint8_t b[1];
    if (!ReadBytes(b, 1))
        return 0;
    value = static_cast<char>(b[0]);
    return 1;
}

int File::ReadChar(signed char& value)
{
    std::uint8_t b[1];
    if (!ReadBytes(b, 1))
        return 0;
    value = static_cast<signed char>(b[0]);
    return 1;
}

int File::ReadChar(unsigned char& value)
{
    std::uint8_t b[1];
    if (!ReadBytes(b, 1))
        return 0;
    value = b[0];
    return 1;
}

int File::ReadShort(std::int16_t& value)
{
    std::uint8_t b[2];
    if (!ReadBytes(b, 2))
        return 0;
    value = static_cast<std::int16_t>(Le16(b));
    return 1;
}

int File::ReadShort(std::uint16_t& value)
{
    std::uint8_t b[2];
    if (!ReadBytes(b, 2))
        return 0;
    value = Le16(b);
    return 1;
}

int File::ReadInt(std::int32_t& value)
{
    std::uint8_t b[4];
    if (!ReadBytes(b, 4))
        return 0;
    value = static_cast<std::int32_t>(Le32(b));
    return 1;
}

int File::ReadInt(std::uint32_t& value)
{
    std::uint8_t b[4];
    if (!ReadBytes(b, 4))
        return 0;
    value = Le32(b);
    return 1;
}

int File::ReadLong(std::int32_t& value)
{
    return ReadInt(value);
}

int File::ReadLong(std::uint32_t& value)
{
    return ReadInt(value);
}

int File::ReadFloat(float& value)
{
    std::uint8_t b[4];
    if (!ReadBytes(b, 4))
        return 0;
    value = std::bit_cast<float>(Le32(b));
    return 1;
}

int File::WriteChar(int value)
{
    const std::uint8_t b[1] = {static_cast<std::uint8_t>(value)};
    return WriteBlock(b, 1);
}

int File::WriteShort(int value)
{
    const std::uint8_t b[2] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)};
    return WriteBlock(b, 2);
}

int File::WriteInt(std::int32_t value)
{
    const auto v = static_cast<std::uint32_t>(value);
    const std::uint8_t b[4] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                               static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
    return WriteBlock(b, 4);
}

int File::WriteLong(std::int32_t value)
{
    return WriteInt(value);
}

int File::WriteFloat(float value)
{
    return WriteInt(static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(value)));
}

int File::MakeSearchPath(const char* name, char* buffer, std::size_t size, int entry)
{
    SharedStateUser user;
    if (buffer != nullptr && size > 0) {
        const std::string path = SearchPathFor(name, entry);
        const std::size_t n = std::min(path.size(), size - 1);
        std::memcpy(buffer, path.data(), n);
        buffer[n] = '\0';
    }
    return 1;
}

int File::ReadSourcePath()
{
    SharedStateUser user;
    return LoadSourcePath();
}

const char* File::SearchPathEntry(int entry)
{
    if (entry < 0 || entry >= SearchPathEntries || g_shared.searchPath[entry] == nullptr)
        return "";
    return g_shared.searchPath[entry];
}

int File::LiveCount()
{
    return g_shared.live;
}

int File::FreeSlotCount()
{
    return g_shared.freeCount;
}
