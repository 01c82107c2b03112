#include "desktop/options/OptionsFile.h"

#include "base/files/SafeFileWriter.h"
#include "base/sound/SoundSystem.h"
#include "platform/files/Console.h"
#include "platform/sound/SoundKit.h"

// The original created the file in text mode and wrote it with no check; a
// file that could not be created was simply not written. Here the new text
// goes into a temporary file that replaces the old one only when it was
// written whole, so a failure at the end of the program keeps the old
// options, and the console says so (the program goes on ending).
int WriteOptionsFile(const char* fileName, const std::string& text)
{
    SafeFileWriter out(fileName, SafeFileWriter::Text);
    if (out.Begin() && out.WriteText(text) && out.Commit())
        return 1;
    platform::Console::Print("FILE CREATE ERROR: %s ERRNO: %d\n", fileName, out.Error());
    return 0;
}

void SetDesktopMasterVolume(std::int32_t volume)
{
    if (SoundSystem::Exists())
        AIL_set_digital_master_volume(SoundSystem::Instance().Driver(), volume);
}
