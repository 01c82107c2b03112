#include "display/images/PcxPicture.h"

#include "base/files/File.h"
#include "base/files/SafeFileWriter.h"
#include "base/memory/MemoryManager.h"
#include "display/canvas/Canvas.h"
#include "display/canvas/Palette.h"
#include "display/canvas/PixelBuffer.h"
#include "display/images/PcxRleCodec.h"

#include <cstring>
#include <memory>

namespace {

void Put16(std::uint8_t* p, std::uint32_t value)
{
    p[0] = static_cast<std::uint8_t>(value);
    p[1] = static_cast<std::uint8_t>(value >> 8);
}

std::uint32_t Get16(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8);
}

// A counted work block released however the scope is left.
struct WorkBlock {
    std::uint8_t* data = nullptr;
    explicit WorkBlock(std::size_t size)
        : data(size > 0 ? static_cast<std::uint8_t*>(MemoryManager::Instance().Alloc(size)) : nullptr)
    {
    }
    ~WorkBlock() { MemoryManager::Release(data); }
    WorkBlock(const WorkBlock&) = delete;
    WorkBlock& operator=(const WorkBlock&) = delete;
};

constexpr std::size_t kTrailer = 1 + 768;

} // namespace

PcxPicture::PcxPicture() = default;

PcxPicture::~PcxPicture()
{
    Clear();
}

void PcxPicture::Clear()
{
    delete canvas_;
    canvas_ = nullptr;
    delete buffer_;
    buffer_ = nullptr;
    delete palette_;
    palette_ = nullptr;
}

std::int32_t PcxPicture::Width() const
{
    return buffer_ != nullptr ? buffer_->Width() : 0;
}

std::int32_t PcxPicture::Height() const
{
    return buffer_ != nullptr ? buffer_->Height() : 0;
}

void PcxPicture::Adopt(PixelBuffer* buffer, Palette* palette)
{
    Clear();
    buffer_ = buffer;
    palette_ = palette;
    canvas_ = new Canvas(buffer_);
}

void PcxPicture::FillHeader()
{
    std::memset(header_, 0, sizeof header_);
    const std::int32_t width = Width(), height = Height();
    header_[0] = 10; // manufacturer
    header_[1] = 5;  // version
    header_[2] = 1;  // run-length coded
    header_[3] = 8;  // bits per pixel
    Put16(header_ + 8, static_cast<std::uint32_t>(width - 1));
    Put16(header_ + 10, static_cast<std::uint32_t>(height - 1));
    Put16(header_ + 12, 320);
    Put16(header_ + 14, 200);
    header_[65] = 1; // planes
    Put16(header_ + 66, static_cast<std::uint32_t>(width));
}

std::vector<std::uint8_t> PcxPicture::Encode()
{
    std::vector<std::uint8_t> bytes;
    // The header holds the last column and line in 16 bits each.
    if (buffer_ == nullptr || buffer_->Pixels() == nullptr || buffer_->Width() > 65536 || buffer_->Height() > 65536)
        return bytes;
    FillHeader();
    bytes.assign(header_, header_ + HeaderSize);
    const std::int32_t width = buffer_->Width();
    for (std::int32_t line = 0; line < buffer_->Height(); ++line)
        PcxRleCodec::EncodeLine(buffer_->Pixels() + static_cast<std::int64_t>(line) * width, width, bytes);
    bytes.push_back(PaletteMarker);
    for (int i = 0; i < 256; ++i) {
        std::uint8_t rgb[3] = {0, 0, 0};
        if (palette_ != nullptr)
            palette_->GetColour(i, rgb);
        bytes.insert(bytes.end(), rgb, rgb + 3);
    }
    return bytes;
}

// The header is taken as it is; the dimensions must give pixels, and the data
// between the header and the palette must decode into all of them (a pair of
// bytes gives at most 63 pixels, so a larger picture is refused before its
// buffer is allocated). Runs past the last pixel are cut.
int PcxPicture::Decode(const std::uint8_t* bytes, std::size_t size)
{
    Clear();
    if (bytes == nullptr || size < HeaderSize + kTrailer)
        return 0;
    std::memcpy(header_, bytes, HeaderSize);
    const std::int64_t width = static_cast<std::int64_t>(Get16(header_ + 8)) - Get16(header_ + 4) + 1;
    const std::int64_t height = static_cast<std::int64_t>(Get16(header_ + 10)) - Get16(header_ + 6) + 1;
    const std::size_t dataSize = size - HeaderSize - kTrailer;
    if (width <= 0 || height <= 0 || width * height > 63 * static_cast<std::int64_t>(dataSize))
        return 0;
    auto buffer = std::make_unique<PixelBuffer>(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
    if (buffer->Pixels() == nullptr)
        return 0;
    const std::int64_t pixels = width * height;
    if (PcxRleCodec::DecodeBytes(bytes + HeaderSize, dataSize, buffer->Pixels(), pixels) != pixels)
        return 0;
    auto palette = std::make_unique<Palette>();
    const std::uint8_t* rgb = bytes + size - 768;
    for (int i = 0; i < 256; ++i)
        palette->SetColour(i, rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
    Adopt(buffer.release(), palette.release());
    return 1;
}

int PcxPicture::LoadFile(const char* name)
{
    const std::int32_t size = File::Size(name);
    File file;
    file.Open(name);
    WorkBlock block(static_cast<std::size_t>(size > 0 ? size : 0));
    const int got = size > 0 && block.data != nullptr && file.ReadBlock(block.data, static_cast<std::size_t>(size));
    file.Close();
    if (!got) {
        Clear();
        return 0;
    }
    return Decode(block.data, static_cast<std::size_t>(size));
}

int PcxPicture::SaveFile(const char* name)
{
    const std::vector<std::uint8_t> bytes = Encode();
    if (bytes.empty())
        return 0;
    // Through a temporary file beside it, renamed over the picture once all
    // of it is on the disk: a failed write leaves the old picture whole. A
    // file that cannot be created is fatal with the picture's name.
    SafeFileWriter out(name);
    out.BeginOrFatal();
    const int written = out.Write(bytes.data(), bytes.size());
    return written && out.Commit() ? 1 : 0;
}

int PcxPicture::Read(File& file)
{
    std::int32_t length = 0;
    if (!file.ReadInt(length))
        return 0;
    if (length < 0 || length > file.Remaining()) {
        Clear();
        return 0;
    }
    WorkBlock block(static_cast<std::size_t>(length));
    if (length > 0 && (block.data == nullptr || !file.ReadBlock(block.data, static_cast<std::size_t>(length)))) {
        Clear();
        return 0;
    }
    return Decode(block.data, static_cast<std::size_t>(length));
}

// The original closed the caller's file at the end of the record, so that
// nothing could follow it in a stream; the file is left open here for the
// caller, who owns it.
int PcxPicture::Write(File& file)
{
    const std::vector<std::uint8_t> bytes = Encode();
    if (bytes.empty())
        return 0;
    return file.WriteInt(static_cast<std::int32_t>(bytes.size())) && file.WriteBlock(bytes.data(), bytes.size()) ? 1
                                                                                                                  : 0;
}
