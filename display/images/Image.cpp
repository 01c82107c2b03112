/*
 * Holds the header fields and data block shared by every image kind and moves them to and from a
 * File. Read empties the image and reads the four header ints. It takes the data size from a
 * stored count or from width x height, as the subclass's StoresDataSize chooses, and bounds it by
 * the bytes left. It then reads the block and keeps it only if the subclass's Validate accepts it,
 * and AfterRead lets the subclass reset its own state. Write emits the same layout, and the tagged
 * forms write or skip a two-byte tag in front. The block comes from MemoryManager and belongs to
 * the image: SetData releases the old block before taking a new one.
 */
#include "display/images/Image.h"

#include "base/files/File.h"
#include "base/memory/MemoryManager.h"

#include <cstring>

Image::~Image()
{
    MemoryManager::Release(data_);
}

void Image::MakeEmpty()
{
    MemoryManager::Release(data_);
    data_ = nullptr;
    dataSize_ = 0;
    width_ = height_ = offsetX_ = offsetY_ = 0;
}

void Image::SetData(std::uint8_t* data, std::int32_t size)
{
    MemoryManager::Release(data_);
    data_ = data;
    // A null block records size 0, so Write and CopyData never see a size without data.
    dataSize_ = data != nullptr ? size : 0;
}

std::uint8_t* Image::CopyData() const
{
    if (data_ == nullptr || dataSize_ <= 0)
        return nullptr;
    auto* copy = static_cast<std::uint8_t*>(MemoryManager::Instance().Alloc(static_cast<std::size_t>(dataSize_)));
    // A failed allocation also gives null, so a clone is left without data rather than partly
    // copied.
    if (copy != nullptr)
        std::memcpy(copy, data_, static_cast<std::size_t>(dataSize_));
    return copy;
}

void Image::CopyFieldsTo(Image& other) const
{
    other.width_ = width_;
    other.height_ = height_;
    other.offsetX_ = offsetX_;
    other.offsetY_ = offsetY_;
    other.SetData(CopyData(), dataSize_);
}

// The header, then the data: width x height bytes for a raw image, else the
// stored dataSize and that many bytes. Sizes are checked against the bytes
// left in the file before anything is allocated, and the data against the
// dimensions before it is accepted; a refused record leaves the image empty.
int Image::Read(File& file)
{
    std::int32_t width = 0, height = 0, offsetX = 0, offsetY = 0;
    // Emptying first means every early return below leaves the image with all fields 0 and no
    // data.
    MakeEmpty();
    if (!file.ReadInt(width) || !file.ReadInt(height) || !file.ReadInt(offsetX) || !file.ReadInt(offsetY))
        return 0;
    if (width < 0 || height < 0)
        return 0;
    // Kept in 64 bits: width 70000 by height 70000 gives 4.9e9 bytes, which exceeds Remaining and
    // is refused instead of wrapping in 32 bits.
    std::int64_t size = 0;
    if (StoresDataSize()) {
        std::int32_t stored = 0;
        if (!file.ReadInt(stored) || stored < 0)
            return 0;
        size = stored;
    } else {
        size = static_cast<std::int64_t>(width) * height;
    }
    if (size > file.Remaining())
        return 0;
    std::uint8_t* data = nullptr;
    if (size > 0) {
        data = static_cast<std::uint8_t*>(MemoryManager::Instance().Alloc(static_cast<std::size_t>(size)));
        if (data == nullptr)
            return 0;
        if (!file.ReadBlock(data, static_cast<std::size_t>(size))) {
            MemoryManager::Release(data);
            return 0;
        }
    }
    // Validate judges the data against width_ and height_, so these are set before the call and
    // reset to 0 on refusal.
    width_ = width;
    height_ = height;
    if (!Validate(data, static_cast<std::int32_t>(size))) {
        MemoryManager::Release(data);
        width_ = height_ = 0;
        return 0;
    }
    offsetX_ = offsetX;
    offsetY_ = offsetY;
    SetData(data, static_cast<std::int32_t>(size));
    AfterRead();
    return 1;
}

int Image::Write(File& file)
{
    if (!file.WriteInt(width_) || !file.WriteInt(height_) || !file.WriteInt(offsetX_) || !file.WriteInt(offsetY_))
        return 0;
    if (StoresDataSize() && !file.WriteInt(dataSize_))
        return 0;
    return file.WriteBlock(data_, data_ != nullptr ? static_cast<std::size_t>(dataSize_) : 0);
}

int Image::TaggedWrite(File& file)
{
    return file.WriteShort(ClassTag()) && Write(file) ? 1 : 0;
}

int Image::TaggedRead(File& file)
{
    // The two tag bytes are skipped without being compared with ClassTag.
    if (!file.SeekCurrent(2))
        return 0;
    return Read(file);
}
