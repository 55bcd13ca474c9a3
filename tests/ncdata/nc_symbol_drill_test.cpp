// A symbol's drill hit list: unlinking keeps first and last right, freeing records nothing,
// copies keep order and words with highlights clear, and the shared word accessors are null-safe.
#include <gtest/gtest.h>

#include <string>

#include "journal/undo_journal.h"
#include "model/part_def.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_design_fixture.h"
#include "ncdata/nc_rec_fields.h"

namespace {

// The two symbols belong to the test, which destroys them itself in freeOwnRecords.
class SymbolDrillList : public NcJournalTest<> {
protected:
    void SetUp() override
    {
        NcJournalTest::SetUp();
        symbol_ = Sym_NewNamed("S", 0, 0);
        copy_ = Sym_NewNamed("C", 0, 0);
    }
    void freeOwnRecords() override
    {
        Sym_Destroy(w_, symbol_);
        Sym_Destroy(w_, copy_);
    }
    // Appends a drill whose words 1 and 6 derive from x, so that a dump shows whether the words
    // stayed with their drill: add(2) gives "2/20/102".
    NcSymbolDrill* add(int32_t x)
    {
        int32_t words[8] = {1, x * 10, 3, 4, 5, 6, x + 100, 0};
        return DrillSym_New(w_, symbol_, x, -x, words);
    }
    // Walks the next links with last one step behind, and appends "bad-last" if the walk does not
    // end at drillLast. An empty text therefore means that both ends are null.
    static std::string dump(const SymbolDef* s)
    {
        std::string out;
        const NcSymbolDrill* last = nullptr;
        for (auto* d = static_cast<const NcSymbolDrill*>(s->drillFirst); d; last = d, d = d->next)
            out += std::to_string(d->x) + "/" + std::to_string(d->words[1]) + "/" + std::to_string(d->words[6]) +
                   (DrillSym_IsHighlighted(d) ? "*" : "") + " ";
        return out + (last == s->drillLast ? "" : "bad-last");
    }

    SymbolDef* symbol_ = nullptr;
    SymbolDef* copy_ = nullptr;
};

// The only drill is first and last at once, so unlinking it has to clear both ends.
TEST_F(SymbolDrillList, DeletingTheOnlyDrillEmptiesTheList)
{
    NcSymbolDrill* only = add(1);
    EXPECT_EQ(DrillSym_Delete(w_, symbol_, only), nullptr);
    EXPECT_EQ(symbol_->drillFirst, nullptr);
    EXPECT_EQ(symbol_->drillLast, nullptr);
}

TEST_F(SymbolDrillList, DeletingTheLastMakesItsPredecessorLast)
{
    NcSymbolDrill* a = add(1);
    NcSymbolDrill* b = add(2);
    NcSymbolDrill* c = add(3);
    EXPECT_EQ(DrillSym_FindPrev(symbol_, c), b);
    EXPECT_EQ(DrillSym_FindPrev(symbol_, a), nullptr);
    DrillSym_SetHighlight(c);
    // The journal must run before the deletion: it keeps the deleted record, which is why c can
    // still be read below.
    startJournal();
    EXPECT_EQ(DrillSym_Delete(w_, symbol_, c), nullptr);
    EXPECT_EQ(symbol_->drillLast, b);
    EXPECT_EQ(b->next, nullptr);
    EXPECT_EQ(DrillSym_IsHighlighted(c), 0) << "the journal keeps it unmarked";
    EXPECT_EQ(dump(symbol_), "1/10/101 2/20/102 ");
}

TEST_F(SymbolDrillList, FreeingDeletesWithoutRecording)
{
    add(1);
    add(2);
    startJournal();
    // Taken before the freeing, so that an equal tag afterwards shows that the journal did not
    // move on.
    const UndoTag tag = Undo_CurrentTag(w_);
    DrillSym_FreeList(w_, symbol_);
    EXPECT_EQ(dump(symbol_), "");
    EXPECT_EQ(Undo_CurrentTag(w_), tag) << "recording comes back as it was";
    DrillSym_FreeList(w_, symbol_); // an empty list: nothing
    EXPECT_EQ(symbol_->drillFirst, nullptr);
}

TEST_F(SymbolDrillList, CopyKeepsOrderWordsAndClearsHighlights)
{
    add(1);
    // Only the middle drill is marked, so the dumps differ in the star alone: the source keeps it
    // and the copy lacks it.
    DrillSym_SetHighlight(add(2));
    add(3);
    EXPECT_EQ(dump(symbol_), "1/10/101 2/20/102* 3/30/103 ");
    DrillSym_CopyList(w_, symbol_, copy_);
    EXPECT_EQ(dump(copy_), "1/10/101 2/20/102 3/30/103 ");
    DrillSym_DeleteAll(w_, copy_);
    EXPECT_EQ(dump(copy_), "");
}

// Two drills cover both cases of the next link: a leads to b, and b ends the list.
TEST_F(SymbolDrillList, WordAccessorsAreNullSafe)
{
    NcSymbolDrill* a = add(1);
    NcSymbolDrill* b = add(2);
    EXPECT_EQ(Rec_GetField10b(a), b);
    EXPECT_EQ(Rec_GetField10b(b), nullptr);
    EXPECT_EQ(Rec_GetField2Addr(a), a->words);
    // This accessor reads word 6, which add(1) filled with 1 + 100.
    EXPECT_EQ(Rec_GetField8b(a), 101);
    EXPECT_EQ(Rec_SetField8b(a, 7), a);
    EXPECT_EQ(a->words[6], 7);
    EXPECT_EQ(Rec_GetField10b(nullptr), nullptr);
    // The cast gives the null a record type, which a bare nullptr does not carry.
    EXPECT_EQ(Rec_GetField2Addr(static_cast<NcSymbolDrill*>(nullptr)), nullptr);
    EXPECT_EQ(Rec_GetField8b(nullptr), 0);
    EXPECT_EQ(Rec_SetField8b(nullptr, 7), nullptr);
    DrillSym_SetHighlight(nullptr);
    DrillSym_ClearHighlight(nullptr);
    EXPECT_EQ(DrillSym_IsHighlighted(nullptr), 0);
}

} // namespace
