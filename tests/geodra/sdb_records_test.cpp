/*
 * Checks the bit fields packed into records and the list of nodes that act on an object's behalf.
 * The record tests read back what the setters leave in the flags word, or look up a page from a
 * bare address inside it. The list tests drive DBR_IntList, ODB_Container and the forwarding calls
 * of DBR_IntNode through LoggingNode, whose hooks and destructor append to the shared g_calls. A
 * test that compares g_calls clears it first, and the order of the strings proves the order of the
 * calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "geodra/sdb/sdb_intnode.h"
#include "geodra/sdb/sdb_records.h"
#include "geodra_test_support.h"

namespace {

// The free mark is the top bit of the flags word. SetFlags must leave bit 31 as it finds it:
// 0x7FFFFFFF on a free record keeps it set, and 0xFFFFFFFF on a record with flags 5 keeps it
// clear.
TEST(SdbRecords, SetFlagsNeverTouchesTheFreeSlotMark)
{
    DBD_FixBase record{};
    record.SetNextFreeSlotAndMark(0x12340);
    record.SetFlags(0x7FFFFFFF);
    EXPECT_TRUE(record.IsFreeSlot());
    EXPECT_EQ(record.GetFlags(), 0x7FFFFFFFu);
    record.flags = 5;
    record.SetFlags(0xFFFFFFFF);
    EXPECT_FALSE(record.IsFreeSlot()) << "a live record stays live";
}

TEST(SdbRecords, SignedTemporaryFieldSignExtends)
{
    // The last number is the shift that takes the field's top bit, bit 11, up to bit 31, so that
    // an arithmetic shift back copies the sign: -8 is held as 0x800 and must not come back as 8.
    const ODB_TempInt field{0xF00, 8, 20}; // 4 bits at bit 8
    DBD_FixBase record{};
    // Bits are set on both sides of the field, so a Set that spilled over or cleared too much
    // would show.
    record.flags = 0x800000FF;
    for (int32_t value = -8; value <= 7; ++value) {
        field.Set(record, value);
        EXPECT_EQ(field.Get(record), value);
        EXPECT_EQ(record.flags & ~0xF00u, 0x800000FFu) << "bits outside the field stay";
    }
    // Three bits from bit 12, without a sign: 5 is held as 0x5000.
    const ODB_TempUInt counter{0x7000, 12};
    counter.Set(record, 5);
    EXPECT_EQ(counter.Get(record), 5u);
    const ODB_TempBit bit{0x10000};
    bit.Set(record, 1);
    EXPECT_EQ(bit.Get(record), 1);
    bit.Set(record, 0);
    EXPECT_EQ(bit.Get(record), 0);
}

// The page is found by masking the record's address, so no record has to be built here. Byte 16 +
// 8 * 100 = 816 of the page, the start of an 8-byte slot, is enough.
TEST(SdbRecords, RecordFindsItsControllerAndTypeFromItsPage)
{
    TestDatabase db;
    DBM_ObjPageList pages;
    DBM_ObjPage* page = pages.CreatePage(static_cast<DBC_MiscGeomCtl*>(&db));
    page->SetType(4);
    auto* record = reinterpret_cast<DBD_FixData*>(reinterpret_cast<unsigned char*>(page) + 16 + 8 * 100);
    // The qualified call reads the type set on the page, while the static DBD_FixData::GetType
    // below gives the class's own number.
    EXPECT_EQ(record->DBD_VirtHdr::GetType(), 4);
    EXPECT_EQ(record->GetCtl(), static_cast<DBC_Ctl*>(static_cast<DBC_MiscGeomCtl*>(&db)));
    EXPECT_EQ(record->GetDB(), &db);
    EXPECT_EQ(DBD_FixData::GetType(), 10003);
}

// Nodes that die at the end of one test still write here, so entries can be left over for the
// next.
std::vector<std::string> g_calls;

class LoggingNode : public DBR_IntNode {
public:
    explicit LoggingNode(std::string name, int deleteMe = 0) : name_(std::move(name)), deleteMe_(deleteMe) {}
    ~LoggingNode() override { g_calls.push_back(name_ + " deleted"); }
    int OnDelete() override { return deleteMe_; }
    int GetExtents(SYS_Box* box, int32_t) override
    {
        box->Combine(extents);
        return 1;
    }
    // Stands in for kDbrOwnType when a caller passes that instead of a type.
    int32_t GetType() override { return 7; }
    uint32_t ProcessGetGraFlag(int32_t) override { return flags; }
    int ProcessGraFlag(uint32_t flag, int on, int32_t type) override
    {
        g_calls.push_back(name_ + " flag " + std::to_string(flag) + " " + std::to_string(on) + " " + std::to_string(type));
        // Select hands this on as its result and skips the redraw when it is 0.
        return answer;
    }
    void ProcessMove(SYS_Point& offset, int32_t) override
    {
        extents.x0 += offset.x, extents.x1 += offset.x;
    }
    void ProcessRedraw(int32_t, SYS_Box* box) override
    {
        g_calls.push_back(name_ + " redraw" + (box ? " " + std::to_string(box->x0) + ".." + std::to_string(box->x1) : ""));
    }

    SYS_Box extents{0, 0, 10, 10};
    uint32_t flags = 0;
    int answer = 1;

private:
    std::string name_;
    int deleteMe_;
};

// Registering a listed node moves it instead of adding it twice: a, b, c becomes b, c, a and the
// count stays 3.
TEST(SdbIntNode, RegisteringAgainMovesTheNodeToTheTail)
{
    DBR_IntList list;
    LoggingNode a("a"), b("b"), c("c");
    list.Register(&a);
    list.Register(&b);
    list.Register(&c);
    list.Register(&a);
    EXPECT_EQ(list.GetHead(), &b);
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(b.GetNextNode(), &c);
    EXPECT_EQ(c.GetNextNode(), &a);
    list.Unregister(&b);
    EXPECT_EQ(list.GetHead(), &c) << "the head moves on to its next node";
    EXPECT_FALSE(b.IsRegistered());
    // b has already left the list, so this must not lower the count or disturb c and a.
    list.Unregister(&b);
    list.Unregister(&c);
    list.Unregister(&a);
    EXPECT_EQ(list.GetHead(), nullptr);
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(SdbIntNode, OnDeleteDeletesOnlyNodesThatAskForIt)
{
    // Lives on the stack, so its OnDelete has to answer 0; the list would otherwise delete an
    // object that did not come from new.
    LoggingNode keep("keep", 0);
    auto* pick = new SDB_PickPoint(SYS_Point(3, 4));
    auto* gone = new LoggingNode("gone", 1);
    DBR_IntList list;
    list.Register(pick);
    list.Register(&keep);
    list.Register(gone);
    EXPECT_EQ(*static_cast<SYS_Point*>(list.GetUserData(SDB_PickPoint::kKey)), SYS_Point(3, 4));
    EXPECT_EQ(pick->OnGetUserData(9999), nullptr);
    g_calls.clear();
    list.OnDelete();
    EXPECT_EQ(list.GetHead(), nullptr);
    EXPECT_FALSE(keep.IsRegistered());
    const std::vector<std::string> expected = {"gone deleted"};
    EXPECT_EQ(g_calls, expected);
}

TEST(SdbIntNode, UnregisterByKeyDeletesTheFirstNodeThatKnowsIt)
{
    DBR_IntList list;
    // Does not know the key and stands first, so the lookups have to go past it to the pick point.
    LoggingNode plain("plain");
    list.Register(&plain);
    list.Register(new SDB_PickPoint(SYS_Point(1, 1)));
    SYS_Point moved(8, 9);
    list.SetUserData(SDB_PickPoint::kKey, &moved);
    EXPECT_EQ(*static_cast<SYS_Point*>(list.GetUserData(SDB_PickPoint::kKey)), moved);
    list.Unregister(SDB_PickPoint::kKey);
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetUserData(SDB_PickPoint::kKey), nullptr);
    list.Unregister(&plain);
}

TEST(SdbIntNode, ForwardingCallsReachTheHooksInOrder)
{
    LoggingNode node("n");
    g_calls.clear();
    EXPECT_EQ(node.Select(1, kDbrOwnType), 1);
    node.answer = 0;
    EXPECT_EQ(node.Select(1, 3), 0);
    node.Highlight(3);
    // Highlight redraws although the hook still answers 0, unlike the second Select.
    const std::vector<std::string> expected = {"n flag 65536 1 7", "n redraw", "n flag 65536 1 3", "n flag 1048576 1 3",
                                               "n redraw"};
    EXPECT_EQ(g_calls, expected);
    // Neither bit is the 0x10000 that Select passes, so IsSelected has to accept more than that
    // one.
    node.flags = 0x800000 | 0x20000;
    EXPECT_EQ(node.IsSelected(3), 1);
    EXPECT_EQ(node.IsPartSelected(), 1);
    EXPECT_EQ(node.IsErased(3), 0);
}

TEST(SdbIntNode, MoveWithRedrawRepaintsBothPlaces)
{
    LoggingNode node("n");
    g_calls.clear();
    SYS_Point offset(100, 0);
    node.Move(offset, 1, 2);
    // The extents before the move, 0..10, and after it, 100..110, are joined into one box, so a
    // single redraw covers both.
    const std::vector<std::string> expected = {"n redraw 0..110"};
    EXPECT_EQ(g_calls, expected);
}

TEST(SdbIntNode, ContainerDeletesItsNodeWhenReassigned)
{
    g_calls.clear();
    {
        ODB_Container container(new LoggingNode("first"));
        EXPECT_TRUE(container.IsValid());
        EXPECT_EQ(container.GetType(), 7);
        // The container takes over the heap node by reference and gives up the one it held.
        container = *new LoggingNode("second");
        container.Invalidate();
        EXPECT_FALSE(container.IsValid());
    }
    // Compared after the scope has ended, so it also covers the container's destructor, which must
    // not delete a node again.
    const std::vector<std::string> expected = {"first deleted", "second deleted"};
    EXPECT_EQ(g_calls, expected);
}

} // namespace
