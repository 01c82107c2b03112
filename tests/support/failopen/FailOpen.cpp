// A preload library for tests that start a program as a child process: the
// open for reading of one file name fails with EIO, as a damaged
// disk would make it fail, so that the program meets a fatal file error at a
// chosen file. The name (its last path component, without regard to case)
// comes from the environment variable FAILOPEN_NAME; everything else opens
// as usual. The test support starts a child with it (ChildProgram.h). The
// stream open fails; with FAILOPEN_HANDLES set (not empty) so does the open
// of a handle (as the DOS run-time's file calls open files).
//
// With FAILOPEN_SIGNAL_AT (a name, as above) and FAILOPEN_SIGNAL (a signal's
// number), the first open of that name, stream or handle, for reading or for
// writing, sends the process that signal once the open has been made (as
// usual): a stop that comes at a chosen moment of the program's run, such as
// a file's write, whose file then exists.
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include <cstdarg>

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

using OpenFunction = FILE* (*)(const char*, const char*);

// Whether the path's last component is the name the variable gives.
bool Names(const char* variable, const char* path)
{
    const char* name = std::getenv(variable);
    if (name == nullptr || name[0] == '\0' || path == nullptr)
        return false;
    const char* slash = std::strrchr(path, '/');
    const char* last = slash != nullptr ? slash + 1 : path;
    return strcasecmp(last, name) == 0;
}

// Whether the open of the path in the mode must fail: opened for reading.
bool MustFail(const char* path, const char* mode)
{
    return mode != nullptr && mode[0] == 'r' && Names("FAILOPEN_NAME", path);
}

std::atomic<bool> gSignalled{false};

// After an open of the path (made or failed), the signal when it is the
// first open of the name FAILOPEN_SIGNAL_AT gives; errno stays as the open
// left it.
void SignalAtOpen(const char* path)
{
    if (!Names("FAILOPEN_SIGNAL_AT", path) || gSignalled.exchange(true))
        return;
    const int saved = errno;
    const char* number = std::getenv("FAILOPEN_SIGNAL");
    if (number != nullptr && std::atoi(number) > 0)
        ::kill(::getpid(), std::atoi(number));
    errno = saved;
}

FILE* OpenStream(const char* symbol, const char* path, const char* mode)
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

FILE* Open(const char* symbol, const char* path, const char* mode)
{
    FILE* file = OpenStream(symbol, path, mode);
    SignalAtOpen(path);
    return file;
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

namespace {

using HandleOpenFunction = int (*)(const char*, int, ...);

int OpenHandleAs(const char* symbol, const char* path, int flags, mode_t mode)
{
    const char* handles = std::getenv("FAILOPEN_HANDLES");
    if (handles != nullptr && handles[0] != '\0' && (flags & O_ACCMODE) == O_RDONLY && MustFail(path, "r")) {
        errno = EIO;
        return -1;
    }
    auto next = reinterpret_cast<HandleOpenFunction>(dlsym(RTLD_NEXT, symbol));
    if (next == nullptr) {
        errno = ENOSYS;
        return -1;
    }
    return next(path, flags, mode);
}

int OpenHandle(const char* symbol, const char* path, int flags, mode_t mode)
{
    const int handle = OpenHandleAs(symbol, path, flags, mode);
    SignalAtOpen(path);
    return handle;
}

mode_t ModeArgument(int flags, std::va_list values)
{
    return (flags & (O_CREAT | O_TMPFILE)) != 0 ? static_cast<mode_t>(va_arg(values, int)) : 0;
}

} // namespace

extern "C" int open(const char* path, int flags, ...)
{
    std::va_list values;
    va_start(values, flags);
    const mode_t mode = ModeArgument(flags, values);
    va_end(values);
    return OpenHandle("open", path, flags, mode);
}

extern "C" int open64(const char* path, int flags, ...)
{
    std::va_list values;
    va_start(values, flags);
    const mode_t mode = ModeArgument(flags, values);
    va_end(values);
    return OpenHandle("open64", path, flags, mode);
}
