// The film archive's page of the notebook (state 6, from the main page's
// button 9): a blank, texts 144 and 145 centred, a blank, the list of films
// seen (FilmArchive), two blanks and the back button 55 (text 20). A film
// button replays its film and the page stays; the back button or a right
// click closes the page (effect 7) and the book shows its main page again.
#pragma once

#include <cstdint>
#include <memory>

class FramedWindow;
class Notebook;

class FilmArchivePage {
public:
    static constexpr std::int32_t BackButton = 55;
    static constexpr std::int32_t FirstHeading = 144, SecondHeading = 145;
    static constexpr std::int32_t BackCaption = 20;

    FilmArchivePage();
    ~FilmArchivePage();
    FilmArchivePage(const FilmArchivePage&) = delete;
    FilmArchivePage& operator=(const FilmArchivePage&) = delete;

    void Open(Notebook& notebook);
    // One event and the right-button rule; 0 once the page has closed.
    std::int32_t Step();
    void Close();

    std::int32_t IsOpen() const { return open_; }
    FramedWindow* Window() const { return window_.get(); }
    std::int32_t LinesPerPage() const { return linesPerPage_; }

private:
    void Show();

    Notebook* notebook_ = nullptr;
    std::int32_t open_ = 0;
    std::unique_ptr<FramedWindow> window_;
    std::int32_t linesPerPage_ = 0;
};
