#include "display/images/DisplayClasses.h"

#include "base/files/File.h"
#include "display/images/Font.h"
#include "display/images/Image_Compiled.h"
#include "display/images/Image_Raw.h"
#include "display/images/Image_Rle16.h"
#include "display/images/RunLengthImage.h"

#include <memory>

TaggedObject* CreateDisplayObject(std::uint16_t tag)
{
    switch (tag) {
    case Image_Rle::Tag: return new Image_Rle();
    case Image_Raw::Tag: return new Image_Raw();
    case Font_Rle::Tag: return new Font_Rle();
    case Font_Shape::Tag: return new Font_Shape();
    case Image_Shape::Tag: return new Image_Shape();
    case Image_Compiled::Tag: return new Image_Compiled();
    case Image_Shape16::Tag: return new Image_Shape16();
    case Font_Shape16::Tag: return new Font_Shape16();
    case Image_Rle16::Tag: return new Image_Rle16();
    case Font_Rle16::Tag: return new Font_Rle16();
    default: return nullptr;
    }
}

TaggedObject* LoadDisplayObject(const char* name)
{
    if (!File::Exists(name))
        return nullptr;
    File file;
    file.Open(name);
    std::uint16_t tag = 0;
    if (!file.ReadShort(tag) || !file.SeekCurrent(-2))
        return nullptr;
    std::unique_ptr<TaggedObject> object(CreateDisplayObject(tag));
    if (!object || !object->TaggedRead(file))
        return nullptr;
    return object.release();
}
