// The films of the generated data sets as the full-screen player meets
// them, read back from the written files with the film tool's reader.
#include "tools/fixturegen/FilmFixtures.h"

#include "desktop/film/MovieChunk.h"
#include "desktop/film/MovieHeader.h"
#include "tests/display/DisplayTest.h"
#include "tools/fixturegen/DesktopData.h"
#include "tools/fixturegen/GameData.h"
#include "tools/film/FilmReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A DisplayTest: the film reader draws on a canvas, which takes the
// standard font from the font library; the libraries are emptied after each
// test, so that the next finds no entry of a font it could not load here.
class FilmFixturesTest : public displaytest::DisplayTest {};

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The DOS names of the films below the set's root that the full-screen
// player can show: its films are found in gfx\mvi\film\ and
// gfx\mvi\approach\.
std::vector<std::string> ScreenFilms(const std::string& root)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file())
            continue;
        const std::string path = Lower(fs::relative(entry.path(), root).generic_string());
        if (path.size() < 4 || path.compare(path.size() - 4, 4, ".mvi") != 0)
            continue;
        if (path.rfind("gfx/mvi/film/", 0) != 0 && path.rfind("gfx/mvi/approach/", 0) != 0)
            continue;
        std::string dos = root + "\\" + fs::relative(entry.path(), root).generic_string();
        std::replace(dos.begin(), dos.end(), '/', '\\');
        names.push_back(dos);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The player drops a late picture and then skips change frames until the
// next key frame. So that a film moves again within a second of one late
// picture, its first picture is a key frame, and from each key frame the
// next one, or the film's last picture, lies at most one second (FrameRate
// frame slots) later.
void ExpectKeyFrameEverySecond(const std::string& name)
{
    SCOPED_TRACE(name);
    filmtool::FilmReader reader;
    ASSERT_TRUE(reader.Open(name.c_str()));
    const MovieHeader& header = reader.Header();
    const std::int32_t rate = header.FrameRate();
    ASSERT_GT(rate, 0);
    std::int64_t slot = -1, lastKey = -1, pictures = 0;
    for (std::uint32_t i = 0; i < header.ChunkCount(); ++i) {
        const MovieChunk& chunk = header.Chunk(i);
        if (!chunk.IsFrameSlot())
            continue;
        ++slot;
        if (chunk.kind != MovieChunk::KindKeyFrame && chunk.kind != MovieChunk::KindChangeFrame)
            continue;
        if (pictures++ == 0) {
            EXPECT_EQ(chunk.kind, MovieChunk::KindKeyFrame) << "the first picture, chunk " << i;
        }
        if (chunk.kind == MovieChunk::KindKeyFrame) {
            if (lastKey >= 0) {
                EXPECT_LE(slot - lastKey, rate) << "key frames in slots " << lastKey << " and " << slot;
            }
            lastKey = slot;
        }
    }
    ASSERT_GT(pictures, 0);
    EXPECT_LE(slot - lastKey, rate) << "the last key frame in slot " << lastKey << ", the film ends in slot " << slot;
}

TEST_F(FilmFixturesTest, EveryFullScreenFilmHasAKeyFrameEverySecond)
{
    struct Set {
        const char* name;
        fixturegen::DataSet data;
        std::vector<const char*> stories; // films of the story that must be there
    };
    const Set sets[] = {
        {"game", fixturegen::GameDataSet(), {"d02.mvi", "d05.mvi", "d36.mvi"}},
        {"desktop", fixturegen::DesktopDataSet(), {"d02.mvi"}},
    };
    for (const Set& set : sets) {
        SCOPED_TRACE(set.name);
        ASSERT_TRUE(set.data.WriteTo((Scratch().Path() / set.name).string()));
        const std::vector<std::string> films = ScreenFilms(set.name);
        std::set<std::string> seen;
        std::int32_t approaches = 0;
        for (const std::string& film : films) {
            const std::string lower = Lower(film);
            seen.insert(lower.substr(lower.rfind('\\') + 1));
            approaches += lower.find("\\approach\\") != std::string::npos ? 1 : 0;
            ExpectKeyFrameEverySecond(film);
        }
        for (const char* story : set.stories)
            EXPECT_EQ(seen.count(story), 1u) << story;
        EXPECT_GT(approaches, 0);
    }
}

} // namespace
