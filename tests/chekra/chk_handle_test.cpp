/*
 * Drives copper handles through attribute writes, moves, selection marks, searches and deletion,
 * and checks the outcome both through the handle and in the raw record or the controller's
 * counters. Records come from the fixture's create(); a handle is put on one with Attach, GetFirst
 * or a search, and its marks then show in the shared `copper` controller, whose list order and
 * counts are read back. Attach alone does not enter a handle in its record's handle list,
 * RecordInterface does, so several counts below leave the test's own handle out. Tests that swap
 * the assert handler put the old one back.
 */
#include "chk_support.h"
#include "geodra/sdb/sdb_poly.h"

namespace {

using ChkHandle = ChkFixture;

TEST_F(ChkHandle, AttributeOperationsKeepBit31AndReadFields)
{
    ODB_QUARN_Copper h;
    h.Create();
    ASSERT_TRUE(h.IsValid());
    h.SetAttributes(0xFFFFFFFFu);
    EXPECT_EQ(h.GetData()->flags, 0x7FFFFFFFu) << "bit 31 is never written";
    h.SetAttributes(0);
    // A field is mask, shift and, for signed reads, the distance from the field's top bit to bit
    // 31: 7 + 24 for 0x00F0, 11 + 20 for 0x0F00. Four bits hold -8 to 7, so 0x0080 (binary 1000)
    // reads as -8 and 0x0070 as 7.
    struct Row {
        uint32_t word;
        ODB_SignedAttrField field;
        int32_t value;
    };
    for (const Row& row : {Row{0x00F0, {0x00F0, 4, 24}, -1}, Row{0x0070, {0x00F0, 4, 24}, 7},
                           Row{0x0080, {0x00F0, 4, 24}, -8}, Row{0x0300, {0x0F00, 8, 20}, 3}}) {
        h.SetAttributes(row.word);
        EXPECT_EQ(h.GetSignedAttributeField(row.field), row.value) << std::hex << row.word;
    }
    h.SetAttributes(0);
    // -2 in four bits is binary 1110, which shifted up by 4 gives 0xE0; the sign bits above the
    // field must not spill into the word.
    h.SetSignedAttributeField({0x00F0, 4, 24}, -2);
    EXPECT_EQ(h.GetAttributes(), 0xE0u);
    h.SetAttributeField({0x0F00, 8}, 5);
    EXPECT_EQ(h.GetAttributeField({0x0F00, 8}), 5u);
    h.SetAttribute(0x1, 1);
    EXPECT_TRUE(h.TestAttribute(0x1));
    h.SetAttribute(0x1, 0);
    EXPECT_FALSE(h.TestAttribute(0x1));
}

// Registration belongs to the handle, not to the record it stands on: a registered handle takes
// its list entry along when it moves, while copying or assigning hands over the record alone.
TEST_F(ChkHandle, MovesKeepTheRegistrationState)
{
    DB_QUARN_Record* a = create();
    DB_QUARN_Record* b = create();
    ODB_QUARN_Copper loose;
    loose.Attach(a);
    EXPECT_FALSE(loose.IsRegistered());
    ODB_QUARN_Copper held;
    held.Attach(a);
    held.RecordInterface(0);
    EXPECT_TRUE(held.IsRegistered());
    EXPECT_EQ(a->handles.GetHead(), &held);
    held.GetNext();
    EXPECT_EQ(held.GetRecord(), b);
    EXPECT_EQ(a->handles.GetHead(), nullptr) << "alone on a, a's list is empty after the move";
    EXPECT_EQ(b->handles.GetHead(), &held);
    ODB_QUARN_Copper copy(held);
    EXPECT_EQ(copy.GetRecord(), b);
    EXPECT_FALSE(copy.IsRegistered());
    loose = held;
    EXPECT_FALSE(loose.IsRegistered());
    // b is the last record, so the step fails, and the handle must also leave b's list or b would
    // keep a pointer to a handle that is no longer on it.
    EXPECT_FALSE(held.GetNext());
    EXPECT_EQ(b->handles.GetHead(), nullptr);
}

TEST_F(ChkHandle, DeletingTheFirstObjectDetachesTheHandleAndGetNextStartsAgain)
{
    DB_QUARN_Record* a = create();
    DB_QUARN_Record* b = create();
    ODB_QUARN_Copper h;
    ASSERT_TRUE(h.GetFirst());
    EXPECT_EQ(h.GetRecord(), a);
    h.Delete();
    EXPECT_FALSE(h.IsValid());
    // A handle on no record takes GetNext as GetFirst, so a loop that deletes as it goes carries
    // on with b, the first record left.
    ASSERT_TRUE(h.GetNext());
    EXPECT_EQ(h.GetRecord(), b);
    EXPECT_EQ(h.GetObjectCount(), 1);
}

// Selected records stand at the front of the controller's list and the selection bound is the last
// of them, null when none is selected. GetSelectedCount(0) counts selected records,
// GetSelectedCount(1) those that carry the whole mark too.
TEST_F(ChkHandle, WholeSelectionThroughTheNodeAndSelectionOnTheOwnLayer)
{
    create();
    create();
    DB_QUARN_Record* c = create();
    ODB_QUARN_Copper h;
    h.Attach(c);
    h.SetSelected(1, kDbrOwnType);
    // Two bits are set: 0x10000, the selection itself, and 0x800000, the whole mark that
    // SetSelected adds. The direct ProcessGraFlag call further down sets the first alone.
    EXPECT_EQ(c->flags & kChkGraFlags, 0x810000u);
    EXPECT_EQ(h.IsSelected(kDbrOwnType), 1);
    EXPECT_EQ(h.IsSelected(1), 0);
    EXPECT_EQ(copper.GetSelectedCount(0), 1);
    EXPECT_EQ(copper.GetSelectedCount(1), 1);
    EXPECT_EQ(list().front(), Db_ToAddr(c)) << "a selected record moves to the front";
    EXPECT_EQ(copper.GetSelectionBound(), c);
    std::vector<DbAddr> order = list();
    h.SetSelected(1, kDbrOwnType);
    EXPECT_EQ(list(), order) << "selecting again moves nothing";
    EXPECT_EQ(copper.GetSelectedCount(0), 1);
    h.SetSelected(0, kDbrOwnType);
    EXPECT_EQ(c->flags & kChkGraFlags, 0u);
    EXPECT_EQ(list().back(), Db_ToAddr(c)) << "unselected, it goes to the end";
    EXPECT_EQ(copper.GetSelectionBound(), nullptr);
    EXPECT_EQ(copper.GetSelectedCount(0), 0);
    EXPECT_EQ(copper.GetSelectedCount(1), 0);
    h.ProcessGraFlag(kGraSelect, 1, kDbrOwnType);
    EXPECT_EQ(c->flags & kChkGraFlags, 0x10000u) << "the own layer selects without the whole mark";
    EXPECT_EQ(copper.GetSelectedCount(0), 1);
    EXPECT_EQ(copper.GetSelectedCount(1), 0);
}

TEST_F(ChkHandle, UnselectingDeletesThePickPoint)
{
    DB_QUARN_Record* r = create();
    ODB_QUARN_Copper h;
    h.Attach(r);
    h.SetSelected(1, kDbrOwnType);
    SYS_Point p(10, 20);
    h.ProcessPickPoint(&p, 0);
    SYS_Point q(30, 40);
    h.ProcessPickPoint(&q, 0);
    // The pick point is itself a node in the record's handle list. h was attached but never
    // registered, so the count of 1 is the pick point alone.
    EXPECT_EQ(r->handles.GetCount(), 1) << "a second pick point reuses the first";
    SYS_Point got;
    ASSERT_EQ(h.GetPickPoint(&got), 1);
    EXPECT_EQ(got.x, 30);
    // Clearing the part bit is enough to drop the whole selection group, and the pick point is
    // deleted with it.
    h.ProcessGraFlag(kGraPartSelected, 0, kDbrOwnType);
    EXPECT_EQ(r->handles.GetCount(), 0);
    EXPECT_EQ(r->flags & kChkSelectGroup, 0u) << "every selection bit goes, whatever was asked";
    EXPECT_EQ(h.GetPickPoint(&got), 0);
}

TEST_F(ChkHandle, HighlightCountsAndTheWholeHighlightWins)
{
    DB_QUARN_Record* r = create();
    ODB_QUARN_Copper h;
    h.Attach(r);
    h.SetPartHighlighted(1);
    EXPECT_EQ(copper.GetHighlightedCount(), 1);
    h.SetHighlighted(1, kDbrOwnType);
    // The count is of records, not of bits: going from part to whole highlight leaves it at 1, and
    // the whole bit replaces the part bit.
    EXPECT_EQ(copper.GetHighlightedCount(), 1);
    EXPECT_EQ(r->flags & kChkHighlightGroup, 0x100000u);
    // With the whole highlight on, a change of the part flag is refused with 0 and the record
    // stays as it was.
    EXPECT_EQ(h.ProcessPartFlag(kGraPartHighlighted, 0), 0);
    EXPECT_EQ(r->flags & kChkHighlightGroup, 0x100000u);
    copper.UnhighlightAll();
    EXPECT_EQ(copper.GetHighlightedCount(), 0);
    EXPECT_EQ(r->flags & kChkHighlightGroup, 0u);
}

TEST_F(ChkHandle, GlueAndLightKeepTheirCounts)
{
    DB_QUARN_Record* r = create();
    ODB_QUARN_Copper h;
    h.Attach(r);
    h.SetGlued(1, kDbrOwnType);
    // Setting a flag that is already set must not count again, or the delete below would leave the
    // glued count at 1.
    h.SetGlued(1, kDbrOwnType);
    EXPECT_EQ(copper.GetGluedCount(), 1);
    h.SetLighted(1, kDbrOwnType);
    EXPECT_EQ(copper.GetLightedCount(), 1);
    copper.UnlightAll(1);
    EXPECT_EQ(copper.GetLightedCount(), 0);
    EXPECT_EQ(r->flags & kGraLighted, 0u);
    h.Delete();
    EXPECT_EQ(copper.GetGluedCount(), 0) << "a deleted record leaves the counts";
}

TEST_F(ChkHandle, DeletingTheSelectionBoundMovesItBack)
{
    DB_QUARN_Record* a = create();
    DB_QUARN_Record* b = create();
    ODB_QUARN_Copper ha, hb;
    ha.Attach(a);
    hb.Attach(b);
    ha.SetSelected(1, kDbrOwnType);
    // b is selected after a and goes in front of it, so the order is b, a and the bound is a.
    // Deleting a must step the bound back to b, else it would point to a freed record.
    hb.ProcessGraFlag(kGraSelect, 1, kDbrOwnType);
    EXPECT_EQ(copper.GetSelectionBound(), a);
    copper.DeleteObject(a);
    EXPECT_EQ(copper.GetSelectionBound(), b);
    EXPECT_EQ(copper.GetSelectedCount(0), 1);
    EXPECT_EQ(copper.GetSelectedCount(1), 0);
}

int g_kind = 0; // the failure kind of the last report the handler below heard

TEST_F(ChkHandle, FlagsOutsideTheGraphicBitsAreReportedAndNotWritten)
{
    DB_QUARN_Record* r = create();
    // The handler is a plain function pointer, so the lambda can capture nothing and leaves the
    // kind in g_kind. Its answer of 1 lets the call go on, which is why the valid bit is still
    // written.
    SSM_AssertHandler previous = SSM_SetAssertHandler(+[](const char*, const char*, int, int kind, int32_t) {
        g_kind = kind;
        return 1;
    });
    DBI_FixHndBase::SetRecordGraFlag(r, 0x1 | kGraErased, 1);
    SSM_SetAssertHandler(previous);
    EXPECT_EQ(g_kind, 2);
    EXPECT_EQ(r->flags & 0x1, 0u);
    EXPECT_EQ(r->flags & kGraErased, uint32_t(kGraErased));
}

TEST_F(ChkHandle, FindByNameMatchesTheEmptyNameOnly)
{
    DB_QUARN_Record* a = create();
    DB_QUARN_Record* b = create();
    ODB_QUARN_Copper h;
    h.Attach(b);
    h.RecordInterface(0);
    // The records have empty names, so the search starts at the front of the list and stops at a,
    // although the handle stood on b.
    EXPECT_EQ(h.FindByName(""), 1);
    EXPECT_EQ(h.GetRecord(), a);
    EXPECT_FALSE(h.IsRegistered()) << "the search unregisters the handle";
    EXPECT_EQ(b->handles.GetHead(), nullptr);
    EXPECT_EQ(h.FindByName("x"), 0);
    EXPECT_FALSE(h.IsValid());
}

// Asks with a null geometry on a copy, so that the caller's handle keeps its record whatever the
// call does to the probe.
int same_type_none(ODB_QUARN_Copper& h, DBD_GeomHdr** none)
{
    ODB_QUARN_Copper probe(h);
    return probe.AttachFromRelation(none);
}

TEST_F(ChkHandle, AttachFromRelationTakesOnlyItsOwnType)
{
    ODB_QUARN_Copper h;
    h.Create();
    // Four points for three corners: the outline is closed by repeating the first one.
    std::vector<SYS_Point> corners{{0, 0}, {1000, 0}, {1000, 1000}, {0, 0}};
    DB_Poly* polygon = DB_Poly::Create(4, 1, corners.data(), 0, 0);
    ASSERT_NE(polygon, nullptr);
    h.SetGeometry(*polygon, 1);
    DBD_GeomHdr* owned = h.GetRecord()->geom.GetGeometry();
    ASSERT_NE(owned, nullptr);
    ODB_QUARN_AcidTrap other;
    // The geometry leads back to its owning record, but that is a copper record, so a handle of
    // another type refuses it and stays on nothing.
    EXPECT_EQ(other.AttachFromRelation(&owned), 0);
    DBD_GeomHdr* none = nullptr;
    EXPECT_EQ(same_type_none(h, &none), 0);
    EXPECT_FALSE(other.IsValid());
    ODB_QUARN_Copper same;
    EXPECT_EQ(same.AttachFromRelation(&owned), 1);
    EXPECT_EQ(same, h);
    EXPECT_EQ(h.GetLayerNumber(), 1);
}

TEST_F(ChkHandle, ContainersHandOverHandles)
{
    DB_QUARN_Record* a = create();
    ODB_Container container;
    EXPECT_EQ(copper.GetContainer(SYS_String("x"), &container), 0);
    EXPECT_FALSE(container.IsValid());
    EXPECT_EQ(copper.GetContainer(SYS_String(""), &container), 1);
    ASSERT_TRUE(container.IsValid());
    EXPECT_EQ(static_cast<DBI_FixHndBase*>(container.GetPtr())->GetRecord(), a);
    copper.GetContainer(&a->geom, &container);
    EXPECT_EQ(static_cast<DBI_FixHndBase*>(container.GetPtr())->GetRecord(), a);
    EXPECT_EQ(container.GetType(), 1);
}

} // namespace

namespace {

using ChkSelection = ChkFixture;

TEST_F(ChkSelection, UnselectAllClearsRecordsGeometryPickPointsAndCounts)
{
    ODB_QUARN_Copper h;
    h.Create();
    std::vector<SYS_Point> corners{{0, 0}, {1000, 0}, {1000, 1000}, {0, 0}};
    h.SetGeometry(*DB_Poly::Create(4, 1, corners.data(), 0, 0), 1);
    create();
    h.SetSelected(1, kDbrOwnType);
    SYS_Point p(5, 5);
    h.ProcessPickPoint(&p, 0);
    // Selecting the object marks its geometry as well, so UnselectAll has two sets of flags to
    // clear.
    EXPECT_EQ(h.GetRecord()->geom.GetGraFlagGeom() & kGraSelected, uint32_t(kGraSelected));
    copper.UnselectAll();
    EXPECT_EQ(h.GetRecord()->flags & kChkSelectGroup, 0u);
    EXPECT_EQ(h.GetRecord()->geom.GetGraFlagGeom() & kChkSelectGroup, 0u);
    EXPECT_EQ(h.GetRecord()->handles.GetCount(), 0) << "the pick point goes";
    EXPECT_EQ(copper.GetSelectedCount(0), 0);
    EXPECT_EQ(copper.GetSelectedCount(1), 0);
    EXPECT_EQ(copper.GetSelectionBound(), nullptr);
}

TEST_F(ChkSelection, APickPointWithoutAPointIsReported)
{
    ODB_QUARN_Copper h;
    h.Create();
    // The handler's answer decides what a report does: 0 makes the call throw, 1 lets it return
    // without effect. Both ways no pick point may be left on the record.
    SSM_AssertHandler previous = SSM_SetAssertHandler(+[](const char*, const char*, int, int, int32_t) { return 0; });
    EXPECT_THROW(h.ProcessPickPoint(nullptr, 0), SYS_Exception);
    EXPECT_THROW(h.GetPickPoint(nullptr), SYS_Exception);
    SSM_SetAssertHandler(+[](const char*, const char*, int, int, int32_t) { return 1; });
    EXPECT_NO_THROW(h.ProcessPickPoint(nullptr, 0));
    EXPECT_EQ(h.GetPickPoint(nullptr), 0);
    SSM_SetAssertHandler(previous);
    EXPECT_EQ(h.GetRecord()->handles.GetCount(), 0);
}

TEST_F(ChkSelection, NamesActivationAndRecordingWithUndoOff)
{
    DB_QUARN_Record* a = create();
    EXPECT_EQ(copper.GetHandleByName(SYS_String("")), int(Db_ToAddr(a)));
    EXPECT_EQ(copper.GetHandleByName(SYS_String("a")), 0);
    EXPECT_EQ(copper.RecordModifyTempObject(a), 0);
    EXPECT_EQ(copper.RecordModifyTempData(a), 0);
    EXPECT_EQ(copper.RecordModifyObject(a), 0);
    ChkListener listener;
    copper.GetEvent(0)->Attach(&listener);
    copper.OnDBActivate(0);
    copper.Notify(7);
    copper.Notify(4);
    copper.Notify(8);
    // Four calls, two events: the listener hears 6 and 7, with address 0, and nothing of 4 or 8.
    EXPECT_EQ(listener.heard, (std::vector<std::pair<int, DbAddr>>{{6, 0}, {7, 0}}));
    // The listener is a local and the controller outlives it, so it has to be detached before the
    // test returns.
    copper.GetEvent(0)->Detach(&listener);
}

TEST_F(ChkSelection, TheIntegrityTestReportsABrokenListAndAMissingDataBlock)
{
    DB_QUARN_Record* a = create();
    DB_QUARN_Record* b = create();
    EXPECT_TRUE(integrity().empty());
    b->prev = 0;
    EXPECT_EQ(integrity().size(), 1u);
    // Each break is mended before the next one is made, so that the number of problems belongs to
    // a single fault.
    b->prev = Db_ToAddr(a);
    DbAddr data = a->data;
    a->data = 0;
    std::vector<std::string> problems = integrity();
    EXPECT_EQ(problems.size(), 2u) << "the record, and the block it no longer holds";
    a->data = data;
    EXPECT_TRUE(integrity().empty());
    b->next = Db_ToAddr(a); // a circle: the test still ends
    EXPECT_FALSE(integrity().empty());
    b->next = 0;
    EXPECT_TRUE(integrity().empty());
}

} // namespace
