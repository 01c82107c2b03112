// Description files as text: lines ended with CR LF, as DOS text files end
// them, and "key = value" lines; line feeds turned into CR LF; and a text's
// bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fixturegen {

class TextLines {
public:
    TextLines& operator()(const std::string& line)
    {
        text_ += line;
        text_ += "\r\n";
        return *this;
    }
    TextLines& Key(const std::string& key, const std::string& value) { return (*this)(key + " = " + value); }
    TextLines& Key(const std::string& key, int value) { return Key(key, std::to_string(value)); }
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

// The text with every line feed written as CR LF (the text as a DOS text-mode
// stream put it on the disk).
inline std::string DosLineEnds(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

inline std::vector<uint8_t> TextBytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

} // namespace fixturegen
