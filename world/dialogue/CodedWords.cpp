#include "world/dialogue/CodedWords.h"

#include <cstdint>
#include <cstring>

CodedWords::CodedWords(const TextString& text) : text_(text)
{
}

bool CodedWords::AtEnd() const
{
    const char* s = text_.CStr();
    return position_ >= std::strlen(s);
}

bool CodedWords::Next(TextString& word, char& code)
{
    const char* s = text_.CStr();
    const std::size_t length = std::strlen(s);
    if (position_ >= length)
        return false;
    code = 0;
    std::size_t start = position_;
    std::size_t i = position_;
    while (i < length && s[i] != ' ') {
        if (s[i] == '~') {
            if (i + 1 >= length) {
                // "~" last: the word so far is dropped and the text ends.
                position_ = length;
                return false;
            }
            code = s[i + 1];
            i += 2;
            start = i;
            continue;
        }
        ++i;
    }
    word = TextString(s + start, static_cast<std::int32_t>(i - start));
    // The next word starts after the blank that ended this one.
    position_ = i < length ? i + 1 : length;
    return true;
}
