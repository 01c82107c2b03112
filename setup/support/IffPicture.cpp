#include "setup/support/IffPicture.h"

#include "setup/support/BaseMemory.h"
#include "setup/support/DosFile.h"

#include <algorithm>
#include <cstring>

namespace {

// A chunk's data start after its tag and its 4-byte length.
constexpr std::uint32_t kChunkHeader = 8;

std::uint32_t BigEndian16(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) << 8 | p[1];
}

// Where the decoder stands in the picture: the next pixel's column and row.
struct Cursor {
    OPM* map;
    std::int32_t width, height;
    std::int32_t column = 0, row = 0;

    bool Done() const { return row >= height; }

    // count pixels of the data (or count times the one colour) from the
    // cursor on, going on in the next row at a row's end; stops after the
    // last row.
    void Put(const std::uint8_t* pixels, std::uint64_t count, bool repeat)
    {
        while (count > 0 && !Done()) {
            const auto piece = static_cast<std::int32_t>(std::min<std::uint64_t>(count, width - column));
            if (repeat)
                OPM_HorLine(map, column, row, piece, *pixels);
            else
                OPM_PutPixels(map, column, row, pixels, piece);
            if (!repeat)
                pixels += piece;
            count -= static_cast<std::uint64_t>(piece);
            column += piece;
            if (column == width) {
                column = 0;
                ++row;
            }
        }
    }
};

void DecodeRaw(Cursor& at, const std::uint8_t* data, std::uint32_t length)
{
    const std::uint64_t pixels = static_cast<std::uint64_t>(at.width) * static_cast<std::uint64_t>(at.height);
    at.Put(data, std::min<std::uint64_t>(pixels, length), false);
}

// ByteRun1: a control byte n; 0-127: the next n + 1 bytes are pixels;
// 129-255: the next byte stands 257 - n times; 128: nothing.
void DecodeByteRun1(Cursor& at, const std::uint8_t* data, std::uint32_t length)
{
    std::uint32_t i = 0;
    while (i < length && !at.Done()) {
        const std::uint8_t n = data[i++];
        if (n < 128) {
            const std::uint32_t count = std::min<std::uint32_t>(n + 1u, length - i);
            at.Put(data + i, count, false);
            i += count;
        } else if (n > 128) {
            if (i >= length)
                return;
            at.Put(data + i, 257u - n, true);
            ++i;
        }
    }
}

} // namespace

const std::uint8_t* LBM_FindChunk(const std::uint8_t* contents, std::uint32_t length, const char* tag)
{
    if (contents == nullptr || length < 4)
        return nullptr;
    const std::uint8_t* end = contents + length - 3; // the last place a tag can start, plus one
    for (const std::uint8_t* p = contents; p < end; ++p) {
        p = static_cast<const std::uint8_t*>(std::memchr(p, tag[0], static_cast<std::size_t>(end - p)));
        if (p == nullptr)
            return nullptr;
        if (std::memcmp(p, tag, 4) == 0)
            return p;
    }
    return nullptr;
}

void LBM_GetPalette(const std::uint8_t* cmap, DSA_Palette* palette)
{
    const std::uint8_t* rgb = cmap + kChunkHeader;
    for (int i = 0; i < 256; ++i) {
        palette->entries[4 * i] = rgb[3 * i];
        palette->entries[4 * i + 1] = rgb[3 * i + 1];
        palette->entries[4 * i + 2] = rgb[3 * i + 2];
    }
    palette->count = 256;
}

void LBM_DecodeBody(const std::uint8_t* bmhd, const std::uint8_t* body, std::uint32_t bodyLength, OPM* map)
{
    const std::uint8_t* header = bmhd + kChunkHeader;
    Cursor at{map, static_cast<std::int32_t>(BigEndian16(header)), static_cast<std::int32_t>(BigEndian16(header + 2))};
    if (at.width == 0 || bodyLength <= kChunkHeader)
        return;
    const std::uint8_t* data = body + kChunkHeader;
    const std::uint32_t length = bodyLength - kChunkHeader;
    if (header[10] == 0)
        DecodeRaw(at, data, length);
    else
        DecodeByteRun1(at, data, length);
}

int LBM_Load(const void* source, OPM* map, DSA_Palette* palette, std::uint32_t flags, std::uint32_t length)
{
    const std::uint8_t* contents = nullptr;
    void* block = nullptr;
    if ((flags & LBM_IN_MEMORY) != 0) {
        // The original bounded its search of a picture in memory by
        // 100,000,000 bytes, whatever lay there; the caller gives the length.
        contents = static_cast<const std::uint8_t*>(source);
    } else {
        const char* name = static_cast<const char*>(source);
        const std::int32_t size = DOS_GetFileLength(name);
        if (size < 0)
            return 0;
        block = DOS_ReadFile(name, nullptr, 0);
        if (block == nullptr)
            return 0;
        contents = static_cast<const std::uint8_t*>(block);
        length = static_cast<std::uint32_t>(size);
    }
    auto finish = [block](int result) {
        if (block != nullptr)
            BASEMEM_Free(block);
        return result;
    };

    // The chunks found must hold what is read of them: the original read
    // past the end of a short file.
    auto fits = [&](const std::uint8_t* chunk, std::uint32_t bytes) {
        return static_cast<std::uint64_t>(chunk - contents) + kChunkHeader + bytes <= length;
    };
    // All three tags must be there, whether colours are asked for or not: a
    // picture without a colour map is refused.
    const std::uint8_t* bmhd = LBM_FindChunk(contents, length, "BMHD");
    const std::uint8_t* body = LBM_FindChunk(contents, length, "BODY");
    const std::uint8_t* cmap = LBM_FindChunk(contents, length, "CMAP");
    if (bmhd == nullptr || body == nullptr || cmap == nullptr || !fits(bmhd, LBM_BMHD_SIZE) || !fits(body, 0))
        return finish(0);
    // The colours are read only for a palette record, and then their 768
    // bytes must lie in the file; without a record a picture of fewer colours
    // (a shorter CMAP at the file's end) loads all the same, as the original
    // read nothing of the map then.
    if (palette != nullptr) {
        if (!fits(cmap, LBM_CMAP_SIZE))
            return finish(0);
        LBM_GetPalette(cmap, palette);
    }
    const std::uint32_t width = BigEndian16(bmhd + kChunkHeader);
    const std::uint32_t height = BigEndian16(bmhd + kChunkHeader + 2);
    if ((flags & LBM_CREATE) != 0) {
        if (OPM_New(width, height, 1, map, nullptr) == 0)
            return finish(0);
    } else if ((flags & LBM_RESHAPE) != 0) {
        const std::uint64_t size = static_cast<std::uint64_t>(width) * height * map->bytesPerPixel;
        if (size > map->size)
            return finish(0);
        map->width = static_cast<std::uint16_t>(width);
        map->height = static_cast<std::uint16_t>(height);
        map->bytesPerLine = static_cast<std::uint16_t>(width);
        map->clipLeft = 0;
        map->clipTop = 0;
        map->clipWidth = static_cast<std::int16_t>(width);
        map->clipHeight = static_cast<std::int16_t>(height);
        map->size = static_cast<std::uint32_t>(size);
    }
    LBM_DecodeBody(bmhd, body, length - static_cast<std::uint32_t>(body - contents), map);
    return finish(1);
}
