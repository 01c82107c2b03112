#include "ship/weapons/WeaponPrototypeTables.h"

#include "base/description/DescriptionReader.h"
#include "base/files/DirectoryTable.h"
#include "base/files/File.h"
#include "display/images/Image_Rle16.h"
#include "display/images/ResourceLibrary.h"
#include "engine3d/math/FloatToInt.h"
#include "engine3d/texture/VECT.h"

#include <memory>

namespace {

std::unique_ptr<WeaponPrototypeTables> g_tables;
// The two read flags: 0 at program start, never reset while it runs.
std::int32_t g_gunsRead = 0;
std::int32_t g_torpedoesRead = 0;
std::int32_t g_turretsRead = 0;

// Loads the weapon description. One that does not load ends the program
// with the file layer's message naming it (the open error when it does not
// open, the size error 22 when it is no description): read as empty, as it
// was, every record kept its zero values, and the mission ran on without a
// word with guns whose shots could not hit.
void Load(DescriptionReader& reader)
{
    // The first File of the program sets up the two-directory search path.
    File file;
    const TextString name = DirectoryTable::Entry(0) + WeaponPrototypeTables::FileName();
    reader.LoadRequired(name.CStr(), nullptr);
}

// Section stem + i, required: the tables' fixed sizes name every section
// of the family, and one missing ends the program naming the description
// and the section (FILE KEY ERROR: vfx\sobjects\globweap.des [Gun1]). The
// original did not look at the result, so that a record whose section was
// missing took the keys of the section before again: a description cut
// short gave every weapon from the cut on the last one's names, picture
// and values, and one cut before or inside [Gun0] left the first gun
// without ammunition or rearming time, firing nothing.
void Select(DescriptionReader& reader, const char* stem, std::int32_t i)
{
    reader.RequireSection(DescriptionReader::NumberedKey(stem, i).CStr());
}

float Float(DescriptionReader& reader, const char* key, const char* message)
{
    return static_cast<float>(reader.GetFloat(key, message));
}

void ReadStates(DescriptionReader& reader, const char* stem, const char* className, WeaponStateText* states,
                std::int32_t count)
{
    const TextString verboseMessage = TextString(className) + "::ReadPrototypes verbose not found: ";
    const TextString shortMessage = TextString(className) + "::ReadPrototypes short not found: ";
    for (std::int32_t i = 0; i < count; ++i) {
        Select(reader, stem, i);
        states[i].verbose = reader.GetString("verbose", verboseMessage.CStr());
        states[i].shortText = reader.GetString("short", shortMessage.CStr());
    }
}

} // namespace

WeaponPrototypeTables& WeaponPrototypeTables::Instance()
{
    if (!g_tables)
        Create();
    return *g_tables;
}

void WeaponPrototypeTables::Create()
{
    g_tables = std::make_unique<WeaponPrototypeTables>();
}

void WeaponPrototypeTables::Destroy()
{
    g_tables.reset();
    g_gunsRead = 0;
    g_torpedoesRead = 0;
    g_turretsRead = 0;
}

bool WeaponPrototypeTables::GunsRead()
{
    return g_gunsRead != 0;
}

bool WeaponPrototypeTables::TorpedoesRead()
{
    return g_torpedoesRead != 0;
}

void WeaponPrototypeTables::ReadGunFamily()
{
    if (g_gunsRead != 0)
        return;
    WeaponPrototypeTables& tables = Instance();
    DescriptionReader reader;
    Load(reader);
    for (std::int32_t i = 0; i < GunCount; ++i) {
        GunPrototype& g = tables.gun[static_cast<std::size_t>(i)];
        Select(reader, "Gun", i);
        g.longname = reader.GetString("longname", "Weapon_Gun::ReadPrototypes longname not found: ");
        g.shortname = reader.GetString("shortname", "Weapon_Gun::ReadPrototypes shortname not found: ");
        g.imagename = reader.GetString("imagename", "Weapon_Gun::ReadPrototypes imagename not found: ");
        g.rearmingtime = Float(reader, "rearmingtime", "Weapon_Gun::ReadPrototypes rearmingtime not found: ");
        g.defaultammo = reader.GetInt("defaultammo", "Weapon_Gun::ReadPrototypes defaultammo not found: ");
        g.energydemand = Float(reader, "energydemand", "Weapon_Gun::ReadPrototypes energydemand not found: ");
        g.defectdamping = Float(reader, "defectdamping", "Weapon_Gun::ReadPrototypes defectdamping not found: ");
        g.defectdelay = Float(reader, "defectdelay", "Weapon_Gun::ReadPrototypes defectdelay not found: ");
        g.picture = nullptr;
    }
    ReadStates(reader, "GunState", "Weapon_Gun", tables.gunState.data(), GunStateCount);
    g_gunsRead = 1;
}

void WeaponPrototypeTables::ReadTorpedoFamily()
{
    if (g_torpedoesRead != 0)
        return;
    WeaponPrototypeTables& tables = Instance();
    DescriptionReader reader;
    Load(reader);
    for (std::int32_t i = 0; i < TorpedoMagazineCount; ++i) {
        TorpedoMagazinePrototype& m = tables.torpedoMagazine[static_cast<std::size_t>(i)];
        Select(reader, "TorpedoMagazine", i);
        m.longname = reader.GetString("longname", "Weapon_TorpedoMagazine::ReadPrototypes longname not found: ");
        m.shortname = reader.GetString("shortname", "Weapon_TorpedoMagazine::ReadPrototypes shortname not found: ");
        // ".img" is appended whatever the value, one that ends in ".img"
        // already included.
        m.imagename = reader.GetString("imagename", "Weapon_TorpedoMagazine::ReadPrototypes imagename not found: ");
        m.imagename += ".img";
        m.rearmingtime =
            Float(reader, "rearmingtime", "Weapon_TorpedoMagazine::ReadPrototypes rearmingtime not found: ");
        m.sfvname = reader.GetString("sfvname", "Weapon_TorpedoMagazine::ReadPrototypes sfvname not found: ");
        m.sfvname += ".pcm";
        m.defectdamping =
            Float(reader, "defectdamping", "Weapon_TorpedoMagazine::ReadPrototypes defectdamping not found: ");
        m.defectdelay = Float(reader, "defectdelay", "Weapon_TorpedoMagazine::ReadPrototypes defectdelay not found: ");
        m.picture = nullptr;
    }
    for (std::int32_t i = 0; i < TorpedoCount; ++i) {
        TorpedoPrototype& t = tables.torpedo[static_cast<std::size_t>(i)];
        Select(reader, "Torpedo", i);
        t.longname = reader.GetString("longname", "Weapon_TorpedoMagazine::ReadPrototypes longname not found: ");
        t.shortname = reader.GetString("shortname", "Weapon_TorpedoMagazine::ReadPrototypes shortname not found: ");
        t.imagename = reader.GetString("imagename", "Weapon_TorpedoMagazine::ReadPrototypes imagename not found: ");
        t.imagename += ".img";
        // The lock type is read as a float and truncated toward zero (1.9
        // gives 1), and read a second time after the lock delay, which
        // overwrites the first value; the delay is read as an integer (2.5
        // gives 2) and kept as a float. The order matters for the previous
        // values of a missing key.
        t.locktype = TruncateToInt(reader.GetFloat("locktype", "Weapon_TorpedoMagazine::ReadPrototypes locktype not found: "));
        t.sfvname = reader.GetString("sfvname", "Weapon_TorpedoMagazine::ReadPrototypes sfvname not found: ");
        t.sfvname += ".pcm";
        t.sfvnumber = reader.GetInt("sfvnumber", "Weapon_TorpedoMagazine::ReadPrototypes sfvnumber not found: ");
        t.lockdelay = static_cast<float>(
            reader.GetInt("lockdelay", "Weapon_TorpedoMagazine::ReadPrototypes lockdelay not found: "));
        t.locktype = TruncateToInt(reader.GetFloat("locktype", "Weapon_TorpedoMagazine::ReadPrototypes locktype not found: "));
        t.picture = nullptr;
    }
    ReadStates(reader, "TorpedoMagazineState", "Weapon_TorpedoMagazine", tables.torpedoMagazineState.data(),
               TorpedoMagazineStateCount);
    g_torpedoesRead = 1;
}

bool WeaponPrototypeTables::TurretsRead()
{
    return g_turretsRead != 0;
}

void WeaponPrototypeTables::ReadTurretFamily()
{
    if (g_turretsRead != 0)
        return;
    WeaponPrototypeTables& tables = Instance();
    DescriptionReader reader;
    Load(reader);
    ReadStates(reader, "TurretState", "Weapon_Turret", tables.turretState.data(), TurretStateCount);
    for (std::int32_t i = 0; i < SoftwareCount; ++i) {
        SoftwarePrototype& s = tables.software[static_cast<std::size_t>(i)];
        Select(reader, "Software", i);
        s.verbose = reader.GetString("verbose", "Weapon_Turret::ReadPrototypes verbose software not found: ");
        s.shortText = reader.GetString("short", "Weapon_Turret::ReadPrototypes short software not found: ");
        s.hit = Float(reader, "hit", "Weapon_Turret::ReadPrototypes hit software not found: ");
        s.scan = Float(reader, "scan", "Weapon_Turret::ReadPrototypes scan software not found: ");
        s.lock = Float(reader, "lock", "Weapon_Turret::ReadPrototypes lock software not found: ");
        s.volldel = Float(reader, "volldel", "Weapon_Turret::ReadPrototypes volleydelay software not found: ");
        s.vollsho = reader.GetInt("vollsho", "Weapon_Turret::ReadPrototypes volleyshoots software not found: ");
    }
    g_turretsRead = 1;
}

void WeaponPrototypeTables::TakePicture(PersistentObject*& picture, const TextString& name)
{
    picture = ImageLibrary().Get(name.CStr());
    if (RenderContext().colourMode == 1)
        if (auto* image = dynamic_cast<Image_Rle16*>(picture))
            image->ConvertTo15();
}
