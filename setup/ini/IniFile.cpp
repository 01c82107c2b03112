#include "setup/ini/IniFile.h"

#include "setup/app/SetupState.h"
#include "setup/messages/FatalError.h"
#include "setup/script/FileReplacement.h"

#include "platform/files/FileSystem.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

bool Blank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The line without its leading blanks, cut at its first blank.
std::string_view Normalised(std::string_view line)
{
    std::size_t start = 0;
    while (start < line.size() && Blank(line[start]))
        ++start;
    std::size_t end = start;
    while (end < line.size() && !Blank(line[end]))
        ++end;
    return line.substr(start, end - start);
}

bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'a' && x <= 'z')
            x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z')
            y = static_cast<char>(y - 'a' + 'A');
        if (x != y)
            return false;
    }
    return true;
}

bool IsHeader(std::string_view line)
{
    return line.size() >= 2 && line.front() == '[' && line.back() == ']';
}

std::string_view HeaderName(std::string_view line)
{
    return line.substr(1, line.size() - 2);
}

std::string_view KeyName(std::string_view line)
{
    const std::size_t equals = line.find('=');
    return equals == std::string_view::npos ? line : line.substr(0, equals);
}

// The lines of a file read whole, one at a time, each without its line
// feed (a carriage return before it stays; the normalisation drops it). The
// file is read in one go: a line at a time through a stream cost a buffer
// and a few calls to the host per look at the file.
class LineReader {
public:
    explicit LineReader(const std::vector<char>& bytes)
        : bytes_(bytes.data(), bytes.size())
    {
    }

    // The next line; false at the end of the file (a last line without its
    // line feed is still a line).
    bool Next(std::string_view& line)
    {
        if (at_ >= bytes_.size())
            return false;
        const std::size_t feed = bytes_.find('\n', at_);
        const std::size_t end = feed == std::string_view::npos ? bytes_.size() : feed;
        line = bytes_.substr(at_, end - at_);
        at_ = feed == std::string_view::npos ? bytes_.size() : feed + 1;
        return true;
    }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

// The rest of an open stream; false on a read error.
bool ReadStream(std::FILE* file, std::vector<char>& bytes)
{
    char chunk[4096];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + n);
    return std::ferror(file) == 0;
}

// The file's text as the DOS run-time's text mode read it: it ends at the
// first Ctrl-Z, the end-of-file mark that editors and COPY put after the
// last line end. What follows the mark is no line of the file: the reader
// finds no key there, and the writer's copy leaves it out, so that a key it
// appends is never written behind the mark.
void EndAtEndOfFileMark(std::vector<char>& bytes)
{
    bytes.erase(std::find(bytes.begin(), bytes.end(), '\x1a'), bytes.end());
}

// The line as the file had it, without the carriage return of its CR LF.
std::string_view WithoutLineEnd(std::string_view line)
{
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

} // namespace

int INI_ReadKey(const char* section, const char* key, char* buffer, std::size_t size)
{
    if (size > 0)
        buffer[0] = '\0';
    std::vector<char> bytes;
    if (!platform::FileSystem::Instance().ReadAll(SETUP_State.iniPath, bytes))
        return 0;
    EndAtEndOfFileMark(bytes);
    LineReader lines(bytes);
    bool open = false;
    bool found = false;
    std::string_view whole;
    while (!found && lines.Next(whole)) {
        const std::string_view line = Normalised(whole);
        if (line.empty())
            continue;
        if (IsHeader(line)) {
            if (open)
                break;
            open = SameName(HeaderName(line), section);
            continue;
        }
        if (open && SameName(KeyName(line), key)) {
            const std::size_t equals = line.find('=');
            const std::string_view value = equals == std::string_view::npos ? std::string_view() : line.substr(equals + 1);
            if (size > 0) {
                const std::size_t n = value.size() < size - 1 ? value.size() : size - 1;
                if (n > 0)
                    std::memcpy(buffer, value.data(), n);
                buffer[n] = '\0';
            }
            found = true;
        }
    }
    return found ? 1 : 0;
}

const char* INI_GetString(const char* section, const char* key)
{
    static char value[100];
    return INI_ReadKey(section, key, value, sizeof value) ? value : nullptr;
}

int INI_WriteKey(const char* section, const char* key, const char* value)
{
    platform::FileSystem& files = platform::FileSystem::Instance();
    const char* iniPath = SETUP_State.iniPath;
    std::FILE* in = files.Open(iniPath, "rb");
    if (in == nullptr)
        return 0;
    // The whole file first: a read error leaves the file as it is, never
    // replaced by a part of it.
    // Unbuffered: the chunks go straight from the host into the bytes,
    // without a stream buffer of its own.
    std::setvbuf(in, nullptr, _IONBF, 0);
    std::vector<char> bytes;
    const bool readWhole = ReadStream(in, bytes);
    std::fclose(in);
    if (!readWhole)
        return -1;
    EndAtEndOfFileMark(bytes);
    std::string keyLine = std::string(key) + "=" + value;
    if (keyLine.size() > INI_LINE_ROOM)
        keyLine.resize(INI_LINE_ROOM);
    keyLine += "\r\n";

    // The new file is made in memory and written in one go.
    std::string text;
    text.reserve(bytes.size() + keyLine.size() + std::strlen(section) + 4);
    const auto put = [&](std::string_view part) { text += part; };
    bool open = false;
    bool sectionFound = false;
    bool written = false;
    LineReader lines(bytes);
    std::string_view whole;
    while (lines.Next(whole)) {
        const std::string_view line = Normalised(whole);
        if (!written) {
            if (IsHeader(line)) {
                if (open) {
                    // The key goes to the end of its section.
                    put(keyLine);
                    written = true;
                } else if (SameName(HeaderName(line), section)) {
                    open = sectionFound = true;
                }
            } else if (open && !line.empty() && SameName(KeyName(line), key)) {
                put(keyLine);
                written = true;
                continue;
            }
        }
        put(WithoutLineEnd(whole));
        put("\r\n");
    }
    if (!written) {
        if (!sectionFound) {
            put("[");
            put(section);
            put("]\r\n");
        }
        put(keyLine);
        written = true;
    }
    // Through a temporary file beside setup.ini, renamed over it once it is
    // whole and on the disk.
    SETUP_Replacement out;
    if (SETUP_BeginReplacement(iniPath, out) == 0)
        return -1;
    if (SETUP_WriteReplacement(out, text.data(), static_cast<std::uint32_t>(text.size())) == 0) {
        SETUP_AbandonReplacement(out);
        return -1;
    }
    return SETUP_CommitReplacement(out) == SETUP_Replaced::Done ? 1 : -1;
}

int INI_WriteKeyOrFatal(const char* section, const char* key, const char* value)
{
    const int result = INI_WriteKey(section, key, value);
    if (result < 0)
        SETUP_FatalError(SETUP_ERR_COPY_WRITE, SETUP_MessageValues::Text(SETUP_State.iniPath));
    return result;
}
