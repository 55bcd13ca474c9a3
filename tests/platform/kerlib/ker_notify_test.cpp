/*
 * Checks that notifiers, lists and synchronised values reach the right nodes in the right order
 * while nodes join, leave or die. Listeners write to one shared log, which is cleared after setup
 * and compared as a whole, so order counts as well as content. The list tests watch notification
 * codes and call counts instead. Nodes are linked in place and owned by the tests, so the order in
 * which locals are declared decides whether a node or its list goes first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/kerlib/ker_list.h"
#include "platform/kerlib/ker_notify.h"

namespace {

std::vector<std::string> g_log;

// A listener that logs its calls and, on its turn, may detach or delete other listeners.
class Listener : public SCC_NotifierNode {
public:
    explicit Listener(std::string name) : name_(std::move(name)) {}
    // Logs before acting, so the entry is there even if the listener goes away in this call.
    // Deleting itself comes last because no member may be touched afterwards.
    void OnEvent(int code, void*) override
    {
        g_log.push_back(name_ + ":" + std::to_string(code));
        if (detachOnCall)
            detachOnCall->Detach();
        if (deleteOnCall) {
            Listener* victim = deleteOnCall;
            // Cleared before the delete, so that a second notification does not delete the same
            // listener again.
            deleteOnCall = nullptr;
            delete victim;
        }
        if (selfDelete)
            delete this;
    }
    // Runs for a detach but leaves no entry when a listener is deleted: once the base destructor
    // runs, this override is out of reach.
    void OnDetach() override { g_log.push_back(name_ + ":detached"); }

    Listener* detachOnCall = nullptr;
    Listener* deleteOnCall = nullptr;
    bool selfDelete = false;

private:
    std::string name_;
};

TEST(KerNotify, WalkSurvivesListenersLeavingDuringTheCall)
{
    SCC_Notifier event;
    Listener a("a"), c("c"), d("d");
    // Only b and e are deleted by other listeners, so they live on the heap; the rest are locals.
    auto* b = new Listener("b");
    auto* e = new Listener("e");
    for (Listener* l : {&a, b, &c, &d, e})
        event.Attach(l);
    a.deleteOnCall = b;   // deletes the next one to be called
    c.detachOnCall = &c;  // detaches itself
    d.deleteOnCall = e;   // deletes the last one of the walk
    g_log.clear();
    event.Notify(4, nullptr);
    // a deletes b, so the walk must go on to c. c detaches itself and d is still reached; d
    // deletes e, and the walk ends there. a and d remain, hence the count of 2.
    const std::vector<std::string> expected = {"a:4", "c:4", "c:detached", "d:4"};
    EXPECT_EQ(g_log, expected);
    EXPECT_EQ(event.GetCount(), 2);
}

TEST(KerNotify, SelfDeletingListenerAndLateAttachments)
{
    SCC_Notifier event;
    Listener a("a"), late("late");
    auto* gone = new Listener("gone");
    gone->selfDelete = true;
    event.Attach(gone);
    event.Attach(&a);
    g_log.clear();
    event.Notify(1, nullptr);
    // Attached after the first event, so its log holds only the second.
    event.Attach(&late);
    event.Notify(2, nullptr);
    const std::vector<std::string> expected = {"gone:1", "a:1", "a:2", "late:2"};
    EXPECT_EQ(g_log, expected);
}

TEST(KerNotify, DisabledEventStopsTheWalkAndDestructionDetachesAll)
{
    // Declared outside the block so that they outlive the event, whose destruction has to detach
    // them.
    Listener a("a"), b("b");
    {
        SCC_Notifier event;
        event.Attach(&a);
        event.Attach(&b);
        event.Enable(0);
        g_log.clear();
        event.Notify(1, nullptr);
        EXPECT_TRUE(g_log.empty());
        event.Enable(1);
    }
    EXPECT_FALSE(a.IsAttached());
    EXPECT_FALSE(b.IsAttached());
    // The disabled event logged nothing, so these entries come from the destruction alone, in the
    // order of attaching.
    const std::vector<std::string> expected = {"a:detached", "b:detached"};
    EXPECT_EQ(g_log, expected);
}

// The links live in the item itself, so an item must not be destroyed while a list still leads to
// it.
struct Item : SCC_DListNode<Item> {
    int id = 0;
};

class CodeLog : public SCC_NotifierNode {
public:
    void OnEvent(int code, void*) override { codes.push_back(code); }
    std::vector<int> codes;
};

TEST(KerList, ListNotifiesAndClearsLinksWhenDestroyed)
{
    Item a, b, c;
    CodeLog log;
    {
        SCC_DNList<Item> list;
        list.Attach(&log);
        list.AddTail(&a);
        list.AddTail(&b);
        list.AddHead(&c);
        // a and b were added at the tail and c at the head, so the order is c, a, b.
        EXPECT_EQ(list.GetFirst(), &c);
        EXPECT_EQ(list.GetNext(&c), &a);
        EXPECT_EQ(list.GetLast(), &b);
        list.Remove(&a);
        EXPECT_EQ(list.GetNext(&c), &b);
        EXPECT_EQ(list.GetCount(), 2);
        list.SendNotify(&b);
    }
    // Three additions send 1 each, the removal 2, SendNotify 3 and the list's end 6.
    const std::vector<int> expected = {1, 1, 1, 2, 3, 6};
    EXPECT_EQ(log.codes, expected);
    // b was still in the list when it was destroyed, so its links must have been cleared then.
    EXPECT_EQ(b.GetNextNode(), nullptr);
    EXPECT_EQ(b.GetPrevNode(), nullptr);
}

struct Origin {
    int x, y;
    bool operator==(const Origin& o) const { return x == o.x && y == o.y; }
};

class OriginClient : public SYNC<Origin>::Client {
public:
    void OnSync(const Origin&) override { ++calls; }
    int calls = 0;
};

TEST(KerList, SyncCallsBackOnlyForAChangedValue)
{
    SYNC<Origin> sync;
    OriginClient one, two;
    one.Join(&sync);
    two.Join(&sync);
    sync.Publish({1, 2});
    sync.Publish({1, 2});
    sync.Publish({3, 2});
    // The first and third values are new and the second repeats the first, so two calls are due.
    // Joining adds none; a change in x alone is enough.
    EXPECT_EQ(one.calls, 2);
    EXPECT_EQ(two.calls, 2);
}

struct RefNode : SCC_DListRefNode<RefNode> {
    // Counts first, then may leave the list in the middle of its walk, which must have its next
    // node ready by then.
    void OnListNotify(int) override
    {
        ++calls;
        if (leaveOnNotify)
            ChangeList(nullptr);
    }
    int calls = 0;
    bool leaveOnNotify = false;
};

TEST(KerList, RefListWalkSurvivesNodesLeaving)
{
    // The lists come before the nodes, so the nodes are destroyed first, while their lists still
    // exist.
    SCC_RefDList<RefNode> list, other;
    RefNode a, b, c;
    a.ChangeList(&list);
    b.ChangeList(&list);
    c.ChangeList(&list);
    b.leaveOnNotify = true;
    list.NotifyNodes(9);
    EXPECT_EQ(a.calls + b.calls + c.calls, 3);
    EXPECT_FALSE(list.IsValid(&b));
    a.ChangeList(&other);
    EXPECT_TRUE(other.IsValid(&a));
    // b left during the walk and a moved to the other list, so only c remains.
    EXPECT_EQ(list.GetCount(), 1);
}

TEST(KerList, CheckArrayGrowsToHoldTheIndex)
{
    SCC_Array<int> array;
    array.CheckArray(4);
    // Index 4 needs five elements; the smaller index afterwards does not shrink the array.
    EXPECT_EQ(array.GetSize(), 5);
    array.CheckArray(2);
    EXPECT_EQ(array.GetSize(), 5);
}

} // namespace
