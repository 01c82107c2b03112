// The game-port joystick: an analogue two-axis, four-button stick read by
// timing the port's one-shots (port 201h), turned into axis values from -100
// to 100 with a dead zone around the centre. Its calibration is the file
// `joystick.cfg`: twelve little-endian signed 32-bit integers (min x, max x,
// min y, max y, centre low x, centre high x, centre low y, centre high y,
// scale x minus, scale x plus, scale y minus, scale y plus), 48 bytes.
//
// A calibration read from a file is made safe to use: every count is clamped
// to 0..RawLimit (the raw-mode limit; no endless timing loop, no overflow in
// the scaling) and every scale to at least 1 (no division by zero).
#pragma once

#include "base/persistence/PersistentObject.h"

#include <cstdint>

class Joystick : public PersistentObject {
public:
    static constexpr std::int32_t RawLimit = 16777216; // 2 to the 24th
    static constexpr std::uint16_t Port = 0x201;

    static Joystick& Instance();
    static void CreateInstance();
    static void DestroyInstance();
    static bool Exists();

    // Locks the poll routine and the object, then detects.
    Joystick();
    ~Joystick() override;

    // Measures the axes and reads the buttons; nothing when not enabled.
    void Poll();
    // Starts the one-shots, waits 100 ms, and sets enabled when the X
    // one-shot has run out (a stick is connected).
    void Detect();

    // Calibration steps, each ending with button 1, button 2 or a key.
    void CalibrateCentre();
    void CalibrateRange();
    void CalibrateDeadZone();
    void ComputeScale();

    int Read(File& file) override;
    int Write(File& file) override;

    std::int32_t X() const { return x_; }
    std::int32_t Y() const { return y_; }
    std::int32_t Button(int i) const { return (i >= 1 && i <= 4) ? buttons_[i - 1] : 0; }
    std::int32_t Enabled() const { return enabled_; }
    void SetEnabled(std::int32_t enabled) { enabled_ = enabled; }
    std::int32_t RawMode() const { return rawMode_; }

    // The calibration in file order (min x ... scale y plus).
    struct Calibration {
        std::int32_t minX, maxX, minY, maxY;
        std::int32_t centreLowX, centreHighX, centreLowY, centreHighY;
        std::int32_t scaleXMinus, scaleXPlus, scaleYMinus, scaleYPlus;
    };
    Calibration GetCalibration() const;
    void SetCalibration(const Calibration& c);

private:
    std::int32_t Scale(std::int32_t v, std::int32_t min, std::int32_t max, std::int32_t low,
                       std::int32_t high, std::int32_t scaleMinus, std::int32_t scalePlus) const;
    // Polls until button 1, button 2 or a key; then the ending of a step.
    void WaitForPress(const char* place);
    void EndStep(const char* place);

    std::int32_t x_ = 0;
    std::int32_t y_ = 0;
    std::int32_t buttons_[4] = {0, 0, 0, 0};
    std::int32_t enabled_ = 0;
    std::int32_t minX_ = 0, maxX_ = 0, minY_ = 0, maxY_ = 0;
    std::int32_t centreLowX_ = 0, centreHighX_ = 0, centreLowY_ = 0, centreHighY_ = 0;
    std::int32_t scaleXMinus_ = 1, scaleXPlus_ = 1, scaleYMinus_ = 1, scaleYPlus_ = 1;
    std::int32_t rawMode_ = 0;
};
