// The names of the item films: entries 131-208 of the item-film table.
//
//   131, 132   sflip\verur1.mvi, sflip\verur2.mvi      VERUR turning
//   133, 134   sflip\vedo1.mvi, sflip\vedo2.mvi        VEDO turning
//   135-188    thing\<base>.mvi: torpedoes 135-160, magazines 161-168,
//              guns 169-179, software 180-188
//   189, 190   sflip\zedo1.mvi, sflip\zedo2.mvi        ZEDO turning
//   191, 192   sflip\succub1.mvi, sflip\succub2.mvi    VEDAREZE turning
//   193-208    thing\<base>.mvi: engines 193-197, armour 198-202, sonars
//              203-206, the buzzer 207, the repair unit 208
//
// Four of the torpedo films (stanley1, bigbang1, melter1, melter2: 135,
// 150, 153, 154) belong to no item; the torpedoes 1, 2, 15 and 16 show the
// film one number above their text. Every named entry sits at (0, 0) and
// loops.
#include "trade/items/ItemCatalogue.h"

#include "desktop/film/ItemFilms.h"

#include <string>

namespace {

constexpr int kFirstNamed = 131;
constexpr int kLaterShipFilms = 189; // ZEDO's and VEDAREZE's turning films

constexpr const char* kShipFilms[][2] = {
    {"sflip\\verur1.mvi", "sflip\\verur2.mvi"},   // 131, 132
    {"sflip\\vedo1.mvi", "sflip\\vedo2.mvi"},     // 133, 134
    {"sflip\\zedo1.mvi", "sflip\\zedo2.mvi"},     // 189, 190
    {"sflip\\succub1.mvi", "sflip\\succub2.mvi"}, // 191, 192
};

// The item films below thing\ from entry 135 on, in index order; the four
// turning films of ZEDO and VEDAREZE (189-192) lie between software and
// engines.
constexpr const char* kThingFilms[] = {
    "stanley1", "stanley2", "stanley3", "threshr1", "threshr2", "bull1",    "bull2",    "tiger1",   "tiger2",
    "maneatr1", "maneatr2", "hammerhd", "flash1",   "flash2",   "flash3",   "bigbang1", "bigbang2", "bigbang3",
    "melter1",  "melter2",  "subsonc1", "subsonc2", "ripper",   "leech1",   "leech2",   "estroker", // 135-160
    "s02_mag",  "s04_mag",  "s06_mag",  "s08_mag",  "f04_mag",  "f06_mag",  "f08_mag",  "f10_mag",  // 161-168
    "plasgun1", "plasgun2", "plasdth1", "plasdth2", "plasdth3", "d-mortar", "maximp1",  "maximp2",
    "vendett1", "vendett2", "vendett3",                                                             // 169-179
    "softw11",  "softw12",  "softw13",  "softw21",  "softw22",  "softw23",  "softw31",  "softw32",
    "softw33",                                                                                      // 180-188
    "generat1", "generat2", "generat3", "booster",  "silator",                                      // 193-197
    "armor1",   "armor2",   "armor3",   "armor4",   "nrskin",                                       // 198-202
    "sonar1",   "sonar2",   "sonar3",   "sonar4",                                                   // 203-206
    "buzzer1",  "repair",                                                                           // 207, 208
};

void Name(int index, const std::string& name)
{
    MiniMovie& movie = ItemFilms::Instance().At(index);
    movie.SetName(name.c_str());
    movie.SetPosition(0, 0);
    movie.SetType(MiniMovie::TypeLoop);
}

} // namespace

void InitThingMovies()
{
    int index = kFirstNamed;
    for (int ship = 0; ship < 2; ++ship) {
        Name(index++, kShipFilms[ship][0]);
        Name(index++, kShipFilms[ship][1]);
    }
    for (const char* base : kThingFilms) {
        if (index == kLaterShipFilms) {
            for (int ship = 2; ship < 4; ++ship) {
                Name(index++, kShipFilms[ship][0]);
                Name(index++, kShipFilms[ship][1]);
            }
        }
        Name(index++, std::string("thing\\") + base + ".mvi");
    }
}
