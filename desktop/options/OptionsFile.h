// Where the desktop's settings meet the engine: writing an options file in
// one safe step, and the sound kit's master volume.
#pragma once

#include <cstdint>
#include <string>

// Writes the text (lines ended by "\n", written with DOS line ends) as the
// file in the current directory: 1; 0 when it could not be written, and then
// the old file stays whole and the fatal create error's message naming the
// file is begun (File::FatalMessage); the program's end holds it.
int WriteOptionsFile(const char* fileName, const std::string& text);

// Sets the sound kit's digital master volume (0..127) of the running driver.
void SetDesktopMasterVolume(std::int32_t volume);
