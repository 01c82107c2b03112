// The mission hand-over to fight: dat\save\fightin.des for a story mission
// (written from the game and its options) and for a training mission (its
// template copied, the title's options appended), and the cockpit picture
// that stays on the screen while the launcher starts fight.
//
// Both files are text written in text mode: every line ends in CR LF; the
// template's own bytes are copied as they are. fight trusts the file, and
// desktop ends with 2 right after writing it, so it is written whole or not
// at all: the text goes into a temporary file that is put on the disk and
// renamed over the old hand-over. Where the original left no file (or, for
// a training template without its keys, the lines written so far) and still
// ended with 2, a file that cannot be written here ends the program with the
// file layer's fatal create error naming fightin.des (exit 0, so fight never
// runs on a stale hand-over); a template without its keys writes nothing.
//
// The original wrote the options' Volume (0..100) as it was, while fight
// reads [Sound] Volume in steps of 0..10 (above 10 taken as 10): every
// volume from 10 % up played the mission at full volume. Both files send
// the volume in tenths here, as the options' own master volume counts it.
#include "base/description/DescriptionFile.h"
#include "base/description/DescriptionReader.h"
#include "base/files/DirectoryTable.h"
#include "base/files/File.h"
#include "base/files/SafeFileWriter.h"
#include "desktop/game/Game.h"
#include "desktop/gui/RawPicture.h"
#include "display/canvas/Canvas.h"
#include "mission/shared/HandOverKeys.h"
#include "mission/shared/HandOverText.h"
#include "mission/shared/Mission.h"
#include "trade/ship/Mounting.h"
#include "trade/ship/Thing_Ship.h"
#include "world/autopilot/StationList.h"
#include "world/station/Area.h"
#include "world/station/Station.h"

#include <algorithm>
#include <string>
#include <vector>

namespace hk = handover;

namespace {

// "Language = 0" for the German edition, 1 for every other language value.
std::int32_t HandOverLanguage(std::int32_t language)
{
    return language == 0 ? 0 : 1;
}

const char* YesNo(bool yes)
{
    return yes ? "yes" : "no";
}

// The text, or the fatal create error naming the file.
void WriteOrFatal(const char* fileName, const std::vector<std::uint8_t>& copied, const std::string& text)
{
    SafeFileWriter out(fileName, SafeFileWriter::Text);
    out.BeginOrFatal();
    if (!copied.empty())
        out.Write(copied.data(), copied.size());
    out.WriteText(text);
    out.CommitOrFatal();
}

} // namespace

void Game::FightInputText(HandOverText& out, const Mission& mission)
{
    out.Section(hk::global::Section);
    out.Line(hk::global::Difficulty, options_.difficulty);
    out.Line(hk::global::Dramaturgy, mission.Dramaturgy().CStr());
    out.Line(hk::global::Language, HandOverLanguage(language_));
    out.Line(hk::global::Map, area_ != nullptr ? area_->MapName().CStr() : "");
    out.Line(hk::global::Mission, mission.Name().CStr());
    out.Blank();

    out.Section(hk::display::Section);
    out.Line(hk::display::Arcade, options_.halfline);
    out.Line(hk::display::Flat, YesNo(options_.shading == 0));
    // Only the value 1 is sent as "yes" here (the training file sends every
    // value but 0 as "yes"), as the original did.
    out.Line(hk::display::Perspective, YesNo(options_.perspective == 1));
    out.Line(hk::display::Transparency, options_.transparency);
    out.Line(hk::display::Cockpit, options_.cockpit);
    out.Blank();

    out.Section(hk::sound::Section);
    // fight takes Volume in steps of 0..10, the options keep 0..100.
    out.Line(hk::sound::Volume, options_.VolumeTenths());
    out.Line(hk::sound::FlipStereo, options_.flipStereo);
    out.Line(hk::sound::CDMusic, options_.cdMusic);
    out.Line(hk::sound::NumOfVoices, options_.numOfVoices);
    out.Blank();

    // Fixed lines: fight's 3D view takes its background colour from here.
    out.Section(hk::background::Section);
    out.Line(hk::background::Image0, "vbck_000");
    out.Line(hk::background::Image1, "vbck_000");
    out.Line(hk::background::Colour0, "005");
    out.Line(hk::background::Colour1, "265");
    out.Blank();

    if (ship_ != nullptr)
        ship_->SaveGame(out, FightInputMode);

    // The end menu's destinations: the stations reachable from here.
    stations_->Rebuild(station_ != nullptr ? station_->Code() : 0);
    stations_->WriteFightInput(out);
}

int Game::WriteFightInput(const char* fileName, const Mission& mission)
{
    HandOverText text;
    FightInputText(text, mission);
    WriteOrFatal(fileName, {}, text.Text());
    return 1;
}

int Game::WriteTrainingFightInput(std::int32_t number)
{
    TextString digits;
    digits.FromInt(number, 10);
    const TextString templateName = hk::training::TemplateStem + digits + ".des";
    if (!File::Exists(templateName.CStr()))
        return 0;

    // Every value the appended lines need is looked up first: a template
    // without one of them writes nothing (the original stopped at the
    // missing key and left the lines written so far).
    DescriptionReader reader;
    if (!reader.Load(templateName.CStr()) || !reader.SelectSection(hk::training::Section))
        return 0;
    TextString values[3];
    const char* const keys[3] = {hk::training::Map, hk::training::Mission, hk::training::Dramaturgy};
    for (int i = 0; i < 3; ++i) {
        if (!reader.Get(keys[i], DescriptionReader::String))
            return 0;
        values[i] = reader.StringValue();
    }
    if (!reader.SelectSection(hk::ship::Section) || !reader.Get(hk::ship::Cockpit, DescriptionReader::String))
        return 0;
    const TextString cockpit = reader.StringValue();

    // The template's bytes as they are, up to a Ctrl-Z, the DOS end-of-file
    // mark that editors and COPY put after a text's last line end: the
    // hand-over's reader stops at the mark, and would not read the lines
    // appended after it.
    std::vector<std::uint8_t> copied(static_cast<std::size_t>(File::Size(templateName.CStr())));
    {
        File in;
        in.Open(templateName.CStr());
        if (!copied.empty() && !in.ReadBlock(copied.data(), copied.size()))
            return 0;
    }
    copied.erase(std::find(copied.begin(), copied.end(), static_cast<std::uint8_t>(description::EndOfFileMark)),
                 copied.end());

    const Options& o = titleOptions_;
    HandOverText text;
    text.Blank();
    text.Section(hk::global::Section);
    text.Line(hk::global::Difficulty, o.difficulty);
    text.Line(hk::global::Language, HandOverLanguage(language_));
    for (int i = 0; i < 3; ++i)
        text.Line(keys[i], values[i].CStr());
    text.Blank();
    text.Section(hk::display::Section);
    text.Line(hk::display::Arcade, o.halfline);
    text.Line(hk::display::Flat, YesNo(o.shading == 0));
    text.Line(hk::display::Perspective, YesNo(o.perspective != 0));
    text.Line(hk::display::Transparency, o.transparency);
    text.Line(hk::display::Cockpit, o.cockpit);
    text.Blank();
    text.Section(hk::sound::Section);
    text.Line(hk::sound::Volume, o.VolumeTenths());
    text.Line(hk::sound::FlipStereo, o.flipStereo == 1 ? 1 : 0);
    text.Line(hk::sound::CDMusic, o.cdMusic == 1 ? 1 : 0);
    text.Line(hk::sound::NumOfVoices, o.numOfVoices);
    // The file's last line has no line end.
    std::string appended = text.Text();
    appended.pop_back();

    WriteOrFatal(hk::FightInFile, copied, appended);
    cockpitName_ = cockpit + "\\cockpit";
    return 1;
}

void Game::ShowCockpitPicture()
{
    const TextString name = DirectoryTable::Entry(0) + "cockpit\\" + cockpitName_ + ".r16";
    RawPicture picture; // black until a picture is read
    picture.Load(name.CStr());
    picture.GetCanvas().DimRect16(0, 0, RawPicture::Width, RawPicture::Height, 1);
    picture.Present();
}
