/*
 * Converts UTF-8 to code page 866 bytes: ASCII passes through, two-byte Cyrillic letters map into
 * the 866 ranges, and anything else becomes '?'.
 */
#include "tests/support/CodePage866.h"

namespace testsupport {

std::string Cp866(const std::string& utf8)
{
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        // Each byte that does not start a complete two-byte sequence becomes its own '?', so a
        // three-byte character gives three.
        if (i + 1 >= utf8.size() || (c & 0xE0) != 0xC0) {
            out += '?';
            ++i;
            continue;
        }
        // For example, 'П' is D0h 9Fh: (10h << 6) | 1Fh = 41Fh, which is stored as 80h + 0Fh =
        // 8Fh.
        const unsigned code = ((c & 0x1F) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F);
        i += 2;
        if (code >= 0x410 && code <= 0x42F)
            out += static_cast<char>(0x80 + (code - 0x410));
        else if (code >= 0x430 && code <= 0x43F)
            out += static_cast<char>(0xA0 + (code - 0x430));
        else if (code >= 0x440 && code <= 0x44F)
            out += static_cast<char>(0xE0 + (code - 0x440));
        else
            out += '?';
    }
    return out;
}

} // namespace testsupport
