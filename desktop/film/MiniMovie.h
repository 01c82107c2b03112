// A small animation drawn into a desktop window: the animated details of
// stations and rooms, and the item films of the depot.
//
// A MiniMovie names a film below the film directory gfx\mvi\, a position in
// its window's canvas and a play type. Open loads the whole film into memory;
// the owner then calls Update on every pass of its loop, which draws the
// next frame whenever its time has come (game clock seconds):
//   LOOP     runs again and again, one frame interval after its last frame;
//   RND1     pauses 0..7 whole seconds (the game's random generator) after
//            each run, RND2 0..15;
//   ONESHOT  runs only when Start asks for it (its next run is scheduled
//            2^20 seconds ahead).
// The film's palette chunk becomes a Palette the owner may use; it never
// goes to the DAC. Films of small animations have no sound and are not half
// width.
//
// The persistent record (class tag 1034 in front in the tagged form): x and
// y (int32), the name (TextString record), the interval (float32) and the
// type (one byte, stored into the low byte of the type).
//
// Faults of the original design mended here:
// - The last frame of a run is chunk FrameLimit - 1; a FrameLimit of 0 or
//   beyond the chunk count (no writer of the system sets it) is taken as the
//   chunk count, and a film that has no picture left before that limit ends
//   its run there too, so that a looping animation always starts again.
// - Seek to a chunk before the current one does nothing, and a seek stops at
//   the end of the film (stepping forward never reached such a target).
// - A film that the film reader or the picture decoders reject (every
//   picture is tried at Open) ends the program with the file layer's fatal
//   open message naming it and the error number of a damaged file
//   (File::DamagedErrorNumber, EINVAL); a missing film with the host's.
// - A film without a positive frame rate never starts (an endless
//   interval) instead of dividing by zero.
#pragma once

#include "base/persistence/PersistentObject.h"
#include "base/strings/TextString.h"

#include <cstdint>
#include <memory>

class Canvas;
class DescriptionReader;
class FilmPlayer;
class Palette;
class PixelBuffer;
class WindowCanvas;

class MiniMovie : public TaggedObject {
public:
    static constexpr std::uint16_t ClassTag = 1034;
    static constexpr std::int32_t TypeLoop = 0;
    static constexpr std::int32_t TypeRandom8 = 1;  // RND1
    static constexpr std::int32_t TypeRandom16 = 2; // RND2
    static constexpr std::int32_t TypeOneShot = 3;
    static constexpr float OneShotDelay = 1048576.0f;
    static constexpr const char* FilmDirectory = "gfx\\mvi\\";

    MiniMovie();
    ~MiniMovie() override;
    MiniMovie(const MiniMovie&) = delete;
    MiniMovie& operator=(const MiniMovie&) = delete;

    // The keys of the section the reader has selected: Name (name :=
    // directory + Name + ".mvi"), X1, Y1 and Type ("LOOP", "RND1", "RND2",
    // "ONESHOT" after upper-casing; anything else LOOP). A missing key keeps
    // the reader's last value of its kind. 1.
    int ParseDescription(DescriptionReader& reader, const char* directory);

    // Loads the film (fatal when it is missing or rejected), its frame
    // canvas and palette; schedules it; resting. 1.
    int Open();
    // Frees the film, the frame and the palette; 1.
    int Close();
    bool IsOpen() const { return player_ != nullptr; }

    // The next start by type (see above).
    void Schedule();
    // Runs at the next Update (ONESHOT films are run this way).
    void Start();
    // Draws the next frame when it is due: 1 when it drew. With transparent
    // set the whole target is erased to its window's background and the
    // frame copied without its key colour 0; else copied opaque.
    int Update(WindowCanvas& target, int transparent);
    // Back to the first picture, decoded and drawn; the timing stays. 1.
    int Restart(WindowCanvas& target, int transparent);
    // The current frame drawn again; 1.
    int Redraw(WindowCanvas& target, int transparent);
    // Decodes forward until the chunk is the current one (not yet decoded);
    // 1. A chunk beyond the last frame is taken as the last frame.
    int Seek(std::uint32_t chunk);
    // interval := 1 / frames per second.
    void SetFrameRate(float framesPerSecond);

    // Persistent record.
    int Read(File& file) override;
    int Write(File& file) override;
    int TaggedWrite(File& file) override;
    int TaggedRead(File& file) override;

    std::int32_t X() const { return x_; }
    std::int32_t Y() const { return y_; }
    void SetPosition(std::int32_t x, std::int32_t y)
    {
        x_ = x;
        y_ = y;
    }
    const TextString& Name() const { return name_; }
    void SetName(const char* name) { name_ = name; }
    std::int32_t Type() const { return type_; }
    void SetType(std::int32_t type) { type_ = type; }
    float StartTime() const { return startTime_; }
    float Interval() const { return interval_; }
    std::int32_t Resting() const { return resting_; }
    // While open: the film's palette, its frame and size, the current chunk.
    Palette* GetPalette() const { return palette_.get(); }
    Canvas* FrameCanvas() const { return frameCanvas_.get(); }
    std::int32_t Width() const;
    std::int32_t Height() const;
    std::uint32_t CurrentChunk() const;
    // The chunk of a run's last frame (see above).
    std::uint32_t LastFrame() const;

private:
    void Draw(WindowCanvas& target, int transparent);
    float Now() const;
    // The rejected film's end: the fatal open message.
    [[noreturn]] static void Reject(const char* path);

    std::int32_t x_ = 0;
    std::int32_t y_ = 0;
    TextString name_;
    std::unique_ptr<PixelBuffer> frameBuffer_;
    std::unique_ptr<Canvas> frameCanvas_;
    std::unique_ptr<FilmPlayer> player_;
    float startTime_ = 0.0f;
    float interval_ = 0.0f;
    std::int32_t type_ = TypeLoop;
    std::unique_ptr<Palette> palette_;
    std::int32_t resting_ = 1;
};
