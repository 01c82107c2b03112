// A fixture for the record tests of the engine's persistent classes: each
// test runs on the stand-in machine in its own scratch directory, and records
// are moved between File and host files as plain bytes, so that a record
// written by the engine can be compared with one built by hand with the
// fixture generator's little-endian writer.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "base/files/File.h"
#include "tests/support/MachineTest.h"
#include "tests/support/ScratchDirectory.h"

class RecordFixture : public testsupport::MachineTest {
protected:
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
        return testsupport::ScratchDirectory::ReadBytes(Scratch().Path() / "record.bin");
    }

    // Puts the bytes into "input.bin" and runs the reader on it; returns the
    // reader's result and, when asked, the bytes left unread.
    template <class Reader>
    int ReadBack(const std::vector<uint8_t>& bytes, Reader&& reader, int32_t* left = nullptr)
    {
        testsupport::ScratchDirectory::WriteBytes(Scratch().Path() / "input.bin", bytes);
        File file;
        file.Open("input.bin");
        int result = reader(file);
        if (left)
            *left = file.Remaining();
        file.Close();
        return result;
    }
};
