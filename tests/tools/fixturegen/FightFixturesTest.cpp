// The fight demo set: its hand-over file is the golden one both programs'
// tests use, and its pictures are what the cockpit needs.
#include "tools/fixturegen/FightFixtures.h"

#include "tests/support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string Golden(const char* name)
{
    const char* source = std::getenv("GAME_SOURCE_DIR");
    const std::vector<std::uint8_t> bytes = testsupport::ScratchDirectory::ReadBytes(
        std::string(source ? source : ".") + "/tests/data/handover/" + name);
    return std::string(bytes.begin(), bytes.end());
}

TEST(FightFixturesTest, TheDemoHandOverIsTheGoldenFile)
{
    const std::string golden = Golden("fightin.des");
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(fixturegen::FightInText(), golden);
    const fixturegen::DataSet set = fixturegen::FightDataSet();
    ASSERT_NE(set.Find(fixturegen::kFightIn), nullptr);
    EXPECT_EQ(std::string(set.Find(fixturegen::kFightIn)->bytes.begin(), set.Find(fixturegen::kFightIn)->bytes.end()),
              golden);
    // Every line ends in CR LF.
    for (std::size_t i = 0; i < golden.size(); ++i) {
        if (golden[i] == '\n') {
            ASSERT_TRUE(i > 0 && golden[i - 1] == '\r') << i;
        }
    }
}

TEST(FightFixturesTest, TheSetHoldsWhatFightReads)
{
    const fixturegen::DataSet set = fixturegen::FightDataSet();
    for (const char* path : {"sfx\\drv\\DIG.INI", "vfx\\scenario\\demo.des", "vfx\\scenario\\demoend4.des",
                             fixturegen::kCockpitDescription, "vfx\\cockpit\\000trans.des",
                             "vfx\\cockpit\\000small.des", fixturegen::kCockpitMask, "gfx\\fnt\\cpit1ahc.fnt",
                             "gfx\\fnt\\cpit1bhc.fnt", "gfx\\fnt\\cpit1chc.fnt", fixturegen::kFightTexts,
                             "vfx\\texture\\brick.imb", "vfx\\module\\cube.mod", "vfx\\scenario\\navdemo.des",
                             "vfx\\scenario\\navdemoend1.des", "vfx\\scenario\\navdemoend4.des",
                             "vfx\\module\\thumper1.mod", "vfx\\module\\thumper2.mod", "vfx\\texture\\radar.s16",
                             "gfx\\img\\cockpit\\shpcontf.img", "gfx\\img\\cockpit\\shpbfm.img",
                             "gfx\\img\\cockpit\\arm1f.img", "gfx\\img\\cockpit\\arm4b.img",
                             "gfx\\img\\cockpit\\armico1.img", "gfx\\img\\cockpit\\armico2.img"})
        EXPECT_NE(set.Find(path), nullptr) << path;
    // The colour picture: 640 x 480 16-bit pixels, the panels in their
    // colours (little-endian).
    const std::vector<std::uint8_t>& picture = set.Find(fixturegen::kCockpitColour)->bytes;
    ASSERT_EQ(picture.size(), 614400u);
    namespace c = fixturegen::cockpit;
    auto at = [&](int x, int y) {
        const std::size_t i = 2 * (static_cast<std::size_t>(y) * 640 + x);
        return static_cast<std::uint16_t>(picture[i] | (picture[i + 1] << 8));
    };
    EXPECT_EQ(at(c::MasterMonitor.x, c::MasterMonitor.y), c::MasterMonitor.colour);
    EXPECT_EQ(at(c::SlaveMonitor1.x + c::SlaveMonitor1.width - 1, c::SlaveMonitor1.y), c::SlaveMonitor1.colour);
    EXPECT_EQ(at(5, 5), c::Strut);
    EXPECT_EQ(at(100, 100), c::UnderView);
    // 90 distinct texts, words rather than numbered fillers (none begins
    // with its own number).
    std::vector<std::string> words;
    for (int n = 0; n < 90; ++n) {
        words.push_back(fixturegen::FightTextWord(n));
        EXPECT_FALSE(words.back().empty()) << n;
        EXPECT_NE(words.back().rfind(std::to_string(n) + " ", 0), 0u) << n << ": " << words.back();
        for (int m = 0; m < n; ++m)
            EXPECT_NE(words[static_cast<std::size_t>(m)], words.back()) << m << " " << n;
    }
}

// A player (and the tests' pilot, which reads the screen widened to 8 bits
// a channel, within a few steps of a colour) tells the markers over the
// view by their colours: no pixel of an instrument of the head-up display
// comes near a marker's colour (the same red and blue, the green within a
// step).
TEST(FightFixturesTest, NoInstrumentTakesAMarkersColour)
{
    namespace hud = fixturegen::hud;
    std::vector<std::uint16_t> markers;
    for (const std::string& name : hud::PictureNames())
        if (hud::IsMarker(name))
            markers.push_back(hud::PictureColour(name));
    ASSERT_GE(markers.size(), 18u);
    const auto near = [](std::uint16_t a, std::uint16_t b) {
        return (a >> 11) == (b >> 11) && (a & 31) == (b & 31) && std::abs(((a >> 5) & 63) - ((b >> 5) & 63)) <= 1;
    };
    int instruments = 0;
    for (const std::string& name : hud::PictureNames()) {
        if (hud::IsMarker(name))
            continue;
        ++instruments;
        const fixturegen::Picture16 picture = hud::PicturePixels(name);
        ASSERT_FALSE(picture.pixels.empty()) << name;
        for (const std::uint16_t p : picture.pixels)
            for (const std::uint16_t m : markers) {
                ASSERT_FALSE(p != 0 && near(p, m)) << name << std::hex << " " << p << " near " << m;
            }
    }
    EXPECT_GE(instruments, 50);
}

// The lost screen (texts 63-66: a heading, then one line per key, the
// third left out where the mission offers no autosave) tells what each of
// the keys 1, 2 and 3 does: each key line begins with its key and a dash
// and goes on with words.
TEST(FightFixturesTest, TheLostScreenSaysWhatEachKeyDoes)
{
    EXPECT_EQ(fixturegen::FightTextWord(63).find_first_of("123"), std::string::npos)
        << fixturegen::FightTextWord(63);
    for (int key = 1; key <= 3; ++key) {
        const std::string line = fixturegen::FightTextWord(63 + key);
        EXPECT_EQ(line.rfind(std::to_string(key) + " - ", 0), 0u) << line;
        EXPECT_GE(line.size(), 12u) << line;
    }
}

} // namespace
