// The words of a story text and their colour codes, as the conversation
// window and the notebook print them.
//
// Words are separated by blanks. A "~" inside a word starts a two-character
// code: the "~", the character after it and everything before them in the
// word are neither printed nor measured; the word starts again after the
// code. The last code's character stays with the word (the conversation
// window takes its colour from it; the notebook drops it).
//
// A "~" as the text's last character is a code without its character: the
// text ends there (the original skipped the terminator with it and read on
// behind the text).
#pragma once

#include "base/strings/TextString.h"

class CodedWords {
public:
    explicit CodedWords(const TextString& text);

    // The next word: false at the end of the text. code is the character
    // of the word's last code, 0 when it has none.
    bool Next(TextString& word, char& code);
    // True when nothing but the terminator follows the last word taken.
    bool AtEnd() const;

private:
    TextString text_;
    std::size_t position_ = 0;
};
