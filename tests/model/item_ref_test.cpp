/*
 * Tests a layer's list of item references, which starts with a dummy entry that stands for no
 * item. An item's refLink holds the entry before its own, so adding or removing an entry also
 * changes the link of the item that follows. The tests change the list through the Item_ functions
 * and compare the whole state, including after undo and redo. They empty the journals before they
 * delete a list.
 */
#include "model/item_ref.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <vector>

#include "journal_fixture.h"
#include "model/item.h"
#include "model/layer.h"

namespace {

class ItemRefTest : public JournalTest {
protected:
    void SetUp() override
    {
        JournalTest::SetUp();
        layer_.itemRefs = Item_NewRefList();
        // list_ is only a second name for the layer's list, so TearDown frees it once, through
        // this pointer.
        list_ = layer_.itemRefs;
    }
    void TearDown() override
    {
        Undo_ResetJournals(&ws_);
        Item_DeleteRefList(list_);
        JournalTest::TearDown();
    }
    // Enters item i, storing the back link as every creator does.
    void enter(int i) { items_[i].refLink = Item_EnterRef(&ws_, &items_[i], &layer_, owner(i)); }
    // Items with an odd index get an owner, the others none. The pointer leads to a plain char and
    // may only be compared, never followed as a Net.
    Net* owner(int i) { return i % 2 ? reinterpret_cast<Net*>(&owners_[i]) : nullptr; }

    // The list's whole state: entries with item and owner in order, the tail, and every entered
    // item's back link, which must lead to its own entry.
    using State = std::tuple<std::vector<std::tuple<ItemRef*, Item*, Net*>>, ItemRef*, std::vector<ItemRef*>>;
    // Entries are recorded by address, so equal states mean that undo and redo brought back the
    // same entries, not new ones with equal content. The expectations inside make a bare call a
    // check of the back links.
    State state() const
    {
        std::vector<std::tuple<ItemRef*, Item*, Net*>> entries;
        std::vector<ItemRef*> links;
        for (ItemRef* e = Item_FirstRef(list_); e; e = e->next) {
            entries.emplace_back(e, e->item, e->owner);
            links.push_back(e->item->refLink);
            EXPECT_EQ(Item_GetRefEntry(e->item), e) << "back link of item in entry " << entries.size();
        }
        return {entries, list_->tail, links};
    }

    Layer layer_ = {};
    ItemRefList* list_ = nullptr;
    Item items_[4] = {};
    char owners_[4] = {};
};

TEST_F(ItemRefTest, ListWithOnlyItsDummyHasNoFirstOrLastAndAddReturnsTheDummy)
{
    EXPECT_EQ(Item_FirstRef(list_), nullptr);
    EXPECT_EQ(Item_LastRef(list_), nullptr);
    ItemRef* dummy = list_->head;
    // Adding returns the entry before the new one, ready to be stored as refLink. For the first
    // item that is the dummy, which spares the list a special case.
    EXPECT_EQ(Item_AddRef(&ws_, list_, &items_[0], nullptr), dummy);
    EXPECT_EQ(Item_FirstRef(nullptr), nullptr);
    EXPECT_EQ(Item_LastRef(nullptr), nullptr);
    EXPECT_EQ(Item_EnterRef(&ws_, &items_[1], nullptr, nullptr), nullptr);
    EXPECT_EQ(Item_GetRefEntry(nullptr), nullptr);
}

TEST_F(ItemRefTest, RemovalKeepsTailAndBackLinksRight)
{
    struct Row {
        int remove;
        int newTailItem; // -1: the dummy
    };
    for (Row row : {Row{2, 1}, Row{1, 2}, Row{0, 2}}) {
        for (int i = 0; i < 3; ++i)
            enter(i);
        ItemRef* entry = Item_GetRefEntry(&items_[row.remove]);
        // Read before the removal, because the follower has to take over this link. With entry 1
        // removed, item 2's link moves from entry 1 to entry 0.
        ItemRef* before = items_[row.remove].refLink;
        Item_RemoveRef(&ws_, list_, entry);
        EXPECT_EQ(list_->tail->item, &items_[row.newTailItem]);
        EXPECT_EQ(list_->tail->next, nullptr);
        // Item 2 is the last one entered and has no follower.
        if (row.remove < 2) {
            EXPECT_EQ(items_[row.remove + 1].refLink, before) << "the follower takes the removed entry's predecessor";
        }
        state();
        // Each row must start with an empty list and empty journals. The second reset is needed
        // because the removals in the loop are recorded as well.
        Undo_ResetJournals(&ws_);
        while (ItemRef* e = Item_FirstRef(list_))
            Item_RemoveRef(&ws_, list_, e);
        Undo_ResetJournals(&ws_);
    }
}

TEST_F(ItemRefTest, UndoThenRedoRestoresEveryAddAndRemoval)
{
    // Each operation runs on a fresh list of items 0, 1, 2. Inserting after the first entry, for
    // example, gives 0, 3, 1, 2, and item 1's link must then lead to the entry of item 3.
    const std::function<void()> ops[] = {
        [this] { enter(3); },
        // Entered between two entries, and right after the dummy.
        [this] { items_[3].refLink = Item_InsertRef(&ws_, list_, Item_FirstRef(list_), &items_[3], nullptr); },
        [this] { items_[3].refLink = Item_InsertRef(&ws_, list_, list_->head, &items_[3], owner(3)); },
        [this] { Item_RemoveRef(&ws_, list_, Item_FirstRef(list_)); },
        [this] { Item_RemoveRef(&ws_, list_, Item_LastRef(list_)); },
        [this] { Item_RemoveRef(&ws_, list_, Item_GetRefEntry(&items_[1])); },
        [this] {
            // Three removals in a single step: one undo has to bring back all entries in their old
            // order.
            while (ItemRef* e = Item_FirstRef(list_))
                Item_RemoveRef(&ws_, list_, e);
        },
    };
    int row = 0;
    for (const auto& op : ops) {
        for (int i = 0; i < 3; ++i)
            enter(i);
        State before = state();
        // Separates entering the items from the operation, so that the undo reverses only the
        // operation.
        Undo_EndStep(&ws_);
        op();
        State after = state();
        Undo_UndoStep(&ws_);
        EXPECT_EQ(state(), before) << "row " << row;
        Undo_RedoStep(&ws_);
        EXPECT_EQ(state(), after) << "row " << row;
        Undo_ResetJournals(&ws_);
        while (ItemRef* e = Item_FirstRef(list_))
            Item_RemoveRef(&ws_, list_, e);
        Undo_ResetJournals(&ws_);
        ++row;
    }
}

TEST_F(ItemRefTest, EntryNotInTheListIsLeftAlone)
{
    enter(0);
    enter(1);
    ItemRefList* other = Item_NewRefList();
    items_[2].refLink = Item_AddRef(&ws_, other, &items_[2], nullptr);
    State before = state();
    // This entry is a tail, but of the other list. A removal that judged only by the missing next
    // entry would damage the tail of list_.
    EXPECT_EQ(Item_RemoveRef(&ws_, list_, Item_GetRefEntry(&items_[2])), nullptr)
        << "the last entry of another list";
    EXPECT_EQ(Item_RemoveRef(&ws_, list_, list_->head), nullptr) << "the dummy";
    EXPECT_EQ(Item_RemoveRef(&ws_, list_, nullptr), nullptr);
    EXPECT_EQ(state(), before);
    EXPECT_EQ(other->tail->item, &items_[2]);
    // TearDown frees only the fixture's own list, so the second one is deleted here, after the
    // journals have been emptied.
    Undo_ResetJournals(&ws_);
    Item_DeleteRefList(other);
}

TEST_F(ItemRefTest, WithoutAJournalTheEntryIsFreedAtOnce)
{
    enter(0);
    // Switched off only after the item is entered. While recording is on, a removed entry has to
    // stay in memory, since undo puts the same one back; without it the memory total drops at once
    // by one ItemRef.
    recordingOff();
    int before = Mem_DataTotal();
    Item_RemoveRef(&ws_, list_, Item_FirstRef(list_));
    EXPECT_EQ(Mem_DataTotal(), before - int(sizeof(ItemRef)));
    EXPECT_EQ(Item_LastRef(list_), nullptr);
}

} // namespace
