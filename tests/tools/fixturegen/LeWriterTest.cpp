// The generator's writer: its little-endian fields, and a file written
// through a temporary file beside it, so that a failed write leaves the old
// file whole and no temporary file behind.
#include "tools/fixturegen/LeWriter.h"
#include "tests/support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<std::uint8_t> Read(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A file of the scratch directory written with the writer, as the old file
// that a later write is to replace.
std::filesystem::path OldFile(const testsupport::ScratchDirectory& scratch, const char* name, const char* text)
{
    const std::filesystem::path path = scratch.Path() / name;
    fixturegen::LeWriter old;
    old.Bytes(text);
    EXPECT_TRUE(old.SaveTo(path.string()));
    return path;
}

TEST(LeWriterTest, FieldsAreLittleEndian)
{
    fixturegen::LeWriter w;
    w.U8(0x12).U16(0x3456).U32(0x789ABCDE);
    const std::vector<std::uint8_t> expected = {0x12, 0x56, 0x34, 0xDE, 0xBC, 0x9A, 0x78};
    EXPECT_EQ(w.Data(), expected);
}

TEST(LeWriterTest, SaveToReplacesTheFileAndLeavesNoTemporaryFile)
{
    testsupport::ScratchDirectory scratch;
    const std::filesystem::path target = OldFile(scratch, "pic.tga", "old picture");
    fixturegen::LeWriter w;
    w.Bytes("new");
    ASSERT_TRUE(w.SaveTo(target.string()));
    EXPECT_EQ(Read(target), (std::vector<std::uint8_t>{'n', 'e', 'w'}));
    // Only the target is there.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(scratch.Path()))
        ++files;
    EXPECT_EQ(files, 1);
}

// Writes that cannot be made whole: the temporary file cannot be created (a
// directory stands in its place), and the target is a directory that the
// written file cannot be renamed over. The old target stays as it was and
// nothing new is left.
TEST(LeWriterTest, AFailedSaveLeavesTheOldFileWhole)
{
    testsupport::ScratchDirectory scratch;
    const std::filesystem::path target = OldFile(scratch, "data.des", "whole");
    std::filesystem::create_directory(scratch.Path() / "data.des.tmp");
    fixturegen::LeWriter w;
    w.Bytes("new content");
    EXPECT_FALSE(w.SaveTo(target.string()));
    EXPECT_EQ(Read(target), (std::vector<std::uint8_t>{'w', 'h', 'o', 'l', 'e'}));

    const std::filesystem::path folder = scratch.Path() / "folder";
    std::filesystem::create_directories(folder / "inside");
    EXPECT_FALSE(w.SaveTo(folder.string()));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "inside"));
    EXPECT_FALSE(std::filesystem::exists(scratch.Path() / "folder.tmp"));
}

} // namespace
