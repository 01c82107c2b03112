// Reads arbitrary bytes as a sentence file, into a collection, a text table
// and a dialogue tree. The tokenizer must stay inside the zero-terminated
// buffer whatever the braces and hashes do.
#include "base/dialogue/DialogueTree.h"
#include "base/dialogue/SentenceFile.h"
#include "base/dialogue/TextTable.h"
#include "base/persistence/IdCollection.h"
#include "base/strings/TextString.h"
#include "fuzz/FuzzInput.h"

#include <cstdint>

int FuzzOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzinput::ScratchInput input("sentence", data, size, ".sen");
    if (!input)
        return 0;
    IdCollection texts;
    ReadSentenceFile(input.Path(), texts);
    for (std::uint32_t i = 0; i < texts.Count(); ++i) {
        auto* text = dynamic_cast<TextString*>(texts.ObjectAt(static_cast<std::int32_t>(i)));
        if (text == nullptr)
            __builtin_trap();
        // Every surviving byte is printable ASCII or one of the umlauts.
        for (char c : text->View()) {
            const auto b = static_cast<unsigned char>(c);
            if (b < 0x20 || b == 0x7F || (b >= 0x80 && b != 0x81 && b != 0x84 && b != 0x8E && b != 0x94 &&
                                          b != 0x99 && b != 0x9A && b != 0xE1))
                __builtin_trap();
        }
    }
    TextTable table;
    table.SetName(input.Path());
    table.Load();
    table.Load(); // again: every id is present now
    if (table.Texts().Count() != texts.Count())
        __builtin_trap();
    DialogueTree tree;
    tree.LoadSentences(input.Path());
    return 0;
}
