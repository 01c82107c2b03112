/*
 * Reads a game-port joystick and turns its timing counts into axis values from -100 to 100 and
 * four button states. One lazily created Joystick holds both the latest readings and a
 * calibration. Poll fills the readings, either as raw counts in raw mode or scaled through the
 * calibration. Calibration runs CalibrateCentre, CalibrateRange and CalibrateDeadZone in raw mode,
 * each waiting on a button or key, and then ComputeScale derives the scales and leaves raw mode.
 * Read and Write move the twelve calibration values to and from a file.
 */
#include "base/devices/Joystick.h"

#include "base/devices/Keyboard.h"
#include "base/files/File.h"
#include "base/memory/MemoryManager.h"
#include "platform/machine/Cpu.h"
#include "platform/machine/Machine.h"

#include <algorithm>
#include <memory>

namespace {

std::unique_ptr<Joystick>& InstancePointer()
{
    static std::unique_ptr<Joystick> instance;
    return instance;
}

const void* PollCode()
{
    return reinterpret_cast<const void*>(&Joystick::Instance);
}

std::int32_t ClampCount(std::int32_t v)
{
    return std::clamp(v, 0, Joystick::RawLimit);
}

} // namespace

Joystick& Joystick::Instance()
{
    if (!InstancePointer())
        CreateInstance();
    return *InstancePointer();
}

void Joystick::CreateInstance()
{
    if (!InstancePointer())
        InstancePointer() = std::make_unique<Joystick>();
}

void Joystick::DestroyInstance()
{
    InstancePointer().reset();
}

bool Joystick::Exists()
{
    return InstancePointer() != nullptr;
}

Joystick::Joystick()
{
    MemoryManager& mm = MemoryManager::Instance();
    // Poll can run from the clock's timer routine, so 2048 bytes are locked at Instance's code
    // address and at the object.
    mm.Lock(PollCode(), 2048);
    mm.Lock(this, 2048);
    Detect();
}

Joystick::~Joystick()
{
    MemoryManager& mm = MemoryManager::Instance();
    mm.Unlock(PollCode(), 2048);
    mm.Unlock(this, 2048);
}

void Joystick::Detect()
{
    platform::PortOut8(Port, 0);
    platform::Machine::Instance().Delay(100000);
    // Bit 0 reading low after the port write and the delay marks a joystick as present. Otherwise
    // enabled_ stays 0 and Poll returns at once.
    enabled_ = (platform::PortIn8(Port) & 1) == 0 ? 1 : 0;
}

void Joystick::Poll()
{
    if (enabled_ == 0)
        return;
    std::int32_t x = 0, y = 0;
    {
        // Interrupts stay off during the counting loop, because an interrupt would stretch the
        // number of reads and so the count.
        platform::InterruptsOff off;
        platform::PortOut8(Port, 0);
        // The loop ends when both one-shots have run out, or at the limit:
        // in raw mode 2 to the 24th reads, else one and a half times the
        // calibrated maximum of either axis.
        const std::int64_t limitX = rawMode_ ? RawLimit : std::int64_t{maxX_} + maxX_ / 2;
        const std::int64_t limitY = rawMode_ ? RawLimit : std::int64_t{maxY_} + maxY_ / 2;
        // n counts port reads and is 2 at the first read. An axis's value is n at the read where
        // its bit first went low.
        std::int64_t n = 1;
        for (;;) {
            const std::uint8_t bits = platform::PortIn8(Port);
            ++n;
            if (x == 0 && (bits & 1) == 0)
                x = static_cast<std::int32_t>(n);
            if (y == 0 && (bits & 2) == 0)
                y = static_cast<std::int32_t>(n);
            if ((bits & 3) == 0)
                break;
            if (rawMode_) {
                if (n > RawLimit) {
                    x = y = RawLimit;
                    break;
                }
            } else if (n > limitX || n > limitY) {
                // On timeout both axes read as the middle of the centre band; for example, low 100
                // and high 120 give 110, which Scale turns into 0.
                x = centreLowX_ + (centreHighX_ - centreLowX_) / 2;
                y = centreLowY_ + (centreHighY_ - centreLowY_) / 2;
                break;
            }
        }
    }
    const std::uint8_t bits = platform::PortIn8(Port);
    // Buttons are active low on bits 4 to 7, so a clear bit gives 1.
    for (int i = 0; i < 4; ++i)
        buttons_[i] = (bits & (0x10 << i)) == 0 ? 1 : 0;
    if (rawMode_) {
        x_ = x;
        y_ = y;
        return;
    }
    x_ = Scale(x, minX_, maxX_, centreLowX_, centreHighX_, scaleXMinus_, scaleXPlus_);
    y_ = Scale(y, minY_, maxY_, centreLowY_, centreHighY_, scaleYMinus_, scaleYPlus_);
}

std::int32_t Joystick::Scale(std::int32_t v, std::int32_t min, std::int32_t max, std::int32_t low,
                             std::int32_t high, std::int32_t scaleMinus, std::int32_t scalePlus) const
{
    // (Written as two tests, not std::clamp: a calibration with min > max is
    // possible and gives max, as the original comparisons do.)
    if (v < min)
        v = min;
    if (v > max)
        v = max;
    std::int64_t r;
    // Counts strictly inside the centre band give 0; beyond it, the distance from the band edge is
    // scaled by 32 over that side's scale. Example: high 210, max 400 and scalePlus 60 give 48 for
    // a count of 300 (90*32/60), while 400 gives 101, clamped to 100.
    if (v > low && v < high)
        r = 0;
    else if (v >= high)
        r = (std::int64_t{v} - high) * 32 / std::max(scalePlus, 1);
    else
        r = (std::int64_t{v} - low) * 32 / std::max(scaleMinus, 1);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(r, -100, 100));
}

void Joystick::WaitForPress(const char* place)
{
    Keyboard& keyboard = Keyboard::Instance();
    for (;;) {
        Poll();
        // Only buttons 0 and 1, or a key, end the wait. Between polls, platform::Wait is called
        // with the caller's place name.
        if (buttons_[0] || buttons_[1] || keyboard.KeyAvailable())
            return;
        platform::Wait(place);
    }
}

void Joystick::EndStep(const char* place)
{
    Keyboard& keyboard = Keyboard::Instance();
    // Flushing both before and after waiting for release drops the key that ended the step and any
    // key pressed while releasing.
    keyboard.Flush();
    for (;;) {
        Poll();
        if (!buttons_[0] && !buttons_[1])
            break;
        platform::Wait(place);
    }
    keyboard.Flush();
}

void Joystick::CalibrateCentre()
{
    Keyboard::Instance().Flush();
    rawMode_ = 1;
    WaitForPress("Joystick::CalibrateCentre");
    // The centre band starts as a single raw reading; CalibrateDeadZone widens it later.
    centreLowX_ = centreHighX_ = x_;
    centreLowY_ = centreHighY_ = y_;
    EndStep("Joystick::CalibrateCentre");
}

void Joystick::CalibrateRange()
{
    Keyboard::Instance().Flush();
    rawMode_ = 1;
    // The extremes are seeded here, and the polled counts move them outward while the stick is
    // swept, until a button or key ends the step.
    minX_ = minY_ = 3000000;
    maxX_ = maxY_ = 1;
    Keyboard& keyboard = Keyboard::Instance();
    for (;;) {
        Poll();
        if (x_ < minX_)
            minX_ = x_;
        else if (x_ > maxX_)
            maxX_ = x_;
        if (y_ < minY_)
            minY_ = y_;
        else if (y_ > maxY_)
            maxY_ = y_;
        if (buttons_[0] || buttons_[1] || keyboard.KeyAvailable())
            break;
        platform::Wait("Joystick::CalibrateRange");
    }
    EndStep("Joystick::CalibrateRange");
}

void Joystick::CalibrateDeadZone()
{
    Keyboard::Instance().Flush();
    rawMode_ = 1;
    WaitForPress("Joystick::CalibrateDeadZone");
    // The reading at the press can only widen the centre band, never narrow it.
    if (x_ < centreLowX_)
        centreLowX_ = x_;
    if (x_ > centreHighX_)
        centreHighX_ = x_;
    if (y_ < centreLowY_)
        centreLowY_ = y_;
    if (y_ > centreHighY_)
        centreHighY_ = y_;
    EndStep("Joystick::CalibrateDeadZone");
}

void Joystick::ComputeScale()
{
    rawMode_ = 0;
    // The scale is the range times 32 over 100, so full deflection comes out near 100 in Scale;
    // for example, a range of 190 gives 60. Zero or negative results become 1, which keeps Scale's
    // divisor non-zero.
    auto scale = [](std::int32_t range) {
        const std::int64_t s = std::int64_t{range} * 32 / 100;
        return s <= 0 ? 1 : static_cast<std::int32_t>(std::min<std::int64_t>(s, RawLimit));
    };
    scaleXPlus_ = scale(maxX_ - centreHighX_);
    scaleXMinus_ = scale(centreLowX_ - minX_);
    scaleYMinus_ = scale(centreLowY_ - minY_);
    scaleYPlus_ = scale(maxY_ - centreHighY_);
}

Joystick::Calibration Joystick::GetCalibration() const
{
    return Calibration{minX_,        maxX_,        minY_,        maxY_,       centreLowX_, centreHighX_,
                       centreLowY_,  centreHighY_, scaleXMinus_, scaleXPlus_, scaleYMinus_, scaleYPlus_};
}

void Joystick::SetCalibration(const Calibration& c)
{
    // Counts are clamped to 0..RawLimit and scales raised to at least 1, whatever the source of
    // the values.
    minX_ = ClampCount(c.minX);
    maxX_ = ClampCount(c.maxX);
    minY_ = ClampCount(c.minY);
    maxY_ = ClampCount(c.maxY);
    centreLowX_ = ClampCount(c.centreLowX);
    centreHighX_ = ClampCount(c.centreHighX);
    centreLowY_ = ClampCount(c.centreLowY);
    centreHighY_ = ClampCount(c.centreHighY);
    scaleXMinus_ = std::max(c.scaleXMinus, 1);
    scaleXPlus_ = std::max(c.scaleXPlus, 1);
    scaleYMinus_ = std::max(c.scaleYMinus, 1);
    scaleYPlus_ = std::max(c.scaleYPlus, 1);
}

int Joystick::Read(File& file)
{
    // All twelve values must read before any is applied, so a short file leaves the calibration
    // unchanged.
    std::int32_t v[12];
    for (std::int32_t& value : v)
        if (!file.ReadInt(value))
            return 0;
    SetCalibration(Calibration{v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11]});
    return 1;
}

int Joystick::Write(File& file)
{
    // Values are written in the same order Read expects. A failed write stops at once and returns
    // 0, with the earlier values already written.
    const std::int32_t v[12] = {minX_,       maxX_,        minY_,       maxY_,
                                centreLowX_, centreHighX_, centreLowY_, centreHighY_,
                                scaleXMinus_, scaleXPlus_, scaleYMinus_, scaleYPlus_};
    for (std::int32_t value : v)
        if (!file.WriteInt(value))
            return 0;
    return 1;
}
