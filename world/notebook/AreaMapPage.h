// The notebook's map of the current area: a raw picture of the page's size
// (304 x 284 pixels of 16 bits, "gfx\pic\" + "\notebook\" + the area's map
// name + ".r16") drawn on the screen over the page, or, for an area without
// one, three lines of text. A left press on the page or a right click
// closes it.
//
// The picture goes to the screen only, not into the window: whatever
// redraws the window shows the page's background again, as in the
// original.
//
// Mended here: a map file of another size is treated as missing (the
// texts), so that it is never read past its end.
#pragma once

#include <cstdint>
#include <memory>

class FramedWindow;
class Notebook;
class TextString;

class AreaMapPage {
public:
    static constexpr std::int32_t MapWidth = 304, MapHeight = 284;
    static constexpr std::int32_t AreaId = 5;
    static constexpr int TextLines = 32;

    AreaMapPage();
    ~AreaMapPage();
    AreaMapPage(const AreaMapPage&) = delete;
    AreaMapPage& operator=(const AreaMapPage&) = delete;

    // The map file of an area's map name.
    static TextString MapFile(const TextString& mapName);

    void Open(Notebook& notebook);
    // One event and the right-button rule; 0 once the page has closed.
    std::int32_t Step();
    void Close();

    std::int32_t IsOpen() const { return open_; }
    FramedWindow* Window() const { return window_.get(); }

private:
    Notebook* notebook_ = nullptr;
    std::int32_t open_ = 0;
    std::unique_ptr<FramedWindow> window_;
};
