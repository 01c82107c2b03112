// Description files as text: lines ended with CR LF, as DOS text files end
// them, and "key = value" lines; and a text's bytes.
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

inline std::vector<uint8_t> TextBytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

} // namespace fixturegen
