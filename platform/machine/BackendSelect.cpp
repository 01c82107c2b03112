/*
 * Powers the machine on with a backend chosen by kind or by name, then applies the environment's
 * CD and key settings. UseBackendFromEnvironment resolves GAME_BACKEND and hands the kind to
 * UseBackend. UseBackend checks for a display before making an SDL backend and falls back to
 * headless when none can be made. Only after the machine's reset does it insert a disc or script
 * keys, since both act on the freshly reset machine.
 */
#include "platform/machine/BackendSelect.h"

#include "platform/sound/CdDrive.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/input/KeyScript.h"
#include "platform/machine/Machine.h"
#include "platform/machine/ProgramExit.h"

#ifdef GAME_HAVE_SDL
#include "platform/sdl/SdlBackend.h"
#endif

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace platform {

namespace {

// Each byte goes through unsigned char before tolower, so bytes above 127 never reach it as
// negative values.
bool EqualNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

bool BackendAvailable(BackendKind kind)
{
    if (kind == BackendKind::Headless)
        return true;
#ifdef GAME_HAVE_SDL
    return true;
#else
    return false;
#endif
}

std::unique_ptr<Backend> CreateBackend(BackendKind kind)
{
    if (kind == BackendKind::Headless)
        return std::make_unique<HeadlessBackend>();
#ifdef GAME_HAVE_SDL
    return SdlBackend::Create();
#else
    return nullptr;
#endif
}

bool ParseBackendName(std::string_view name, BackendKind& kind)
{
    if (EqualNoCase(name, "sdl")) {
        kind = BackendKind::Sdl;
        return true;
    }
    if (EqualNoCase(name, "headless")) {
        kind = BackendKind::Headless;
        return true;
    }
    return false;
}

void EndWithoutDisplay()
{
#ifdef GAME_HAVE_SDL
    // An empty string means the window would be seen. Otherwise the program ends here, and
    // UseBackend goes no further.
    if (const std::string missing = SdlBackend::MissingDisplay(); !missing.empty()) {
        std::fprintf(stderr,
                     "machine: no display for the SDL2 backend's window (%s); not started; "
                     "SDL_VIDEODRIVER chooses SDL's video driver (x11, wayland, kmsdrm)\n",
                     missing.c_str());
        ProgramExit::Exit(ExitNoDisplay);
    }
#endif
}

BackendKind UseBackend(BackendKind kind)
{
    if (kind == BackendKind::Sdl)
        EndWithoutDisplay();
    std::unique_ptr<Backend> backend = CreateBackend(kind);
    // Reset also turns a null backend into a headless one itself, so the returned kind is set to
    // match it.
    if (!backend) {
        std::fputs("machine: the SDL2 backend is not available; running headless\n", stderr);
        kind = BackendKind::Headless;
    }
    Machine::Instance().Reset(std::move(backend));
    if (const char* tracks = std::getenv("GAME_CD_TRACKS"); tracks != nullptr && *tracks != '\0') {
        if (!ConfigureCdTracks(tracks))
            std::fputs("machine: GAME_CD_TRACKS is not a list of track lengths; no disc\n", stderr);
    }
    if (const char* keys = std::getenv("GAME_KEYS"); keys != nullptr && *keys != '\0') {
        std::vector<KeyEvent> events;
        std::string error;
        // Keys are scripted only when the kind is Headless, which is exactly when Reset installed
        // the headless backend.
        if (kind != BackendKind::Headless)
            std::fputs("machine: GAME_KEYS is for the headless backend; ignored\n", stderr);
        else if (!ParseKeyScript(keys, events, error))
            std::fprintf(stderr, "machine: GAME_KEYS: %s; no keys scripted\n", error.c_str());
        else
            Machine::Instance().Headless()->ScriptKeys(events);
    }
    return kind;
}

BackendKind UseBackendFromEnvironment(BackendKind fallback)
{
    BackendKind kind = fallback;
    if (const char* name = std::getenv("GAME_BACKEND"); name != nullptr && *name != '\0') {
        if (!ParseBackendName(name, kind)) {
            std::fprintf(stderr, "machine: unknown GAME_BACKEND \"%s\" (sdl or headless)\n", name);
            kind = fallback;
        }
    }
    return UseBackend(kind);
}

bool ConfigureCdTracks(std::string_view lengths)
{
    std::vector<CdTrack> tracks;
    std::uint32_t at = 2000; // the first track starts after the two-second lead-in
    std::size_t i = 0;
    while (i < lengths.size()) {
        std::uint64_t seconds = 0;
        std::size_t digits = 0;
        // Each run of digits is one track length. It is checked after every digit, so it stays at
        // most 86400 seconds and the sum cannot overflow.
        while (i < lengths.size() && std::isdigit(static_cast<unsigned char>(lengths[i]))) {
            seconds = seconds * 10 + static_cast<std::uint64_t>(lengths[i] - '0');
            if (seconds > 24 * 3600)
                return false;
            ++i;
            ++digits;
        }
        // Rejects an empty entry, such as a leading comma or ",,", and a track of zero seconds.
        if (digits == 0 || seconds == 0)
            return false;
        // Lengths are in milliseconds: "215,180" gives tracks 2000 to 217000 and 217000 to 397000.
        const std::uint32_t end = at + static_cast<std::uint32_t>(seconds * 1000);
        tracks.push_back(CdTrack{at, end});
        at = end;
        if (tracks.size() > 99)
            return false;
        if (i < lengths.size()) {
            if (lengths[i] != ',')
                return false;
            ++i;
            // A trailing comma fails.
            if (i == lengths.size())
                return false;
        }
    }
    // Empty text yields no tracks and fails. Tracks reach the drive only after the whole text has
    // parsed, so a failure leaves the drive unchanged.
    if (tracks.empty())
        return false;
    Machine::Instance().Cd().InsertDisc(std::move(tracks));
    return true;
}

} // namespace platform
