/*
 * Checks the geometry header by itself: reading and clearing flags, what a change writes to the
 * journal, and how arc and graphic records follow their corners through edits and copies. A
 * corner's misc link leads to its records, while part bits in the header's flags sum up which
 * kinds are present, so the tests change one side and look at the other. Marking a corner does not
 * set the part bit, which is why the tests set it by hand. Tests that count journal records first
 * switch undo on and record a checkpoint.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "geodra/sdb/sdb_poly.h"
#include "geodra_test_support.h"
#include "platform/kerlib/ker_file.h"

namespace {

class SdbGeomHdr : public ::testing::Test {
protected:
    void SetUp() override { SDB::SetDefaultDB(&db); }
    void TearDown() override { SDB::SetDefaultDB(nullptr); }

    // Five points make the four-sided outline, because the first is repeated to close it. Point
    // counts include that repeat.
    DB_Poly* square()
    {
        SYS_Point corners[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
        return DB_Poly::Create(5, 1, corners, 0, 0);
    }
    void startJournal()
    {
        db.EnableDBUndo(1);
        db.RecordCheckpoint(SYS_String("start"));
    }
    // The end record is itself part of the journal, so it is counted before the loop stops. The
    // walk needs at least one record, which the checkpoint in startJournal provides.
    int32_t journalRecords()
    {
        int32_t count = 0;
        DBM_UndoPageList& journal = db.GetUndoCtl().GetJournal();
        for (DBU_Data* r = journal.GetStart();; r = DBM_UndoPageList::Next(r)) {
            ++count;
            if (r == journal.GetEnd())
                break;
        }
        return count;
    }

    TestDatabase db{3, 3, 1};
};

// A wrong mask makes selection, highlight or arc bookkeeping read the wrong bits.
TEST_F(SdbGeomHdr, DerivedFlagTestsReadTheirBits)
{
    // HasMisc is wider than HasGra: 0x20000, 0x80000 and 0x200000 answer both, while 0x40 answers
    // HasMisc alone. Whole erasure, 0x40000, is separate from part erasure, 0x80000, and answers
    // neither.
    struct Row {
        uint32_t flags;
        int hasGra, hasMisc, sketch, erased, partErased;
    } rows[] = {
        {0x00000, 0, 0, 0, 0, 0}, {0x20000, 1, 1, 0, 0, 0}, {0x80000, 1, 1, 0, 0, 1}, {0x200000, 1, 1, 0, 0, 0},
        {0x00040, 0, 1, 0, 0, 0}, {0x00100, 0, 0, 1, 0, 0}, {0x00200, 0, 0, 1, 0, 0}, {0x40000, 0, 0, 0, 1, 0},
        {0x10000, 0, 0, 0, 0, 0},
    };
    DBD_GeomHdr header{};
    for (const Row& row : rows) {
        header.flags = row.flags;
        EXPECT_EQ(header.HasGra(), row.hasGra) << std::hex << row.flags;
        EXPECT_EQ(header.HasMisc(), row.hasMisc) << std::hex << row.flags;
        EXPECT_EQ(header.IsSketch(), row.sketch) << std::hex << row.flags;
        EXPECT_EQ(header.IsErased(), row.erased) << std::hex << row.flags;
        EXPECT_EQ(header.IsPartErased(), row.partErased) << std::hex << row.flags;
    }
}

// Clearing must touch only the first matching group, or one command unselects and unhighlights.
TEST_F(SdbGeomHdr, SetGraFlagOffClearsOnlyTheFirstMatchingGroup)
{
    // The starting value 0xD5C000 has 0x800000, 0x400000, 0x100000, 0x40000, 0x10000, 0x8000 and
    // 0x4000 set. Clearing 0x110000 removes 0x810000 and stops there: 0x100000 stays set although
    // it was asked for, because it belongs to a later group. Clearing 0x300000 is what removes
    // 0x100000.
    struct Row {
        uint32_t before, cleared, after;
    } rows[] = {
        {0xD5C000, 0x110000, 0x54C000},
        {0xD5C000, 0x300000, 0xC5C000},
        {0xD5C000, 0x0C0000, 0xD1C000},
        {0xD5C000, 0x004000, 0xD58000},
        {0xD5C000, 0x400000, 0x95C000},
        {0xD5C000, 0x008000, 0xD54000},
    };
    DB_Poly* poly = square();
    for (const Row& row : rows) {
        poly->flags = row.before;
        EXPECT_EQ(poly->SetGraFlag(row.cleared, 0), 1);
        EXPECT_EQ(poly->flags, row.after) << std::hex << "clearing " << row.cleared;
    }
    poly->flags = 0;
    // Setting is not split into groups: both requested bits go on in one call.
    poly->SetGraFlag(0x100000 | 0x8000, 1);
    EXPECT_EQ(poly->flags, 0x108000u);
    poly->SetMiscGraData(1, 0x30, 1);
    poly->flags |= DBD_GeomHdr::kPartHighlighted | DBD_GeomHdr::kPartSelected;
    // Clearing the whole highlight takes the part bit and the corner marks with it, so no bit of
    // 0x300000 remains.
    poly->SetGraFlag(DBD_GeomHdr::kHighlighted, 0);
    EXPECT_EQ(poly->GetHighlightedCount(), 0) << "clearing highlight removes the highlight marks";
    EXPECT_EQ(poly->flags & 0x300000u, 0u);
}

// The recorded bits decide what a step saves; a wrong bit records twice or never.
TEST_F(SdbGeomHdr, RecordModifyDataSetsTheUndoBitsOncePerStep)
{
    // The low four flag bits tell what the current step has recorded already: 0xC after a change
    // under a plain checkpoint, 0xF when a temporary checkpoint was recorded as well. The first
    // call answers 1 and adds two records in both cases; the second finds the bits set, answers 0
    // and adds none.
    struct Row {
        bool temp;
        uint32_t bitsAfterFirst;
        int firstAnswer, secondAnswer, recordsAdded;
    } rows[] = {
        {false, 0xC, 1, 0, 2},
        {true, 0xF, 1, 0, 2},
    };
    for (const Row& row : rows) {
        startJournal();
        // The polygon comes before the checkpoint, so its change belongs to a later step than its
        // creation. Journal records are compared as a difference, which keeps the records of this
        // setup out of the result.
        DB_Poly* poly = square();
        db.RecordCheckpoint(SYS_String("edit"));
        if (row.temp)
            db.RecordTempCheckpoint();
        int32_t before = journalRecords();
        DBD_GeomData* block = poly->data.get();
        EXPECT_EQ(poly->RecordModifyData(0), row.firstAnswer);
        EXPECT_EQ(poly->flags & 0xFu, row.bitsAfterFirst);
        EXPECT_NE(poly->data.get(), block) << "the journal keeps the old block";
        EXPECT_TRUE(block->dataFlags & DBD_GeomData::kSasHide);
        DBD_GeomData* copy = poly->data.get();
        EXPECT_EQ(poly->RecordModifyData(0), row.secondAnswer);
        EXPECT_EQ(poly->data.get(), copy) << "the second change works in place";
        EXPECT_EQ(journalRecords() - before, row.recordsAdded);
        db.EnableDBUndo(0);
    }
}

TEST_F(SdbGeomHdr, TemporaryHeadersAreNeverRecordedOnlyGrown)
{
    startJournal();
    DB_Poly* temp = DB_Poly::CreateTemp(2, 0);
    int32_t before = journalRecords();
    EXPECT_EQ(temp->RecordModifyData(0), 0);
    // Room for ten points is asked of a polygon made for two: the block grows, yet the answer is
    // still 0 because nothing was recorded.
    EXPECT_EQ(temp->RecordModifyData(10 * 12), 0);
    EXPECT_GE(temp->data->capacity, 10);
    EXPECT_EQ(journalRecords(), before);
    EXPECT_EQ(temp->flags & 0xFu, 0u);
}

TEST_F(SdbGeomHdr, EqualConsecutivePointsAreShiftedByFive)
{
    // Point 1 equals point 0, so its x becomes 3 + 5 = 8. Point 2 is compared with the source
    // value (3, 3), not with the shifted 8, so it also becomes 8 and not 13; compared with the
    // shifted point it would have stayed 3.
    SYS_Point corners[] = {{3, 3}, {3, 3}, {3, 3}, {7, 1}};
    DBD_GeomHdr* header = DBD_GeomHdr::Create(48, 48, 1, corners, SGN_POLY, 0);
    EXPECT_EQ(header->GetPoint(0)->x, 3);
    EXPECT_EQ(header->GetPoint(1)->x, 8);
    EXPECT_EQ(header->GetPoint(2)->x, 8) << "compared with the source point before it";
    EXPECT_EQ(header->GetPoint(3)->x, 7);
}

TEST_F(SdbGeomHdr, ArcAndGraphicRecordsKeepTheirSummaryBits)
{
    DB_Poly* poly = square();
    poly->InsertArc(1, SYS_Point(5, 5), 7);
    poly->SetMiscGraData(1, 0x02, 1);
    poly->SetMiscGraData(2, 0x01, 1);
    poly->flags |= DBD_GeomHdr::kPartSelected;
    EXPECT_TRUE(poly->HasArcs());
    EXPECT_EQ(poly->GetArc(1)->radius, 7) << "the graphic record hangs on the arc record";
    EXPECT_EQ(poly->GetSelectedCount(), 2);
    poly->SetMiscArcData(1, 1);
    EXPECT_EQ(poly->GetArc(1)->radius, 7) << "attaching again keeps the arc";
    // Corner 1 loses its mark but keeps its arc, and corner 2 still carries 0x01, so the part bit
    // has to stay until that mark goes too.
    poly->SetMiscGraData(1, 0x02, 0);
    EXPECT_TRUE(poly->flags & DBD_GeomHdr::kPartSelected) << "a segment mark remains elsewhere";
    poly->SetMiscGraData(2, 0x01, 0);
    EXPECT_FALSE(poly->flags & DBD_GeomHdr::kPartSelected);
    poly->DeleteArc(1);
    EXPECT_FALSE(poly->HasArcs());
    EXPECT_EQ(poly->GetPoint(1)->misc, 0u);
    // Two headers of 16 bytes make 32; a record left behind by the calls above would raise the
    // figure.
    EXPECT_EQ(db.GetMiscCtl().GetUsedSize(), 2 * 16) << "every record went back: the two page headers remain";
}

// Deleting corners one at a time (as straightening an outline does) keeps each summary bit while a
// remaining corner holds its record, and clears it with the last one.
TEST_F(SdbGeomHdr, DeletedCornersClearASummaryBitWithTheLastRecord)
{
    struct Row {
        uint32_t mark;    // the graphic mark of corners 1 and 3 (0: arcs on them instead)
        uint32_t summary; // the part bit it keeps
    };
    const Row rows[] = {
        {0x01, DBD_GeomHdr::kPartSelected},
        {0x04, DBD_GeomHdr::kPartErased},
        {0x10, DBD_GeomHdr::kPartHighlighted},
        {0, DBD_GeomHdr::kHasArcs},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mark);
        SYS_Point corners[] = {{0, 0}, {10, 0}, {20, 0}, {20, 10}, {10, 10}, {0, 10}, {0, 0}};
        DB_Poly* poly = DB_Poly::Create(7, 1, corners, 0, 0);
        for (int32_t at : {1, 3}) {
            if (row.mark)
                poly->SetMiscGraData(at, row.mark, 1);
            else
                poly->InsertArc(at, SYS_Point(15, 5), 7);
        }
        poly->flags |= row.summary;
        // Corners go from the highest index down, so corners 3 and 1 still have their numbers when
        // their turn comes.
        poly->Delete(4, 1); // no record
        EXPECT_TRUE(poly->flags & row.summary);
        poly->Delete(3, 1);
        EXPECT_TRUE(poly->flags & row.summary) << "corner 1 keeps its record";
        poly->Delete(1, 1);
        EXPECT_FALSE(poly->flags & row.summary) << "the last record went";
        poly->flags &= ~row.summary;
        poly->Delete(0, 1);
        EXPECT_FALSE(poly->flags & row.summary) << "a clear bit stays clear";
    }
}

TEST_F(SdbGeomHdr, CopiesDuplicateArcsAndDropGraphicRecords)
{
    DB_Poly* source = square();
    source->InsertArc(0, SYS_Point(5, -3), -6);
    source->SetMiscGraData(2, 0x10, 1);
    source->flags |= DBD_GeomHdr::kFilled;
    auto* copy = static_cast<DB_Poly*>(DBD_GeomHdr::Create(*source, 2, 0, SGN_POLY, 0));
    EXPECT_NE(copy->GetArc(0), source->GetArc(0));
    // Writing 99 into the copy and still reading -6 from the source shows that the two do not
    // share an arc record.
    copy->GetArc(0)->radius = 99;
    EXPECT_EQ(source->GetArc(0)->radius, -6);
    EXPECT_EQ(copy->GetPoint(2)->misc, 0u);
    EXPECT_TRUE(copy->IsFilled());
    DBD_GeomHdr* temp = source->Copy(nullptr);
    EXPECT_TRUE(temp->IsTemporary());
    EXPECT_EQ(temp->GetPointCount(), 5);
    EXPECT_EQ(temp->GetArc(0)->radius, -6);
    EXPECT_EQ(temp->GetPoint(2)->misc, 0u);
}

// A circle's block holds its centre and radius where a polygon keeps its points' records: a copy
// must not take the radius for an arc record.
TEST_F(SdbGeomHdr, ACircleCopiesAsTheSameCircle)
{
    DB_Circle* source = DB_Circle::Create(1, SYS_Point(1000, 2000), 12345, 0);
    ASSERT_NE(source, nullptr);
    DBD_GeomHdr* temp = source->Copy(nullptr);
    ASSERT_NE(temp, nullptr);
    EXPECT_TRUE(temp->IsTemporary());
    EXPECT_EQ(temp->node.kind, SGN_CIRCLE);
    EXPECT_EQ(DB_Circle::Of(temp)->GetCenter().x, 1000);
    EXPECT_EQ(DB_Circle::Of(temp)->GetCenter().y, 2000);
    EXPECT_EQ(DB_Circle::Of(temp)->GetRadius(), 12345);
}

TEST_F(SdbGeomHdr, DataDumpNamesSizesWidthAndFlags)
{
    // The dump gives sizes in bytes at 12 per point: a capacity of 12 points prints as s144 and 10
    // used points as u120. The width 38,100 prints as w1.
    DBD_GeomHdr* header = DBD_GeomHdr::Create(12 * 12, 1, SGN_POLY, 0);
    header->data->used = 10;
    header->data->width = 38'100;
    char buffer[128] = {};
    std::FILE* stream = fmemopen(buffer, sizeof buffer, "w");
    SFM_File file;
    file.Attach(stream);
    header->Dump(&file);
    // The text passes through two buffers: it must leave the file object, then the stdio stream,
    // before the array can be compared.
    file.Flush();
    std::fclose(stream);
    EXPECT_STREQ(buffer, "s144 u120 w1 POLY SDB_DELETE ");
}

TEST_F(SdbGeomHdr, LengthRunsAlongCornersAndArcs)
{
    SYS_Point corners[] = {{0, 0}, {30, 0}, {30, 40}};
    DB_Poly* poly = DB_Poly::Create(3, 1, corners, 0, 0);
    EXPECT_DOUBLE_EQ(poly->GetLength(), 70.0);
    // Half a circle of radius 1,000 is 1,000 times pi, about 3,141.59, where the straight chord
    // would be 2,000. The negative radius must not make the length negative.
    SYS_Point half[] = {{1000, 0}, {-1000, 0}};
    DB_Poly* arc = DB_Poly::Create(2, 1, half, 0, 0);
    arc->InsertArc(0, SYS_Point(0, 0), -1000);
    EXPECT_NEAR(arc->GetLength(), 3141.5926535897, 1e-6) << "a clockwise arc is measured too";
}

} // namespace
