// Mission descriptions: the demo mission, parts with CR LF lines, a line
// past 50 characters, a tag without braces, empty braces, a block opening
// with a line feed and blanks, more lines than the slots, code page 437
// letters among other high codes and control characters, braces in the
// wrong order, a repeated tag, an unclosed block and an empty file.
#include "tools/fixturegen/FightFixtures.h"
#include "tools/fuzzseeds/SeedDir.h"

#include <string>

using namespace fixturegen;

namespace fuzzseeds {

void WriteMissionSeeds(SeedDir& dir)
{
    dir.SaveText("demo", MissionText("demo", "demomap", intro::PointX, intro::PointY, DemoMissionB(), DemoMissionP(),
                                     DemoMissionS()));
    dir.SaveText("crlf", "[Mission]\r\nDramaturgy = d\r\n[AreaMap]\r\nName = m\r\nX = 3\r\nY = 4\r\n"
                         "[P]\r\n{\r\nfirst\r\nsecond\r\n}\r\n");
    dir.SaveText("long-line", "[B]\n{" + std::string(60, 'x') + "\n" + std::string(50, 'y') + "}\n");
    dir.SaveText("no-braces", "[S]\nno block here\n[B]{b}\n");
    dir.SaveText("empty-block", "[P]{}[S]{ \n \n }");
    dir.SaveText("leading-feed", "[B]\n{\n   \n  text after blanks  \n\n}\n");
    std::string many = "[B]\n{\n";
    for (int i = 0; i < 40; ++i)
        many += "line " + std::to_string(i) + "\n";
    many += "}\n[P]{" + std::string(20, '\n') + "}\n";
    dir.SaveText("many-lines", many);
    dir.SaveText("code-page", "[B]{\x8e\x99\x9a\x84\x94\x81\xe1 \x80\x82\xff\t\x01z\r\n\x9a}");
    dir.SaveText("wrong-order", "[S]}{[P]\n}\n{x}");
    dir.SaveText("repeated", "[B]{one}[B]{two}[P]{a\nb}[P]");
    dir.SaveText("unclosed", "[AreaMap]\nX = 99999999999\nY = -5\n[B]\n{never closed\n");
    dir.SaveText("empty", "");
}

} // namespace fuzzseeds
