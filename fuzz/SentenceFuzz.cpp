// Reads arbitrary bytes as a sentence file, into a collection, a text table
// and a dialogue tree. The tokenizer must stay inside the zero-terminated
// buffer whatever the braces and hashes do. Every text is then laid out as
// the conversation window and the notebook print it, codes and all.
#include "base/dialogue/DialogueTree.h"
#include "base/dialogue/SentenceFile.h"
#include "base/dialogue/TextTable.h"
#include "base/persistence/IdCollection.h"
#include "base/strings/TextString.h"
#include "display/canvas/Canvas.h"
#include "display/canvas/PixelBuffer.h"
#include "display/images/DisplayClasses.h"
#include "display/images/Font.h"
#include "display/images/ResourceLibrary.h"
#include "tools/fixturegen/DesktopData.h"
#include "world/dialogue/DialogueWindow.h"
#include "world/notebook/Notebook.h"
#include "fuzz/FuzzInput.h"

#include <cstdint>
#include <memory>

namespace {

// The demo set's notebook font under a name of its own in the font library.
const char* LayoutFont()
{
    static const char* name = nullptr;
    if (name != nullptr)
        return name;
    const std::vector<std::uint8_t> bytes = fixturegen::NotebookFontFile();
    fuzzinput::ScratchInput input("layoutfont", bytes.data(), bytes.size(), ".fnt");
    const std::uint16_t tag = static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
    std::unique_ptr<TaggedObject> object(CreateDisplayObject(tag));
    auto* font = dynamic_cast<Font*>(object.get());
    if (font == nullptr)
        __builtin_trap();
    object.release();
    font->TaggedRead(input.Open());
    FontLibrary().Insert(font, "layout.fnt");
    name = "layout.fnt";
    return name;
}

void LayOut(const TextString& text)
{
    PixelBuffer buffer(DialogueWindow::PaneWidth, DialogueWindow::TextHeight);
    Canvas canvas(&buffer);
    canvas.SetFont(LayoutFont());
    canvas.SetBackground(257);
    DialogueWindow::LayOutText(canvas, text, 1);
    DialogueWindow::PrintRow(canvas, text, 251, 0);
    std::int32_t skip = 1, lines = 2;
    canvas.SetCursor(0, 0);
    Notebook::PrintWrapped(canvas, text, 0, canvas.GetWidth(), 1, skip, lines);
    Notebook::PrintWrapped(canvas, text, 40, 10, 0, skip, lines);
    if (Notebook::CountWrappedLines(canvas, text, 0, 100) < 1)
        __builtin_trap();
}

} // namespace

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
        LayOut(*text);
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
