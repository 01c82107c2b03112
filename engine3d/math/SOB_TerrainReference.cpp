/*
 * Stores the reference point as two int32 through File, with or without the 16-bit class tag in
 * front. It can also be filled from a description, with an optional prefix on the key names.
 */
#include "engine3d/math/SOB_TerrainReference.h"

#include "base/description/DescriptionReader.h"
#include "base/files/File.h"

#include <string>

int SOB_TerrainReference::Write(File& file)
{
    return (file.WriteInt(refx) && file.WriteInt(refy)) ? 1 : 0;
}

int SOB_TerrainReference::Read(File& file)
{
    int32_t x, y;
    // Both values go into locals first, so a failed second read leaves refx and refy as they were.
    if (!(file.ReadInt(x) && file.ReadInt(y)))
        return 0;
    refx = x;
    refy = y;
    return 1;
}

int SOB_TerrainReference::TaggedWrite(File& file)
{
    if (!file.WriteShort(kClassTag))
        return 0;
    return Write(file);
}

int SOB_TerrainReference::TaggedRead(File& file)
{
    if (!file.SeekCurrent(2))
        return 0;
    return Read(file);
}

void SOB_TerrainReference::ReadDescription(DescriptionReader& reader, const char* prefix)
{
    // A null prefix counts as empty, so the key names are then the plain refx and refy.
    const std::string p = prefix != nullptr ? prefix : "";
    refx = reader.GetInt((p + "refx").c_str(), "SOB_TerrainReference::ReadDescription no refx");
    refy = reader.GetInt((p + "refy").c_str(), "SOB_TerrainReference::ReadDescription no refy");
}
