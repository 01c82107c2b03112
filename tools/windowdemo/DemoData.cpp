/*
 * Builds the window demo's resources in memory without writing anything. One table of 5 x 7 glyph
 * rows serves twice: it becomes a shape-font file, and Picture::Text draws from it into pixels.
 * Button, title bar and arrow pictures are drawn with Picture's Fill and Text and wrapped as raw
 * image files. PaletteRgb sets RGB values for the Colour indices and leaves every other entry
 * black. DemoDataSet gathers all files under DOS-style paths into one DataSet, and the caller
 * writes that set out.
 */
#include "tools/windowdemo/DemoData.h"

#include "tools/fixturegen/DisplayFixtures.h"
#include "tools/fixturegen/LeWriter.h"

#include <array>
#include <cctype>
#include <map>

namespace windowdemo {

namespace {

using Rows = std::array<std::uint8_t, 7>; // bit 4 is the left column

// The map is built on the first call and then shared. Its keys are upper-case letters, digits and
// some punctuation, and each row uses its low five bits as columns.
const std::map<char, Rows>& Glyphs()
{
    static const std::map<char, Rows> glyphs = {
        {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
        {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
        {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
        {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
        {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
        {'A', {0x0E, 0x11, 0x11, 0x11, 0x1F, 0x11, 0x11}}, {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
        {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {'D', {0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C}},
        {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}}, {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
        {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}}, {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
        {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
        {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}}, {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
        {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}}, {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
        {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
        {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}}, {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
        {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
        {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
        {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}}, {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
        {'Y', {0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04}}, {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
        {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}}, {',', {0x00, 0x00, 0x00, 0x00, 0x0C, 0x04, 0x08}},
        {':', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}}, {'!', {0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04}},
        {'?', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x00, 0x04}}, {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}},
        {'+', {0x00, 0x04, 0x04, 0x1F, 0x04, 0x04, 0x00}}, {'=', {0x00, 0x00, 0x1F, 0x00, 0x1F, 0x00, 0x00}},
        {'(', {0x02, 0x04, 0x08, 0x08, 0x08, 0x04, 0x02}}, {')', {0x08, 0x04, 0x02, 0x02, 0x02, 0x04, 0x08}},
        {'/', {0x00, 0x01, 0x02, 0x04, 0x08, 0x10, 0x00}}, {'_', {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x1F}},
        {'\'', {0x04, 0x04, 0x08, 0x00, 0x00, 0x00, 0x00}},
    };
    return glyphs;
}

// The rows of a character (lower case drawn as upper case; unknown ones blank).
Rows GlyphRows(char c)
{
    const auto& glyphs = Glyphs();
    // The char is cast to unsigned char before toupper, because a negative char value is undefined
    // there. A lower-case letter therefore finds its upper-case entry.
    const auto it = glyphs.find(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    // A character with no entry, space included, gets all-zero rows. It draws nothing but still
    // takes its place in the text.
    return it != glyphs.end() ? it->second : Rows{};
}

// The shape font of the printable ASCII codes 32..126.
fixturegen::LeWriter FontFile()
{
    using namespace fixturegen;
    constexpr int First = 32, Count = 95;
    LeWriter w;
    // The header holds the tag, the first code, the count and the cell width and height. One image
    // record per code follows, in code order.
    w.U16(TagFontShape).I32(First).I32(Count).I32(GlyphWidth).I32(GlyphHeight);
    for (int c = First; c < First + Count; ++c) {
        // Each 6 x 9 cell starts at colour 0. The glyph is placed one row down, so the top row,
        // the last two rows and the sixth column stay empty.
        Picture8 glyph{GlyphWidth, GlyphHeight, std::vector<uint8_t>(GlyphWidth * GlyphHeight, 0)};
        const Rows rows = GlyphRows(static_cast<char>(c));
        // 0x10 >> x tests bit 4 for column 0 down to bit 0 for column 4. For example, row 0x11
        // sets columns 0 and 4.
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 5; ++x)
                if (rows[y] & (0x10 >> x))
                    glyph.pixels[static_cast<size_t>(y + 1) * GlyphWidth + x] = 1;
        // Each glyph is written as an image record with offset 0, 0. The records follow one
        // another with nothing between them.
        w.Bytes(ImageRecord(glyph.width, glyph.height, 0, 0, RunLengthData(glyph, 0)).Data());
    }
    return w;
}

fixturegen::LeWriter RawImage(const Picture& p)
{
    // The picture's bytes go into a raw image file unchanged, with offset 0, 0.
    return fixturegen::ImageFile(fixturegen::TagImageRaw, p.width, p.height, 0, 0, p.pixels);
}

Picture Blank(int w, int h, std::uint8_t colour)
{
    // Every pixel gets one colour. The size is computed in size_t so that w * h is not an int
    // product.
    return Picture{w, h, std::vector<std::uint8_t>(static_cast<size_t>(w) * h, colour)};
}

// A raised (up) or sunk (down) button with a centred label.
Picture Button(const std::string& label, int w, int h, bool down)
{
    Picture p = Blank(w, h, down ? ButtonDown : ButtonUp);
    const std::uint8_t topLeft = down ? Shadow : Light;
    const std::uint8_t bottomRight = down ? Light : Shadow;
    // Top and left edges are drawn first. The bottom and right fills then overwrite the top-right
    // and bottom-left corners with bottomRight.
    p.Fill(0, 0, w, 1, topLeft);
    p.Fill(0, 0, 1, h, topLeft);
    p.Fill(0, h - 1, w, 1, bottomRight);
    p.Fill(w - 1, 0, 1, h, bottomRight);
    // For "COUNT" in 64 pixels the label starts at (64 - 5 * 6) / 2 = 17, and a pressed button
    // moves it one pixel right. A label wider than the button gives a negative start, which Fill
    // clips.
    const int tx = (w - GlyphWidth * static_cast<int>(label.size())) / 2 + (down ? 1 : 0);
    // For the 18-line buttons this is (18 - 9) / 2 = 4, plus 1 when the button is down.
    const int ty = (h - GlyphHeight) / 2 + (down ? 1 : 0);
    p.Text(tx, ty, label, down ? White : Black);
    return p;
}

Picture Bar(const std::string& title, int w, bool grabbed)
{
    Picture p = Blank(w, 12, grabbed ? TitleGrabbed : Title);
    p.Text(4, 1, title, White);
    return p;
}

// An arrow 10 x 16: white with a black outline; 0 is transparent.
Picture Arrow()
{
    static const char* rows[] = {
        "B.........", "BB........", "BWB.......", "BWWB......", "BWWWB.....", "BWWWWB....",
        "BWWWWWB...", "BWWWWWWB..", "BWWWWWWWB.", "BWWWWWBBBB", "BWWBWWB...", "BWB.BWWB..",
        "BB..BWWB..", "B....BWWB.", ".....BWWB.", "......BB..",
    };
    // The picture starts all 0, the value the arrow leaves for transparent pixels.
    Picture p = Blank(10, 16, 0);
    // 'B' is drawn in Shadow rather than Black, because index 0 is the transparent value here. 'W'
    // is drawn in White, and any other character leaves 0.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 10; ++x)
            p.pixels[static_cast<size_t>(y) * 10 + x] = rows[y][x] == 'B' ? Shadow : rows[y][x] == 'W' ? White : 0;
    return p;
}

} // namespace

void Picture::Fill(int x, int y, int w, int h, std::uint8_t colour)
{
    // Each pixel is clipped on its own, so rectangles may reach past the edges or start at
    // negative coordinates. A zero or negative w or h draws nothing.
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            if (i >= 0 && i < width && j >= 0 && j < height)
                pixels[static_cast<size_t>(j) * width + i] = colour;
}

void Picture::Text(int x, int y, const std::string& text, std::uint8_t colour)
{
    // Characters are placed GlyphWidth apart. Each set bit becomes a one-pixel Fill, so clipping
    // also applies to text, and y + 1 skips the same top gap row as the font.
    for (size_t k = 0; k < text.size(); ++k) {
        const Rows rows = GlyphRows(text[k]);
        for (int r = 0; r < 7; ++r)
            for (int c = 0; c < 5; ++c)
                if (rows[r] & (0x10 >> c))
                    Fill(x + static_cast<int>(k) * GlyphWidth + c, y + 1 + r, 1, 1, colour);
    }
}

std::vector<std::uint8_t> PaletteRgb()
{
    // The palette has 256 entries of three bytes. Entries that are not set below stay 0, 0, 0.
    std::vector<std::uint8_t> rgb(768, 0);
    auto set = [&rgb](int i, int r, int g, int b) {
        rgb[3 * i] = static_cast<std::uint8_t>(r);
        rgb[3 * i + 1] = static_cast<std::uint8_t>(g);
        rgb[3 * i + 2] = static_cast<std::uint8_t>(b);
    };
    set(Black, 0, 0, 0);
    set(White, 255, 255, 255);
    set(Yellow, 255, 220, 0);
    set(Sea, 16, 48, 88);
    set(Body, 168, 176, 184);
    set(ButtonUp, 200, 208, 216);
    set(ButtonDown, 112, 120, 136);
    set(Title, 24, 72, 160);
    set(TitleGrabbed, 64, 128, 224);
    set(Shadow, 24, 24, 32);
    set(Light, 248, 248, 255);
    set(Grid, 24, 64, 112);
    return rgb;
}

fixturegen::DataSet DemoDataSet()
{
    fixturegen::DataSet set;
    // Copies the writer's finished bytes into the set under the DOS path.
    const auto add = [&set](const std::string& dosPath, const fixturegen::LeWriter& writer) {
        set.Add(dosPath, writer.Data());
    };
    const std::string fnt = "gfx\\fnt\\";
    const std::string img = "gfx\\img\\";
    add(fnt + FontName, FontFile());
    // The same font bytes are stored under a second name, so canvases that ask for std1.fnt get
    // the demo glyphs.
    add(fnt + "std1.fnt", FontFile());
    struct Label {
        const char* name;
        const char* text;
        int width;
    };
    // All nine buttons are 64 pixels wide and 18 high. Each one gives an _up image and a pressed
    // _dn image.
    const Label buttons[] = {
        {"count", "COUNT", 64}, {"repeat", "REPEAT", 64}, {"sound", "SOUND", 64}, {"top", "TOP", 64},
        {"quit", "QUIT", 64},   {"one", "ONE", 64},       {"two", "TWO", 64},     {"three", "THREE", 64},
        {"apply", "APPLY", 64},
    };
    for (const Label& b : buttons) {
        add(img + b.name + "_up.img", RawImage(Button(b.text, b.width, 18, false)));
        add(img + b.name + "_dn.img", RawImage(Button(b.text, b.width, 18, true)));
    }
    // Each bar has a normal image and a grabbed image, which differ only in their background
    // colour.
    add(img + "controls_bar.img", RawImage(Bar("CONTROLS", 240, false)));
    add(img + "controls_grab.img", RawImage(Bar("CONTROLS", 240, true)));
    add(img + "notes_bar.img", RawImage(Bar("NOTES", 260, false)));
    add(img + "notes_grab.img", RawImage(Bar("NOTES", 260, true)));
    add(img + "arrow.img", RawImage(Arrow()));
    return set;
}

} // namespace windowdemo
