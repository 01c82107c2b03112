/*
 * Exercises LinkedList with a Node that counts its live instances, so a test can see when the list
 * destroys nodes. Contents walks a list front to back and checks every link, the owning list, the
 * tail and the count on the way. The tests cover the cursor and its three states, adding and
 * inserting, removal that moves the cursor, nodes that unlink themselves when destroyed or added
 * elsewhere, ownership on destruction, and cloning.
 */
#include "base/containers/LinkedList.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Every constructor, the copy constructor included, raises live and the destructor lowers it, so
// the copies Clone makes are counted like originals.
struct Node : ListNode {
    static int live;
    explicit Node(char n) : name(n) { ++live; }
    Node(const Node& other) : ListNode(other), name(other.name) { ++live; }
    ~Node() override { --live; }
    std::unique_ptr<ListNode> Clone() const override { return std::make_unique<Node>(*this); }
    char name;
};
int Node::live = 0;

// A null node prints as '-', so a missing node shows in a failure message.
char NameOf(const ListNode* node)
{
    return node != nullptr ? static_cast<const Node*>(node)->name : '-';
}

// The names front to back, checking the links both ways and the count.
std::string Contents(const LinkedList& list)
{
    std::string forward;
    const ListNode* prev = nullptr;
    for (const ListNode* n = list.FirstNode(); n != nullptr; n = n->Next()) {
        EXPECT_EQ(n->Prev(), prev);
        EXPECT_EQ(n->List(), &list);
        forward += NameOf(n);
        prev = n;
    }
    // After the walk prev holds the final node, so the list's tail pointer is checked against the
    // forward links; an empty list expects null.
    EXPECT_EQ(list.LastNode(), prev);
    EXPECT_EQ(forward.size(), list.Count());
    return forward;
}

struct ListOfThree : testing::Test {
    Node a{'a'}, b{'b'}, c{'c'};
    LinkedList list;
    void SetUp() override
    {
        list.AddLast(&a);
        list.AddLast(&b);
        list.AddLast(&c);
    }
};

// A fresh list stands OnNode with a null cursor; stepping off either end of an empty list sets
// AfterLast or BeforeFirst, and First brings the state back to OnNode with no node.
TEST(LinkedListTest, EmptyListCursorStates)
{
    LinkedList list;
    EXPECT_EQ(list.State(), LinkedList::OnNode);
    EXPECT_EQ(list.Cursor(), nullptr);
    list.CursorBeforeFirst();
    EXPECT_EQ(list.Next(), nullptr);
    EXPECT_EQ(list.State(), LinkedList::AfterLast);
    EXPECT_EQ(list.Previous(), nullptr);
    EXPECT_EQ(list.State(), LinkedList::BeforeFirst);
    EXPECT_EQ(list.First(), nullptr);
    EXPECT_EQ(list.State(), LinkedList::OnNode);
}

// Only the first AddLast, onto the empty list, set the cursor; the later adds and AddFirst leave
// it on a.
TEST_F(ListOfThree, AddingMovesTheCursorOnlyOnAnEmptyList)
{
    EXPECT_EQ(Contents(list), "abc");
    EXPECT_EQ(list.Cursor(), &a) << "the first node added became the cursor";
    Node d('d');
    list.AddFirst(&d);
    EXPECT_EQ(Contents(list), "dabc");
    EXPECT_EQ(list.Cursor(), &a);
}

TEST_F(ListOfThree, WalkingForwardAndBack)
{
    std::string seen;
    list.CursorBeforeFirst();
    while (ListNode* n = list.Next())
        seen += NameOf(n);
    EXPECT_EQ(seen, "abc");
    EXPECT_EQ(list.State(), LinkedList::AfterLast);
    seen.clear();
    while (ListNode* n = list.Previous())
        seen += NameOf(n);
    EXPECT_EQ(seen, "cba");
    EXPECT_EQ(list.State(), LinkedList::BeforeFirst);
    EXPECT_EQ(list.Last(), &c);
    EXPECT_EQ(list.Next(), nullptr);
    EXPECT_EQ(list.State(), LinkedList::AfterLast);
}

TEST_F(ListOfThree, RemoveCurrentMovesTheCursor)
{
    // Each row puts the cursor on one node, removes it and expects the cursor on the next node, or
    // on the previous one when the removed node was last; every row builds a fresh list because
    // removal changes it.
    struct Row {
        char cursor;
        char removed;
        char newCursor;
        const char* rest;
    } rows[] = {
        {'c', 'c', 'b', "ab"}, // the last: to the previous node
        {'a', 'a', 'b', "bc"},
        {'b', 'b', 'c', "ac"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.cursor);
        LinkedList l;
        Node x('a'), y('b'), z('c');
        l.AddLast(&x);
        l.AddLast(&y);
        l.AddLast(&z);
        Node* nodes[] = {&x, &y, &z};
        l.SetCursor(nodes[r.cursor - 'a']);
        EXPECT_EQ(NameOf(l.RemoveCurrent()), r.removed);
        EXPECT_EQ(NameOf(l.Cursor()), r.newCursor);
        EXPECT_EQ(Contents(l), r.rest);
    }
}

TEST_F(ListOfThree, RemovingInsideTheIterationIdiomVisitsEveryNode)
{
    std::string seen;
    list.CursorBeforeFirst();
    ListNode* n = list.Next();
    while (n != nullptr) {
        seen += NameOf(n);
        if (NameOf(n) == 'b') {
            list.RemoveCurrent();
            // After RemoveCurrent the cursor already stands on the following node, so the loop
            // reads Cursor; calling Next here would skip c.
            n = list.Cursor();
        } else {
            n = list.Next();
        }
    }
    EXPECT_EQ(seen, "abc");
    EXPECT_EQ(Contents(list), "ac");
    EXPECT_EQ(b.List(), nullptr);
    EXPECT_EQ(b.Next(), nullptr);
    EXPECT_EQ(b.Prev(), nullptr);
}

TEST(LinkedListTest, RemovingTheOnlyNodeEmptiesTheList)
{
    LinkedList list;
    Node a('a');
    list.AddLast(&a);
    EXPECT_EQ(a.Unlink(), &a);
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_EQ(list.FirstNode(), nullptr);
    EXPECT_EQ(list.LastNode(), nullptr);
    EXPECT_EQ(list.Cursor(), nullptr);
    EXPECT_EQ(list.State(), LinkedList::BeforeFirst);
    EXPECT_EQ(a.Unlink(), nullptr) << "a node in no list";
}

TEST_F(ListOfThree, InsertBeforeCurrentAndInsertBefore)
{
    Node d('d'), e('e'), f('f');
    list.SetCursor(&b);
    list.InsertBeforeCurrent(&d);
    EXPECT_EQ(Contents(list), "adbc");
    EXPECT_EQ(list.Cursor(), &b);
    list.First();
    list.InsertBeforeCurrent(&e);
    EXPECT_EQ(Contents(list), "eadbc") << "before the first: at the front";
    c.InsertBefore(&f);
    EXPECT_EQ(Contents(list), "eadbfc");
    EXPECT_EQ(list.Cursor(), &c) << "InsertBefore makes the node current";

    LinkedList empty;
    Node g('g');
    empty.InsertBeforeCurrent(&g);
    EXPECT_EQ(Contents(empty), "g");
    EXPECT_EQ(empty.Cursor(), &g);
}

// States in which the cursor stands on no node: nothing follows a null cursor.
TEST_F(ListOfThree, OperationsWithoutACursorNodeAreSafe)
{
    Node d('d'), e('e');
    list.CursorBeforeFirst();
    EXPECT_EQ(list.RemoveCurrent(), nullptr);
    EXPECT_EQ(list.Previous(), nullptr);
    EXPECT_EQ(list.State(), LinkedList::BeforeFirst);
    list.InsertBeforeCurrent(&d);
    EXPECT_EQ(Contents(list), "dabc") << "before the first node: at the front";

    list.CursorAfterLast();
    EXPECT_EQ(list.RemoveCurrent(), nullptr);
    list.InsertBeforeCurrent(&e);
    EXPECT_EQ(Contents(list), "dabce") << "after the last node: at the end";

    // A null cursor set through SetCursor acts like a fresh list's: Next and Previous return null,
    // and Next reports AfterLast.
    list.SetCursor(nullptr);
    EXPECT_EQ(list.Next(), nullptr);
    EXPECT_EQ(list.State(), LinkedList::AfterLast);
    list.SetCursor(nullptr);
    EXPECT_EQ(list.Previous(), nullptr);
    EXPECT_EQ(list.AddLast(nullptr), nullptr);
    EXPECT_EQ(list.Remove(nullptr), nullptr);
    EXPECT_EQ(Contents(list), "dabce");

    LinkedList fresh; // cursor null in state OnNode
    EXPECT_EQ(fresh.Next(), nullptr);
    EXPECT_EQ(fresh.RemoveCurrent(), nullptr);
}

TEST_F(ListOfThree, ANodeBelongsToOneListAtATime)
{
    LinkedList other;
    Node x('x');
    other.AddLast(&x);
    EXPECT_EQ(other.Remove(&a), nullptr) << "not a node of that list";
    EXPECT_EQ(Contents(list), "abc");
    // AddLast on a node that is in another list takes it out of that list first, so both lists
    // keep consistent links and counts.
    other.AddLast(&b); // moves b over
    EXPECT_EQ(Contents(list), "ac");
    EXPECT_EQ(Contents(other), "xb");
}

// b is destroyed at the end of the inner block while linked and current; its destructor unlinks it
// and the cursor moves on to the following node, c.
TEST(LinkedListTest, ANodeDestroyedWhileLinkedTakesItselfOut)
{
    LinkedList list;
    Node a('a'), c('c');
    list.AddLast(&a);
    {
        Node b('b');
        list.AddLast(&b);
        list.AddLast(&c);
        list.SetCursor(&b);
    }
    EXPECT_EQ(Contents(list), "ac");
    EXPECT_EQ(list.Cursor(), &c);
}

// With SetOwnsNodes(1) the list deletes its nodes when destroyed, so live falls back to 0; a list
// that does not own its nodes only unlinks them.
TEST(LinkedListTest, OwnershipDecidesWhatDestructionDoes)
{
    Node::live = 0;
    {
        LinkedList owning;
        owning.SetOwnsNodes(1);
        owning.AddLast(new Node('a'));
        owning.AddLast(new Node('b'));
        EXPECT_EQ(Node::live, 2);
    }
    EXPECT_EQ(Node::live, 0);

    Node a('a');
    {
        LinkedList borrowing;
        borrowing.AddLast(&a);
    }
    EXPECT_EQ(Node::live, 1) << "a list that does not own its nodes leaves them alive";
    EXPECT_EQ(a.List(), nullptr) << "and unlinked";
}

// Clone makes each node's copy through Node::Clone into a new, non-owning list with its cursor on
// the last copy; once that copy is made owning, destroying it deletes exactly the three clones and
// leaves the original list intact.
TEST_F(ListOfThree, CloneCopiesInOrderWithTheCursorOnTheLast)
{
    Node::live = 0;
    std::unique_ptr<LinkedList> copy = list.Clone();
    EXPECT_EQ(Contents(*copy), "abc");
    EXPECT_EQ(NameOf(copy->Cursor()), 'c');
    EXPECT_EQ(copy->State(), LinkedList::OnNode);
    EXPECT_EQ(copy->OwnsNodes(), 0);
    EXPECT_NE(copy->FirstNode(), &a);
    EXPECT_EQ(Node::live, 3);
    copy->SetOwnsNodes(1);
    copy.reset();
    EXPECT_EQ(Node::live, 0);
    EXPECT_EQ(Contents(list), "abc");
}

} // namespace
