/*
 * Each symbol block fetches its picture from the image library by its type, holds it until it is
 * destroyed, and runs a two-state blink timed by the scenario clock. Show and Hide only switch
 * between hidden and shown. Draw is what advances the blink: it draws the picture in state 1 and
 * swaps states once nextTime_ has passed, so a block that is never drawn keeps its state.
 */
#include "cockpit/hud/HUDSymbolBlock.h"

#include "display/images/Image.h"
#include "display/images/Image_Rle16.h"
#include "display/images/ResourceLibrary.h"
#include "mission/scenario/Scenario.h"

namespace {

// Types other than 0 and 3 fall to the first picture.
const char* PictureOfType(std::int32_t type)
{
    if (type == 0)
        return "cockpit\\hudsym2.img";
    if (type == 3)
        return "cockpit\\hudsym3.img";
    return "cockpit\\hudsym1.img";
}

} // namespace

HUDSymbolBlock::HUDSymbolBlock(std::int32_t type, const SOB_TerrainReference& position, Scenario* scenario)
    : scenario_(scenario), type_(type), position_(position)
{
    resource_ = ImageLibrary().Get(PictureOfType(type));
    picture_ = dynamic_cast<Image*>(resource_);
    nextTime_ = Now();
}

HUDSymbolBlock::~HUDSymbolBlock()
{
    if (resource_ != nullptr)
        ImageLibrary().Release(resource_);
}

float HUDSymbolBlock::Now() const
{
    // Without a scenario the time stays 0, so after Show sets the next time to 0.5 the block stays
    // in state 1 and never blinks.
    return scenario_ != nullptr ? scenario_->Time() : 0.0f;
}

void HUDSymbolBlock::ConvertTo15()
{
    if (auto* rle = dynamic_cast<Image_Rle16*>(picture_))
        rle->ConvertTo15();
}

std::int32_t HUDSymbolBlock::Show()
{
    if (!hidden_)
        return 0;
    hidden_ = 0;
    state_ = 1;
    phaseLength_ = PhaseLength;
    nextTime_ = Now() + PhaseLength;
    return 1;
}

std::int32_t HUDSymbolBlock::Hide()
{
    if (hidden_)
        return 0;
    state_ = 0;
    hidden_ = 1;
    return 1;
}

void HUDSymbolBlock::Draw(Canvas& canvas)
{
    if (hidden_)
        return;
    const float now = Now();
    if (state_ == 1) {
        // Mended: a picture the library could not supply is left out.
        if (picture_ != nullptr)
            picture_->Draw(canvas, position_.refx, position_.refy);
        if (now > nextTime_) {
            state_ = 2;
            nextTime_ = now + phaseLength_;
        }
    } else if (state_ == 2) {
        if (now > nextTime_) {
            state_ = 1;
            nextTime_ = now + phaseLength_;
        }
    }
}
