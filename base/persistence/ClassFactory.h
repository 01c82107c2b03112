// The class-tag factory: creating persistent objects from a stream of tagged
// records.
//
// Every tagged record starts with its class's 16-bit tag. The factory knows
// the fixed table of tags below; each subsystem registers the creators of its
// own classes once at start-up, explicitly (RegisterBaseClasses for the base
// library; the display and 3D subsystems add theirs), so that nothing depends
// on the order in which static objects are initialised. A tag of the table
// whose class has not been registered yet creates nothing, as does any tag
// outside the table.
#pragma once

#include <cstdint>
#include <memory>

class File;
class TaggedObject;

namespace classtag {
inline constexpr std::uint16_t ImageRle = 1024;
inline constexpr std::uint16_t ImageRaw = 1025;
inline constexpr std::uint16_t FontRle = 1026;
inline constexpr std::uint16_t FontShape = 1028;
inline constexpr std::uint16_t ImageShape = 1029;
inline constexpr std::uint16_t DialogueNode = 1030;
inline constexpr std::uint16_t DialogueTree = 1031;
inline constexpr std::uint16_t TextString = 1032;
inline constexpr std::uint16_t MiniMovie = 1034; // the desktop's small animations
inline constexpr std::uint16_t Texture3D = 1039;
inline constexpr std::uint16_t ImageCompiled = 1040;
inline constexpr std::uint16_t ImageShape16 = 1041;
inline constexpr std::uint16_t FontShape16 = 1042;
inline constexpr std::uint16_t ImageRle16 = 1043;
inline constexpr std::uint16_t FontRle16 = 1044;
inline constexpr std::uint16_t Object3D = 2048;
inline constexpr std::uint16_t TerrainReference = 2049; // created with both integers 0
inline constexpr std::uint16_t ShadeTable3D = 2050;
inline constexpr std::uint16_t TextTable = 3072;
} // namespace classtag

// Makes an empty object of one class.
using ObjectCreator = std::unique_ptr<TaggedObject> (*)();

// 1 when the tag is one of the table above.
int IsKnownClassTag(std::uint16_t tag);
// Registers (or replaces) the creator of a tag of the table: 1; a tag
// outside the table is refused: 0.
int RegisterClassTag(std::uint16_t tag, ObjectCreator creator);
// The creator registered for the tag, null when none.
ObjectCreator RegisteredCreator(std::uint16_t tag);
// Forgets every registration (program start state; tests use it).
void ClearClassRegistry();

// Registers the base library's classes: TextString, DialogueNode,
// DialogueTree and TextTable.
void RegisterBaseClasses();

// Reads the tag at the stream position and creates an object of its class
// from the tagged record that starts there; the stream is left after the
// record. Null, with the stream left at the tag, when the tag is not a
// registered class or its record cannot be read (a truncated or corrupt
// record gives no half-read object), and for records nested more than 32
// deep (collections of records holding collections...). The caller owns the
// object.
std::unique_ptr<TaggedObject> CreateObjectFromStream(File& file);

// CreateObjectFromStream on the named file, found through the search path;
// null without any message when the file does not exist.
std::unique_ptr<TaggedObject> CreateObjectFromFile(const char* name);
