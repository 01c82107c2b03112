// The effect servers' descriptions, each input a run of files behind
// "@@file NAME" lines: the demo's five files together, each alone, then
// corrupt ones: stage counts and raster cells out of range, display times
// of zero, near zero, huge and not a number, a stage mode animation with
// corners far outside the block and a block name too long, sections in the
// wrong order, an empty file and bytes that are no description.
#include "tools/fixturegen/EffectFixtures.h"
#include "tools/fuzzseeds/SeedDir.h"

#include <string>
#include <utility>
#include <vector>

using namespace fixturegen;

namespace fuzzseeds {

namespace {

std::string Input(const std::vector<std::pair<std::string, std::string>>& files)
{
    std::string text;
    for (const auto& [name, body] : files)
        text += "@@file " + name + "\n" + body;
    return text;
}

std::string Raster(const std::string& stages, const std::string& time, const std::string& x1,
                   const std::string& width, const std::string& height, const std::string& numInX)
{
    return "[Cluster0]\r\nName=x\r\n[Anim0]\r\nNumOfStages=" + stages + "\r\nScale=1.0\r\nDisplayTime=" + time +
           "\r\n[Anim0Raster]\r\nX1=" + x1 + "\r\nY1=0\r\nWidth=" + width + "\r\nHeight=" + height +
           "\r\nNumInX=" + numInX + "\r\nImgBlockName=fxexpl\r\n";
}

} // namespace

void WriteEffectsSeeds(SeedDir& dir)
{
    const std::vector<std::pair<std::string, std::string>> demo = {
        {"explosio.des", EffectText(ExplosionFile())}, {"shoot.des", EffectText(ShootFile())},
        {"debris.des", EffectText(DebrisFile())},      {"bubble.des", EffectText(BubbleFile())},
        {"torpedo.des", EffectText(TorpedoFile())}};
    dir.SaveText("demo", Input(demo));
    for (const auto& file : demo)
        dir.SaveText("only-" + file.first, Input({file}));
    const std::vector<std::pair<std::string, std::string>> corrupt = {
        {"stages-max", Raster("2147483647", "0.1", "0", "64", "64", "4")},
        {"stages-min", Raster("-2147483648", "0.1", "0", "64", "64", "4")},
        {"cells-out", Raster("100", "0.1", "2147483647", "2147483647", "-2147483648", "-3")},
        {"cells-negative", Raster("100", "0.1", "-2147483648", "-1", "0", "0")},
        {"time-tiny", Raster("3", "1e-45", "0", "0", "0", "0")},
        {"time-huge", Raster("3", "1e39", "0", "64", "64", "4")},
        {"time-nan", Raster("3", "nan", "0", "64", "64", "4")},
        {"stage-mode", "[Cluster0]\r\nName=x\r\n[Anim0]\r\nNumOfStages=3\r\nScale=1e30\r\nDisplayTime=0.1\r\n"
                       "[Anim0Stage0]\r\nX1=2147483647\r\nY1=-2147483648\r\nXCenter=-2147483648\r\nImgBlockName=" +
                           std::string(300, 'q') + "\r\n"},
        {"out-of-order", "[Cluster0]\r\nName=x\r\n[Cluster1]\r\n[Cluster2]\r\n[Anim2]\r\nNumOfStages=2\r\n"
                         "DisplayTime=0.1\r\n"},
        {"empty", ""},
        {"no-description", std::string("\x00\xff\x13[[[]]]=\r\n\x80\x81", 13)},
    };
    for (const auto& [name, body] : corrupt)
        dir.SaveText(name, Input({{"explosio.des", body}, {"shoot.des", body}, {"debris.des", body},
                                  {"bubble.des", body}}));
    // A torpedo table cut in the middle of its types, and shields out of
    // range.
    const std::string torpedoes = EffectText(TorpedoFile());
    dir.SaveText("torpedo-cut", Input({{"torpedo.des", torpedoes.substr(0, torpedoes.size() / 3)}}));
    EffectFile shots = ShootFile();
    for (EffectSection& section : shots)
        for (auto& key : section.keys)
            if (key.first.find("Shield") != std::string::npos || key.first.find("Strength") != std::string::npos)
                key.second = "-2147483648";
    dir.SaveText("shields-out-of-range", Input({{"shoot.des", EffectText(shots)}}));
}

} // namespace fuzzseeds
