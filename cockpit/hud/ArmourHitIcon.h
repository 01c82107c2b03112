// A small armour icon that watches one kinetic shield zone of the player's
// ship: shown steadily in one colour, it blinks five times (0.2 s hidden,
// 0.2 s shown) when the zone took a change of strength in the frame.
//
// Types 0 and 1 (and any other) show "cockpit\armico1.img", types 2 and 3
// "cockpit\armico2.img"; the picture is a one-colour shape drawn in
// colour 17415. No cockpit panel places such an icon.
#pragma once

#include <cstdint>

class Canvas;
class Image_Shape16;
class PersistentObject;
class Scenario;

class ArmourHitIcon {
public:
    static constexpr std::int32_t Colour = 17415;
    static constexpr float PhaseLength = 0.2f;
    static constexpr std::int32_t Blinks = 5;
    // States: 0 steady, 1 shown phase of a blink, 2 hidden phase.
    static constexpr std::int32_t Steady = 0;
    static constexpr std::int32_t Shown = 1;
    static constexpr std::int32_t Hidden = 2;

    // State 0; the picture of the type from the image library.
    ArmourHitIcon(Scenario* scenario, std::int32_t type, std::int32_t zone);
    // Gives the picture back.
    ~ArmourHitIcon();
    ArmourHitIcon(const ArmourHitIcon&) = delete;
    ArmourHitIcon& operator=(const ArmourHitIcon&) = delete;

    // Steps the state, then draws the picture at (x, y) of the canvas unless
    // the state is 2 (hidden).
    void Draw(Canvas& canvas, std::int32_t x, std::int32_t y);

    std::int32_t Type() const { return type_; }
    std::int32_t Zone() const { return zone_; }
    std::int32_t State() const { return state_; }
    float NextTime() const { return nextTime_; }
    std::int32_t BlinkCount() const { return blinkCount_; }
    // The picture as a one-colour shape; null when the library had none of
    // that kind.
    Image_Shape16* Picture() const { return picture_; }

private:
    float Now() const;
    // The change the ship's zone recorded in this frame's bookkeeping; 0
    // without a ship.
    std::int32_t ZoneChange() const;

    Scenario* scenario_;
    std::int32_t type_;
    std::int32_t state_ = Steady;
    float nextTime_ = 0.0f;
    std::int32_t zone_;
    PersistentObject* resource_ = nullptr;
    Image_Shape16* picture_ = nullptr;
    std::int32_t blinkCount_ = 0;
};
