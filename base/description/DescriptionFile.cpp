#include "base/description/DescriptionFile.h"

#include "base/memory/MemoryManager.h"
#include "platform/files/FileSystem.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view TrimLeft(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size() && IsBlank(s[i]))
        ++i;
    return s.substr(i);
}

std::string_view TrimRight(std::string_view s)
{
    std::size_t n = s.size();
    while (n > 0 && IsBlank(s[n - 1]))
        --n;
    return s.substr(0, n);
}

std::string_view Cut(std::string_view s, std::size_t n)
{
    return s.size() > n ? s.substr(0, n) : s;
}

// The text-mode translation of the DOS run-time: a CR directly before an LF
// is dropped.
void DropCarriageReturns(std::vector<char>& text)
{
    // The runs between the CRs move down as blocks; a CR stays unless an
    // LF follows it.
    char* const data = text.data();
    const std::size_t n = text.size();
    std::size_t out = 0;
    std::size_t in = 0;
    while (in < n) {
        const auto* cr = static_cast<const char*>(std::memchr(data + in, '\r', n - in));
        const std::size_t end = cr != nullptr ? static_cast<std::size_t>(cr - data) : n;
        std::memmove(data + out, data + in, end - in);
        out += end - in;
        in = end;
        if (in < n) {
            if (in + 1 == n || data[in + 1] != '\n')
                data[out++] = '\r';
            ++in;
        }
    }
    text.resize(out);
}

// The file's bytes as the DOS run-time's text mode reads them: the text ends
// at its first Ctrl-Z, and a CR directly before an LF is dropped. A file
// ended by CR LF and Ctrl-Z is a whole file whose last line has its line
// end, as the same file without the mark.
void TranslateTextMode(std::vector<char>& text)
{
    text.erase(std::find(text.begin(), text.end(), description::EndOfFileMark), text.end());
    DropCarriageReturns(text);
}

// The whole file through the platform's file layer, translated.
bool ReadText(const char* path, std::vector<char>& text)
{
    if (!platform::FileSystem::Instance().ReadAll(path, text))
        return false;
    TranslateTextMode(text);
    return true;
}

class Parser {
public:
    explicit Parser(DescriptionRoot& root) : root_(root) {}

    // 0, -1 or 5 for one line (without its line feed).
    int Line(std::string_view line)
    {
        made_ = nullptr;
        standsIn_ = nullptr;
        sectionLine_ = false;
        line = TrimRight(TrimLeft(line));
        if (line.empty() || line[0] == ';')
            return description::Loaded;
        if (line[0] == '[') {
            sectionLine_ = true;
            return SectionLine(line);
        }
        standsIn_ = section_;
        const std::size_t eq = line.find('=');
        // The key's name (the whole line without a '='), and the line as it
        // stands: kept as views into the text, which the last line's caller
        // reads at once.
        key_ = TrimRight(Cut(line.substr(0, eq), DescriptionItem::KeySize - 1));
        line_ = TrimRight(Cut(line, DescriptionItem::KeySize - 1));
        if (line.size() < 3 || section_ == nullptr || eq == std::string_view::npos)
            return description::Loaded;
        return Item(key_, TrimLeft(line.substr(eq + 1)));
    }

    // The item the last line made, or null.
    const DescriptionItem* Made() const { return made_; }
    // The section the last line stands in, whatever it made: null for a
    // blank line, a comment, a line before the first section and a '['
    // line that opened none.
    const DescriptionSection* StandsIn() const { return standsIn_; }
    // Whether the last line stands in a section and is neither a section's
    // line nor an item: a key's name without its '=' and value, or a line
    // too short for one.
    bool KeyFragment() const { return standsIn_ != nullptr && made_ == nullptr && !sectionLine_; }
    // For such a line, the part of the key's name it holds and the line
    // itself, at most as long as a key's name (views into the text parsed,
    // valid while it is).
    std::string_view Fragment() const { return key_; }
    std::string_view FragmentLine() const { return line_; }

private:
    int SectionLine(std::string_view line)
    {
        const std::size_t close = line.find(']', 1);
        if (close == std::string_view::npos)
            return description::Loaded;
        const std::string_view name =
            TrimRight(TrimLeft(Cut(line.substr(1, close - 1), DescriptionSection::NameSize - 1)));
        if (name.empty())
            return description::Malformed;
        auto* section = static_cast<DescriptionSection*>(MemoryManager::Instance().AllocNamed(
            sizeof(DescriptionSection), 0, root_.first == nullptr ? "ConfigClass2" : "ConfigClass1"));
        if (section == nullptr)
            return description::OutOfMemory;
        std::memset(section->name, 0, sizeof section->name);
        std::memcpy(section->name, name.data(), name.size());
        section->hash = NameHash(name);
        section->items = nullptr;
        section->next = nullptr;
        if (section_ == nullptr)
            root_.first = section;
        else
            section_->next = section;
        section_ = section;
        standsIn_ = section;
        lastItem_ = nullptr;
        return description::Loaded;
    }

    int Item(std::string_view key, std::string_view value)
    {
        MemoryManager& memory = MemoryManager::Instance();
        auto* item = static_cast<DescriptionItem*>(
            memory.AllocNamed(sizeof(DescriptionItem), 0, lastItem_ == nullptr ? "ConfigItem" : "ConfigItem1"));
        if (item == nullptr)
            return description::OutOfMemory;
        auto* text = static_cast<char*>(memory.AllocNamed(value.size() + 1, 0, "ItemData"));
        if (text == nullptr) {
            memory.Free(item);
            return description::OutOfMemory;
        }
        std::memcpy(text, value.data(), value.size());
        text[value.size()] = '\0';
        std::memset(item->key, 0, sizeof item->key);
        std::memcpy(item->key, key.data(), key.size());
        item->hash = NameHash(key);
        item->value = text;
        item->next = nullptr;
        if (lastItem_ == nullptr)
            section_->items = item;
        else
            lastItem_->next = item;
        lastItem_ = item;
        made_ = item;
        return description::Loaded;
    }

    DescriptionRoot& root_;
    DescriptionSection* section_ = nullptr;
    DescriptionItem* lastItem_ = nullptr;
    const DescriptionItem* made_ = nullptr;
    const DescriptionSection* standsIn_ = nullptr;
    bool sectionLine_ = false;
    std::string_view key_;
    std::string_view line_;
};

} // namespace

void ReleaseDescription(DescriptionRoot* root)
{
    if (root == nullptr)
        return;
    // A reader may go while a fatal error unwinds the program after the
    // engine has stopped: its lists then go straight to the allocator.
    DescriptionSection* section = root->first;
    while (section != nullptr) {
        DescriptionItem* item = section->items;
        while (item != nullptr) {
            DescriptionItem* next = item->next;
            MemoryManager::Release(item->value);
            MemoryManager::Release(item);
            item = next;
        }
        DescriptionSection* next = section->next;
        MemoryManager::Release(section);
        section = next;
    }
    root->first = nullptr;
    root->current = nullptr;
    root->unterminated = nullptr;
    root->cutSection = nullptr;
    root->keyCut = false;
    root->cutKey = TextString();
    root->cutLine = TextString();
}

bool ReadDescriptionText(const char* path, DescriptionText& text)
{
    if (path == nullptr || !ReadText(path, text.bytes))
        return false;
    text.path = path;
    return true;
}

int ReadDescriptionTextIfChanged(const char* path, DescriptionText& text)
{
    if (path == nullptr)
        return -1;
    const int read = platform::FileSystem::Instance().ReadAllIfChanged(path, text.bytes, text.stamp);
    if (read == 1)
        TranslateTextMode(text.bytes);
    if (read >= 0)
        text.path = path;
    return read;
}

int ReadDescriptionFile(const char* path, DescriptionRoot* root)
{
    if (root == nullptr)
        return description::Malformed;
    ReleaseDescription(root);
    DescriptionText text;
    if (!ReadDescriptionText(path, text))
        return description::CannotOpen;
    return ParseDescriptionText(text, root);
}

// The original kept the sections it had built before a failure; a text that
// fails here leaves none behind.
int ParseDescriptionText(const DescriptionText& text, DescriptionRoot* root)
{
    if (root == nullptr)
        return description::Malformed;
    ReleaseDescription(root);
    root->path = text.path.c_str();

    // Line by line as the run-time's line read with a 255-byte buffer gives
    // them: at most 254 characters, up to and including a line feed. The
    // line's length is that of its text up to a zero byte, if it holds one.
    Parser parser(*root);
    const char* data = text.bytes.data();
    const std::size_t size = text.bytes.size();
    std::size_t pos = 0;
    while (pos < size) {
        const std::size_t limit = std::min<std::size_t>(size - pos, description::ReadPieceLength);
        const char* piece = data + pos;
        const auto* feed = static_cast<const char*>(std::memchr(piece, '\n', limit));
        const std::size_t pieceLength = feed != nullptr ? static_cast<std::size_t>(feed - piece) + 1 : limit;
        pos += pieceLength;
        const auto* zero = static_cast<const char*>(std::memchr(piece, '\0', pieceLength));
        const std::size_t length = zero != nullptr ? static_cast<std::size_t>(zero - piece) : pieceLength;
        if (length > description::MaxLineLength) {
            ReleaseDescription(root);
            return description::Malformed;
        }
        const int result = parser.Line(std::string_view(piece, length));
        if (result != description::Loaded) {
            ReleaseDescription(root);
            return result;
        }
        // The last line, with no line end: neither the LF nor the CR that
        // comes before it in a line end of the game's files (a CR there
        // still follows a whole value).
        if (pos == size && feed == nullptr && piece[pieceLength - 1] != '\r') {
            root->unterminated = parser.Made();
            root->cutSection = parser.StandsIn();
            root->keyCut = parser.KeyFragment();
            if (root->keyCut) {
                const std::string_view key = parser.Fragment();
                const std::string_view line = parser.FragmentLine();
                root->cutKey = TextString(key.data(), static_cast<std::int32_t>(key.size()));
                root->cutLine = TextString(line.data(), static_cast<std::int32_t>(line.size()));
            }
        }
    }
    return description::Loaded;
}
