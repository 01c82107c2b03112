// The keyed, duplicate-free vector store of the 3D models (positions, normals).
//
// Entries are (key, vector) pairs; Add refuses a vector that is byte-identical
// to one already stored (0.0 and -0.0 differ, equal NaN patterns are the same,
// there is no tolerance). The arrays grow by 5 entries at a time and are
// searched linearly: models have few vertices and are built once, at load.
//
// Record (little-endian): count (int32), capacity at the time of writing
// (int32), then count entries of key (int32) and x, y, z (singles).
#pragma once

#include <cstdint>
#include <memory>

#include "base/persistence/PersistentObject.h"
#include "engine3d/math/Vector.h"

class VertexArray_3D : public PersistentObject {
public:
    static constexpr int kGrowStep = 5;

    VertexArray_3D();
    explicit VertexArray_3D(int n);
    ~VertexArray_3D() override;

    VertexArray_3D(const VertexArray_3D&) = delete;
    VertexArray_3D& operator=(const VertexArray_3D&) = delete;

    // -1 and no change when a byte-identical vector is stored (whatever its
    // key); else appends (key, v) and returns its index.
    int Add(int key, const Vector& v);
    int Add(int key, float x, float y, float z) { return Add(key, Vector(x, y, z)); }
    // Index of the first entry whose vector is byte-identical to v, else -1.
    int FindVector(const Vector& v) const;
    // Index of the first entry with the key, else -1.
    int FindKey(int key) const;
    // Key of the first entry whose vector is byte-identical to v, else -1.
    int KeyOfVector(const Vector& v) const;
    // Index of the entry with the key and its vector copied out; -1 if absent.
    int GetByKey(int key, Vector& out) const;
    // Index of the entry with the key after storing v there; -1 if absent.
    int SetByKey(int key, const Vector& v);
    // The entry's vector copied out; returns its key. The index must be below
    // the count.
    int Get(int index, Vector& out) const;
    // Stores v in the entry; returns its key. The index must be below the count.
    int Set(int index, const Vector& v);
    // -1 if absent; else the last entry moves into the removed entry's place
    // and the removed index is returned.
    int RemoveKey(int key);
    int RemoveVector(const Vector& v);
    int RemoveVector(float x, float y, float z) { return RemoveVector(Vector(x, y, z)); }
    // Multiplies every vector component by component by s.
    void ScaleAll(const Vector& s);
    // Frees both arrays; capacity and count 0.
    void Clear();
    // A new array to which every entry is added in index order.
    std::unique_ptr<VertexArray_3D> Clone() const;

    // Read frees the present arrays, reads the count, discards the stored
    // capacity (the new capacity equals the count) and reads the entries.
    // A negative count, or one whose entries the file does not hold, is
    // refused: the array is left empty and 0 is returned.
    int Read(File& file) override;
    int Write(File& file) override;

    int Count() const { return count; }
    int Capacity() const { return capacity; }
    const Vector* Vectors() const { return vectors.get(); }
    const int32_t* Keys() const { return keys.get(); }

private:
    int RemoveAt(int index);

    int capacity;
    int count;
    std::unique_ptr<Vector[]> vectors;
    std::unique_ptr<int32_t[]> keys;
};
