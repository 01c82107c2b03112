// The full-screen film player: the opening and story films under the film
// logo, and the films of a station visit (arrival under autopilot, the
// approach with the station's name and description, departure from the
// harbour) under their captions.
//
// Every screen has the same frame: a 640 x 480 canvas cleared to colour 0,
// rules of colour 251 across the screen at y = 118 and y = 361, a band of
// 120 pixels at the top for the logo or the captions, and the film at
// (0, 120). The caller sets display mode 2 before and the desktop's mode
// afterwards; the player draws 8-bit pictures and loads the DAC, a film's
// palettes only entries 10..245 (the colour mask), so the caption screen's
// colours 0..9 and 246..255 (the rules' 251 among them) stay.
//
// Films are "gfx\mvi\" + "film\" or "approach\" + the name given (".mvi"
// included). A missing film never ends the program: PlayFilm passes over it;
// the station films show text 86 with the path, wait for Escape (the
// keyboard port reading 01h) and then one second on the DOS clock. A film
// the playback engine refuses (a damaged file) is passed over the same way.
// After every film, played or not, the film band of the canvas is copied to
// the screen, which clears the film's last picture.
//
// Use: construct with the game's options, whose volume the films play at
// (the palettes and the logo are loaded, fatal when missing), Open, any number of Play operations, Close; the object may be opened
// again.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

class Canvas;
class FilmPlayer;
class Image;
class Options;
class Palette;
class PixelBuffer;
class TaggedObject;

class MoviePlayer {
public:
    static constexpr std::int32_t ScreenWidth = 640;
    static constexpr std::int32_t ScreenHeight = 480;
    static constexpr std::int32_t TopBand = 120;
    static constexpr std::int32_t FilmY = 120;
    static constexpr std::int32_t FilmBandHeight = 240;
    static constexpr std::int32_t RuleColour = 251;
    static constexpr std::int32_t UpperRule = 118;
    static constexpr std::int32_t LowerRule = 361;
    static constexpr const char* FilmDirectory = "gfx\\mvi\\";
    static constexpr const char* BorderPalette = "gfx\\pal\\gui\\border.pal";
    static constexpr const char* MoviePalette = "gfx\\pal\\movie\\moviepal.pal";
    static constexpr const char* Logo = "gfx\\img\\movie\\mvilogo.img";
    static constexpr const char* CaptionFont = "dplarge.fnt";
    static constexpr const char* SmallFont = "dpsmall.fnt";
    // Texts of the desktop table.
    static constexpr std::int32_t ArrivalCaption = 84;
    static constexpr std::int32_t ArrivalLead = 85;
    static constexpr std::int32_t MissingFilm = 86;
    static constexpr std::int32_t DepartureCaption = 94;
    static constexpr std::int32_t DepartureLead = 95;

    // The options outlive the player; their volume is read at every film.
    explicit MoviePlayer(const Options& options);
    ~MoviePlayer();
    MoviePlayer(const MoviePlayer&) = delete;
    MoviePlayer& operator=(const MoviePlayer&) = delete;

    // The engine, the screen canvas (cleared, the rules drawn) and the
    // colour mask; the caption palette applied.
    void Open();
    void Close();
    bool IsOpen() const { return player_ != nullptr; }

    // The logo screen in the canvas (not presented): cleared, the rules, the
    // logo centred in the top band; the logo's palette applied.
    void ShowLogo();
    // A film of "film\" under the logo; a missing one is passed over.
    void PlayFilm(const char* name);
    // The arrival screen (text 84, and text 85 with the station's name when
    // it is not empty), then the film of "film\".
    void PlayAutopilotFilm(const char* name, const char* stationName);
    // The departure screen (texts 94 and 95), then the film of "film\".
    void PlayHarbourFilm(const char* name, const char* stationName);
    // The station's name and description, then the film of "approach\".
    void PlayApproachFilm(const char* name, const char* stationName, const char* description);
    // Colour 0 over (0, 0, 640, 110) of the canvas.
    void ClearTop();

    // The film's sound volume for the options' volume (0..100): the tenths
    // times 12.6, truncated (0, 12, 25, ..., 126).
    static std::int32_t FilmVolume(std::int32_t optionsVolume);

    Canvas* ScreenCanvas() const { return screenCanvas_.get(); }
    const std::int32_t* ColourMask() const { return colourMask_ ? colourMask_->data() : nullptr; }

private:
    // Cleared to 0 with the two rules.
    void DrawFrame();
    void PresentAll();
    // Plays the film (gfx\mvi\ + path): 1, or 0 when it is missing or
    // refused. The film band is restored afterwards either way.
    int PlayFile(const char* path);
    void RestoreFilmBand();
    // The caption screens of arrival and departure.
    void PlayCaptionedFilm(const char* name, const char* stationName, std::int32_t caption, std::int32_t lead);
    // The text 86 line with the path under the cursor; waits for Escape and
    // a second.
    void ShowMissing(const char* path);

    const Options& options_;
    std::unique_ptr<PixelBuffer> screenBuffer_;
    std::unique_ptr<Canvas> screenCanvas_;
    std::unique_ptr<FilmPlayer> player_;
    std::unique_ptr<Palette> borderPalette_;
    std::unique_ptr<std::array<std::int32_t, 256>> colourMask_;
    std::unique_ptr<Palette> moviePalette_;
    std::unique_ptr<TaggedObject> logoObject_;
    Image* logo_ = nullptr;
};
