// Records of the base library's persistent classes, written field by field
// with LeWriter (never with the classes themselves), for tests and fuzz
// seeds.
#pragma once

#include "tools/fixturegen/LeWriter.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fixturegen {

using Bytes = std::vector<uint8_t>;

inline constexpr uint16_t TagTextString = 1032;
inline constexpr uint16_t TagDialogueNode = 1030;
inline constexpr uint16_t TagDialogueTree = 1031;
inline constexpr uint16_t TagTextTable = 3072;

// Text string: 32-bit length, 32-bit cursor, the bytes (no terminator).
Bytes TextStringRecord(std::string_view text, int32_t cursor = 0);
Bytes TaggedTextString(std::string_view text, int32_t cursor = 0);

// Id collection: count, then per entry the id and a tagged record as given.
Bytes IdCollectionRecord(const std::vector<std::pair<int32_t, Bytes>>& entries);
// Named collection: count, then per entry the name as a text-string record
// and a tagged record as given.
Bytes NamedCollectionRecord(const std::vector<std::pair<std::string, Bytes>>& entries);

// Byte array: step, capacity, size, then the bytes (their number need not be
// the size: malformed records are fixtures too).
Bytes ByteArrayRecord(uint32_t step, uint32_t capacity, uint32_t size, std::string_view bytes);

// Text table: name, texts (id collection of tagged text strings), the id
// count and the ids.
Bytes TextTableRecord(std::string_view name, const std::vector<std::pair<int32_t, std::string>>& texts,
                      const std::vector<int32_t>& ids);
Bytes TaggedTextTable(std::string_view name, const std::vector<std::pair<int32_t, std::string>>& texts,
                      const std::vector<int32_t>& ids);

// Story flags: count and ids.
Bytes StoryFlagsRecord(const std::vector<int32_t>& ids);

// A tag in front of a record.
Bytes Tagged(uint16_t tag, const Bytes& record);

} // namespace fixturegen
