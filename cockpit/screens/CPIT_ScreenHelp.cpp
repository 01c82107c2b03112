/*
 * Shows up to four help pages. The constructor reads help0.txt onwards until a file is missing or
 * memory runs out, turning each file into a buffer of zero-terminated lines. Open draws the frame
 * with the version footer and page 0, and HandleKeys steps round the pages with 'h'. pageCount_
 * counts the pages read from help0 without a gap, and the destructor passes every one of the four
 * slots to the memory manager.
 */
#include "cockpit/screens/CPIT_ScreenHelp.h"

#include "base/devices/Keyboard.h"
#include "base/files/DirectoryTable.h"
#include "base/files/File.h"
#include "base/memory/MemoryManager.h"
#include "base/strings/TextString.h"
#include "cockpit/Cockpit.h"
#include "mission/scenario/FightVersion.h"
#include "mission/shared/FightText.h"

#include <cstring>

namespace {

constexpr int KeyEscape = 27;
constexpr std::int32_t FooterText = 20;
constexpr std::int32_t TitleText = 21;
constexpr std::int32_t NoPageText = 22;
constexpr std::int32_t NoPageY = 180;

} // namespace

CPIT_ScreenHelp::CPIT_ScreenHelp(Cockpit* cockpit) : CPIT_Screen(cockpit)
{
    MemoryManager& memory = MemoryManager::Instance();
    for (std::int32_t i = 0; i < MaxPages; ++i) {
        TextString number;
        number.FromInt(i, 10);
        const TextString name = DirectoryTable::Entry(0) + "cockpit\\help" + number + ".txt";
        if (!File::Exists(name.CStr()))
            break;
        // The whole file and a zero after it; CR and LF become zeros, so
        // that every line is a string of its own.
        const std::int32_t size = File::Size(name.CStr());
        // The buffer is zero-filled with one byte to spare, so the last line ends in a zero even
        // when the file has no final line end.
        auto* text = static_cast<char*>(memory.AllocFilled(static_cast<std::size_t>(size) + 1, 0));
        // A failed allocation ends the list, and pageCount_ keeps only the pages already read.
        if (text == nullptr)
            break;
        File file;
        file.Open(name.CStr());
        // A failed read leaves the page all zeros; it still counts as a page and shows empty
        // lines.
        if (size > 0 && !file.ReadBlock(text, static_cast<std::size_t>(size)))
            std::memset(text, 0, static_cast<std::size_t>(size));
        file.Close();
        for (std::int32_t j = 0; j < size; ++j)
            if (text[j] == '\r' || text[j] == '\n')
                text[j] = '\0';
        pages_[static_cast<std::size_t>(i)] = Page{text, size};
        pageCount_ = i + 1;
    }
}

CPIT_ScreenHelp::~CPIT_ScreenHelp()
{
    for (Page& page : pages_)
        MemoryManager::Release(page.text);
}

std::string CPIT_ScreenHelp::Footer()
{
    const FightText texts;
    std::string footer = "V" + std::to_string(FightVersionMajor) + "." + std::to_string(FightVersionMinor) + " " +
                         FightVersionDate;
    if (!MemoryManager::Instance().BigMemory())
        footer += "  8MB";
    footer += "   ";
    footer += texts[FooterText].CStr();
    return footer;
}

void CPIT_ScreenHelp::Open()
{
    const FightText texts;
    DrawPageFrame(texts[TitleText].CStr(), Footer().c_str());
    currentPage_ = 0;
    ShowPage(0);
    Keyboard::Instance().Flush();
}

void CPIT_ScreenHelp::ShowPage(std::int32_t page)
{
    // page & 3 keeps the index inside the four slots before the range test. A page at or past
    // pageCount_ prints fight text 22 in font 1 instead.
    const Page& p = pages_[static_cast<std::size_t>(page & 3)];
    if (page >= pageCount_ || p.text == nullptr) {
        const FightText texts;
        PrintLine(texts[NoPageText].CStr(), frameLeft_ + 4, NoPageY, Left, 1);
        return;
    }
    const std::string blanks(BlankLength, ' ');
    std::int32_t position = 0;
    // k is the row's offset in pixels, so at most 20 rows (0 to 228) are drawn. For
    // "AB\r\nCD\r\n", length 8, "AB" is read at 0, then position 4 gives "CD", and position 8 ends
    // the page.
    for (std::int32_t k = 0; position < p.length && k < ShownLines * LineHeight; k += LineHeight) {
        const char* line = p.text + position;
        PrintLine(blanks.c_str(), frameLeft_ + 4, BodyY + k, Left, 1);
        PrintLine(line, frameLeft_ + 4, BodyY + k, Left, 0);
        // Over the line's zero and the one of its LF.
        position += static_cast<std::int32_t>(std::strlen(line)) + 2;
    }
}

int CPIT_ScreenHelp::HandleKeys()
{
    Keyboard& keyboard = Keyboard::Instance();
    if (!keyboard.KeyAvailable())
        return 1;
    const int code = keyboard.GetKey();
    if (code == 'h') {
        // Mended: without pages the screen stays on page 0.
        currentPage_ = pageCount_ > 0 ? (currentPage_ + 1) % pageCount_ : 0;
        ShowPage(currentPage_);
        return 1;
    }
    if (code == KeyEscape) {
        cockpit_->Redraw();
        return 0;
    }
    if (IsPrefix(code))
        keyboard.GetKey();
    return 1;
}
