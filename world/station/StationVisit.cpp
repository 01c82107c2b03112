// A station visit: the station map with one label per room, the rooms that
// open over it, the notebook's icon and the ambience, and the loop that runs
// them until a writer of the exit flag ends the visit (the dock's autopilot
// monitor, a story action, the notebook).
//
// Sound voices: 0 and 1 the right and left ambience loops, 2 a room's loop
// (or the notebook's background sound), 3 the dock's departure sound, 4
// the station's SFV sample.
//
// Choices where the original left things open, and a fault mended:
// - A pulled dialogue (person 20 of the map, room 0) whose position names
//   room 0 or a room the station lacks cannot be entered: it is released
//   and the step goes on as if none had been found (the notebook then gets
//   its turn); it stays pending.
// - The exit flag ends the loop after the step that set it. The original
//   went on with the station map's part of that step: when the dock's
//   monitor had just chosen the destination, a pulled dialogue opened its
//   room, or a notebook conversation the book, after the player had left,
//   and the conversation's story actions could replace the destination.
//   Here the map's part is passed over once the flag is set; what is
//   pending waits for the next visit's idle pass.
#include "world/station/Station.h"

#include "base//containers/RingBuffer.h"
#include "base/description/DescriptionReader.h"
#include "base/devices/GameClock.h"
#include "base/devices/Keyboard.h"
#include "base/files/File.h"
#include "base/sound/SoundSample.h"
#include "desktop/film/MiniMovie.h"
#include "desktop/gui/Cursor.h"
#include "desktop/gui/DesktopFonts.h"
#include "desktop/gui/FramedWindow.h"
#include "desktop/gui/WindowCanvas.h"
#include "desktop/sound/SoundEffects.h"
#include "desktop/sound/Voices.h"
#include "display/canvas/Canvas.h"
#include "display/canvas/Palette.h"
#include "display/images/Font.h"
#include "display/images/PcxPicture.h"
#include "display/vesa/VideoDriver.h"
#include "display/windows/Mouse.h"
#include "display/windows/PushButton.h"
#include "display/windows/Widget.h"
#include "display/windows/WindowSystem.h"
#include "mission/shared/Mission.h"
#include "platform/machine/Machine.h"
#include "trade/depot/Depot.h"
#include "world/notebook/Notebook.h"
#include "world/station/Area.h"
#include "world/station/Room.h"
#include "world/station/StoryFiles.h"
#include "world/story/Chapter.h"
#include "world/story/DialogueDescription.h"
#include "world/story/StoryGame.h"

namespace {

constexpr const char* kBackgroundDirectory = "gfx\\pic\\bground\\";
constexpr const char* kSoundDirectory = "sfx\\snd\\";
constexpr int kRightVoice = 0;
constexpr int kLeftVoice = 1;
constexpr int kSfvVoice = 4;
constexpr std::int32_t kAmbienceVolume = 64;
constexpr std::int32_t kLoweredVolume = 32;
constexpr std::int32_t kSfvVolume = 96;
// Scan codes of the Alt keys in the key-state table.
constexpr int kLeftAlt = 0x38;
constexpr int kRightAlt = 0x5C;

std::unique_ptr<SoundSample> LoadSample(const TextString& name, std::int32_t pan, std::int32_t volume, bool loop)
{
    auto sample = std::make_unique<SoundSample>();
    sample->Load((kSoundDirectory + name).CStr());
    sample->SetPan(pan);
    sample->SetVolume(volume);
    // A loop over the whole sample, or played once (loop start = end).
    sample->SetLoop(loop ? 0 : sample->Size(), sample->Size());
    return sample;
}

} // namespace

// A station destroyed during its visit (the program ends inside it): the
// visit's resources go; the chapter, which goes with the game, is left alone.
Station::~Station()
{
    game_ = nullptr;
    if (window_)
        Leave();
}

// The sections the story's conversations name at this station: a
// conversation the story offers now (Chapter::OffersNow) whose position
// names this area's station of another code, or a room of this station,
// that the descriptions hold no section for could never be held, and a
// station or room missing for it is one its description was cut before
// (read on, the story stood still at the station without a word). The
// program ends naming the description and the first section of the list
// it lacks (storyfiles::FatalMissingSection). Wildcards
// name no section, and codes beyond the tables none a description could
// hold; notebook messages are held wherever the player is.
void Station::RequireNamedSections(Chapter& chapter) const
{
    const std::int32_t areaCode = area_ != nullptr ? area_->Code() : 0;
    for (std::int32_t i = 0; i < chapter.DialogueCount(); ++i) {
        DialogueDescription& dialogue = chapter.DialogueAt(i);
        const StoryCondition& at = dialogue.position;
        if ((at.area != 0 && at.area != areaCode) || at.station < 1 ||
            at.person == StoryCondition::NotebookMessage)
            continue;
        const bool station = at.station <= Area::MaxStations && area_ != nullptr &&
                             area_->FindStation(at.station) == nullptr;
        const bool room = at.station == code_ && at.room > RoomCount() && at.room <= MaxRooms;
        if ((!station && !room) || !chapter.OffersNow(dialogue))
            continue;
        if (station) {
            // Within the sections the area holds, the station's section
            // names a station the table holds already (a key given twice),
            // which adds none: its key is named.
            if (at.station <= area_->StationSections())
                File::FatalKey(area_->FileName().CStr(), DescriptionReader::NumberedKey("Station", at.station).CStr(),
                               "Name");
            storyfiles::FatalMissingSection(area_->FileName(), "Station", area_->StationSections());
        }
        storyfiles::FatalMissingSection(fileName_, "Room", RoomCount());
    }
}

void Station::Enter(StoryGame& game)
{
    RequireNamedSections(game.GetChapter());
    game_ = &game;
    for (auto& film : films_)
        film->Open();

    // Mended: a picture or sound whose key was missing or empty and that
    // does not open ends the program naming the station's file and the key
    // (the original named "gfx\pic\bground\.pcx").
    const TextString picturePath = kBackgroundDirectory + background_;
    DescriptionReader::RequireFile(backgroundSource_, picturePath.CStr());
    DescriptionReader::RequireFile(soundSource_, (kSoundDirectory + leftSound_).CStr());
    PcxPicture picture;
    picture.LoadFile(picturePath.CStr());
    Canvas* canvas = picture.GetCanvas();
    const std::int32_t width = canvas != nullptr ? canvas->GetWidth() : 640;
    const std::int32_t height = canvas != nullptr ? canvas->GetHeight() : 480;
    window_ = std::make_unique<FramedWindow>(0, 0, width, height, 1, 1, "",
                                             FramedWindow::NoFrame | FramedWindow::NoExitButton |
                                                 FramedWindow::NoDragStrips | 8);
    if (canvas != nullptr) {
        canvas->Blit(window_->GetCanvas(), 0, 0, width, height, 0, 0);
        window_->SetPalette(*picture.GetPalette(), 1);
    }

    left_ = LoadSample(leftSound_, 0, kAmbienceVolume, true);
    right_ = LoadSample(rightSound_, 128, kAmbienceVolume, true);
    sfv_.reset();
    if (File::Exists((kSoundDirectory + sfvName_).CStr()))
        sfv_ = LoadSample(sfvName_, 64, kSfvVolume, false);

    WindowCanvas& content = window_->Content();
    content.SetFont(DesktopFonts::Name(DesktopFonts::Medium));
    for (auto& room : rooms_) {
        room->MapLabel().SetCanvas(&content);
        room->MapLabel().Layout();
    }
    for (auto& room : rooms_)
        room->MapLabel().Draw();
    DrawTitle();
    for (std::size_t i = 0; i < rooms_.size(); ++i) {
        const Rect& text = rooms_[i]->MapLabel().GetTextRect();
        auto* button = new PushButton(static_cast<std::int32_t>(i), text.X1(), text.Y1(), "", "");
        button->SetSize(text.Width(), text.Height());
        window_->AddWidget(button);
    }
    exitFlag_ = 0;
    notebook_.reset();
    currentRoom_ = nullptr;
}

void Station::DrawTitle()
{
    WindowCanvas& content = window_->Content();
    content.SetFont(DesktopFonts::Name(DesktopFonts::Large));
    content.SetCursor(8, 8);
    content.Print(name_);
    const Font* large = content.GetFont();
    content.SetCursor(8, (large != nullptr ? large->GetLineHeight() : 0) + 10);
    content.SetFont(DesktopFonts::Name(DesktopFonts::Small));
    content.Print(description_);
    content.SetFont(DesktopFonts::Name(DesktopFonts::Medium));
}

std::int32_t Station::Run()
{
    BeginRun();
    while (Step())
        platform::Wait("station visit");
    EndRun();
    return result_;
}

void Station::BeginRun()
{
    effects_ = std::make_unique<SoundEffects>();
    WindowSystem& windows = WindowSystem::Instance();
    if (Cursor* cursor = DesktopCursor()) {
        cursor->SetNormal();
        cursor->ApplyPalette();
    }
    Mouse& mouse = windows.GetMouse();
    mouse.SetPosition(32, 32);
    mouse.ShowCursor();
    StartSounds();
    windows.AddWindow(window_.get());
    notebook_ = std::make_unique<Notebook>(*this);
    notebook_->ShowIcon();
    GameClock::Instance().SetTicks(0);
    result_ = -1;
}

void Station::UpdateMovies()
{
    WindowCanvas& content = window_->Content();
    for (auto& film : films_) {
        if (!film->Update(content, 0))
            continue;
        const Rect area(film->X(), film->Y(), film->X() + film->Width() - 1, film->Y() + film->Height() - 1);
        for (auto& room : rooms_)
            room->MapLabel().DrawIfIntersects(area);
        DrawTitle();
        window_->RedrawRect(area);
    }
}

bool Station::EnterPulledRoom()
{
    Chapter& chapter = game_->GetChapter();
    PersonSlot slot;
    const std::int32_t areaCode = area_ != nullptr ? area_->Code() : 0;
    slot.position = StoryCondition(areaCode, code_, 0, Room::RoomPerson);
    slot.sex = PersonSlot::AnySex;
    DialogueDescription* dialogue = chapter.FindPersonDialogue(slot);
    if (dialogue == nullptr)
        return false;
    const std::int32_t room = dialogue->position.room;
    // Released either way: the room's own check finds it again.
    chapter.ReleaseDialogue(dialogue);
    // A conversation that pulls the player into a room this station's
    // description names no section for: the description was cut before it.
    // Left pending, it was found again at every pass and the visit stood
    // still without a word; the program ends naming the first room's
    // section the description lacks. A
    // position whose station is a wildcard names no room of this station,
    // and room 0 or one beyond the table none the description could hold:
    // those are left pending, as they always were.
    if (room > RoomCount() && room <= MaxRooms && dialogue->position.station == code_)
        storyfiles::FatalMissingSection(fileName_, "Room", RoomCount());
    if (room < 1 || room > RoomCount())
        return false;
    EnterRoom(room - 1);
    return true;
}

bool Station::Step()
{
    if (exitFlag_ != 0)
        return false;
    WindowSystem::Instance().ProcessEvents();
    if (currentRoom_ != nullptr)
        currentRoom_->UpdateMovies();
    UpdateMovies();
    if (currentRoom_ != nullptr) {
        if (currentRoom_->Run() == 1) {
            LeaveRoom();
            window_->Events().Flush();
        }
    }
    // Once the visit is over (the dock's departure) the map's part stays
    // out: no room is entered and no notebook opened after it.
    if (currentRoom_ == nullptr && exitFlag_ == 0) {
        RingBuffer& events = window_->Events();
        if (events.IsNotEmpty()) {
            const std::int32_t id = static_cast<Widget*>(events.Get())->Id();
            if (id < MaxRooms && id < RoomCount()) {
                SoundEffects::Play(SoundEffects::Click);
                EnterRoom(id);
            }
        }
        if (currentRoom_ == nullptr && !EnterPulledRoom() && notebook_) {
            // A conversation pending for the notebook opens the book.
            if (notebook_->GetState() == Notebook::Icon)
                notebook_->StartPendingConversation();
            while (notebook_->Run() == 1) {
                HandleKeys();
                platform::Wait("station visit: the notebook");
            }
        }
    }
    HandleKeys();
    return exitFlag_ == 0;
}

void Station::HandleKeys()
{
    Keyboard& keyboard = Keyboard::Instance();
    if (!keyboard.Installed())
        return;
    while (keyboard.KeyAvailable()) {
        const int key = keyboard.GetKey();
        // Two-byte keys: the prefix takes the following byte with it.
        if (key == 0 || key == 224 || key == 240) {
            if (keyboard.KeyAvailable())
                keyboard.GetKey();
            continue;
        }
        if (KeyHeld(kLeftAlt) || KeyHeld(kRightAlt)) {
            // The time spent writing the picture does not count.
            GameClock& clock = GameClock::Instance();
            const std::int32_t ticks = clock.Ticks();
            VideoDriver& video = VideoDriver::Instance();
            video.SaveScreenshot(0, 0, video.GetWidth(), video.GetHeight());
            clock.SetTicks(ticks);
            keyboard.Flush();
        }
    }
}

void Station::EndRun()
{
    if (notebook_) {
        notebook_->CloseAll();
        notebook_.reset();
    }
    WindowSystem& windows = WindowSystem::Instance();
    windows.GetMouse().HideCursor();
    windows.RemoveWindow(window_.get());
}

void Station::EnterRoom(int index)
{
    if (Cursor* cursor = DesktopCursor())
        cursor->SetBusy();
    if (notebook_)
        notebook_->DisableIcon();
    currentRoom_ = rooms_[static_cast<std::size_t>(index)].get();
    currentRoom_->Enter();
    LowerSounds();
    if (Cursor* cursor = DesktopCursor())
        cursor->SetNormal();
}

void Station::LeaveRoom()
{
    if (currentRoom_ == nullptr)
        return;
    currentRoom_->Leave();
    RestoreSounds();
    currentRoom_ = nullptr;
    if (notebook_) {
        notebook_->EnableIcon();
        for (FramedWindow* window : {notebook_->IconWindow(), notebook_->Window()})
            if (window != nullptr)
                window->Events().Flush();
    }
}

void Station::StartSounds()
{
    if (left_)
        left_->Play(kLeftVoice);
    // The right loop 0.05 s after the left one.
    GameClock& clock = GameClock::Instance();
    const float start = clock.Now();
    while (clock.Now() < start + 0.05f)
        platform::Wait("station: the ambience's second loop");
    if (right_)
        right_->Play(kRightVoice);
    if (sfv_)
        sfv_->Play(kSfvVoice);
}

void Station::StopSounds()
{
    EndVoice(kLeftVoice);
    EndVoice(kRightVoice);
}

void Station::LowerSounds()
{
    SetVoiceVolume(kLeftVoice, kLoweredVolume);
    SetVoiceVolume(kRightVoice, kLoweredVolume);
}

void Station::RestoreSounds()
{
    SetVoiceVolume(kLeftVoice, kAmbienceVolume);
    SetVoiceVolume(kRightVoice, kAmbienceVolume);
}

void Station::Leave()
{
    for (auto& room : rooms_)
        room->UnlockPersonPositions();
    LeaveRoom();
    if (notebook_) {
        notebook_->CloseAll();
        notebook_.reset();
    }
    for (auto& film : films_)
        film->Close();
    StopSounds();
    left_.reset();
    right_.reset();
    sfv_.reset();
    if (window_) {
        WindowSystem::Instance().RemoveWindow(window_.get());
        window_.reset();
    }
    effects_.reset();
    game_ = nullptr;
}
