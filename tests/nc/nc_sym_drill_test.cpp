#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "journal/undo_journal.h"
#include "model/layer.h"
#include "model/model_services.h"
#include "model/list.h"
#include "model/part_def.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_design_fixture.h"
#include "ncdata/nc_drill_spec.h"
#include "ncdata/nc_tool_table.h"
#include "nc/nc_sym_drill.h"
#include "paneldata/pnl_data.h"

namespace {

class NcSymDrillTest : public NcDesignTest {
protected:
    void SetUp() override
    {
        PnlData_RegisterServices(); // the panel's workspace slot, before the workspace is made
        NcDesignTest::SetUp();
        PnlData_AddModelServices();
        layer_ = Layer_GetOrCreate(w_->layers, 3);
        layer_->type = 21;
        table_ = NcTool_CreateTable(w_, NcTool_GetTableList(w_), 1, kNcTypeEither, "Tools");
        layer_->ncTable = table_;
        symbol_ = Sym_NewNamed("COUPON", 0, 0);
    }
    void TearDown() override
    {
        NcSym_ClearAll(w_);
        Sym_Destroy(nullptr, symbol_);
        NcDesignTest::TearDown();
    }
    // A board drill path of the type with one hit, using the tool (number n, size).
    void used(int32_t n, int32_t size, int32_t type = kNcPlatedDrill)
    {
        NcTool* t = NcTool_GetOrAddToolByNumber(table_, n);
        NcTool_SetSize(t, size);
        NcTool_SetType(t, 3);
        t->id = n;
        NcElement* e = Nc_AppendElement(layer_, Nc_NewElement(type, n, 0));
        Nc_AddPoint(e, kNcHit, 0, 0);
    }
    SymbolInst* place(int32_t x, int32_t y)
    {
        panel_ = Pnl_Create(w_);
        SymbolInst* inst = Pnl_AddSymbolInst(panel_, symbol_, x, y, 0.0);
        NcSym_BuildDrills(w_, layer_, inst);
        NcSym_LinkInstance(w_, inst);
        return inst;
    }
    // An instance at (500, 0) with its hits and no copies yet.
    SymbolInst* builtInstance()
    {
        panel_ = Pnl_Create(w_);
        SymbolInst* inst = Pnl_AddSymbolInst(panel_, symbol_, 500, 0, 0.0);
        NcSym_BuildDrills(w_, layer_, inst);
        return inst;
    }
    // The journal on and a step open.
    void startJournal()
    {
        PnlData_RegisterUndoKinds();
        Undo_ResetJournals(w_);
        Undo_SetTag(w_, 1);
        Undo_StoreEnabledSetting(w_, 1);
        Undo_EndStep(w_);
    }
    // "tool:x,y" of every hit of the instance's NC data.
    static std::vector<std::string> hits(const SymbolInst* inst)
    {
        std::vector<std::string> out;
        for (const PartNcEntry* entry = inst->ncFirst; entry; entry = entry->next)
            for (const NcElement* e = Nc_FirstElement(entry->elements); e; e = e->next)
                for (const NcPoint* p = Nc_GetElementFirstPoint(e); p; p = p->next)
                    out.push_back(std::to_string(e->tool) + ":" + std::to_string(p->x) + "," + std::to_string(p->y));
        return out;
    }
    // "tool:x,y" of every linked copy in the layer's panel drill paths (placed positions).
    std::vector<std::string> copies() const
    {
        std::vector<std::string> out;
        for (const NcElement* e = Nc_FirstPanelElement(layer_->ncElements); e; e = Nc_NextPanelElement(e))
            for (const NcPoint* p = Nc_GetElementFirstPoint(e); p; p = p->next) {
                GeomPoint at = Nc_GetPointPos(p);
                out.push_back(std::to_string(e->tool) + ":" + std::to_string(at.x) + "," + std::to_string(at.y));
            }
        return out;
    }
    void drill(int32_t x, int32_t y, int32_t mode, int32_t rank, int32_t number = 1, int32_t size = 0)
    {
        NcSymbolDrill* d = Nc_AddSymbolDrill(&symbol_->drillFirst, &symbol_->drillLast, x, y);
        const int32_t words[8] = {mode, size, number, rank, 0, 1, 2, 0};
        std::copy(std::begin(words), std::end(words), d->words);
    }
    void sequence(GeomPoint p, GeomPoint q, const int32_t first[6], const int32_t last[6], int32_t hits)
    {
        NcDrillSequence* s = Nc_AddDrillSequence(&symbol_->drillSeqFirst, &symbol_->drillSeqLast, p.x, p.y, q.x, q.y);
        std::copy(first, first + 6, s->words);
        std::copy(last, last + 6, s->words + 6);
        s->words[12] = 2;
        s->words[13] = hits;
    }

    Layer* layer_ = nullptr;
    NcToolTable* table_ = nullptr;
    SymbolDef* symbol_ = nullptr;
    PanelContext* panel_ = nullptr;
};

// Ranks past the list add nothing; the smallest and largest pick by size; a missing tool id none.
TEST_F(NcSymDrillTest, DrillsPickTheirToolByRule)
{
    used(1, 300);
    used(2, 100);
    drill(10, 10, 1, 0);    // smallest: tool 2
    drill(20, 20, 2, 0);    // largest: tool 1
    drill(30, 30, 1, 2);    // third smallest of two: nothing
    drill(40, 40, 4, 0, 9); // tool id 9: nothing
    drill(50, 50, 4, 0, 1); // tool id 1
    SymbolInst* inst = place(1000, 0);
    EXPECT_EQ(hits(inst), (std::vector<std::string>{"2:10,10", "1:20,20", "1:50,50"}));
    EXPECT_EQ(copies(), (std::vector<std::string>{"1:1020,20", "1:1050,50", "2:1010,10"}))
        << "linked copies stand where the instance places the hits, in panel paths sorted by tool";
}

TEST_F(NcSymDrillTest, SequenceOfOneToolSpacesItsHitsEvenly)
{
    used(1, 1000000);
    const int32_t largest[6] = {2, 0, 1, 0, 0, 1};
    sequence({0, 0}, {10000000, 0}, largest, largest, 5);
    SymbolInst* inst = place(0, 0);
    EXPECT_EQ(hits(inst), (std::vector<std::string>{"1:0,0", "1:2500000,0", "1:5000000,0", "1:7500000,0",
                                                    "1:10000000,0"}));
}

// The first end picks the largest tool and the last the smallest: drilled from the last point,
// smallest first, the tools between in size order.
TEST_F(NcSymDrillTest, SizeSequenceRunsFromTheSmallerTool)
{
    used(1, 100);
    used(2, 200);
    used(3, 300);
    const int32_t largest[6] = {2, 0, 1, 0, 0, 1};
    const int32_t smallest[6] = {1, 0, 1, 0, 0, 1};
    sequence({0, 0}, {1000, 0}, largest, smallest, 1);
    SymbolInst* inst = place(0, 0);
    // S = 50 + 150 + 200 = 400, gap (1000 - 400) / 2 = 300: tool 2 at 1000 - (300 + 50 + 100).
    EXPECT_EQ(hits(inst), (std::vector<std::string>{"1:1000,0", "3:0,0", "2:550,0"}));
}

TEST_F(NcSymDrillTest, ClearAndRebuildKeepNoStaleCopies)
{
    used(1, 100);
    drill(10, 10, 1, 0);
    SymbolInst* inst = place(500, 0);
    ASSERT_EQ(copies().size(), 1u);
    NcSym_RebuildInstance(w_, inst);
    EXPECT_EQ(hits(inst), std::vector<std::string>{"1:10,10"});
    EXPECT_EQ(copies(), std::vector<std::string>{"1:510,10"});
    Layer* layers[4];
    EXPECT_EQ(NcSym_ClearInstance(w_, inst, layers, 4), 1);
    EXPECT_EQ(layers[0], layer_);
    EXPECT_TRUE(hits(inst).empty());
    EXPECT_TRUE(copies().empty());
}

// Placing a symbol is one step: its undo takes the instance and the linked copies it put in the
// panel drill paths out again (the drill path made for them too), its redo brings them back at
// the same place, and a new step after the undo frees them (the sanitizer sees any double free).
TEST_F(NcSymDrillTest, PlacementUndoTakesTheLinkedCopiesWithIt)
{
    used(1, 100);
    drill(10, 10, 1, 0);
    panel_ = Pnl_Create(w_);
    startJournal();
    SymbolInst* inst = Pnl_AddSymbolInst(panel_, symbol_, 500, 0, 0.0);
    Undo_Record(w_, kUndoOpInserted, kUndoKindSymbolInst, panel_, inst, nullptr, nullptr);
    NcSym_BuildDrills(w_, layer_, inst);
    NcSym_LinkInstance(w_, inst);
    const std::vector<std::string> placed{"1:510,10"};
    ASSERT_EQ(copies(), placed);
    for (int round = 0; round < 2; ++round) {
        Undo_UndoStep(w_);
        EXPECT_EQ(panel_->firstSymbol, nullptr);
        EXPECT_TRUE(copies().empty());
        EXPECT_EQ(Nc_FirstPanelElement(layer_->ncElements), nullptr) << "the drill path made for them went too";
        Undo_RedoStep(w_);
        EXPECT_EQ(panel_->firstSymbol, inst);
        EXPECT_EQ(copies(), placed);
    }
    Undo_UndoStep(w_);
    Undo_EndStep(w_);
    EXPECT_TRUE(copies().empty());
    Undo_ResetJournals(w_);
}

// Linking the copies as a step and undoing it leaves the hits without copies, so a later link (as
// after a read) gives them their copies again; the journal's copies then go without a trace.
TEST_F(NcSymDrillTest, UndoneCopiesLeaveTheHitsFreeToLinkAgain)
{
    used(1, 100);
    drill(10, 10, 1, 0);
    SymbolInst* inst = builtInstance();
    startJournal();
    NcSym_LinkInstance(w_, inst);
    const std::vector<std::string> placed{"1:510,10"};
    ASSERT_EQ(copies(), placed);
    Undo_UndoStep(w_);
    EXPECT_TRUE(copies().empty());
    NcSym_LinkAll(w_);
    EXPECT_EQ(copies(), placed);
    Undo_ResetJournals(w_);
    EXPECT_EQ(copies(), placed);
}

// After a read the placed symbols' hits get their copies once, however often the link runs; the
// design's reset takes hits and copies away.
TEST_F(NcSymDrillTest, ModelEntriesLinkAfterAReadAndClearBeforeTheDesignGoes)
{
    NcSym_AddModelServices();
    used(1, 100);
    drill(10, 10, 1, 0);
    SymbolInst* inst = builtInstance();
    EXPECT_TRUE(copies().empty());
    Model_Services().ncLinkPanelDrills(w_);
    Model_Services().ncLinkPanelDrills(w_);
    EXPECT_EQ(copies(), std::vector<std::string>{"1:510,10"});
    Model_Services().ncClearPanelDrills(w_);
    EXPECT_TRUE(hits(inst).empty());
    EXPECT_TRUE(copies().empty());
    Model_Services().ncLinkPanelDrills = nullptr;
    Model_Services().ncClearPanelDrills = nullptr;
}

} // namespace
