/*
 * Checks the owners of strings: when a text block is kept or replaced, how changes are undone, and
 * how a text owner builds the box polygon around its text. TextDatabase supplies simple metrics,
 * so the corners can be worked out by hand. name() builds an owner inside a database object and
 * text() builds one in a page that SetUp takes and TearDown gives back. SetUp also makes db the
 * default database, which the owners are never given directly.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <new>

#include "geodra/sdb/sdb_strparent.h"
#include "geodra_test_support.h"

namespace {

// A database whose text metrics are simple: offset height / 4, length 10 units a character.
class TextDatabase : public TestDatabase {
public:
    TextDatabase() : TestDatabase(3, 3, 1) {}
    int32_t GetTextLength(const SYS_String& text, int32_t) override { return 10 * text.GetLength(); }
    int32_t GetTextOffset(int32_t height) override { return height / 4; }
    int32_t GetTextAscendingHeight() override { return ascent; }
    int32_t GetTextFontHeight() override { return fontHeight; }
    // Plain members, so that a test can change the metrics midway.
    int32_t ascent = 8;
    int32_t fontHeight = 10;
};

class SdbStrings : public ::testing::Test {
protected:
    void SetUp() override
    {
        SDB::SetDefaultDB(&db);
        page = Db_TakePages(65536);
        // Whatever an owner's constructor does not write in this page then reads as 0.
        std::memset(Db_ToPtr(page), 0, 65536);
    }
    void TearDown() override
    {
        SDB::SetDefaultDB(nullptr);
        Db_GivePages(page, 65536);
    }
    // Builds the owner in the object's own string field; no destructor is run for it.
    DBD_StringParent* name()
    {
        TestObject* object = objects.CreateObject(1);
        return new (&object->string) DBD_StringParent();
    }
    // A text owner in a page of its own (the arena holds every owner that links to geometry).
    DBD_TextParent* text() { return new (Db_To<char>(page) + 64) DBD_TextParent(); }
    std::vector<SYS_Point> corners(DBD_GeomHdr* h)
    {
        std::vector<SYS_Point> out;
        for (int32_t i = 0; i < h->GetPointCount(); ++i)
            out.emplace_back(h->GetPoint(i)->x, h->GetPoint(i)->y);
        return out;
    }

    TextDatabase db;
    TestObjCtl objects{&db, 1};
    DbAddr page = 0;
};

TEST_F(SdbStrings, BlocksGrowOnlyWhenTheTextNoLongerFits)
{
    DBD_StringParent* s = name();
    EXPECT_STREQ(s->GetString(), "");
    EXPECT_EQ(s->GetStringSize(), 0);
    s->SetString(SYS_String("ab"));
    DBD_StringData* block = s->GetHeader()->data.get();
    int32_t allocated = block->capacity;
    EXPECT_GE(allocated, 3);
    // The closing zero is counted: 2 + 1 = 3.
    EXPECT_EQ(block->used, 3);
    EXPECT_STREQ(s->GetString(), "ab");
    s->SetString(SYS_String("c"));
    EXPECT_EQ(s->GetHeader()->data.get(), block) << "kept in place";
    EXPECT_EQ(block->used, 2);
    // The size is the capacity of the block, not the length of the text in it.
    EXPECT_EQ(s->GetStringSize(), allocated);
    // As many characters as the block has bytes. With the closing zero that is one byte too many,
    // so this is the shortest text that needs another block.
    s->SetString(SYS_String(std::string(size_t(allocated), 'x').c_str()));
    EXPECT_NE(s->GetHeader()->data.get(), block);
    EXPECT_GE(s->GetStringSize(), allocated + 1);
    EXPECT_EQ(std::strlen(s->GetString()), size_t(allocated));
    EXPECT_TRUE(Test_RunIntegrity().empty());
}

// The first change after a checkpoint goes into a new block; further changes before the next
// checkpoint write into that one. Undo(1) therefore gives "first" and Redo(2) gives "third", while
// "other" cannot be brought back.
TEST_F(SdbStrings, RecordedOncePerCheckpointSpanAndUndone)
{
    DBD_StringParent* s = name();
    s->SetString(SYS_String("first"));
    db.EnableDBUndo(1);
    db.RecordCheckpoint(SYS_String("a"));
    DBD_StringData* before = s->GetHeader()->data.get();
    s->SetString(SYS_String("other"));
    DBD_StringData* copy = s->GetHeader()->data.get();
    EXPECT_NE(copy, before) << "the journal keeps the old block";
    s->SetString(SYS_String("third"));
    EXPECT_EQ(s->GetHeader()->data.get(), copy) << "changed in place within the span";
    db.RecordCheckpoint(SYS_String("b"));
    db.Undo(1);
    EXPECT_STREQ(s->GetString(), "first");
    db.Redo(2);
    EXPECT_STREQ(s->GetString(), "third");
    db.EnableDBUndo(0);
    EXPECT_TRUE(Test_RunIntegrity().empty());
}

TEST_F(SdbStrings, NamesAndNoNames)
{
    TestObject* object = objects.CreateObject(2);
    auto* n = new (&object->string) DBD_NameParent();
    EXPECT_STREQ(n->GetName(), "");
    n->SetName(SYS_String("U1"));
    EXPECT_STREQ(n->GetName(), "U1");
    n->DeleteString();
    EXPECT_STREQ(n->GetName(), "");
    // Takes a name and drops it. GetName still gives an empty string, but GetString gives a null
    // pointer, so callers of the two cannot be treated alike.
    DBD_NoName none;
    none.SetName(SYS_String("x"));
    EXPECT_STREQ(none.GetName(), "");
    EXPECT_EQ(none.GetString(), nullptr);
    EXPECT_EQ(none.GetStringSize(), 0);
    EXPECT_TRUE(Test_RunIntegrity().empty());
}

TEST_F(SdbStrings, TextBoxFollowsJustificationAndPosition)
{
    DBD_TextParent* t = text();
    // Set before the first SetString, which builds the box from them: w is half the width, a is 40
    // / 4 = 10 and b is 3 * 10 = 30.
    t->height = 40;
    t->width = 4;
    t->SetStringHorJust(2);
    t->SetString(SYS_String("abc"), -2);
    DBD_GeomHdr* box = t->geometry.GetGeometry();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetLayerNumber(), 0) << "no box and -2: layer 0";
    EXPECT_TRUE(box->IsText());
    // b = 30, w = 2, a = 10: x from -b - w to w, y from -a - w to height + w - a.
    EXPECT_EQ(corners(box), (std::vector<SYS_Point>{{-32, -12}, {2, -12}, {2, 32}, {-32, 32}, {-32, -12}}));
    // Justification 2 puts the end of the text on the position, so the text starts 30 to the left.
    EXPECT_EQ(t->GetStringOrigin(), SYS_Point(-30, 0));

    t->SetStringHorJust(0);
    EXPECT_EQ(t->geometry.GetGeometry()->GetPoint(0)->x, -32) << "unchanged until the next SetString";
    SYS_Position moved;
    moved.origin = SYS_Point(100, 50);
    t->SetStringPosition(moved);
    // 100 - 30: the move shifts the box as it was built, still right-justified, although the
    // setting is already 0.
    EXPECT_EQ(t->GetStringOrigin(), SYS_Point(70, 50));
    EXPECT_EQ(t->geometry.GetGeometry()->GetPoint(0)->x, 68);

    t->SetStringVertJust(2);
    // Both new settings take effect here. Horizontal 0 puts the left edge at 100 - 2 = 98, and
    // vertical 2 lowers the box by height * ascent / font height.
    t->SetString(SYS_String("abc"), 1);
    box = t->geometry.GetGeometry();
    EXPECT_EQ(box->GetLayerNumber(), 1);
    // v = 40 * 8 / 10 = 32.
    EXPECT_EQ(corners(box)[0], SYS_Point(98, 50 - 12 - 32));
    t->SetStringHeight(80);
    EXPECT_EQ(t->geometry.GetGeometry()->GetLayerNumber(), 1) << "rebuilt on its own layer";

    db.fontHeight = 0;
    t->SetString(SYS_String("abc"), -2);
    // The height is 80 by now, so a is 80 / 4 = 20 and y is 28. With a font height of 0 the
    // quotient for the shift cannot be formed, and the shift counts as 0.
    EXPECT_EQ(corners(t->geometry.GetGeometry())[0].y, 50 - 20 - 2) << "no font height, no vertical shift";
    t->Delete();
    EXPECT_EQ(t->geometry.GetGeometry(), nullptr);
    EXPECT_STREQ(t->GetName(), "");
}

} // namespace
