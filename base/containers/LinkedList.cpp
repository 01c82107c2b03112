/*
 * Keeps the list's first, last, cursor and count in step with each node's list, prev and next
 * links. Every linking path passes through Adopt, which detaches the node from any former list and
 * counts it. Every unlinking passes through Remove, which also moves the cursor to a neighbour.
 * The node-side calls hand their work to the node's current list.
 */
#include "base/containers/LinkedList.h"

ListNode::~ListNode()
{
    if (list_ != nullptr)
        list_->Remove(this);
}

void ListNode::InsertBefore(ListNode* node)
{
    if (list_ == nullptr)
        return;
    LinkedList* list = list_;
    list->SetCursor(this);
    list->InsertBeforeCurrent(node);
}

ListNode* ListNode::Unlink()
{
    return list_ != nullptr ? list_->Remove(this) : nullptr;
}

LinkedList::~LinkedList()
{
    if (ownsNodes_) {
        // Remove runs before delete, so the node's destructor finds list_ null and does not unlink
        // it a second time.
        while (first_ != nullptr)
            delete Remove(first_);
        return;
    }
    // The nodes live on; they must not point at a list that is gone.
    ListNode* node = first_;
    while (node != nullptr) {
        ListNode* next = node->next_;
        node->list_ = nullptr;
        node->prev_ = nullptr;
        node->next_ = nullptr;
        node = next;
    }
}

void LinkedList::CursorBeforeFirst()
{
    cursor_ = nullptr;
    state_ = BeforeFirst;
}

void LinkedList::CursorAfterLast()
{
    cursor_ = nullptr;
    state_ = AfterLast;
}

ListNode* LinkedList::First()
{
    cursor_ = first_;
    state_ = OnNode;
    return cursor_;
}

ListNode* LinkedList::Last()
{
    cursor_ = last_;
    state_ = OnNode;
    return cursor_;
}

void LinkedList::SetCursor(ListNode* node)
{
    cursor_ = node;
    state_ = OnNode;
}

ListNode* LinkedList::Next()
{
    if (state_ == BeforeFirst)
        cursor_ = first_;
    else
        cursor_ = cursor_ != nullptr ? cursor_->next_ : nullptr;
    state_ = cursor_ != nullptr ? OnNode : AfterLast;
    return cursor_;
}

ListNode* LinkedList::Previous()
{
    if (state_ == AfterLast)
        cursor_ = last_;
    else
        cursor_ = cursor_ != nullptr ? cursor_->prev_ : nullptr;
    state_ = cursor_ != nullptr ? OnNode : BeforeFirst;
    return cursor_;
}

void LinkedList::Adopt(ListNode* node)
{
    // A node still in a list, this one included, is unlinked there first, which may leave this
    // list empty.
    if (node->list_ != nullptr)
        node->list_->Remove(node);
    node->list_ = this;
    ++count_;
    // This runs before the caller links the node, so first_ still shows whether the list was
    // empty.
    if (first_ == nullptr) {
        cursor_ = node;
        state_ = OnNode;
    }
}

void LinkedList::LinkFirst(ListNode* node)
{
    Adopt(node);
    // This is read after Adopt, because Adopt may have taken the node out of this very list and
    // emptied it.
    const bool wasEmpty = first_ == nullptr;
    node->prev_ = nullptr;
    node->next_ = first_;
    if (first_ != nullptr)
        first_->prev_ = node;
    first_ = node;
    if (wasEmpty)
        last_ = node;
}

void LinkedList::LinkLast(ListNode* node)
{
    Adopt(node);
    const bool wasEmpty = first_ == nullptr;
    node->next_ = nullptr;
    node->prev_ = last_;
    if (last_ != nullptr)
        last_->next_ = node;
    last_ = node;
    if (wasEmpty)
        first_ = node;
}

void LinkedList::LinkBefore(ListNode* node, ListNode* before)
{
    // Before the first node, LinkFirst also updates first_; any other node has a prev to link to.
    if (before == first_) {
        LinkFirst(node);
        return;
    }
    Adopt(node);
    node->next_ = before;
    node->prev_ = before->prev_;
    before->prev_->next_ = node;
    before->prev_ = node;
}

ListNode* LinkedList::AddFirst(ListNode* node)
{
    if (node == nullptr)
        return nullptr;
    LinkFirst(node);
    return node;
}

ListNode* LinkedList::AddLast(ListNode* node)
{
    if (node == nullptr)
        return nullptr;
    LinkLast(node);
    return node;
}

ListNode* LinkedList::InsertBeforeCurrent(ListNode* node)
{
    // The cursor node cannot be inserted before itself.
    if (node == nullptr || node == cursor_)
        return nullptr;
    if (node->list_ != nullptr)
        node->list_->Remove(node); // may move the cursor; read it afterwards
    // If that removal emptied this list, AddFirst links the node as its only node.
    if (first_ == nullptr)
        return AddFirst(node);
    if (cursor_ != nullptr && cursor_->list_ == this)
        LinkBefore(node, cursor_);
    else if (state_ == AfterLast)
        LinkLast(node);
    else
        LinkFirst(node);
    return node;
}

ListNode* LinkedList::Remove(ListNode* node)
{
    if (node == nullptr || node->list_ != this)
        return nullptr;
    // For example, removing B from A-B-C with the cursor on B leaves the cursor on C; removing C
    // from A-C then leaves it on A.
    if (node == cursor_)
        cursor_ = node->next_ != nullptr ? node->next_ : node->prev_;
    if (node->prev_ != nullptr)
        node->prev_->next_ = node->next_;
    else
        first_ = node->next_;
    if (node->next_ != nullptr)
        node->next_->prev_ = node->prev_;
    else
        last_ = node->prev_;
    node->list_ = nullptr;
    node->prev_ = nullptr;
    node->next_ = nullptr;
    --count_;
    // An emptied list is reset to the state of a new one, with the cursor before the first node.
    if (first_ == nullptr) {
        last_ = nullptr;
        cursor_ = nullptr;
        count_ = 0;
        state_ = BeforeFirst;
    }
    return node;
}

ListNode* LinkedList::RemoveCurrent()
{
    // With a null cursor, as in the BeforeFirst and AfterLast states, nothing is removed.
    if (cursor_ == nullptr)
        return nullptr;
    return Remove(cursor_);
}

std::unique_ptr<LinkedList> LinkedList::Clone() const
{
    auto copy = std::make_unique<LinkedList>();
    for (const ListNode* node = first_; node != nullptr; node = node->next_)
        copy->AddLast(node->Clone().release());
    copy->Last();
    return copy;
}
