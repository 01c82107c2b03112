/*
 * Implements the sound kit's AIL_ entry points on the machine: each C function reaches the single
 * kit through Machine::Instance and forwards to it, its timer service, voice mixer or CD drive. A
 * digital driver is installed from DIG.INI in the driver directory and opens the backend's audio
 * with the mixer. Sample handles are fixed slots, one per mixer voice, stamped with the driver
 * generation so that a handle from an earlier driver no longer reaches a voice. Voice changes
 * first let the backend mix the audio owed up to now, then run under the audio lock.
 */
#include "platform/sound/SoundKit.h"

#include "platform/sound/CdDrive.h"
#include "platform/sound/SoundLog.h"
#include "platform/files/FileSystem.h"
#include "platform/machine/Machine.h"
#include "platform/sound/TimerService.h"
#include "platform/sound/VoiceMixer.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// The handle the program holds for a voice; format and flags live here, not in the mixer, and
// decide whether a start really plays.
struct AilSample {
    std::uint32_t generation = 0; // of the driver that gave the handle out
    int voice = -1;
    std::int32_t format = ail::Format8BitMono;
    std::uint32_t flags = ail::FlagSigned;
};

// An installed driver's handle carries only the settings read from DIG.INI.
struct AilDigitalDriver {
    AilDriverSettings settings;
};

struct AilRedbook {
    std::uint32_t drive = 0;
};

namespace platform {

namespace {

Machine& M()
{
    return Machine::Instance();
}

SoundKit& Kit()
{
    return Machine::Instance().Kit();
}

// The voice of a handle of the installed driver, or -1.
int VoiceOf(AilSample* sample)
{
    // A handle reaches its voice only while the driver that stamped it is installed: each install
    // advances the generation, so a slot stamped before an uninstall and reinstall gives -1
    // although the slot array itself stays. A released slot has voice -1.
    if (sample == nullptr || Kit().Driver() == nullptr || sample->generation != Kit().DriverGeneration() ||
        sample->voice < 0)
        return -1;
    return sample->voice;
}

// Runs a change of a voice at the current time: the audio up to now is mixed
// with the old state first, and the change is made under the audio lock.
template <typename F>
void ChangeVoice(AilSample* sample, F change)
{
    const int voice = VoiceOf(sample);
    if (voice < 0)
        return;
    Backend& backend = M().GetBackend();
    backend.ServiceAudio();
    AudioLock lock(backend);
    change(Kit().Mixer(), voice);
}

// The types the mixer plays: signed 8-bit mono or stereo.
bool Playable(const AilSample& sample)
{
    // Other formats, or unsigned data, are accepted by AIL_set_sample_type but never reach the
    // output: a start of them ends the voice at once, and buffer loads into them are dropped.
    return (sample.format == ail::Format8BitMono || sample.format == ail::Format8BitStereo) &&
           (sample.flags & ail::FlagSigned) != 0;
}

std::string Trim(const std::string& text)
{
    std::size_t a = 0, b = text.size();
    while (a < b && std::isspace(static_cast<unsigned char>(text[a])))
        ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(text[b - 1])))
        --b;
    return text.substr(a, b - a);
}

bool ParseNumber(const std::string& text, int base, std::int32_t& value)
{
    // Empty text, more than 8 characters, characters after the number or a negative value is
    // refused; "220" in base 16 gives 0x220 = 544, while "22O" fails because parsing stops at the
    // letter.
    if (text.empty() || text.size() > 8)
        return false;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, base);
    if (end == nullptr || *end != '\0' || v < 0)
        return false;
    value = static_cast<std::int32_t>(v);
    return true;
}

} // namespace

SoundKit::SoundKit(Machine& machine)
    : machine_(machine),
      timers_(std::make_unique<TimerService>(machine)),
      mixer_(std::make_unique<VoiceMixer>()),
      cd_(std::make_unique<CdDrive>(machine)),
      log_(std::make_unique<SoundLog>()),
      samples_(std::make_unique<AilSample[]>(VoiceMixer::VoiceCount))
{
    // Construction goes through Reset, so a new kit and a reset one start alike; the sample slots
    // are allocated once, one per mixer voice.
    Reset();
}

SoundKit::~SoundKit() = default;

void SoundKit::Reset()
{
    // Unlike UninstallDriver, the audio still owed is not mixed before the device closes.
    if (driver_) {
        machine_.GetBackend().CloseAudio();
        driver_.reset();
    }
    timers_->ReleaseAll();
    mixer_->Reset();
    cd_->Reset();
    log_->SetEnabled(false);
    log_->Clear();
    redbooks_.clear();
    started_ = false;
    // generation_ is left as it is, so handles stamped before a Reset stay invalid after a new
    // install.
    startups_ = 0;
    directory_[0] = '\0';
    for (std::int32_t& p : preferences_)
        p = 0;
    // Defaults: 22050 Hz, 16-bit and stereo on; of these, InstallDriver passes the rate to
    // OpenAudio.
    preferences_[ail::PreferenceDigitalRate] = 22050;
    preferences_[ail::PreferenceDigital16Bit] = 1;
    preferences_[ail::PreferenceDigitalStereo] = 1;
}

void SoundKit::Startup()
{
    started_ = true;
    ++startups_;
}

void SoundKit::Shutdown()
{
    if (driver_)
        UninstallDriver(driver_.get());
    timers_->ReleaseAll();
    started_ = false;
}

void SoundKit::SetDriverDirectory(const char* directory)
{
    // A null directory becomes empty; a longer name is cut by snprintf to the buffer's size.
    std::snprintf(directory_, sizeof directory_, "%s", directory ? directory : "");
}

std::int32_t SoundKit::SetPreference(std::uint32_t number, std::int32_t value)
{
    // Numbers out of range are ignored and answered with 0.
    if (number >= static_cast<std::uint32_t>(ail::PreferenceCount))
        return 0;
    const std::int32_t previous = preferences_[number];
    preferences_[number] = value;
    return previous;
}

std::int32_t SoundKit::Preference(std::uint32_t number) const
{
    return number < static_cast<std::uint32_t>(ail::PreferenceCount) ? preferences_[number] : 0;
}

void SoundKit::DriverPath(const char* fileName, char* path, std::size_t size) const
{
    // A name with a slash, backslash or colon is a path and used as given; otherwise it is joined
    // to the directory with a backslash unless the directory ends in one: "C:\SOUND" and "DIG.INI"
    // give "C:\SOUND\DIG.INI".
    const bool hasPath = std::strchr(fileName, '\\') || std::strchr(fileName, '/') || std::strchr(fileName, ':');
    if (hasPath || directory_[0] == '\0') {
        std::snprintf(path, size, "%s", fileName);
        return;
    }
    const std::size_t n = std::strlen(directory_);
    // The directory has at least one character here, since an empty one returned above.
    const bool slash = directory_[n - 1] == '\\' || directory_[n - 1] == '/';
    std::snprintf(path, size, "%s%s%s", directory_, slash ? "" : "\\", fileName);
}

int SoundKit::ReadIni(const char* dosPath, AilDriverSettings& settings)
{
    // The path is opened through the DOS file system, not the host's.
    std::FILE* file = FileSystem::Instance().Open(dosPath, "rb");
    if (file == nullptr)
        return ail::InstallNoIni;
    AilDriverSettings read;
    bool haveDriver = false;
    int result = ail::InstallOk;
    // Room for 255 characters, a CR, an LF and the terminator; a buffer filled without its newline
    // is treated as a line too long.
    char line[258];
    while (result == ail::InstallOk && std::fgets(line, sizeof line, file) != nullptr) {
        const std::size_t length = std::strlen(line);
        if (length == sizeof line - 1 && line[length - 1] != '\n') {
            result = ail::InstallBadIni; // a line longer than 255 characters
            break;
        }
        const std::string text = Trim(line);
        // Blank lines, ';' or '#' comments and [section] headers are skipped; sections are not
        // told apart, so a key repeated later overrides the earlier value.
        if (text.empty() || text[0] == ';' || text[0] == '#' || text[0] == '[')
            continue;
        const std::size_t eq = text.find('=');
        if (eq == std::string::npos) {
            result = ail::InstallBadIni;
            break;
        }
        std::string key = Trim(text.substr(0, eq));
        const std::string value = Trim(text.substr(eq + 1));
        // Keys match regardless of case and unknown keys are ignored; values keep their case.
        for (char& c : key)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        bool ok = true;
        if (key == "DRIVER") {
            // The driver name must fit its field with the terminator or the file is refused;
            // DEVICE is cut to fit instead.
            ok = !value.empty() && value.size() < sizeof read.driverFile;
            if (ok) {
                std::snprintf(read.driverFile, sizeof read.driverFile, "%s", value.c_str());
                haveDriver = true;
            }
        } else if (key == "DEVICE") {
            std::snprintf(read.deviceName, sizeof read.deviceName, "%s", value.c_str());
        } else if (key == "IO") {
            // IO is read as hex, IRQ and DMA as decimal.
            ok = ParseNumber(value, 16, read.ioPort);
        } else if (key == "IRQ") {
            ok = ParseNumber(value, 10, read.irq);
        } else if (key == "DMA") {
            ok = ParseNumber(value, 10, read.dma);
        }
        if (!ok)
            result = ail::InstallBadIni;
    }
    std::fclose(file);
    // A file without DRIVER is refused; settings are written only on success, so a failed read
    // leaves the caller's copy untouched.
    if (result == ail::InstallOk && !haveDriver)
        result = ail::InstallBadIni;
    if (result == ail::InstallOk)
        settings = read;
    return result;
}

int SoundKit::InstallDriver(AilDigitalDriver** driver)
{
    if (driver)
        *driver = nullptr;
    // One driver at a time: a second install answers InstallBusy, with *driver already set to
    // null.
    if (driver_)
        return ail::InstallBusy;
    char path[300];
    DriverPath("DIG.INI", path, sizeof path);
    AilDriverSettings settings;
    const int result = ReadIni(path, settings);
    if (result != ail::InstallOk)
        return result;
    auto installed = std::make_unique<AilDigitalDriver>();
    installed->settings = settings;
    // The mixer is cleared before the audio opens, so the new output starts from empty voices; a
    // failed open leaves no driver installed and the generation unchanged.
    mixer_->Reset();
    if (!machine_.GetBackend().OpenAudio(preferences_[ail::PreferenceDigitalRate], *mixer_))
        return ail::InstallNoDevice;
    driver_ = std::move(installed);
    // Only a successful install advances the generation that new sample handles are stamped with.
    ++generation_;
    if (driver)
        *driver = driver_.get();
    return ail::InstallOk;
}

void SoundKit::UninstallDriver(AilDigitalDriver* driver)
{
    // Only the installed driver's own handle uninstalls; a null, stale or other pointer does
    // nothing.
    if (driver == nullptr || driver != driver_.get())
        return;
    Backend& backend = machine_.GetBackend();
    // The audio owed up to now is mixed before the device closes, then every voice is cleared by
    // the mixer reset.
    backend.ServiceAudio();
    backend.CloseAudio();
    mixer_->Reset();
    driver_.reset();
}

AilSample* SoundKit::SampleHandle(int voice)
{
    // Slot addresses stay the same across installs; the slot's generation, not its address, tells
    // an old handle from a live one.
    return (voice >= 0 && voice < VoiceMixer::VoiceCount) ? &samples_[voice] : nullptr;
}

AilRedbook* SoundKit::OpenRedbook(std::uint32_t drive)
{
    // The machine has one CD drive; the kit numbers it 0.
    if (drive != 0)
        return nullptr;
    // Each open gets its own handle, several may be open at once on the one drive, and
    // OpenRedbooks counts them.
    redbooks_.push_back(std::make_unique<AilRedbook>());
    redbooks_.back()->drive = drive;
    return redbooks_.back().get();
}

void SoundKit::CloseRedbook(AilRedbook* redbook)
{
    // An unknown or already closed pointer is ignored; erasing destroys the handle.
    for (auto it = redbooks_.begin(); it != redbooks_.end(); ++it) {
        if (it->get() == redbook) {
            redbooks_.erase(it);
            return;
        }
    }
}

int SoundKit::OpenRedbooks() const
{
    return static_cast<int>(redbooks_.size());
}

} // namespace platform

using platform::Kit;
using platform::M;

int AIL_startup()
{
    // Always answers 1; startup only marks the kit started and counts the call.
    Kit().Startup();
    return 1;
}

void AIL_shutdown()
{
    Kit().Shutdown();
}

AilTimer AIL_register_timer(AilTimerCallback callback)
{
    return Kit().Timers().Register(callback);
}

void AIL_set_timer_frequency(AilTimer timer, std::uint32_t hertz)
{
    Kit().Timers().SetFrequency(timer, hertz);
}

void AIL_start_timer(AilTimer timer)
{
    Kit().Timers().Start(timer);
}

void AIL_stop_timer(AilTimer timer)
{
    Kit().Timers().Stop(timer);
}

void AIL_release_timer_handle(AilTimer timer)
{
    Kit().Timers().Release(timer);
}

void AIL_set_driver_directory(const char* directory)
{
    Kit().SetDriverDirectory(directory);
}

std::int32_t AIL_set_preference(std::uint32_t number, std::int32_t value)
{
    return Kit().SetPreference(number, value);
}

int AIL_install_DIG_INI(AilDigitalDriver** driver)
{
    return Kit().InstallDriver(driver);
}

int AIL_API_read_INI(AilDriverSettings* settings, const char* fileName)
{
    // Returns 1 on success and 0 on any failure, folding ReadIni's codes together; a bare file
    // name is looked for in the driver directory.
    if (settings == nullptr || fileName == nullptr)
        return 0;
    char path[300];
    Kit().DriverPath(fileName, path, sizeof path);
    return platform::SoundKit::ReadIni(path, *settings) == ail::InstallOk ? 1 : 0;
}

void AIL_uninstall_DIG_driver(AilDigitalDriver* driver)
{
    Kit().UninstallDriver(driver);
}

AilSample* AIL_allocate_sample_handle(AilDigitalDriver* driver)
{
    // Handles are given only for the installed driver.
    if (driver == nullptr || driver != Kit().Driver())
        return nullptr;
    platform::Backend& backend = M().GetBackend();
    backend.ServiceAudio();
    platform::AudioLock lock(backend);
    // A negative voice means the mixer gave none; the call then returns null.
    const int voice = Kit().Mixer().Allocate();
    if (voice < 0)
        return nullptr;
    AilSample* sample = Kit().SampleHandle(voice);
    *sample = AilSample{};
    sample->generation = Kit().DriverGeneration();
    sample->voice = voice;
    Kit().Log().Allocate(M().Now(), voice);
    return sample;
}

void AIL_release_sample_handle(AilSample* sample)
{
    platform::ChangeVoice(sample, [](platform::VoiceMixer& mixer, int voice) {
        mixer.Release(voice);
        Kit().Log().Release(M().Now(), voice);
    });
    // The voice number is cleared only after the release, because ChangeVoice needs it to find the
    // voice; checking VoiceOf again keeps a null or stale handle from being written.
    if (platform::VoiceOf(sample) >= 0)
        sample->voice = -1;
}

void AIL_init_sample(AilSample* sample)
{
    platform::ChangeVoice(sample, [](platform::VoiceMixer& mixer, int voice) { mixer.Init(voice); });
    // The handle's type goes back to signed 8-bit mono only for a handle that still reaches a
    // voice.
    if (platform::VoiceOf(sample) >= 0) {
        sample->format = ail::Format8BitMono;
        sample->flags = ail::FlagSigned;
    }
}

void AIL_set_sample_type(AilSample* sample, std::int32_t format, std::uint32_t flags)
{
    if (platform::VoiceOf(sample) < 0)
        return;
    // The type is stored even when it is not playable; the mixer learns only whether the data is
    // stereo.
    sample->format = format;
    sample->flags = flags;
    platform::ChangeVoice(sample, [=](platform::VoiceMixer& mixer, int voice) {
        mixer.SetStereo(voice, format == ail::Format8BitStereo);
    });
}

void AIL_set_sample_address(AilSample* sample, const void* data, std::uint32_t size)
{
    platform::ChangeVoice(sample, [=](platform::VoiceMixer& mixer, int voice) {
        mixer.SetData(voice, static_cast<const std::int8_t*>(data), size);
    });
}

void AIL_set_sample_playback_rate(AilSample* sample, std::int32_t rate)
{
    platform::ChangeVoice(sample, [=](platform::VoiceMixer& mixer, int voice) { mixer.SetRate(voice, rate); });
}

void AIL_set_sample_volume(AilSample* sample, std::int32_t volume)
{
    platform::ChangeVoice(sample, [=](platform::VoiceMixer& mixer, int voice) {
        // Only changes during playback are logged, with their time; a change made before a start
        // shows in the start's log entry instead.
        if (mixer.StatusOf(voice) == platform::VoiceMixer::Playing)
            Kit().Log().Volume(M().Now(), voice, volume);
        mixer.SetVolume(voice, volume);
    });
}

void AIL_set_sample_pan(AilSample* sample, std::int32_t pan)
{
    platform::ChangeVoice(sample, [=](platform::VoiceMixer& mixer, int voice) {
        if (mixer.StatusOf(voice) == platform::VoiceMixer::Playing)
            Kit().Log().Pan(M().Now(), voice, pan);
        mixer.SetPan(voice, pan);
    });
}

void AIL_set_sample_loop_count(AilSample* sample, std::int32_t count)
{
    platform::ChangeVoice(sample, [=](platform::VoiceMixer& mixer, int voice) {
        if (mixer.StatusOf(voice) == platform::VoiceMixer::Playing)
            Kit().Log().Loops(M().Now(), voice, count);
        mixer.SetLoopCount(voice, count);
    });
}

void AIL_start_sample(AilSample* sample)
{
    // Playability is decided from the handle's type before the lock; an unplayable sample is
    // started and ended in the same locked step, so the output never plays it and nothing is
    // logged.
    const bool playable = platform::VoiceOf(sample) >= 0 && platform::Playable(*sample);
    platform::ChangeVoice(sample, [=](platform::VoiceMixer& mixer, int voice) {
        mixer.Start(voice);
        if (!playable)
            mixer.End(voice);
        else
            Kit().Log().Start(M().Now(), voice, mixer.Data(voice), mixer.Size(voice), mixer.Rate(voice),
                              mixer.Volume(voice), mixer.Pan(voice), mixer.LoopCount(voice));
    });
}

void AIL_stop_sample(AilSample* sample)
{
    platform::ChangeVoice(sample, [](platform::VoiceMixer& mixer, int voice) { mixer.Stop(voice); });
}

void AIL_resume_sample(AilSample* sample)
{
    platform::ChangeVoice(sample, [](platform::VoiceMixer& mixer, int voice) { mixer.Resume(voice); });
}

void AIL_end_sample(AilSample* sample)
{
    platform::ChangeVoice(sample, [](platform::VoiceMixer& mixer, int voice) {
        // Only an end that cuts off a playing voice is logged.
        if (mixer.StatusOf(voice) == platform::VoiceMixer::Playing)
            Kit().Log().End(M().Now(), voice);
        mixer.End(voice);
    });
}

std::uint32_t AIL_sample_status(AilSample* sample)
{
    // A read of state the audio output changes: a poll point.
    M().Poll();
    // A released or stale handle reads as SampleFree; the status itself is read under the audio
    // lock because the audio output changes it.
    const int voice = platform::VoiceOf(sample);
    if (voice < 0)
        return ail::SampleFree;
    platform::AudioLock lock(M().GetBackend());
    return Kit().Mixer().StatusOf(voice);
}

std::int32_t AIL_sample_playback_rate(AilSample* sample)
{
    const int voice = platform::VoiceOf(sample);
    // These reads take neither the lock nor a poll; a handle that reaches no voice reads 0.
    return voice < 0 ? 0 : Kit().Mixer().Rate(voice);
}

std::int32_t AIL_sample_volume(AilSample* sample)
{
    const int voice = platform::VoiceOf(sample);
    return voice < 0 ? 0 : Kit().Mixer().Volume(voice);
}

std::int32_t AIL_sample_pan(AilSample* sample)
{
    const int voice = platform::VoiceOf(sample);
    return voice < 0 ? 0 : Kit().Mixer().Pan(voice);
}

std::int32_t AIL_sample_buffer_ready(AilSample* sample)
{
    // A read of state the audio output changes: a poll point.
    M().Poll();
    const int voice = platform::VoiceOf(sample);
    // A handle that reaches no voice answers -1.
    if (voice < 0)
        return -1;
    platform::AudioLock lock(M().GetBackend());
    return Kit().Mixer().BufferReady(voice);
}

void AIL_load_sample_buffer(AilSample* sample, std::uint32_t buffer, const void* data, std::uint32_t size)
{
    // Only buffers 0 and 1 exist; a load into an unplayable sample or another buffer number is
    // dropped before any audio is mixed.
    if (platform::VoiceOf(sample) < 0 || !platform::Playable(*sample) || buffer > 1)
        return;
    platform::ChangeVoice(sample, [=](platform::VoiceMixer& mixer, int voice) {
        const auto* bytes = static_cast<const std::int8_t*>(data);
        // A null or empty load still reaches the mixer but is not logged.
        if (bytes != nullptr && size > 0)
            Kit().Log().Stream(M().Now(), voice, static_cast<int>(buffer), bytes, size, mixer.Rate(voice),
                               mixer.Volume(voice), mixer.Stereo(voice));
        mixer.LoadBuffer(voice, static_cast<int>(buffer), bytes, size);
    });
}

void AIL_set_digital_master_volume(AilDigitalDriver* driver, std::int32_t volume)
{
    // Only the installed driver's handle changes the master volume; any other pointer is ignored.
    if (driver == nullptr || driver != Kit().Driver())
        return;
    // The audio up to now is mixed at the old volume first.
    platform::Backend& backend = M().GetBackend();
    backend.ServiceAudio();
    platform::AudioLock lock(backend);
    Kit().Log().Master(M().Now(), volume);
    Kit().Mixer().SetMasterVolume(volume);
}

std::int32_t AIL_digital_master_volume(AilDigitalDriver* driver)
{
    if (driver == nullptr || driver != Kit().Driver())
        return 0;
    // Read without the audio lock; a null or stale driver reads 0.
    return Kit().Mixer().MasterVolume();
}

AilRedbook* AIL_redbook_open(std::uint32_t drive)
{
    return Kit().OpenRedbook(drive);
}

void AIL_redbook_close(AilRedbook* redbook)
{
    Kit().CloseRedbook(redbook);
}

std::uint32_t AIL_redbook_status(AilRedbook* redbook)
{
    // A null handle reads as no disc; any other handle reads the one drive's state.
    if (redbook == nullptr)
        return platform::CdDrive::NoDisc;
    return Kit().Cd().StatusNow();
}

void AIL_redbook_track_info(AilRedbook* redbook, std::uint32_t track, std::uint32_t* startMs,
                            std::uint32_t* endMs)
{
    std::uint32_t start = 0, end = 0;
    // Track numbers above 99 are refused here and tracks the disc lacks are refused by TrackInfo,
    // both leaving 0 and 0; either output pointer may be null.
    if (redbook != nullptr && track <= 99)
        Kit().Cd().TrackInfo(static_cast<int>(track), start, end);
    if (startMs)
        *startMs = start;
    if (endMs)
        *endMs = end;
}

std::uint32_t AIL_redbook_play(AilRedbook* redbook, std::uint32_t startMs, std::uint32_t endMs)
{
    if (redbook == nullptr)
        return 0;
    // Answers 1 for any non-null handle, even when the drive plays nothing (no disc or an empty
    // span).
    Kit().Cd().Play(startMs, endMs);
    return 1;
}

std::uint32_t AIL_redbook_stop(AilRedbook* redbook)
{
    if (redbook == nullptr)
        return 0;
    // The stop is counted even when nothing is playing.
    Kit().Cd().Stop();
    return 1;
}
