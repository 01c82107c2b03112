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
// number), the first open for reading of that name, stream or handle, sends
// the process that signal before the open goes on as usual: a stop that
// comes at a chosen moment of the program's run.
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

// Whether the path's last component is the name the variable gives, opened
// for reading.
bool Names(const char* variable, const char* path, const char* mode)
{
    const char* name = std::getenv(variable);
    if (name == nullptr || name[0] == '\0' || path == nullptr || mode == nullptr || mode[0] != 'r')
        return false;
    const char* slash = std::strrchr(path, '/');
    const char* last = slash != nullptr ? slash + 1 : path;
    return strcasecmp(last, name) == 0;
}

bool MustFail(const char* path, const char* mode)
{
    return Names("FAILOPEN_NAME", path, mode);
}

std::atomic<bool> gSignalled{false};

void SignalAtOpen(const char* path, const char* mode)
{
    if (!Names("FAILOPEN_SIGNAL_AT", path, mode) || gSignalled.exchange(true))
        return;
    const char* number = std::getenv("FAILOPEN_SIGNAL");
    if (number != nullptr && std::atoi(number) > 0)
        ::kill(::getpid(), std::atoi(number));
}

FILE* Open(const char* symbol, const char* path, const char* mode)
{
    SignalAtOpen(path, mode);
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

namespace {

using HandleOpenFunction = int (*)(const char*, int, ...);

int OpenHandle(const char* symbol, const char* path, int flags, mode_t mode)
{
    if ((flags & O_ACCMODE) == O_RDONLY)
        SignalAtOpen(path, "r");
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
