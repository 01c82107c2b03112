#include "trade/items/Thing.h"

#include "base/files/DirectoryTable.h"
#include "base/files/File.h"
#include "desktop/film/ItemFilms.h"
#include "display/images/Image.h"
#include "display/images/ResourceLibrary.h"
#include "trade/items/ItemCodes.h"
#include "trade/items/ItemCostTable.h"
#include "trade/items/ItemTable.h"

#include <vector>

namespace {

constexpr int kTextDirectory = 1; // txt\ .

} // namespace

Thing::Thing(std::int32_t code) : id_(code)
{
    ItemCostTable::Instance().EnsureLoaded();
}

Thing::~Thing() = default;

std::int32_t Thing::Family() const
{
    return itemcode::FamilyOf(id_);
}

std::int32_t Thing::SetFromTable(std::int32_t family)
{
    const ItemRow* row = ItemTable::Find(id_);
    if (row == nullptr || row->family != family)
        return -1;
    name_ = row->name;
    pictureName_ = row->picture;
    textName_ = row->text;
    filmIndex_ = row->filmIndex;
    return row->capacity;
}

void Thing::GivePictureBack()
{
    // A missing picture (none lent) is harmless: the library accepts none.
    ImageLibrary().Release(pictureObject_);
    pictureObject_ = nullptr;
    picture_ = nullptr;
}

std::int32_t Thing::GetCost() const
{
    return ItemCostTable::Instance().CostOf(id_);
}

void Thing::Acquire()
{
    if (useCount_ == 0) {
        const TextString pictureName = IconDirectory + pictureName_;
        pictureObject_ = ImageLibrary().Get(pictureName.CStr());
        picture_ = dynamic_cast<Image*>(pictureObject_);
        if (textName_.Length() > 0) {
            // The whole file into a zero-filled buffer one byte longer than
            // the file; the text runs to the first zero byte.
            const TextString path = DirectoryTable::Entry(kTextDirectory) + TextDirectory + textName_;
            const std::int32_t size = File::Size(path.CStr());
            std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 0) + 1, '\0');
            File file;
            file.Open(path.CStr());
            if (size > 0)
                file.ReadBlock(buffer.data(), static_cast<std::size_t>(size));
            file.Close();
            text_ = std::make_unique<TextString>(buffer.data());
        }
    }
    ++useCount_;
}

void Thing::Release()
{
    // The original counted down whatever the count; a surplus release left
    // it negative, so that the next Acquire loaded nothing.
    if (useCount_ <= 0)
        return;
    if (--useCount_ == 0) {
        GivePictureBack();
        text_.reset();
    }
}

void Thing::OpenFilm()
{
    // Only an entry of the table is opened (NoFilm and any other number
    // give none).
    if (filmIndex_ < 0 || filmIndex_ >= ItemFilms::Count) {
        film_ = nullptr;
        return;
    }
    film_ = &ItemFilms::Instance().At(filmIndex_);
    film_->Open();
}

void Thing::CloseFilm()
{
    if (film_ == nullptr)
        return;
    film_->Close();
    film_ = nullptr;
}
