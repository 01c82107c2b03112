#include "cockpit/monitors/CPIT_Monitor.h"

#include "base/description/DescriptionReader.h"
#include "base/math/Saturating.h"
#include "base/memory/MemoryManager.h"
#include "cockpit/Cockpit.h"
#include "cockpit/hud/CPIT_MasterHUD.h"
#include "display/canvas/Canvas.h"
#include "display/canvas/PixelBuffer.h"
#include "display/vesa/VideoDriver.h"
#include "engine3d/math/Random.h"
#include "mission/scenario/Scenario.h"

#include <algorithm>

CPIT_Monitor::CPIT_Monitor(Cockpit* cockpit) : cockpit_(cockpit), scenario_(cockpit->GetScenario()) {}

CPIT_Monitor::~CPIT_Monitor() = default;

bool CPIT_Monitor::NormalCockpit() const
{
    return cockpit_->Variant() == 0;
}

bool CPIT_Monitor::RefreshDue()
{
    if (!NormalCockpit())
        return true;
    const float now = scenario_->Time();
    if (now < nextRefresh_)
        return false;
    nextRefresh_ = now + refreshInterval_;
    return true;
}

void CPIT_Monitor::PutPixel16(Canvas& canvas, std::int32_t x, std::int32_t y, std::int32_t colour)
{
    PixelBuffer* buffer = canvas.Buffer();
    if (buffer == nullptr || buffer->Pixels() == nullptr || x < 0 || y < 0 || x >= canvas.GetWidth() ||
        y >= canvas.GetHeight())
        return;
    std::uint8_t* p = buffer->Pixels() + static_cast<std::ptrdiff_t>(canvas.GetY() + y) * buffer->Width() +
                      2 * static_cast<std::ptrdiff_t>(canvas.GetX() + x);
    p[0] = static_cast<std::uint8_t>(colour & 0xFF);
    p[1] = static_cast<std::uint8_t>((colour >> 8) & 0xFF);
}

int CPIT_Monitor::ParseDescription(DescriptionReader& reader)
{
    // The Type picks the monitor's kind, and with it the keys of its place.
    // Mended: it must be in the monitor's own section. Without it (a section
    // missing, which leaves the one before current, or cut short before its
    // Type) the kind and the place were those of the monitor read before;
    // the key error names the description, the section and the key. Any
    // value is a kind ("round", anything else rectangular), the empty one
    // too.
    reader.RequireKey("Type", DescriptionReader::EmptyValue::Allowed);
    const TextString type = reader.GetString("Type", "CPIT_Monitor::ParseDescription no type");
    // Places and sizes held within the pixel range (ClampToPixels), so that
    // the corners and the cut below stay inside 32 bits (the original's
    // sums wrapped for values near the 32-bit extremes).
    std::int32_t x, y, width, height;
    if (type == "round") {
        centre_.refx = ClampToPixels(reader.GetInt("X1", "CPIT_Monitor::ParseDescription no x1"));
        centre_.refy = ClampToPixels(reader.GetInt("Y1", "CPIT_Monitor::ParseDescription no y1"));
        radius_ = ClampToPixels(reader.GetInt("Radius", "CPIT_Monitor::ParseDescription no radius"));
        x = centre_.refx - radius_;
        y = centre_.refy - radius_;
        width = height = 2 * radius_;
        round_ = 1;
    } else {
        x = ClampToPixels(reader.GetInt("X1", "CPIT_Monitor::ParseDescription no x1"));
        y = ClampToPixels(reader.GetInt("Y1", "CPIT_Monitor::ParseDescription no y1"));
        width = ClampToPixels(reader.GetInt("Width", "CPIT_Monitor::ParseDescription no width"));
        height = ClampToPixels(reader.GetInt("Height", "CPIT_Monitor::ParseDescription no height"));
        round_ = 0;
    }
    // Mended: cut to the cockpit picture.
    const std::int32_t pictureWidth = cockpit_->PictureWidthPixels();
    const std::int32_t pictureHeight = cockpit_->PictureHeightPixels();
    const std::int32_t x2 = std::clamp<std::int32_t>(x + std::max<std::int32_t>(width, 0), 0, pictureWidth);
    const std::int32_t y2 = std::clamp<std::int32_t>(y + std::max<std::int32_t>(height, 0), 0, pictureHeight);
    x = std::clamp<std::int32_t>(x, 0, pictureWidth);
    y = std::clamp<std::int32_t>(y, 0, pictureHeight);
    width = std::max<std::int32_t>(x2 - x, 0);
    height = std::max<std::int32_t>(y2 - y, 0);
    rect_.SetTopLeft(x, y);
    rect_.SetSize(width, height);

    if (NormalCockpit()) {
        picture_ = std::make_unique<PixelBuffer>(2 * width, height);
        canvas_ = std::make_unique<Canvas>(picture_.get(), 0, 0, width, height);
        cockpitArea_ = std::make_unique<Canvas>(cockpit_->Picture(), x, y, width, height);
    } else {
        // The rectangle is in view coordinates: the buffer is the view.
        canvas_ = std::make_unique<Canvas>(cockpit_->Picture(), x, y, width, height);
    }
    canvas_->SetFont(cockpit_->FontName(0).CStr());
    canvas_->SetBackground(Cockpit::NoBackground);
    page_ = 0;
    return 1;
}

void CPIT_Monitor::PrepareBackground()
{
    const std::int32_t width = rect_.Width();
    const std::int32_t height = rect_.Height();
    if (NormalCockpit()) {
        const PixelBuffer& from = *cockpit_->Picture();
        if (picture_->Pixels() == nullptr || from.Pixels() == nullptr)
            return;
        const std::uint8_t* source =
            from.Pixels() + static_cast<std::ptrdiff_t>(rect_.Y1()) * from.Width() + 2 * rect_.X1();
        MemoryManager::CopyRect(source, picture_->Pixels(), 2 * static_cast<std::size_t>(width),
                                static_cast<std::size_t>(height), from.Width() - 2 * width, 0);
        return;
    }
    // Transparent and small cockpits: the head-up display's frame corners,
    // then the scene shows through at half brightness.
    if (const CPIT_MasterHUD* hud = cockpit_->HUD())
        hud->DrawCorners(*canvas_, width, height);
    canvas_->DimRect16(0, 0, width, height, 1);
}

void CPIT_Monitor::Blit()
{
    if (NormalCockpit())
        VideoDriver::Instance().Present16(*canvas_, 0, 0, rect_.Width(), rect_.Height(), rect_.X1(), rect_.Y1());
}

int CPIT_Monitor::IsDisturbed() const
{
    return static_cast<float>(Rand()) / 32768.0f > pictureProbability_ ? 1 : 0;
}
