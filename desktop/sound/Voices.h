// The desktop's calls on single voices of the sound system: the end of the
// sample playing on a voice and its playing volume. Both do nothing while
// sound is off.
#pragma once

#include <cstdint>

void EndVoice(int voice);
void SetVoiceVolume(int voice, std::int32_t volume);
