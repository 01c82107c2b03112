// The desktop's twelve sound effects, played by number on the effect voices
// 3..7 (voices 0..2 belong to the station, room and notebook sounds).
//
// The samples are one shared set: the first user loads them, the last one
// frees them. Every screen that plays effects holds a SoundEffects object
// for its lifetime (a member or a local): constructing it acquires the set,
// destroying it releases it.
//
//   0 button   depot trading       6 noteb3   notebook page change
//   1 error    refusals, errors    7 click    every button press
//   2 cursor1  depot               8 fopen    a window opens (volume 16)
//   3 cursor2  depot               9 fclose   it closes (volume 16)
//   4 noteb1   notebook page      10 woop     dialogue window (volume 24)
//   5 noteb2   notebook replay    11 areamap  notebook area map (volume 32)
//
// The files lie in "sfx\snd\desktop\"; a missing one is fatal at the first
// acquisition. No effect loops, whatever its file says.
#pragma once

#include <cstdint>

class SoundSample;

class SoundEffects {
public:
    enum Effect : int {
        Button = 0, Error = 1, Cursor1 = 2, Cursor2 = 3, NotebookPage1 = 4, NotebookReplay = 5,
        NotebookPage3 = 6, Click = 7, WindowOpen = 8, WindowClose = 9, Woop = 10, AreaMap = 11,
        Count = 12
    };
    static constexpr int FirstVoice = 3;
    static constexpr int VoiceCount = 5;

    SoundEffects() { Acquire(); }
    ~SoundEffects() { Release(); }
    SoundEffects(const SoundEffects&) = delete;
    SoundEffects& operator=(const SoundEffects&) = delete;

    // At use count 0 loads the twelve samples; then one use more.
    static void Acquire();
    // One use less; at 0 the samples are destroyed.
    static void Release();
    // Plays the effect on the first effect voice that is not playing (voice 3
    // while sound is off, where the play does nothing); dropped when all five
    // play. Returns 1.
    static int Play(int effect);
    // Frees the set whatever its use count (the program's end); holders
    // released later change nothing.
    static void ReleaseAll();

    static int UseCount();
    // The loaded sample of the effect, null while the set is not loaded.
    static SoundSample* Sample(int effect);
    // The file of the effect ("sfx\snd\desktop\click.pcm").
    static const char* FileName(int effect);
};
