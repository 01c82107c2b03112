/*
 * Writes a file's new contents into a temporary file beside it and puts that file in the target's
 * place only at the end. SETUP_BeginReplacement opens a new name next to the target exclusively.
 * SETUP_WriteReplacement appends blocks to it, and SETUP_CommitReplacement flushes it, closes it
 * and puts it over the target. SETUP_AbandonReplacement closes and deletes the temporary file at
 * any point. The SETUP_Replacement carries the handle and both names between these calls.
 */
#include "setup/script/FileReplacement.h"

#include "platform/files/DosFiles.h"
#include "platform/files/FileSystem.h"

#include <cctype>
#include <cstdio>

using platform::DosFiles;

namespace {

// The names after the first one: extensions $00 .. $99.
constexpr int kFurtherNames = 100;

// The target's directory and base name, and its extension upper-cased.
void SplitName(const std::string& target, std::string& stem, std::string& extension)
{
    // Only a dot after the last backslash or colon starts an extension: "C:\V.1\FILE" has none,
    // and its stem is the whole name.
    const std::size_t cut = target.find_last_of("\\:");
    const std::size_t dot = target.rfind('.');
    const bool hasExtension = dot != std::string::npos && (cut == std::string::npos || dot > cut);
    stem = hasExtension ? target.substr(0, dot) : target;
    extension = hasExtension ? target.substr(dot + 1) : std::string();
    for (char& c : extension)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

} // namespace

int SETUP_BeginReplacement(const char* target, SETUP_Replacement& replacement)
{
    replacement = SETUP_Replacement();
    replacement.target = target;
    std::string stem;
    std::string extension;
    SplitName(replacement.target, stem, extension);
    DosFiles& files = DosFiles::Instance();
    // For "C:\GAME\SETUP.EXE" the names tried are "C:\GAME\SETUP.TMP" and then ".$00" to ".$99". A
    // target whose extension is TMP starts with ".$$$" instead, so the first name tried is never
    // the target itself.
    for (int i = -1; i < kFurtherNames; ++i) {
        char candidate[8];
        if (i < 0)
            std::snprintf(candidate, sizeof candidate, "%s", extension == "TMP" ? "$$$" : "TMP");
        else
            std::snprintf(candidate, sizeof candidate, "$%02d", i);
        const std::string name = stem + "." + candidate;
        // Exclusive: a file that stands under the name is never truncated.
        const int handle = files.Open(name.c_str(),
                                      DosFiles::WriteOnly | DosFiles::Create | DosFiles::Exclusive | DosFiles::Binary,
                                      DosFiles::PermitRead | DosFiles::PermitWrite);
        if (handle >= 0) {
            replacement.temporary = name;
            replacement.handle = handle;
            return 1;
        }
        // Only a name that is already taken moves the loop on to the next one; any other open
        // error ends the attempt at once.
        if (files.Errno() != platform::DosErrno::Exists)
            return 0;
    }
    return 0;
}

int SETUP_WriteReplacement(SETUP_Replacement& replacement, const void* bytes, std::uint32_t length)
{
    // A short write counts as a failure, which is what a full disk produces.
    return DosFiles::Instance().Write(replacement.handle, bytes, length) == static_cast<int>(length) ? 1 : 0;
}

SETUP_Replaced SETUP_CommitReplacement(SETUP_Replacement& replacement)
{
    DosFiles& files = DosFiles::Instance();
    // The data is put on the disk before the handle closes, and a failed commit leaves the target
    // untouched.
    const bool onDisk = files.Commit(replacement.handle) == 0;
    files.Close(replacement.handle);
    replacement.handle = -1;
    if (!onDisk) {
        SETUP_AbandonReplacement(replacement);
        return SETUP_Replaced::NotWritten;
    }
    if (platform::FileSystem::Instance().Replace(replacement.temporary.c_str(), replacement.target.c_str()) != 0) {
        SETUP_AbandonReplacement(replacement);
        return SETUP_Replaced::NotCreated;
    }
    // Clearing the name stops a later SETUP_AbandonReplacement from deleting the file that is now
    // the target.
    replacement.temporary.clear();
    return SETUP_Replaced::Done;
}

void SETUP_AbandonReplacement(SETUP_Replacement& replacement)
{
    DosFiles& files = DosFiles::Instance();
    // The handle is -1 after a commit or an earlier abandon, so a second call never closes it
    // twice.
    if (replacement.handle >= 0)
        files.Close(replacement.handle);
    replacement.handle = -1;
    if (!replacement.temporary.empty())
        files.Unlink(replacement.temporary.c_str());
    replacement.temporary.clear();
}
