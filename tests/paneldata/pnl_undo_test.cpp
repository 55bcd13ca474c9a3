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
#include "paneldata/pnl_symbols.h"
#include "support/undo_round_trip.h"

namespace {

// A panel and the workspace that owns it, with lookups by position in the list. The tests hold
// positions rather than pointers because a deletion and its undo may change which nodes are
// linked.
struct Panel {
    Workspace* w;
    PanelContext* p;
    PanelImage* image(int index) const
    {
        PanelImage* i = p->images.first;
        // Position 0 gives the first node, and a position past the end runs off the list and gives
        // null. One test passes symbol(5) on a panel of two symbols for exactly that null.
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

// Writes the panel as text so that two states can be compared with one string comparison. The
// lists are walked from their first node, so order shows directly, while an end pointer or count
// that disagrees with the walk adds a "bad" word. After SetUp the last two lines read "symbols
// 100+nc 200" and "placements 1@100 2@100 3@200".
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
        // The "+nc" mark makes an instance that came back without its NC data differ from the one
        // deleted.
        out += " " + std::to_string(s->x) + (s->ncFirst ? "+nc" : "");
        if (!s->next && f.p->lastSymbol != s)
            out += " bad-last";
    }
    out += "\nplacements";
    // A placement without an instance prints "-" after its id, so a reference that was let go
    // differs from one that points elsewhere.
    for (const PanelSymbolPlacement* pl = f.p->symbolPlacements->first; pl; pl = pl->next)
        out += " " + std::to_string(pl->id) + (pl->instance ? "@" + std::to_string(pl->instance->x) : "-");
    return out + "\n";
}

void insertImage(const Panel& f)
{
    // The old end must be read before the add: the record needs the image that the new one
    // follows, and afterwards the end of the list has moved.
    PanelImage* before = f.p->images.last;
    PanelImage* image = Pnl_AddImage(f.p, 4000, 0, 0.0);
    Undo_Record(f.w, kUndoOpInserted, kUndoKindPanelImage, &f.p->images, image, before, nullptr);
}

// One change to try on a freshly built panel. The name also becomes the last part of the test's
// name, so it may hold only letters, digits and underscores.
struct Operation {
    const char* name;
    std::function<void(const Panel&)> run;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the name in a failure
// instead of the bytes of the struct.
void PrintTo(const Operation& op, std::ostream* out) { *out << op.name; }

// Positions refer to the panel of SetUp: images 0 to 2 are the first, middle and last, symbol 0
// carries an NC entry and symbol 1 none.
const Operation kOperations[] = {
    {"delete_first_image", [](const Panel& f) { Pnl_ImageDelete(f.w, f.p, f.image(0)); }},
    {"delete_middle_image", [](const Panel& f) { Pnl_ImageDelete(f.w, f.p, f.image(1)); }},
    {"delete_last_image", [](const Panel& f) { Pnl_ImageDelete(f.w, f.p, f.image(2)); }},
    {"delete_every_image",
     [](const Panel& f) {
         // The head is read anew each round because the deletion unlinks it. The three deletions
         // fall into one step, so undo must put them back in reverse to find their neighbours.
         while (f.p->images.first)
             Pnl_ImageDelete(f.w, f.p, f.p->images.first);
     }},
    {"insert_image", insertImage},
    {"delete_symbol_with_nc_data", [](const Panel& f) { PnlData_SymInstDelete(f.w, f.p, f.symbol(0)); }},
    {"delete_last_symbol", [](const Panel& f) { PnlData_SymInstDelete(f.w, f.p, f.symbol(1)); }},
};

// Builds a panel with three images, two symbol instances and three placements, with the journal
// empty and recording when the test body starts.
class PanelUndo : public testing::TestWithParam<Operation> {
protected:
    void SetUp() override
    {
        Mem_Init();
        // Taken before anything is built, so TearDown can compare against it after everything is
        // gone.
        before_ = Mem_DataTotal();
        ModelServices& s = Model_Services();
        s.resetAll();
        NcData_AddModelServices();
        PnlData_AddModelServices();
        // Clearing has to come before the two register calls below, or it would drop the kinds
        // they add.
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
        // One plated drill element with a single hit hangs on the first instance, so deleting that
        // instance has nested data to keep and restore.
        Nc_AddPoint(Nc_AppendToList(Pnl_InstAddNcEntry(drilled, nc)->elements, Nc_NewElement(kNcPlatedDrill, 1, 1)),
                    kNcHit, 0, 0);
        Pnl_AddSymbolInst(f_.p, nullptr, 200, 0, 0.0);
        // Placements that hold the first instance (twice over) and the second.
        for (SymbolInst* held : {f_.symbol(0), f_.symbol(0), f_.symbol(1)}) {
            // The new placement is handed to the list by Append. The ids 1, 2 and 3 in the
            // expected texts follow from this order.
            auto* placement = new PanelSymbolPlacement();
            placement->placed = 1;
            placement->instance = held;
            f_.p->symbolPlacements->Append(placement);
        }
        // The journal is emptied after the panel is built, so that building it is no part of what
        // a test undoes.
        Undo_ResetJournals(f_.w);
        Undo_SetTag(f_.w, 1);
        Undo_StoreEnabledSetting(f_.w, 1);
    }
    void TearDown() override
    {
        // The journals go first, while the workspace they belong to still exists, and release the
        // deleted nodes that their records hold.
        Undo_ResetJournals(f_.w);
        Ws_Destroy(f_.w);
        Model_Services().resetAll();
        Ws_ClearRegistry();
        Undo_ClearKinds();
        // A leak leaves the total above the starting value and a double free leaves it below, so
        // equality covers both.
        EXPECT_EQ(Mem_DataTotal(), before_) << "panel data left allocated or freed twice";
    }

    Panel f_ {};
    int before_ = 0;
};

TEST_P(PanelUndo, UndoAndRedoGiveBackThePanelExactly)
{
    // The helper gets two callbacks: one takes the state as text, the other makes the change named
    // by the test parameter.
    Undo_ExpectRoundTrip(f_.w, [&] { return dump(f_); }, [&] { GetParam().run(f_); });
}

INSTANTIATE_TEST_SUITE_P(PanelData, PanelUndo, testing::ValuesIn(kOperations),
                         [](const testing::TestParamInfo<Operation>& info) { return std::string(info.param.name); });

// The fault: a placement kept the instance a deletion freed, and its reference could not be undone.
TEST_F(PanelUndo, PlacementsLetADeletedInstanceGoAndUndoGivesItBack)
{
    // Closes the step so far, so the deletion below is undone by itself.
    Undo_EndStep(f_.w);
    PnlData_SymInstDelete(f_.w, f_.p, f_.symbol(0));
    // Placements 1 and 2 held the deleted instance and now hold none, while 3 keeps the second
    // one. The text is cut from "placements" on to leave images and symbols out of the comparison.
    EXPECT_EQ(dump(f_).substr(dump(f_).find("placements")), "placements 1- 2- 3@200\n");
    // A placement removed before the undo is not found again; the others get their instance back.
    f_.p->symbolPlacements->Remove(f_.p->symbolPlacements->FindById(2));
    Undo_UndoStep(f_.w);
    EXPECT_EQ(dump(f_).substr(dump(f_).find("placements")), "placements 1@100 3@200\n");
    EXPECT_EQ(PnlData_SymInstDelete(f_.w, f_.p, f_.symbol(5)), nullptr) << "a symbol not on the panel changes nothing";
}

TEST_F(PanelUndo, WithoutUndoTheDeletedInstanceIsFreedAndNoPlacementHoldsIt)
{
    // SetUp switched recording on, so both the setting and the tag are set back. With no record to
    // take over the instance, the deletion has to free it, and the memory count in TearDown covers
    // that.
    Undo_StoreEnabledSetting(f_.w, 0);
    Undo_SetTag(f_.w, 0);
    PnlData_SymInstDelete(f_.w, f_.p, f_.symbol(1));
    EXPECT_EQ(dump(f_).substr(dump(f_).find("placements")), "placements 1@100 2@100 3-\n");
}

} // namespace
