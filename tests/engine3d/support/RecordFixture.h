// A fixture for the record tests of the engine's persistent classes: each
// test works in a fresh scratch directory (made the current directory), and
// records are moved between File and host files as plain bytes, so that a
// record written by the engine can be compared with one built by hand with
// the fixture generator's little-endian writer.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <iterator>
#include <string>
#include <vector>

#include "base/files/File.h"

class RecordFixture : public ::testing::Test {
protected:
    RecordFixture()
    {
        previous_ = std::filesystem::current_path();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               ("engine3d-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
                std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        std::filesystem::current_path(dir_);
    }

    ~RecordFixture() override
    {
        std::filesystem::current_path(previous_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // Runs the writer on a file created as "record.bin" and returns the bytes.
    template <class Writer>
    std::vector<uint8_t> Written(Writer&& writer)
    {
        {
            File file;
            file.Create("record.bin");
            EXPECT_EQ(writer(file), 1);
            EXPECT_EQ(file.Close(), 1);
        }
        std::ifstream in(dir_ / "record.bin", std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                    std::istreambuf_iterator<char>());
    }

    // Puts the bytes into "input.bin" and runs the reader on it; returns the
    // reader's result and the bytes left unread.
    template <class Reader>
    int ReadBack(const std::vector<uint8_t>& bytes, Reader&& reader, int32_t* left = nullptr)
    {
        {
            std::ofstream out(dir_ / "input.bin", std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
        }
        File file;
        file.Open("input.bin");
        int result = reader(file);
        if (left)
            *left = file.Remaining();
        file.Close();
        return result;
    }

private:
    std::filesystem::path previous_;
    std::filesystem::path dir_;
};
