// The fixture of the trade tests: the desktop's demo data (with the trade
// items' prices, ship descriptions, texts and pictures) in the scratch
// directory, the desktop's start-up running and the item catalogue filled.
#pragma once

#include "tests/desktop/DesktopFixture.h"
#include "tests/support/CodePage866.h"

#include <cstdint>
#include <string>
#include <vector>

class DescriptionReader;
class ItemList;
class Mounting;

namespace tradetest {

class TradeTest : public desktoptest::DesktopTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The catalogue built again from the files as they are now (the cost
    // table is read again too).
    void RefillCatalogue();
    // Writes the text (line feeds become CR LF) as the DOS-named file of the
    // scratch directory.
    void WriteDosText(const std::string& dosPath, const std::string& text);
    // Loads the text (line feeds as written) into the reader from a scratch
    // file.
    void LoadText(DescriptionReader& reader, const std::string& text);
};

using testsupport::Cp866;
// The bytes of a file below tests/data/.
std::string Golden(const std::string& relativePath);
// Line feeds as CR LF.
std::string DosLines(const std::string& text);

// The codes of the list's entries in order.
std::vector<std::int32_t> Codes(const ItemList& list);
// A list with separate entries of one unit of each code.
ItemList Separate(const std::vector<std::int32_t>& codes);
// The mounting emptied and given one unit of each code.
void Fill(Mounting& mounting, const std::vector<std::int32_t>& codes);

} // namespace tradetest
