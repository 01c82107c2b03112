// What setup keeps in setup.ini and the hand-over file it leaves for the
// program that started it.
//
// setup.ini, section SYSTEM: VESA ("Y" when a VESA BIOS answers), FPU ("Y"
// when the BIOS equipment word has its coprocessor bit), CD_ROM_DRIVE (the
// letter, only once one was chosen), SOURCE_PATH (setup's own drive and
// directory, "D:\"), LANGUAGE (1 German, 2 English, 3 French, 4 Spanish);
// section VESA: the survey (setup/ini/VesaSurvey.h). setup only updates an
// existing file: the install script copies a prepared one first.
//
// The hand-over file: "[PATH]", CR, LF, "PATH=", the target path and one NUL
// byte, no line end after the path.
#pragma once

constexpr const char* SETUP_SECTION_SYSTEM = "SYSTEM";

// At start, from the settings file beside the program: LANGUAGE (a value
// from 1 to 4; any other, an empty one too, is ignored and the language
// stays as it was: the message tables have no other) and CD_ROM_DRIVE (the
// value's first character; an empty value gives none).
void SETUP_ReadIniAtStart();

// iniPath anew before a write: the target path taken as a directory when it
// is set, else the program's own drive and directory; then the program
// file's base name and the extension "ini".
void SETUP_SetIniPath();

// Whether the file at iniPath can be opened for reading: whether there is a
// setup.ini to update.
bool SETUP_IniReadable();

// VESA, FPU, CD_ROM_DRIVE (when chosen), SOURCE_PATH, LANGUAGE into section
// SYSTEM in this order; nothing when setup.ini cannot be opened for reading.
// A key that cannot be written (a full disk) ends setup through the fatal
// road, 1016 naming setup.ini, which stays as it was before that key.
void SETUP_WriteSystemKeys();

// Writes the hand-over file when the command line named one: in the
// directory of its name (the current directory when it names none, and no
// file when that directory cannot be entered), its name and extension at
// most 13 characters (a longer one is no file). It is written to a
// temporary file beside it, put on the disk and renamed over it
// (setup/script/FileReplacement.h). A file that cannot be created is passed
// over in silence and changes nothing: no temporary file can be made beside
// it, or the rename is refused (a directory stands under its name, no right
// to create it). A write or flush that fails (a full disk) leaves the old
// file as it was and ends setup through the fatal road, 1016 naming the
// hand-over file as the command line gave it. No temporary file is left
// behind. The current drive and directory are the same afterwards.
void SETUP_WriteHandOverFile();

constexpr int SETUP_HANDOVER_NAME_ROOM = 13;
