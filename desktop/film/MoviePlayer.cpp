/*
 * Draws each film screen into an off-screen 640 x 480 canvas, presents it through the video
 * driver, and then hands the band from y = 120 to FilmPlayer. Open must run before ShowLogo,
 * ClearTop or any Play call, because they dereference the canvas, the engine and the colour mask.
 * Close, which the destructor also calls, frees them again. The captioned plays draw, apply the
 * border palette, present, and play. When PlayFile answers 0, they show the missing-film line
 * instead.
 */
#include "desktop/film/MoviePlayer.h"

#include "base/devices/Keyboard.h"
#include "base/files/File.h"
#include "base/strings/TextString.h"
#include "desktop/film/FilmPlayer.h"
#include "desktop/options/Options.h"
#include "desktop/sound/WaitSeconds.h"
#include "display/canvas/Canvas.h"
#include "display/canvas/Palette.h"
#include "display/canvas/PixelBuffer.h"
#include "display/images/Font.h"
#include "display/images/Image_Raw.h"
#include "display/vesa/VideoDriver.h"
#include "mission/shared/DesktopText.h"

namespace {

// Film palettes change only these entries; the rest are the reserved GUI
// colours of the caption screen.
constexpr int FirstFilmColour = 10;
// The range is inclusive, so the mask enables 236 entries.
constexpr int LastFilmColour = 245;

std::int32_t FontHeight(Canvas& canvas)
{
    // With no font set, this gives 0, so the cursor offsets built from it collapse to 0.
    return canvas.GetFont() != nullptr ? canvas.GetFont()->GetLineHeight() : 0;
}

// Centres the text at y and prints it.
void PrintCentred(Canvas& canvas, const TextString& text, std::int32_t y)
{
    // y is the row for the text; only the x position comes from the measured width.
    canvas.CentreCursor(y, canvas.TextWidth(text.CStr()));
    canvas.Print(text);
}

} // namespace

MoviePlayer::MoviePlayer(const Options& options)
    : options_(options), borderPalette_(std::make_unique<Palette>()), moviePalette_(std::make_unique<Palette>())
{
    borderPalette_->Load(BorderPalette);
    moviePalette_->Load(MoviePalette);
    auto logo = std::make_unique<Image_Raw>();
    logo->LoadTagged(Logo);
    // logo_ is a non-owning Image view of the object that logoObject_ owns, so it lives as long as
    // the player.
    logo_ = logo.get();
    logoObject_ = std::move(logo);
}

MoviePlayer::~MoviePlayer()
{
    Close();
}

void MoviePlayer::Open()
{
    // Opening again first frees the previous engine, canvas and mask.
    Close();
    player_ = std::make_unique<FilmPlayer>();
    screenBuffer_ = std::make_unique<PixelBuffer>(ScreenWidth, ScreenHeight);
    screenCanvas_ = std::make_unique<Canvas>(screenBuffer_.get());
    colourMask_ = std::make_unique<std::array<std::int32_t, 256>>();
    for (int i = 0; i < 256; ++i)
        (*colourMask_)[i] = i >= FirstFilmColour && i <= LastFilmColour ? 1 : 0;
    DrawFrame();
    borderPalette_->Apply();
}

void MoviePlayer::Close()
{
    // The canvas was built over the buffer's pointer, so it is released before the buffer.
    screenCanvas_.reset();
    screenBuffer_.reset();
    colourMask_.reset();
    player_.reset();
}

void MoviePlayer::DrawFrame()
{
    screenCanvas_->Clear(0);
    // The one-pixel rules sit just outside the film band, which covers rows 120..359.
    screenCanvas_->FillRect(0, UpperRule, ScreenWidth, 1, RuleColour);
    screenCanvas_->FillRect(0, LowerRule, ScreenWidth, 1, RuleColour);
}

void MoviePlayer::PresentAll()
{
    VideoDriver::Instance().Present8(*screenCanvas_, 0, 0, ScreenWidth, ScreenHeight, 0, 0);
}

void MoviePlayer::ShowLogo()
{
    DrawFrame();
    // A 200 x 60 logo lands at ((640 - 200) / 2, (120 - 60) / 2) = (220, 30).
    logo_->Draw(*screenCanvas_, (ScreenWidth - logo_->Width()) / 2, (TopBand - logo_->Height()) / 2);
    moviePalette_->Apply();
}

void MoviePlayer::ClearTop()
{
    // Only rows 0..109 are cleared, so the rule at y = 118 stays.
    screenCanvas_->FillRect(0, 0, ScreenWidth, 110, 0);
}

std::int32_t MoviePlayer::FilmVolume(std::int32_t optionsVolume)
{
    // A temporary Options is built only to run its MasterVolume computation on the given volume.
    Options options;
    options.volume = optionsVolume;
    return options.MasterVolume();
}

void MoviePlayer::RestoreFilmBand()
{
    // Only rows 120..359 are copied, each to the same position, so the canvas content replaces the
    // film's last picture.
    VideoDriver::Instance().Present8(*screenCanvas_, 0, FilmY, ScreenWidth, FilmBandHeight, 0, FilmY);
}

int MoviePlayer::PlayFile(const char* path)
{
    int played = 0;
    // For a missing path, played stays 0, and the band is still restored below.
    if (File::Exists(path)) {
        // The engine is given the mask before Open and loses it after Close, so it holds the
        // pointer only during this call.
        player_->SetColourMask(colourMask_->data());
        player_->Open(path);
        played = player_->Play(0, FilmY, FilmVolume(options_.volume));
        player_->Close();
        player_->SetColourMask(nullptr);
    }
    RestoreFilmBand();
    return played;
}

void MoviePlayer::PlayFilm(const char* name)
{
    ShowLogo();
    PresentAll();
    // For example, a name of "intro.mvi" gives "gfx\mvi\film\intro.mvi". PlayFile's answer is
    // ignored, so a missing or refused film passes silently.
    const TextString path = TextString(FilmDirectory) + "film\\" + name;
    PlayFile(path.CStr());
}

void MoviePlayer::ShowMissing(const char* path)
{
    Canvas& canvas = *screenCanvas_;
    // The offset uses the font that is current before SmallFont is set.
    canvas.MoveCursor(0, 2 * FontHeight(canvas));
    const TextString line = DesktopText()[MissingFilm] + " " + path;
    canvas.SetFont(SmallFont);
    PrintCentred(canvas, line, canvas.GetCursorY() + 2);
    PresentAll();
    // Blocks until Escape, then waits one more second.
    Keyboard::Instance().WaitForEscape();
    WaitSeconds(1);
}

void MoviePlayer::PlayCaptionedFilm(const char* name, const char* stationName, std::int32_t caption,
                                    std::int32_t lead)
{
    DesktopText texts;
    Canvas& canvas = *screenCanvas_;
    DrawFrame();
    borderPalette_->Apply();
    canvas.SetFont(CaptionFont);
    PrintCentred(canvas, texts[caption], 40);
    // A null or empty station name leaves only the caption line.
    if (stationName != nullptr && stationName[0] != '\0') {
        canvas.MoveCursor(0, FontHeight(canvas));
        const TextString line = texts[lead] + " " + stationName + " ...";
        canvas.SetFont(SmallFont);
        PrintCentred(canvas, line, canvas.GetCursorY() + 2);
    }
    PresentAll();
    const TextString path = TextString(FilmDirectory) + "film\\" + name;
    // A refused film (PlayFile answers 0) reaches ShowMissing just as a missing file does.
    if (!File::Exists(path.CStr()) || !PlayFile(path.CStr())) {
        ShowMissing(path.CStr());
        // Presents the film band again after the wait.
        RestoreFilmBand();
    }
}

void MoviePlayer::PlayAutopilotFilm(const char* name, const char* stationName)
{
    // Arrival uses texts 84 and 85.
    PlayCaptionedFilm(name, stationName, ArrivalCaption, ArrivalLead);
}

void MoviePlayer::PlayHarbourFilm(const char* name, const char* stationName)
{
    // Departure uses texts 94 and 95.
    PlayCaptionedFilm(name, stationName, DepartureCaption, DepartureLead);
}

void MoviePlayer::PlayApproachFilm(const char* name, const char* stationName, const char* description)
{
    Canvas& canvas = *screenCanvas_;
    DrawFrame();
    borderPalette_->Apply();
    canvas.SetFont(CaptionFont);
    // The name goes at (8, 8) in the caption font, and the description one caption line plus 10
    // pixels lower.
    canvas.SetCursor(8, 8);
    canvas.PrintText(stationName);
    canvas.SetCursor(8, FontHeight(canvas) + 10);
    canvas.SetFont(SmallFont);
    canvas.PrintText(description);
    PresentAll();
    const TextString path = TextString(FilmDirectory) + "approach\\" + name;
    if (!File::Exists(path.CStr()) || !PlayFile(path.CStr())) {
        ShowMissing(path.CStr());
        RestoreFilmBand();
    }
}
