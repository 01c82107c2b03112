/*
 * Builds byte images of persistent records with LeWriter, and builders compose one another. The
 * text-string record also serves as the name inside named collections and text tables. Tagged puts
 * a 16-bit tag in front of any record so that it can sit as an entry of a collection. No count or
 * size is checked, so malformed input comes out exactly as given.
 */
#include "tools/fixturegen/RecordFixtures.h"

namespace fixturegen {

Bytes TextStringRecord(std::string_view text, int32_t cursor)
{
    LeWriter w;
    // The length is the view's byte count, and no terminator follows.
    w.I32(static_cast<int32_t>(text.size())).I32(cursor).Bytes(text);
    return w.Data();
}

Bytes Tagged(uint16_t tag, const Bytes& record)
{
    LeWriter w;
    w.U16(tag).Bytes(record);
    return w.Data();
}

Bytes TaggedTextString(std::string_view text, int32_t cursor)
{
    return Tagged(TagTextString, TextStringRecord(text, cursor));
}

Bytes IdCollectionRecord(const std::vector<std::pair<int32_t, Bytes>>& entries)
{
    LeWriter w;
    // Each entry's tagged bytes are appended unchanged, so the caller chooses the tag, and an
    // empty list writes only a count of 0.
    w.I32(static_cast<int32_t>(entries.size()));
    for (const auto& [id, tagged] : entries)
        w.I32(id).Bytes(tagged);
    return w.Data();
}

Bytes NamedCollectionRecord(const std::vector<std::pair<std::string, Bytes>>& entries)
{
    LeWriter w;
    w.I32(static_cast<int32_t>(entries.size()));
    for (const auto& [name, tagged] : entries)
        w.Bytes(TextStringRecord(name)).Bytes(tagged);
    return w.Data();
}

Bytes ByteArrayRecord(uint32_t step, uint32_t capacity, uint32_t size, std::string_view bytes)
{
    LeWriter w;
    // size goes out as passed, whatever bytes.size() is, so a record can claim more or fewer bytes
    // than it holds.
    w.U32(step).U32(capacity).U32(size).Bytes(bytes);
    return w.Data();
}

Bytes TextTableRecord(std::string_view name, const std::vector<std::pair<int32_t, std::string>>& texts,
                      const std::vector<int32_t>& ids)
{
    std::vector<std::pair<int32_t, Bytes>> entries;
    for (const auto& [id, text] : texts)
        entries.emplace_back(id, TaggedTextString(text));
    LeWriter w;
    // The trailing id list is written from ids alone and is not derived from the texts' ids, so
    // the two may disagree.
    w.Bytes(TextStringRecord(name)).Bytes(IdCollectionRecord(entries)).I32(static_cast<int32_t>(ids.size()));
    for (int32_t id : ids)
        w.I32(id);
    return w.Data();
}

Bytes TaggedTextTable(std::string_view name, const std::vector<std::pair<int32_t, std::string>>& texts,
                      const std::vector<int32_t>& ids)
{
    return Tagged(TagTextTable, TextTableRecord(name, texts, ids));
}

Bytes StoryFlagsRecord(const std::vector<int32_t>& ids)
{
    LeWriter w;
    w.I32(static_cast<int32_t>(ids.size()));
    for (int32_t id : ids)
        w.I32(id);
    return w.Data();
}

} // namespace fixturegen
