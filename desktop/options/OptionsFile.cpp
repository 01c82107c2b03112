#include "desktop/options/OptionsFile.h"

#include "base/files/File.h"

#include <cerrno>

int WriteOptionsFile(const char* fileName, const std::string& text)
{
    std::string dos;
    for (const char c : text) {
        if (c == '\n')
            dos += '\r';
        dos += c;
    }
    File file;
    file.Create(fileName);
    const int ok = file.WriteBlock(dos.data(), dos.size());
    return file.Close() && ok;
}

void SetDesktopMasterVolume(std::int32_t)
{
}
