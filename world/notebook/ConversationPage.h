// The book's page under a notebook conversation: an empty page window with
// the conversation window on top. It lives while the conversation runs
// (the notebook's state 3).
#pragma once

#include "base/strings/TextString.h"

#include <cstdint>
#include <memory>

class FramedWindow;
class NotebookDialogue;

class ConversationPage {
public:
    ConversationPage();
    ~ConversationPage();
    ConversationPage(const ConversationPage&) = delete;
    ConversationPage& operator=(const ConversationPage&) = delete;

    // The page and the conversation of the dialogue's files (one that does
    // not read whole ends the program naming it).
    void Open(const TextString& directory, const TextString& name, const TextString& personName);
    // One step; 0 once the conversation has ended (Result holds its end
    // code), else 1.
    std::int32_t Step();
    void Close();

    std::int32_t Result() const { return result_; }
    std::int32_t IsOpen() const { return open_; }
    NotebookDialogue* Dialogue() const { return dialogue_.get(); }

private:
    std::int32_t result_ = 0;
    std::int32_t open_ = 0;
    std::unique_ptr<FramedWindow> window_;
    std::unique_ptr<NotebookDialogue> dialogue_;
};
