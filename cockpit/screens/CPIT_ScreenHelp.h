// The help screen ('h'): up to four pages of text, "cockpit\help0.txt" to
// "cockpit\help3.txt" under "vfx\", read when the cockpit is built (the
// first missing file ends the list). Each page is kept whole with its line
// ends turned into zeros; a page shows its first 20 lines from y 144 in
// steps of 12, each over a cleared strip of 90 blanks. Lines that a shorter
// page does not reach keep the previous page's text, as they always did.
// 'h' turns to the next page (round), Escape closes.
//
// The pages are written with CR LF line ends: after a line the reading
// moves over its terminating zero and one more byte.
//
// Mended: 'h' with no page at all divided by the page count; it stays on
// page 0, which shows fight text 22.
#pragma once

#include "cockpit/screens/CPIT_Screen.h"

#include <array>

class CPIT_ScreenHelp : public CPIT_Screen {
public:
    static constexpr std::int32_t MaxPages = 4;
    static constexpr std::int32_t ShownLines = 20;
    static constexpr std::int32_t BlankLength = 90;

    struct Page {
        char* text = nullptr; // from the memory manager, size + 1 bytes
        std::int32_t length = 0;
    };

    // Reads the pages.
    explicit CPIT_ScreenHelp(Cockpit* cockpit);
    ~CPIT_ScreenHelp() override;

    void Open() override;
    int HandleKeys() override;
    void ShowPage(std::int32_t page);

    std::int32_t PageCount() const { return pageCount_; }
    std::int32_t CurrentPage() const { return currentPage_; }
    const Page& GetPage(std::int32_t i) const { return pages_[static_cast<std::size_t>(i & 3)]; }
    // The footer: the version, the date and, in the low-memory setting,
    // "  8MB", then fight text 20.
    static std::string Footer();

private:
    std::array<Page, MaxPages> pages_{};
    std::int32_t pageCount_ = 0;
    std::int32_t currentPage_ = 0;
};
