#include "engine3d/model/PatchDrawOrder.h"

#include <cmath>
#include <utility>

#include "base/files/File.h"
#include "engine3d/model/Object_3D.h"
#include "engine3d/model/Patch_3D.h"

namespace {

// The centre of patch j: the mean of its corner positions (looked up by
// key); the origin for an index that names no patch.
Vector CentreOf(const Object_3D& model, int32_t j)
{
    Vector centre(0.0f, 0.0f, 0.0f);
    if (const Patch_3D* patch = model.GetPatch(j))
        patch->Centroid(model.Positions(), centre);
    return centre;
}

float SquaredDistance(const Vector& a, const Vector& b)
{
    return (a - b).SquaredLength();
}

} // namespace

PatchDrawOrder::PatchDrawOrder()
    : viewpoints_{Vector(10000.0f, 10000.0f, 10000.0f), Vector(-10000.0f, 10000.0f, 10000.0f),
                  Vector(10000.0f, -10000.0f, 10000.0f), Vector(-10000.0f, -10000.0f, 10000.0f)}
{
}

void PatchDrawOrder::Clear()
{
    for (auto& list : lists_)
        list = std::vector<int32_t>();
    capacity_ = 0;
    count_ = 0;
}

void PatchDrawOrder::Compute(const Object_3D& model)
{
    Clear();
    const int32_t p = model.PatchCount();
    capacity_ = p;
    count_ = p;
    if (p == 0)
        return;
    std::vector<Vector> centres(static_cast<size_t>(p));
    for (int32_t j = 0; j < p; ++j)
        centres[static_cast<size_t>(j)] = CentreOf(model, j);
    std::vector<std::pair<float, int32_t>> pairs(static_cast<size_t>(p));
    for (int k = 0; k < kLists; ++k) {
        for (int32_t j = 0; j < p; ++j)
            pairs[static_cast<size_t>(j)] = {SquaredDistance(viewpoints_[k], centres[static_cast<size_t>(j)]), j};
        // Passes over neighbouring pairs until one swaps nothing; a pair is
        // swapped only when the first is strictly nearer, so equal distances
        // keep their rising index.
        for (bool swapped = true; swapped;) {
            swapped = false;
            for (size_t i = 0; i + 1 < pairs.size(); ++i) {
                if (pairs[i].first < pairs[i + 1].first) {
                    std::swap(pairs[i], pairs[i + 1]);
                    swapped = true;
                }
            }
        }
        lists_[k].resize(static_cast<size_t>(p));
        for (int32_t j = 0; j < p; ++j)
            lists_[k][static_cast<size_t>(j)] = pairs[static_cast<size_t>(j)].second;
    }
}

void PatchDrawOrder::Insert(int32_t v, const Object_3D& model)
{
    if (count_ == capacity_) {
        // A grow step from a file may be 0 or negative: the lists still grow.
        capacity_ += growStep_ > 0 ? growStep_ : 1;
        for (auto& list : lists_)
            list.resize(static_cast<size_t>(capacity_), 0);
    }
    const Vector centre = CentreOf(model, v);
    for (int k = 0; k < kLists; ++k) {
        const float d = std::sqrt(SquaredDistance(viewpoints_[k], centre));
        std::vector<int32_t>& list = lists_[k];
        int32_t at = count_;
        for (int32_t i = 0; i < count_; ++i) {
            const float e = std::sqrt(SquaredDistance(viewpoints_[k], CentreOf(model, list[static_cast<size_t>(i)])));
            if (e < d) {
                at = i;
                break;
            }
        }
        for (int32_t i = count_; i > at; --i)
            list[static_cast<size_t>(i)] = list[static_cast<size_t>(i - 1)];
        list[static_cast<size_t>(at)] = v;
    }
    ++count_;
}

int PatchDrawOrder::Remove(int32_t a)
{
    const int32_t u = count_;
    for (auto& list : lists_) {
        int32_t at = -1;
        for (int32_t i = 0; i < u; ++i) {
            if (list[static_cast<size_t>(i)] == a) {
                at = i;
                break;
            }
        }
        if (at < 0)
            return 0;
        for (int32_t i = at; i + 1 < u; ++i)
            list[static_cast<size_t>(i)] = list[static_cast<size_t>(i + 1)];
        for (int32_t i = 0; i + 1 < u; ++i) {
            if (list[static_cast<size_t>(i)] == u - 1)
                list[static_cast<size_t>(i)] = a;
        }
    }
    count_ = u - 1;
    return 1;
}

int PatchDrawOrder::Write(File& file, const Object_3D& model) const
{
    if (!file.WriteInt(growStep_) || !file.WriteInt(count_) || !file.WriteInt(count_))
        return 0;
    for (const auto& list : lists_) {
        for (int32_t i = 0; i < count_; ++i) {
            if (!file.WriteInt(model.KeyAt(list[static_cast<size_t>(i)])))
                return 0;
        }
    }
    // Four more blocks that the reader never reads, each holding its own
    // list number.
    for (int32_t block = 4; block < 8; ++block) {
        for (int32_t i = 0; i < count_; ++i) {
            if (!file.WriteInt(block))
                return 0;
        }
    }
    return 1;
}

int PatchDrawOrder::Read(File& file, const Object_3D& model)
{
    Clear();
    int32_t step = 0, s = 0, u = 0;
    if (!file.ReadInt(step) || !file.ReadInt(s) || !file.ReadInt(u))
        return 0;
    // The reader skips S - U unused entries after each list and 4 (S - U)
    // words at the end: U above S would make it seek backwards into what it
    // has read, and a header whose lists lie beyond the end of the file
    // would make it read past the end. Both are refused.
    if (u < 0 || s < u)
        return 0;
    const int64_t words = 4 * static_cast<int64_t>(s) + 4 * (static_cast<int64_t>(s) - u);
    if (words * 4 > file.Remaining())
        return 0;
    growStep_ = step;
    for (auto& list : lists_) {
        list.resize(static_cast<size_t>(u));
        for (int32_t i = 0; i < u; ++i) {
            int32_t key = 0;
            if (!file.ReadInt(key)) {
                Clear();
                return 0;
            }
            list[static_cast<size_t>(i)] = model.IndexOfKey(key);
        }
        if (s > u && !file.SeekCurrent(4 * (s - u))) {
            Clear();
            return 0;
        }
    }
    if (s > u && !file.SeekCurrent(16 * (s - u))) {
        Clear();
        return 0;
    }
    capacity_ = u;
    count_ = u;
    return 1;
}
