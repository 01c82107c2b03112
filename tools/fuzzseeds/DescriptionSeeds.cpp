// Description files: sections and keys, CRLF lines and comments, lines at
// and past the reader's limit, an empty section name, long names and
// unclosed brackets.
#include "tools/fuzzseeds/SeedDir.h"

#include <string>

namespace fuzzseeds {

void WriteDescriptionSeeds(SeedDir& dir)
{
    dir.SaveText("sections", "[Display]\nFlat = 1\n[Sound]\nVolume=  80\n");
    dir.SaveText("crlf-comments", "; options\r\n[Mission]\r\nNumber = 010\r\nText1 = a = b\r\n;Flat = 0\r\nab\r\n"
                                  "[mission]\r\nEnd = yes\r\n");
    dir.SaveText("line-250", "[S]\nk=" + std::string(247, 'v') + "\n");
    dir.SaveText("line-251", "[S]\nk=" + std::string(248, 'v') + "\n");
    dir.SaveText("empty-section", "[A]\nk=v\n[]\n");
    dir.SaveText("long-names", "[" + std::string(40, 'N') + "]\n" + std::string(40, 'K') + " =\n= v\n[Open\n");
}

} // namespace fuzzseeds
