// The ship block: save-game blocks of the four types (one with every kind
// of key, one with the none markers, one with missing sections and keys),
// mission results (torpedoes, lower-case buzzers, damage, values out of
// range, a hundred keys), and text that is neither.
#include "tools/fixturegen/TextLines.h"
#include "tools/fuzzseeds/SeedDir.h"

#include <string>

namespace fuzzseeds {

namespace {

// The seeds' line feeds as CR LF, as the programs' files have them.
std::string Dos(const std::string& text)
{
    // Every seed below goes through this except "stray", which is saved with its bare line feeds.
    return fixturegen::DosLineEnds(text);
}

// A [Defect] section of eight keys, each between 0 and 1 with six decimals; it ends the first
// three save blocks and sits inside the result seed before its [Destination] section.
const char kDefect[] = "[Defect]\nGun = 0.500000\nToMa = 1.000000\nFArm = 0.250000\nLArm = 1.000000\n"
                       "RArm = 0.000000\nBArm = 1.000000\nTur1 = 0.750000\nTur2 = 1.000000\n";

} // namespace

void WriteShipBlockSeeds(SeedDir& dir)
{
    // Four mountings, 0 to 3, each with side and type. The std::string around the first literal
    // makes the + with kDefect a string concatenation; two char arrays cannot be added.
    dir.SaveText("vedo-save", Dos(std::string("[Ship]\ntype = 2049\n\n"
                                              "[ShipMounting0]\nside = 0\ntype = 3\narmor = 5121\nsensor = 6146\n"
                                              "buzzer0 = 0\nbuzzer1 = 0\n\n"
                                              "[ShipMounting1]\nside = 0\ntype = 4\nengine = 4098\n\n"
                                              "[ShipMounting2]\nside = 1\ntype = 1\nmodel = 3074\n\n"
                                              "[ShipMounting3]\nside = 1\ntype = 0\nmodel = 1026\ntorpedo0 = 5\n"
                                              "torpedo1 = 5\ntorpedo2 = 12\n\n") +
                                  kDefect));
    // Six mountings, 0 to 5, with the keys the smaller blocks lack: nrs, fixer, a third buzzer,
    // booster, silator and software.
    dir.SaveText("vedareze-full", Dos(std::string("[Ship]\ntype = 2052\n\n"
                                                  "[ShipMounting0]\nside = 0\ntype = 3\narmor = 5124\nnrs = 0\n"
                                                  "sensor = 6148\nbuzzer0 = 0\nbuzzer1 = 0\nbuzzer2 = 0\nfixer = 0\n\n"
                                                  "[ShipMounting1]\nside = 0\ntype = 4\nengine = 4099\nbooster = 0\n"
                                                  "silator = 0\n\n"
                                                  "[ShipMounting2]\nside = 0\ntype = 2\nmodel = 3083\nsoftware = 7177\n\n"
                                                  "[ShipMounting3]\nside = 1\ntype = 1\nmodel = 3082\n\n"
                                                  "[ShipMounting4]\nside = 1\ntype = 0\nmodel = 1032\ntorpedo0 = 22\n"
                                                  "torpedo1 = 1\ntorpedo2 = 17\n\n"
                                                  "[ShipMounting5]\nside = 1\ntype = 2\nmodel = 3073\nsoftware = 7169\n\n") +
                                      kDefect));
    // Mountings 2 and 5 hold only side and type. The others keep their main item but no buzzers,
    // booster or torpedoes.
    dir.SaveText("zedo-none", Dos(std::string("[Ship]\ntype = 2051\n\n"
                                              "[ShipMounting0]\nside = 0\ntype = 3\narmor = 5125\nsensor = 6149\n\n"
                                              "[ShipMounting1]\nside = 0\ntype = 4\nengine = 4102\n\n"
                                              "[ShipMounting2]\nside = 0\ntype = 2\n\n"
                                              "[ShipMounting3]\nside = 1\ntype = 1\nmodel = 3084\n\n"
                                              "[ShipMounting4]\nside = 1\ntype = 0\nmodel = 1033\n\n"
                                              "[ShipMounting5]\nside = 1\ntype = 2\n\n") +
                                  kDefect));
    // No blank lines between sections, mountings 1 and 3 absent, no side or type keys anywhere.
    // The [Defect] section holds nan, a negative value and one above 1, and lacks five of the
    // eight keys.
    dir.SaveText("verur-gaps", Dos("[Ship]\ntype = 2050\n[ShipMounting0]\nsensor = 6145\n"
                                   "[ShipMounting2]\nmodel = 1029\ntorpedo0 = 3\n[ShipMounting4]\nsoftware = 7170\n"
                                   "[Defect]\nGun = nan\nFArm = -1\nTur1 = 7\n"));
    // Here a literal is added to std::string(kDefect), which is why kDefect is wrapped: the
    // operator needs one std::string side.
    dir.SaveText("result", Dos("[Global]\ncompleted = 1\nfailed = 0\n[TorpedoMagazine]\nTorpedo0 = 4\nTorpedo1 = 4\n"
                               "Torpedo2 = 21\n[BuzzerMagazine]\nbuzzer0 = 1\nbuzzer1 = 1\n" +
                               std::string(kDefect) + "[Destination]\nDestination = AutoEnd\n"));
    std::string many = "[TorpedoMagazine]\n";
    // Torpedo0 to Torpedo99 with values from -3 to 26: n = 0 gives 0 - 3 = -3, n = 1 gives 7 - 3 =
    // 4, n = 17 gives 119 % 30 - 3 = 26.
    for (int n = 0; n < 100; ++n)
        many += "Torpedo" + std::to_string(n) + " = " + std::to_string(n * 7 % 30 - 3) + "\n";
    many += "[BuzzerMagazine]\n";
    // buzzer0 to buzzer99, each 1.
    for (int n = 0; n < 100; ++n)
        many += "buzzer" + std::to_string(n) + " = 1\n";
    // 1e40 lies beyond the range of a float; -0 is a negative zero.
    dir.SaveText("result-many", Dos(many + "[Defect]\nGun = 1e40\nToMa = -0\n"));
    // A mounting with a model but no side or type, and an empty [Defect] section.
    dir.SaveText("odd-type", Dos("[Ship]\ntype = 4711\n[ShipMounting0]\nmodel = 3073\n[Defect]\n"));
    // An unclosed and a doubled bracket, a hex-looking type, a key of two bytes above 0x7F, and
    // keys without values; sizeof - 1 drops the NUL the literal ends with.
    static const char kStray[] = "[Ship\ntype = 0x802\n[ShipMounting0]]\n\x80\xff=\n[Defect]\nGun=\n";
    dir.SaveText("stray", std::string(kStray, sizeof kStray - 1));
}

} // namespace fuzzseeds
