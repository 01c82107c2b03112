// A preload library for tests that start a program as a child process: the
// stream open for reading of one file name fails with EIO, as a damaged
// disk would make it fail, so that the program meets a fatal file error at a
// chosen file. The name (its last path component, without regard to case)
// comes from the environment variable FAILOPEN_NAME; everything else opens
// as usual. The test support starts a child with it (ChildProgram.h).
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include <dlfcn.h>

namespace {

using OpenFunction = FILE* (*)(const char*, const char*);

bool MustFail(const char* path, const char* mode)
{
    const char* name = std::getenv("FAILOPEN_NAME");
    if (name == nullptr || name[0] == '\0' || path == nullptr || mode == nullptr || mode[0] != 'r')
        return false;
    const char* slash = std::strrchr(path, '/');
    const char* last = slash != nullptr ? slash + 1 : path;
    return strcasecmp(last, name) == 0;
}

FILE* Open(const char* symbol, const char* path, const char* mode)
{
    if (MustFail(path, mode)) {
        errno = EIO;
        return nullptr;
    }
    auto next = reinterpret_cast<OpenFunction>(dlsym(RTLD_NEXT, symbol));
    if (next == nullptr) {
        errno = ENOSYS;
        return nullptr;
    }
    return next(path, mode);
}

} // namespace

extern "C" FILE* fopen(const char* path, const char* mode)
{
    return Open("fopen", path, mode);
}

extern "C" FILE* fopen64(const char* path, const char* mode)
{
    return Open("fopen64", path, mode);
}
