#include "desktop/options/OptionsFile.h"

#include "base/files/File.h"
#include "base/files/SafeFileWriter.h"
#include "base/sound/SoundSystem.h"
#include "platform/sound/SoundKit.h"

// The original created the file in text mode and wrote it with no check; a
// file that could not be created was simply not written. Here the new text
// goes into a temporary file that replaces the old one only when it was
// written whole, so a failure at the end of the program keeps the old
// options. The program goes on ending (the other options file is still
// written) with the fatal create error's message, held in its window as
// every fatal message is (on the console alone it went with the window).
int WriteOptionsFile(const char* fileName, const std::string& text)
{
    SafeFileWriter out(fileName, SafeFileWriter::Text);
    if (out.Begin() && out.WriteText(text) && out.Commit())
        return 1;
    File::FatalMessage(File::Error::Create, fileName, out.Error());
    return 0;
}

void SetDesktopMasterVolume(std::int32_t volume)
{
    if (SoundSystem::Exists())
        AIL_set_digital_master_volume(SoundSystem::Instance().Driver(), volume);
}
