// The sound kit of the stand-in machine: a timer service, a digital driver
// with voices, and red-book CD audio, under the AIL_ names the system calls.
// The signatures and types are this machine's own.
//
// Timer service: AIL_register_timer gives a handle for a callback;
// AIL_set_timer_frequency, AIL_start_timer, AIL_stop_timer and
// AIL_release_timer_handle control it. Callbacks run as interrupts at the
// machine's poll points (platform/sound/TimerService.h).
//
// Digital sound: AIL_set_driver_directory names the directory of the driver
// configuration (a DOS path), AIL_install_DIG_INI installs the driver that
// DIG.INI there describes and opens the backend's audio output; the voices
// are the mixer's (platform/sound/VoiceMixer.h) and sample handles stand for them.
// Sample data stay the program's: the handle only points at them, so they
// must live while the voice plays.
//
// DIG.INI is a text file of KEY=VALUE lines (keys without regard to case;
// blank lines and lines starting with ';', '#' or '[' are skipped; lines of at
// most 255 characters):
//   DRIVER=SB16.DIG      the driver's file name (required, at most 127 chars)
//   DEVICE=Sound Blaster the device's name (optional)
//   IO=220               I/O base, hexadecimal (optional)
//   IRQ=5                interrupt line, decimal (optional)
//   DMA=1                DMA channel, decimal (optional)
// The machine loads no driver code: the file named need not exist. A missing
// DIG.INI, a line that does not parse, or no DRIVER line fails the install.
//
// Red book: AIL_redbook_open gives the handle of the machine's CD drive
// (platform/sound/CdDrive.h); status 0 no disc, 1 playing, 2 paused, 3 stopped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct AilDigitalDriver;
struct AilSample;
struct AilRedbook;
using AilTimer = std::int32_t;
using AilTimerCallback = void (*)();

// The driver settings as read from DIG.INI.
struct AilDriverSettings {
    char driverFile[128] = {};
    char deviceName[128] = {};
    std::int32_t ioPort = -1;
    std::int32_t irq = -1;
    std::int32_t dma = -1;
};

namespace ail {
// Preference numbers of AIL_set_preference.
constexpr std::uint32_t PreferenceDigitalRate = 1;   // output rate in Hz (default 22,050)
constexpr std::uint32_t PreferenceDigital16Bit = 7;  // 16-bit output wanted (default 1)
constexpr std::uint32_t PreferenceDigitalStereo = 8; // stereo output wanted (default 1)
constexpr int PreferenceCount = 16;

// Sample types of AIL_set_sample_type: only 8-bit mono and 8-bit stereo
// (frames of a left and a right byte) with signed data are played; a sample
// of another type ends as soon as it starts, and its stream buffers are not
// taken.
constexpr std::int32_t Format8BitMono = 0;
constexpr std::int32_t Format8BitStereo = 2;
constexpr std::uint32_t FlagSigned = 1;

// Sample status (AIL_sample_status).
constexpr std::uint32_t SampleFree = 1;
constexpr std::uint32_t SampleDone = 2;
constexpr std::uint32_t SamplePlaying = 4;
constexpr std::uint32_t SampleStopped = 8;

// Results of AIL_install_DIG_INI.
constexpr int InstallOk = 0;
constexpr int InstallNoIni = 1;     // DIG.INI missing or unreadable
constexpr int InstallBadIni = 2;    // a line that does not parse, or no driver
constexpr int InstallNoDevice = 3;  // the backend has no audio output
constexpr int InstallBusy = 4;      // a driver is installed already
} // namespace ail

int AIL_startup();
void AIL_shutdown();

AilTimer AIL_register_timer(AilTimerCallback callback); // -1 on failure
void AIL_set_timer_frequency(AilTimer timer, std::uint32_t hertz);
void AIL_start_timer(AilTimer timer);
void AIL_stop_timer(AilTimer timer);
void AIL_release_timer_handle(AilTimer timer);

void AIL_set_driver_directory(const char* directory);
// Returns the previous value; unknown numbers are ignored (0).
std::int32_t AIL_set_preference(std::uint32_t number, std::int32_t value);
// 0 (ail::InstallOk) on success, with the driver handle in *driver.
int AIL_install_DIG_INI(AilDigitalDriver** driver);
// Reads the settings from the file (relative to the driver directory unless
// it holds a path): 1 on success, 0 on failure.
int AIL_API_read_INI(AilDriverSettings* settings, const char* fileName);
void AIL_uninstall_DIG_driver(AilDigitalDriver* driver);

AilSample* AIL_allocate_sample_handle(AilDigitalDriver* driver); // null when none is free
void AIL_release_sample_handle(AilSample* sample);
void AIL_init_sample(AilSample* sample);
void AIL_set_sample_type(AilSample* sample, std::int32_t format, std::uint32_t flags);
void AIL_set_sample_address(AilSample* sample, const void* data, std::uint32_t size);
void AIL_set_sample_playback_rate(AilSample* sample, std::int32_t rate);
void AIL_set_sample_volume(AilSample* sample, std::int32_t volume);
void AIL_set_sample_pan(AilSample* sample, std::int32_t pan);
void AIL_set_sample_loop_count(AilSample* sample, std::int32_t count);
void AIL_start_sample(AilSample* sample);
void AIL_stop_sample(AilSample* sample);
void AIL_resume_sample(AilSample* sample);
void AIL_end_sample(AilSample* sample);
std::uint32_t AIL_sample_status(AilSample* sample);
std::int32_t AIL_sample_playback_rate(AilSample* sample);
std::int32_t AIL_sample_volume(AilSample* sample);
std::int32_t AIL_sample_pan(AilSample* sample);
// The driver's master volume 0..127 over all its voices (values outside are
// clamped); 127 after the install. Calls with a handle that is not the
// installed driver do nothing and read 0.
void AIL_set_digital_master_volume(AilDigitalDriver* driver, std::int32_t volume);
std::int32_t AIL_digital_master_volume(AilDigitalDriver* driver);

// Double-buffered streaming on one sample handle: the program asks which of
// the handle's two buffers it may fill (0 or 1, in turn; -1 while that one is
// still queued or playing), fills its own memory and hands it over with
// AIL_load_sample_buffer, which queues it behind the buffer playing and
// starts the handle when it is not playing. The data stay the program's and
// must live until the buffer has played. Rate, volume and pan are the
// handle's; a handle whose buffers have all played reports done.
std::int32_t AIL_sample_buffer_ready(AilSample* sample);
void AIL_load_sample_buffer(AilSample* sample, std::uint32_t buffer, const void* data, std::uint32_t size);

AilRedbook* AIL_redbook_open(std::uint32_t drive); // null when there is no such drive
void AIL_redbook_close(AilRedbook* redbook);
std::uint32_t AIL_redbook_status(AilRedbook* redbook);
void AIL_redbook_track_info(AilRedbook* redbook, std::uint32_t track, std::uint32_t* startMs,
                            std::uint32_t* endMs);
std::uint32_t AIL_redbook_play(AilRedbook* redbook, std::uint32_t startMs, std::uint32_t endMs);
std::uint32_t AIL_redbook_stop(AilRedbook* redbook);

namespace platform {

class CdDrive;
class Machine;
class SoundLog;
class TimerService;
class VoiceMixer;

// The kit's state inside the machine; the AIL_ functions work on the
// machine's kit.
class SoundKit {
public:
    explicit SoundKit(Machine& machine);
    ~SoundKit();

    TimerService& Timers() { return *timers_; }
    VoiceMixer& Mixer() { return *mixer_; }
    CdDrive& Cd() { return *cd_; }
    // The log of sample starts, volume changes and ends (off until enabled;
    // Reset clears and disables it).
    SoundLog& Log() { return *log_; }

    // AIL_startup and AIL_shutdown: shutting down releases the timers and
    // uninstalls the driver.
    void Startup();
    void Shutdown();
    bool Started() const { return started_; }
    int Startups() const { return startups_; }

    void SetDriverDirectory(const char* directory);
    const char* DriverDirectory() const { return directory_; }
    std::int32_t SetPreference(std::uint32_t number, std::int32_t value);
    std::int32_t Preference(std::uint32_t number) const;

    // The DOS path of a file in the driver directory (a name that holds a
    // path or a drive stays as it is).
    void DriverPath(const char* fileName, char* path, std::size_t size) const;
    // Reads a DIG.INI file: 0 or one of the install errors.
    static int ReadIni(const char* dosPath, AilDriverSettings& settings);

    int InstallDriver(AilDigitalDriver** driver);
    void UninstallDriver(AilDigitalDriver* driver);
    AilDigitalDriver* Driver() { return driver_.get(); }
    // Sample handles live as long as the kit, one per voice; a handle given
    // out for an earlier driver is dead (its generation differs).
    AilSample* SampleHandle(int voice);
    std::uint32_t DriverGeneration() const { return generation_; }

    AilRedbook* OpenRedbook(std::uint32_t drive);
    void CloseRedbook(AilRedbook* redbook);
    int OpenRedbooks() const;

    // Power-on: no timers, no driver, default preferences, no disc.
    void Reset();

private:
    Machine& machine_;
    std::unique_ptr<TimerService> timers_;
    std::unique_ptr<VoiceMixer> mixer_;
    std::unique_ptr<CdDrive> cd_;
    std::unique_ptr<SoundLog> log_;
    bool started_ = false;
    int startups_ = 0;
    char directory_[145] = {};
    std::int32_t preferences_[ail::PreferenceCount] = {};
    std::unique_ptr<AilDigitalDriver> driver_;
    std::unique_ptr<AilSample[]> samples_;
    std::uint32_t generation_ = 0;
    std::vector<std::unique_ptr<AilRedbook>> redbooks_;
};

} // namespace platform
