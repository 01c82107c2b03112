// How one textured patch is covered: the name of its texture and a (u, v)
// pair per corner, in the coordinate block (TextureBlock) that the
// rasterisers read.
//
// Binding looks the texture and its shading table up by name in the render
// context's collections: <name>.imb and <name>.s08 / .s15 / .s16 by the
// colour mode, or, when the render context holds texture transformations,
// the shared texture and table of the name's transformation, the pairs
// halved and moved into the transformation's quarter of the shared texture.
//
// Record (little-endian, inside a textured patch's record): texture word,
// filler, shading-table word, kind, count n, filler (int32 each), n pairs
// (int32 u, int32 v, 16.16 texels), the name as a text-string record in
// lower case. The texture and table words are meaningless on file (binding
// replaces them); they are kept as read and written back unchanged.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/persistence/PersistentObject.h"
#include "engine3d/raster/RasterState.h"

class TextureCollection;

class TextureMapping : public PersistentObject {
public:
    // Names are kept upper-cased, at most this many characters.
    static constexpr int kNameLength = 8;
    // A new pair: half a texel.
    static constexpr int32_t kNewPair = 0x8000;

    // No block.
    TextureMapping();
    ~TextureMapping() override;

    TextureMapping(const TextureMapping&) = delete;
    TextureMapping& operator=(const TextureMapping&) = delete;

    // AllocateBlock(n); answers 1.
    int SetCount(int32_t n);
    // A new block: no texture or table, kind 0, n pairs of (0x8000, 0x8000).
    // A negative count gives an empty block.
    void AllocateBlock(int32_t n);

    // Looks the texture and the shading table up (see the .cpp); 1 when a
    // texture was found. Binding again (or Rebind) starts from the pairs as
    // they were before the first transformation, so the pairs are halved and
    // moved once only.
    int Bind(TextureCollection& textures);
    // SetCount(n), the name, the table; then Bind with the render context's
    // texture collection (which replaces the table).
    int BindNamed(const char* name, ShadeTable_3D* table, int32_t n);
    // The same with the given collection.
    int BindAs(TextureCollection& textures, const char* name, ShadeTable_3D* table, int32_t n);
    // A new name, then Bind with the render context's texture collection.
    int Rebind(const char* name);

    // A new mapping with a block of the same count, name, header words and
    // pairs.
    std::unique_ptr<TextureMapping> Clone() const;
    // 1 when the header words, the pairs and the names agree.
    int Equals(const TextureMapping& other) const;
    // Per-axis minimum and maximum of the pairs (u, v); (0, 0) twice without pairs.
    void CoordinateBounds(TexturePair& minimum, TexturePair& maximum) const;
    // 1 when (u, v) lies inside the polygon of the pairs (on an edge counts
    // as inside), 0 as soon as one edge rejects it.
    int ContainsTexturePoint(double u, double v) const;

    // Read refuses (0, mapping unchanged) a negative count, a count whose
    // pairs the file does not hold, and a name that cannot be read.
    int Read(File& file) override;
    int Write(File& file) override;

    // The coordinate block; null before a block exists.
    TextureBlock* Block() { return block_.get(); }
    const TextureBlock* Block() const { return block_.get(); }
    int32_t Count() const { return block_ ? static_cast<int32_t>(block_->pairs.size()) : 0; }
    // The upper-case name, at most 8 characters.
    const char* TextureName() const { return textureName_; }
    // Sets the name: upper case, cut to 8 characters.
    void SetTextureName(const char* name);

private:
    void ApplyTransformation(int32_t quarter);

    std::unique_ptr<TextureBlock> block_;
    char textureName_[kNameLength + 1] = {};
    // The texture and table words of the record as read.
    uint32_t textureWord_ = 0;
    uint32_t shadeWord_ = 0;
    // After a transformation rewrote the pairs: the pairs before and after,
    // so that a later bind starts again from the untransformed ones (unless
    // the owner has rewritten the pairs in the meantime).
    std::vector<TexturePair> untransformed_;
    std::vector<TexturePair> transformed_;
};
