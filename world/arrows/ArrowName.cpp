/*
 * Draws a named arrow: a corner picture at a reference point, with a text beside it on one of four
 * sides. The pictures come from the image library in one of three sizes and are held until the
 * size changes or the object is destroyed. ParseDescription fills in the type, point and name.
 * Layout then works out the box and text rectangle from the canvas font, and Draw and
 * DrawIfIntersects paint from them.
 */
#include "world/arrows/ArrowName.h"

#include "base/description/DescriptionReader.h"
#include "base/math/Saturating.h"
#include "display/canvas/Canvas.h"
#include "display/images/Font.h"
#include "display/images/Image.h"
#include "display/images/ResourceLibrary.h"

namespace {

// Indexed by size, then by corner. Draw picks pictures by the Corner values, so the columns must
// keep that enum's order.
constexpr const char* kPictures[3][ArrowName::CornerCount] = {
    {"desktop\\gui\\arrtlsma.img", "desktop\\gui\\arrtrsma.img", "desktop\\gui\\arrblsma.img",
     "desktop\\gui\\arrbrsma.img"},
    {"desktop\\gui\\arrtlmed.img", "desktop\\gui\\arrtrmed.img", "desktop\\gui\\arrblmed.img",
     "desktop\\gui\\arrbrmed.img"},
    {"desktop\\gui\\arrtllar.img", "desktop\\gui\\arrtrlar.img", "desktop\\gui\\arrbllar.img",
     "desktop\\gui\\arrbrlar.img"},
};
constexpr std::int32_t kOffsets[3] = {8, 10, 10};

} // namespace

ArrowName::ArrowName()
{
    SetSize(Medium);
}

ArrowName::~ArrowName()
{
    ReleasePictures();
}

const char* ArrowName::PictureName(std::int32_t size, int corner)
{
    if (size < Small || size > Large)
        size = Medium;
    return kPictures[size][corner];
}

void ArrowName::ReleasePictures()
{
    for (int i = 0; i < CornerCount; ++i) {
        // pictures_ only views the objects Get returned. Both arrays are nulled together, and only
        // objects_ is released.
        if (objects_[i] != nullptr)
            ImageLibrary().Release(objects_[i]);
        objects_[i] = nullptr;
        pictures_[i] = nullptr;
    }
}

void ArrowName::SetSize(std::int32_t size)
{
    if (size < Small || size > Large)
        size = Medium;
    // The pictures of the size held already: releasing and getting them
    // again would give the same objects and the same use counts.
    bool held = size == pictureSize_;
    // A missing picture on any corner makes the size count as not held, so the next call tries all
    // four corners again.
    for (int i = 0; i < CornerCount; ++i)
        held = held && objects_[i] != nullptr;
    if (!held) {
        ReleasePictures();
        for (int i = 0; i < CornerCount; ++i) {
            objects_[i] = ImageLibrary().Get(kPictures[size][i]);
            // A library object that is not an Image gives null here. Draw then skips the picture
            // but still prints the name.
            pictures_[i] = dynamic_cast<Image*>(objects_[i]);
        }
        pictureSize_ = size;
    }
    offsetX_ = offsetY_ = kOffsets[size];
    spacing_ = 1;
}

void ArrowName::Layout()
{
    if (canvas_ == nullptr)
        return;
    const Font* font = canvas_->GetFont();
    // Without a font both sizes are 0, and the box shrinks to w = offsetX_ + 1 and h = offsetY_ -
    // 2.
    const std::int32_t tw = font != nullptr ? font->StringWidth(name_) : 0;
    const std::int32_t th = font != nullptr ? font->GetLineHeight() : 0;
    const std::int32_t x = refx, y = refy;
    const std::int32_t w = tw + offsetX_ + spacing_;
    const std::int32_t h = th / 2 + offsetY_ - 2;
    std::int32_t bx = x, by = y, tx = x, ty = y;
    switch (type_) {
    // Left types put the box left of the point, and top types put it above. The right types start
    // the text after the picture, and the bottom types set the text flush with the box's bottom
    // edge.
    case TopLeft:
        bx = tx = x - w;
        by = ty = y - h;
        break;
    case BottomLeft:
        bx = tx = x - w;
        by = y;
        ty = y + h - th;
        break;
    case TopRight:
        bx = x;
        by = ty = y - h;
        tx = x + offsetX_ + spacing_;
        break;
    case BottomRight:
    default:
        bx = x;
        by = y;
        tx = x + offsetX_ + spacing_;
        ty = y + h - th;
        break;
    }
    box_.MoveTo(bx, by);
    box_.SetSize(w, h);
    textRect_.MoveTo(tx, ty);
    textRect_.SetSize(tw, th);
}

void ArrowName::Draw()
{
    if (canvas_ == nullptr)
        return;
    const std::int32_t x = refx, y = refy;
    Image* picture = nullptr;
    std::int32_t px = x, py = y;
    switch (type_) {
    case TopLeft:
        // Each type draws the opposite corner's picture. Left types shift it left by offsetX_, and
        // top types shift it up by offsetY_.
        picture = pictures_[CornerBottomRight];
        px = x - offsetX_;
        py = y - offsetY_;
        break;
    case BottomLeft:
        picture = pictures_[CornerTopRight];
        px = x - offsetX_;
        break;
    case TopRight:
        picture = pictures_[CornerBottomLeft];
        py = y - offsetY_;
        break;
    case BottomRight:
    default:
        picture = pictures_[CornerTopLeft];
        break;
    }
    if (picture != nullptr)
        picture->Draw(*canvas_, px, py);
    // The text goes where the last Layout put it, so Layout must run after any change of name,
    // point, type or size.
    canvas_->SetCursor(textRect_.X1(), textRect_.Y1());
    canvas_->Print(name_);
}

void ArrowName::DrawIfIntersects(const Rect& rect)
{
    if (box_.Intersects(rect))
        Draw();
}

std::int32_t ArrowName::TypeOf(const TextString& text)
{
    if (text == "TopLeft")
        return TopLeft;
    if (text == "BottomLeft")
        return BottomLeft;
    if (text == "TopRight")
        return TopRight;
    if (text == "BottomRight")
        return BottomRight;
    // Any other text, including a different letter case, gives -1, and ParseType then keeps the
    // current type.
    return -1;
}

void ArrowName::ParseType(DescriptionReader& reader)
{
    const std::int32_t type = TypeOf(reader.GetString("Arrow", "ArrowName::ParseType no arrow type found"));
    if (type >= 0)
        type_ = type;
}

void ArrowName::ParseDestination(DescriptionReader& reader)
{
    // Held within the pixel range (ClampToPixels): the layout adds the
    // text's size to the place, which the original's sums wrapped onto the
    // screen for a place near the 32-bit extremes.
    refx = ClampToPixels(reader.GetInt("X", "ArrowName::ParseDestination no x found"));
    refy = ClampToPixels(reader.GetInt("Y", "ArrowName::ParseDestination no y found"));
}

void ArrowName::ParseName(DescriptionReader& reader)
{
    name_ = reader.GetString("Name", "ArrowName::ParseName no name found");
}

void ArrowName::ParseDescription(DescriptionReader& reader)
{
    // None of these calls runs Layout, so the box and text rectangle keep their old values until
    // it is called.
    ParseType(reader);
    ParseDestination(reader);
    ParseName(reader);
}
