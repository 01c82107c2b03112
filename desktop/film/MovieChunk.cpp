/*
 * Reads and writes a chunk's four 32-bit fields: kind, encoding, size and offset. A failed read
 * leaves the chunk unchanged.
 */
#include "desktop/film/MovieChunk.h"

#include "base/files/File.h"

int MovieChunk::Read(File& file)
{
    std::int32_t k = 0, e = 0;
    std::uint32_t s = 0, o = 0;
    if (!file.ReadInt(k) || !file.ReadInt(e) || !file.ReadInt(s) || !file.ReadInt(o))
        return 0;
    kind = k;
    encoding = e;
    size = s;
    // The stored offset is the writer's; the reader computes its own.
    offset = 0;
    data = nullptr;
    wrap = 0;
    return 1;
}

int MovieChunk::Write(File& file)
{
    // Size and offset are written through signed casts, and Read takes them back as unsigned.
    return file.WriteInt(kind) && file.WriteInt(encoding) && file.WriteInt(static_cast<std::int32_t>(size)) &&
                   file.WriteInt(static_cast<std::int32_t>(offset))
               ? 1
               : 0;
}
