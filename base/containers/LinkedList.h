// The intrusive doubly linked list with a built-in cursor, and its node.
//
// The window system keeps windows, widgets and visible regions in such lists
// and walks them with the cursor:
//     list.CursorBeforeFirst();
//     while (ListNode* n = list.Next()) { ... }
// Removing the current node inside such a loop (RemoveCurrent) leaves the
// cursor on the following node.
//
// The cursor state tells where a null cursor stands: before the first node
// (after CursorBeforeFirst, or when a removal emptied the list) or after the
// last (after CursorAfterLast, or when Next ran off the end). Operations that
// need a cursor on a node do nothing harmful from the other states: they
// never follow a null cursor.
#pragma once

#include <cstdint>
#include <memory>

class LinkedList;

class ListNode {
public:
    ListNode() = default;
    // A copy is a new node: it belongs to no list.
    ListNode(const ListNode&) {}
    ListNode& operator=(const ListNode&) { return *this; }
    // A node destroyed while it is in a list takes itself out first, so that
    // the list never keeps a dangling node.
    virtual ~ListNode();

    // A new node equal to this one, not linked.
    virtual std::unique_ptr<ListNode> Clone() const = 0;

    LinkedList* List() const { return list_; }
    ListNode* Prev() const { return prev_; }
    ListNode* Next() const { return next_; }

    // On the node's own list: makes this node the cursor and inserts the new
    // node before it. Nothing when this node is in no list.
    void InsertBefore(ListNode* node);
    // Takes the node out of its list (see LinkedList::Remove); null when it is
    // in none.
    ListNode* Unlink();

private:
    friend class LinkedList;
    LinkedList* list_ = nullptr;
    ListNode* prev_ = nullptr;
    ListNode* next_ = nullptr;
};

class LinkedList {
public:
    enum CursorState : std::int32_t {
        OnNode = 0,
        BeforeFirst = 1,
        AfterLast = 2,
    };

    LinkedList() = default;
    // An owning list destroys its nodes (front first); a list that does not
    // own them lets them go unlinked.
    ~LinkedList();
    LinkedList(const LinkedList&) = delete;
    LinkedList& operator=(const LinkedList&) = delete;

    void CursorBeforeFirst();
    void CursorAfterLast();
    // Cursor on the first / last node (null on an empty list), state OnNode.
    ListNode* First();
    ListNode* Last();
    void SetCursor(ListNode* node);
    // From BeforeFirst the first node, otherwise the cursor's next; state
    // OnNode when a node was reached, else AfterLast. Returns the cursor.
    ListNode* Next();
    // From AfterLast the last node, otherwise the cursor's prev; state OnNode
    // when a node was reached, else BeforeFirst. Returns the cursor.
    ListNode* Previous();

    // Link the node at the front / end (a node still in another list is taken
    // out of it first) and return it; on an empty list the node also becomes
    // the cursor.
    ListNode* AddFirst(ListNode* node);
    ListNode* AddLast(ListNode* node);
    // Links the node before the cursor node. On an empty list as AddFirst;
    // with no cursor node, at the end when the cursor stands after the last
    // node and at the front otherwise.
    ListNode* InsertBeforeCurrent(ListNode* node);
    // Unlinks a node of this list; a cursor on it moves to its next node, or
    // to its prev when it has no next. Null (nothing done) for a node that is
    // not in this list.
    ListNode* Remove(ListNode* node);
    // Unlinks the cursor node and returns it; null when there is none.
    ListNode* RemoveCurrent();

    // A new list of clones in the same order; it does not own them and its
    // cursor is on its last node.
    std::unique_ptr<LinkedList> Clone() const;

    ListNode* FirstNode() const { return first_; }
    ListNode* LastNode() const { return last_; }
    ListNode* Cursor() const { return cursor_; }
    std::uint32_t Count() const { return count_; }
    CursorState State() const { return state_; }
    int OwnsNodes() const { return ownsNodes_; }
    void SetOwnsNodes(int owns) { ownsNodes_ = owns != 0 ? 1 : 0; }

private:
    void LinkFirst(ListNode* node);
    void LinkLast(ListNode* node);
    void LinkBefore(ListNode* node, ListNode* before);
    void Adopt(ListNode* node);

    ListNode* first_ = nullptr;
    ListNode* last_ = nullptr;
    ListNode* cursor_ = nullptr;
    std::uint32_t count_ = 0;
    CursorState state_ = OnNode;
    std::int32_t ownsNodes_ = 0;
};
