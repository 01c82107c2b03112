// setup's demo data: a CD in drive D: holding the install script and the
// pictures an install script shows, laid out below the data set's root as
// the drives' directories: d\ plays the CD (D:), c\ the hard disk (C:).
//
// Scripts are text whose lines end in CR LF, as the install script's editor
// wrote them (setup ends a line at the carriage return and drops the line
// feed that begins the next one).
#pragma once

#include "tools/fixturegen/DataSet.h"
#include "tools/fixturegen/DisplayFixtures.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fixturegen {

// Where the drives lie below the data set's root.
inline constexpr const char* kSetupCdDirectory = "d";
inline constexpr const char* kSetupDiskDirectory = "c";

// The lines joined, each ended by CR LF.
std::vector<uint8_t> SetupScript(const std::vector<std::string>& lines);

// The demo install script: flow statements only (comments, labels, IF
// blocks nested with ELSE, GOTO into and out of blocks, END).
std::vector<std::string> SetupDemoScriptLines();

// A 256-colour background of the given size: a blue gradient from the top
// with a lighter grid every 40 pixels and a band of stripes, colours 0-239
// (the interface colours 240-255 stay free). Its colour map: 768 bytes.
Picture8 SetupBackground(int32_t width, int32_t height);
std::vector<uint8_t> SetupBackgroundColours();

// The set: d\INSTALL.SCR (the demo script), d\PICS\BACK.LBM (640 x 400,
// ByteRun1) and d\PICS\SMALL.LBM (320 x 200, raw).
DataSet SetupDataSet();

} // namespace fixturegen
