#include "display/images/PcxRleCodec.h"

#include "base/persistence/ByteArray.h"

#include <algorithm>
#include <cstring>

namespace {

void Put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value)
{
    for (int k = 0; k < 4; ++k)
        out[at + k] = static_cast<std::uint8_t>(value >> (8 * k));
}

std::uint32_t Get32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8)
           | (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

void Piece(std::vector<std::uint8_t>& out, std::uint8_t value, int count)
{
    if ((value & 0xC0) == 0xC0 || count > 1)
        out.push_back(static_cast<std::uint8_t>(0xC0 + count));
    out.push_back(value);
}

} // namespace

// The line is walked with a current value and its count; a count that reaches
// 63 writes its piece and starts again at 0. The original then wrote the
// current piece at the next different byte or at the line's end whatever its
// count, so that after a run of exactly 63 equal bytes an empty piece
// followed, which a value below 0xC0 turned into a stray pixel; a piece is
// written here only when its count is above 0 (63 x 01 then 02 codes as
// FF 01 02).
void PcxRleCodec::EncodeLine(const std::uint8_t* line, std::int32_t width, std::vector<std::uint8_t>& out)
{
    if (width <= 0)
        return;
    std::uint8_t value = line[0];
    int count = 1;
    for (std::int32_t i = 1; i < width; ++i) {
        if (line[i] == value) {
            if (++count == 63) {
                Piece(out, value, count);
                count = 0;
            }
        } else {
            if (count > 0)
                Piece(out, value, count);
            value = line[i];
            count = 1;
        }
    }
    if (count > 0)
        Piece(out, value, count);
}

std::unique_ptr<ByteArray> PcxRleCodec::Encode(const std::uint8_t* pixels, std::int32_t width, std::int32_t height)
{
    std::vector<std::uint8_t> record(8);
    if (pixels != nullptr && width > 0 && height > 0)
        for (std::int32_t line = 0; line < height; ++line)
            EncodeLine(pixels + static_cast<std::int64_t>(line) * width, width, record);
    const std::int64_t count = width > 0 && height > 0 ? static_cast<std::int64_t>(width) * height : 0;
    Put32(record, 0, static_cast<std::uint32_t>(record.size()));
    Put32(record, 4, static_cast<std::uint32_t>(count));
    auto array = std::make_unique<ByteArray>();
    if (array->Resize(static_cast<std::uint32_t>(record.size())) != nullptr)
        std::memcpy(array->Data(), record.data(), record.size());
    return array;
}

std::int64_t PcxRleCodec::DecodeBytes(const std::uint8_t* data, std::size_t size, std::uint8_t* target,
                                      std::int64_t pixels)
{
    std::int64_t produced = 0;
    std::size_t at = 0;
    while (at < size && produced < pixels) {
        const std::uint8_t b = data[at++];
        if ((b & 0xC0) == 0xC0) {
            if (at >= size)
                break;
            const std::uint8_t value = data[at++];
            const std::int64_t n = std::min<std::int64_t>(b & 0x3F, pixels - produced);
            std::memset(target + produced, value, static_cast<std::size_t>(n));
            produced += n;
        } else {
            target[produced++] = b;
        }
    }
    return produced;
}

namespace {

// The record's encoded bytes and pixel count; false when the record does not
// hold its own header and bytes.
bool RecordOf(const ByteArray& record, std::uint32_t& total, std::uint32_t& pixels)
{
    if (record.Size() < 8 || record.Data() == nullptr)
        return false;
    total = Get32(record.Data());
    pixels = Get32(record.Data() + 4);
    return total >= 8 && total <= record.Size();
}

} // namespace

std::int64_t PcxRleCodec::Decode(const ByteArray& record, std::uint8_t* target)
{
    std::uint32_t total = 0, pixels = 0;
    if (target == nullptr || !RecordOf(record, total, pixels))
        return 0;
    return DecodeBytes(record.Data() + 8, total - 8, target, pixels);
}

// A pair of bytes gives at most 63 pixels: a larger count cannot be filled,
// and is refused before the target is sized.
bool PcxRleCodec::DecodeToBuffer(const ByteArray& source, ByteArray& target)
{
    std::uint32_t total = 0, pixels = 0;
    if (!RecordOf(source, total, pixels) || pixels > 63ull * (total - 8))
        return false;
    if (target.Resize(pixels) == nullptr && pixels > 0)
        return false;
    if (pixels > 0)
        std::memset(target.Data(), 0, pixels);
    Decode(source, target.Data());
    return true;
}
