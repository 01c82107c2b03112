#include "cockpit/Cockpit.h"

#include "base/description/DescriptionReader.h"
#include "base/files/DirectoryTable.h"
#include "base/files/File.h"
#include "base/math/Saturating.h"
#include "base/memory/MemoryManager.h"
#include "cockpit/ParticleField.h"
#include "cockpit/hud/CPIT_MasterHUD.h"
#include "cockpit/monitors/CPIT_MasterMonitor.h"
#include "cockpit/monitors/CPIT_RoundMonitor.h"
#include "cockpit/monitors/CPIT_SlaveMonitor.h"
#include "cockpit/radar/VoxelRadar.h"
#include "cockpit/radio/CPIT_Radio.h"
#include "cockpit/screens/CPIT_ScreenBriefing.h"
#include "cockpit/screens/CPIT_ScreenHelp.h"
#include "cockpit/screens/CPIT_ScreenRadioLog.h"
#include "display/canvas/Canvas.h"
#include "display/canvas/PixelBuffer.h"
#include "display/canvas/SpanMask.h"
#include "display/canvas/SpanRecordList.h"
#include "display/images/Font.h"
#include "display/images/PcxPicture.h"
#include "display/images/ResourceLibrary.h"
#include "display/vesa/VideoDriver.h"
#include "engine3d/model/ModelNode.h"
#include "engine3d/texture/VECT.h"
#include "engine3d/view/PerspectiveCamera.h"
#include "mission/scenario/Scenario.h"

#include <algorithm>
#include <utility>

namespace {

// The runs of a mask row through which the view is presented: runs of mask
// value 0, merged across gaps below 16 pixels, aligned to 2 pixels.
constexpr std::int32_t MergeGap = 16;
constexpr std::int32_t Alignment = 2;

const char* const kFontNames[3] = {"cpit1ahc.fnt", "cpit1bhc.fnt", "cpit1chc.fnt"};

// The keys of [Front] and [Camera] have no value of their own: one that is
// missing would read as whatever the last read of its type left, another
// key's value (or, with its section missing, a key of the section before,
// which stays current). A description cut short before one of them ends the
// program with the key error naming it. An empty value is the number 0, as
// it always was.
std::int32_t RequiredInt(DescriptionReader& reader, const char* key, const char* message)
{
    reader.RequireKey(key, DescriptionReader::EmptyValue::Allowed);
    return reader.GetInt(key, message);
}

float RequiredFloat(DescriptionReader& reader, const char* key, const char* message)
{
    reader.RequireKey(key, DescriptionReader::EmptyValue::Allowed);
    return static_cast<float>(reader.GetFloat(key, message));
}

} // namespace

Cockpit::MaskSet::MaskSet() = default;
Cockpit::MaskSet::~MaskSet() = default;

Cockpit::Cockpit(std::int32_t variant, std::int32_t viewMode) : variant_(variant), viewMode_(viewMode)
{
    for (int i = 0; i < 3; ++i) {
        fontNames_[i] = kFontNames[i];
        fontObjects_[i] = FontLibrary().Get(kFontNames[i]);
    }
}

Cockpit::~Cockpit()
{
    // In the order the cockpit was always taken down: controls, pictures,
    // masks, camera, panels, the fonts back to their library, the camera
    // node and the letterbox canvas.
    controls_.reset();
    pictureCanvas_.reset();
    pictureBuffer_.reset();
    viewCanvas_.reset();
    cockpitMasks_.code.reset();
    cockpitMasks_.fullLines.reset();
    cockpitMasks_.secondLines.reset();
    letterboxMasks_.code.reset();
    letterboxMasks_.fullLines.reset();
    letterboxMasks_.secondLines.reset();
    camera_.reset();
    particleField_.reset();
    radio_.reset();
    masterMonitor_.reset();
    slaveMonitors_[0].reset();
    slaveMonitors_[1].reset();
    roundMonitors_[0].reset();
    roundMonitors_[1].reset();
    hud_.reset();
    radar_.reset();
    for (PersistentObject*& font : fontObjects_) {
        FontLibrary().Release(font);
        font = nullptr;
    }
    screenRadioLog_.reset();
    screenHelp_.reset();
    screenBriefing_.reset();
    cameraNode_.reset();
    letterboxCanvas_.reset();
}

void Cockpit::SetParticleField(std::unique_ptr<ParticleField> field)
{
    particleField_ = std::move(field);
}

float Cockpit::Now() const
{
    return scenario_ != nullptr ? scenario_->Time() : 0.0f;
}

std::vector<CPIT_Monitor*> Cockpit::Monitors() const
{
    std::vector<CPIT_Monitor*> monitors;
    if (masterMonitor_)
        monitors.push_back(masterMonitor_.get());
    for (const auto& slave : slaveMonitors_)
        if (slave)
            monitors.push_back(slave.get());
    for (const auto& round : roundMonitors_)
        if (round)
            monitors.push_back(round.get());
    return monitors;
}

CPIT_SlaveMonitor* Cockpit::SlaveMonitor(int index) const
{
    return index == 0 || index == 1 ? slaveMonitors_[index].get() : nullptr;
}

CPIT_RoundMonitor* Cockpit::RoundMonitor(int index) const
{
    return index == 0 || index == 1 ? roundMonitors_[index].get() : nullptr;
}

Font* Cockpit::GetFont(int index) const
{
    return index >= 0 && index < 3 ? dynamic_cast<Font*>(fontObjects_[index]) : nullptr;
}

const TextString& Cockpit::FontName(int index) const
{
    return fontNames_[std::clamp(index, 0, 2)];
}

int Cockpit::ParseDescription(const char* fileName)
{
    // The load result is not tested: a description that does not load has
    // no sections, and its first key that must be there names it.
    DescriptionReader reader;
    reader.Load(fileName);

    // 1. [Front]: the pictures' base name and the view rectangle. Mended:
    //    every key must be there (above); without a name the message names
    //    the name's key (the original looked for "vfx\cockpit\.pcx"). The
    //    transparent and small cockpits read no picture: their name may be
    //    missing.
    reader.SelectSection("Front");
    const TextString colour = reader.GetString("GFX_Color", "Cockpit::ParseDescription no gfx color");
    const TextString directory = DirectoryTable::Entry(0) + "cockpit\\";
    maskName_ = directory + colour + ".pcx";
    if (variant_ == 0)
        reader.RequireFileName("GFX_Color", maskName_.CStr());
    const std::int32_t colourMode = RenderContext().colourMode;
    colourName_ = directory + colour + (colourMode == 2 ? ".r16" : colourMode == 1 ? ".r15" : "");
    std::int32_t x = RequiredInt(reader, "VFX_StartX", "Cockpit::ParseDescription no vfx startx");
    std::int32_t y = RequiredInt(reader, "VFX_StartY", "Cockpit::ParseDescription no vfx starty");
    std::int32_t width = RequiredInt(reader, "VFX_Width", "Cockpit::ParseDescription no vfx width");
    std::int32_t height = RequiredInt(reader, "VFX_Height", "Cockpit::ParseDescription no vfx height");
    const std::int32_t leftOffset =
        RequiredInt(reader, "VFX_CameraLeftOffset", "Cockpit::ParseDescription no left offset");
    const std::int32_t rightOffset =
        RequiredInt(reader, "VFX_CameraRightOffset", "Cockpit::ParseDescription no right offset");
    // Mended: the view is cut to the screen and the picture (see the header).
    CutToRange(x, width, PictureWidth);
    CutToRange(y, height, PictureHeight);
    viewRect_.SetTopLeft(x, y);
    viewRect_.SetSize(width, height);
    flightPoint_.refx = RequiredInt(reader, "VFX_FlightX", "Cockpit::ParseDescription no vfx flightx");
    flightPoint_.refy = RequiredInt(reader, "VFX_FlightY", "Cockpit::ParseDescription no vfx flighty");

    // 2. [Camera]: the view's camera and the engine's shared lighting; every
    //    key must be there, as in [Front].
    reader.SelectSection("Camera");
    const float lightBrightness =
        RequiredFloat(reader, "LightBrightness", "Cockpit::ParseDescription no light brightness");
    const float lightPower = RequiredFloat(reader, "LightPower", "Cockpit::ParseDescription no light power");
    const float lightFront = RequiredFloat(reader, "LightFrontPlane", "Cockpit::ParseDescription no light front plane");
    const float lightBack = RequiredFloat(reader, "LightBackPlane", "Cockpit::ParseDescription no light back plane");
    const float viewAngle = RequiredFloat(reader, "ViewAngle", "Cockpit::ParseDescription no view angle");
    const float viewFront = RequiredFloat(reader, "ViewFrontPlane", "Cockpit::ParseDescription no view front plane");
    const float viewBack = RequiredFloat(reader, "ViewBackPlane", "Cockpit::ParseDescription no view back plane");
    const float ambient = RequiredFloat(reader, "AmbientBrightness", "Cockpit::ParseDescription no ambient brightness");
    const float cueing = RequiredFloat(reader, "CueingBackPlane", "Cockpit::ParseDescription no cueing back plane");
    camera_ = std::make_unique<PerspectiveCamera>();
    camera_->nearPlane = viewFront;
    camera_->farPlane = viewBack;
    camera_->depthCue.SetBrightness(lightBrightness);
    camera_->depthCue.SetRange(lightFront, lightBack, lightPower);
    camera_->position.Set(0.0f, 0.0f, 200.0f);
    VECT& vect = RenderContext();
    vect.ambientBrightness = ambient;
    vect.cueingBackPlane = cueing;
    vect.cueingBackPlaneReciprocal = 1.0f / cueing;

    // 3. The mask sets.
    BuildMasks(reader);
    // 4. The picture buffer and the view canvas.
    BuildPicture();
    // 5. The camera on the view.
    SetUpCamera(viewAngle, leftOffset, rightOffset);
    // 6. The span lists bound to the view and its place on the screen.
    BindSpanLists();

    // 7. The cockpit's mask shapes the view; the canvases.
    currentMasks_ = &cockpitMasks_;
    MaskSpanCode::Run(*cockpitMasks_.code, *viewCanvas_->Attachment());
    viewCanvas_->SetFont(kFontNames[0]);
    viewCanvas_->SetBackground(NoBackground);
    pictureCanvas_ = std::make_unique<Canvas>(pictureBuffer_.get(), 0, 0, pictureWidth_, pictureHeight_);
    letterboxCanvas_ = std::make_unique<Canvas>(pictureBuffer_.get(), 0, LetterboxBar, pictureWidth_,
                                                pictureHeight_ - 2 * LetterboxBar);
    letterboxCanvas_->SetFont(kFontNames[0]);
    letterboxCanvas_->SetBackground(NoBackground);
    letterboxCanvas_->SetDecimals(2);

    // 8. The radio: its panel's place and pictures from [RadioMessage].
    radio_ = std::make_unique<CPIT_Radio>(this);
    radio_->ParseDescription(reader);

    // 9. The master monitor.
    masterMonitor_ = std::make_unique<CPIT_MasterMonitor>(this);
    reader.SelectSection("MasterMonitor");
    masterMonitor_->ParseDescription(reader);
    masterMonitor_->SetRefreshInterval(0.1f);
    // The slave monitors (the second only when its section exists) and the
    // round scopes, each at its own pace. Each is stored before it reads its
    // section, so that it knows whether it is the first of its kind.
    const float slaveIntervals[2] = {0.2f, 0.18f};
    for (int i = 0; i < 2; ++i) {
        const TextString section = TextString("SlaveMonitor") + (i == 0 ? "0" : "1");
        if (!reader.SelectSection(section.CStr()) && i == 1)
            break;
        slaveMonitors_[i] = std::make_unique<CPIT_SlaveMonitor>(this);
        slaveMonitors_[i]->ParseDescription(reader);
        slaveMonitors_[i]->SetRefreshInterval(slaveIntervals[i]);
    }
    const float roundIntervals[2] = {0.21f, 0.23f};
    for (int i = 0; i < 2; ++i) {
        roundMonitors_[i] = std::make_unique<CPIT_RoundMonitor>(this);
        reader.SelectSection(i == 0 ? "RoundMonitor0" : "RoundMonitor1");
        roundMonitors_[i]->ParseDescription(reader);
        roundMonitors_[i]->SetRefreshInterval(roundIntervals[i]);
    }

    // 10. The terrain radar in the master monitor's picture.
    reader.SelectSection("VoxelRadar0");
    radar_ = std::make_unique<VoxelRadar>(this);
    radar_->ParseDescription(reader);

    // 11. The full screens: the help screen reads its pages now, the
    //     briefing its mission.
    screenRadioLog_ = std::make_unique<CPIT_ScreenRadioLog>(this);
    screenHelp_ = std::make_unique<CPIT_ScreenHelp>(this);
    screenBriefing_ = std::make_unique<CPIT_ScreenBriefing>(this);

    // 12. The head-up display, from the same description.
    hud_ = std::make_unique<CPIT_MasterHUD>(this);
    hud_->ParseDescription(reader);

    // 13. Controls, the cockpit view, the external camera's node.
    controls_ = std::make_unique<CockpitControls>();
    cameraMode_ = 0;
    cameraNode_ = std::make_unique<ModelNode>(0);

    // 14. The external views' angles and distances.
    orbitHeading_.Set(-1.5707964f);
    orbitPitch_.Set(0.7853982f);
    orbitRoll_.Set(0.0f);
    orbitTargetHeading_.Set(-1.5707964f);
    orbitTargetPitch_.Set(0.7853982f);
    orbitTargetRoll_.Set(0.0f);
    orbitDistance_ = orbitTargetDistance_ = followDistance_ = followTargetDistance_ = 3.0f;

    // 15. The radio's display by variant: the transparent cockpit draws the
    //     panel into its picture, the others put it on the screen (the
    //     small cockpit erasing it with black).
    SetRadioModeOfVariant();

    // 16. The reader goes with this scope.
    return 1;
}

void Cockpit::SetRadioModeOfVariant()
{
    if (!radio_)
        return;
    if (variant_ == 1)
        radio_->SetMode(1, 0, 0);
    else if (variant_ == 2)
        radio_->SetMode(0, 1, 1);
    else
        radio_->SetMode(0, 1, 0);
}

void Cockpit::BuildMaskSet(MaskSet& set, const Canvas& mask)
{
    // Every-row runs, every-second-row runs, then the reset routine.
    set.fullLines = std::make_unique<SpanRecordList>(mask, 0, MergeGap, 1, Alignment);
    set.secondLines = std::make_unique<SpanRecordList>(mask, 0, MergeGap, 2, Alignment);
    const SpanMask shape(mask.GetWidth(), mask.GetHeight());
    set.code = std::make_unique<MaskSpanCode>(shape.Compile(mask));
}

void Cockpit::BuildMasks(DescriptionReader&)
{
    const std::int32_t width = viewRect_.Width();
    const std::int32_t height = viewRect_.Height();
    if (variant_ == 0) {
        // The mask picture seen through the view rectangle. A missing file
        // is the file layer's open error naming it; one that cannot be read
        // or does not cover the view, the size error.
        {
            File probe;
            probe.Open(maskName_.CStr());
            probe.Close();
        }
        PcxPicture pcx;
        if (!pcx.LoadFile(maskName_.CStr()) || pcx.Width() < viewRect_.X1() + width ||
            pcx.Height() < viewRect_.Y1() + height)
            File::FatalUnusable(File::Error::Size, maskName_.CStr());
        const Canvas view(pcx.GetBuffer(), viewRect_.X1(), viewRect_.Y1(), width, height);
        BuildMaskSet(cockpitMasks_, view);
        if (particleField_)
            particleField_->BuildCockpitMask(view);
        // The letterbox: the picture's top and bottom bars covered, the rest
        // open, through the same view rectangle.
        Canvas& whole = *pcx.GetCanvas();
        whole.Clear(0);
        whole.FillRect(0, 0, pcx.Width(), LetterboxBar, 1);
        whole.FillRect(0, pcx.Height() - LetterboxBar, pcx.Width(), LetterboxBar, 1);
        BuildMaskSet(letterboxMasks_, view);
        return;
    }
    // The transparent and small cockpits: a cleared mask of the view's size
    // leaves the whole view open; its bars make the letterbox.
    PixelBuffer buffer(width, height);
    MemoryManager::Fill(buffer.Pixels(), 0, static_cast<std::size_t>(buffer.Width()) * buffer.Height());
    Canvas view(&buffer, 0, 0, width, height);
    BuildMaskSet(cockpitMasks_, view);
    if (particleField_)
        particleField_->BuildCockpitMask(view);
    view.FillRect(0, 0, width, LetterboxBar, 1);
    view.FillRect(0, height - LetterboxBar, width, LetterboxBar, 1);
    BuildMaskSet(letterboxMasks_, view);
}

void Cockpit::BuildPicture()
{
    if (variant_ == 0) {
        pictureWidth_ = PictureWidth;
        pictureHeight_ = PictureHeight;
    } else {
        pictureWidth_ = viewRect_.Width();
        pictureHeight_ = viewRect_.Height();
    }
    pictureBuffer_ = std::make_unique<PixelBuffer>(2 * pictureWidth_, pictureHeight_);
    MemoryManager::Fill(pictureBuffer_->Pixels(), 0,
                        static_cast<std::size_t>(pictureBuffer_->Width()) * pictureBuffer_->Height());
    if (variant_ == 0) {
        viewCanvas_ = std::make_unique<Canvas>(pictureBuffer_.get(), viewRect_.X1(), viewRect_.Y1(),
                                               viewRect_.Width(), viewRect_.Height());
        ReadColourPicture();
    } else {
        // No colour picture: the buffer is the view and stays black.
        viewCanvas_ = std::make_unique<Canvas>(pictureBuffer_.get(), 0, 0, pictureWidth_, pictureHeight_);
    }
}

void Cockpit::ReadColourPicture()
{
    // The raw picture, 640 x 480 16-bit pixels row after row. A missing
    // file is the file layer's open error naming it. Mended: any other size
    // is the fatal size error (see the header).
    File file;
    file.Open(colourName_.CStr());
    const std::int32_t size = File::Size(colourName_.CStr());
    if (size != PictureBytes)
        File::FatalUnusable(File::Error::Size, colourName_.CStr());
    if (!file.ReadBlock(pictureBuffer_->Pixels(), PictureBytes))
        File::FatalUnusable(File::Error::Size, colourName_.CStr());
    file.Close();
}

void Cockpit::SetUpCamera(float viewAngle, std::int32_t leftOffset, std::int32_t rightOffset)
{
    const std::int32_t width = viewCanvas_->GetWidth();
    const std::int32_t height = viewCanvas_->GetHeight();
    camera_->SetViewport(viewCanvas_.get(), width, height);
    // The projection centre is the flight point, not the canvas's centre.
    camera_->centre.Set(static_cast<float>(flightPoint_.refx), 1.0f, static_cast<float>(flightPoint_.refy));
    camera_->SetViewAngle(viewAngle * 3.14159265358979323846f / 180.0f);
    camera_->clipLeft += static_cast<float>(leftOffset);
    camera_->clipRight -= static_cast<float>(rightOffset);
    viewCanvas_->SetAttachment(new SpanMask(width, height));
}

std::uint8_t* Cockpit::ViewOrigin() const
{
    if (!viewCanvas_ || pictureBuffer_->Pixels() == nullptr)
        return nullptr;
    return pictureBuffer_->Pixels() + static_cast<std::ptrdiff_t>(viewCanvas_->GetY()) * pictureBuffer_->Width() +
           2 * static_cast<std::ptrdiff_t>(viewCanvas_->GetX());
}

void Cockpit::BindSpanLists()
{
    // The runs are bound to the view's pixels and to its place on the
    // screen of display mode 7, which fight has set before the cockpit is
    // built (x in bytes of 16-bit pixels).
    const SpanModeInfo mode = VideoDriver::Instance().SpanMode();
    const std::int32_t screenX = 2 * viewRect_.X1();
    const std::int32_t screenY = viewRect_.Y1();
    for (MaskSet* set : {&cockpitMasks_, &letterboxMasks_}) {
        set->fullLines->Bind(ViewOrigin(), pictureBuffer_->Width(), screenX, screenY, 0, mode);
        set->secondLines->Bind(ViewOrigin(), pictureBuffer_->Width(), screenX, screenY, 0, mode);
    }
}
