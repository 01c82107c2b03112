#include "mission/objects/Offense.h"

#include "base/description/DescriptionReader.h"

// Both strengths are read as integers from the caller's section, kinetic first.
void Offense::ParseDescription(DescriptionReader& reader)
{
    kineticStrength = reader.GetInt("KineticStrength", "Offense::no kineticstrength");
    shockStrength = reader.GetInt("ShockStrength", "Offense::no shockstrength");
}
