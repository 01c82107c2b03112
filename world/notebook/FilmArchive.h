// The notebook's film archive: the story films the player has seen, listed
// by title on a page of the notebook, and one of them replayed full-screen,
// after which the notebook comes back as it was over the station screen,
// darkened once.
//
// Film n is "d0" + n for one digit, else "d" + n, and ".mvi" (film 2 is
// "d02.mvi", film 36 "d36.mvi"); its title is text 147 + n of the desktop
// table, its button id 105 + n. Only the first 22 entries of the films seen
// are offered, in the order seen; the list does not scroll.
//
// Mended here: titles exist only for films 0 to 43 (texts 147 to 190) and
// button ids only for 0 to 47, yet the original listed every entry and so
// printed texts beyond the title table for higher numbers, and made buttons
// of ids that belong to nothing for numbers read from a save game outside
// 0..47. Here an entry without a title is not listed (it still counts
// among the first 22).
#pragma once

#include "base/strings/TextString.h"

#include <cstdint>

class Canvas;
class FramedWindow;
class Notebook;
class StoryGame;

class FilmArchive {
public:
    static constexpr std::int32_t FirstButton = 105, LastButton = 152;
    static constexpr std::int32_t FirstTitle = 147;
    static constexpr std::int32_t LastTitledFilm = 43;
    static constexpr std::int32_t NoFilmText = 146;
    static constexpr int MaxListed = 22;
    // Where the page and the book wait while the station is redrawn alone.
    static constexpr std::int32_t AwayOffset = 2048;
    static constexpr std::int32_t PointerX = 32, PointerY = 32;

    // The film's file name ("d02.mvi").
    static TextString FilmName(std::int32_t number);
    // Listed: a film with a title.
    static bool IsListed(std::int32_t number);
    static bool IsFilmButton(std::int32_t id) { return id >= FirstButton && id <= LastButton; }

    // The list at the canvas's cursor, between column 0 and the canvas's
    // width, with counters of its own (no line skipped, room for
    // linesPerPage lines): the buttons 105..152 of the window removed, then
    // one centred button a listed film with a blank between two, or, with
    // no film seen, a blank and text 146 centred.
    static void ShowFilmList(FramedWindow& window, Canvas& canvas, std::int32_t linesPerPage, const StoryGame& game);

    // Plays the film of the button id (105 + n) and restores the notebook:
    // effect 7, the pointer to (32, 32) and hidden, the film in display mode
    // 2 (a missing or damaged one passed over); then the desktop's mode and
    // sound, the station redrawn alone and darkened once, the book's
    // picture, the book's and the station's sounds again, the book and the
    // page window over it; the clicks made meanwhile dropped, the pointer
    // shown.
    static void PlayFilm(std::int32_t id, FramedWindow& pageWindow, Notebook& notebook);
};
