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
    std::FILE* f = std::fopen(hostPath.c_str(), "wb");
    if (!f)
        return false;
    bool ok = bytes_.empty() || std::fwrite(bytes_.data(), 1, bytes_.size(), f) == bytes_.size();
    ok = std::fclose(f) == 0 && ok;
    return ok;
}

} // namespace fixturegen
