#include "display/images/ImageCodecs.h"

#include "base/memory/MemoryManager.h"
#include "display/canvas/PixelBuffer.h"

#include <cstring>
#include <vector>

namespace imagecodec {

bool ValidateRunLength(const std::uint8_t* data, std::int32_t size, std::int32_t width, std::int32_t height,
                       RunKind kind)
{
    // Negative sizes, and a null pointer that claims bytes, are rejected before anything is read.
    if (width < 0 || height < 0 || size < 0 || (size > 0 && data == nullptr))
        return false;
    if (width == 0)
        return true; // no pairs at all: the data is never walked
    // Every line holds at least its closing pair.
    if (static_cast<std::int64_t>(height) * 4 > size)
        return false;
    // These are the pixel bytes that follow each pair: 1 for Bytes8, 2 for Pixels16 and 0 for
    // Shape. Counts are at most 0xFFFF, so at stays far inside int64.
    const std::int64_t perPixel = DataBytes(kind);
    std::int64_t at = 0;
    for (std::int32_t line = 0; line < height; ++line) {
        std::int64_t column = 0;
        for (;;) {
            // Each pair needs 4 bytes of its own, so a line whose data runs out before its closing
            // pair fails here.
            if (at + 4 > size)
                return false;
            const std::uint32_t skip = Le16(data + at);
            const std::uint32_t count = Le16(data + at + 2);
            at += 4;
            // Skip and count both advance the column, and the total is checked before the pixels
            // are stepped over. For example, with width 5 the pairs (2,2),(1,0) reach column 5 and
            // pass, while (4,2) reaches 6 and fails.
            column += skip + count;
            if (column > width)
                return false;
            // A count of 0 closes the line even when its skip is non-zero, and that skip has
            // already been checked against the width.
            if (count == 0)
                break;
            at += perPixel * count;
            // This check runs after stepping over the pixels, so a run's last pixel may end
            // exactly at size.
            if (at > size)
                return false;
        }
    }
    // Bytes beyond the last line's closing pair are accepted; only overruns fail.
    return true;
}

namespace {

// Reads source pixels of one line, 0 outside the buffer.
struct SourceLine {
    const PixelBuffer& buffer;
    RunKind kind;
    std::int32_t x;
    std::int64_t lineStart = -1; // byte offset of the line, -1 outside

    // Sets lineStart for source row y. Pixels16 rows are stepped by the buffer width with bit 0
    // cleared, and other kinds by the width itself. A row outside the buffer, or a buffer without
    // pixels, sets -1 so that At gives 0 for the whole line.
    void Select(std::int64_t y)
    {
        const std::int64_t pitch = kind == RunKind::Pixels16 ? (buffer.Width() & ~1) : buffer.Width();
        lineStart = (y >= 0 && y < buffer.Height() && buffer.Pixels() != nullptr) ? y * pitch : -1;
    }

    // Returns the pixel at column x + i of the selected line: two little-endian bytes for
    // Pixels16, one byte otherwise, or 0 when the column lies outside the width. For example, with
    // width 10 the Pixels16 column 4 reads bytes 8 and 9, and column 5 gives 0.
    std::uint32_t At(std::int64_t i) const
    {
        if (lineStart < 0)
            return 0;
        const std::int64_t column = static_cast<std::int64_t>(x) + i;
        if (kind == RunKind::Pixels16) {
            if (column < 0 || 2 * column + 2 > buffer.Width())
                return 0;
            return Le16(buffer.Pixels() + lineStart + 2 * column);
        }
        if (column < 0 || column >= buffer.Width())
            return 0;
        return buffer.Pixels()[lineStart + column];
    }
};

// The encoded bytes as a counted block of exactly their size; null (size
// left alone) when they do not fit a 32-bit size or the block cannot be had.
std::uint8_t* ToBlock(const std::vector<std::uint8_t>& out, std::int32_t& size)
{
    // A length above the int32 maximum cannot be returned through size, so it gives null.
    if (out.size() > 0x7FFFFFFF)
        return nullptr;
    auto* block = static_cast<std::uint8_t*>(MemoryManager::Instance().Alloc(out.size()));
    if (block == nullptr)
        return nullptr;
    std::memcpy(block, out.data(), out.size());
    size = static_cast<std::int32_t>(out.size());
    return block;
}

} // namespace

std::uint8_t* EncodeRunLength(const PixelBuffer& buffer, std::int32_t x, std::int32_t y, std::int32_t width,
                              std::int32_t height, RunKind kind, std::int32_t& size)
{
    // Cleared first, so every null return, including one from ToBlock, leaves size at 0.
    size = 0;
    // A whole line's skip or count must fit an unsigned 16-bit field, so widths above 0xFFFF are
    // refused.
    if (width <= 0 || height <= 0 || width > 0xFFFF)
        return nullptr;
    std::vector<std::uint8_t> out;
    SourceLine source{buffer, kind, x};
    // Appends one (skip, count) pair as two little-endian 16-bit values.
    auto pair = [&](std::uint32_t skip, std::uint32_t count) {
        out.push_back(static_cast<std::uint8_t>(skip));
        out.push_back(static_cast<std::uint8_t>(skip >> 8));
        out.push_back(static_cast<std::uint8_t>(count));
        out.push_back(static_cast<std::uint8_t>(count >> 8));
    };
    for (std::int32_t line = 0; line < height; ++line) {
        source.Select(static_cast<std::int64_t>(y) + line);
        std::int32_t i = 0;
        while (i < width) {
            const std::int32_t skipStart = i;
            while (i < width && source.At(i) == 0)
                ++i;
            const std::uint32_t skip = static_cast<std::uint32_t>(i - skipStart);
            // Trailing transparent pixels fold into the skip of the closing pair, so no separate
            // terminator follows.
            if (i == width) {
                pair(skip, 0);
                break;
            }
            const std::int32_t runStart = i;
            while (i < width && source.At(i) != 0)
                ++i;
            pair(skip, static_cast<std::uint32_t>(i - runStart));
            // For Shape only the pair is written, because no pixel data is stored.
            for (std::int32_t k = runStart; k < i; ++k) {
                const std::uint32_t v = source.At(k);
                if (kind == RunKind::Bytes8) {
                    out.push_back(static_cast<std::uint8_t>(v));
                } else if (kind == RunKind::Pixels16) {
                    out.push_back(static_cast<std::uint8_t>(v));
                    out.push_back(static_cast<std::uint8_t>(v >> 8));
                }
            }
            // A run that reaches the line end still needs a closing pair, so (0,0) is added.
            if (i == width)
                pair(0, 0);
        }
    }
    if (out.empty())
        return nullptr;
    return ToBlock(out, size);
}

namespace {

// Reads four little-endian bytes as a signed 32-bit value, so FF FF FF FF comes back as -1 and
// fails the later range check.
std::int64_t Le32Signed(const std::uint8_t* p)
{
    const std::uint32_t v = static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8)
                            | (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    return static_cast<std::int32_t>(v);
}

} // namespace

bool WalkCompiled(const std::uint8_t* data, std::int32_t size, std::int32_t width, std::int32_t height,
                  std::uint8_t* destination, std::int32_t pitch)
{
    if (width < 0 || height < 0 || size < 0 || (size > 0 && data == nullptr))
        return false;
    // With no lines there is no return byte either, so only empty data matches height 0.
    if (height == 0)
        return size == 0;
    std::uint8_t* line = destination;
    // Counts the line the pointer is on, starting with the first; each line advance raises it.
    std::int32_t lines = 1;
    std::int64_t at = 0;
    while (at < size) {
        // The return byte must be the last byte and must come on the final line; arriving on an
        // earlier line, or being followed by more bytes, fails.
        const std::uint8_t op = data[at];
        if (op == 0xC3) // return: the last line is done
            return lines == height && at + 1 == size;
        if (op == 0x03) { // add edi, ecx: the next line
            // A line advance on the last line would move the pointer past the image, so it fails.
            if (at + 2 > size || data[at + 1] != 0xF9 || lines == height)
                return false;
            at += 2;
            ++lines;
            // Without a destination the walk only validates, and the pointer stays null.
            if (line != nullptr)
                line += pitch;
            continue;
        }
        // A store: [66] C7 (32 or 16 bits) or C6 (8 bits), then the address
        // byte 47 (disp8, sign-extended) or 87 (disp32), then the immediate.
        std::int64_t p = at;
        int bytes = 4;
        if (data[p] == 0x66) {
            bytes = 2;
            ++p;
            if (p >= size || data[p] != 0xC7)
                return false;
        } else if (data[p] == 0xC6) {
            bytes = 1;
        } else if (data[p] != 0xC7) {
            return false;
        }
        ++p;
        if (p >= size)
            return false;
        // Either form may follow: 47 takes one sign-extended byte and 87 takes four.
        std::int64_t displacement = 0;
        if (data[p] == 0x47) {
            if (p + 2 > size)
                return false;
            displacement = static_cast<std::int8_t>(data[p + 1]);
            p += 2;
        } else if (data[p] == 0x87) {
            if (p + 5 > size)
                return false;
            displacement = Le32Signed(data + p + 1);
            p += 5;
        } else {
            return false;
        }
        // The store must lie wholly within columns 0..width-1, and its immediate must lie within
        // the data. For example, width 6 allows a 4-byte store at column 2 (ending at 6) but not
        // at column 3.
        if (p + bytes > size || displacement < 0 || displacement + bytes > width)
            return false;
        if (line != nullptr)
            std::memcpy(line + displacement, data + p, static_cast<std::size_t>(bytes));
        at = p + bytes;
    }
    // Data that ends without a return byte is malformed, and that includes empty data for a
    // positive height.
    return false; // no return at the end
}

std::uint8_t* EncodeCompiled(const PixelBuffer& buffer, std::int32_t x, std::int32_t y, std::int32_t width,
                             std::int32_t height, std::int32_t& size)
{
    size = 0;
    // The stored size is the instruction bytes + 2 per line - 1: an image of
    // height 0 would have the size -1, so it gets no data at all.
    if (height <= 0 || width < 0)
        return nullptr;
    std::vector<std::uint8_t> out;
    SourceLine source{buffer, RunKind::Bytes8, x};
    auto put32 = [&](std::uint32_t v) {
        for (int k = 0; k < 4; ++k)
            out.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
    };
    for (std::int32_t line = 0; line < height; ++line) {
        source.Select(static_cast<std::int64_t>(y) + line);
        std::int32_t i = 0;
        while (i < width) {
            // Zero bytes are transparent and get no instruction.
            if (source.At(i) == 0) {
                ++i;
                continue;
            }
            std::int32_t end = i;
            while (end < width && source.At(end) != 0)
                ++end;
            while (i < end) {
                const std::int32_t left = end - i;
                // Pieces are 4 bytes while 4 remain, then 2, then 1, so a run of 7 bytes becomes
                // three stores of 4, 2 and 1.
                const int piece = left >= 4 ? 4 : left >= 2 ? 2 : 1;
                if (piece == 2)
                    out.push_back(0x66);
                out.push_back(piece == 1 ? 0xC6 : 0xC7);
                // The one-byte displacement is sign-extended, so only columns 0..127 fit it;
                // column 128 would read back as -128 and needs the four-byte form.
                if (i < 128) {
                    out.push_back(0x47);
                    out.push_back(static_cast<std::uint8_t>(i));
                } else {
                    out.push_back(0x87);
                    put32(static_cast<std::uint32_t>(i));
                }
                for (int k = 0; k < piece; ++k)
                    out.push_back(static_cast<std::uint8_t>(source.At(i + k)));
                i += piece;
            }
        }
        // Lines are joined by the add instruction and the last one closes with the return byte
        // that WalkCompiled requires. Even a width-0 image gets these bytes.
        if (line + 1 < height) {
            out.push_back(0x03);
            out.push_back(0xF9);
        } else {
            out.push_back(0xC3);
        }
    }
    return ToBlock(out, size);
}

} // namespace imagecodec
