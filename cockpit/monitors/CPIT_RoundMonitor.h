// The round sonar scope (sections [RoundMonitor0] and [RoundMonitor1]): the
// contacts of the player's sonar around the ship, ahead up, with a label of
// the range shown. Display 0 shows the full range, 1 half of it, 2 nothing
// (an empty scope); the range steps cycle full, half and quarter of the
// sonar's range. The first scope also has a small overlay in the corner of
// the follow view of the own ship.
//
// Commands: 5 off, 6 half range, 7 full range, 8 the next range step (Alt
// with r sends it to both scopes). Every command is refused outside the
// cockpit view.
#pragma once

#include "cockpit/monitors/CPIT_Monitor.h"

#include <cstdint>
#include <memory>

class CPIT_RoundMonitor : public CPIT_Monitor {
public:
    static constexpr std::int32_t CentreColour = 0xAC20;
    // The overlay in the follow view: 64 x 64 pixels, 72 from the right and
    // 137 from the bottom of the picture.
    static constexpr std::int32_t OverlaySide = 64;
    static constexpr std::int32_t OverlayRight = 72;
    static constexpr std::int32_t OverlayBottom = 137;

    // Display 0, range step 1, the sonar's full range.
    explicit CPIT_RoundMonitor(Cockpit* cockpit);
    ~CPIT_RoundMonitor() override;

    // The place; the overlay only for the cockpit's first scope.
    int ParseDescription(DescriptionReader& reader) override;
    void Draw() override;
    int HandleCommand(std::int32_t command) override;

    // The scope on a canvas: the "T" ahead, the range label, the centre and
    // the marks of the contacts within rangeMetres, radius pixels for it.
    void DrawScope(Canvas& canvas, float rangeMetres, std::int32_t radius, std::int32_t label);

    std::int32_t Display() const { return display_; }
    float Range() const { return range_; }
    std::int32_t RangeStep() const { return rangeStep_; }
    Canvas* Overlay() const { return overlay_.get(); }
    // Whether the last scope drawn showed its content (a damaged display
    // drops it at random).
    std::int32_t ContentShown() const { return contentShown_; }

private:
    // The square root of the ship's sonar's squared range (0 without one).
    float SonarRange() const;

    std::int32_t display_ = 0;
    float range_ = 0.0f;
    std::int32_t rangeStep_ = 1;
    std::unique_ptr<Canvas> overlay_;
    std::int32_t contentShown_ = 0;
};
