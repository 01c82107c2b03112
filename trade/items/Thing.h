// A trade item: the catalogue's prototype object of one item code, with its
// name, picture, description text, film and (through the cost table) its
// base price.
//
// The catalogue holds one thing per code for the whole run; lists and
// mountings store codes and look their things up. The picture and the text
// are loaded only while the thing is acquired (the depot acquires every
// item while it is open): the first Acquire takes the picture
// "icon\<picture name>" from the image library and reads the text file
// "txt\thing\<text name>", the last Release gives both back. The film is an
// entry of the item-film table, open between OpenFilm and CloseFilm.
//
// Things are persistent objects by descent only: every family class makes
// reading and writing do nothing, so a thing is never stored.
#pragma once

#include "base/persistence/PersistentObject.h"
#include "base/strings/TextString.h"

#include <cstdint>
#include <memory>

class Image;
class MiniMovie;

class Thing : public TaggedObject {
public:
    // The film index of an item without a film.
    static constexpr std::int32_t NoFilm = 210;
    static constexpr const char* IconDirectory = "icon\\";
    static constexpr const char* TextDirectory = "thing\\";

    // The item code, empty strings, no picture, text or film, use count 0.
    // The first thing constructed in the run loads the cost table.
    explicit Thing(std::int32_t code);
    ~Thing() override;
    Thing(const Thing&) = delete;
    Thing& operator=(const Thing&) = delete;

    std::int32_t Id() const { return id_; }
    std::int32_t Family() const;
    const TextString& Name() const { return name_; }
    const TextString& PictureName() const { return pictureName_; }
    const TextString& TextName() const { return textName_; }
    std::int32_t FilmIndex() const { return filmIndex_; }
    std::int32_t UseCount() const { return useCount_; }
    // While acquired: the picture (null when the library has none of that
    // name) and the description (null without a text name).
    Image* Picture() const { return picture_; }
    const TextString* Text() const { return text_.get(); }
    // While the film is open: its entry of the item-film table.
    MiniMovie* Film() const { return film_; }

    void SetName(const char* name) { name_ = name; }
    void SetPictureName(const char* name) { pictureName_ = name; }
    void SetTextName(const char* name) { textName_ = name; }
    void SetFilmIndex(std::int32_t index) { filmIndex_ = index; }

    // The cost of the code in the cost table; 100 when it is not listed.
    std::int32_t GetCost() const;

    // At use count 0 takes the picture and reads the text (a text file that
    // cannot be sized or opened is fatal); then one use more.
    void Acquire();
    // One use less; at 0 the picture goes back to the library and the text
    // is destroyed. A release without a use changes nothing.
    void Release();

    // Opens the thing's entry of the item-film table, which the thing then
    // holds (none for NoFilm). A film that is missing or that the film
    // reader rejects ends the program (the file layer's open error).
    void OpenFilm();
    // Closes the film when one is held; the thing holds none after it.
    void CloseFilm();

protected:
    // Code, name, picture, text and film index (and the capacity, which
    // the magazines and guns keep) from the item table, when the code has a
    // row of the family there; otherwise nothing is set. The capacity of
    // the row, or -1 without a row.
    std::int32_t SetFromTable(std::int32_t family);
    // The family classes' destructors give the picture back.
    void GivePictureBack();

    void SetId(std::int32_t code) { id_ = code; }

private:
    std::int32_t id_ = 0;
    TextString name_;
    TextString pictureName_;
    PersistentObject* pictureObject_ = nullptr; // what the library lent
    Image* picture_ = nullptr;
    TextString textName_;
    std::unique_ptr<TextString> text_;
    MiniMovie* film_ = nullptr;
    std::int32_t filmIndex_ = NoFilm;
    std::int32_t useCount_ = 0;
};
