// setup's program-wide state: one record that lives for the whole run and
// that every part of setup reads and writes directly.
#pragma once

#include "setup/support/PixelMap.h"
#include "setup/support/Screen.h"

#include <cstddef>
#include <cstdint>

constexpr std::size_t SETUP_PATH_SIZE = 256;
constexpr std::size_t SETUP_INI_PATH_SIZE = 120;

// The screen's size: every picture of setup is 320 x 200 with 256 colours.
constexpr int SETUP_SCREEN_WIDTH = 320;
constexpr int SETUP_SCREEN_HEIGHT = 200;

// Message languages.
constexpr int SETUP_GERMAN = 0;
constexpr int SETUP_ENGLISH = 1;
constexpr int SETUP_FRENCH = 2;
constexpr int SETUP_SPANISH = 3;

struct SetupState {
    int language = SETUP_GERMAN;
    char cdRomDrive = 0;   // 0: none chosen
    char targetDrive = 'C';
    char targetPath[SETUP_PATH_SIZE] = {};
    // Drive and directory of the program file, ending in a backslash.
    char sourcePath[SETUP_PATH_SIZE] = {};
    // The settings file: at start beside the program file.
    char iniPath[SETUP_INI_PATH_SIZE] = {};
    // The one command-line parameter (it points into the command line), or
    // null.
    const char* handOverFile = nullptr;
    int iniUpdated = 0;
    // The last critical error: set by the handler, cleared by the copying and
    // deleting operations and the CD-ROM drive dialog.
    int diskErrorSeen = 0;
    int diskErrorDrive = 0; // the device error word (drive in its low 7 bits)
    int diskErrorCode = 0;
    int diskRetries = 0;    // retries granted so far; never reset
    OPM screen;             // all drawing goes here
    int screenOpen = 0;     // set while the graphics screen shows screen
    DSA_Palette palette;    // the picture palette (all black at start)
};

extern SetupState SETUP_State;

// Back to the values at program start (the screen must be freed).
void SETUP_ResetState();
