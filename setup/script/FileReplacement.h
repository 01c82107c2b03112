// Writing a file through a temporary file: every file setup writes (a copy,
// setup.ini, the hand-over file) goes into a temporary file beside its
// target, is put on the disk and is then renamed over the target in one
// step, so that the target is at every moment either its old file (or
// none) or the whole new one. The original created or truncated the target
// and wrote into it: a disk that filled, or a run ended in the middle, left
// the target cut short or empty.
//
// The temporary file lies in the target's directory with the target's base
// name and the extension TMP ("$$$" for a target whose own extension is
// TMP). It is created only where no file stands: when one of that name is
// there already (a file of the install, or one left by an ended run), it is
// left alone and the first free name with the extensions $00 .. $99 is
// taken instead.
//
// Names are DOS names, relative ones to the current drive and directory.
#pragma once

#include <cstdint>
#include <string>

struct SETUP_Replacement {
    std::string target;    // the name replaced
    std::string temporary; // the name written
    int handle = -1;       // the temporary file's DOS handle while it is open
};

// How a replacement ended.
enum class SETUP_Replaced {
    Done,       // the target is the new file
    NotCreated, // the target cannot be replaced (a directory of that name, no
                // right to create it): the rename was refused
    NotWritten, // the new bytes did not reach the disk (a full disk)
};

// Creates the temporary file for the target: 1, or 0 when no temporary file
// can be created beside it (its directory is missing, the drive refuses,
// no right to create a file there, every name taken); nothing is left then.
int SETUP_BeginReplacement(const char* target, SETUP_Replacement& replacement);

// Writes the bytes to the temporary file: 1 when all of them were written,
// 0 otherwise (a full disk); the replacement is then to be abandoned.
int SETUP_WriteReplacement(SETUP_Replacement& replacement, const void* bytes, std::uint32_t length);

// Puts the temporary file on the disk, closes it and renames it over the
// target. On NotCreated and NotWritten the temporary file is removed and the
// target is as it was.
SETUP_Replaced SETUP_CommitReplacement(SETUP_Replacement& replacement);

// Gives the new file up: the temporary file is closed and removed; the
// target is as it was.
void SETUP_AbandonReplacement(SETUP_Replacement& replacement);
