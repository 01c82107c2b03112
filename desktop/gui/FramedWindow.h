// The framed desktop window: every desktop screen is one. A window of the
// engine's window system with a picture frame (corners, edges and a title
// bar laid out from pieces), a content area inside the frame with its own
// canvas, an optional background picture, drag strips along the frame, an
// exit button and a chain of child windows that move with it.
//
// Sizes: width and height name the content; with a frame the window is 18
// pixels wider and 24 higher (margins left 9, right 9, top 15, bottom 9).
// Construction flags: bit 0 no frame (the window is exactly the content),
// bit 1 no exit button, bit 2 no drag strips; other bits are kept and have
// no effect. Background flags: bit 0 no picture, the content is erased with
// colour 0; bit 2 the parent's picture shows through, lined up with the
// parent's content on the screen.
//
// Reserved GUI colours: entries 0..9 and 246..255 of every desktop palette
// are those of the frame palette "gui\border.pal"; a window keeps them when
// it takes a picture's palette, so that frames, buttons and texts keep their
// colours.
//
// The frame pictures, the frame palette and the title-bar layouts are shared
// by all framed windows: the first window loads them, the last one releases
// them.
#pragma once

#include "display/windows/Window.h"

#include <cstdint>
#include <memory>

class Image;
class Palette;
class PersistentObject;
class WindowCanvas;

class FramedWindow : public Window {
public:
    // Construction flags.
    static constexpr std::int32_t NoFrame = 1;
    static constexpr std::int32_t NoExitButton = 2;
    static constexpr std::int32_t NoDragStrips = 4;
    // Background flags.
    static constexpr std::int32_t NoPicture = 1;
    static constexpr std::int32_t ParentPicture = 4;

    // Margins of a framed window.
    static constexpr std::int32_t FrameLeft = 9, FrameRight = 9, FrameTop = 15, FrameBottom = 9;
    // Ids of the frame's widgets: the drag strips left, right, top, bottom and
    // the exit button (screens treat 4 as "close").
    enum FrameWidgetId : std::int32_t { LeftStrip = 0, RightStrip = 1, TopStrip = 2, BottomStrip = 3, ExitButton = 4 };

    static constexpr const char* FramePalette = "gfx\\pal\\gui\\border.pal";
    static constexpr const char* ExitUpPicture = "desktop\\gui\\gdexitu.img";
    static constexpr const char* ExitDownPicture = "desktop\\gui\\gdexitd.img";

    // The frame pictures in the order of the shared table.
    enum Piece : int {
        EdgeTopLeft, EdgeTopRight, EdgeBottomLeft, EdgeBottomRight,
        TitleBar1, TitleBar2, TitleBar3, TitleBar4, TitleBar5, TitleBar6, TitleBar7, TitleBar8, TitleBar9,
        TitlePlate, BottomEdge, LeftEdge, RightEdge, TitleJoint,
        PieceCount
    };
    static constexpr int LayoutCount = 8;
    static constexpr int MaxLayoutPieces = 16;

    // (x, y): the window's screen position; width x height: the content
    // size; value and windowFlags go to the window (bit 0 of windowFlags
    // keeps it behind the others); the title is drawn on the title plate
    // when not empty.
    FramedWindow(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, std::int32_t value,
                 std::int32_t windowFlags, const char* title, std::int32_t flags);
    ~FramedWindow() override;

    // Pictures: the picture "desktop\" + name from the image library; a PCX
    // file whose pixels the window keeps and whose palette becomes the
    // window's (reserved colours kept); given 8-bit pixels of the content's
    // size (palette untouched). Each sets the background flags first and, with
    // bit 2 set, keeps the picture it has.
    void SetBackground(const char* name, std::int32_t flags);
    void SetBackgroundPcx(const char* fileName, std::int32_t flags);
    void SetBackgroundImage(const std::uint8_t* pixels, std::int32_t flags);
    void FreeBackground();

    // Copies the palette into the window's; with keep 1 the reserved GUI
    // colours come back from the frame palette.
    void SetPalette(const Palette& palette, int keep);
    // Copies the reserved GUI colours of the frame palette into the palette.
    static void RestoreGuiColours(Palette& palette);

    // Paints the background picture into the content: the whole content, or
    // the rectangle (content coordinates). Nothing while bit 0 is set.
    void PaintBackground(const Rect* rect = nullptr);
    // Colour 0 with bit 0, else the picture: the whole content or a rectangle.
    void Erase();
    void EraseRectangle(const Rect& rect);

    void DrawFrame();
    void CreateEdges();

    // The chain of children: appended at the end; a child that is removed
    // has no parent and no link any more.
    void AddChild(FramedWindow* window);
    void RemoveChild(FramedWindow* window);
    FramedWindow* Parent() const { return parent_; }
    // The first child of a parent; the next sibling of a child.
    FramedWindow* Next() const { return next_; }

    WindowCanvas& Content() const { return *content_; }
    Image* Background() const { return background_; }
    std::int32_t BackgroundShared() const { return backgroundShared_; }
    std::int32_t BackgroundFlags() const { return backgroundFlags_; }
    void SetBackgroundFlags(std::int32_t flags) { backgroundFlags_ = flags; }
    std::int32_t FrameFlags() const { return frameFlags_; }
    std::int32_t Left() const { return left_; }
    std::int32_t Right() const { return right_; }
    std::int32_t Top() const { return top_; }
    std::int32_t Bottom() const { return bottom_; }
    const char* Title() const;

    // --- the shared frame resources ------------------------------------------
    // Live framed windows (the resources exist while it is above 0).
    static int InstanceCount();
    // The frame picture, null when it is missing or not loaded.
    static Image* FramePicture(Piece piece);
    static const Palette* SharedFramePalette();
    // The title-bar layout that fits into the space: the first of 0..7
    // whose width is at most space, -1 when none does.
    static int ChooseLayout(std::int32_t space);
    static std::int32_t LayoutWidth(int layout);
    static int LayoutPieceCount(int layout);
    // The piece at position i of the layout (TitleBar1 .. TitleBar9).
    static Piece LayoutPiece(int layout, int i);

private:
    void ReleaseBackground();

    FramedWindow* parent_ = nullptr;
    FramedWindow* next_ = nullptr;
    WindowCanvas* content_ = nullptr;
    Image* background_ = nullptr;
    PersistentObject* backgroundObject_ = nullptr; // as the image library gave it
    std::int32_t backgroundShared_ = 0;
    std::int32_t left_ = 0, right_ = 0, top_ = 0, bottom_ = 0;
    std::int32_t frameFlags_ = 0;
    std::int32_t backgroundFlags_ = 0;
    std::unique_ptr<char[]> title_;
};
