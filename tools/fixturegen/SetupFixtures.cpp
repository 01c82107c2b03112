#include "tools/fixturegen/SetupFixtures.h"

#include "tools/fixturegen/IffFixtures.h"

namespace fixturegen {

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
            uint8_t colour = static_cast<uint8_t>(y * 200 / height);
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
    for (int i = 0; i < 200; ++i) { // the gradient: dark to light blue
        rgb[i * 3 + 0] = static_cast<uint8_t>(i / 8);
        rgb[i * 3 + 1] = static_cast<uint8_t>(i / 3);
        rgb[i * 3 + 2] = static_cast<uint8_t>(40 + i);
    }
    for (int i = 200; i < 216; ++i) { // the stripes
        rgb[i * 3 + 0] = static_cast<uint8_t>(120 + (i - 200) * 8);
        rgb[i * 3 + 1] = 200;
        rgb[i * 3 + 2] = 80;
    }
    rgb[220 * 3 + 0] = rgb[220 * 3 + 1] = rgb[220 * 3 + 2] = 230; // the grid
    return rgb;
}

DataSet SetupDataSet()
{
    DataSet set;
    const std::string cd = std::string(kSetupCdDirectory) + "\\";
    set.Add(cd + "install.scr", SetupScript(SetupDemoScriptLines()));
    set.Add(cd + "pics\\back.lbm",
            IffPictureFile(SetupBackground(640, 400), SetupBackgroundColours(), IffPacking::RowByRow));
    set.Add(cd + "pics\\small.lbm",
            IffPictureFile(SetupBackground(320, 200), SetupBackgroundColours(), IffPacking::Raw));
    return set;
}

std::vector<std::string> SetupInstallScriptLines()
{
    return {
        "// A small install: the background, a greeting, the drive and the path,",
        "// a question, the files, a DOS command, setup.ini, the read-me.",
        "LOAD_BACKGROUND PICS\\BACK.LBM",
        "MAKEDIR C:\\TEMP",
        "INFO \"Welcome to the installation.\"",
        "SELECT_TARGET_DRIVE 100 cancelled",
        "SELECT_TARGET_PATH GAME",
        "ASSERT \"Copy the files now?\" cancelled",
        "PRINT \"Copying files...\"",
        "INSTALL_DIRS DATA\\*.*",
        "INSTALL SETUP.INI",
        "CD_TARGET",
        "EXECUTE_SILENT echo installed > MARKER.TXT",
        "CD_SOURCE",
        "UPDATE_INI",
        "PRINT",
        "TEXT README.TXT",
        "END",
        ":cancelled",
        "ERROR \"The installation was cancelled.\"",
        "END",
    };
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> SetupInstallTree()
{
    const auto bytes = [](std::size_t n, uint8_t seed) {
        std::vector<uint8_t> b(n);
        for (std::size_t i = 0; i < n; ++i)
            b[i] = static_cast<uint8_t>(seed + i * 7 + i / 251);
        return b;
    };
    return {
        {"GAME.DAT", bytes(70000, 1)},     // more than two copy blocks
        {"EMPTY.TXT", {}},
        {"MAPS\\SEA.MAP", bytes(32768, 2)}, // exactly one block
        {"MAPS\\DEEP\\TRENCH.MAP", bytes(100, 3)},
        {"SOUND\\A.SFX", bytes(5000, 4)},
    };
}

std::string SetupPreparedIni()
{
    return "[SYSTEM]\r\n"
           "VESA=?\r\n"
           "  LANGUAGE=2\r\n"
           "; kept as it stands\r\n"
           "\r\n"
           "[VESA]\r\n"
           "OEM=Old card name\r\n"
           "MEMORY=0\r\n"
           "[GAME]\r\n"
           "NAME=Velmora deep sea\r\n";
}

void AddSetupFileTree(DataSet& set, const std::string& directory, int count, int filesPerDirectory,
                      uint32_t bytesEach)
{
    for (int n = 0; n < count; ++n) {
        std::vector<uint8_t> b(bytesEach + static_cast<uint32_t>(n % 17));
        for (std::size_t i = 0; i < b.size(); ++i)
            b[i] = static_cast<uint8_t>(n * 31 + i);
        set.Add(directory + "\\D" + std::to_string(n / filesPerDirectory) + "\\F" + std::to_string(n) + ".DAT",
                std::move(b));
    }
}

DataSet SetupInstallDataSet()
{
    DataSet set;
    const std::string cd = std::string(kSetupCdDirectory) + "\\";
    set.Add(cd + "INSTALL.SCR", SetupScript(SetupInstallScriptLines()));
    const std::string ini = SetupPreparedIni();
    set.Add(cd + "SETUP.INI", std::vector<uint8_t>(ini.begin(), ini.end()));
    for (auto& [name, bytes] : SetupInstallTree())
        set.Add(cd + "DATA\\" + name, bytes);
    set.Add(cd + "PICS\\BACK.LBM",
            IffPictureFile(SetupBackground(320, 200), SetupBackgroundColours(), IffPacking::RowByRow));
    std::string text;
    for (int i = 1; i <= 45; ++i)
        text += "Line " + std::to_string(i) + " of the read-me, a little longer than the viewer shows\r\n";
    set.Add(cd + "README.TXT", std::vector<uint8_t>(text.begin(), text.end()));
    return set;
}

} // namespace fixturegen
