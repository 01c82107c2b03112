/*
 * Keeps a patch's texture name and its per-corner (u, v) pairs in a TextureBlock, which Bind fills
 * with a texture and shading table looked up in the render context's collections. Lookup goes
 * either by name plus extension, or through a texture transformation that halves the pairs and
 * moves them into a quarter of a shared texture. The untransformed_ and transformed_ copies let a
 * later bind restart from the pairs as they were before. Read and Write carry the record, and the
 * remaining methods compare the pairs or query their geometry.
 */
#include "engine3d/texture/TextureMapping.h"

#include <algorithm>
#include <cstring>

#include "base/files/File.h"
#include "base/persistence/NamedCollection.h"
#include "base/strings/TextString.h"
#include "engine3d/texture/ShadeTable_3D.h"
#include "engine3d/texture/Texture_3D.h"
#include "engine3d/texture/VECT.h"

TextureMapping::TextureMapping() = default;

TextureMapping::~TextureMapping() = default;

// Always answers 1; the old block, with its texture, table and pairs, is dropped.
int TextureMapping::SetCount(int32_t n)
{
    AllocateBlock(n);
    return 1;
}

void TextureMapping::AllocateBlock(int32_t n)
{
    block_ = std::make_unique<TextureBlock>();
    if (n > 0)
        block_->pairs.assign(static_cast<size_t>(n), TexturePair{kNewPair, kNewPair});
    // New pairs have no transformation history, so a later bind must not swap them for older saved
    // pairs.
    untransformed_.clear();
    transformed_.clear();
}

void TextureMapping::SetTextureName(const char* name)
{
    // Zeroing first leaves a null name as the empty string.
    std::memset(textureName_, 0, sizeof textureName_);
    if (name == nullptr)
        return;
    TextString(name).CopyUpper(textureName_, kNameLength + 1);
}

namespace {

bool SamePairs(const std::vector<TexturePair>& a, const std::vector<TexturePair>& b)
{
    // The size test comes first so std::equal never reads past the end of b.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](const TexturePair& p, const TexturePair& q) {
               return p.u == q.u && p.v == q.v;
           });
}

} // namespace

void TextureMapping::ApplyTransformation(int32_t quarter)
{
    // A bind after an earlier transformation starts again from the pairs as
    // they were before it (the original halved and moved them once more on
    // every bind). Pairs that the owner has rewritten since are taken as new.
    std::vector<TexturePair>& pairs = block_->pairs;
    if (!transformed_.empty() && SamePairs(pairs, transformed_))
        pairs = untransformed_;
    // Saved after any restore, so untransformed_ always holds the pairs from before the first
    // transformation.
    untransformed_ = pairs;
    for (TexturePair& p : pairs) {
        // Halved toward zero: the texture lands at half resolution in its
        // quarter of the shared 256 x 256 texture.
        p.u /= 2;
        p.v /= 2;
        // Example: in quarter 3, a new pair 0x8000 halves to 0x4000, and adding 128 * 65536 gives
        // 0x804000, which is texel 128.25 in 16.16.
        if (quarter == 1 || quarter == 3)
            p.u += 128 * 65536;
        if (quarter == 2 || quarter == 3)
            p.v += 128 * 65536;
    }
    transformed_ = pairs;
}

int TextureMapping::Bind(TextureCollection& textures)
{
    VECT& vect = RenderContext();
    if (!block_)
        AllocateBlock(0);
    const TextString name = TextString(textureName_).Lower();
    if (!vect.transformations.empty()) {
        // When no transformation's ib0 matches the lower-cased name, the first transformation is
        // used.
        const TextureTransformation* chosen = &vect.transformations.front();
        for (const TextureTransformation& t : vect.transformations) {
            if (t.ib0 == name) {
                chosen = &t;
                break;
            }
        }
        // A nonzero transformationsOff leaves the pairs as they are but still takes the
        // transformation's shared texture and table.
        if (vect.transformationsOff == 0)
            ApplyTransformation(chosen->mapId);
        block_->texture = dynamic_cast<Texture_3D*>(textures.Get(chosen->ib1));
        // Both branches overwrite shadeTable, and a failed lookup or cast leaves it null.
        block_->shadeTable = dynamic_cast<ShadeTable_3D*>(vect.shadeTables->Get(chosen->st1));
    } else {
        block_->texture = dynamic_cast<Texture_3D*>(textures.Get(name + ".imb"));
        const TextString tableName = name + ShadingExtension(vect.colourMode);
        block_->shadeTable = dynamic_cast<ShadeTable_3D*>(vect.shadeTables->Get(tableName));
    }
    // Only the texture decides the answer; a missing table still gives 1.
    return block_->texture != nullptr ? 1 : 0;
}

int TextureMapping::BindAs(TextureCollection& textures, const char* name, ShadeTable_3D* table, int32_t n)
{
    // SetCount replaces the block, so the pairs restart at kNewPair.
    SetCount(n);
    SetTextureName(name);
    block_->shadeTable = table;
    return Bind(textures);
}

int TextureMapping::BindNamed(const char* name, ShadeTable_3D* table, int32_t n)
{
    return BindAs(*RenderContext().textures, name, table, n);
}

int TextureMapping::Rebind(const char* name)
{
    SetTextureName(name);
    return Bind(*RenderContext().textures);
}

std::unique_ptr<TextureMapping> TextureMapping::Clone() const
{
    auto copy = std::make_unique<TextureMapping>();
    std::memcpy(copy->textureName_, textureName_, sizeof textureName_);
    copy->textureWord_ = textureWord_;
    copy->shadeWord_ = shadeWord_;
    if (block_) {
        copy->block_ = std::make_unique<TextureBlock>(*block_);
        copy->untransformed_ = untransformed_;
        // The history travels with the block, so binding the copy restarts from the same
        // untransformed pairs.
        copy->transformed_ = transformed_;
    }
    return copy;
}

int TextureMapping::Equals(const TextureMapping& other) const
{
    if (std::strcmp(textureName_, other.textureName_) != 0)
        return 0;
    // Two mappings without blocks are equal when their names agree; one block alone makes them
    // unequal.
    if (!block_ || !other.block_)
        return !block_ && !other.block_ ? 1 : 0;
    const TextureBlock& a = *block_;
    const TextureBlock& b = *other.block_;
    return a.texture == b.texture && a.shadeTable == b.shadeTable && a.kind == b.kind && SamePairs(a.pairs, b.pairs)
               ? 1
               : 0;
}

void TextureMapping::CoordinateBounds(TexturePair& minimum, TexturePair& maximum) const
{
    minimum = TexturePair{};
    maximum = TexturePair{};
    if (!block_ || block_->pairs.empty())
        return;
    // Starting from the first pair, not zero, keeps pairs that are all positive from reporting a
    // minimum of 0.
    minimum = maximum = block_->pairs.front();
    for (const TexturePair& p : block_->pairs) {
        minimum.u = std::min(minimum.u, p.u);
        minimum.v = std::min(minimum.v, p.v);
        maximum.u = std::max(maximum.u, p.u);
        maximum.v = std::max(maximum.v, p.v);
    }
}

int TextureMapping::ContainsTexturePoint(double u, double v) const
{
    if (!block_ || block_->pairs.empty())
        return 1;
    const std::vector<TexturePair>& pairs = block_->pairs;
    // Starting from the last corner tests the closing edge first. A negative cross product puts
    // the point right of edge p→c, so the inside is on the left of every edge. Example: for
    // corners (0,0),(1,0),(1,1),(0,1) and the point (0.5,0.5), the first edge gives 0.5.
    const TexturePair* p = &pairs.back();
    for (const TexturePair& c : pairs) {
        const double cross = (v - p->v) * (static_cast<double>(c.u) - p->u) -
                             (u - p->u) * (static_cast<double>(c.v) - p->v);
        if (cross < 0.0)
            return 0;
        p = &c;
    }
    return 1;
}

int TextureMapping::Read(File& file)
{
    int32_t textureWord = 0, filler = 0, shadeWord = 0, kind = 0, count = 0;
    if (!file.ReadInt(textureWord) || !file.ReadInt(filler) || !file.ReadInt(shadeWord) || !file.ReadInt(kind) ||
        !file.ReadInt(count) || !file.ReadInt(filler))
        return 0;
    // The pairs must be in the file (and a name record behind them).
    if (count < 0 || count > file.Remaining() / 8)
        return 0;
    std::vector<TexturePair> pairs(static_cast<size_t>(count));
    for (TexturePair& p : pairs) {
        if (!file.ReadInt(p.u) || !file.ReadInt(p.v))
            return 0;
    }
    TextString name;
    if (!name.Read(file))
        return 0;
    name.MakeLower();

    // The block is built only after every read has succeeded, so a failure leaves the mapping
    // unchanged.
    auto block = std::make_unique<TextureBlock>();
    block->kind = kind;
    block->pairs = std::move(pairs);
    block_ = std::move(block);
    untransformed_.clear();
    transformed_.clear();
    textureWord_ = static_cast<uint32_t>(textureWord);
    shadeWord_ = static_cast<uint32_t>(shadeWord);
    // The name is cut to kNameLength characters here, and SetTextureName upper-cases it again.
    SetTextureName(TextString(name, 0, kNameLength).CStr());
    return 1;
}

int TextureMapping::Write(File& file)
{
    const int32_t count = Count();
    const int32_t kind = block_ ? block_->kind : 0;
    if (!file.WriteInt(static_cast<int32_t>(textureWord_)) || !file.WriteInt(0) ||
        !file.WriteInt(static_cast<int32_t>(shadeWord_)) || !file.WriteInt(kind) || !file.WriteInt(count) ||
        !file.WriteInt(0))
        return 0;
    // count is 0 without a block, so the loop never dereferences a null block_.
    for (int32_t i = 0; i < count; ++i) {
        if (!file.WriteInt(block_->pairs[i].u) || !file.WriteInt(block_->pairs[i].v))
            return 0;
    }
    TextString name = TextString(textureName_).Lower();
    return name.Write(file);
}
