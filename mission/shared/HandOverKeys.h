// The sections and keys of the two files through which desktop and fight
// hand a mission over: dat\save\fightin.des (desktop writes, fight reads) and
// dat\save\fightout.des (fight writes, desktop reads). Every reader and
// writer of either program names them through this table, so that the two
// sides cannot drift apart.
//
// Keys are spelt as their writer writes them; readers match them without
// regard to case (the description reader does), so "name" written by desktop
// is fight's [Ship] Name and "buzzer0" written by fight is desktop's
// [BuzzerMagazine] Buzzer0. Numbered keys are a stem followed by the number
// in decimal (DescriptionReader::NumberedKey).
#pragma once

#include <cstdint>

namespace handover {

inline constexpr const char* FightInFile = "dat\\save\\fightin.des";
inline constexpr const char* FightOutFile = "dat\\save\\fightout.des";

// --- dat\save\fightin.des ----------------------------------------------------

namespace global {
inline constexpr const char* Section = "Global";
inline constexpr const char* Difficulty = "Difficulty"; // 0, 1, 2 and above
inline constexpr const char* Dramaturgy = "Dramaturgy"; // the scenario's name
inline constexpr const char* Language = "Language";     // 1 English, 2 French, else German
inline constexpr const char* Map = "Map";               // the area picture's name
inline constexpr const char* Mission = "Mission";       // the mission description's name
} // namespace global

namespace display {
inline constexpr const char* Section = "Display";
inline constexpr const char* Arcade = "Arcade";             // the cockpit's view mode
inline constexpr const char* Flat = "Flat";                 // boolean: flat shading
inline constexpr const char* Perspective = "Perspective";   // boolean: perspective texturing
inline constexpr const char* Transparency = "Transparency"; // written by desktop, not read
inline constexpr const char* Cockpit = "Cockpit";           // 0 normal, 1 transparent, 2 small
} // namespace display

namespace sound {
inline constexpr const char* Section = "Sound";
inline constexpr const char* Volume = "Volume"; // 0-10
inline constexpr const char* FlipStereo = "FlipStereo";
inline constexpr const char* CDMusic = "CDMusic";
inline constexpr const char* NumOfVoices = "NumOfVoices";
} // namespace sound

namespace background {
inline constexpr const char* Section = "BackGround";
inline constexpr const char* Image0 = "BackGroundImage0"; // written by desktop, not read
inline constexpr const char* Image1 = "BackGroundImage1";
inline constexpr const char* Colour0 = "BackGroundColor0"; // the 3D view's 16-bit background
inline constexpr const char* Colour1 = "BackGroundColor1";
} // namespace background

namespace ship {
inline constexpr const char* Section = "Ship";
inline constexpr const char* Type = "type";       // item code 2049-2052
inline constexpr const char* Name = "name";       // the ship description's name
inline constexpr const char* Cockpit = "cockpit"; // the cockpit description's name
} // namespace ship

// ShipMounting0, ShipMounting1, ... without gaps.
namespace mounting {
inline constexpr const char* SectionStem = "ShipMounting";
inline constexpr const char* Side = "side";
inline constexpr const char* Type = "type"; // 0 magazine, 1 gun, 2 turret, 3 hull, 4 engine, 5 none
inline constexpr const char* Model = "model";
inline constexpr const char* TorpedoStem = "torpedo";
inline constexpr const char* Software = "software";
inline constexpr const char* Armor = "armor";
inline constexpr const char* Nrs = "nrs";
inline constexpr const char* Sensor = "sensor";
inline constexpr const char* BuzzerStem = "buzzer";
inline constexpr const char* Fixer = "fixer";
inline constexpr const char* Engine = "engine";
inline constexpr const char* Booster = "booster";
inline constexpr const char* Silator = "silator";

// The values for a family that a mounting does not hold: one past the
// family's range, the item code in save games and the index in fightin.des
// (where fight's tables end: its reader takes them as "none"). A gun
// mounting without a gun writes no model in fightin.des.
namespace none {
inline constexpr std::int32_t MagazineCode = 1033; // model, torpedo magazine
inline constexpr std::int32_t GunCode = 3084;      // model, gun (save games only)
inline constexpr std::int32_t ArmourCode = 5125;   // armor
inline constexpr std::int32_t SonarCode = 6149;    // sensor
inline constexpr std::int32_t EngineCode = 4102;   // engine
inline constexpr std::int32_t MagazineIndex = 8;
inline constexpr std::int32_t ArmourIndex = 4;
inline constexpr std::int32_t SonarIndex = 4;
inline constexpr std::int32_t EngineIndex = 5;
} // namespace none
} // namespace mounting

// The condition values, in both files.
namespace defect {
inline constexpr const char* Section = "Defect";
inline constexpr const char* Gun = "Gun";
inline constexpr const char* ToMa = "ToMa";
inline constexpr const char* FArm = "FArm";
inline constexpr const char* LArm = "LArm";
inline constexpr const char* RArm = "RArm";
inline constexpr const char* BArm = "BArm";
inline constexpr const char* Tur1 = "Tur1";
inline constexpr const char* Tur2 = "Tur2";
} // namespace defect

// The end menu's destinations: Name0/NameCode0 ... at most Count of them.
namespace station {
inline constexpr const char* Section = "Station";
inline constexpr const char* NameStem = "Name";
inline constexpr const char* NameCodeStem = "NameCode";
inline constexpr std::int32_t Count = 8;
} // namespace station

namespace missions {
inline constexpr const char* Section = "Mission";
inline constexpr const char* MissionStem = "Mission";
inline constexpr std::int32_t Count = 8;
} // namespace missions

// The training missions' templates dat\save\ftrai<N>.des: desktop copies
// one into fightin.des and appends [Global], [Display] and [Sound] with the
// template's [Training] values; fight reads the rest of its blocks as those
// of a story mission's file.
namespace training {
inline constexpr const char* TemplateStem = "dat\\save\\ftrai";
inline constexpr const char* Section = "Training";
inline constexpr const char* Map = "Map";
inline constexpr const char* Mission = "Mission";
inline constexpr const char* Dramaturgy = "Dramaturgy";
} // namespace training

// --- dat\save\fightout.des ---------------------------------------------------

namespace result {
inline constexpr const char* Section = "Global";
inline constexpr const char* Completed = "completed";
inline constexpr const char* Failed = "failed";
inline constexpr const char* Primary = "primary";
inline constexpr const char* User = "user";
inline constexpr const char* Secondary = "secondary";
} // namespace result

namespace torpedoes {
inline constexpr const char* Section = "TorpedoMagazine";
inline constexpr const char* TorpedoStem = "Torpedo";
} // namespace torpedoes

namespace buzzers {
inline constexpr const char* Section = "BuzzerMagazine";
inline constexpr const char* BuzzerStem = "buzzer";
} // namespace buzzers

namespace destination {
inline constexpr const char* Section = "Destination";
inline constexpr const char* Key = "Destination";
// The values besides a station's NameCode.
inline constexpr const char* AutoEnd = "AutoEnd";
inline constexpr const char* InstantEnd = "InstantEnd";
inline constexpr const char* Station1703 = "st1703";
inline constexpr const char* Station9901 = "st9901";
inline constexpr const char* RestoreAutoSave = "RestoreAutoSave";
inline constexpr const char* RestartScenario = "RestartScenario";
inline constexpr const char* AbortGame = "AbortGame";
} // namespace destination

} // namespace handover
