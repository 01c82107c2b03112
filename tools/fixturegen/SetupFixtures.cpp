/*
 * Builds the setup data set in memory: the demo install script is joined into CR LF text, and one
 * procedurally drawn background with one shared colour map is stored twice as an IFF picture, once
 * at 640 x 400 row by row and once at 320 x 200 raw. SetupDataSet is what ties the other functions
 * together, placing each file below the CD directory.
 */
#include "tools/fixturegen/SetupFixtures.h"

#include "tools/fixturegen/IffFixtures.h"

namespace fixturegen {

// Every line gets CR LF after it, the last one too: {"A", "B"} gives "A\r\nB\r\n", six bytes, and
// an empty list gives no bytes.
std::vector<uint8_t> SetupScript(const std::vector<std::string>& lines)
{
    std::vector<uint8_t> bytes;
    for (const std::string& line : lines) {
        bytes.insert(bytes.end(), line.begin(), line.end());
        bytes.push_back('\r');
        bytes.push_back('\n');
    }
    return bytes;
}

std::vector<std::string> SetupDemoScriptLines()
{
    return {
        "// The demo install script: only the flow statements.",
        "IF_EXISTS D:\\INSTALL.SCR          // the script's own CD",
        "    IF_LANGUAGE 1",
        "        GOTO german",
        "    ELSE",
        "        GOTO other",
        "    ENDIF",
        "ENDIF",
        "GOTO broken",
        ":german",
        "IF_NOT_EXISTS C:\\GAME\\NOTHERE.DAT",
        "    GOTO inside",
        "ELSE",
        "    GOTO broken",
        "ENDIF",
        ":other",
        ":broken",
        "THIS LINE WOULD BE FATAL",
        "IF_LANGUAGE 2",
        "    :inside",
        "ENDIF",
        "END",
    };
}

Picture8 SetupBackground(int32_t width, int32_t height)
{
    Picture8 picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.resize(static_cast<size_t>(width) * height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            // The base colour grows with the row and stays in 0..199 because y < height: at height
            // 400, row 200 gets 200 * 200 / 400 = 100.
            uint8_t colour = static_cast<uint8_t>(y * 200 / height);
            // Grid lines are tested first, so every 40th row and column stays 220 even inside the
            // stripe band; the band covers rows height/2 to height/2 + 9 and steps through colours
            // 200..215, changing every 8 pixels.
            if (x % 40 == 0 || y % 40 == 0)
                colour = 220;
            else if (y >= height / 2 && y < height / 2 + 10)
                colour = static_cast<uint8_t>(200 + (x / 8) % 16);
            picture.pixels[static_cast<size_t>(y) * width + x] = colour;
        }
    return picture;
}

std::vector<uint8_t> SetupBackgroundColours()
{
    std::vector<uint8_t> rgb(768, 0);
    // Indices 0..199 are the gradient's colours: blue runs from 40 to 239 and green up to 66.
    for (int i = 0; i < 200; ++i) { // the gradient: dark to light blue
        rgb[i * 3 + 0] = static_cast<uint8_t>(i / 8);
        rgb[i * 3 + 1] = static_cast<uint8_t>(i / 3);
        rgb[i * 3 + 2] = static_cast<uint8_t>(40 + i);
    }
    // Indices 200..215 are the stripe band's colours; 216..219 and 221..255 stay black.
    for (int i = 200; i < 216; ++i) { // the stripes
        rgb[i * 3 + 0] = static_cast<uint8_t>(120 + (i - 200) * 8);
        rgb[i * 3 + 1] = 200;
        rgb[i * 3 + 2] = 80;
    }
    // Index 220 is the grid colour that SetupBackground writes.
    rgb[220 * 3 + 0] = rgb[220 * 3 + 1] = rgb[220 * 3 + 2] = 230; // the grid
    return rgb;
}

DataSet SetupDataSet()
{
    DataSet set;
    // Paths are joined with backslashes below the CD directory, e.g. "d\install.scr".
    const std::string cd = std::string(kSetupCdDirectory) + "\\";
    set.Add(cd + "install.scr", SetupScript(SetupDemoScriptLines()));
    set.Add(cd + "pics\\back.lbm",
            IffPictureFile(SetupBackground(640, 400), SetupBackgroundColours(), IffPacking::RowByRow));
    set.Add(cd + "pics\\small.lbm",
            IffPictureFile(SetupBackground(320, 200), SetupBackgroundColours(), IffPacking::Raw));
    return set;
}

} // namespace fixturegen
