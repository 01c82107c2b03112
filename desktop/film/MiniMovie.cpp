/*
 * Plays one small film into a window canvas on a game-clock schedule. Open reads the film through
 * a FilmPlayer and decodes every picture once to test it, then rewinds and clears the frame
 * canvas. After that, Update, Restart and Seek decode one chunk at a time into that canvas, and
 * Draw copies it to the window. startTime_ holds the clock time the next frame is due, and
 * resting_ whether a run is over. Schedule sets the wait after each run by type. ParseDescription
 * or Read fill in the name, place and type; Open must come before anything draws.
 */
#include "desktop/film/MiniMovie.h"

#include "base/description/DescriptionReader.h"
#include "base/devices/GameClock.h"
#include "base/files/File.h"
#include "base/math/Saturating.h"
#include "desktop/film/FilmPlayer.h"
#include "desktop/gui/WindowCanvas.h"
#include "display/canvas/Canvas.h"
#include "display/canvas/Palette.h"
#include "display/canvas/PixelBuffer.h"
#include "engine3d/math/Random.h"

#include <algorithm>
#include <limits>

MiniMovie::MiniMovie() = default;

MiniMovie::~MiniMovie()
{
    Close();
}

int MiniMovie::ParseDescription(DescriptionReader& reader, const char* directory)
{
    name_ = directory;
    // Open later puts FilmDirectory in front, so the file read is FilmDirectory + directory + Name
    // + ".mvi".
    name_ += reader.GetString("Name", "MiniMovie::ParseDescription no name found");
    name_ += ".mvi";
    // The place held within the pixel range (ClampToPixels): the rooms add
    // the film's size to it, which the original's sums wrapped for a place
    // near the 32-bit extremes.
    x_ = ClampToPixels(reader.GetInt("X1", "MiniMovie::ParseDescription no x1 found"));
    y_ = ClampToPixels(reader.GetInt("Y1", "MiniMovie::ParseDescription no y1 found"));
    const TextString type = reader.GetString("Type", "MiniMovie::ParseDescription no type found").Upper();
    // Compared after Upper, so "rnd1" or "Oneshot" match too.
    if (type == "RND1")
        type_ = TypeRandom8;
    else if (type == "RND2")
        type_ = TypeRandom16;
    else if (type == "ONESHOT")
        type_ = TypeOneShot;
    else
        type_ = TypeLoop; // "LOOP" and anything else
    return 1;
}

void MiniMovie::Reject(const char* path)
{
    File::FatalUnusable(File::Error::Open, path);
}

int MiniMovie::Open()
{
    // Closing first frees any earlier film, frame and palette, so Open may be called again on an
    // open movie.
    Close();
    const TextString path = TextString(FilmDirectory) + name_;
    player_ = std::make_unique<FilmPlayer>();
    // The palette chunk becomes the film's Palette; it never reaches the DAC.
    player_->DisablePalette();
    player_->Open(path.CStr());
    const bool loaded = player_->ReadHeader() && player_->Preload();
    player_->Close();
    if (!loaded)
        Reject(path.CStr());
    // Width and Height come from the player, so the frame buffer can only be made once the header
    // has been read.
    frameBuffer_ = std::make_unique<PixelBuffer>(Width(), Height());
    frameCanvas_ = std::make_unique<Canvas>(frameBuffer_.get());
    frameCanvas_->Clear(0);
    // Every picture is decoded once: a payload the decoders refuse ends the
    // program here, as the film reader's refusal does, and never half way
    // through a screen.
    while (player_->NextFrame())
        if (player_->ChunkKind() != MovieChunk::KindPalette && !player_->DecodeFrame(*frameCanvas_))
            Reject(path.CStr());
    // Rewinding and clearing again undo the trial decoding, so the first Update starts at the
    // first chunk on a blank frame.
    player_->Rewind();
    frameCanvas_->Clear(0);
    startTime_ = 0.0f;
    const std::int32_t rate = player_->FrameRate();
    // A rate of 12 gives an interval of 1/12 s, about 0.083 s. A rate of 0 or below gives
    // infinity, so Update's due test never passes.
    interval_ = rate > 0 ? 1.0f / static_cast<float>(rate) : std::numeric_limits<float>::infinity();
    Schedule();
    palette_ = std::make_unique<Palette>();
    player_->GetPalette(*palette_);
    resting_ = 1;
    return 1;
}

int MiniMovie::Close()
{
    frameCanvas_.reset();
    frameBuffer_.reset();
    player_.reset();
    palette_.reset();
    return 1;
}

float MiniMovie::Now() const
{
    return GameClock::Instance().Now();
}

// Random numbers: the game's generator, a whole number of seconds.
void MiniMovie::Schedule()
{
    const float now = Now();
    switch (type_) {
    case TypeLoop:
        // A startTime_ of 0, as construction and Open leave it, makes interval_ an absolute time,
        // so the first run starts once the clock passes one interval. Later runs wait one interval
        // from now.
        startTime_ = startTime_ == 0.0f ? interval_ : now + interval_;
        break;
    case TypeRandom8:
        // Rand() % 8 gives a whole-second pause from 0 to 7; the RND2 case below gives 0 to 15.
        startTime_ = now + static_cast<float>(Rand() % 8);
        break;
    case TypeRandom16:
        startTime_ = now + static_cast<float>(Rand() % 16);
        break;
    case TypeOneShot:
        // About twelve days ahead, so in practice only Start makes a ONESHOT film run.
        startTime_ = now + OneShotDelay;
        break;
    default:
        startTime_ = now + interval_;
        break;
    }
}

void MiniMovie::Start()
{
    resting_ = 0;
    // One second in the past, so the next Update finds the frame already due.
    startTime_ = Now() - 1.0f;
}

std::int32_t MiniMovie::Width() const
{
    return player_ ? static_cast<std::int32_t>(player_->Width()) : 0;
}

std::int32_t MiniMovie::Height() const
{
    return player_ ? static_cast<std::int32_t>(player_->Height()) : 0;
}

std::uint32_t MiniMovie::CurrentChunk() const
{
    return player_ ? player_->Current() : 0;
}

std::uint32_t MiniMovie::LastFrame() const
{
    if (!player_ || player_->ChunkCount() == 0)
        return 0;
    const std::uint32_t limit = player_->FrameLimit();
    const std::uint32_t count = player_->ChunkCount();
    // With 10 chunks, a limit of 0 or 20 gives last frame 9, and a limit of 5 gives 4.
    return (limit == 0 || limit > count ? count : limit) - 1;
}

void MiniMovie::Draw(WindowCanvas& target, int transparent)
{
    if (!frameCanvas_)
        return;
    if (transparent) {
        // Erasing first lets the key-colour pixels show the window background rather than the
        // previous frame.
        target.Erase();
        frameCanvas_->BlitTransparent(target, 0, 0, Width(), Height(), x_, y_);
    } else {
        frameCanvas_->Blit(target, 0, 0, Width(), Height(), x_, y_);
    }
}

int MiniMovie::Update(WindowCanvas& target, int transparent)
{
    if (!player_)
        return 0;
    const float now = Now();
    // Not yet due: nothing is drawn and 0 tells the caller so.
    if (now <= startTime_)
        return 0;
    resting_ = 0;
    // A palette chunk is no picture; it is stepped over here, as Open's trial pass skips it.
    if (player_->ChunkKind() == MovieChunk::KindPalette)
        player_->NextFrame();
    player_->DecodeFrame(*frameCanvas_);
    Draw(target, transparent);
    // The run ends at its last frame, or where no picture follows.
    if (player_->Current() >= LastFrame() || !player_->NextFrame()) {
        player_->Rewind();
        Schedule();
        resting_ = 1;
    } else {
        // Measured from now, not from the missed due time, so a late Update does not make later
        // frames rush to catch up.
        startTime_ = now + interval_;
    }
    return 1;
}

int MiniMovie::Restart(WindowCanvas& target, int transparent)
{
    if (!player_)
        return 0;
    // Only the picture goes back to the start; startTime_ and resting_ stay as they were.
    player_->Rewind();
    if (player_->ChunkKind() == MovieChunk::KindPalette)
        player_->NextFrame();
    player_->DecodeFrame(*frameCanvas_);
    Draw(target, transparent);
    return 1;
}

int MiniMovie::Redraw(WindowCanvas& target, int transparent)
{
    Draw(target, transparent);
    return 1;
}

int MiniMovie::Seek(std::uint32_t chunk)
{
    if (!player_)
        return 0;
    // From chunk 0 to a target of 3, chunks 0, 1 and 2 are decoded and the loop stops with chunk 3
    // current. A target below the current chunk skips the loop.
    const std::uint32_t target = std::min(chunk, LastFrame());
    while (player_->Current() < target) {
        if (player_->ChunkKind() == MovieChunk::KindPalette && !player_->NextFrame())
            break;
        if (player_->Current() >= target)
            break;
        player_->DecodeFrame(*frameCanvas_);
        if (!player_->NextFrame())
            break;
    }
    return 1;
}

void MiniMovie::SetFrameRate(float framesPerSecond)
{
    interval_ = 1.0f / framesPerSecond;
}

int MiniMovie::Write(File& file)
{
    // The && chain stops at the first failed write and gives 0.
    return file.WriteInt(x_) && file.WriteInt(y_) && name_.Write(file) && file.WriteFloat(interval_) &&
                   file.WriteChar(type_ & 0xFF)
               ? 1
               : 0;
}

int MiniMovie::Read(File& file)
{
    // Fields are read into locals first, so a failed read leaves the movie unchanged.
    std::int32_t x = 0, y = 0;
    float interval = 0.0f;
    unsigned char type = 0;
    TextString name;
    if (!file.ReadInt(x) || !file.ReadInt(y) || !name.Read(file) || !file.ReadFloat(interval) ||
        !file.ReadChar(type))
        return 0;
    // Held within the pixel range, as a description's place is.
    x_ = ClampToPixels(x);
    y_ = ClampToPixels(y);
    name_ = name;
    interval_ = interval;
    // The byte goes into the low byte of the type; the rest stays.
    type_ = static_cast<std::int32_t>((static_cast<std::uint32_t>(type_) & ~0xFFu) | type);
    Schedule();
    return 1;
}

int MiniMovie::TaggedWrite(File& file)
{
    if (!file.WriteShort(ClassTag))
        return 0;
    return Write(file);
}

int MiniMovie::TaggedRead(File& file)
{
    // The two-byte tag that TaggedWrite puts in front is skipped without being checked.
    if (!file.SeekCurrent(2))
        return 0;
    return Read(file);
}
