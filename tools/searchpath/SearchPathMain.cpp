// searchpath: prints the two entries of the file search path (the current
// directory and SOURCE_PATH from setup.ini) and, for each DOS name given,
// whether File finds it and the host file it maps to.
//
//   searchpath [-d X=hostdir]... name...
//
// -d maps drive X to a host directory (for a SOURCE_PATH such as D:\GAME\).
// --help prints the usage; an unknown option, a bad mapping or no name is a
// usage error (exit code 2), told in one line with the usage after it on
// the error output.
#include "base/files/File.h"
#include "platform/files/Console.h"
#include "platform/files/FileSystem.h"
#include "tools/arguments/ToolArguments.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

using platform::Console;

namespace {

const char* const Usage = "usage: searchpath [-d X=hostdir]... name...\n";

// A usage error: the word and why, then the usage line, on the error
// output.
int Refuse(const std::string& what)
{
    std::fprintf(stderr, "searchpath: %s\n%s", what.c_str(), Usage);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    platform::FileSystem& fs = platform::FileSystem::Instance();
    // The options first: the drive mappings, or --help alone. A name is
    // looked for only once every word was read.
    int first = 1;
    for (; first < argc && argv[first][0] == '-'; ++first) {
        const std::string option = argv[first];
        if (toolargs::IsHelp(option)) {
            Console::Print("%s", Usage);
            Console::Flush();
            return 0;
        }
        if (option != "-d")
            return Refuse("unknown option " + option);
        if (first + 1 >= argc)
            return Refuse("-d needs a drive mapping X=hostdir");
        const char* mapping = argv[++first];
        if (std::strlen(mapping) < 3 || mapping[1] != '=')
            return Refuse(std::string("-d ") + mapping + ": no drive mapping X=hostdir");
        // A drive is a folder: a file, or nothing, in its place maps none.
        std::error_code error;
        if (!std::filesystem::is_directory(mapping + 2, error))
            return Refuse(std::string("-d ") + mapping + ": no folder to map the drive to");
        if (!fs.Drives().Map(mapping[0], mapping + 2))
            return Refuse(std::string("-d ") + mapping + ": no drive mapping X=hostdir");
    }
    if (first >= argc)
        return Refuse("no name to look for");

    File keep; // reads setup.ini
    for (int k = 0; k < File::SearchPathEntries; ++k)
        Console::Print("search path entry %d: \"%s\"\n", k, File::SearchPathEntry(k));

    int missing = 0;
    for (int i = first; i < argc; ++i) {
        const char* name = argv[i];
        if (!File::Exists(name)) {
            Console::Print("%s: not found\n", name);
            ++missing;
            continue;
        }
        for (int k = 0; k < File::SearchPathEntries; ++k) {
            char path[512];
            File::MakeSearchPath(name, path, sizeof path, k);
            if (fs.CanOpen(path)) {
                const auto host = fs.Resolve(path, platform::PathUse::Existing);
                Console::Print("%s: found through entry %d as %s -> %s (%ld bytes)\n", name, k, path,
                               host ? host->c_str() : "?", static_cast<long>(File::Size(name)));
                break;
            }
        }
    }
    Console::Flush();
    // Missing names are an answer, not an error.
    (void)missing;
    return 0;
}
