#include "tools/fixturegen/WeaponFixtures.h"

#include "tools/fixturegen/DesktopData.h"
#include "tools/fixturegen/DisplayFixtures.h"
#include "tools/fixturegen/FightFixtures.h"
#include "tools/fixturegen/ItemPictures.h"
#include "tools/fixturegen/TextLines.h"

namespace fixturegen {

namespace {

// Code page 866 (capital Cyrillic letters 0x80-0x9F). The guns, magazines
// and torpedoes a ship can be fitted with bear the names the depot's
// catalogue gives their items (gun prototype n is item 3073 + n, magazine
// n item 1025 + n, torpedo n item 1 + n); the last three guns are the
// computer's craft's own.
const char* const kGunNames[weapons::GunCount] = {
    "\x8f\x8b\x80\x87\x8c\x8e\x91\x92\x90\x85\x8b I",    // ПЛАЗМОСТРЕЛ I
    "\x8f\x8b\x80\x87\x8c\x8e\x91\x92\x90\x85\x8b II",   // ПЛАЗМОСТРЕЛ II
    "\x8f\x8b\x80\x87\x8c\x8e-\x8a\x8e\x8f\x85\x96 I",   // ПЛАЗМО-КОПЕЦ I
    "\x8f\x8b\x80\x87\x8c\x8e-\x8a\x8e\x8f\x85\x96 II",  // ПЛАЗМО-КОПЕЦ II
    "\x8f\x8b\x80\x87\x8c\x8e-\x8a\x8e\x8f\x85\x96 III", // ПЛАЗМО-КОПЕЦ III
    "\x81\x8e\x90\x92. \x8f\x93\x98\x8a\x80",            // БОРТ. ПУШКА
    "\x8c\x80\x8a\x91. \x93\x84\x80\x90 I",              // МАКС. УДАР I
    "\x8c\x80\x8a\x91. \x93\x84\x80\x90 II",             // МАКС. УДАР II
    "\x82\x85\x8d\x84\x85\x92\x92\x80 I",                // ВЕНДЕТТА I
    "\x82\x85\x8d\x84\x85\x92\x92\x80 II",               // ВЕНДЕТТА II
    "\x82\x85\x8d\x84\x85\x92\x92\x80 III",              // ВЕНДЕТТА III
    "Kanone K1", "Nadel N1", "Gauss G1",
    "\x8d\x85\x92", // НЕТ: no gun
};
const char* const kGunStates[weapons::GunStateCount][2] = {
    {"\x83\x8e\x92\x8e\x82\x8e", "\x83\x8e\x92"},          // ready
    {"\x8f\x85\x90\x85\x87\x80\x90\x9f\x84", "\x87\x80\x90"}, // rearming
    {"\x81\x8b\x8e\x8a", "\x81\x8b\x8a"},                  // blocked
    {"\x84\x85\x94\x85\x8a\x92", "\x84\x85\x94"},          // defect
    {"\x8f\x93\x91\x92\x8e", "\x8f\x93\x91"},              // empty
    {"\x87\x80\x90\x9f\x84\x8a\x80", "\x9d\x8d\x90"},      // recharging
};
const char* const kMagazineNames[weapons::MagazineCount] = {
    "\x8c\x80\x83\x80\x87\x88\x8d I",         // МАГАЗИН I
    "\x8c\x80\x83\x80\x87\x88\x8d II",        // МАГАЗИН II
    "\x8c\x80\x83\x80\x87\x88\x8d III",       // МАГАЗИН III
    "\x8c\x80\x83\x80\x87\x88\x8d IV",        // МАГАЗИН IV
    "\x90\x85\x82\x8e\x8b\x9c\x82\x85\x90 I",   // РЕВОЛЬВЕР I
    "\x90\x85\x82\x8e\x8b\x9c\x82\x85\x90 II",  // РЕВОЛЬВЕР II
    "\x90\x85\x82\x8e\x8b\x9c\x82\x85\x90 III", // РЕВОЛЬВЕР III
    "\x90\x85\x82\x8e\x8b\x9c\x82\x85\x90 IV",  // РЕВОЛЬВЕР IV
};
const char* const kTorpedoNames[weapons::TorpedoCount] = {
    "\x91\x92\x9d\x8d\x8b\x88 I",                 // СТЭНЛИ I
    "\x91\x92\x9d\x8d\x8b\x88 II",                // СТЭНЛИ II
    "\x8c\x8e\x8b\x8e\x92\x88\x8b\x8e I",         // МОЛОТИЛО I
    "\x8c\x8e\x8b\x8e\x92\x88\x8b\x8e II",        // МОЛОТИЛО II
    "\x80\x8a\x93\x8b\x80-\x81\x9b\x8a I",        // АКУЛА-БЫК I
    "\x80\x8a\x93\x8b\x80-\x81\x9b\x8a II",       // АКУЛА-БЫК II
    "\x80\x8a\x93\x8b\x80-\x92\x88\x83\x90 I",    // АКУЛА-ТИГР I
    "\x80\x8a\x93\x8b\x80-\x92\x88\x83\x90 II",   // АКУЛА-ТИГР II
    "\x8b\x9e\x84\x8e\x85\x84 I",                 // ЛЮДОЕД I
    "\x8b\x9e\x84\x8e\x85\x84 II",                // ЛЮДОЕД II
    "\x90\x9b\x81\x80-\x8c\x8e\x8b\x8e\x92",      // РЫБА-МОЛОТ
    "\x80\x8a\x93\x8b\x88\x99\x80 I",             // АКУЛИЩА I
    "\x80\x8a\x93\x8b\x88\x99\x80 II",            // АКУЛИЩА II
    "\x80\x8a\x93\x8b\x88\x99\x80 III",           // АКУЛИЩА III
    "\x82\x87\x90\x9b\x82 I",                     // ВЗРЫВ I
    "\x82\x87\x90\x9b\x82 II",                    // ВЗРЫВ II
    "\x84\x8e\x87\x82\x93\x8a\x8e\x82. I",        // ДОЗВУКОВ. I
    "\x84\x8e\x87\x82\x93\x8a\x8e\x82. II",       // ДОЗВУКОВ. II
    "\x8a\x80\x90\x92\x85\x97\x9c",               // КАРТЕЧЬ
    "\x8f\x88\x9f\x82\x8a\x80 I",                 // ПИЯВКА I
    "\x8f\x88\x9f\x82\x8a\x80 II",                // ПИЯВКА II
    "\x94\x80\x8a\x85\x8b",                       // ФАКЕЛ
    "----",                                       // an empty slot
};
// The magazine's states: ready, reloading, blocked, defect, empty, changing
// the torpedo.
const char* const kMagazineStates[weapons::MagazineStateCount][2] = {
    {"\x83\x8e\x92\x8e\x82\x8e", "\x83\x8e\x92"},
    {"\x8f\x85\x90\x85\x87\x80\x90\x9f\x84", "\x87\x80\x90"},
    {"\x81\x8b\x8e\x8a", "\x81\x8b\x8a"},
    {"\x84\x85\x94\x85\x8a\x92", "\x84\x85\x94"},
    {"\x8f\x93\x91\x92\x8e", "\x8f\x93\x91"},
    {"\x91\x8c\x85\x8d\x80", "\x91\x8c\x8d"},
};
// The turret's states: waiting for its gun, searching, volley, defect,
// empty, locking, hold fire, with the main gun, pause between volleys.
const char* const kTurretStates[weapons::TurretStateCount][2] = {
    {"\x8e\x86\x88\x84\x80\x8d\x88\x85", "\x86\x84\x92"},
    {"\x8f\x8e\x88\x91\x8a", "\x8f\x91\x8a"},
    {"\x87\x80\x8b\x8f", "\x87\x8b\x8f"},
    {"\x84\x85\x94\x85\x8a\x92", "\x84\x85\x94"},
    {"\x8f\x93\x91\x92\x8e", "\x8f\x93\x91"},
    {"\x87\x80\x95\x82\x80\x92", "\x87\x95\x82"},
    {"\x8d\x85 \x91\x92\x90\x85\x8b\x9f\x92\x9c", "\x91\x92\x8f"},
    {"\x91 \x8f\x93\x98\x8a\x8e\x89", "\x8f\x98\x8a"},
    {"\x8f\x80\x93\x87\x80", "\x8f\x80\x93"},
};
// The turret programs: the catalogue's nine (items 7169-7177), then none.
const char* const kSoftwareNames[weapons::SoftwareCount] = {
    "\x92\x8e\x90\x8f. \x8a\x90\x9e\x8a V1.6",       // ТОРП. КРЮК V1.6
    "\x92\x8e\x90\x8f. \x8a\x90\x9e\x8a V2.1",       // ТОРП. КРЮК V2.1
    "\x92\x8e\x90\x8f. \x8a\x90\x9e\x8a V3.6",       // ТОРП. КРЮК V3.6
    "\x8c\x91\x92\x88\x92\x85\x8b\x9c V1.0",         // МСТИТЕЛЬ V1.0
    "\x8c\x91\x92\x88\x92\x85\x8b\x9c V1.4",         // МСТИТЕЛЬ V1.4
    "\x8c\x91\x92\x88\x92\x85\x8b\x9c V2.2",         // МСТИТЕЛЬ V2.2
    "\x8a\x88\x8b\x8b\x85\x90 V0.8",                 // КИЛЛЕР V0.8
    "\x8a\x88\x8b\x8b\x85\x90 V1.0",                 // КИЛЛЕР V1.0
    "\x8a\x88\x8b\x8b\x85\x90 V1.4",                 // КИЛЛЕР V1.4
    "----",
};

// The short names the slave monitors' weapon table prints, made from the
// long names above: the name's first letters and its rank. A gun's and a
// magazine's stand in the name column, a torpedo's in the narrow
// ammunition column (cockpit::WeaponTableAmmoX to WeaponTableStatusX).
const char* const kGunShortNames[weapons::GunCount] = {
    "\x8f\x8b\x80\x87\x8c. I",        // ПЛАЗМ. I
    "\x8f\x8b\x80\x87\x8c. II",       // ПЛАЗМ. II
    "\x8f-\x8a\x8e\x8f\x85\x96 I",    // П-КОПЕЦ I
    "\x8f-\x8a\x8e\x8f\x85\x96 II",   // П-КОПЕЦ II
    "\x8f-\x8a\x8e\x8f\x85\x96 III",  // П-КОПЕЦ III
    "\x81. \x8f\x93\x98\x8a\x80",     // Б. ПУШКА
    "\x8c. \x93\x84\x80\x90 I",       // М. УДАР I
    "\x8c. \x93\x84\x80\x90 II",      // М. УДАР II
    "\x82\x85\x8d\x84. I",            // ВЕНД. I
    "\x82\x85\x8d\x84. II",           // ВЕНД. II
    "\x82\x85\x8d\x84. III",          // ВЕНД. III
    "Kanone",                         // Kanone
    "Nadel",                          // Nadel
    "Gauss",                          // Gauss
    "\x8d\x85\x92",                   // НЕТ
};

const char* const kMagazineShortNames[weapons::MagazineCount] = {
    "\x8c\x80\x83. I",    // МАГ. I
    "\x8c\x80\x83. II",   // МАГ. II
    "\x8c\x80\x83. III",  // МАГ. III
    "\x8c\x80\x83. IV",   // МАГ. IV
    "\x90\x85\x82. I",    // РЕВ. I
    "\x90\x85\x82. II",   // РЕВ. II
    "\x90\x85\x82. III",  // РЕВ. III
    "\x90\x85\x82. IV",   // РЕВ. IV
};

const char* const kTorpedoShortNames[weapons::TorpedoCount] = {
    "\x91\x92\x9dI",         // СТЭI
    "\x91\x92\x9dII",        // СТЭII
    "\x8c\x8e\x8bI",         // МОЛI
    "\x8c\x8e\x8bII",        // МОЛII
    "\x81\x9b\x8aI",         // БЫКI
    "\x81\x9b\x8aII",        // БЫКII
    "\x92\x88\x83\x90I",     // ТИГРI
    "\x92\x88\x83\x90II",    // ТИГРII
    "\x8b\x9e\x84I",         // ЛЮДI
    "\x8b\x9e\x84II",        // ЛЮДII
    "\x90-\x8c\x8e\x8b",     // Р-МОЛ
    "\x80\x8a\x93I",         // АКУI
    "\x80\x8a\x93II",        // АКУII
    "\x80\x8a\x93III",       // АКУIII
    "\x82\x87\x90I",         // ВЗРI
    "\x82\x87\x90II",        // ВЗРII
    "\x84\x8e\x87I",         // ДОЗI
    "\x84\x8e\x87II",        // ДОЗII
    "\x8a\x80\x90\x92",      // КАРТ
    "\x8f\x88\x9f\x82I",     // ПИЯВI
    "\x8f\x88\x9f\x82II",    // ПИЯВII
    "\x94\x80\x8a\x85\x8b",  // ФАКЕЛ
    "----",                  // ----
};

// The turret programs' short names: their name's first letters and version.
const char* const kSoftwareShortNames[weapons::SoftwareCount] = {
    "\x8a\x90\x9e\x8a 1.6",  // КРЮК 1.6
    "\x8a\x90\x9e\x8a 2.1",  // КРЮК 2.1
    "\x8a\x90\x9e\x8a 3.6",  // КРЮК 3.6
    "\x8c\x91\x92. 1.0",     // МСТ. 1.0
    "\x8c\x91\x92. 1.4",     // МСТ. 1.4
    "\x8c\x91\x92. 2.2",     // МСТ. 2.2
    "\x8a\x88\x8b\x8b 0.8",  // КИЛЛ 0.8
    "\x8a\x88\x8b\x8b 1.0",  // КИЛЛ 1.0
    "\x8a\x88\x8b\x8b 1.4",  // КИЛЛ 1.4
    "----",                  // ----
};

std::string Fixed(int thousandths)
{
    std::string s = std::to_string(thousandths / 1000) + ".";
    const int f = thousandths % 1000;
    s += static_cast<char>('0' + f / 100);
    s += static_cast<char>('0' + f / 10 % 10);
    s += static_cast<char>('0' + f % 10);
    return s;
}

std::string Two(int i)
{
    return (i < 10 ? "0" : "") + std::to_string(i);
}

} // namespace

GunValues GunFixture(int i)
{
    const bool energy = i < 6;
    GunValues g;
    g.longname = kGunNames[i];
    g.shortname = kGunShortNames[i];
    g.imagename = "gun" + Two(i) + ".img";
    g.rearmingtime = Fixed(energy ? 250 + 50 * i : 400 + 25 * i);
    // An energy gun counts no rounds, but a gun fitted with no ammunition
    // is empty: the energy guns get one round.
    g.defaultammo = i == 14 ? 0 : energy ? 1 : 60 + 20 * i;
    g.energydemand = energy ? Fixed(100 + 40 * i) : "0.0";
    g.defectdamping = Fixed(i == 14 ? 0 : 150 + 15 * i);
    g.defectdelay = Fixed(2000 + 250 * i);
    return g;
}

std::string GunStateVerbose(int i)
{
    return kGunStates[i][0];
}

std::string GunStateShort(int i)
{
    return kGunStates[i][1];
}

TorpedoValues TorpedoFixture(int i)
{
    TorpedoValues t;
    t.longname = kTorpedoNames[i];
    t.shortname = kTorpedoShortNames[i];
    t.imagename = "torp" + Two(i);
    // Every third torpedo needs a sonar lock, the last kinds never lock.
    t.locktype = i == 22 ? "0" : i % 3 == 1 ? "1" : i >= 19 ? "2" : "0";
    t.sfvname = "sfv" + Two(i);
    t.sfvnumber = 30 + i;
    t.lockdelay = 1 + i % 4;
    return t;
}

MagazineValues MagazineFixture(int i)
{
    MagazineValues m;
    m.longname = kMagazineNames[i];
    m.shortname = kMagazineShortNames[i];
    m.imagename = "mag" + std::to_string(i);
    m.rearmingtime = Fixed(4000 - 300 * i);
    m.sfvname = "load" + std::to_string(i);
    m.defectdamping = Fixed(200 + 20 * i);
    m.defectdelay = Fixed(5000);
    return m;
}

std::string MagazineStateVerbose(int i)
{
    return kMagazineStates[i][0];
}

std::string MagazineStateShort(int i)
{
    return kMagazineStates[i][1];
}

std::string SoftwareLongName(int i)
{
    return kSoftwareNames[i];
}

std::string SoftwareShortName(int i)
{
    return kSoftwareShortNames[i];
}

std::string TurretStateShort(int i)
{
    return kTurretStates[i][1];
}

std::string WeaponDescriptionText()
{
    TextLines l;
    l("; weapon prototypes");
    for (int i = 0; i < weapons::GunCount; ++i) {
        const GunValues g = GunFixture(i);
        l("[Gun" + std::to_string(i) + "]")
            .Key("longname", g.longname)
            .Key("shortname", g.shortname)
            .Key("imagename", g.imagename)
            .Key("rearmingtime", g.rearmingtime)
            .Key("defaultammo", g.defaultammo)
            .Key("energydemand", g.energydemand)
            .Key("defectdamping", g.defectdamping)
            .Key("defectdelay", g.defectdelay);
    }
    for (int i = 0; i < weapons::GunStateCount; ++i)
        l("[GunState" + std::to_string(i) + "]").Key("verbose", GunStateVerbose(i)).Key("short", GunStateShort(i));
    for (int i = 0; i < weapons::MagazineCount; ++i) {
        const MagazineValues m = MagazineFixture(i);
        l("[TorpedoMagazine" + std::to_string(i) + "]")
            .Key("longname", m.longname)
            .Key("shortname", m.shortname)
            .Key("imagename", m.imagename)
            .Key("rearmingtime", m.rearmingtime)
            .Key("sfvname", m.sfvname)
            .Key("defectdamping", m.defectdamping)
            .Key("defectdelay", m.defectdelay);
    }
    for (int i = 0; i < weapons::TorpedoCount; ++i) {
        const TorpedoValues t = TorpedoFixture(i);
        l("[Torpedo" + std::to_string(i) + "]")
            .Key("longname", t.longname)
            .Key("shortname", t.shortname)
            .Key("imagename", t.imagename)
            .Key("locktype", t.locktype)
            .Key("sfvname", t.sfvname)
            .Key("sfvnumber", t.sfvnumber)
            .Key("lockdelay", t.lockdelay);
    }
    for (int i = 0; i < weapons::MagazineStateCount; ++i)
        l("[TorpedoMagazineState" + std::to_string(i) + "]")
            .Key("verbose", MagazineStateVerbose(i))
            .Key("short", MagazineStateShort(i));
    for (int i = 0; i < weapons::TurretStateCount; ++i)
        l("[TurretState" + std::to_string(i) + "]")
            .Key("verbose", kTurretStates[i][0])
            .Key("short", TurretStateShort(i));
    for (int i = 0; i < weapons::SoftwareCount; ++i)
        l("[Software" + std::to_string(i) + "]")
            .Key("verbose", SoftwareLongName(i))
            .Key("short", SoftwareShortName(i))
            .Key("hit", Fixed(500 + 50 * (i % 10)))
            .Key("scan", Fixed(1000 + 500 * (i % 3)))
            .Key("lock", Fixed(2000 - 250 * (i % 3)))
            .Key("volldel", Fixed(1500))
            .Key("vollsho", 2 + i % 3);
    return l.Text();
}

int32_t WeaponItemCode(WeaponKind kind, int i)
{
    switch (kind) {
    case WeaponKind::Gun: {
        // The computer's own guns borrow the looks of the on-board gun, a
        // plasma gun and a twin barrel.
        static const int32_t own[3] = {3078, 3073, 3079};
        return i >= 11 && i <= 13 ? own[i - 11] : 3073 + i;
    }
    case WeaponKind::Magazine:
        return 1025 + i;
    case WeaponKind::Torpedo:
        return 1 + i;
    }
    return 0;
}

Picture16 WeaponPictureOf(WeaponKind kind, int i)
{
    // The depot's palette gives the view's colours; its black ink (246)
    // becomes the darkest grey but one, since 0 is transparent here, and
    // its white a shade off it, since white is the monitor's letters' own
    // (cpit1ahc.fnt).
    static const std::vector<uint8_t> rgb = GuiPaletteRgb();
    const auto colour565 = [](uint8_t index) -> uint16_t {
        const uint8_t* c = &rgb[3 * static_cast<size_t>(index)];
        const uint16_t v = static_cast<uint16_t>(((c[0] >> 3) << 11) | ((c[1] >> 2) << 5) | (c[2] >> 3));
        return v == 0 ? 0x0841 : v == FontColourA ? 0xF7BE : v;
    };
    // The view's u from -1 to 1 across the picture's 48 columns, 24 pixels
    // a unit, v centred in the rows below the clear ones (33 rows: v to
    // about +-0.69, which holds every item's view but the revolver's foot).
    constexpr double scale = weapons::PictureWidth / 2.0;
    constexpr double cx = weapons::PictureWidth / 2.0;
    constexpr double cy = (weapons::PictureClearRows + weapons::PictureHeight) / 2.0;
    const int32_t code = WeaponItemCode(kind, i);
    Picture16 p{weapons::PictureWidth, weapons::PictureHeight, {}};
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            uint8_t c = 0;
            if (y >= weapons::PictureClearRows)
                c = ItemViewColour(code, (x + 0.5 - cx) / scale, (y + 0.5 - cy) / scale);
            p.pixels.push_back(c != 0 ? colour565(c) : 0);
        }
    return p;
}

std::vector<uint8_t> WeaponPictureFile(WeaponKind kind, int i)
{
    const Picture16 p = WeaponPictureOf(kind, i);
    return ImageFile(TagImageRle16, p.width, p.height, 0, 0, RunLengthData16(p)).Data();
}

std::string DemoMagazineMountText()
{
    TextLines l;
    l("[ShipMounting3]")
        .Key("RelativeX", "0.0")
        .Key("RelativeY", "120.0")
        .Key("RelativeZ", "-24.0");
    return l.Text();
}

void AddWeapons(DataSet& set)
{
    set.Add(kWeaponDescription, TextBytes(WeaponDescriptionText()));
    for (int i = 0; i < weapons::GunCount - 1; ++i)
        set.Add("gfx\\img\\" + GunFixture(i).imagename, WeaponPictureFile(WeaponKind::Gun, i));
    for (int i = 0; i < weapons::MagazineCount; ++i)
        set.Add("gfx\\img\\" + MagazineFixture(i).imagename + ".img", WeaponPictureFile(WeaponKind::Magazine, i));
    for (int i = 0; i < weapons::TorpedoCount - 1; ++i)
        set.Add("gfx\\img\\" + TorpedoFixture(i).imagename + ".img", WeaponPictureFile(WeaponKind::Torpedo, i));
}

} // namespace fixturegen
