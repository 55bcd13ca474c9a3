// The panel's records in the journal: deleting and inserting step images and placed symbols,
// made as one step, is undone and redone twice over and must give back the panel's lists exactly
// (order, ends and counts), and the journal frees what it held once a step is discarded.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "core/mem_alloc.h"
#include "journal/undo_journal.h"
#include "journal/undo_registry.h"
#include "model/layer.h"
#include "model/model_services.h"
#include "model/part_def.h"
#include "model/workspace.h"
#include "ncdata/nc_data.h"
#include "paneldata/pnl_data.h"
#include "platform/os/svc_table.h"
#include "support/undo_round_trip.h"

namespace {

struct Panel {
    Workspace* w;
    PanelContext* p;
    PanelImage* image(int index) const
    {
        PanelImage* i = p->images.first;
        while (i && index-- > 0)
            i = i->next;
        return i;
    }
    SymbolInst* symbol(int index) const
    {
        SymbolInst* s = p->firstSymbol;
        while (s && index-- > 0)
            s = s->next;
        return s;
    }
};

std::string dump(const Panel& f)
{
    std::string out = "images";
    int count = 0;
    for (const PanelImage* i = f.p->images.first; i; i = i->next, ++count) {
        out += " " + std::to_string(i->id) + "@" + std::to_string(i->x);
        if (!i->next && f.p->images.last != i)
            out += " bad-last";
    }
    if (count != f.p->images.count)
        out += " bad-count";
    out += "\nsymbols";
    for (const SymbolInst* s = f.p->firstSymbol; s; s = s->next) {
        out += " " + std::to_string(s->x) + (s->ncFirst ? "+nc" : "");
        if (!s->next && f.p->lastSymbol != s)
            out += " bad-last";
    }
    return out + "\n";
}

void insertImage(const Panel& f)
{
    PanelImage* before = f.p->images.last;
    PanelImage* image = Pnl_AddImage(f.p, 4000, 0, 0.0);
    Undo_Record(f.w, kUndoOpInserted, kUndoKindPanelImage, &f.p->images, image, before, nullptr);
}

struct Operation {
    const char* name;
    std::function<void(const Panel&)> run;
};

void PrintTo(const Operation& op, std::ostream* out) { *out << op.name; }

const Operation kOperations[] = {
    {"delete_first_image", [](const Panel& f) { Pnl_ImageDelete(f.w, f.p, f.image(0)); }},
    {"delete_middle_image", [](const Panel& f) { Pnl_ImageDelete(f.w, f.p, f.image(1)); }},
    {"delete_last_image", [](const Panel& f) { Pnl_ImageDelete(f.w, f.p, f.image(2)); }},
    {"delete_every_image",
     [](const Panel& f) {
         while (f.p->images.first)
             Pnl_ImageDelete(f.w, f.p, f.p->images.first);
     }},
    {"insert_image", insertImage},
    {"delete_symbol_with_nc_data", [](const Panel& f) { Sym_InstDelete(f.w, f.p, f.symbol(0)); }},
    {"delete_last_symbol", [](const Panel& f) { Sym_InstDelete(f.w, f.p, f.symbol(1)); }},
};

class PanelUndo : public testing::TestWithParam<Operation> {
protected:
    void SetUp() override
    {
        Mem_Init();
        before_ = Mem_DataTotal();
        ModelServices& s = Model_Services();
        s.resetAll();
        NcData_AddModelServices();
        PnlData_AddModelServices();
        Undo_ClearKinds();
        NcData_RegisterServices();
        PnlData_RegisterServices();
        f_.w = Ws_Create(nullptr, nullptr, nullptr, 0, 0xffffff);
        Ws_CreateDesignData(f_.w);
        f_.p = Pnl_Of(f_.w);
        for (int32_t x : {1000, 2000, 3000})
            Pnl_AddImage(f_.p, x, 0, 0.0);
        Layer* nc = Layer_GetOrCreate(f_.w->layers, 3);
        SymbolInst* drilled = Pnl_AddSymbolInst(f_.p, nullptr, 100, 0, 0.0);
        Nc_AddPoint(Nc_AppendToList(Pnl_InstAddNcEntry(drilled, nc)->elements, Nc_NewElement(kNcPlatedDrill, 1, 1)),
                    kNcHit, 0, 0);
        Pnl_AddSymbolInst(f_.p, nullptr, 200, 0, 0.0);
        Undo_ResetJournals(f_.w);
        Undo_SetTag(f_.w, 1);
        Undo_StoreEnabledSetting(f_.w, 1);
    }
    void TearDown() override
    {
        Undo_ResetJournals(f_.w);
        Ws_Destroy(f_.w);
        Model_Services().resetAll();
        Ws_ClearRegistry();
        Undo_ClearKinds();
        EXPECT_EQ(Mem_DataTotal(), before_) << "panel data left allocated or freed twice";
    }

    Panel f_ {};
    int before_ = 0;
};

TEST_P(PanelUndo, UndoAndRedoGiveBackThePanelExactly)
{
    Undo_ExpectRoundTrip(f_.w, [&] { return dump(f_); }, [&] { GetParam().run(f_); });
}

INSTANTIATE_TEST_SUITE_P(PanelData, PanelUndo, testing::ValuesIn(kOperations),
                         [](const testing::TestParamInfo<Operation>& info) { return std::string(info.param.name); });

TEST_F(PanelUndo, SymbolReferenceOfAnImageIsAStandInThatReportsItself)
{
    Svc_ForgetReports();
    EXPECT_EQ(Undo_Record(f_.w, kUndoOpRemoved, kUndoKindSymbolRef, f_.image(0), f_.symbol(0), nullptr, nullptr), 0);
    EXPECT_TRUE(Svc_StandInReported(Undo_KindOps(kUndoKindSymbolRef)->standIn));
    EXPECT_EQ(Sym_InstDelete(f_.w, f_.p, f_.symbol(5)), nullptr) << "a symbol not on the panel changes nothing";
}

} // namespace
