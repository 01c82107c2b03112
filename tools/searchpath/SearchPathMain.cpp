// searchpath: prints the two entries of the file search path (the current
// directory and SOURCE_PATH from setup.ini) and, for each DOS name given,
// whether File finds it and the host file it maps to.
//
//   searchpath [-d X=hostdir]... name...
//
// -d maps drive X to a host directory (for a SOURCE_PATH such as D:\GAME\).
#include "base/files/File.h"
#include "platform/files/Console.h"
#include "platform/files/FileSystem.h"

#include <cstring>
#include <string>

using platform::Console;

int main(int argc, char** argv)
{
    platform::FileSystem& fs = platform::FileSystem::Instance();
    int first = 1;
    while (first + 1 < argc && std::strcmp(argv[first], "-d") == 0) {
        const char* mapping = argv[first + 1];
        if (std::strlen(mapping) < 3 || mapping[1] != '=' || !fs.Drives().Map(mapping[0], mapping + 2)) {
            Console::Print("searchpath: bad drive mapping '%s' (expected X=hostdir)\n", mapping);
            return 2;
        }
        first += 2;
    }
    if (first >= argc) {
        Console::Print("usage: searchpath [-d X=hostdir]... name...\n");
        return 2;
    }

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
