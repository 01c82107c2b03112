// One set of the desktop's options: fifteen signed 32-bit values for sound,
// display, films and input, kept in a description file of its own.
//
// The game holds two sets: the story game's in "config.des" and the training
// missions' in "configi.des". Both are read when the game object is made and
// written when it goes, at every end of the program. Values outside their
// ranges are kept as they are and sent on unchanged; the title's panels step
// them by their own rules.
//
// The file as Save writes it (text; DOS line ends):
//   [Sound]   Volume, FlipStereo, CDMusic, NumOfVoices
//   [Vgfx]    Halfline, Shading, Perspective, Cockpit, Difficulty, Transparency
//   [Movie]   Autopilot, Approach, Harbour
//   [Input]   Steering, Joystick
// each line "Key = value", each section followed by an empty line.
#pragma once

#include <cstdint>
#include <string>

class Options {
public:
    // Volume 0..100 (the master volume; sent to fight), FlipStereo,
    // CDMusic, NumOfVoices 4..8.
    std::int32_t volume = 100;
    std::int32_t flipStereo = 0;
    std::int32_t cdMusic = 1;
    std::int32_t numOfVoices = 8;
    // Display variant 0..2 (fight's Arcade), Shading (0 is sent as flat),
    // Perspective, Cockpit mode 0..2, Difficulty 0..2, Transparency.
    std::int32_t halfline = 0;
    std::int32_t shading = 1;
    std::int32_t perspective = 1;
    std::int32_t cockpit = 0;
    std::int32_t difficulty = 1;
    std::int32_t transparency = 0;
    // The arrival, approach and departure films.
    std::int32_t autopilot = 1;
    std::int32_t approach = 1;
    std::int32_t harbour = 1;
    // Steering mode 0..1, joystick use 0..1.
    std::int32_t steering = 0;
    std::int32_t joystick = 0;

    // The defaults (Shading 0 and Cockpit 2 on a machine whose 8 MB memory
    // test failed).
    Options();
    void SetDefaults();

    // Defaults first; 0 when the file does not exist; else every key found
    // in the four sections replaces its value (booleans through the boolean
    // reading), and 1.
    int Load(const char* fileName);
    // Writes the file: 1; 0 when it could not be written, and then the old
    // file stays whole and the console says so.
    int Save(const char* fileName) const;
    // The file's text, lines ended by "\n" (the writer puts DOS line ends).
    std::string Text() const;

    // Volume in tenths, an integer division (0..10 for 0..100): the
    // volume steps of the master volume and of fight's [Sound] Volume.
    std::int32_t VolumeTenths() const { return volume / 10; }
    // The sound kit's master volume for Volume: Volume / 10 in integers
    // times 12.6 in double precision, truncated (0, 12, 25, ..., 113, 126).
    std::int32_t MasterVolume() const;
    // Sets the master volume when sound is on.
    void ApplyVolume() const;
};
