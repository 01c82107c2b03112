// The four precomputed patch orders of a model.
//
// List k holds the model's patch indices sorted by falling distance of the
// patch centre (the mean of its corner positions) from viewpoint k, farthest
// first. The four viewpoints lie far out above the model in the four
// quadrants of the x-y plane; each stands for one octant of viewing
// directions, and the opposite octant is served by the same list read
// backwards. Drawing walks one list (Object_3D::Draw), so the orders are
// computed once per load and never per frame.
//
// Record (little-endian, at the end of a model record): int32 grow step,
// int32 S, int32 U; then lists 0..3, each S int32 of which the first U are
// patch keys in draw order. Write writes S = U and, after list 3, four more
// blocks of U int32 holding 4, 5, 6 and 7, which Read does not read.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine3d/math/Vector.h"

class File;
class Object_3D;

class PatchDrawOrder {
public:
    static constexpr int kLists = 4;
    static constexpr int32_t kGrowStep = 10;

    // Grow step 10, no lists, the four viewpoints.
    PatchDrawOrder();

    // Frees the lists; capacity and count 0.
    void Clear();
    // Rebuilds the lists for every patch of the model: S = U = P.
    void Compute(const Object_3D& model);
    // Inserts patch index v into every list before the first entry whose
    // centre is strictly nearer to the list's viewpoint.
    void Insert(int32_t v, const Object_3D& model);
    // Removes patch index a from every list and renames the index U - 1 to
    // a, as a patch list does when its last patch fills a removed one's
    // place. 0 (count unchanged) when a is missing from a list.
    int Remove(int32_t a);

    // Grow step, S = U, the lists as patch keys (-1 for an index that names
    // no patch), then the four blocks of 4, 5, 6 and 7.
    int Write(File& file, const Object_3D& model) const;
    // Replaces the lists with the stored ones, each key turned into the
    // index of its patch (-1 when none). A header whose U is negative or
    // larger than S (the skip over the unused entries would run backwards)
    // or whose lists the file does not hold is refused: 0, lists cleared.
    int Read(File& file, const Object_3D& model);

    int32_t GrowStep() const { return growStep_; }
    int32_t Capacity() const { return capacity_; }
    int32_t Count() const { return count_; }
    const Vector& Viewpoint(int k) const { return viewpoints_[k]; }
    // Entry i of list k; the caller keeps i below Count().
    int32_t Entry(int k, int32_t i) const { return lists_[k][static_cast<size_t>(i)]; }
    const int32_t* List(int k) const { return lists_[k].data(); }

private:
    int32_t growStep_ = kGrowStep;
    int32_t capacity_ = 0;
    int32_t count_ = 0;
    std::array<Vector, kLists> viewpoints_;
    std::array<std::vector<int32_t>, kLists> lists_;
};
