// The file work of the install statements: changing drive and directory,
// copying by pattern (with subdirectory trees), deleting files and trees,
// and making every missing directory of a path.
//
// Names are DOS names, relative ones to the current drive and directory.
// Composed names have room for 199 characters (the copy's) and 99 (the
// names INSTALL and INSTALL_DIRS put together): a name beyond its room is
// fatal 1015 (1025 for a directory to be made) with the name, where the
// original wrote past its buffer.
#pragma once

#include "setup/messages/FatalError.h"

#include <cstddef>

constexpr int SETUP_ERR_DRIVE = 1013;
constexpr int SETUP_ERR_DIRECTORY = 1014;
constexpr int SETUP_ERR_COPY_OPEN = 1015;
constexpr int SETUP_ERR_MAKE_DIRECTORY = 1025;
constexpr int SETUP_ERR_READ = 1031;

constexpr std::size_t SETUP_NAME_ROOM = 199;
constexpr std::size_t SETUP_INSTALL_NAME_ROOM = 99;
constexpr int SETUP_MAX_NEW_DIRECTORIES = 32;
constexpr std::size_t SETUP_COPY_BUFFER = 32768;

// Changes drive and directory: the path with a backslash appended unless it
// ends with one or is a bare drive "X:"; its drive (A-Z) is selected (fatal
// 1013 with the letter when DOS then reports another), its directory, when
// not empty, entered (without its trailing backslash unless it is the root;
// fatal 1014 with the directory).
void SETUP_ChangeDirectory(const char* path);

// Copies one file in blocks of 32768 bytes into a temporary file beside the
// destination, which replaces the destination once it is whole and on the
// disk (setup/script/FileReplacement.h): the destination is at every moment
// its old file (or none) or the whole copy. Fatal 1015 when the source
// cannot be opened, or the destination cannot be created or replaced (no
// temporary file can be made beside it, a directory stands under its name,
// no right to create it); 1016 with the destination when a block cannot be
// written whole or the copy cannot be put on the disk. A read error in the
// source is fatal 1031 (after the disk-error box when the critical-error
// handler was called), where the original stopped and kept a shortened copy
// without a word. On every failure the temporary file is removed and the
// destination stays as it was.
void SETUP_CopyFile(const char* source, const char* destination);

// Copies every file that matches the pattern into the directory part of the
// destination (its last part is a file name and is ignored: C:\GAME copies
// into C:\); with subdirectories, every directory tree below the pattern's
// directory too (its directories made, errors ignored). A critical error
// met by the directory search is fatal 1031.
void SETUP_CopyPattern(const char* pattern, const char* destination, bool subdirectories);

// Deletes: a path ending with a backslash is its directory's files (*.*);
// a path with wildcards the matching files; a file; a directory with its
// whole tree. Failures are passed over; a critical error met by a wildcard
// search is fatal 1031.
void SETUP_DeletePath(const char* path);

// Makes every missing directory of the path (each beginning that ends
// before a backslash, and the whole path; a bare drive and an empty
// beginning are passed over). When one cannot be made, or more than 32
// would be, the directories made by this call are removed again, newest
// first, and fatal 1025 is raised with the path.
void SETUP_MakePath(const char* path);
