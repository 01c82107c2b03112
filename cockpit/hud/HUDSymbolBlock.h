// One symbol of the head-up display's symbol block: a picture that blinks,
// 0.5 s shown and 0.5 s hidden, while the player's ship keeps it shown.
//
// Types: 0 the water surface near ("cockpit\hudsym2.img"), 1 a craft locked
// on the ship and 2 (shown by nothing) ("cockpit\hudsym1.img"), 3 a water
// current around the ship ("cockpit\hudsym3.img").
#pragma once

#include "engine3d/math/SOB_TerrainReference.h"

#include <cstdint>

class Canvas;
class Image;
class PersistentObject;
class Scenario;

class HUDSymbolBlock {
public:
    static constexpr float PhaseLength = 0.5f;

    // Hidden, state 0, the next time now; the picture of the type from the
    // image library.
    HUDSymbolBlock(std::int32_t type, const SOB_TerrainReference& position, Scenario* scenario);
    // Gives the picture back.
    ~HUDSymbolBlock();
    HUDSymbolBlock(const HUDSymbolBlock&) = delete;
    HUDSymbolBlock& operator=(const HUDSymbolBlock&) = delete;

    // Only while hidden: shown, state 1, the first phase 0.5 s from now; 1.
    // A symbol already shown keeps its rhythm: 0.
    std::int32_t Show();
    // Only while shown: hidden, state 0; 1. Otherwise 0.
    std::int32_t Hide();
    // Nothing while hidden. State 1 draws the picture and goes over to 2
    // once its time has passed; state 2 goes back to 1 likewise.
    void Draw(Canvas& canvas);

    std::int32_t Type() const { return type_; }
    std::int32_t Hidden() const { return hidden_; }
    std::int32_t State() const { return state_; }
    float NextTime() const { return nextTime_; }
    Image* Picture() const { return picture_; }
    // 15-bit colour: the picture converted once (the HUD asks).
    void ConvertTo15();

private:
    float Now() const;

    Scenario* scenario_;
    std::int32_t type_;
    PersistentObject* resource_ = nullptr;
    Image* picture_ = nullptr;
    SOB_TerrainReference position_;
    std::int32_t hidden_ = 1;
    std::int32_t state_ = 0;
    float nextTime_ = 0.0f;
    float phaseLength_ = PhaseLength;
};
