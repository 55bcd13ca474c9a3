// The NC data's journal kinds: every change of an NC layer's elements and points, made as one
// step, is undone and redone twice over and must give back the layer's data exactly (order,
// tail, count and every field).
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "core/core_services.h"
#include "core/mem_alloc.h"
#include "core/ws_settings.h"
#include "journal/undo_journal.h"
#include "ncdata/nc_design_fixture.h"
#include "journal/undo_registry.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/model_services.h"
#include "model/part_def.h"
#include "model/workspace.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_drill_spec.h"
#include "ncdata/nc_element_ops.h"
#include "ncdata/nc_points.h"
#include "support/undo_round_trip.h"

namespace {

// Gives the operations the workspace and one layer. at() counts from 0 and returns null past the
// end.
struct NcLayer {
    Workspace* w;
    Layer* layer;
    SList* list() const { return layer->ncElements; }
    NcElement* at(int index) const
    {
        NcElement* e = Nc_FirstElement(list());
        while (e && index-- > 0)
            e = e->next;
        return e;
    }
};

// Prints a point as "(kind x,y)", with its tab only when it has one. The tail is compared with the
// last point reached and the count with the points walked, as an undo could restore the links and
// leave either wrong.
std::string dumpPoints(const NcElement* e)
{
    std::string out;
    int count = 0;
    for (const NcPoint* p = Nc_GetElementFirstPoint(e); p; p = p->next, ++count) {
        out += " (" + std::to_string(p->kind) + " " + std::to_string(p->x) + "," + std::to_string(p->y);
        out += p->tab ? " tab " + std::to_string(p->tab) + ")" : ")";
        if (!p->next && e->points->tail != p)
            out += " bad-tail";
    }
    return count == e->points->count ? out : out + " bad-count";
}

// Of an element's values only feedRate and body[0] are printed, the two that changeElement writes.
// An operation that changes another value is not checked by the round trip until that value is
// printed here.
std::string dump(const NcLayer& f)
{
    std::string out;
    int count = 0;
    for (const NcElement* e = Nc_FirstElement(f.list()); e; e = e->next, ++count) {
        const NcElementValues& v = e->values;
        out += "type " + std::to_string(e->type) + " tool " + std::to_string(e->tool) + " panel " +
               std::to_string(e->panel) + " feed " + std::to_string(v.feedRate) + " body " +
               std::to_string(v.body[0]) + " text " + (e->text ? e->text : "-") + dumpPoints(e) + "\n";
        if (!e->next && f.list()->tail != e)
            out += "bad-tail\n";
    }
    return count == f.list()->count ? out : out + "bad-count\n";
}

void changeElement(const NcLayer& f)
{
    NcElement* e = f.at(1);
    // Recorded before the first write, because the record has to hold the old state.
    NcUndo_RecordNcElement(f.w, e);
    e->type = kNcOperatorMessage;
    e->tool = 9;
    e->values.feedRate = 777;
    e->values.body[0] = 5;
    Nc_SetElementText(e, "CHANGE BIT");
}

// The index must lie below the number of points. The loop also finds the point before the wanted
// one, null for the first, as both the unlinking and the undo record need the neighbours.
void removePoint(const NcLayer& f, int index)
{
    NcElement* e = f.at(0);
    NcPoint* before = nullptr;
    NcPoint* p = Nc_GetElementFirstPoint(e);
    for (; p && index-- > 0; before = p, p = p->next) {
    }
    Nc_UnlinkPointRaw(e->points, p, before, p->next);
    // When the record is taken, the journal holds the unlinked point; otherwise nobody does, so it
    // is freed here. p->next is still read after the unlink, which therefore has to leave it as it
    // was.
    if (!Undo_Record(f.w, kUndoOpRemoved, kUndoKindNcPoint, e->points, p, before, p->next))
        Nc_FreePoint(p);
}

void setTab(const NcLayer& f)
{
    NcPoint* p = Nc_GetElementFirstPoint(f.at(0))->next;
    NcUndo_RecordNcField(f.w, f.at(0), p, p->tab);
    p->tab = 4;
}

struct Operation {
    const char* name;
    std::function<void(const NcLayer&)> run;
};

// GoogleTest calls this to print the parameter; without it a failure would show the raw bytes of
// the struct.
void PrintTo(const Operation& op, std::ostream* out) { *out << op.name; }

// The indices refer to the fixture's three elements: 0 is a mill path with points at x 0, 1000 and
// 2000, 1 the operator message, 2 a drill path on panel 1. First, middle and last elements have
// rows of their own, as removing each touches different links of the list. The names turn into
// test names, so they hold just letters, digits and underscores.
const Operation kOperations[] = {
    {"delete_first_element", [](const NcLayer& f) { NcElement* e = f.at(0); Nc_DeleteElement(f.w, f.layer, f.list(), &e); }},
    {"delete_middle_element", [](const NcLayer& f) { NcElement* e = f.at(1); Nc_DeleteElement(f.w, f.layer, f.list(), &e); }},
    {"delete_last_element", [](const NcLayer& f) { NcElement* e = f.at(2); Nc_DeleteElement(f.w, f.layer, f.list(), &e); }},
    {"insert_element_at_head", [](const NcLayer& f) { Nc_InsertElement(f.w, f.list(), nullptr, Nc_NewElement(kNcOptionalStop, 0, 0)); }},
    {"insert_element_at_tail", [](const NcLayer& f) { Nc_InsertElement(f.w, f.list(), f.at(2), Nc_NewElement(kNcOptionalStop, 0, 1)); }},
    {"change_element_values_and_text", changeElement},
    {"remove_first_point", [](const NcLayer& f) { removePoint(f, 0); }},
    {"remove_last_point", [](const NcLayer& f) { removePoint(f, 2); }},
    {"assign_mill_tab", setTab},
    {"insert_element_sorted_by_tool", [](const NcLayer& f) { Nc_InsertElementSorted(f.w, f.list(), Nc_NewElement(kNcPlatedDrill, 3, 0)); }},
    {"delete_middle_point", [](const NcLayer& f) {
         NcPoint* p = Nc_GetElementFirstPoint(f.at(0))->next;
         Nc_DeletePoint(f.w, f.list(), f.at(0)->points, &p);
     }},
    {"delete_all_points", [](const NcLayer& f) { Nc_DeleteAllPoints(f.w, f.list(), f.at(0)->points); }},
    {"insert_point_at_head", [](const NcLayer& f) { Nc_InsertPointAfter(f.w, f.at(0)->points, nullptr, kNcPlunge, -5, 0); }},
    {"insert_point_after_second", [](const NcLayer& f) {
         Nc_InsertPointAfter(f.w, f.at(0)->points, Nc_GetElementFirstPoint(f.at(0))->next, kNcPoint, 1500, 9);
     }},
};

class NcUndo : public NcJournalTest<testing::TestWithParam<Operation>> {
protected:
    void SetUp() override
    {
        NcJournalTest::SetUp();
        f_.w = w_;
        f_.layer = Layer_GetOrCreate(f_.w->layers, 5);
        Layer_SetType(f_.layer, kLayerTypeNc);
        NcElement* mill = Nc_AppendElement(f_.layer, Nc_NewElement(kNcMillPath, 3, 0));
        for (int x : {0, 1000, 2000})
            Nc_AddPoint(mill, kNcPoint, x, 0);
        NcElement* message = Nc_AppendElement(f_.layer, Nc_NewElement(kNcOperatorMessage, 0, 0));
        Nc_SetElementText(message, "LOAD BOARD");
        Nc_AppendElement(f_.layer, Nc_NewElement(kNcPlatedDrill, 2, 1));
        startJournal();
    }

    NcLayer f_ {};
};

TEST_P(NcUndo, UndoAndRedoGiveBackTheLayerExactly)
{
    Undo_ExpectRoundTrip(f_.w, [&] { return dump(f_); }, [&] { GetParam().run(f_); });
}

INSTANTIATE_TEST_SUITE_P(NcData, NcUndo, testing::ValuesIn(kOperations),
                         [](const testing::TestParamInfo<Operation>& info) { return std::string(info.param.name); });

} // namespace

namespace {

// Drill sequences of a symbol (kind 51): adding, deleting the first, the middle or the last entry,
// deleting them all, taking the workspace's rules and a moved entry are undone and redone exactly.
class DrillSeqTest : public NcJournalTest<> {
protected:
    void SetUp() override
    {
        NcJournalTest::SetUp();
        symbol_ = Sym_NewNamed("FID", 0, 0);
        int32_t words[15] = {};
        DrillSpec_SetLargest(words, 1, 0, 0);
        // Entry i gets x1 = i, so a dump shows order and gaps; these calls pass no workspace,
        // unlike the ones made inside the round trip.
        for (int i = 0; i < 3; ++i)
            DrillSeq_New(nullptr, symbol_, i, 0, i, 100, words);
        startJournal();
    }
    void freeOwnRecords() override { Sym_Destroy(w_, symbol_); }
    // Word 4 is shown next to x1 because the rules case changes it. For an empty list last stays
    // null, so the symbol's last pointer has to be null too.
    std::string dump() const
    {
        std::string out;
        const NcDrillSequence* last = nullptr;
        for (auto* s = static_cast<const NcDrillSequence*>(symbol_->drillSeqFirst); s; last = s, s = s->next)
            out += std::to_string(s->x1) + ":" + std::to_string(s->words[4]) + " ";
        return out + (last == symbol_->drillSeqLast ? "" : "bad-last");
    }
    NcDrillSequence* at(int index) const
    {
        auto* s = static_cast<NcDrillSequence*>(symbol_->drillSeqFirst);
        while (s && index-- > 0)
            s = s->next;
        return s;
    }

    SymbolDef* symbol_ = nullptr;
};

class DrillSeqUndo : public DrillSeqTest, public testing::WithParamInterface<int> {};

TEST_P(DrillSeqUndo, UndoAndRedoGiveBackTheListExactly)
{
    int which = GetParam();
    // 0, 1 and 2 delete the entry of that index; 3 deletes all, 4 adds one, 5 applies the
    // workspace's rules and 6 changes a coordinate.
    Undo_ExpectRoundTrip(w_, [&] { return dump(); }, [&] {
        if (which == 3) {
            DrillSeq_DeleteAll(w_, symbol_);
        } else if (which == 4) {
            DrillSeq_New(w_, symbol_, 9, 9, 9, 9, at(0)->words);
        } else if (which == 5) {
            ASSERT_NE(DrillSpec_Of(w_), nullptr);
            // Ends up in word 4 of the entry, which the dump prints, so that applying the rules
            // becomes visible.
            DrillSpec_Of(w_)->first[4] = 4321;
            EXPECT_EQ(DrillSeq_ApplyRules(w_, at(1)), 1);
        } else if (which == 6) {
            DrillSeq_RecordChange(w_, at(2));
            at(2)->x1 = 77;
        } else {
            DrillSeq_Delete(w_, symbol_, at(which));
        }
    });
}

INSTANTIATE_TEST_SUITE_P(NcData, DrillSeqUndo, testing::Values(0, 1, 2, 3, 4, 5, 6));

// Taking the workspace's rules copies both rule blocks, the drill type and the number of hits; the
// link word stays. A picked entry's rules become the workspace's the other way round.
TEST_F(DrillSeqTest, RulesTravelBetweenTheWorkspaceAndAnEntry)
{
    SymDrillSpec* rules = DrillSpec_Of(w_);
    ASSERT_NE(rules, nullptr);
    NcDrillSequence* s = at(0);
    // Each word gets its own value, so a result tells where it was read: 0 to 5 are the first
    // rule, 6 to 11 the last, 12 the drill type, 13 the hits and 14 the link word. last[5] is thus
    // word 11, or 111.
    for (int i = 0; i < 15; ++i)
        s->words[i] = 100 + i;
    DrillSpec_TakeSequence(rules, s);
    EXPECT_EQ(rules->first[0], 100);
    EXPECT_EQ(rules->last[5], 111);
    EXPECT_EQ(rules->drillType, 112);
    EXPECT_EQ(rules->numHits, 113);
    rules->first[0] = 4;
    rules->numHits = 7;
    EXPECT_EQ(DrillSeq_ApplyRules(w_, s), 1);
    EXPECT_EQ(s->words[0], 4);
    EXPECT_EQ(s->words[13], 7);
    EXPECT_EQ(s->words[14], 114) << "the link word stays";
    EXPECT_EQ(DrillSeq_ApplyRules(w_, nullptr), 0);

    NcSymbolDrill* d = DrillSym_New(nullptr, symbol_, 1, 2, nullptr);
    for (int i = 0; i < 8; ++i)
        d->words[i] = 200 + i;
    DrillSpec_TakeDrill(rules, nullptr);
    DrillSpec_TakeSequence(rules, nullptr);
    EXPECT_EQ(rules->first[0], 4) << "nothing taken from no record";
    DrillSpec_TakeDrill(rules, d);
    EXPECT_EQ(rules->drill[5], 205);
    EXPECT_EQ(rules->drillType, 206);
    rules->drill[1] = 9999;
    rules->drillType = 3;
    Undo_ExpectRoundTrip(w_, [&] { return std::to_string(d->words[1]) + "/" + std::to_string(d->words[6]); },
                         [&] { EXPECT_EQ(DrillSym_ApplyRules(w_, d), 1); });
    EXPECT_EQ(d->words[7], 207) << "the flag word stays";
    // Comes last, as the delete takes d off the symbol; the dump tells just whether the symbol has
    // a drill at all.
    Undo_ExpectRoundTrip(w_, [&] { return std::to_string(symbol_->drillFirst != nullptr); },
                         [&] { DrillSym_Delete(w_, symbol_, d); });
}

TEST(DrillSpec, LimitsWithoutTheFlag)
{
    // Filled with 9, so a word that a call fails to write can't pass for a result. The size 500
    // counts with flag 1; with flag 0 word 4 gets a limit instead, 0 for the smallest and
    // 715000000 for the largest.
    int32_t rule[6] = {9, 9, 9, 9, 9, 9};
    DrillSpec_SetSmallest(rule, 2, 500, 0);
    EXPECT_EQ(rule[0], 1);
    EXPECT_EQ(rule[4], 0);
    DrillSpec_SetLargest(rule, 2, 500, 0);
    EXPECT_EQ(rule[4], 715000000);
    DrillSpec_SetLargest(rule, 2, 500, 1);
    EXPECT_EQ(rule[4], 500);
    // Stores the size in word 1 rather than word 4 and marks this with 3 in word 0.
    DrillSpec_SetToolSize(rule, 254000);
    EXPECT_EQ(rule[0], 3);
    EXPECT_EQ(rule[1], 254000);
}

} // namespace
