/*
 * Sets up the trade tests' fixture and its helpers. SetUp runs the desktop fixture's set-up,
 * starts the engine and fills the item catalogue, and TearDown destroys the catalogue before the
 * desktop's tear-down, the reverse order. The helpers write scratch files, read golden files and
 * turn code vectors into item lists or mountings and back.
 */
#include "tests/trade/TradeFixture.h"

#include "base/description/DescriptionReader.h"
#include "tests/support/ScratchDirectory.h"
#include "tools/fixturegen/TextLines.h"
#include "trade/items/ItemCatalogue.h"
#include "trade/ship/Mounting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace tradetest {

void TradeTest::SetUp()
{
    DesktopTest::SetUp();
    StartEngine();
    ItemCatalogue::Fill();
}

void TradeTest::TearDown()
{
    ItemCatalogue::Destroy();
    DesktopTest::TearDown();
}

void TradeTest::RefillCatalogue()
{
    ItemCatalogue::Destroy();
    ItemCatalogue::Fill();
}

void TradeTest::WriteDosText(const std::string& dosPath, const std::string& text)
{
    std::string host = dosPath;
    // Backslashes become slashes so the DOS path joins below the scratch directory, as
    // "dat\world\a.des" gives "dat/world/a.des".
    std::replace(host.begin(), host.end(), '\\', '/');
    testsupport::ScratchDirectory::WriteText(Scratch().Path() / host, DosLines(text));
}

void TradeTest::LoadText(DescriptionReader& reader, const std::string& text)
{
    // Every call overwrites the same file name, so each load reads only the latest text.
    testsupport::ScratchDirectory::WriteText(Scratch().Path() / "block.des", text);
    ASSERT_EQ(reader.Load("block.des"), 1);
}

std::string Golden(const std::string& relativePath)
{
    // Without GAME_SOURCE_DIR the path starts at the current directory.
    const char* source = std::getenv("GAME_SOURCE_DIR");
    const std::vector<std::uint8_t> bytes =
        testsupport::ScratchDirectory::ReadBytes(std::string(source ? source : ".") + "/tests/data/" + relativePath);
    return std::string(bytes.begin(), bytes.end());
}

std::string DosLines(const std::string& text)
{
    return fixturegen::DosLineEnds(text);
}

std::vector<std::int32_t> Codes(const ItemList& list)
{
    std::vector<std::int32_t> codes;
    for (std::uint32_t i = 0; i < list.Count(); ++i)
        codes.push_back(list.At(i).code);
    return codes;
}

ItemList Separate(const std::vector<std::int32_t>& codes)
{
    ItemList list;
    for (const std::int32_t code : codes)
        list.Add(code, 1);
    return list;
}

void Fill(Mounting& mounting, const std::vector<std::int32_t>& codes)
{
    // Cleared first, so none of the mounting's earlier items stay beside the new ones.
    mounting.Clear();
    for (const std::int32_t code : codes)
        mounting.Add(code, 1);
}

} // namespace tradetest
