// The room screen: a room's window over the station map with its films,
// its looping sound, the labels of the persons who have something to say,
// and by type the dock (the departure film, then the autopilot monitor) or
// the depot's man; its conversations run in a DialogueWindow.
//
// Choices where the original left things open, and faults mended:
// - A dock room read with the big-memory flag but without films (the
//   departure sequence waits for its first film) goes straight to the
//   autopilot monitor, as without the flag.
// - The dock sound plays at volume 64 whatever the [Dock] Volume says, as
//   the original did.
// - The room's own conversation is held in the room slot, as a person's is
//   in the person's slot, so that its end reaches the story: its messages
//   run and, consumed, it leaves the pending dialogues. A room conversation
//   that ends otherwise stays in use (not offered again) until a save
//   writes it as pending: released when the room is left, a pulled one
//   would pull the player straight back into its room.
// - A consumed person's button takes its waiting events with it.
#include "world/station/Room.h"

#include "base//containers/RingBuffer.h"
#include "base/description/DescriptionReader.h"
#include "base/devices/GameClock.h"
#include "base/files/File.h"
#include "base/memory/MemoryManager.h"
#include "base/sound/SoundSample.h"
#include "desktop/film/MiniMovie.h"
#include "desktop/gui/Cursor.h"
#include "desktop/gui/DesktopFonts.h"
#include "desktop/gui/FramedWindow.h"
#include "desktop/gui/WidgetEvents.h"
#include "desktop/gui/WindowCanvas.h"
#include "desktop/sound/SoundEffects.h"
#include "desktop/sound/Voices.h"
#include "display/canvas/Canvas.h"
#include "display/canvas/Rect.h"
#include "display/images/PcxPicture.h"
#include "display/vesa/VideoDriver.h"
#include "display/windows/Mouse.h"
#include "display/windows/PushButton.h"
#include "display/windows/Widget.h"
#include "display/windows/WindowSystem.h"
#include "platform/machine/Machine.h"
#include "trade/depot/Depot.h"
#include "world/autopilot/AutopilotMonitor.h"
#include "world/autopilot/StationList.h"
#include "world/dialogue/DialogueWindow.h"
#include "world/station/Area.h"
#include "world/station/Station.h"
#include "world/station/StoryFiles.h"
#include "world/story/Chapter.h"
#include "world/story/DialogueDescription.h"
#include "world/story/StoryGame.h"

#include <vector>

namespace {

constexpr const char* kPictureDirectory = "gfx\\pic\\room\\";
constexpr const char* kSoundDirectory = "sfx\\snd\\";
constexpr int kRoomVoice = 2;
constexpr int kDockVoice = 3;
constexpr std::int32_t kDockVolume = 64;
constexpr std::int32_t kNoBackground = 257;
constexpr std::int32_t kMonitorX = 186, kMonitorY = 74;
constexpr std::int32_t kParking = 2048;

bool BigMemory()
{
    return MemoryManager::Instance().BigMemory() != 0;
}

float Now()
{
    return GameClock::Instance().Now();
}

Rect ScreenRect()
{
    VideoDriver& video = VideoDriver::Instance();
    return Rect(0, 0, video.GetWidth() - 1, video.GetHeight() - 1);
}

} // namespace

Room::~Room()
{
    if (window_)
        Leave();
}

void Room::Place(const Rect& box, std::int32_t width, std::int32_t height, std::int32_t& x, std::int32_t& y)
{
    x = box.X1() - width / 2;
    if (x < 16)
        x = 16;
    if (x > 624 - width)
        x = 624 - width;
    y = box.Y1() - height / 2;
    if (y < 16)
        y = 16;
    if (y > 464 - height)
        y = 464 - height;
}

void Room::LayOut(ArrowName& label)
{
    label.SetCanvas(&window_->Content());
    label.Layout();
}

void Room::AddLabelButton(ArrowName& label, std::int32_t id)
{
    // The label's text rectangle lies in the content; buttons in the window.
    const Rect& text = label.GetTextRect();
    auto* button = new PushButton(id, text.X1() + FramedWindow::FrameLeft, text.Y1() + FramedWindow::FrameTop, "", "");
    button->SetSize(text.Width(), text.Height());
    window_->AddWidget(button);
}

void Room::DropEvents()
{
    window_->Events().Flush();
}

// A conversation the story offers now whose position names a person of
// this room that its description holds no section for: the description was
// cut before the person, and the conversation could never be held (read
// on, the story stood still without a word). The program ends naming the
// first person's section the description lacks. A wildcard names no person, and the room's own
// conversation (person 20) is not a person's.
void Room::RequireNamedPersons(Chapter& chapter) const
{
    const std::int32_t areaCode =
        (station_ != nullptr && station_->GetArea() != nullptr) ? station_->GetArea()->Code() : 0;
    const std::int32_t stationCode = station_ != nullptr ? station_->Code() : 0;
    for (std::int32_t i = 0; i < chapter.DialogueCount(); ++i) {
        DialogueDescription& dialogue = chapter.DialogueAt(i);
        const StoryCondition& at = dialogue.position;
        if ((at.area == 0 || at.area == areaCode) && at.station == stationCode && at.room == index_ &&
            at.person > PersonCount() && at.person <= MaxPersons && chapter.OffersNow(dialogue))
            storyfiles::FatalMissingSection(fileName_, "Person", PersonCount());
    }
}

void Room::Enter()
{
    RequireNamedPersons(station_->Game()->GetChapter());
    for (auto& film : films_)
        film->Open();

    // Mended: a picture or sound whose key was missing or empty and that
    // does not open ends the program naming the room's file and the key
    // (the original named "gfx\pic\room\.pcx").
    const TextString picturePath = kPictureDirectory + background_ + ".pcx";
    DescriptionReader::RequireFile(backgroundSource_, picturePath.CStr());
    PcxPicture picture;
    picture.LoadFile(picturePath.CStr());
    const std::int32_t width = picture.GetCanvas() != nullptr ? picture.GetCanvas()->GetWidth() : 1;
    const std::int32_t height = picture.GetCanvas() != nullptr ? picture.GetCanvas()->GetHeight() : 1;
    window_ = std::make_unique<FramedWindow>(1024, 1024, width, height, 8, 2, mapLabel_.GetName().CStr(), 0);
    window_->SetBackgroundPcx(picturePath.CStr(), 0);
    window_->Erase();
    WindowCanvas& content = window_->Content();
    content.SetFont(DesktopFonts::Name(DesktopFonts::Small));

    Chapter& chapter = station_->Game()->GetChapter();
    for (std::size_t i = 0; i < persons_.size(); ++i) {
        Person& person = *persons_[i];
        person.slot.dialogue = chapter.FindPersonDialogue(person.slot);
        if (person.slot.dialogue == nullptr)
            continue;
        person.label.SetName(person.slot.dialogue->personName);
        LayOut(person.label);
        AddLabelButton(person.label, FirstPersonId + static_cast<std::int32_t>(i));
    }
    if (type_ == Dock) {
        LayOut(dockLabel_);
        AddLabelButton(dockLabel_, DockId);
        if (dockManFlag_ == 1) {
            LayOut(dockManLabel_);
            AddLabelButton(dockManLabel_, DockManId);
        }
    } else if (type_ == WeaponDepot) {
        LayOut(weaponManLabel_);
        AddLabelButton(weaponManLabel_, WeaponManId);
    }

    sample_ = std::make_unique<SoundSample>();
    DescriptionReader::RequireFile(soundSource_, (kSoundDirectory + soundName_).CStr());
    sample_->Load((kSoundDirectory + soundName_).CStr());
    sample_->SetVolume(volume_);
    sample_->SetLoop(0, sample_->Size());
    if (type_ == Dock) {
        dockSample_ = std::make_unique<SoundSample>();
        DescriptionReader::RequireFile(dockSoundSource_, (kSoundDirectory + dockSoundName_).CStr());
        dockSample_->Load((kSoundDirectory + dockSoundName_).CStr());
        // The [Dock] Volume is read and kept; the sound plays at 64.
        dockSample_->SetVolume(kDockVolume);
        dockSample_->SetLoop(dockSample_->Size(), dockSample_->Size());
        if (dockRate_ != 0)
            dockSample_->SetRate(static_cast<std::uint32_t>(dockRate_));
    }

    DrawLabels();
    WindowSystem::Instance().AddWindow(window_.get());
    SoundEffects::Play(SoundEffects::WindowOpen);
    window_->Redraw();
    std::int32_t x = 0, y = 0;
    Place(mapLabel_.GetBox(), window_->Width(), window_->Height(), x, y);
    window_->MoveTo(x, y);

    sample_->Play(kRoomVoice);
    state_ = Idle;
    conversation_.reset();
    currentPerson_ = nullptr;
    lastEvent_ = nullptr;
}

void Room::DrawLabels()
{
    WindowCanvas& content = window_->Content();
    content.SetFont(DesktopFonts::Name(DesktopFonts::Small));
    content.SetBackground(kNoBackground);
    for (auto& person : persons_)
        if (person->slot.dialogue != nullptr)
            person->label.Draw();
    if (type_ == Dock) {
        dockLabel_.Draw();
        if (dockManFlag_ == 1)
            dockManLabel_.Draw();
    } else if (type_ == WeaponDepot) {
        weaponManLabel_.Draw();
    }
}

void Room::UpdateMovies()
{
    WindowCanvas& content = window_->Content();
    for (auto& film : films_) {
        bool draw = true;
        if (film->Resting()) {
            if (film->Type() == MiniMovie::TypeOneShot)
                continue;
            // A resting film that would start over a playing one waits.
            const Rect mine(film->X(), film->Y(), film->X() + film->Width() - 1, film->Y() + film->Height() - 1);
            for (auto& other : films_) {
                if (other.get() == film.get() || other->Resting())
                    continue;
                const Rect theirs(other->X(), other->Y(), other->X() + other->Width() - 1,
                                  other->Y() + other->Height() - 1);
                if (mine.Intersects(theirs)) {
                    film->Schedule();
                    draw = false;
                    break;
                }
            }
        }
        if (draw && film->Update(content, 0)) {
            DrawLabels();
            content.ShowArea(film->X(), film->Y(), film->Width(), film->Height());
        }
    }
}

void Room::UnlockPersonPositions()
{
    StoryGame* game = station_ != nullptr ? station_->Game() : nullptr;
    if (game == nullptr)
        return;
    for (auto& person : persons_)
        game->GetChapter().UnlockPosition(person->slot.position);
}

void Room::OpenConversation(PersonSlot& slot)
{
    Chapter& chapter = station_->Game()->GetChapter();
    conversation_ = std::make_unique<DialogueWindow>();
    const TextString picture = "bground\\d_" + background_ + ".img";
    conversation_->Open(chapter.DialogueDirectory(), *slot.dialogue, picture.CStr(), window_.get());
}

void Room::EndConversation(PersonSlot& slot)
{
    const std::int32_t code = conversation_->EndCode();
    conversation_->Close();
    conversation_.reset();
    // The story's actions take no game time.
    GameClock& clock = GameClock::Instance();
    const std::int32_t ticks = clock.Ticks();
    station_->Game()->GetChapter().DialogueWasUsed(slot, code);
    clock.SetTicks(ticks);
}

std::int32_t Room::RunIdle()
{
    WindowSystem& windows = WindowSystem::Instance();
    RingBuffer& events = window_->Events();
    if (events.IsNotEmpty()) {
        lastEvent_ = static_cast<Widget*>(events.Get());
        const std::int32_t id = lastEvent_->Id();
        switch (id) {
        case ExitId:
            SoundEffects::Play(SoundEffects::Click);
            state_ = Left;
            return 1;
        case DockId:
            if (dockSample_)
                dockSample_->Play(kDockVoice);
            SoundEffects::Play(SoundEffects::Click);
            if (BigMemory() && !films_.empty())
                films_[0]->Start();
            if (Cursor* cursor = DesktopCursor())
                cursor->SetBusy();
            skipTime_ = Now() + 0.5f;
            state_ = Departure;
            return 0;
        case DockManId:
            SoundEffects::Play(SoundEffects::Click);
            OpenDepot();
            // The dock man's click drops what was queued behind it.
            DropEvents();
            return 0;
        case WeaponManId:
            SoundEffects::Play(SoundEffects::Click);
            OpenDepot();
            return 0;
        default:
            break;
        }
        if (id >= FirstPersonId && id - FirstPersonId < static_cast<std::int32_t>(persons_.size())) {
            SoundEffects::Play(SoundEffects::Click);
            currentPerson_ = persons_[static_cast<std::size_t>(id - FirstPersonId)].get();
            if (currentPerson_->slot.dialogue != nullptr) {
                OpenConversation(currentPerson_->slot);
                state_ = PersonTalk;
            }
        }
        return 0;
    }
    Mouse& mouse = windows.GetMouse();
    if (mouse.Right() == 0 && windows.WindowAt(mouse.X(), mouse.Y()) == window_.get()) {
        while (mouse.Right() == 0) {
            platform::Wait("room: the right button's release");
            windows.ProcessEvents();
        }
        SoundEffects::Play(SoundEffects::Click);
        state_ = Left;
        return 1;
    }
    const std::int32_t areaCode =
        (station_ != nullptr && station_->GetArea() != nullptr) ? station_->GetArea()->Code() : 0;
    roomSlot_.position = StoryCondition(areaCode, station_->Code(), index_, RoomPerson);
    roomSlot_.sex = PersonSlot::AnySex;
    roomSlot_.dialogue = station_->Game()->GetChapter().FindPersonDialogue(roomSlot_);
    if (roomSlot_.dialogue != nullptr) {
        OpenConversation(roomSlot_);
        state_ = RoomTalk;
    }
    return 0;
}

void Room::RunDeparture()
{
    Mouse& mouse = WindowSystem::Instance().GetMouse();
    const bool withFilm = BigMemory() && !films_.empty();
    if (Now() > skipTime_ && mouse.Left() == 0) {
        // A click leaves only the film's last frames to play.
        if (withFilm)
            films_[0]->Seek(films_[0]->LastFrame() + 1 - 2);
        skipTime_ = Now() + 100.0f;
    }
    if (withFilm && !films_[0]->Resting())
        return;
    const std::int32_t x = window_->X1(), y = window_->Y1();
    window_->MoveTo(kParking, kParking);
    if (withFilm)
        films_[0]->Restart(window_->Content(), 0);
    DrawLabels();
    StoryGame& game = *station_->Game();
    game.Stations().Rebuild(station_->Code());
    WindowSystem& windows = WindowSystem::Instance();
    windows.GetMouse().BeginExclude(ScreenRect());
    VideoDriver::Instance().DimScreen(1);
    windows.GetMouse().EndExclude();
    if (Cursor* cursor = DesktopCursor())
        cursor->SetNormal();
    const std::int32_t choice = AutopilotMonitor(game.Stations(), kMonitorX, kMonitorY);
    windows.RedrawAll();
    window_->MoveTo(x, y);
    if (choice != -1) {
        station_->SetResult(choice);
        if (Cursor* cursor = DesktopCursor())
            cursor->SetBusy();
        station_->SetExitFlag(1);
        state_ = Left;
        return;
    }
    DropEvents();
    state_ = Idle;
}

std::int32_t Room::Run()
{
    switch (state_) {
    case Idle:
        return RunIdle();
    case Departure:
        RunDeparture();
        return state_ == Left ? 1 : 0;
    case DepotOpen:
        if (depot_ == nullptr || depot_->Run() == 1) {
            CloseDepot();
            DropEvents();
            state_ = Idle;
        }
        return 0;
    case PersonTalk:
        if (conversation_->Run() == 1) {
            EndConversation(currentPerson_->slot);
            window_->Erase();
            WindowCanvas& content = window_->Content();
            for (auto& film : films_)
                if (!film->Resting())
                    film->Redraw(content, 0);
            DrawLabels();
            content.Show();
            if (currentPerson_->slot.dialogue == nullptr && lastEvent_ != nullptr) {
                // The consumed person's button goes, with its waiting events.
                window_->RemoveWidget(lastEvent_);
                DropEventsOf(window_->Events(), {lastEvent_});
                delete lastEvent_;
                lastEvent_ = nullptr;
            }
            DropEvents();
            state_ = Idle;
        }
        return 0;
    case RoomTalk:
        if (conversation_->Run() == 1) {
            EndConversation(roomSlot_);
            state_ = Idle;
        }
        return 0;
    default:
        return 0;
    }
}

void Room::OpenDepot()
{
    if (station_ == nullptr || station_->Game() == nullptr)
        return;
    depot_ = &station_->GetDepot();
    depot_->Open(*station_->Game());
    state_ = DepotOpen;
}

void Room::CloseDepot()
{
    if (depot_ != nullptr)
        depot_->Close();
    depot_ = nullptr;
}

void Room::Leave()
{
    CloseDepot();
    for (auto& film : films_)
        film->Close();
    if (conversation_) {
        conversation_->Close();
        conversation_.reset();
    }
    if (station_ != nullptr && station_->Game() != nullptr) {
        Chapter& chapter = station_->Game()->GetChapter();
        for (auto& person : persons_) {
            if (person->slot.dialogue != nullptr)
                chapter.ReleaseDialogue(person->slot.dialogue);
            person->slot.dialogue = nullptr;
        }
    }
    if (window_) {
        WindowSystem::Instance().RemoveWindow(window_.get());
        SoundEffects::Play(SoundEffects::WindowClose);
        window_.reset();
    }
    EndVoice(kDockVoice);
    EndVoice(kRoomVoice);
    sample_.reset();
    dockSample_.reset();
    state_ = Left;
}
