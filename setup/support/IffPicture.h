// The IFF picture loader of setup's support libraries (LBM_): 256-colour
// pictures with BMHD, BODY and CMAP chunks whose BODY holds one byte per
// pixel, raw or packed with ByteRun1, as paint programs write them for the
// VGA. The picture goes into a pixel map (setup/support/PixelMap.h), its
// colour map on request into a palette record (setup/support/Screen.h).
//
// Each chunk is found by the first place in the file where its 4-byte tag
// stands, wherever that is (also inside another chunk's data); the FORM
// header, the chunk lengths and the order of the chunks play no part. Of
// BMHD only the width and height (big-endian 16 bits at data bytes 0 and 2)
// and the compression (byte 10: 0 raw, anything else ByteRun1) are used;
// rows are exactly width bytes from the top, with no fill byte at the end of
// an odd row. A chunk whose data would reach past the end of the file (BMHD
// shorter than 11 bytes) is refused, and the BODY data end at the end of the
// file.
//
// The CMAP tag must be there, also when no palette record is given: a file
// without it is refused. Its colours are read only for a palette record, and
// then its 768 colour bytes must lie in the file: as the chunk's own length
// plays no part, a shorter map is read on into whatever follows it, and
// refused only when the file ends first. Without a palette record a short
// CMAP does not stop the load.
//
// Decoding sets every pixel as OPM_SetPixel does: the picture is cut to the
// pixel map's clip rectangle (after its origin) and the map is marked
// changed. A ByteRun1 run that crosses a row's end goes on in the next row;
// decoding stops at the end of the data or after the last row.
//
// The loader pushes no error of its own: a file that cannot be sized or read
// leaves the file library's entries, a pixel map that cannot be made the
// pixel-map library's.
#pragma once

#include "setup/support/PixelMap.h"
#include "setup/support/Screen.h"

#include <cstdint>

// Flags of LBM_Load.
constexpr std::uint32_t LBM_CREATE = 0x01;     // make the pixel map at the picture's size
constexpr std::uint32_t LBM_RESHAPE = 0x02;    // give the pixel map the picture's size (without LBM_CREATE)
constexpr std::uint32_t LBM_IN_MEMORY = 0x10000; // the source is the file's contents, not its name

constexpr std::uint32_t LBM_BMHD_SIZE = 11; // the BMHD bytes used
constexpr std::uint32_t LBM_CMAP_SIZE = 768;

// Loads the picture named by source (a DOS file name), or with LBM_IN_MEMORY
// held in the length bytes at source, into the map; its colours into the
// palette when one is given (see above). 1, or 0.
//
// Without LBM_CREATE or LBM_RESHAPE the picture is drawn into the map as it
// is. LBM_RESHAPE gives the map the picture's width, height, line length,
// clip rectangle and size in the memory it has; a picture that needs more
// bytes than the map's size is refused (0), where the original wrote past
// the map's memory.
int LBM_Load(const void* source, OPM* map, DSA_Palette* palette, std::uint32_t flags, std::uint32_t length = 0);

// The first place of the 4-byte tag in the length bytes, or null.
const std::uint8_t* LBM_FindChunk(const std::uint8_t* contents, std::uint32_t length, const char* tag);

// Copies the 256 colours of the CMAP chunk at cmap (its tag) into the
// palette's entries (red, green, blue; each entry's fourth byte stays) and
// sets the count to 256. The chunk's 768 colour bytes must be there.
void LBM_GetPalette(const std::uint8_t* cmap, DSA_Palette* palette);

// Draws the picture whose BMHD chunk stands at bmhd (its tag; 11 data bytes
// must be there) from the BODY chunk at body (its tag), of which bodyLength
// bytes can be read from the tag on, into the map.
void LBM_DecodeBody(const std::uint8_t* bmhd, const std::uint8_t* body, std::uint32_t bodyLength, OPM* map);
