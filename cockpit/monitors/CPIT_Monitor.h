// The base of the cockpit's instruments: a rectangular or round area of the
// cockpit picture that redraws itself at its own pace.
//
// On the normal cockpit a monitor draws into a picture of its own, which
// starts every redraw as a copy of the cockpit picture under it
// (PrepareBackground) and is put on the screen by Blit; on the transparent
// and small cockpits its canvas lies directly on the cockpit's buffer (the
// 3D view) and reaches the screen with the view.
//
// Mended: a monitor rectangle reaching past the cockpit picture copied and
// drew outside it; the rectangle is cut to the picture.
#pragma once

#include "display/canvas/Rect.h"
#include "engine3d/math/SOB_TerrainReference.h"

#include <cstdint>
#include <memory>

class Canvas;
class Cockpit;
class DescriptionReader;
class PixelBuffer;
class Scenario;

class CPIT_Monitor {
public:
    enum Kind : std::int32_t { KindMaster = 0, KindSlave = 1, KindRound = 2 };

    explicit CPIT_Monitor(Cockpit* cockpit);
    virtual ~CPIT_Monitor();
    CPIT_Monitor(const CPIT_Monitor&) = delete;
    CPIT_Monitor& operator=(const CPIT_Monitor&) = delete;

    // The monitor's place from the section selected last (Type, which must
    // be there; X1, Y1, Radius or X1, Y1, Width, Height, read without tests)
    // and its pictures.
    virtual int ParseDescription(DescriptionReader& reader);
    // The background of a redraw: the cockpit's own look of the area.
    virtual void PrepareBackground();
    // Puts the monitor picture on the screen (normal cockpit only).
    virtual void Blit();
    virtual void Draw() = 0;
    // Nonzero when the command is taken.
    virtual int HandleCommand(std::int32_t command) = 0;

    // True when rand()/32768 exceeds the picture probability: a damaged
    // monitor skips the content of some redraws and flickers.
    int IsDisturbed() const;

    void SetRefreshInterval(float seconds) { refreshInterval_ = seconds; }
    float RefreshInterval() const { return refreshInterval_; }
    void SetPictureProbability(float p) { pictureProbability_ = p; }
    float PictureProbability() const { return pictureProbability_; }
    const Rect& Area() const { return rect_; }
    std::int32_t Page() const { return page_; }
    std::int32_t MonitorKind() const { return kind_; }
    std::int32_t Round() const { return round_; }
    const SOB_TerrainReference& Centre() const { return centre_; }
    std::int32_t Radius() const { return radius_; }
    Canvas* MonitorCanvas() const { return canvas_.get(); }

    // A 16-bit pixel of a canvas, when it lies inside it.
    static void PutPixel16(Canvas& canvas, std::int32_t x, std::int32_t y, std::int32_t colour);

protected:
    // The normal cockpit draws into its own pictures; the others directly.
    bool NormalCockpit() const;
    // Whether a redraw is due: on the normal cockpit once the scenario's
    // time reaches the next refresh time, which then moves on by the
    // refresh interval; the transparent and small cockpits every frame.
    bool RefreshDue();

    Cockpit* cockpit_;
    Scenario* scenario_;
    Rect rect_;
    SOB_TerrainReference centre_;
    std::int32_t radius_ = 0;
    std::unique_ptr<PixelBuffer> picture_;
    std::unique_ptr<Canvas> canvas_;
    std::unique_ptr<Canvas> cockpitArea_;
    Rect secondRect_;
    std::int32_t page_ = 0;
    std::int32_t kind_ = KindMaster;
    std::int32_t round_ = 0;
    float pictureProbability_ = 1.0f;
    float nextRefresh_ = 0.0f;
    float refreshInterval_ = 0.1f;
};
