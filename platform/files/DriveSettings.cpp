/*
 * Splits a ";"-separated list of letter=directory entries and maps each existing host directory
 * onto a drive in the file layer's drive table. The environment setup then picks the current drive
 * from the program's DOS name and changes into its directory. The order matters: a drive must be
 * mapped before SetCurrentDrive, which refuses unmapped drives, and ChangeDirectory resolves names
 * under those mappings.
 */
#include "platform/files/DriveSettings.h"

#include "platform/files/DriveTable.h"
#include "platform/files/FileSystem.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace platform {

bool ConfigureDrives(std::string_view list)
{
    FileSystem& files = FileSystem::Instance();
    std::size_t start = 0;
    while (start < list.size()) {
        std::size_t end = list.find(';', start);
        if (end == std::string_view::npos)
            end = list.size();
        const std::string_view entry = list.substr(start, end - start);
        // The start moves past the separator before the empty check, so "C=/a;;D=/b" or a trailing
        // ";" simply skips the empty entry.
        start = end + 1;
        if (entry.empty())
            continue;
        if (entry.size() < 3 || entry[1] != '=' || !DriveTable::IsDriveLetter(entry[0]))
            return false;
        std::error_code error;
        // A relative directory is made absolute against the host's current directory, so "D=."
        // keeps meaning the directory the process started in even if it changes later.
        const std::filesystem::path directory = std::filesystem::absolute(std::string(entry.substr(2)), error);
        if (error || !std::filesystem::is_directory(directory, error))
            return false;
        files.Drives().Map(entry[0], directory.string());
    }
    return true;
}

bool UseDrivesFromEnvironment(const char* defaultProgram)
{
    const char* drives = std::getenv("GAME_DRIVES");
    if (drives == nullptr || *drives == '\0')
        drives = "D=.";
    // A bad list is only reported; the entries mapped before the bad one stay, and the program's
    // drive may still be found among them.
    if (!ConfigureDrives(drives))
        std::fprintf(stderr, "machine: GAME_DRIVES \"%s\" is not a list such as C=/dir;D=/cd of directories\n",
                     drives);
    const char* program = std::getenv("GAME_PROGRAM");
    if (program == nullptr || *program == '\0')
        program = defaultProgram;
    FileSystem& files = FileSystem::Instance();
    files.SetProgramPath(program);
    const std::string name(program);
    if (name.size() < 2 || name[1] != ':' || !DriveTable::IsDriveLetter(name[0]) ||
        !files.SetCurrentDrive((name[0] | 0x20) - 'a' + 1)) {
        std::fprintf(stderr, "machine: the drive of the program \"%s\" is not mapped (GAME_DRIVES)\n", program);
        return false;
    }
    const std::size_t slash = name.rfind('\\');
    // "D:\SETUP.EXE" keeps "D:\" (the root); a name with no backslash, such as "D:SETUP.EXE",
    // keeps "D:", which stays at that drive's current directory.
    const std::string directory = slash == std::string::npos ? name.substr(0, 2) : name.substr(0, slash + 1);
    if (!files.ChangeDirectory(directory)) {
        std::fprintf(stderr, "machine: the directory of the program \"%s\" does not exist\n", program);
        return false;
    }
    return true;
}

} // namespace platform
