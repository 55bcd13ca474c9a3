// Combining two tools of a table: elements, drill paths and plating follow the kept tool on the
// table's layers and in placed parts' NC data, the removed tool goes, and undo gives all of it
// back, twice over; the operation refuses what it cannot do without changing anything.
#include <gtest/gtest.h>

#include <string>

#include "core/core_services.h"
#include "core/mem_alloc.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "journal/undo_journal.h"
#include "ncdata/nc_design_fixture.h"
#include "journal/undo_registry.h"
#include "ncdata/nc_services.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/model_services.h"
#include "model/part_def.h"
#include "model/workspace.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_state.h"
#include "ncdata/nc_tool_combine.h"
#include "support/undo_round_trip.h"

namespace {

// Two tables hold tools with the same numbers 1 to 3. Layers 4 and 5 use the first table and layer
// 6 the second, so a combine that went by tool number alone, without regard to the layer's table,
// would show up on layer 6.
class NcCombineTest : public NcJournalTest<> {
protected:
    void SetUp() override
    {
        // The combine operation's handler is registered with the NC data's services.
        Cmd_ResetHandlers();
        // Runs after the reset, as a reset done later would drop the handler that Cmd_RunOp needs
        // in the tests below.
        NcJournalTest::SetUp();
        table_ = NcTool_CreateTable(w_, NcTool_GetTableList(w_), 1, kNcTypeEither, "Tools");
        other_ = NcTool_CreateTable(w_, NcTool_GetTableList(w_), 2, kNcTypeEither, "Other");
        for (int32_t n = 1; n <= 3; ++n) {
            tool(table_, n, n == 1 ? 1 : n == 2 ? 2 : 0);
            tool(other_, n, 0);
        }
        a_ = ncLayer(4, table_);
        b_ = ncLayer(5, table_);
        c_ = ncLayer(6, other_);
        startJournal();
    }
    void TearDown() override
    {
        NcJournalTest::TearDown();
        Cmd_ResetHandlers();
    }

    void tool(NcToolTable* t, int32_t n, int32_t plating)
    {
        NcTool* tool = NcTool_GetOrAddToolByNumber(t, n);
        tool->id = n;
        tool->size = 100000 * n;
        tool->plating = plating;
    }
    Layer* ncLayer(int32_t number, NcToolTable* t)
    {
        Layer* l = Layer_GetOrCreate(w_->layers, number);
        Layer_SetType(l, kLayerTypeNc);
        l->ncTable = t;
        return l;
    }
    // Hits lie at x0, x0 + 1 and so on with y 0, so each x in a dump tells which call a hit came
    // from, even after elements were merged. With hits 0 the element has no points.
    static NcElement* path(SList* list, int32_t type, int32_t tool, int32_t x0, int hits, uint8_t panel = 0)
    {
        NcElement* e = Nc_AppendToList(list, Nc_NewElement(type, tool, panel));
        for (int i = 0; i < hits; ++i)
            Nc_AddPoint(e, kNcHit, x0 + i, 0);
        return e;
    }
    // Makes the layer's list on the first path; dumpList takes a null list as an empty one.
    static NcElement* path(Layer* l, int32_t type, int32_t tool, int32_t x0, int hits, uint8_t panel = 0)
    {
        if (!l->ncElements)
            l->ncElements = Node_NewList();
        return path(l->ncElements, type, tool, x0, hits, panel);
    }

    // Prints an element as, for instance, "[2 T1 p0 pilot0 100 101]": type, tool, panel, pilot
    // tool and the x of each point. Counting along while walking the links shows a list whose
    // stored count no longer fits, which the elements' text alone would miss.
    static std::string dumpList(const SList* list)
    {
        std::string out;
        int count = 0;
        for (const NcElement* e = Nc_FirstElement(list); e; e = e->next, ++count) {
            out += " [" + std::to_string(e->type) + " T" + std::to_string(e->tool) + " p" +
                   std::to_string(e->panel) + " pilot" + std::to_string(e->values.pilotTool);
            int points = 0;
            for (const NcPoint* p = Nc_GetElementFirstPoint(e); p; p = p->next, ++points)
                out += " " + std::to_string(p->x);
            if (points != e->points->count || (e->points->head && !static_cast<NcPoint*>(e->points->tail)))
                out += " bad-count";
            out += "]";
        }
        return count == (list ? list->count : 0) ? out : out + " bad-count";
    }
    std::string dumpTable(const NcToolTable* t) const
    {
        std::string out;
        int count = 0;
        for (const NcTool* tool = t->first; tool; tool = tool->next, ++count)
            out += " T" + std::to_string(tool->number) + "/" + std::to_string(tool->plating);
        if (t->last && t->last->next)
            out += " bad-last";
        return count == t->toolCount ? out : out + " bad-count";
    }
    // Takes in the second table and layer 6 too, so a round trip or a refusal is also compared on
    // data the combine must leave alone.
    std::string dump() const
    {
        return "table" + dumpTable(table_) + "\nother" + dumpTable(other_) + "\nL4" + dumpList(a_->ncElements) +
               "\nL5" + dumpList(b_->ncElements) + "\nL6" + dumpList(c_->ncElements) + "\n";
    }

    NcToolTable* table_ = nullptr;
    NcToolTable* other_ = nullptr;
    Layer* a_ = nullptr;
    Layer* b_ = nullptr;
    Layer* c_ = nullptr;
};

// Tool 1 plated only, tool 2 unplated only, tool 3 plating not set.
TEST_F(NcCombineTest, PlatedAndUnplatedToolsGiveOneKeptToolOfBothPlatings)
{
    // Tool 2's plated hits 300 and 301 join tool 1's plated element, while its unplated hit 200
    // keeps an element of its own, since the type differs. Tool 1 goes from plating 1 to 0,
    // because it now serves both kinds.
    path(a_, kNcPlatedDrill, 1, 100, 2);
    path(a_, kNcUnplatedDrill, 2, 200, 1);
    path(a_, kNcPlatedDrill, 2, 300, 2);
    path(b_, kNcUnplatedDrill, 2, 400, 3);
    path(c_, kNcPlatedDrill, 2, 500, 1); // another table's tool 2
    Undo_ExpectRoundTrip(w_, [&] { return dump(); }, [&] { EXPECT_EQ(NcTool_CombineToolsOp(w_, 1, 1, 2), 1); });
    NcTool_CombineToolsOp(w_, 1, 1, 2);
    EXPECT_EQ(dump(), "table T1/0 T3/0\nother T1/0 T2/0 T3/0\n"
                      "L4 [2 T1 p0 pilot0 100 101 300 301] [3 T1 p0 pilot0 200]\n"
                      "L5 [3 T1 p0 pilot0 400 401 402]\n"
                      "L6 [2 T2 p0 pilot0 500]\n");
}

TEST_F(NcCombineTest, LaterPathsOfTheKeptToolMergeIntoTheFirstOfTheirKindAndPanel)
{
    // Tool 1 goes into tool 3. The board hits 200 and 400 end up behind 100, in list order,
    // although 400 was tool 3's already; the panel 1 hits 300, 301 and 500 form an element of
    // their own, and the mill path stays between the two.
    path(a_, kNcPlatedDrill, 3, 100, 1);
    path(a_, kNcMillPath, 3, 0, 0)->values.pilotTool = 3;
    path(a_, kNcPlatedDrill, 1, 200, 1);
    path(a_, kNcPlatedDrill, 3, 300, 2, 1); // panel data stays apart from the board's
    path(a_, kNcPlatedDrill, 3, 400, 1);
    path(a_, kNcPlatedDrill, 1, 500, 1, 1);
    Undo_ExpectRoundTrip(w_, [&] { return dump(); }, [&] { EXPECT_EQ(NcTool_CombineToolsOp(w_, 1, 3, 1), 1); });
    NcTool_CombineToolsOp(w_, 1, 3, 1);
    EXPECT_EQ(dumpList(a_->ncElements),
              " [2 T3 p0 pilot0 100 200 400] [1 T3 p0 pilot3] [2 T3 p1 pilot0 300 301 500]");
    EXPECT_EQ(dumpTable(table_), " T2/2 T3/0") << "a kept tool without plating keeps it";
}

TEST_F(NcCombineTest, PlacedSharedPartsFollowUnplacedOnesDoNot)
{
    PartLib* lib = Dsn_Of(w_)->partLibs[0];
    PartDef* placed = Part_Add(lib, "PLACED");
    PartDef* spare = Part_Add(lib, "SPARE");
    for (PartDef* p : {placed, spare}) {
        Part_SetType(p, kPartShared);
        // Each part gets a list of one entry, so first and last are the same. Mem_Alloc gives raw
        // storage; the assignment after it sets the fields before anything reads them.
        auto* entry = static_cast<PartNcEntry*>(Mem_Alloc(sizeof(PartNcEntry)));
        *entry = PartNcEntry {a_, Node_NewList(), nullptr};
        p->ncFirst = p->ncLast = entry;
        path(entry->elements, kNcMillPath, 2, 0, 1);
        path(entry->elements, kNcPlatedDrill, 2, 10, 1);
    }
    // The use count alone tells the two parts apart here, no real part being placed; it is put
    // back to 0 before the teardown.
    placed->useCount = 1;
    Undo_ExpectRoundTrip(w_,
                         [&] { return dumpList(placed->ncFirst->elements) + "|" + dumpList(spare->ncFirst->elements); },
                         [&] { EXPECT_EQ(Cmd_RunOp(w_, 11166, 1, 3, 2, 0, 0, nullptr), 1); });
    Cmd_RunOp(w_, 11166, 1, 3, 2, 0, 0, nullptr);
    EXPECT_EQ(dumpList(placed->ncFirst->elements), " [1 T3 p0 pilot0 0] [2 T3 p0 pilot0 10]");
    EXPECT_EQ(dumpList(spare->ncFirst->elements), " [1 T2 p0 pilot0 0] [2 T2 p0 pilot0 10]");
    placed->useCount = 0;
}

struct Refusal {
    const char* name;
    int32_t table, kept, removed;
};

TEST_F(NcCombineTest, RefusesAMissingTableOrToolAndAToolWithItselfChangingNothing)
{
    path(a_, kNcPlatedDrill, 1, 100, 1);
    path(a_, kNcPlatedDrill, 2, 200, 1);
    const std::string before = dump();
    const Refusal rows[] = {
        {"no table 9", 9, 1, 2},
        {"no kept tool", 1, 7, 2},
        {"no removed tool", 1, 1, 7},
        {"kept is removed", 1, 2, 2},
    };
    // The rows share one design without a reset, so a change made by one row would also fail the
    // rows after it.
    for (const Refusal& r : rows) {
        EXPECT_EQ(Cmd_RunOp(w_, 11166, r.table, r.kept, r.removed, 0, 0, nullptr), 0) << r.name;
        EXPECT_EQ(dump(), before) << r.name;
    }
}

TEST_F(NcCombineTest, UndoAfterTheTableWasDeletedChangesNothingAndLeaksNothing)
{
    path(c_, kNcPlatedDrill, 2, 100, 1);
    // Closes the step so far, so that the step undone below begins with the combine.
    Undo_EndStep(w_);
    EXPECT_EQ(NcTool_CombineToolsOp(w_, 2, 1, 2), 1);
    // The delete clears the pointer it is given, so it gets a copy. From then on other_ holds an
    // old address, which is why the checks use dumpList on layer 6 and not dump(), which would
    // read the table.
    NcToolTable* gone = other_;
    NcTool_DeleteTable(w_, NcTool_GetTableList(w_), &gone);
    Undo_UndoStep(w_);
    EXPECT_EQ(dumpList(c_->ncElements), " [2 T2 p0 pilot0 100]") << "the elements come back";
    Undo_RedoStep(w_);
    EXPECT_EQ(dumpList(c_->ncElements), " [2 T1 p0 pilot0 100]");
}

// The removed tool comes back on the NC tool bar's list with an undo, and goes again with the
// redo: each replay of the step refills the list.
TEST_F(NcCombineTest, UndoAndRedoRefillTheToolBarsToolList)
{
    path(a_, kNcPlatedDrill, 1, 100, 2);
    path(a_, kNcPlatedDrill, 2, 300, 2);
    // A lambda without captures can count in a static variable. As that keeps its value when the
    // test is repeated in one process, it is zeroed on each run.
    static int refills;
    refills = 0;
    NcServices& s = Nc_Services();
    s.refillToolList = [](Workspace*, int32_t) { ++refills; };
    Undo_EndStep(w_);
    EXPECT_EQ(NcTool_CombineToolsOp(w_, 1, 1, 2), 1);
    // The combine may refill the list itself, so undo and redo are each measured against the count
    // just before them, not against a fixed number.
    const int afterCombine = refills;
    Undo_UndoStep(w_);
    EXPECT_GT(refills, afterCombine) << "the undo lists tool 2 again";
    const int afterUndo = refills;
    Undo_RedoStep(w_);
    EXPECT_GT(refills, afterUndo) << "the redo takes it off";
    s.refillToolList = nullptr;
}

} // namespace
