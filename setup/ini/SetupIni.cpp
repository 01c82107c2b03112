#include "setup/ini/SetupIni.h"

#include "setup/app/SetupState.h"
#include "setup/ini/IniFile.h"
#include "setup/ini/VesaSurvey.h"
#include "setup/messages/FatalError.h"
#include "setup/messages/MessageTables.h"
#include "setup/script/FileReplacement.h"

#include "platform/files/FileSystem.h"
#include "platform/machine/Cpu.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr std::uint16_t kEquipmentCoprocessor = 0x0002;

// The program file's base name ("SETUP" of "D:\SETUP.EXE").
std::string ProgramBaseName()
{
    const std::string& path = platform::FileSystem::Instance().ProgramPath();
    const std::size_t cut = path.find_last_of("\\:/");
    std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.resize(dot);
    return name;
}


// The hand-over file in the current directory, written through a temporary
// file beside it (setup/script/FileReplacement.h), so that the file is at
// every moment the old one or the whole new one (the original wrote it in
// place and ignored its write errors: a full disk left it empty). False when
// a write or putting it on the disk failed (the temporary file is gone, the
// old file as it was). A file that cannot be created is passed over in
// silence, as the original's create failure was: no temporary file can be
// made beside it, or it cannot be replaced (a directory stands under its
// name, no right to create it); the temporary file is gone then too.
bool WriteThroughCopy(const std::string& file)
{
    SETUP_Replacement out;
    if (SETUP_BeginReplacement(file.c_str(), out) == 0)
        return true;
    const SetupState& s = SETUP_State;
    static const char head[] = "[PATH]\r\nPATH=";
    const auto pathBytes = static_cast<std::uint32_t>(std::strlen(s.targetPath) + 1); // with its NUL
    if (SETUP_WriteReplacement(out, head, sizeof head - 1) == 0
        || SETUP_WriteReplacement(out, s.targetPath, pathBytes) == 0) {
        SETUP_AbandonReplacement(out);
        return false;
    }
    return SETUP_CommitReplacement(out) != SETUP_Replaced::NotWritten;
}

} // namespace

bool SETUP_IniReadable()
{
    std::FILE* file = platform::FileSystem::Instance().Open(SETUP_State.iniPath, "rb");
    if (file == nullptr)
        return false;
    std::fclose(file);
    return true;
}

void SETUP_ReadIniAtStart()
{
    SetupState& s = SETUP_State;
    char value[16];
    if (INI_ReadKey(SETUP_SECTION_SYSTEM, "LANGUAGE", value, sizeof value)) {
        const long language = std::strtol(value, nullptr, 10);
        if (language >= 1 && language <= SETUP_LANGUAGES)
            s.language = static_cast<int>(language - 1);
    }
    if (INI_ReadKey(SETUP_SECTION_SYSTEM, "CD_ROM_DRIVE", value, sizeof value))
        s.cdRomDrive = value[0];
}

void SETUP_SetIniPath()
{
    SetupState& s = SETUP_State;
    std::string directory;
    if (s.targetPath[0] != '\0') {
        directory = s.targetPath;
        if (directory.back() != '\\' && !(directory.size() == 2 && directory[1] == ':'))
            directory += '\\';
    } else {
        directory = s.sourcePath;
    }
    std::snprintf(s.iniPath, sizeof s.iniPath, "%s%s.ini", directory.c_str(), ProgramBaseName().c_str());
}

void SETUP_WriteSystemKeys()
{
    SetupState& s = SETUP_State;
    if (!SETUP_IniReadable())
        return;
    INI_WriteKeyOrFatal(SETUP_SECTION_SYSTEM, "VESA", SETUP_VesaPresent() ? "Y" : "N");
    platform::DpmiRegisters regs;
    platform::SoftwareInterrupt(0x11, regs);
    INI_WriteKeyOrFatal(SETUP_SECTION_SYSTEM, "FPU", (regs.AX() & kEquipmentCoprocessor) != 0 ? "Y" : "N");
    if (s.cdRomDrive != 0) {
        const char drive[2] = {s.cdRomDrive, '\0'};
        INI_WriteKeyOrFatal(SETUP_SECTION_SYSTEM, "CD_ROM_DRIVE", drive);
    }
    INI_WriteKeyOrFatal(SETUP_SECTION_SYSTEM, "SOURCE_PATH", s.sourcePath);
    char language[16];
    std::snprintf(language, sizeof language, "%d", s.language + 1);
    INI_WriteKeyOrFatal(SETUP_SECTION_SYSTEM, "LANGUAGE", language);
}

void SETUP_WriteHandOverFile()
{
    SetupState& s = SETUP_State;
    if (s.handOverFile == nullptr)
        return;
    platform::FileSystem& files = platform::FileSystem::Instance();
    const int keptDrive = files.CurrentDrive();
    std::string keptDirectory;
    files.CurrentDirectory(keptDirectory);

    // The name in parts: drive, directory (up to its last backslash), name
    // with extension.
    std::string name = s.handOverFile;
    std::string drive;
    if (name.size() >= 2 && name[1] == ':') {
        drive = name.substr(0, 2);
        name.erase(0, 2);
    }
    const std::size_t cut = name.rfind('\\');
    std::string directory = cut == std::string::npos ? std::string() : name.substr(0, cut + 1);
    const std::string file = cut == std::string::npos ? name : name.substr(cut + 1);
    bool entered = true;
    if (!drive.empty())
        entered = files.SetCurrentDrive((drive[0] | 0x20) - 'a' + 1);
    if (directory.size() > 1 && directory.back() == '\\')
        directory.pop_back();
    if (entered && !directory.empty())
        entered = files.ChangeDirectory(directory);
    bool failed = false;
    if (entered && !file.empty() && file.size() <= static_cast<std::size_t>(SETUP_HANDOVER_NAME_ROOM))
        failed = !WriteThroughCopy(file);
    if (keptDrive != 0) {
        files.SetCurrentDrive(keptDrive);
        files.ChangeDirectory(keptDirectory);
    }
    if (failed)
        SETUP_FatalError(SETUP_ERR_COPY_WRITE, SETUP_MessageValues::Text(s.handOverFile));
}
