#include "cockpit/hud/ArmourHitIcon.h"

#include "display/images/ResourceLibrary.h"
#include "display/images/RunLengthImage.h"
#include "mission/objects/Shield.h"
#include "mission/scenario/Scenario.h"
#include "ship/player/SOB_Player.h"

namespace {

const char* PictureOfType(std::int32_t type)
{
    return type == 2 || type == 3 ? "cockpit\\armico2.img" : "cockpit\\armico1.img";
}

} // namespace

ArmourHitIcon::ArmourHitIcon(Scenario* scenario, std::int32_t type, std::int32_t zone)
    : scenario_(scenario), type_(type), zone_(zone)
{
    resource_ = ImageLibrary().Get(PictureOfType(type));
    picture_ = dynamic_cast<Image_Shape16*>(resource_);
}

ArmourHitIcon::~ArmourHitIcon()
{
    if (resource_ != nullptr)
        ImageLibrary().Release(resource_);
}

float ArmourHitIcon::Now() const
{
    return scenario_ != nullptr ? scenario_->Time() : 0.0f;
}

std::int32_t ArmourHitIcon::ZoneChange() const
{
    const SOB_Player* ship = scenario_ != nullptr ? scenario_->Ship() : nullptr;
    // A zone the ship lacks reads as its zone 0 (the ship's own rule).
    return ship != nullptr ? ship->Zone(zone_).change : 0;
}

void ArmourHitIcon::Draw(Canvas& canvas, std::int32_t x, std::int32_t y)
{
    const float now = Now();
    switch (state_) {
    case Steady:
        if (ZoneChange() != 0) {
            state_ = Hidden;
            blinkCount_ = Blinks;
            nextTime_ = now + PhaseLength;
        }
        break;
    case Shown:
        if (now > nextTime_) {
            --blinkCount_;
            if (blinkCount_ == 0) {
                state_ = Steady;
            } else {
                state_ = Hidden;
                nextTime_ = now + PhaseLength;
            }
        }
        break;
    case Hidden:
        if (now > nextTime_) {
            state_ = Shown;
            nextTime_ = now + PhaseLength;
        }
        break;
    default:
        break;
    }
    if (state_ == Hidden)
        return;
    // Mended: a picture the library could not supply, or one that is not a
    // one-colour shape (whose lines the shape's drawing would misread), is
    // left out.
    if (picture_ != nullptr)
        picture_->DrawInColour(canvas, x, y, Colour);
}
