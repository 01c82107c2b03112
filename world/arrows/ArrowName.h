// A text label with a small corner arrow that points at a spot of a
// picture: the room labels of a station map, the person, dock and depot
// labels of a room, a station's label on the area map. The label lies
// diagonally next to its destination point, in one of four corners; its
// text rectangle is the clickable area that screens cover with invisible
// buttons.
//
// An ArrowName is the persistent pair of integers (class tag 2049), whose
// two values are the destination (x, y); it keeps nothing persistent of its
// own. Sizes (pictures from the image library, offsets = the arrow's
// extent):
//   0 small   desktop\gui\arr??sma.img   offset 8
//   1 medium  desktop\gui\arr??med.img   offset 10
//   2 large   desktop\gui\arr??lar.img   offset 10
//
// Layout, with (X, Y) the destination, tw the name's width and th the line
// height of the canvas's font, o the offset and s the spacing 1:
//   W = tw + o + s, H = th / 2 + o - 2; box W x H, text rectangle tw x th;
//   type 0 TopLeft      box (X - W, Y - H)   text (X - W, Y - H)
//        1 BottomLeft   box (X - W, Y)       text (X - W, Y + H - th)
//        2 TopRight     box (X, Y - H)       text (X + o + s, Y - H)
//        3 BottomRight  box (X, Y)           text (X + o + s, Y + H - th)
// The arrow picture is the one of the opposite corner, drawn with its
// corner on the destination.
#pragma once

#include "base/strings/TextString.h"
#include "display/canvas/Rect.h"
#include "engine3d/math/SOB_TerrainReference.h"

#include <array>
#include <cstdint>

class Canvas;
class DescriptionReader;
class Image;
class PersistentObject;

class ArrowName : public SOB_TerrainReference {
public:
    enum ArrowType : std::int32_t { TopLeft = 0, BottomLeft = 1, TopRight = 2, BottomRight = 3 };
    enum Size : std::int32_t { Small = 0, Medium = 1, Large = 2 };
    // The pictures by corner: top left, top right, bottom left, bottom right.
    enum Corner : int { CornerTopLeft, CornerTopRight, CornerBottomLeft, CornerBottomRight, CornerCount };

    // Empty name, destination (0, 0), type 0, the medium pictures.
    ArrowName();
    // Gives the pictures back to the image library.
    ~ArrowName() override;
    ArrowName(const ArrowName&) = delete;
    ArrowName& operator=(const ArrowName&) = delete;

    // Gives the held pictures back, then takes the size's four (sizes 0, 1
    // and 2; any other size takes the medium ones).
    void SetSize(std::int32_t size);

    void SetArrowType(std::int32_t type) { type_ = type; }
    std::int32_t GetArrowType() const { return type_; }
    void SetDestination(std::int32_t x, std::int32_t y)
    {
        refx = x;
        refy = y;
    }
    void SetName(const TextString& name) { name_ = name; }
    TextString GetName() const { return name_; }
    void SetCanvas(Canvas* canvas) { canvas_ = canvas; }
    Canvas* GetCanvas() const { return canvas_; }
    const Rect& GetBox() const { return box_; }
    const Rect& GetTextRect() const { return textRect_; }
    std::int32_t OffsetX() const { return offsetX_; }
    std::int32_t OffsetY() const { return offsetY_; }
    Image* Picture(int corner) const { return pictures_[corner]; }

    // Box and text rectangle from the destination, the name and the
    // canvas's current font (nothing without a canvas).
    void Layout();
    // The arrow picture and the name in the canvas's font and colour.
    void Draw();
    void DrawIfIntersects(const Rect& rect);

    // The keys of the section the reader has selected. A missing key keeps
    // the reader's last value of its kind; an Arrow text other than the four
    // names (compared exactly) keeps the type.
    void ParseType(DescriptionReader& reader);
    void ParseDestination(DescriptionReader& reader);
    void ParseName(DescriptionReader& reader);
    void ParseDescription(DescriptionReader& reader);

    // The type of an Arrow text, -1 for any other text.
    static std::int32_t TypeOf(const TextString& text);
    // The picture's file for the size and corner ("desktop\gui\arrtlmed.img").
    static const char* PictureName(std::int32_t size, int corner);

private:
    void ReleasePictures();

    TextString name_;
    Rect box_;
    Rect textRect_;
    std::int32_t type_ = TopLeft;
    Canvas* canvas_ = nullptr;
    std::int32_t offsetX_ = 10;
    std::int32_t offsetY_ = 10;
    std::int32_t spacing_ = 1;
    std::array<PersistentObject*, CornerCount> objects_{};
    std::array<Image*, CornerCount> pictures_{};
    std::int32_t pictureSize_ = -1; // the size whose pictures objects_ hold
};
