// Description files (.des): plain text of bracketed sections holding
// "key = value" lines, the form of the game's configuration and content.
//
// ReadDescriptionFile parses one file into a list of sections with their
// items, in file order; every node and value text is a counted block of the
// memory manager. Syntax, line by line:
// - The file is read as text: it ends at its first Ctrl-Z (1Ah), the DOS
//   end-of-file mark that editors and COPY put after the last line end, and
//   a CR LF line end arrives as LF. A line longer than 250 characters, its
//   line feed counted, fails the whole file, even a comment. (Lines are read
//   254 characters at a time, so a longer physical line already fails with
//   its first piece.)
// - White space is trimmed on both sides; empty lines and lines beginning
//   with ';' are comments.
// - "[name]" opens a section: the name is the text up to the first ']',
//   cut to 31 characters and trimmed; text after ']' is ignored; a '[' line
//   without ']' is skipped; an empty name ("[]") fails the whole file.
// - Any other line of at least 3 characters holding '=' is an item of the
//   current section (ignored before the first section): the key is the text
//   before the first '=', cut to 31 characters, trailing white space removed;
//   the value is the rest with leading white space removed (it may hold more
//   '=' and may be empty).
// Sections and keys may repeat; every occurrence is stored.
// The item of the file's last line is marked when no line end (a CR or an
// LF) follows its value: the game's own files end every line with CR LF, so
// such a value may have been cut short with the file. So is the section
// such a last line stands in, whatever the line made, unless it is blank
// or a comment: a cut inside a key's name ("Am" of "Amount") or before a
// key's '=' makes no item, yet the section lost that key and all after it
// (keyCut).
#pragma once

#include "base/strings/TextString.h"
#include "platform/files/FileSystem.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Each node also carries the hash of its name without regard to case
// (NameHash), so that a lookup compares names only where the hashes agree.
struct DescriptionItem {
    static constexpr int KeySize = 32; // 31 characters and a zero
    char key[KeySize];
    std::uint32_t hash;
    char* value;           // counted block: the text and a zero
    DescriptionItem* next; // next item of the section, null at the end
};

struct DescriptionSection {
    static constexpr int NameSize = 32;
    char name[NameSize];
    std::uint32_t hash;
    DescriptionItem* items;   // first item, null for none
    DescriptionSection* next; // next section in file order, null at the end
};

struct DescriptionRoot {
    TextString path;                       // the file as it was opened
    DescriptionSection* current = nullptr; // the selected section
    DescriptionSection* first = nullptr;
    // The item of the file's last line when no line end follows its value
    // (a file cut short in it), else null.
    const DescriptionItem* unterminated = nullptr;
    // The section the file's last line stands in when no line end follows
    // it and it is neither blank nor a comment: the section of its item, of
    // a line that made none (too short, without '='), or the section the
    // line opened. Null otherwise, also for a '[' line without ']', which
    // opens none (the section before it lost nothing).
    const DescriptionSection* cutSection = nullptr;
    // That last line made no item and opened no section: it is what a cut
    // left of a key's name ("Am" of "Amount", or the name without its '='),
    // which no whole file holds. Its section lost that key and every key
    // after it. cutKey holds that part of the name (the line up to a '=',
    // blanks trimmed, at most 31 characters; empty for a line such as "=5"
    // that left none of it), cutLine the line as the cut left it (blanks
    // trimmed, at most 31 characters: "=5"), which the messages name.
    bool keyCut = false;
    TextString cutKey;
    TextString cutLine;
};

namespace description {
inline constexpr int MaxLineLength = 250; // line feed included
// The DOS end-of-file mark, Ctrl-Z, that editors and COPY put after a text
// file's last line end: the text ends there.
inline constexpr char EndOfFileMark = '\x1A';
inline constexpr int ReadPieceLength = 254;

inline constexpr int Loaded = 0;
inline constexpr int CannotOpen = 1;
inline constexpr int OutOfMemory = 5;
inline constexpr int Malformed = -1; // also: null root
} // namespace description

// Parses the file at the path (no search path) into the root, replacing what
// it held. 0 on success, 1 when the file cannot be opened, 5 when memory runs
// out, -1 for a null root, an over-long line or an empty section name. A file
// that fails leaves the root without sections.
int ReadDescriptionFile(const char* path, DescriptionRoot* root);

// ReadDescriptionFile in its two steps, for callers that keep what they
// took from a file and read it again only to learn whether it changed.
// The text of a file as the parser takes it: the path it was opened by and
// its bytes up to its first Ctrl-Z, every CR directly before an LF dropped.
struct DescriptionText {
    std::string path;
    std::vector<char> bytes;
    platform::FileSystem::FileStamp stamp; // of the last ReadDescriptionTextIfChanged
};
// Reads the file at the path (no search path): true, or false when it
// cannot be opened.
bool ReadDescriptionText(const char* path, DescriptionText& text);
// For a text kept from an earlier read: 0 when the path reaches the file read
// then and the host reported no change to it since (the text stays), 1 when
// the file was read (the text replaced), -1 when it cannot be opened.
int ReadDescriptionTextIfChanged(const char* path, DescriptionText& text);
// Parses the text into the root, replacing what it held, with the results
// of ReadDescriptionFile (never 1).
int ParseDescriptionText(const DescriptionText& text, DescriptionRoot* root);

// FNV-1a over the ASCII-lower-cased bytes: names that are equal without
// regard to case have equal hashes.
inline std::uint32_t NameHash(std::string_view name)
{
    std::uint32_t hash = 2166136261u;
    for (char c : name) {
        const auto b = static_cast<unsigned char>(c);
        hash = (hash ^ (b >= 'A' && b <= 'Z' ? b + 32u : b)) * 16777619u;
    }
    return hash;
}

// Releases every section, item and value of the root.
void ReleaseDescription(DescriptionRoot* root);
