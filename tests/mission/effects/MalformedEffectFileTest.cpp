// Effect descriptions that are corrupt or hostile load without harm: the
// servers read what they can, refuse what cannot animate and never read or
// write outside their tables.
#include "tests/mission/effects/EffectTestSupport.h"

#include <string>
#include <vector>

namespace {

using effecttest::EffectTest;

class MalformedEffectFileTest : public EffectTest {
protected:
    // Every id of every server spawned, then a few seconds of frames.
    void SpawnEverything()
    {
        const Vector at(3000.0f, 3000.0f, 1500.0f);
        const Vector ahead(0.0f, 1.0f, 0.0f);
        DebrisSpread spread;
        spread.distanceMax = 50.0f;
        spread.pitchMax = 1.0f;
        for (int id = -1; id <= 90; ++id) {
            Explosions().Spawn(at, 0.1f, id, 3);
            Explosions().SpawnScaled(at, 0.0f, 100.0f, id, 3);
            Shots().Fire(at, ahead, id, nullptr, 1);
            Shots().Velocity(id);
            Shots().Range(id);
            Debris().Spawn(at, ahead, 100.0f, id, 3);
            Debris().SpawnWreckage(at, spread, id, 3);
            Bubbles().Spawn(at, id, 3);
        }
        Frames(100);
    }
};

std::string Raster(const std::string& stages, const std::string& time, const std::string& x1, const std::string& width,
                   const std::string& height, const std::string& numInX)
{
    return "[Anim0]\r\nNumOfStages=" + stages + "\r\nScale=1.0\r\nDisplayTime=" + time + "\r\n[Anim0Raster]\r\nX1=" + x1 +
           "\r\nY1=0\r\nWidth=" + width + "\r\nHeight=" + height + "\r\nNumInX=" + numInX +
           "\r\nImgBlockName=fxexpl\r\n";
}

TEST_F(MalformedEffectFileTest, CorruptDescriptionsLoadAndSpawnWithoutHarm)
{
    const std::string cluster = "[Cluster0]\r\nName=x\r\n";
    // (A file without the sections or keys a variant needs ends the mission
    // naming them, as does a line longer than a description's 250 bytes:
    // EffectServerTest.)
    const std::vector<std::string> texts = {
        cluster + "[Defense0]\r\nKineticShield0=99999999999999999999\r\nShockShield0=-5\r\n" +
            Raster("4", "0.1", "0", "64", "64", "4"),
        // The most stages an animation may have (a count past it is named:
        // EffectServerTest).
        cluster + Raster("4096", "0.1", "0", "64", "64", "4"),
        cluster + Raster("100", "0.1", "2147483647", "2147483647", "-2147483648", "-3"),
        cluster + Raster("100", "0.1", "-2147483648", "-1", "0", "0"),
        cluster + Raster("3", "1e-45", "0", "0", "0", "0"),
        cluster + Raster("3", "1e39", "0", "64", "64", "4"),
        cluster + Raster("3", "nan", "0", "64", "64", "4"),
        cluster + "[Anim0]\r\nNumOfStages=1\r\nScale=1e30\r\nDisplayTime=0.1\r\n[Anim0Stage0]\r\nX1=2147483647\r\n"
                  "Y1=-2147483648\r\nX2=x\r\nY2=-0\r\nX3=0x7fffffff\r\nY3=-2147483649\r\nX4=1\r\nY4=1\r\n"
                  "XCenter=-2147483648\r\nYCenter=2147483647\r\nImgBlockName=" +
            std::string(200, 'q') + "\r\n",
    };
    for (size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(i);
        for (const char* file : {"vfx/sobjects/explosio.des", "vfx/sobjects/shoot.des", "vfx/sobjects/debris.des",
                                 "vfx/sobjects/bubble.des"})
            testsupport::ScratchDirectory::WriteText(file, texts[i]);
        MakeEffects(0.05f);
        SpawnEverything();
        // Every object is in its pool or in the world, none lost or doubled.
        EXPECT_LE(Explosions().Pool().FreeCount(), SOB_ExplosionServer::PoolSize);
        EXPECT_EQ(Explosions().Pool().FreeCount() + static_cast<int>(Live(Explosions().Pool()).size()),
                  SOB_ExplosionServer::PoolSize);
        EXPECT_EQ(Debris().Pool().FreeCount() + static_cast<int>(Live(Debris().Pool()).size()),
                  SOB_DebrisServer::PoolSize);
        objects.clear();
        scenario.reset();
    }
}

TEST_F(MalformedEffectFileTest, AQuadModelThatIsNotAQuadDrawsNothingAndHarmsNothing)
{
    // A square.mod cut short reads as no model: the effects have no quad to
    // show their stages on.
    std::vector<std::uint8_t> model = fixturegen::SquareModelFile();
    model.resize(model.size() / 2);
    testsupport::ScratchDirectory::WriteBytes("vfx/module/square.mod", model);
    MakeEffects(0.05f);
    EXPECT_EQ(Explosions().Pool().Object(0).Node().GetModel(), nullptr);
    SpawnEverything();
}

} // namespace
