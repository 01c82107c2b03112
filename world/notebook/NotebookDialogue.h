// A story conversation held through the notebook: the conversation window
// built in the notebook's style (its page background and palette, the
// notebook's headings) and placed over the book's page. Only the opening
// differs from the rooms' conversation window.
#pragma once

#include "world/dialogue/DialogueWindow.h"

class NotebookDialogue : public DialogueWindow {
public:
    static constexpr std::int32_t Width = 304, Height = 194;
    static constexpr std::int32_t PaneX = 16, TextY = 67, AnswerY = 122, PaneWidth = 272;
    static constexpr std::int32_t HeadingColour = 48;

    // name: the dialogue's file name; personName: the name in the heading.
    // A file that does not read whole ends the program naming it.
    void Open(const TextString& directory, const TextString& name, const TextString& personName);
};
