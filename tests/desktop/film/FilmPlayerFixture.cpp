/*
 * Watches a rectangle of the screen and sets up the film player tests. A ScreenWatch registers a
 * 1000 Hz AIL timer, and each tick calls Look on the newest watch. When the machine's picture
 * generation has changed, Look copies the rectangle from card memory and stores it with its event
 * time. The optional observer also gets each new shot. The test SetUp creates the mouse, clock and
 * video drivers and sets the mode, and TearDown destroys the drivers and resets the emulated BIOS,
 * DOS and frame buffer state.
 */
#include "tests/desktop/film/FilmPlayerFixture.h"

#include "tests/support/ScratchDirectory.h"

namespace filmtest {

namespace {

// Only one watch receives ticks. A new watch replaces the old one here, and destroying a watch
// sets this back to null.
ScreenWatch* watching = nullptr;

} // namespace

ScreenWatch::ScreenWatch(int x, int y, int width, int height) : x_(x), y_(y), width_(width), height_(height)
{
    // The pointer is set before the timer starts, so the first tick already finds this watch.
    watching = this;
    timer_ = AIL_register_timer(&ScreenWatch::Tick);
    AIL_set_timer_frequency(timer_, 1000);
    AIL_start_timer(timer_);
}

ScreenWatch::~ScreenWatch()
{
    AIL_release_timer_handle(timer_);
    watching = nullptr;
}

void ScreenWatch::Tick()
{
    if (watching != nullptr)
        watching->Look();
}

void ScreenWatch::Look()
{
    const std::uint64_t generation = platform::Machine::Instance().PictureGeneration();
    // If the generation is unchanged, no new picture has been shown and no shot is taken.
    if (generation == generation_)
        return;
    generation_ = generation;
    shots_.push_back(Shot{platform::Machine::Instance().EventTime(), Now()});
    if (observer_)
        observer_(shots_.back());
}

std::vector<std::uint8_t> ScreenWatch::Now() const
{
    // Rows are copied from pitch-spaced card memory into a packed buffer. With a pitch of 640, row
    // r starts at (y + r) × 640 + x.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width_) * height_);
    const std::uint8_t* screen = platform::Machine::Instance().Card().Memory();
    const int pitch = VideoDriver::Instance().GetPitch();
    for (int row = 0; row < height_; ++row)
        std::memcpy(pixels.data() + static_cast<std::size_t>(row) * width_,
                    screen + static_cast<std::size_t>(y_ + row) * pitch + x_, static_cast<std::size_t>(width_));
    return pixels;
}

std::vector<std::vector<std::uint8_t>> ScreenWatch::Distinct() const
{
    std::vector<std::vector<std::uint8_t>> out;
    for (const Shot& shot : shots_)
        if (out.empty() || out.back() != shot.pixels)
            out.push_back(shot.pixels);
    return out;
}

void FilmPlayerTest::SetUp()
{
    FilmTest::SetUp();
    MouseDriver::CreateInstance();
    GameClock::CreateInstance();
    VideoDriver::CreateInstance();
    ASSERT_EQ(VideoDriver::Instance().SetMode(2, 1), 1);
}

void FilmPlayerTest::TearDown()
{
    VideoDriver::DestroyInstance();
    MouseDriver::DestroyInstance();
    VesaBios::Reset();
    ResetDosPrimitives();
    ResetVirtualLfb();
    FilmTest::TearDown();
}

void FilmPlayerTest::StartSound()
{
    testsupport::ScratchDirectory::WriteText("sfx/drv/DIG.INI", "DRIVER=SB16.DIG\n");
    SoundSystem& sound = SoundSystem::Instance();
    ASSERT_EQ(sound.Init(), 1);
    ASSERT_EQ(sound.Enabled(), 1);
    sound.AllocateVoices(8);
    ASSERT_EQ(sound.VoiceCount(), 8u);
}

int FilmPlayerTest::PlayFilm(FilmPlayer& player, const char* name, int x, int y, int volume)
{
    player.Open(name);
    const int result = player.Play(x, y, volume);
    // Close runs whatever Play returned.
    player.Close();
    return result;
}

} // namespace filmtest
