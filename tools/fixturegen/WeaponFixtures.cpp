#include "tools/fixturegen/WeaponFixtures.h"

#include "tools/fixturegen/DisplayFixtures.h"
#include "tools/fixturegen/TextLines.h"

namespace fixturegen {

namespace {

// Code page 866: "\x8b\x80\x87\x85\x90" is LAZER, "\x8f\x93\x98\x8a\x80" PUSHKA
// and so on (capital Cyrillic letters 0x80-0x9F).
const char* const kGunNames[weapons::GunCount] = {
    "Laser L1",  "\x8b\x80\x87\x85\x90 L2",  "Plasma P1", "Plasma P2", "Plasma P4",
    "Ionen I1",  "Kanone K2", "\x8f\x93\x98\x8a\x80 K3", "Gauss G2", "Gauss G3",
    "Gauss G4",  "Kanone K1", "Nadel N1", "Gauss G1", "\x8d\x85\x92",
};
const char* const kGunStates[weapons::GunStateCount][2] = {
    {"\x83\x8e\x92\x8e\x82\x8e", "\x83\x8e\x92"},          // ready
    {"\x8f\x85\x90\x85\x87\x80\x90\x9f\x84", "\x87\x80\x90"}, // rearming
    {"\x81\x8b\x8e\x8a", "\x81\x8b\x8a"},                  // blocked
    {"\x84\x85\x94\x85\x8a\x92", "\x84\x85\x94"},          // defect
    {"\x8f\x93\x91\x92\x8e", "\x8f\x93\x91"},              // empty
    {"\x87\x80\x90\x9f\x84\x8a\x80", "\x9d\x8d\x90"},      // recharging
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
    g.shortname = "G" + Two(i);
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

uint16_t GunPictureColour(int i)
{
    return static_cast<uint16_t>(0x0841 * (i + 1) + 0x1000);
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
    t.longname = i == 22 ? "----" : "Torpedo T" + Two(i);
    t.shortname = "T" + Two(i);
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
    m.longname = "\x8c\x80\x83\x80\x87\x88\x8d " + std::to_string(i);
    m.shortname = "M" + std::to_string(i);
    m.imagename = "mag" + std::to_string(i);
    m.rearmingtime = Fixed(4000 - 300 * i);
    m.sfvname = "load" + std::to_string(i);
    m.defectdamping = Fixed(200 + 20 * i);
    m.defectdelay = Fixed(5000);
    return m;
}

std::string MagazineStateVerbose(int i)
{
    return "\x92\x8e\x90\x8f " + std::to_string(i);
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
            .Key("short", "S" + std::to_string(i));
    for (int i = 0; i < weapons::TurretStateCount; ++i)
        l("[TurretState" + std::to_string(i) + "]")
            .Key("verbose", "\x81\x80\x98\x8d\x9f " + std::to_string(i))
            .Key("short", "B" + std::to_string(i));
    for (int i = 0; i < weapons::SoftwareCount; ++i)
        l("[Software" + std::to_string(i) + "]")
            .Key("verbose", i == 9 ? "----" : "\x8f\x90\x8e\x83\x90\x80\x8c\x8c\x80 " + std::to_string(i))
            .Key("short", "P" + std::to_string(i))
            .Key("hit", Fixed(500 + 50 * (i % 10)))
            .Key("scan", Fixed(1000 + 500 * (i % 3)))
            .Key("lock", Fixed(2000 - 250 * (i % 3)))
            .Key("volldel", Fixed(1500))
            .Key("vollsho", 2 + i % 3);
    return l.Text();
}

std::vector<uint8_t> WeaponPicture(uint16_t colour)
{
    Picture16 p;
    p.width = weapons::PictureWidth;
    p.height = weapons::PictureHeight;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const bool frame = x < 2 || y < 2 || x >= p.width - 2 || y >= p.height - 2;
            p.pixels.push_back(frame ? 0 : colour);
        }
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
        set.Add("gfx\\img\\" + GunFixture(i).imagename, WeaponPicture(GunPictureColour(i)));
    for (int i = 0; i < weapons::MagazineCount; ++i)
        set.Add("gfx\\img\\" + MagazineFixture(i).imagename + ".img", WeaponPicture(static_cast<uint16_t>(0x8000 + 0x40 * i)));
    for (int i = 0; i < weapons::TorpedoCount - 1; ++i)
        set.Add("gfx\\img\\" + TorpedoFixture(i).imagename + ".img", WeaponPicture(static_cast<uint16_t>(0x07E0 + i)));
}

} // namespace fixturegen
