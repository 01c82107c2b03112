// Common ground of the display tests: the machine fixture with the resource
// libraries destroyed after each test, and small helpers for pixel checks.
#pragma once

#include "base/persistence/ClassFactory.h"
#include "display/images/DisplayClasses.h"
#include "display/images/ResourceLibrary.h"
#include "tests/support/MachineTest.h"
#include "tools/fixturegen/DisplayFixtures.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace displaytest {

// The display classes are registered with the class-tag factory for each
// test, as the program's start-up does.
class DisplayTest : public testsupport::MachineTest {
protected:
    void SetUp() override
    {
        testsupport::MachineTest::SetUp();
        RegisterDisplayClasses();
    }
    void TearDown() override
    {
        DestroyResourceLibraries();
        ClearClassRegistry();
        testsupport::MachineTest::TearDown();
    }

    // Writes the fixture below the scratch directory (host spelling).
    static void WriteFixture(const std::filesystem::path& path, const fixturegen::LeWriter& writer)
    {
        testsupport::ScratchDirectory::WriteBytes(path, writer.Data());
    }
};

// A byte grid filled with a pattern (never 0), for buffers under test.
inline std::vector<std::uint8_t> Pattern(std::size_t size, std::uint8_t seed = 7)
{
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(1 + (i * 37 + seed) % 251);
    return bytes;
}

inline std::uint16_t Get16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

inline void Put16(std::uint8_t* p, std::uint16_t v)
{
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

} // namespace displaytest
