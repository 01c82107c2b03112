// Arbitrary bytes as setup.ini: the reader looks for the keys setup reads
// and a few others, the writer replaces keys, adds them to a section and
// appends a section, and every key written reads back as written. The
// reader must never write past its buffer, the writer never lose the file.
#include "fuzz/FuzzInput.h"
#include "setup/app/SetupState.h"
#include "setup/ini/IniFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Writes the key and reads it back; a key written must read as its value.
void WriteAndCheck(const char* section, const char* key, const char* value)
{
    if (INI_WriteKey(section, key, value) != 1)
        return;
    char back[64];
    if (INI_ReadKey(section, key, back, sizeof back) != 1 || std::strcmp(back, value) != 0)
        std::abort();
}

} // namespace

int FuzzOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzinput::ScratchInput input("SetupIni", data, size, ".ini");
    if (!input)
        return 0;
    std::snprintf(SETUP_State.iniPath, sizeof SETUP_State.iniPath, "%s", input.Path());
    const std::string temporary = std::string(input.Path()).substr(0, std::strlen(input.Path()) - 4) + ".TMP";
    char buffer[8];
    for (const char* key : {"LANGUAGE", "CD_ROM_DRIVE", "VESA", "OEM", ""}) {
        INI_ReadKey("SYSTEM", key, buffer, sizeof buffer);
        INI_ReadKey("VESA", key, buffer, 1);
        INI_GetString("", key);
    }
    WriteAndCheck("SYSTEM", "VESA", "Y");
    WriteAndCheck("SYSTEM", "LANGUAGE", "3");
    WriteAndCheck("VESA", "MEMORY", "2097152");
    WriteAndCheck("NEWSECTION", "KEY", "value");
    INI_WriteKey("VESA", "OEM", std::string(250, 'o').c_str());
    std::remove(temporary.c_str());
    return 0;
}
