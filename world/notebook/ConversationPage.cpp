/*
 * Pairs an empty notebook page window with a NotebookDialogue on top of it. Open adds the page
 * before the dialogue opens, Step forwards each pass to the dialogue's Run and keeps its end code,
 * and Close removes the page and then closes the dialogue.
 */
#include "world/notebook/ConversationPage.h"

#include "desktop/gui/FramedWindow.h"
#include "display/windows/WindowSystem.h"
#include "world/notebook/Notebook.h"
#include "world/notebook/NotebookDialogue.h"

ConversationPage::ConversationPage() = default;

ConversationPage::~ConversationPage()
{
    Close();
}

void ConversationPage::Open(const TextString& directory, const TextString& name, const TextString& personName)
{
    window_ = Notebook::MakePageWindow();
    WindowSystem::Instance().AddWindow(window_.get());
    dialogue_ = std::make_unique<NotebookDialogue>();
    open_ = 1;
    dialogue_->Open(directory, name, personName);
}

std::int32_t ConversationPage::Step()
{
    if (open_ == 1 && dialogue_->Run() == 1) {
        result_ = dialogue_->EndCode();
        return 0;
    }
    return 1;
}

void ConversationPage::Close()
{
    if (open_ != 1)
        return;
    if (window_)
        WindowSystem::Instance().RemoveWindow(window_.get());
    window_.reset();
    dialogue_->Close();
    dialogue_.reset();
    open_ = 0;
}
