/*
 * Builds the framed desktop window. The frame pictures, the frame palette and the precomputed
 * title-bar widths live in one shared block. The first live window creates it and the last one
 * destroys it, tracked by an instance count. The constructor sizes the window, draws the frame
 * onto the window's pixels and opens a content canvas inset by the margins. It then adds the drag
 * strips and the exit button. Background calls choose between a colour-0 fill, the window's own
 * picture, or its parent's picture shifted to line up on the screen.
 */
#include "desktop/gui/FramedWindow.h"

#include "desktop/gui/FrameEdge.h"
#include "desktop/gui/WindowCanvas.h"
#include "display/canvas/Canvas.h"
#include "display/canvas/Palette.h"
#include "display/canvas/PixelBuffer.h"
#include "display/images/Image.h"
#include "display/images/Image_Raw.h"
#include "display/images/PcxPicture.h"
#include "display/images/ResourceLibrary.h"
#include "display/windows/PushButton.h"
#include "display/windows/Widget.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

namespace {

// Indexed by the Piece enum, so this order must match the enum's. FramePicture reads
// pictures[piece] directly. Each name is loaded from "desktop\gui\".
constexpr const char* kPieceNames[FramedWindow::PieceCount] = {
    "edgetl.img", "edgetr.img", "edgebl.img", "edgebr.img", "bort1.img", "bort2.img",
    "bort3.img",  "bort4.img",  "bort5.img",  "bort6.img",  "bort7.img", "bort8.img",
    "bort9.img",  "bortw.img",  "borb1.img",  "borl.img",   "borr.img",  "borft.img",
};

// The title-bar layouts, as title-bar piece numbers 1..9 left to right.
struct LayoutPieces {
    int count;
    int pieces[FramedWindow::MaxLayoutPieces];
};
// Each layout's pieces are a sub-multiset of the previous layout's, so widths never grow down the
// list. ChooseLayout's first fit is therefore the widest that fits. Number n means piece TitleBar1
// + n - 1; for example, 5 means TitleBar5.
constexpr LayoutPieces kLayouts[FramedWindow::LayoutCount] = {
    {10, {1, 2, 3, 3, 4, 5, 2, 4, 3, 1}},
    {7, {1, 2, 3, 3, 4, 5, 2}},
    {6, {1, 2, 3, 3, 4, 5}},
    {5, {1, 2, 3, 4, 5}},
    {4, {1, 2, 4, 5}},
    {3, {1, 2, 5}},
    {2, {1, 5}},
    {1, {1}},
};

// The reserved GUI colours of every desktop palette.
constexpr int kLowGuiFirst = 0, kLowGuiCount = 10;
// Entries 0..9 and 246..255, copied by RestoreGuiColours at the same indices.
constexpr int kHighGuiFirst = 246, kHighGuiCount = 10;

// Everything is loaded in the constructor, so a FrameResources either exists complete or not at
// all. widths[l] is the sum of layout l's piece widths, fixed at load time.
struct FrameResources {
    Palette palette;
    std::array<std::unique_ptr<LibraryImage>, FramedWindow::PieceCount> pictures;
    std::array<std::int32_t, FramedWindow::LayoutCount> widths{};

    FrameResources()
    {
        palette.Load(FramedWindow::FramePalette);
        for (int i = 0; i < FramedWindow::PieceCount; ++i)
            pictures[i] = std::make_unique<LibraryImage>((std::string("desktop\\gui\\") + kPieceNames[i]).c_str());
        for (int l = 0; l < FramedWindow::LayoutCount; ++l) {
            std::int32_t width = 0;
            for (int i = 0; i < kLayouts[l].count; ++i)
                if (Image* piece = pictures[FramedWindow::TitleBar1 + kLayouts[l].pieces[i] - 1]->Get())
                    width += piece->Width();
            widths[l] = width;
        }
    }
};

// Exists exactly while g_instances is above 0.
std::unique_ptr<FrameResources> g_resources;
int g_instances = 0;

// The picture's width and height (0 for a missing one) and its drawing.
std::int32_t W(FramedWindow::Piece piece)
{
    // 0 when the resources are not loaded or the piece is missing, so frame arithmetic still runs
    // without pictures.
    const Image* image = FramedWindow::FramePicture(piece);
    return image != nullptr ? image->Width() : 0;
}

std::int32_t H(FramedWindow::Piece piece)
{
    const Image* image = FramedWindow::FramePicture(piece);
    return image != nullptr ? image->Height() : 0;
}

void Put(Canvas& canvas, FramedWindow::Piece piece, std::int32_t x, std::int32_t y)
{
    if (Image* image = FramedWindow::FramePicture(piece))
        image->Draw(canvas, x, y);
}

} // namespace

// --- shared resources ------------------------------------------------------------

int FramedWindow::InstanceCount()
{
    return g_instances;
}

Image* FramedWindow::FramePicture(Piece piece)
{
    // Out-of-range pieces and calls made outside any window's lifetime give null rather than
    // indexing the array.
    if (!g_resources || piece < 0 || piece >= PieceCount)
        return nullptr;
    return g_resources->pictures[piece]->Get();
}

const Palette* FramedWindow::SharedFramePalette()
{
    return g_resources ? &g_resources->palette : nullptr;
}

int FramedWindow::ChooseLayout(std::int32_t space)
{
    // Suppose the widths were 150, 110, 95 and so on, and the space were 100. Layout 0 and layout
    // 1 fail, and layout 2 is returned. Without loaded resources every width is 0, so layout 0 is
    // chosen for any space of at least 0.
    for (int l = 0; l < LayoutCount; ++l)
        if (LayoutWidth(l) <= space)
            return l;
    return -1;
}

std::int32_t FramedWindow::LayoutWidth(int layout)
{
    if (!g_resources || layout < 0 || layout >= LayoutCount)
        return 0;
    return g_resources->widths[layout];
}

int FramedWindow::LayoutPieceCount(int layout)
{
    return (layout >= 0 && layout < LayoutCount) ? kLayouts[layout].count : 0;
}

// Unchecked: layout must be 0..7 and i below LayoutPieceCount(layout).
FramedWindow::Piece FramedWindow::LayoutPiece(int layout, int i)
{
    return static_cast<Piece>(TitleBar1 + kLayouts[layout].pieces[i] - 1);
}

void FramedWindow::RestoreGuiColours(Palette& palette)
{
    const Palette* frame = SharedFramePalette();
    if (frame == nullptr)
        return;
    // Source and destination indices are the same, so only the reserved entries change.
    palette.CopyRange(*frame, kLowGuiFirst, kLowGuiCount, kLowGuiFirst);
    palette.CopyRange(*frame, kHighGuiFirst, kHighGuiCount, kHighGuiFirst);
}

// --- construction ------------------------------------------------------------------

// The window is made at its final size at once: the original made every
// window with the frame's size and, for a window without frame, replaced
// its pixels and visible regions by ones of the content's size straight
// after; what is drawn and shown is the same.
FramedWindow::FramedWindow(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                           std::int32_t value, std::int32_t windowFlags, const char* title, std::int32_t flags)
    : Window(x, y, (flags & NoFrame) ? width : width + FrameLeft + FrameRight,
             (flags & NoFrame) ? height : height + FrameTop + FrameBottom, value, windowFlags),
      frameFlags_(flags)
{
    // Only a non-empty title is stored, so Title() returns "" and DrawFrame skips the plate for
    // both null and empty titles.
    if (title != nullptr && *title != '\0') {
        const std::size_t n = std::strlen(title);
        title_ = std::make_unique<char[]>(n + 1);
        std::memcpy(title_.get(), title, n + 1);
    }
    // Counted once the pictures are loaded: a load that ends the program
    // (a missing picture) leaves no count without pictures behind, and the
    // next window of an in-process run loads them again.
    if (g_instances == 0)
        g_resources = std::make_unique<FrameResources>();
    ++g_instances;

    Canvas& canvas = GetCanvas();
    canvas.SetFont("dpmedium.fnt");
    canvas.SetBackground(Canvas::NoBackground);
    // With NoFrame the margins stay 0. The content canvas then starts at the window's origin and
    // no frame is drawn. For a 200 x 100 content, a framed window is 218 x 124.
    if (!(flags & NoFrame)) {
        left_ = FrameLeft;
        right_ = FrameRight;
        top_ = FrameTop;
        bottom_ = FrameBottom;
        DrawFrame();
    }
    Window::SetPalette(g_resources->palette.Clone());

    // Must come after the margins are set, because WindowCanvas reads Left() and Top() to place
    // itself. (0, 0) is in content coordinates.
    content_ = new WindowCanvas(*this, 0, 0, width, height);
    content_->SetFont("dpmedium.fnt");
    content_->SetBackground(Canvas::NoBackground);

    // The strips are sized from the margins, so this also depends on the margins being set first.
    if (!(flags & NoDragStrips))
        CreateEdges();
    if (!(flags & NoExitButton))
        AddWidget(new PushButton(ExitButton, 0, 0, ExitUpPicture, ExitDownPicture));
    // A new window starts with NoPicture, so Erase fills colour 0 until a background is set.
    backgroundFlags_ = NoPicture;
}

FramedWindow::~FramedWindow()
{
    delete content_;
    content_ = nullptr;
    // Children still attached go with their parent.
    while (next_ != nullptr && next_->parent_ == this) {
        FramedWindow* child = next_;
        RemoveChild(child);
        delete child;
    }
    // Unhooks this window from its parent's chain so that the parent keeps no link to it.
    if (parent_ != nullptr)
        parent_->RemoveChild(this);
    ReleaseBackground();
    // The last window frees the shared block, and the next constructor loads it again.
    if (--g_instances == 0)
        g_resources.reset();
}

const char* FramedWindow::Title() const
{
    return title_ ? title_.get() : "";
}

void FramedWindow::CreateEdges()
{
    const std::int32_t w = Width();
    const std::int32_t h = Height();
    // For a 218 x 124 window: top strip 218 x 15 at (0, 0), bottom strip at y 115 with height 9.
    // The sides are 9 x 100 at x 0 and x 209, starting at y 15.
    AddWidget(new FrameEdge(TopStrip, 0, 0, w, top_));
    AddWidget(new FrameEdge(BottomStrip, 0, h - bottom_, w, bottom_));
    AddWidget(new FrameEdge(LeftStrip, 0, top_, left_, h - top_ - bottom_));
    AddWidget(new FrameEdge(RightStrip, w - right_, top_, right_, h - top_ - bottom_));
}

void FramedWindow::DrawFrame()
{
    Canvas& canvas = GetCanvas();
    const std::int32_t w = Width();
    const std::int32_t h = Height();

    // Sides, from the bottom edge up, twice when one picture is too short.
    const std::int32_t leftY = h - H(BottomEdge) - H(LeftEdge) - 1;
    Put(canvas, LeftEdge, 0, leftY);
    if (H(LeftEdge) < h)
        Put(canvas, LeftEdge, 0, leftY - H(LeftEdge));
    const std::int32_t rightY = h - H(BottomEdge) - H(RightEdge) - 1;
    Put(canvas, RightEdge, w - W(RightEdge), rightY);
    if (H(RightEdge) < h)
        Put(canvas, RightEdge, w - W(RightEdge), rightY - H(RightEdge));

    // Title bar.
    const int layout = ChooseLayout(w - W(EdgeTopLeft) - W(EdgeTopRight));
    Put(canvas, TitleJoint, W(EdgeTopLeft), 0);
    if (layout >= 0) {
        // Centred on the whole window width. For w 218 and a layout width 150, drawing starts at x
        // 34.
        std::int32_t x = (w - LayoutWidth(layout)) / 2;
        for (int i = 0; i < LayoutPieceCount(layout); ++i) {
            const Piece piece = LayoutPiece(layout, i);
            Put(canvas, piece, x, 0);
            x += W(piece);
        }
        // The closing joint overlaps the last piece by one pixel.
        Put(canvas, TitleJoint, x - 1, 0);
    }
    // The corners are drawn after the title bar so that they cover its ends.
    Put(canvas, EdgeTopRight, w - W(EdgeTopRight), 0);
    Put(canvas, EdgeTopLeft, 0, 0);

    // Bottom edge and corners.
    Put(canvas, BottomEdge, W(EdgeBottomLeft), h - H(BottomEdge));
    if (W(BottomEdge) < w)
        Put(canvas, BottomEdge, W(EdgeBottomLeft) + W(BottomEdge), h - H(BottomEdge));
    Put(canvas, EdgeBottomRight, w - W(EdgeBottomRight), h - H(EdgeBottomRight));
    Put(canvas, EdgeBottomLeft, 0, h - H(EdgeBottomLeft));

    // The plate and the text are each centred on the window. For w 218 and a text width of 60, the
    // text starts at x 79, y 1.
    if (title_) {
        Put(canvas, TitlePlate, (w - W(TitlePlate)) / 2, 0);
        const std::int32_t textWidth = canvas.TextWidth(title_.get());
        canvas.SetCursor((w - textWidth) / 2, 1);
        canvas.PrintText(title_.get());
    }
}

// --- children ------------------------------------------------------------------------

void FramedWindow::AddChild(FramedWindow* window)
{
    // Null and the window itself are ignored. The new child's next_ is cleared because it becomes
    // the last link.
    if (window == nullptr || window == this)
        return;
    window->parent_ = this;
    window->next_ = nullptr;
    if (next_ == nullptr) {
        next_ = window;
        return;
    }
    FramedWindow* last = next_;
    while (last->next_ != nullptr)
        last = last->next_;
    last->next_ = window;
}

void FramedWindow::RemoveChild(FramedWindow* window)
{
    // Only this window's own children are removed. The pointer-to-link walk handles the first
    // child and later ones with the same code.
    if (window == nullptr || window->parent_ != this)
        return;
    FramedWindow** link = &next_;
    while (*link != nullptr && *link != window)
        link = &(*link)->next_;
    if (*link == window)
        *link = window->next_;
    // Parent and link are cleared even when the window was not found in the chain.
    window->parent_ = nullptr;
    window->next_ = nullptr;
}

// --- background ---------------------------------------------------------------------

void FramedWindow::ReleaseBackground()
{
    // A library picture goes back through the object the library handed out, while an own picture
    // is deleted. All three fields are reset, so a second call does nothing.
    if (backgroundShared_)
        ImageLibrary().Release(backgroundObject_);
    else
        delete background_;
    background_ = nullptr;
    backgroundObject_ = nullptr;
    backgroundShared_ = 0;
}

void FramedWindow::FreeBackground()
{
    ReleaseBackground();
}

void FramedWindow::SetBackground(const char* name, std::int32_t flags)
{
    backgroundFlags_ = flags;
    // With ParentPicture only the flags change. The current picture stays, and PaintBackground
    // draws the parent's picture instead.
    if (flags & ParentPicture)
        return;
    ReleaseBackground();
    const std::string full = std::string("desktop\\") + (name != nullptr ? name : "");
    backgroundObject_ = ImageLibrary().Get(full.c_str());
    // Null when the library object is not an Image. PaintBackground then draws nothing.
    background_ = dynamic_cast<Image*>(backgroundObject_);
    backgroundShared_ = 1;
}

void FramedWindow::SetBackgroundPcx(const char* fileName, std::int32_t flags)
{
    backgroundFlags_ = flags;
    if (flags & ParentPicture)
        return;
    ReleaseBackground();
    PcxPicture picture;
    // On a failed load no picture is set and the palette is left as it was.
    if (picture.LoadFile(fileName) && picture.GetBuffer() != nullptr) {
        const PixelBuffer& pixels = *picture.GetBuffer();
        background_ = new Image_Raw(pixels, 0, 0, pixels.Width(), pixels.Height(), 0, 0);
        // keep 1 brings back the reserved GUI colours over the PCX palette.
        SetPalette(*picture.GetPalette(), 1);
    }
    backgroundShared_ = 0;
}

void FramedWindow::SetBackgroundImage(const std::uint8_t* pixels, std::int32_t flags)
{
    backgroundFlags_ = flags;
    if (flags & ParentPicture)
        return;
    ReleaseBackground();
    if (pixels != nullptr) {
        // pixels must hold content width x height bytes, one per pixel, row by row.
        const std::int32_t w = content_->GetWidth();
        const std::int32_t h = content_->GetHeight();
        PixelBuffer borrowed(w, h, const_cast<std::uint8_t*>(pixels));
        background_ = new Image_Raw(borrowed, 0, 0, w, h, 0, 0);
    }
    backgroundShared_ = 0;
}

void FramedWindow::SetPalette(const Palette& palette, int keep)
{
    Palette* own = GetPalette();
    // A window without a palette gets a new one, which it is handed to keep.
    if (own == nullptr) {
        own = new Palette;
        Window::SetPalette(own);
    }
    own->CopyFrom(palette);
    if (keep == 1)
        RestoreGuiColours(*own);
}

void FramedWindow::PaintBackground(const Rect* rect)
{
    if (backgroundFlags_ & NoPicture)
        return;
    const std::int32_t cw = content_->GetWidth();
    const std::int32_t ch = content_->GetHeight();
    // The rectangle is clipped to the content. For a 200 x 100 content, (-5, 10)-(50, 400) becomes
    // (0, 10)-(50, 99).
    std::int32_t x1 = 0, y1 = 0, x2 = cw - 1, y2 = ch - 1;
    if (rect != nullptr) {
        x1 = std::max(x1, rect->X1());
        y1 = std::max(y1, rect->Y1());
        x2 = std::min(x2, rect->X2());
        y2 = std::min(y2, rect->Y2());
    }
    // Nothing is drawn when the clipped rectangle is empty.
    if (x1 > x2 || y1 > y2)
        return;
    Image* picture = background_;
    std::int32_t px = 0, py = 0; // the picture's corner in content coordinates
    if (backgroundFlags_ & ParentPicture) {
        if (parent_ == nullptr)
            return;
        picture = parent_->background_;
        // The difference between the two contents' screen origins. With the parent at x 100 and
        // the child at x 150, both with margin 9, px is -50: the picture shifts left 50 pixels and
        // lines up on the screen.
        px = (parent_->X1() + parent_->left_) - (X1() + left_);
        py = (parent_->Y1() + parent_->top_) - (Y1() + top_);
    }
    if (picture == nullptr)
        return;
    // The area canvas covers only the clipped rectangle, offset by the margins into the window
    // pixels. Drawing at px - x1 puts picture column x1 - px at the area's column 0.
    Canvas area(Pixels(), left_ + x1, top_ + y1, x2 - x1 + 1, y2 - y1 + 1);
    picture->Draw(area, px - x1, py - y1);
}

void FramedWindow::Erase()
{
    // The content-sized fill is in content coordinates, like the rectangle in EraseRectangle.
    if (backgroundFlags_ & NoPicture)
        content_->FillRect(0, 0, content_->GetWidth(), content_->GetHeight(), 0);
    else
        PaintBackground(nullptr);
}

void FramedWindow::EraseRectangle(const Rect& rect)
{
    if (backgroundFlags_ & NoPicture)
        content_->FillRect(rect.X1(), rect.Y1(), rect.Width(), rect.Height(), 0);
    else
        PaintBackground(&rect);
}
