// The table of the 209 item films: MiniMovie records that the item catalogue
// names at start-up and the depot opens and plays, one caller at a time.
// The desktop's start-up makes it after the game object and ends it at exit.
#pragma once

#include "desktop/film/MiniMovie.h"

#include <array>
#include <memory>

class ItemFilms {
public:
    static constexpr int Count = 209;

    static ItemFilms& Instance();
    static void CreateInstance();
    static void DestroyInstance();
    static bool Exists();

    // Entry i (0..208); each as MiniMovie's construction leaves it.
    MiniMovie& At(int i) { return films_.at(static_cast<std::size_t>(i)); }

private:
    std::array<MiniMovie, Count> films_;
};
