// The base library's entries in the class-tag factory.
#include "base/dialogue/DialogueNode.h"
#include "base/dialogue/DialogueTree.h"
#include "base/dialogue/TextTable.h"
#include "base/persistence/ClassFactory.h"
#include "base/strings/TextString.h"

#include <memory>

namespace {

// One creator per class: it default-constructs the class and hands ownership to the caller.
template <class T>
std::unique_ptr<TaggedObject> Create()
{
    return std::make_unique<T>();
}

} // namespace

// Maps each of the four base tags to its creator, so the factory can build these classes from a
// tag.
void RegisterBaseClasses()
{
    RegisterClassTag(classtag::DialogueNode, &Create<DialogueNode>);
    RegisterClassTag(classtag::DialogueTree, &Create<DialogueTree>);
    RegisterClassTag(classtag::TextString, &Create<TextString>);
    RegisterClassTag(classtag::TextTable, &Create<TextTable>);
}
