/*
 * Maps the display layer's class tags to new empty image and font objects in two ways:
 * CreateDisplayObject answers one directly from a switch, and RegisterDisplayClasses hands one
 * creator per class to the class-tag factory. Both cover the same ten classes.
 */
#include "display/images/DisplayClasses.h"

#include "base/persistence/ClassFactory.h"
#include "display/images/Font.h"
#include "display/images/Image_Compiled.h"
#include "display/images/Image_Raw.h"
#include "display/images/Image_Rle16.h"
#include "display/images/RunLengthImage.h"

#include <memory>

// The caller owns the returned object. A tag outside the ten listed, such as 1027, falls to
// default and gives null rather than an error.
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

namespace {

// Each instantiation is a capture-free function, so its address can be passed to RegisterClassTag
// as the creator of class T.
template <class T>
std::unique_ptr<TaggedObject> Create()
{
    return std::make_unique<T>();
}

} // namespace

void RegisterDisplayClasses()
{
    // Stops the build if a class's Tag and the factory's classtag constant disagree, so an object
    // written with ClassTag() is read back by the creator registered under the same number.
    static_assert(Image_Rle::Tag == classtag::ImageRle && Image_Raw::Tag == classtag::ImageRaw
                  && Image_Shape::Tag == classtag::ImageShape && Image_Compiled::Tag == classtag::ImageCompiled
                  && Image_Shape16::Tag == classtag::ImageShape16 && Image_Rle16::Tag == classtag::ImageRle16
                  && Font_Rle::Tag == classtag::FontRle && Font_Shape::Tag == classtag::FontShape
                  && Font_Shape16::Tag == classtag::FontShape16 && Font_Rle16::Tag == classtag::FontRle16);
    // Registration order does not matter; each call binds one tag to one creator.
    RegisterClassTag(classtag::ImageRle, &Create<Image_Rle>);
    RegisterClassTag(classtag::ImageRaw, &Create<Image_Raw>);
    RegisterClassTag(classtag::ImageShape, &Create<Image_Shape>);
    RegisterClassTag(classtag::ImageCompiled, &Create<Image_Compiled>);
    RegisterClassTag(classtag::ImageShape16, &Create<Image_Shape16>);
    RegisterClassTag(classtag::ImageRle16, &Create<Image_Rle16>);
    RegisterClassTag(classtag::FontRle, &Create<Font_Rle>);
    RegisterClassTag(classtag::FontShape, &Create<Font_Shape>);
    RegisterClassTag(classtag::FontShape16, &Create<Font_Shape16>);
    RegisterClassTag(classtag::FontRle16, &Create<Font_Rle16>);
}
