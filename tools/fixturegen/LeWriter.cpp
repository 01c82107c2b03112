#include "tools/fixturegen/LeWriter.h"

#include <cstdio>

namespace fixturegen {

LeWriter& LeWriter::U8(uint32_t v)
{
    bytes_.push_back(static_cast<uint8_t>(v));
    return *this;
}

LeWriter& LeWriter::Bytes(std::string_view s)
{
    bytes_.insert(bytes_.end(), s.begin(), s.end());
    return *this;
}

LeWriter& LeWriter::Bytes(const std::vector<uint8_t>& b)
{
    bytes_.insert(bytes_.end(), b.begin(), b.end());
    return *this;
}

LeWriter& LeWriter::Fill(size_t n, uint8_t v)
{
    bytes_.insert(bytes_.end(), n, v);
    return *this;
}

bool LeWriter::SaveTo(const std::string& hostPath) const
{
    // The bytes go into a temporary file beside the target, which is renamed
    // over it once they are all written: the target is at every moment the
    // old file or the whole new one, and a failed write leaves it as it was.
    const std::string temporary = hostPath + ".tmp";
    std::FILE* f = std::fopen(temporary.c_str(), "wb");
    if (!f)
        return false;
    bool ok = bytes_.empty() || std::fwrite(bytes_.data(), 1, bytes_.size(), f) == bytes_.size();
    ok = std::fflush(f) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    ok = ok && std::rename(temporary.c_str(), hostPath.c_str()) == 0;
    if (!ok)
        std::remove(temporary.c_str());
    return ok;
}

} // namespace fixturegen
