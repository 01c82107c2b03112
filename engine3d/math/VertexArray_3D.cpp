/*
 * Stores keyed vectors in two parallel arrays that share one index, with capacity never below
 * count. Add refuses a byte-identical vector and grows the arrays by kGrowStep. Removal moves the
 * last entry into the gap, so that entry's index changes. Lookups by key or by vector scan
 * linearly and return the first match. Read and Write move the whole array as one record.
 */
#include "engine3d/math/VertexArray_3D.h"

#include <cassert>

#include "base/files/File.h"

#include "engine3d/math/AsinAcosTables.h"

namespace {

// Byte-identical: the 12 bytes of the three floats compare equal.
bool SameBytes(const Vector& a, const Vector& b)
{
    // Compares the bytes of each float rather than testing with ==, so -0.0 and 0.0 count as
    // different.
    return AsinAcosTables::CompareBytes(&a.x, &b.x, sizeof(float)) == 0 &&
           AsinAcosTables::CompareBytes(&a.y, &b.y, sizeof(float)) == 0 &&
           AsinAcosTables::CompareBytes(&a.z, &b.z, sizeof(float)) == 0;
}

} // namespace

VertexArray_3D::VertexArray_3D() : capacity(0), count(0) {}

VertexArray_3D::VertexArray_3D(int n) : capacity(0), count(0)
{
    assert(n >= 0);
    if (n > 0) {
        // Only capacity is reserved here; count stays 0 and entries still come in through Add.
        vectors.reset(new Vector[n]);
        keys.reset(new int32_t[n]);
        capacity = n;
    }
}

VertexArray_3D::~VertexArray_3D() = default;

int VertexArray_3D::Add(int key, const Vector& v)
{
    // The duplicate check runs before any growth, so a refused vector never enlarges the arrays.
    if (FindVector(v) >= 0)
        return -1;
    if (count == capacity) {
        // Example: a full array of capacity 5 grows to 10 and copies its 5 entries; an empty one
        // goes from 0 to 5.
        int newCapacity = capacity + kGrowStep;
        std::unique_ptr<Vector[]> newVectors(new Vector[newCapacity]);
        std::unique_ptr<int32_t[]> newKeys(new int32_t[newCapacity]);
        for (int i = 0; i < count; ++i) {
            newVectors[i] = vectors[i];
            newKeys[i] = keys[i];
        }
        // Both new arrays are built before either old one is replaced, so a failed allocation
        // leaves the array as it was.
        vectors = std::move(newVectors);
        keys = std::move(newKeys);
        capacity = newCapacity;
    }
    vectors[count] = v;
    keys[count] = key;
    // The post-increment returns the new entry's index and then counts the entry.
    return count++;
}

int VertexArray_3D::FindVector(const Vector& v) const
{
    for (int i = 0; i < count; ++i) {
        if (SameBytes(vectors[i], v))
            return i;
    }
    return -1;
}

int VertexArray_3D::FindKey(int key) const
{
    for (int i = 0; i < count; ++i) {
        if (keys[i] == key)
            return i;
    }
    return -1;
}

int VertexArray_3D::KeyOfVector(const Vector& v) const
{
    int i = FindVector(v);
    return i < 0 ? -1 : keys[i];
}

int VertexArray_3D::GetByKey(int key, Vector& out) const
{
    int i = FindKey(key);
    if (i >= 0)
        out = vectors[i];
    return i;
}

int VertexArray_3D::SetByKey(int key, const Vector& v)
{
    int i = FindKey(key);
    if (i >= 0)
        vectors[i] = v;
    return i;
}

int VertexArray_3D::Get(int index, Vector& out) const
{
    assert(index >= 0 && index < count);
    if (index < 0 || index >= count)
        return -1;  // release builds: an index outside the array reads nothing
    out = vectors[index];
    return keys[index];
}

int VertexArray_3D::Set(int index, const Vector& v)
{
    assert(index >= 0 && index < count);
    if (index < 0 || index >= count)
        return -1;  // release builds: an index outside the array writes nothing
    vectors[index] = v;
    return keys[index];
}

int VertexArray_3D::RemoveAt(int index)
{
    if (index < 0)
        return -1;
    // The last entry fills the gap, so order is not kept; removing the last entry copies it onto
    // itself.
    --count;
    vectors[index] = vectors[count];
    keys[index] = keys[count];
    return index;
}

int VertexArray_3D::RemoveKey(int key)
{
    // A missing key gives -1 from FindKey, and RemoveAt then returns -1 without changing anything.
    return RemoveAt(FindKey(key));
}

int VertexArray_3D::RemoveVector(const Vector& v)
{
    return RemoveAt(FindVector(v));
}

void VertexArray_3D::ScaleAll(const Vector& s)
{
    for (int i = 0; i < count; ++i) {
        vectors[i].x *= s.x;
        vectors[i].y *= s.y;
        vectors[i].z *= s.z;
    }
}

void VertexArray_3D::Clear()
{
    // Unlike removal, Clear frees the memory, so the next Add allocates kGrowStep entries.
    vectors.reset();
    keys.reset();
    capacity = 0;
    count = 0;
}

std::unique_ptr<VertexArray_3D> VertexArray_3D::Clone() const
{
    // Entries are added again, so the copy's capacity comes from Add's growth (7 entries give 10),
    // and Add's duplicate check applies to each one.
    auto copy = std::make_unique<VertexArray_3D>();
    for (int i = 0; i < count; ++i)
        copy->Add(keys[i], vectors[i]);
    return copy;
}

int VertexArray_3D::Write(File& file)
{
    // The capacity is written for the record only; Read discards it.
    if (!(file.WriteInt(count) && file.WriteInt(capacity)))
        return 0;
    for (int i = 0; i < count; ++i) {
        if (!(file.WriteInt(keys[i]) && vectors[i].Write(file)))
            return 0;
    }
    return 1;
}

int VertexArray_3D::Read(File& file)
{
    // Clearing first means that every early return below leaves an empty array.
    Clear();
    int32_t n, storedCapacity;
    if (!(file.ReadInt(n) && file.ReadInt(storedCapacity)))
        return 0;
    // Each entry is 16 bytes: a count that is negative or larger than the
    // rest of the file allows is corrupt, and is refused before anything is
    // allocated for it.
    if (n < 0 || n > file.Remaining() / 16)
        return 0;
    // Example: with 40 bytes left, n may be at most 2. An n of 0 allocates nothing and leaves both
    // arrays null.
    if (n > 0) {
        vectors.reset(new Vector[n]);
        keys.reset(new int32_t[n]);
        capacity = n;
    }
    for (int i = 0; i < n; ++i) {
        int32_t key;
        // A failure partway through frees both arrays, so no partly read entries remain.
        if (!(file.ReadInt(key) && vectors[i].Read(file))) {
            Clear();
            return 0;
        }
        keys[i] = key;
    }
    // count is set only after every entry has been read, so it never covers an entry that was not
    // filled.
    count = n;
    return 1;
}
