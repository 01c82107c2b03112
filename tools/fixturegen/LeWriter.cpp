#include "tools/fixturegen/LeWriter.h"

#include <cstdio>

namespace fixturegen {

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
