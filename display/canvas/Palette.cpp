#include "display/canvas/Palette.h"

#include "base/files/File.h"
#include "base/memory/MemoryManager.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

Palette::DacRangeWriter g_dacWriter = nullptr;

constexpr std::size_t kRgbBytes = 768;
constexpr std::size_t kColour16Bytes = 512;

} // namespace

void Palette::SetDacRangeWriter(DacRangeWriter writer)
{
    g_dacWriter = writer;
}

Palette::Palette()
{
    MemoryManager& memory = MemoryManager::Instance();
    colour16_ = static_cast<std::uint16_t*>(memory.AllocFilled(kColour16Bytes, 0));
    rgb_ = static_cast<std::uint8_t*>(memory.AllocFilled(kRgbBytes, 0));
    if (colour16_ == nullptr || rgb_ == nullptr)
        throw std::bad_alloc();
    usable_ = new std::int32_t[256];
    std::fill_n(usable_, 256, 1);
}

Palette::~Palette()
{
    MemoryManager::Release(colour16_);
    MemoryManager::Release(rgb_);
    delete[] usable_;
}

void Palette::SetColour(int index, int r, int g, int b)
{
    const auto i = static_cast<std::uint16_t>(index);
    if (i > 255)
        return;
    rgb_[3 * i] = static_cast<std::uint8_t>(r);
    rgb_[3 * i + 1] = static_cast<std::uint8_t>(g);
    rgb_[3 * i + 2] = static_cast<std::uint8_t>(b);
    colour16Format_ = 0;
}

void Palette::GetColour(int index, std::uint8_t rgb[3]) const
{
    const std::size_t i = static_cast<std::size_t>(index & 0xFF);
    rgb[0] = rgb_[3 * i];
    rgb[1] = rgb_[3 * i + 1];
    rgb[2] = rgb_[3 * i + 2];
}

void Palette::CopyRange(const Palette& source, int sourceIndex, int count, int targetIndex)
{
    for (int k = 0; k < count; ++k) {
        const std::int64_t from = static_cast<std::int64_t>(sourceIndex) + k;
        const std::int64_t to = static_cast<std::int64_t>(targetIndex) + k;
        if (from < 0 || from > 255 || to < 0 || to > 255)
            continue;
        std::memmove(rgb_ + 3 * to, source.rgb_ + 3 * from, 3);
    }
}

void Palette::CopyFrom(const Palette& other)
{
    if (&other == this)
        return;
    std::memcpy(colour16_, other.colour16_, kColour16Bytes);
    std::memcpy(rgb_, other.rgb_, kRgbBytes);
    std::copy_n(other.usable_, 256, usable_);
    colour16Format_ = other.colour16Format_;
}

Palette* Palette::Clone() const
{
    auto* copy = new Palette();
    copy->CopyFrom(*this);
    return copy;
}

void Palette::SetAllUsable()
{
    std::fill_n(usable_, 256, 1);
}

void Palette::ClearAllUsable()
{
    std::fill_n(usable_, 256, 0);
}

void Palette::SetUsable(int index, std::int32_t flag)
{
    usable_[index & 0xFF] = flag;
}

std::int32_t Palette::Usable(int index) const
{
    return usable_[index & 0xFF];
}

void Palette::Apply() const
{
    if (g_dacWriter != nullptr)
        g_dacWriter(0, 256, rgb_);
}

void Palette::ConvertTo(int format)
{
    if (format == colour16Format_)
        return;
    if (format != 15 && format != 16)
        return;
    for (int i = 0; i < 256; ++i) {
        const unsigned r = rgb_[3 * i], g = rgb_[3 * i + 1], b = rgb_[3 * i + 2];
        colour16_[i] = static_cast<std::uint16_t>(format == 15 ? (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3)
                                                               : (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
    }
    colour16Format_ = format;
}

// A linear search in single precision from the byte values: the first entry
// strictly nearer than every earlier one wins. The start distance is above the
// largest possible one (3 x 255 x 255), so that an all-excluded palette
// answers 0.
int Palette::FindNearestTo(float r, float g, float b) const
{
    float best = 196609.0f;
    int bestIndex = 0;
    for (int i = 0; i < 256; ++i) {
        if (usable_[i] != 1)
            continue;
        const float dr = r - static_cast<float>(rgb_[3 * i]);
        const float dg = g - static_cast<float>(rgb_[3 * i + 1]);
        const float db = b - static_cast<float>(rgb_[3 * i + 2]);
        const float d = dr * dr + dg * dg + db * db;
        if (d < best) {
            best = d;
            bestIndex = i;
        }
    }
    return bestIndex;
}

int Palette::FindNearest(const std::uint8_t rgb[3], int /*tolerance*/) const
{
    return FindNearestTo(rgb[0], rgb[1], rgb[2]);
}

int Palette::FindNearestMix(int a, int b) const
{
    const std::size_t i = static_cast<std::size_t>(a & 0xFF), j = static_cast<std::size_t>(b & 0xFF);
    return FindNearestTo((static_cast<float>(rgb_[3 * i]) + static_cast<float>(rgb_[3 * j])) * 0.5f,
                         (static_cast<float>(rgb_[3 * i + 1]) + static_cast<float>(rgb_[3 * j + 1])) * 0.5f,
                         (static_cast<float>(rgb_[3 * i + 2]) + static_cast<float>(rgb_[3 * j + 2])) * 0.5f);
}

float Palette::ColourDistance(const std::uint8_t p[3], const std::uint8_t q[3])
{
    const float dg = static_cast<float>(p[1]) - static_cast<float>(q[1]);
    const float dr = static_cast<float>(p[0]) - static_cast<float>(q[0]);
    const float db = static_cast<float>(p[2]) - static_cast<float>(q[2]);
    return dg * dg + dr * dr + db * db;
}

// Reorders the entries into a chain of nearest neighbours, starting from
// black: each step takes the nearest entry of a working copy to the colour
// taken last, and turns the taken entry of the copy white (it stays
// searchable, so near-white colours can be taken more than once).
void Palette::SortByNearestChain()
{
    Palette copy;
    copy.CopyFrom(*this);
    copy.SetAllUsable();
    std::uint8_t current[3] = {0, 0, 0};
    for (int i = 0; i < 256; ++i) {
        const int k = copy.FindNearest(current);
        copy.GetColour(k, current);
        rgb_[3 * i] = current[0];
        rgb_[3 * i + 1] = current[1];
        rgb_[3 * i + 2] = current[2];
        copy.SetColour(k, 255, 255, 255);
    }
    SetAllUsable();
    colour16Format_ = 0;
}

Palette* Palette::Reduce(float threshold) const
{
    Palette sorted;
    sorted.CopyFrom(*this);
    sorted.SortByNearestChain();
    Palette* result = Clone();
    result->ClearAllUsable();
    int start = 0;
    for (int i = 1; i < 256; ++i) {
        std::uint8_t first[3], next[3];
        sorted.GetColour(start, first);
        sorted.GetColour(i, next);
        if (ColourDistance(first, next) > threshold) {
            std::uint8_t representative[3];
            sorted.GetColour(start + (i - start) / 2, representative);
            for (int k = 0; k < 256; ++k) {
                if (std::memcmp(rgb_ + 3 * k, representative, 3) == 0) {
                    result->usable_[k] = 1;
                    break;
                }
            }
            start = i;
        }
    }
    // The run still open after the last entry gets no representative.
    return result;
}

int Palette::Lock()
{
    MemoryManager& memory = MemoryManager::Instance();
    memory.Lock(this, sizeof *this);
    memory.Lock(colour16_, kColour16Bytes);
    memory.Lock(rgb_, kRgbBytes);
    memory.Lock(usable_, 256 * sizeof(std::int32_t));
    return 1;
}

int Palette::Unlock()
{
    MemoryManager& memory = MemoryManager::Instance();
    memory.Unlock(this, sizeof *this);
    memory.Unlock(colour16_, kColour16Bytes);
    memory.Unlock(rgb_, kRgbBytes);
    memory.Unlock(usable_, 256 * sizeof(std::int32_t));
    return 1;
}

// The two 16-bit values in front are not checked. The colours are read into
// a new table that replaces the old one only when all 768 bytes arrived: the
// original read straight into its fresh table and kept a partly read palette
// from a short file; here a short record answers 0 and changes nothing.
int Palette::Read(File& file)
{
    std::uint16_t first = 0, count = 0;
    if (!file.ReadShort(first) || !file.ReadShort(count))
        return 0;
    auto* fresh = static_cast<std::uint8_t*>(MemoryManager::Instance().Alloc(kRgbBytes));
    if (fresh == nullptr)
        return 0;
    if (!file.ReadBlock(fresh, kRgbBytes)) {
        MemoryManager::Release(fresh);
        return 0;
    }
    MemoryManager::Release(rgb_);
    rgb_ = fresh;
    colour16Format_ = 0;
    return 1;
}

int Palette::Write(File& file)
{
    return file.WriteShort(0) && file.WriteShort(256) && file.WriteBlock(rgb_, kRgbBytes) ? 1 : 0;
}
