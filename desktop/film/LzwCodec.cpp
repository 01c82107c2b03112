#include "desktop/film/LzwCodec.h"

#include "desktop/film/BitWriter.h"
#include "platform/machine/LittleEndian.h"

#include <algorithm>
#include <cstring>

namespace {

// One 16-byte dictionary slot.
//   Encoder: link = the prefix (a byte value 0..255 or a dictionary code),
//            byte = the last byte, code = this slot's code (-1: empty).
//   Decoder: entry c describes the string of code c: link = where its first
//            byte lies in the output of the block being decoded, length =
//            its length. The byte entries 3..258 hold link 2 (the end of
//            every chain), their byte and length 1.
struct DictionaryEntry {
    std::uint32_t link;
    std::uint32_t byte;
    std::uint32_t length;
    std::int32_t code;
};

DictionaryEntry* g_dictionary = nullptr;
std::int32_t g_liveCodecs = 0;
std::int32_t g_state = LzwCodec::StateNone;

// The largest code the encoder may create before it clears: code 32767 is
// created, then the clear code follows at once.
constexpr std::int32_t LastCode = 32767;

// The stream code of an encoder prefix: a byte b is b + 3, a dictionary
// code is itself.
std::uint32_t StreamCode(std::uint32_t prefix)
{
    return prefix < 256 ? prefix + LzwCodec::ByteCodeBase : prefix;
}

// The bit reader of a code stream: codes are big-endian bit fields that
// follow each other without gaps (9 to 15 bits, so a code lies within three
// bytes). The original read them in groups of eight codes, width bytes a
// group, with a reader unrolled per width; reading each code from its bit
// position gives the same codes.
class CodeReader {
public:
    CodeReader(const std::uint8_t* bytes, std::size_t size) : bytes_(bytes), size_(size), end_(8 * size) {}

    bool Read(int width, std::uint32_t& code)
    {
        if (bit_ + static_cast<std::uint64_t>(width) > end_)
            return false;
        const std::size_t b = static_cast<std::size_t>(bit_ >> 3);
        std::uint32_t window = static_cast<std::uint32_t>(bytes_[b]) << 16;
        if (b + 1 < size_)
            window |= static_cast<std::uint32_t>(bytes_[b + 1]) << 8;
        if (b + 2 < size_)
            window |= bytes_[b + 2];
        const int shift = 24 - static_cast<int>(bit_ & 7) - width;
        code = (window >> shift) & ((1u << width) - 1);
        bit_ += static_cast<std::uint64_t>(width);
        return true;
    }

    // After codes 0 and 1 the stream goes on at the next byte boundary.
    void Align() { bit_ = (bit_ + 7) & ~std::uint64_t{7}; }

private:
    const std::uint8_t* bytes_;
    std::size_t size_;
    std::uint64_t end_;
    std::uint64_t bit_ = 0;
};

// Decodes a code stream into out[0 .. limit). Every dictionary string is a
// stretch of the output already written: the string of the code made after
// code k is k's string followed by the first byte of the next code's string,
// which is the byte right after k's string in the output. So each entry
// keeps where its string starts and its length, and a string is copied from
// there; the bytes are those that following the prefix links backwards
// gives.
bool LzwDecode(const std::uint8_t* in, std::size_t inSize, std::uint8_t* out, std::uint32_t limit,
               std::uint32_t& produced)
{
    DictionaryEntry* const dictionary = g_dictionary;
    CodeReader reader(in, inSize);
    std::uint32_t& o = produced; // bytes written so far, also on rejection
    o = 0;
    for (;;) {
        // The start of the stream, or the point after a clear.
        int width = 9;
        std::uint32_t next = LzwCodec::FirstCode;
        std::uint32_t code = 0;
        if (!reader.Read(width, code) || code < 3 || code >= LzwCodec::FirstCode || o >= limit)
            return false;
        std::uint32_t previousStart = o;
        std::uint32_t previousLength = 1;
        out[o++] = static_cast<std::uint8_t>(code - LzwCodec::ByteCodeBase);
        for (;;) {
            if (!reader.Read(width, code))
                return false; // the stream ended without its end code
            if (code == LzwCodec::CodeWiden && width < 15) {
                reader.Align();
                ++width;
                continue;
            }
            // Code 1, and code 0 at width 15, clear the dictionary.
            if (code == LzwCodec::CodeWiden || code == LzwCodec::CodeClear) {
                reader.Align();
                break;
            }
            if (code == LzwCodec::CodeEnd)
                return true;
            if (code > next || next >= static_cast<std::uint32_t>(LzwCodec::DictionarySize))
                return false;
            std::uint32_t length;
            if (code < LzwCodec::FirstCode) {
                length = 1;
                if (o >= limit)
                    return false;
                out[o] = static_cast<std::uint8_t>(code - LzwCodec::ByteCodeBase);
            } else if (code < next) {
                length = dictionary[code].length;
                if (length > limit - o)
                    return false;
                // The string ends at or before o: no overlap.
                std::memcpy(out + o, out + dictionary[code].link, length);
            } else {
                // The code not yet made: the previous string plus its own
                // first byte. Copied forward byte by byte, its last byte is
                // the first one of the copy.
                length = previousLength + 1;
                if (length > limit - o)
                    return false;
                for (std::uint32_t k = 0; k < length; ++k)
                    out[o + k] = out[previousStart + k];
            }
            dictionary[next].link = previousStart;
            dictionary[next].length = previousLength + 1;
            ++next;
            previousStart = o;
            previousLength = length;
            o += length;
        }
    }
}

} // namespace

LzwCodec::LzwCodec()
{
    if (g_liveCodecs == 0) {
        g_dictionary = new DictionaryEntry[DictionarySize]();
        g_state = StateNone;
    }
    ++g_liveCodecs;
    PrepareDecoder();
}

LzwCodec::~LzwCodec()
{
    if (--g_liveCodecs == 0) {
        delete[] g_dictionary;
        g_dictionary = nullptr;
        g_state = StateNone;
    }
}

std::int32_t LzwCodec::LiveCount()
{
    return g_liveCodecs;
}

bool LzwCodec::DictionaryAllocated()
{
    return g_dictionary != nullptr;
}

std::int32_t LzwCodec::State()
{
    return g_state;
}

void LzwCodec::ResetEncoder()
{
    for (std::int32_t i = 0; i < DictionarySize; ++i)
        g_dictionary[i].code = -1;
    codeWidth_ = 9;
    maxCode_ = 511;
    nextCode_ = FirstCode;
    g_state = StateEncoding;
}

void LzwCodec::PrepareDecoder()
{
    if (g_state == StateDecoding)
        return;
    for (std::uint32_t b = 0; b < 256; ++b)
        g_dictionary[ByteCodeBase + b] = DictionaryEntry{CodeEnd, b, 1, 0};
    g_state = StateDecoding;
}

std::unique_ptr<ByteArray> LzwCodec::Encode(const ByteArray& source, std::uint32_t start, std::uint32_t length)
{
    return Encode(source.Data() + start, length);
}

std::unique_ptr<ByteArray> LzwCodec::Encode(const std::uint8_t* bytes, std::uint32_t length)
{
    BitWriter writer;
    writer.PutBits(0, 32); // room for the two head words
    writer.PutBits(0, 32);
    ResetEncoder();
    if (length > 0) {
        DictionaryEntry* const dictionary = g_dictionary;
        std::uint32_t prefix = bytes[0];
        for (std::uint32_t i = 1; i < length; ++i) {
            const std::uint32_t c = bytes[i];
            // The hash probe: start at prefix XOR (c << 7), below 32768
            // since prefixes stay below 32767 and c << 7 has 15 bits; step
            // down by 35023 - start (1 from slot 0), wrapping at 0. The probe
            // fixes which codes the streams contain, so it is kept exactly.
            std::int32_t slot = static_cast<std::int32_t>(prefix ^ (c << 7));
            const std::int32_t step = slot == 0 ? 1 : DictionarySize - slot;
            while (dictionary[slot].code != -1 && (dictionary[slot].link != prefix || dictionary[slot].byte != c)) {
                slot -= step;
                if (slot < 0)
                    slot += DictionarySize;
            }
            if (dictionary[slot].code != -1) {
                prefix = static_cast<std::uint32_t>(dictionary[slot].code);
                continue;
            }
            dictionary[slot].link = prefix;
            dictionary[slot].byte = c;
            dictionary[slot].code = nextCode_++;
            writer.PutBits(StreamCode(prefix), codeWidth_);
            prefix = c;
            // The clear test comes first, so no code is wider than 15 bits.
            if (nextCode_ > LastCode) {
                writer.PutBits(CodeClear, codeWidth_);
                writer.Align(8);
                ResetEncoder();
            } else if (nextCode_ > maxCode_) {
                writer.PutBits(CodeWiden, codeWidth_);
                writer.Align(8);
                ++codeWidth_;
                maxCode_ = 2 * maxCode_ + 1;
            }
        }
        writer.PutBits(StreamCode(prefix), codeWidth_);
        writer.PutBits(CodeEnd, codeWidth_);
        writer.Align(8);
    }
    // An empty run has the two head words alone, without an end code.
    std::unique_ptr<ByteArray> block = writer.Take();
    platform::Put32(block->Data(), block->Size() - 16);
    platform::Put32(block->Data() + 4, length);
    return block;
}

std::uint32_t LzwCodec::RawLength(const std::uint8_t* block, std::uint32_t blockSize)
{
    return block != nullptr && blockSize >= BlockHeadSize ? platform::Get32(block + 4) : 0;
}

bool LzwCodec::Decode(const std::uint8_t* block, std::uint32_t blockSize, std::uint8_t* destination,
                      std::uint32_t destinationSize, std::uint32_t* produced)
{
    if (produced != nullptr)
        *produced = 0;
    if (block == nullptr || blockSize < BlockHeadSize)
        return false;
    const std::uint32_t rawLength = platform::Get32(block + 4);
    if (rawLength == 0)
        return true;
    if (destination == nullptr)
        return false;
    PrepareDecoder();
    std::uint32_t written = 0;
    const bool ok = LzwDecode(block + BlockHeadSize, blockSize - BlockHeadSize, destination,
                              std::min(rawLength, destinationSize), written);
    if (produced != nullptr)
        *produced = written;
    return ok;
}

bool LzwCodec::DecodeToArray(const std::uint8_t* block, std::uint32_t blockSize, ByteArray& array,
                             std::uint32_t limit)
{
    const std::uint32_t rawLength = RawLength(block, blockSize);
    if (blockSize < BlockHeadSize || rawLength > limit)
        return false;
    if (rawLength > 0 && array.Resize(rawLength) == nullptr)
        return false;
    if (rawLength == 0)
        array.Resize(0);
    return Decode(block, blockSize, array.Data(), rawLength);
}
