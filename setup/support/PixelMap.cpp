#include "setup/support/PixelMap.h"

#include "setup/support/BaseMemory.h"
#include "setup/support/ErrorStack.h"
#include "setup/support/MessageRecord.h"

#include "platform/machine/LittleEndian.h"

#include <algorithm>
#include <cstring>

namespace {

const char kLibraryName[] = "DURIR Library";

enum Message : std::uint32_t {
    kNewNoMemory,
    kUnknownGfxFormat,
    kMessageCount,
};

const char* const kMessages[kMessageCount] = {
    "OPM_New: Cannot Allocate Mem for PixelMap width,height ",
    "OPM_CopyGFXOPM: unbekanntes Bobformat ",
};

void Record(Message message, std::int32_t first, std::int32_t second)
{
    MESSAGE_Push(OPM_ErrorText, kLibraryName, message, first, second);
}

// The rectangle a drawing operation may touch, in coordinates after the
// origin: the clip rectangle, cut to the map itself so that a clip rectangle
// reaching past the pixels can never lead a write outside them.
struct Area {
    std::int32_t left, top, right, bottom; // right and bottom exclusive
};

Area Bounds(const OPM* map)
{
    Area a;
    a.left = std::max<std::int32_t>(map->clipLeft, 0);
    a.top = std::max<std::int32_t>(map->clipTop, 0);
    a.right = std::min<std::int32_t>(map->clipLeft + map->clipWidth, map->width);
    a.bottom = std::min<std::int32_t>(map->clipTop + map->clipHeight, map->height);
    return a;
}

// Cuts the rectangle (x, y, width, height), origin already added, to the
// area; false when nothing is left.
bool Cut(const Area& a, std::int32_t& x, std::int32_t& y, std::int32_t& width, std::int32_t& height)
{
    std::int64_t left = std::max<std::int64_t>(x, a.left);
    std::int64_t top = std::max<std::int64_t>(y, a.top);
    std::int64_t right = std::min<std::int64_t>(static_cast<std::int64_t>(x) + width, a.right);
    std::int64_t bottom = std::min<std::int64_t>(static_cast<std::int64_t>(y) + height, a.bottom);
    if (left >= right || top >= bottom)
        return false;
    x = static_cast<std::int32_t>(left);
    y = static_cast<std::int32_t>(top);
    width = static_cast<std::int32_t>(right - left);
    height = static_cast<std::int32_t>(bottom - top);
    return true;
}

std::uint8_t* At(const OPM* map, std::int32_t x, std::int32_t y)
{
    return map->data + static_cast<std::ptrdiff_t>(y) * map->bytesPerLine + x;
}

void MarkChanged(OPM* map)
{
    map->flags |= OPM_FLAG_CHANGED;
}

// One axis of a view: the start and size cut to [clipStart, clipEnd]; the
// result is the origin (start minus clip start when the start was cut).
std::int32_t CutViewAxis(std::int32_t& start, std::int32_t& size, std::int32_t clipStart, std::int32_t clipEnd)
{
    std::int32_t origin = 0;
    if (start < clipStart) {
        size -= clipStart - start;
        origin = start - clipStart;
        start = clipStart;
    }
    if (start + size > clipEnd)
        size = clipEnd - start;
    if (size < 0 || start > clipEnd) {
        size = 0;
        start = clipEnd;
    }
    return origin;
}

void Fill(OPM* map, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, std::uint8_t colour)
{
    x += map->originX;
    y += map->originY;
    if (!Cut(Bounds(map), x, y, width, height))
        return;
    // memset writes the run in the widest stores the machine has, as the
    // original's 32-bit stores between head and tail bytes did.
    std::uint8_t* row = At(map, x, y);
    for (std::int32_t i = 0; i < height; ++i, row += map->bytesPerLine)
        std::memset(row, colour, static_cast<std::size_t>(width));
    MarkChanged(map);
}

} // namespace

int OPM_New(std::uint32_t width, std::uint32_t height, std::uint32_t bytesPerPixel, OPM* map,
            std::uint8_t* memory)
{
    const std::uint32_t size = width * height * bytesPerPixel;
    *map = OPM();
    map->flags = OPM_FLAG_CHANGED | OPM_FLAG_CREATED;
    map->width = static_cast<std::uint16_t>(width);
    map->height = static_cast<std::uint16_t>(height);
    map->bytesPerPixel = static_cast<std::uint16_t>(bytesPerPixel);
    map->pixelBytes = static_cast<std::uint16_t>(bytesPerPixel);
    map->bytesPerLine = static_cast<std::uint16_t>(width * bytesPerPixel);
    map->size = size;
    map->clipWidth = static_cast<std::int16_t>(width);
    map->clipHeight = static_cast<std::int16_t>(height);
    if (memory == nullptr) {
        memory = static_cast<std::uint8_t*>(BASEMEM_Alloc(size, BASEMEM_TYPE_XMS | BASEMEM_ZERO));
        if (memory == nullptr) {
            Record(kNewNoMemory, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
            return 0;
        }
        std::memset(memory, 0, size);
        map->flags |= OPM_FLAG_OWNS_MEMORY;
    }
    map->data = memory;
    return 1;
}

void OPM_Del(OPM* map)
{
    if ((map->flags & OPM_FLAG_OWNS_MEMORY) != 0 && (map->flags & OPM_FLAG_VIEW) == 0 && map->data != nullptr)
        BASEMEM_Free(map->data);
    map->flags = 0;
}

void OPM_CreateVirtualOPM(OPM* parent, OPM* view, std::int32_t x, std::int32_t y, std::int32_t width,
                          std::int32_t height)
{
    *view = OPM();
    view->flags = OPM_FLAG_CHANGED | OPM_FLAG_CREATED | OPM_FLAG_VIEW;
    view->viewX = static_cast<std::int16_t>(x);
    view->viewY = static_cast<std::int16_t>(y);
    // Cut the rectangle to the parent's clip rectangle; a part cut away on
    // the left or at the top becomes a negative origin, so that the view's
    // coordinates keep meaning the asked rectangle.
    const std::int32_t originX = CutViewAxis(x, width, parent->clipLeft, parent->clipLeft + parent->clipWidth);
    const std::int32_t originY = CutViewAxis(y, height, parent->clipTop, parent->clipTop + parent->clipHeight);
    view->width = static_cast<std::uint16_t>(width);
    view->height = static_cast<std::uint16_t>(height);
    view->originX = static_cast<std::int16_t>(originX);
    view->originY = static_cast<std::int16_t>(originY);
    view->clipWidth = static_cast<std::int16_t>(width);
    view->clipHeight = static_cast<std::int16_t>(height);
    view->bytesPerPixel = parent->bytesPerPixel;
    view->pixelBytes = parent->pixelBytes;
    view->bytesPerLine = parent->bytesPerLine;
    view->size = static_cast<std::uint32_t>(width) * static_cast<std::uint32_t>(height) * parent->bytesPerPixel;
    view->data = At(parent, x, y);
    view->transparentColor = parent->transparentColor;
    view->parent = parent;
}

void OPM_SetPixel(OPM* map, std::int32_t x, std::int32_t y, std::uint8_t colour)
{
    Fill(map, x, y, 1, 1, colour);
}

void OPM_PutPixels(OPM* map, std::int32_t x, std::int32_t y, const std::uint8_t* pixels, std::int32_t count)
{
    x += map->originX;
    y += map->originY;
    std::int32_t left = x, top = y, height = 1;
    if (!Cut(Bounds(map), left, top, count, height))
        return;
    std::memcpy(At(map, left, top), pixels + (left - x), static_cast<std::size_t>(count));
    MarkChanged(map);
}

std::uint8_t OPM_GetPixel(const OPM* map, std::int32_t x, std::int32_t y)
{
    x += map->originX;
    y += map->originY;
    const Area a = Bounds(map);
    if (x < a.left || x >= a.right || y < a.top || y >= a.bottom)
        return 0;
    return *At(map, x, y);
}

void OPM_HorLine(OPM* map, std::int32_t x, std::int32_t y, std::int32_t length, std::uint8_t colour)
{
    Fill(map, x, y, length, 1, colour);
}

// The original stepped into an unrolled run of stores through a table of 602
// entry points, so that a line longer than 601 pixels after clipping (a map
// taller than that) ran off the table. Here the clipped line is drawn whole,
// however long the caller asks it to be.
void OPM_VerLine(OPM* map, std::int32_t x, std::int32_t y, std::int32_t length, std::uint8_t colour)
{
    Fill(map, x, y, 1, length, colour);
}

// The four sides as clipped lines: a side whose row or column lies outside
// the clip rectangle is not drawn, the others are cut.
void OPM_Box(OPM* map, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
             std::uint8_t colour)
{
    if (width <= 0 || height <= 0)
        return;
    OPM_HorLine(map, x, y, width, colour);
    OPM_HorLine(map, x, y + height - 1, width, colour);
    OPM_VerLine(map, x, y, height, colour);
    OPM_VerLine(map, x + width - 1, y, height, colour);
}

void OPM_FillBox(OPM* map, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                 std::uint8_t colour)
{
    Fill(map, x, y, width, height, colour);
}

void OPM_CopyOPMOPM(const OPM* source, OPM* target, std::int32_t sourceX, std::int32_t sourceY,
                    std::int32_t width, std::int32_t height, std::int32_t targetX, std::int32_t targetY)
{
    sourceX += source->originX;
    sourceY += source->originY;
    targetX += target->originX;
    targetY += target->originY;
    // Cut to the source, then to the target; each cut moves the other side's
    // corner by as much, so that the pixels stay aligned.
    std::int32_t x = sourceX, y = sourceY;
    if (!Cut(Bounds(source), x, y, width, height))
        return;
    targetX += x - sourceX;
    targetY += y - sourceY;
    sourceX = x, sourceY = y;
    x = targetX, y = targetY;
    if (!Cut(Bounds(target), x, y, width, height))
        return;
    sourceX += x - targetX;
    sourceY += y - targetY;
    targetX = x, targetY = y;

    const std::uint8_t* from = At(source, sourceX, sourceY);
    std::uint8_t* to = At(target, targetX, targetY);
    if ((source->flags & OPM_FLAG_TRANSPARENT) != 0) {
        const auto transparent = static_cast<std::uint8_t>(source->transparentColor);
        for (std::int32_t row = 0; row < height; ++row, from += source->bytesPerLine, to += target->bytesPerLine)
            for (std::int32_t i = 0; i < width; ++i)
                if (from[i] != transparent)
                    to[i] = from[i];
    } else {
        for (std::int32_t row = 0; row < height; ++row, from += source->bytesPerLine, to += target->bytesPerLine)
            std::memmove(to, from, static_cast<std::size_t>(width));
    }
    MarkChanged(target);
}

void OPM_CopyGFXOPM(OPM* map, const std::uint8_t* gfx, std::int32_t x, std::int32_t y, std::int32_t unused)
{
    (void)unused;
    // Only the first letter of "INFO" is looked at.
    if (gfx[0] != 'I') {
        // The original recorded the record's 32-bit address; its low 32 bits
        // stand for it here (a number in the message, never used as an address).
        Record(kUnknownGfxFormat, static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(gfx) & 0xFFFFFFFFu), 0);
        return;
    }
    const std::uint8_t transparent = gfx[OPM_GFX_TRANSPARENT];
    const auto xOffset = static_cast<std::int16_t>(platform::Get16(gfx + OPM_GFX_XOFFSET));
    const auto yOffset = static_cast<std::int16_t>(platform::Get16(gfx + OPM_GFX_YOFFSET));
    const std::int32_t imageWidth = platform::Get16(gfx + OPM_GFX_WIDTH);
    const std::int32_t imageHeight = platform::Get16(gfx + OPM_GFX_HEIGHT);
    const std::int32_t left = x + xOffset + map->originX;
    const std::int32_t top = y + yOffset + map->originY;
    std::int32_t cx = left, cy = top, width = imageWidth, height = imageHeight;
    if (!Cut(Bounds(map), cx, cy, width, height))
        return;
    const std::uint8_t* from = gfx + OPM_GFX_PIXELS + static_cast<std::ptrdiff_t>(cy - top) * imageWidth + (cx - left);
    std::uint8_t* to = At(map, cx, cy);
    for (std::int32_t row = 0; row < height; ++row, from += imageWidth, to += map->bytesPerLine)
        for (std::int32_t i = 0; i < width; ++i)
            if (from[i] != transparent)
                to[i] = from[i];
    MarkChanged(map);
}

void OPM_ScaleOPMOPM(const OPM* source, OPM* target, std::int32_t x, std::int32_t y, std::int32_t width,
                     std::int32_t height)
{
    // The original scaled through line buffers of 800 pixels and 600 lines.
    if (target->width > 800 || target->height > 600)
        return;
    if (width <= 0 || height <= 0)
        return;
    // 16.16 steps through the source.
    const std::uint64_t stepX = (static_cast<std::uint64_t>(source->width) << 16) / static_cast<std::uint64_t>(width);
    const std::uint64_t stepY = (static_cast<std::uint64_t>(source->height) << 16) / static_cast<std::uint64_t>(height);
    x += target->originX;
    y += target->originY;
    std::int32_t cx = x, cy = y, cw = width, ch = height;
    if (!Cut(Bounds(target), cx, cy, cw, ch))
        return;
    // A cut on the left or at the top advances the start by the cut pixels.
    const std::uint64_t startX = static_cast<std::uint64_t>(cx - x) * stepX;
    std::uint64_t positionY = static_cast<std::uint64_t>(cy - y) * stepY;
    std::uint8_t* to = At(target, cx, cy);
    for (std::int32_t row = 0; row < ch; ++row, to += target->bytesPerLine, positionY += stepY) {
        const std::uint8_t* from = source->data + static_cast<std::ptrdiff_t>(positionY >> 16) * source->bytesPerLine;
        std::uint64_t positionX = startX;
        for (std::int32_t i = 0; i < cw; ++i, positionX += stepX) {
            const std::uint8_t colour = from[positionX >> 16];
            if (colour != 0)
                to[i] = colour;
        }
    }
    MarkChanged(target);
}

void OPM_RemapColors(OPM* map, const std::uint8_t* table)
{
    const Area a = Bounds(map);
    if (a.left >= a.right || a.top >= a.bottom)
        return;
    for (std::int32_t y = a.top; y < a.bottom; ++y) {
        std::uint8_t* p = At(map, a.left, y);
        for (std::int32_t i = 0; i < a.right - a.left; ++i)
            p[i] = table[p[i]];
    }
    MarkChanged(map);
}

void OPM_ErrorText(char* out, std::size_t room, const std::uint8_t* record)
{
    MESSAGE_FormatRecord(out, room, record, kMessages, kMessageCount);
}
