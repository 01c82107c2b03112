/*
 * Draws the player's sonar contacts on a round scope: on the monitor's own canvas in the cockpit
 * view, or on a small overlay laid straight on the cockpit picture in the follow view of the own
 * ship. HandleCommand sets display_ (full scale, half scale or nothing) and steps range_ through
 * the sonar's full, half and quarter range, and Draw reads both on each call. ParseDescription
 * must run before Draw, since it builds canvas_ and, for the cockpit's first round monitor,
 * overlay_. DrawScope maps each detected contact's ship-relative position to pixels, with radius
 * pixels standing for rangeMetres.
 */
#include "cockpit/monitors/CPIT_RoundMonitor.h"

#include "cockpit/Cockpit.h"
#include "display/canvas/Canvas.h"
#include "engine3d/math/FloatToInt.h"
#include "mission/objects/ScenarioObject.h"
#include "mission/scenario/Scenario.h"
#include "ship/player/SOB_Player.h"
#include "ship/sonar/SonarSensor.h"

#include <algorithm>
#include <cmath>

namespace {

// World units per metre.
constexpr float UnitsPerMetre = 32.0f;

// A 2 x 2 mark of 16-bit pixels at (x, y) of the canvas, the parts inside
// it only.
void Mark(Canvas& canvas, std::int32_t x, std::int32_t y, std::int32_t colour)
{
    // Each of the four pixels goes through PutPixel16, which drops pixels outside the canvas, so a
    // mark on the edge is drawn in part.
    for (std::int32_t dy = 0; dy < 2; ++dy)
        for (std::int32_t dx = 0; dx < 2; ++dx)
            CPIT_Monitor::PutPixel16(canvas, x + dx, y + dy, colour);
}

} // namespace

CPIT_RoundMonitor::CPIT_RoundMonitor(Cockpit* cockpit) : CPIT_Monitor(cockpit)
{
    kind_ = KindRound;
    // The range is read once here; it is 0 when the scenario, ship or sonar is missing, and then
    // no contact passes DrawScope's distance test until command 8 reads the sonar again.
    range_ = SonarRange();
}

CPIT_RoundMonitor::~CPIT_RoundMonitor() = default;

float CPIT_RoundMonitor::SonarRange() const
{
    const SOB_Player* ship = scenario_ != nullptr ? scenario_->Ship() : nullptr;
    const SonarSensor* sonar = ship != nullptr ? ship->Sonar() : nullptr;
    // range2 holds the square of the range, so a range2 of 250000 gives 500.
    return sonar != nullptr ? std::sqrt(sonar->range2) : 0.0f;
}

int CPIT_RoundMonitor::ParseDescription(DescriptionReader& reader)
{
    CPIT_Monitor::ParseDescription(reader);
    // The test compares pointers, so the overlay is built only when the cockpit already reports
    // this object as its round monitor 0.
    if (cockpit_->RoundMonitor(0) == this) {
        const std::int32_t width = cockpit_->PictureWidthPixels();
        const std::int32_t height = cockpit_->PictureHeightPixels();
        // Kept inside the picture (the small cockpit's is smaller).
        const std::int32_t x = std::max<std::int32_t>(width - OverlayRight, 0);
        const std::int32_t y = std::max<std::int32_t>(height - OverlayBottom, 0);
        overlay_ = std::make_unique<Canvas>(cockpit_->Picture(), x, y, std::min(OverlaySide, width - x),
                                            std::min(OverlaySide, height - y));
        overlay_->SetFont(cockpit_->FontName(0).CStr());
        overlay_->SetBackground(Cockpit::NoBackground);
    }
    return 1;
}

void CPIT_RoundMonitor::DrawScope(Canvas& canvas, float rangeMetres, std::int32_t radius, std::int32_t label)
{
    const std::int32_t w = canvas.GetWidth();
    const std::int32_t h = canvas.GetHeight();
    canvas.SetCursor(w / 2 - 3, 1);
    canvas.PrintText("T");
    // The label is placed for three digits above 99 metres, else for two.
    canvas.SetCursor(rangeMetres > 99.0f ? w / 2 - 12 : w / 2 - 9, h - 8);
    canvas.PrintInt(label);
    canvas.PrintText("M");
    Mark(canvas, h / 2, h / 2, CentreColour);

    const SOB_Player* ship = scenario_->Ship();
    const SonarSensor* sonar = ship != nullptr ? ship->Sonar() : nullptr;
    if (sonar == nullptr)
        return;
    const float r = static_cast<float>(radius);
    // Squared distances are compared, so no square root is taken; the negated test on the next
    // check also drops a NaN distance.
    const float limit = rangeMetres * rangeMetres;
    for (std::int32_t i = 0; i < sonar->contactCount; ++i) {
        const SonarContact& contact = sonar->Contact(i);
        if (contact.object == nullptr || !contact.IsDetected())
            continue;
        // Squared world distance / 1024 is the squared distance in metres.
        if (!(contact.object->view.viewDistance2 / 1024.0f < limit))
            continue;
        const Vector& offset = contact.object->view.headingPosition;
        // With r 32 and rangeMetres 500, an offset.x of 8000 units (250 m) gives px = 32 + 32 *
        // 8000 / 16000 = 48; py subtracts because screen y grows downward, so contacts ahead are
        // drawn above the centre.
        const float px = r + r * offset.x / (UnitsPerMetre * rangeMetres);
        const float py = r - r * offset.y / (UnitsPerMetre * rangeMetres);
        // A mark touching the last column or row is left out.
        if (px >= 0.0f && px < static_cast<float>(w - 1) && py >= 0.0f && py < static_cast<float>(h - 1))
            Mark(canvas, TruncateToInt(px), TruncateToInt(py), contact.colour);
    }
}

void CPIT_RoundMonitor::Draw()
{
    if (cockpit_->CameraMode() != 0) {
        // Only the follow view of the own ship shows the first scope, darkened
        // into the letterbox view.
        if (cockpit_->CameraMode() == 1 && overlay_ && scenario_->Ship() != nullptr &&
            cockpit_->CameraTarget() == scenario_->Ship()) {
            overlay_->DimRect16(0, 0, overlay_->GetWidth(), overlay_->GetHeight(), 1);
            // The overlay is dimmed and redrawn on every call, with no refresh timing, and its
            // radius is half its width, 32 pixels for a 64-pixel overlay.
            DrawScope(*overlay_, range_, overlay_->GetWidth() / 2, TruncateToInt(range_));
        }
        return;
    }
    // RefreshDue moves the next refresh time forward, so it has to be called only once per Draw.
    if (!RefreshDue())
        return;
    PrepareBackground();
    contentShown_ = 0;
    // Display 2 leaves just the copied background; in display 1 the label is halved with integer
    // division, so 375 becomes 187.
    if (display_ != 2 && !IsDisturbed()) {
        contentShown_ = 1;
        if (display_ == 0)
            DrawScope(*canvas_, range_, radius_, TruncateToInt(range_));
        else
            DrawScope(*canvas_, range_ / 2.0f, radius_, TruncateToInt(range_) / 2);
    }
    Blit();
}

int CPIT_RoundMonitor::HandleCommand(std::int32_t command)
{
    if (cockpit_->CameraMode() != 0)
        return 0;
    switch (command) {
    case 5:
        display_ = 2;
        return 1;
    case 6:
        display_ = 1;
        return 1;
    case 7:
        display_ = 0;
        return 1;
    // The step value names the range just set: step 2 means full, 3 half, 1 quarter. Since the
    // constructor sets step 1 with the full range, the first press sets the full range again, now
    // read afresh from the sonar.
    case 8:
        // Full, half, quarter of the sonar's present range, in turn.
        if (rangeStep_ == 1) {
            rangeStep_ = 2;
            range_ = SonarRange();
        } else if (rangeStep_ == 2) {
            rangeStep_ = 3;
            range_ = SonarRange() * 0.5f;
        } else {
            rangeStep_ = 1;
            range_ = SonarRange() * 0.25f;
        }
        return 1;
    default:
        return 0;
    }
}
