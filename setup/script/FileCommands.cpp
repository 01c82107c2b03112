/*
 * Carries out the file statements on DOS names through the DosFiles and FileSystem singletons.
 * Search gathers a directory search's entries into a vector before anything is copied or deleted.
 * Because the entries are bare names, callers join them to the directory part of their pattern.
 * Composed names pass through Fitting, which raises a fatal error rather than letting a name grow
 * past its room. SETUP_State.diskErrorSeen, cleared before a checked search, tells whether DOS met
 * a critical error in it.
 */
#include "setup/script/FileCommands.h"

#include "setup/app/SetupState.h"
#include "setup/messages/FatalError.h"
#include "setup/script/FileReplacement.h"

#include "platform/files/DosFiles.h"
#include "platform/files/FileSystem.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

using platform::DosFiles;

namespace {

// Hidden, system and directory entries are requested too, so hidden files are copied and deleted
// and subdirectories are found; Skipped and the directory tests sort the entries afterwards.
constexpr unsigned kSearchAttributes =
    DosFiles::AttributeHidden | DosFiles::AttributeSystem | DosFiles::AttributeDirectory;

// The drive and directory of a name (up to its last backslash or its
// drive's colon), and the rest (file name and extension).
std::string DirectoryPart(const std::string& name)
{
    // For "C:\GAME\*.EXE" this gives "C:\GAME\", for "A:SETUP.INI" it gives "A:", and for a bare
    // "SETUP.INI" it gives the empty string, so found names stay relative to the current
    // directory.
    const std::size_t cut = name.find_last_of("\\:");
    return cut == std::string::npos ? std::string() : name.substr(0, cut + 1);
}

std::string FilePart(const std::string& name)
{
    const std::size_t cut = name.find_last_of("\\:");
    return cut == std::string::npos ? name : name.substr(cut + 1);
}

// The name, or fatal with it when it is longer than its room.
const std::string& Fitting(const std::string& name, int code, std::size_t room = SETUP_NAME_ROOM)
{
    // The returned reference can be to the caller's temporary, so the caller must copy it or use
    // it within the same full expression, as every call here does.
    if (name.size() > room)
        SETUP_FatalError(code, SETUP_MessageValues::Text(name.c_str()));
    return name;
}

bool Exists(const std::string& name)
{
    unsigned attributes = 0;
    // A zero result means DOS found the name and read its attributes.
    return DosFiles::Instance().GetFileAttributes(name.c_str(), attributes) == 0;
}

bool Skipped(const DosFiles::FindData& entry)
{
    return (entry.attributes & (DosFiles::AttributeDirectory | DosFiles::AttributeVolume)) != 0;
}

bool IsDots(const char* name)
{
    return std::string_view(name) == "." || std::string_view(name) == "..";
}

// A directory search whose critical error is fatal 1031: the entries found.
std::vector<DosFiles::FindData> Search(const std::string& pattern, bool checkDiskError)
{
    SetupState& s = SETUP_State;
    // The flag is cleared just before FindFirst, so only a critical error raised from this point
    // on is seen by the check after it.
    if (checkDiskError)
        s.diskErrorSeen = 0;
    std::vector<DosFiles::FindData> entries;
    DosFiles& files = DosFiles::Instance();
    DosFiles::FindData found;
    unsigned result = files.FindFirst(pattern.c_str(), kSearchAttributes, found);
    if (checkDiskError && s.diskErrorSeen != 0)
        SETUP_FatalError(SETUP_ERR_READ);
    // The whole list is read before any caller unlinks or copies, so their changes never meet a
    // search still in progress.
    while (result == 0) {
        DosFiles::FindData entry;
        entry.attributes = found.attributes;
        entry.size = found.size;
        std::memcpy(entry.name, found.name, sizeof entry.name);
        entries.push_back(entry);
        result = files.FindNext(found);
    }
    return entries;
}

void DeleteFiles(const std::string& pattern)
{
    // Search gives bare names, so each one is put back into the pattern's directory; a file that
    // cannot be unlinked is passed over.
    const std::string directory = DirectoryPart(pattern);
    for (const DosFiles::FindData& entry : Search(pattern, true))
        if (!Skipped(entry))
            DosFiles::Instance().Unlink((directory + entry.name).c_str());
}

void DeleteTree(const std::string& path)
{
    DosFiles& files = DosFiles::Instance();
    // A path that opens as a file is deleted as that one file and nothing more.
    if (platform::FileSystem::Instance().CanOpen(path.c_str())) {
        files.Unlink(path.c_str());
        return;
    }
    // When the search finds no entry at all, the path is left alone.
    if (Search(path + "\\*.*", false).empty())
        return;
    // Files go first and subdirectories after, each emptied in turn, because DOS removes only an
    // empty directory. The second search sees what is left once the files are gone. The "." and
    // ".." entries must be passed over, or the recursion would enter the same directory or its
    // parent.
    DeleteFiles(path + "\\*.*");
    for (const DosFiles::FindData& entry : Search(path + "\\*.*", false))
        if ((entry.attributes & DosFiles::AttributeDirectory) != 0 && !IsDots(entry.name))
            DeleteTree(Fitting(path + "\\" + entry.name, SETUP_ERR_COPY_OPEN));
    files.RemoveDirectory(path.c_str());
}

} // namespace

void SETUP_ChangeDirectory(const char* path)
{
    std::string name = path;
    // For "C:\GAME" the name becomes "C:\GAME\", the directory becomes "\GAME\" and then "\GAME".
    // For "C:" only the drive changes. For "C:\" the directory stays "\", so the root is entered.
    const bool bareDrive = name.size() == 2 && name[1] == ':';
    if (!bareDrive && (name.empty() || name.back() != '\\'))
        name += '\\';
    std::string directory = name;
    platform::FileSystem& files = platform::FileSystem::Instance();
    if (name.size() >= 2 && name[1] == ':') {
        directory = name.substr(2);
        char letter = name[0];
        if (letter >= 'a' && letter <= 'z')
            letter = static_cast<char>(letter - 'a' + 'A');
        // A first character that is not a letter selects no drive, and the name after it is still
        // taken as the directory.
        if (letter >= 'A' && letter <= 'Z') {
            const int drive = letter - 'A' + 1;
            files.SetCurrentDrive(drive);
            // The selection's own result is not used, so the current drive is read back to check
            // that the drive was really selected.
            if (files.CurrentDrive() != drive)
                SETUP_FatalError(SETUP_ERR_DRIVE, SETUP_MessageValues::Letter(letter));
        }
    }
    if (directory != "\\" && !directory.empty() && directory.back() == '\\')
        directory.pop_back();
    if (!directory.empty() && !files.ChangeDirectory(directory))
        SETUP_FatalError(SETUP_ERR_DIRECTORY, SETUP_MessageValues::Text(directory.c_str()));
}

void SETUP_CopyFile(const char* source, const char* destination)
{
    DosFiles& files = DosFiles::Instance();
    const int in = files.Open(source, DosFiles::ReadOnly | DosFiles::Binary);
    if (in < 0)
        SETUP_FatalError(SETUP_ERR_COPY_OPEN, SETUP_MessageValues::Text(source));
    // The copy goes into a temporary file beside the destination and takes
    // its place only when it is whole and on the disk: the original
    // truncated the destination first, so that a full disk or a run ended
    // in the middle lost the old file and left a shortened or empty one.
    // The messages name the destination, as the original's did.
    SETUP_Replacement out;
    if (SETUP_BeginReplacement(destination, out) == 0) {
        files.Close(in);
        SETUP_FatalError(SETUP_ERR_COPY_OPEN, SETUP_MessageValues::Text(destination));
    }
    // From here on, every failure goes through fail, which frees the buffer, closes the source and
    // removes the temporary file before the fatal error.
    auto* buffer = static_cast<char*>(SETUP_Alloc(SETUP_COPY_BUFFER));
    const auto fail = [&](int code, const SETUP_MessageValues& values) {
        SETUP_Free(buffer);
        files.Close(in);
        SETUP_AbandonReplacement(out);
        SETUP_FatalError(code, values);
    };
    for (;;) {
        const int n = files.Read(in, buffer, SETUP_COPY_BUFFER);
        // A read error: no shortened copy takes the destination's place
        // (the original stopped there and kept it without a word).
        if (n < 0)
            fail(SETUP_ERR_READ, SETUP_MessageValues::None());
        // A read of zero bytes ends the copy, so an empty source yields an empty copy that is
        // still committed.
        if (n == 0)
            break;
        if (SETUP_WriteReplacement(out, buffer, static_cast<std::uint32_t>(n)) == 0)
            fail(SETUP_ERR_COPY_WRITE, SETUP_MessageValues::Text(destination));
    }
    SETUP_Free(buffer);
    files.Close(in);
    switch (SETUP_CommitReplacement(out)) {
    case SETUP_Replaced::Done:
        break;
    case SETUP_Replaced::NotWritten:
        SETUP_FatalError(SETUP_ERR_COPY_WRITE, SETUP_MessageValues::Text(destination));
    case SETUP_Replaced::NotCreated:
        // The destination cannot be replaced (a directory of that name, no
        // right to create it): the original's open of it failed.
        SETUP_FatalError(SETUP_ERR_COPY_OPEN, SETUP_MessageValues::Text(destination));
    }
}

void SETUP_CopyPattern(const char* patternText, const char* destinationText, bool subdirectories)
{
    const std::string pattern = patternText;
    const std::string destination = destinationText;
    // For the pattern "A:\DATA\*.DAT" and the destination "C:\GAME\X", every match goes into
    // "C:\GAME\" under its own name.
    const std::string sourceDirectory = DirectoryPart(pattern);
    const std::string targetDirectory = DirectoryPart(destination);
    for (const DosFiles::FindData& entry : Search(pattern, true)) {
        if (Skipped(entry))
            continue;
        const std::string from = Fitting(sourceDirectory + entry.name, SETUP_ERR_COPY_OPEN);
        const std::string to = Fitting(targetDirectory + entry.name, SETUP_ERR_COPY_OPEN);
        SETUP_CopyFile(from.c_str(), to.c_str());
    }
    if (!subdirectories)
        return;
    // This search asks for every entry of the source directory rather than the pattern, so a
    // subdirectory is found whatever its name.
    for (const DosFiles::FindData& entry : Search(sourceDirectory + "*.*", false)) {
        if ((entry.attributes & DosFiles::AttributeDirectory) == 0 || IsDots(entry.name))
            continue;
        const std::string made = Fitting(targetDirectory + entry.name, SETUP_ERR_COPY_OPEN);
        // The result is not checked, so a directory that already exists is simply used.
        DosFiles::Instance().MakeDirectory(made.c_str());
        // Both file parts are carried down: with the example above and a subdirectory SUB, the
        // pattern "A:\DATA\SUB\*.DAT" copies into the directory of "C:\GAME\SUB\X".
        const std::string subPattern = Fitting(sourceDirectory + entry.name + "\\" + FilePart(pattern), SETUP_ERR_COPY_OPEN);
        const std::string subDestination = Fitting(made + "\\" + FilePart(destination), SETUP_ERR_COPY_OPEN);
        SETUP_CopyPattern(subPattern.c_str(), subDestination.c_str(), true);
    }
}

void SETUP_DeletePath(const char* pathText)
{
    SETUP_State.diskErrorSeen = 0;
    std::string path = pathText;
    if (!path.empty() && path.back() == '\\')
        path += "*.*";
    // Only the length check is wanted here; the returned name is not used.
    Fitting(path, SETUP_ERR_COPY_OPEN);
    // Wildcards stand for a set of files; any other path is taken as one file or as a directory
    // tree.
    if (path.find_first_of("*?") != std::string::npos)
        DeleteFiles(path);
    else
        DeleteTree(path);
}

void SETUP_MakePath(const char* pathText)
{
    const std::string path = pathText;
    std::vector<std::string> made;
    // Directories made by this call are removed newest first, because each older one holds the
    // newer ones and can be removed only once it is empty.
    const auto fail = [&] {
        for (auto it = made.rbegin(); it != made.rend(); ++it)
            DosFiles::Instance().RemoveDirectory(it->c_str());
        SETUP_FatalError(SETUP_ERR_MAKE_DIRECTORY, SETUP_MessageValues::Text(pathText));
    };
    if (path.size() > SETUP_NAME_ROOM)
        fail();
    // end runs one past the last character so that the whole path is tried as its last beginning.
    // For "C:\GAME\DATA" the beginnings are "C:" (passed over), "C:\GAME" and "C:\GAME\DATA".
    for (std::size_t end = 0; end <= path.size(); ++end) {
        if (end < path.size() && path[end] != '\\')
            continue;
        const std::string beginning = path.substr(0, end);
        // A leading backslash gives an empty beginning and "C:\..." gives the bare drive; neither
        // is a directory to make.
        if (beginning.empty() || (beginning.size() == 2 && beginning[1] == ':'))
            continue;
        if (end == path.size() && end > 0 && path[end - 1] == '\\')
            continue; // the whole path is its last beginning again
        // Beginnings that already exist are skipped and not counted, so the limit of 32 applies to
        // new directories only.
        if (Exists(beginning))
            continue;
        if (static_cast<int>(made.size()) == SETUP_MAX_NEW_DIRECTORIES)
            fail();
        if (DosFiles::Instance().MakeDirectory(beginning.c_str()) != 0)
            fail();
        made.push_back(beginning);
    }
}
