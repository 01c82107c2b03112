// Common ground of the VESA layer's tests: the machine fixture with the
// layer's globals and the exit-callback table back at their program-start
// state, and a fixture that runs a test on every display card profile.
#pragma once

#include "display/vesa/DosPrimitives.h"
#include "display/vesa/VesaBios.h"
#include "display/vesa/VirtualLfb.h"
#include "platform/video/CardProfiles.h"
#include "platform/machine/Machine.h"
#include "platform/video/VideoCard.h"
#include "tests/support/MachineTest.h"

#include <string>

namespace vesatest {

class VesaTest : public testsupport::MachineTest {
protected:
    void SetUp() override
    {
        VesaBios::Reset();
        ResetDosPrimitives();
        ResetVirtualLfb();
        testsupport::MachineTest::SetUp();
    }
    void TearDown() override
    {
        VesaBios::Reset();
        ResetDosPrimitives();
        ResetVirtualLfb();
        testsupport::MachineTest::TearDown();
    }

    static platform::VideoCard& Card() { return platform::Machine::Instance().Card(); }
    static void UseCard(const platform::CardProfile& profile) { Card().SelectProfile(profile); }
    static platform::CardProfile Named(const std::string& name)
    {
        platform::CardProfile profile;
        platform::cards::ByName(name, profile);
        return profile;
    }
};

// The test runs once per named profile, on that card.
class EveryCard : public VesaTest, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override
    {
        VesaTest::SetUp();
        profile = Named(GetParam());
        UseCard(profile);
    }
    platform::CardProfile profile;
};

inline std::string CardName(const ::testing::TestParamInfo<std::string>& info)
{
    return info.param;
}

} // namespace vesatest

#define INSTANTIATE_ON_EVERY_CARD(suite)                                                                 \
    INSTANTIATE_TEST_SUITE_P(Cards, suite, ::testing::ValuesIn(platform::cards::Names()), vesatest::CardName)
