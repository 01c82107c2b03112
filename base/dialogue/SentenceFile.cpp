#include "base/dialogue/SentenceFile.h"

#include "base/files/File.h"
#include "base/persistence/ByteArray.h"
#include "base/persistence/IdCollection.h"
#include "base/strings/TextString.h"
#include "platform/files/Console.h"

#include <climits>
#include <cstdint>
#include <memory>
#include <string>

namespace {

// The run-time's tokenizer over a zero-terminated buffer: each call skips the
// delimiter characters at its start, takes the text up to the next delimiter,
// replaces that delimiter with a zero and goes on after it. Null when only
// delimiters (or nothing) remain. A zero byte in the data ends the text, as
// it ends a C string.
class Tokenizer {
public:
    explicit Tokenizer(char* text) : next_(text) {}

    char* Take(char delimiter)
    {
        while (*next_ == delimiter)
            ++next_;
        if (*next_ == '\0')
            return nullptr;
        char* token = next_;
        while (*next_ != '\0' && *next_ != delimiter)
            ++next_;
        if (*next_ == delimiter)
            *next_++ = '\0';
        return token;
    }

private:
    char* next_;
};

// The leading decimal integer: blanks, a sign, digits up to the first other
// character; 0 without digits. Out of range values stop at the 32-bit limits.
std::int32_t LeadingInteger(const char* text)
{
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    std::int64_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        if (value > static_cast<std::int64_t>(INT32_MAX) + 1)
            value = static_cast<std::int64_t>(INT32_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT32_MAX)
        value = INT32_MAX;
    return static_cast<std::int32_t>(value);
}

bool Survives(unsigned char c)
{
    if (c >= 0x20 && c < 0x7F) // letters, digits, punctuation, space ('`' too)
        return true;
    switch (c) {
    case 0x81: // ü
    case 0x84: // ä
    case 0x8E: // Ä
    case 0x94: // ö
    case 0x99: // Ö
    case 0x9A: // Ü
    case 0xE1: // ß
        return true;
    default:
        return false;
    }
}

} // namespace

// The file is split with the tokenizer exactly as the game's loader does,
// whose quirks stored files may rely on: the first token (up to the first
// '#') is thrown away, which in a file starting with '#' is the whole first
// entry; and the separator after a '}' is taken up to the next '#' with
// leading '#'s skipped, so an entry whose '#' directly follows the previous
// '}' is swallowed as separator.
int ReadSentenceFile(const char* name, IdCollection& into)
{
    if (!File::Exists(name)) {
        platform::Console::Print("ERROR: could not load file %s\n", name != nullptr ? name : "");
        return 0;
    }
    const std::int32_t size = File::Size(name);
    // size + 1 zero-filled bytes: the text always ends with a zero.
    ByteArray buffer(static_cast<std::uint32_t>(size) + 1u, 0, 16);
    if (buffer.Data() == nullptr)
        return 1;
    {
        File file;
        file.Open(name);
        if (!file.ReadBlock(buffer.Data(), static_cast<std::size_t>(size)))
            buffer.Data()[0] = '\0'; // changed under us: read nothing
        file.Close();
    }
    buffer.Data()[size] = '\0';

    Tokenizer tokens(reinterpret_cast<char*>(buffer.Data()));
    tokens.Take('#');
    std::string text;
    for (;;) {
        const char* idToken = tokens.Take('{');
        if (idToken == nullptr)
            break;
        const std::int32_t id = LeadingInteger(idToken);
        const char* textToken = tokens.Take('}');
        if (textToken == nullptr)
            break;
        text.clear();
        for (const char* p = textToken; *p != '\0'; ++p)
            if (Survives(static_cast<unsigned char>(*p)))
                text += *p;
        if (into.IndexOfKey(id) < 0)
            into.Insert(id, new TextString(text.data(), static_cast<std::int32_t>(text.size())));
        if (tokens.Take('#') == nullptr)
            break;
    }
    return 1;
}
