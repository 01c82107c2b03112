// setup.ini files for the reader and writer: the prepared file of the
// install fixture, sections and keys in other cases, blanks and tabs around
// names and values, keys without "=", headers without a closing bracket,
// lines longer than 198 characters, lone carriage returns, NUL bytes and no
// line end at the end.
#include "tools/fixturegen/SetupFixtures.h"
#include "tools/fuzzseeds/SeedDir.h"

#include <string>

namespace fuzzseeds {

void WriteSetupIniSeeds(SeedDir& dir)
{
    dir.SaveText("prepared", fixturegen::SetupPreparedIni());
    dir.SaveText("cases", "[system]\r\n vesa = Y\r\n\tLanguage=2\r\n[Vesa]\r\nOEM=A card with blanks\r\n[SYS]\r\nLANG=1\r\n");
    dir.SaveText("odd", "[SYSTEM\r\nKEY\r\n=value\r\n[]\r\n[[SYSTEM]]\r\nVESA==Y\r\n[SYSTEM]");
    dir.SaveText("long", "[SYSTEM]\r\nOEM=" + std::string(300, 'x') + "\r\nVESA=N\r\n" + std::string(400, ' ') + "[VESA]\r\n");
    dir.SaveText("bytes", std::string("[SYSTEM]\r\rVESA=N\rLANGUAGE=\x00" "3\n\x1a[VESA]\nMEMORY=1", 46));
    dir.SaveText("empty", "");
}

} // namespace fuzzseeds
