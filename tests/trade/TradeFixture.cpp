#include "tests/trade/TradeFixture.h"

#include "base/description/DescriptionReader.h"
#include "tests/support/ScratchDirectory.h"
#include "trade/items/ItemCatalogue.h"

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
    std::replace(host.begin(), host.end(), '\\', '/');
    testsupport::ScratchDirectory::WriteText(Scratch().Path() / host, DosLines(text));
}

void TradeTest::LoadText(DescriptionReader& reader, const std::string& text)
{
    testsupport::ScratchDirectory::WriteText(Scratch().Path() / "block.des", text);
    ASSERT_EQ(reader.Load("block.des"), 1);
}

std::string Golden(const std::string& relativePath)
{
    const char* source = std::getenv("GAME_SOURCE_DIR");
    const std::vector<std::uint8_t> bytes =
        testsupport::ScratchDirectory::ReadBytes(std::string(source ? source : ".") + "/tests/data/" + relativePath);
    return std::string(bytes.begin(), bytes.end());
}

std::string DosLines(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

} // namespace tradetest
