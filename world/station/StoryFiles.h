// The story's description files by name: dat\world\<name>.des for areas,
// stations and rooms, txt\dia\<chapter>\<name>.des for the conversations.
// A name from a data or save file that would leave its directory (a drive,
// a leading backslash, a ".." part) names no file: it is taken for a
// missing file.
#pragma once

#include "base/strings/TextString.h"

#include <cstdint>
#include <memory>
#include <vector>

class DescriptionReader;

namespace storyfiles {

inline constexpr const char* WorldDirectory = "dat\\world\\";

// The file's path: directory + name + ".des".
TextString PathOf(const char* directory, const TextString& name);
// The path of a file the game cannot go on without: a name that would
// leave its directory ends the program with the file layer's open error
// naming the path (ERRNO 2), as the missing file does.
TextString RequiredPathOf(const char* directory, const TextString& name);
// Loads the file of the name, one the game cannot go on without (an area,
// a station, a room): the file must load and hold the section every file
// of its kind has (it is then selected); otherwise the program ends with
// the file layer's error naming its path (DescriptionReader::LoadRequired;
// a refused name is a missing file).
void LoadRequiredNamed(DescriptionReader& reader, const char* directory, const TextString& name, const char* section);
// For a label the player clicks to reach a room, a person, a dock or a
// depot, in the section asked for last: its place (X, Y) and, when the
// description gives its text, its Name. A section cut before one of them
// (or without the section) ends the program naming the key: read on, the
// label took the last number and string read, another label's place or a
// sound's name, and could not be found where it belongs. Its Arrow keeps
// the type when missing or unknown.
void RequireLabel(DescriptionReader& reader, bool named);
// For a place of a numbered list (a station of an area, a room of a
// station, a person of a room) that the story names and the description
// holds no section for: the list is read from stem1 to the first number
// missing, count sections, so the file does not have stem<count + 1>, and
// a file cut short lacks it from the cut on. The program ends with the key
// error naming the file and that section alone
// ("FILE KEY ERROR: dat\world\st02.des [Room1]").
[[noreturn]] void FatalMissingSection(const TextString& file, const char* stem, std::int32_t count);

} // namespace storyfiles

class MiniMovie;

namespace storyfiles {

// Destroys a film of a station or a room (the film class is the film
// library's).
struct FilmDeleter {
    void operator()(MiniMovie* film) const;
};
using FilmPointer = std::unique_ptr<MiniMovie, FilmDeleter>;

// The films of sections MiniMovie1, MiniMovie2, ... of the reader, up to
// the first missing number, at most max of them (later ones are not read),
// each read with the directory; only with the memory manager's big-memory
// flag, without it none. Replaces what films held.
void ReadFilms(DescriptionReader& reader, const char* directory, std::vector<FilmPointer>& films, int max);

} // namespace storyfiles
