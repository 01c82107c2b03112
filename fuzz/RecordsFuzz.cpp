// Reads arbitrary bytes as tagged records. The first byte picks the reader:
//   0 the class-tag factory on a stream of records, 1 IdCollection,
//   2 ByteArray, 3 TextTable (tagged), 4 DialogueTree (then runs the
//   conversation), 5 NamedCollection, 6 StoryFlags, 7 DialogueNode;
// the rest is the file. Counts and lengths in the records must be checked
// against the data: no read past it, no allocation beyond it, no leak, and
// whatever was read must be written again without trouble.
#include "base/dialogue/DialogueNode.h"
#include "base/dialogue/DialogueTree.h"
#include "base/dialogue/StoryFlags.h"
#include "base/dialogue/TextTable.h"
#include "base/files/File.h"
#include "base/persistence/ByteArray.h"
#include "base/persistence/ClassFactory.h"
#include "base/persistence/IdCollection.h"
#include "base/persistence/NamedCollection.h"
#include "fuzz/FuzzInput.h"

#include <cstdint>
#include <memory>
#include <string>

namespace {

void WriteBack(PersistentObject& object, const std::string& path)
{
    object.Save(path.c_str());
}

void RunConversation(DialogueTree& tree)
{
    tree.Start();
    for (int step = 0; step < 64 && tree.CurrentNode() != nullptr; ++step) {
        tree.CurrentText();
        const int offered = tree.CollectOptions();
        if (offered == 0)
            break;
        tree.OfferedText(offered - 1);
        tree.ChooseOption(step % offered);
    }
    tree.ChooseOption(5);
    tree.CollectOptionsEnded();
}

} // namespace

int FuzzOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool registered = (RegisterBaseClasses(), true);
    (void)registered;
    if (size == 0)
        return 0;
    const int kind = data[0] % 8;
    fuzzinput::ScratchInput input("records", data + 1, size - 1, ".in");
    if (!input)
        return 0;
    const char* in = input.Path();
    const std::string out = input.Beside(".out");

    switch (kind) {
    case 0: {
        File& file = input.Open();
        for (int i = 0; i < 1000; ++i) {
            std::unique_ptr<TaggedObject> object = CreateObjectFromStream(file);
            if (object == nullptr)
                break;
            File sink;
            sink.Create(out.c_str());
            object->TaggedWrite(sink);
            sink.Close();
        }
        break;
    }
    case 1: {
        IdCollection collection;
        collection.Load(in);
        WriteBack(collection, out);
        break;
    }
    case 2: {
        ByteArray bytes;
        bytes.Load(in);
        WriteBack(bytes, out);
        bytes.Resize(bytes.Size() / 2 + 1);
        std::unique_ptr<ByteArray> copy = bytes.Clone();
        WriteBack(*copy, out);
        break;
    }
    case 3: {
        TextTable table;
        table.LoadTagged(in);
        for (std::uint32_t i = 0; i < table.IdCount() && i < 64; ++i)
            table.TextAt(static_cast<std::int32_t>(i));
        table.SaveTagged(out.c_str());
        break;
    }
    case 4: {
        DialogueTree tree;
        tree.Load(in);
        RunConversation(tree);
        WriteBack(tree, out);
        break;
    }
    case 5: {
        NamedCollection collection;
        collection.Load(in);
        collection.Get("a");
        WriteBack(collection, out);
        break;
    }
    case 6: {
        StoryFlags flags;
        flags.Load(in);
        flags.Set(1);
        flags.Clear(1);
        WriteBack(flags, out);
        break;
    }
    default: {
        DialogueNode node;
        node.Load(in);
        for (int i = 0; i < 4; ++i)
            node.IsOptionAvailable(i);
        WriteBack(node, out);
        break;
    }
    }
    StoryFlags::DestroyInstance();
    return 0;
}
