#include "mission/world/CollisionTypeTable.h"

#include "base/files/File.h"

namespace {

// The file's characters one at a time; the end of the file, anywhere the
// reader still looks for something, ends the program with the size error.
class CharSource {
public:
    explicit CharSource(const char* name) : name_(name)
    {
        File::Size(name);
        file_.Open(name);
    }
    CharSource(const CharSource&) = delete;
    CharSource& operator=(const CharSource&) = delete;

    char Next()
    {
        char c = 0;
        if (file_.ReadChar(c) == 0)
            File::FatalUnusable(File::Error::Size, name_);
        return c;
    }

private:
    File file_;
    const char* name_;
};

} // namespace

void CollisionTypeTable::Read(const char* name)
{
    // Filled aside, so that a file that ends early leaves no partial table.
    std::array<std::uint32_t, KindCount + 1> words{};
    CharSource in(name);
    for (std::int32_t i = 0; i < KindCount; ++i) {
        const char tens = static_cast<char>('0' + i / 10);
        const char units = static_cast<char>('0' + i % 10);
        for (;;) {
            while (in.Next() != '[') {
            }
            const char a = in.Next();
            const char b = in.Next();
            if (a == tens && b == units)
                break;
        }
        in.Next(); // normally "]"
        if (in.Next() == 'L')
            words[0] |= 1u << i;
        std::uint32_t mask = 0;
        for (std::int32_t j = 0; j < KindCount; ++j) {
            char c;
            do {
                c = in.Next();
            } while (c != '+' && c != '-');
            if (c == '+')
                mask |= 1u << j;
        }
        words[static_cast<std::size_t>(i) + 1] = mask;
    }
    words_ = words;
}

std::uint32_t CollisionTypeTable::Get(std::uint32_t kindBit) const
{
    for (std::int32_t i = 0; i < KindCount; ++i)
        if (kindBit == 1u << i)
            return words_[static_cast<std::size_t>(i) + 1];
    return 0;
}
