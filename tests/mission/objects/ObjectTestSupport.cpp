/*
 * Reads a test object's defense and offense from their sections when each can be selected, then
 * its noise class.
 */
#include "tests/mission/objects/ObjectTestSupport.h"

#include "base/description/DescriptionReader.h"

namespace objecttest {

void TestObject::ParseDescription(DescriptionReader& reader)
{
    if (reader.SelectSection("Defense"))
        defense.ParseDescription(reader);
    if (reader.SelectSection("Offense"))
        offense.ParseDescription(reader);
    ParseNoiseClass(reader);
}

} // namespace objecttest
