// Text files for setup's viewer: the install fixture's read-me, lines of 38
// and more characters, line feeds and carriage returns in every order,
// Ctrl-Z, blanks and tabs, no carriage return at all, and an empty file.
#include "tools/fixturegen/SetupFixtures.h"
#include "tools/fuzzseeds/SeedDir.h"

#include <string>

namespace fuzzseeds {

void WriteSetupTextFileSeeds(SeedDir& dir)
{
    const fixturegen::DataSet set = fixturegen::SetupInstallDataSet();
    if (const fixturegen::DataFile* readme = set.Find("d\\README.TXT"))
        dir.Save("readme", readme->bytes);
    dir.SaveText("widths", std::string(37, 'a') + "\r\n" + std::string(38, 'b') + "\r\n" + std::string(300, 'c') + "\r\n");
    dir.SaveText("ends", "\n\n\r\r\n\x1a\r\n  blanks \t\r\n\x1a\x1a\rtail");
    dir.SaveText("no-cr", "one\ntwo\nthree\n");
    dir.SaveText("empty", "");
}

} // namespace fuzzseeds
