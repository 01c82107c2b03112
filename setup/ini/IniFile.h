// setup.ini: reading and writing one key of one section.
//
// The file is text of lines ended by CR LF: section headers "[NAME]", key
// lines "KEY=value" and other lines. Every line is looked at through one
// normalisation: leading blanks, tabs, carriage returns and line feeds
// dropped, the line cut at its first blank, tab, carriage return or line
// feed. A normalised line that begins with "[" and ends with "]" is a
// header; any other is a key line whose name is the text before its first
// "=" (or the whole line). Section and key names match whole, ignoring case.
// The file's text ends at its first Ctrl-Z (1Ah), the DOS end-of-file mark:
// what follows it is read as no line, and the writer's copy leaves it out.
//
// Where the original matched names over the shorter of the two lengths (a
// header [SYS] opened section SYSTEM, a line "LANG=" was taken for key
// LANGUAGE) and the writer wrote every line back in its normalised form (an
// OEM string lost everything from its first blank on), names here match
// whole and the writer copies the lines it does not replace unchanged, each
// ended by CR LF. Lines are read whole, whatever their length (the original
// read 198 characters at a time, and the rest of a longer line became a
// line of its own).
#pragma once

#include <cstddef>

// The file at SETUP_State.iniPath: the key's value (cut to size - 1
// characters; the text of the normalised line after its first "=", empty
// without one) in the buffer, and 1; 0 with the buffer empty when the key is
// not in the section (a later header ends the section) or the file cannot
// be opened.
int INI_ReadKey(const char* section, const char* key, char* buffer, std::size_t size);

// The value in a buffer of 100 bytes shared by every call, or null.
const char* INI_GetString(const char* section, const char* key);

// Writes "KEY=value" (at most 199 characters, cut there) through a copy, the
// temporary file beside setup.ini with the extension TMP (another when a
// file of that name stands there: setup/script/FileReplacement.h): a key
// line of the section is replaced; a new key goes to the end of its section
// (before the next header), a missing section is appended with the key. The
// copy is put on the disk and then replaces setup.ini in one rename, so that
// the file is always either the old one or the new one.
//   1   the key was written;
//   0   nothing to update: setup.ini cannot be opened for reading (it is
//       never created);
//   -1  the update failed (the copy cannot be created, a write to it or its
//       flush failed, the rename failed): setup.ini stays as it was and the
//       copy is deleted.
// A failed update is no result the install can go on from: the callers
// write through INI_WriteKeyOrFatal.
int INI_WriteKey(const char* section, const char* key, const char* value);

// INI_WriteKey; a failed update (-1) ends setup through the fatal road with
// the write error naming setup.ini (1016, "Cannot write %s . Capacity?").
// Returns INI_WriteKey's 1 or 0.
int INI_WriteKeyOrFatal(const char* section, const char* key, const char* value);

// The room of a key line "KEY=value".
constexpr std::size_t INI_LINE_ROOM = 199;
