// Exploding placed symbols of the panel fixture: the symbol's items and flashes become the panel's
// own where the instance showed them (turned with it, a flash with the turned aperture), each
// drill the instance placed in the panel's drill paths stays there as a plain hit, and the
// instance is gone; undo gives back the panel as it was.
#include <gtest/gtest.h>

#include <string>

#include "edit/explode/explode.h"
#include "edit/xform/xf_transform.h"
#include "journal/undo_journal.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/net_node.h"
#include "model/part_def.h"
#include "model/sel_item.h"
#include "model/vertex.h"
#include "nc/nc_sym_drill.h"
#include "ncdata/nc_data.h"
#include "paneldata/pnl_data.h"
#include "picking/pick.h"
#include "picking/sel_current.h"
#include "support/panel_fixture.h"
#include "support/undo_round_trip.h"

namespace {

std::string pt(int32_t x, int32_t y) { return std::to_string(x) + "," + std::to_string(y); }

class ExplodeSymbolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Sel_RegisterSelectionsService();
        PanelFixture_Build(&f);
        Edit_RegisterUndoKinds();
        // A second instance upright at 100000,200000 with a drill at its anchor and one 1000 to
        // its right, linked into the NC layer's panel drill paths. The fixture's own stands at
        // 2500000,500000 turned by 90 degrees; its pad takes the rectangle that turns into 14.
        Nc_AddSymbolDrill(&f.symbol->drillFirst, &f.symbol->drillLast, 1000, 0);
        Node_First(f.symbol->pads)->aperture = 13;
        Undo_SetTag(f.w, 0);
        upright = Pnl_AddSymbolInst(f.panel, f.symbol, 100000, 200000, 0.0);
        NcSym_BuildDrills(f.w, f.d.nc, upright);
        NcSym_LinkInstance(f.w, upright);
        Undo_ResetJournals(f.w);
        Undo_SetTag(f.w, 1);
    }
    void TearDown() override
    {
        EditSel_ClearCurrent(f.w, 0);
        Undo_ResetJournals(f.w);
        NcSym_ClearAll(f.w);
        PanelFixture_Destroy(&f);
        SelList_ReleasePool();
    }
    void select(SymbolInst* inst)
    {
        SelList_Append(Sel_CurrentList(f.w), SelList_NewItem(kSelSymbolInst, &f.panel->firstSymbol, inst, nullptr, nullptr));
    }

    // The panel's items after its own line, its flashes after its own two, its placed symbols
    // and the points of the NC layer's panel drill paths.
    std::string panel() const
    {
        std::string out = "items";
        for (const Item* i = f.panelLine->next; i; i = i->next) {
            out += " " + std::to_string(Item_GetKind(i)) + "@" + std::to_string(i->layer->number) + ":";
            if (Item_GetKind(i) == kItemCircle)
                out += pt(i->circle.cx, i->circle.cy) + "r" + std::to_string(i->circle.radius);
            else if (Item_GetKind(i) == kItemLine)
                for (const Vertex* v = Vtx_First(i->line.vertices); v; v = Vtx_Next(v))
                    out += pt(v->x, v->y) + ";";
        }
        out += " | flashes";
        const NetNode* own = Node_Next(Node_First(f.panel->nodes));
        for (const NetNode* n = Node_Next(own); n; n = Node_Next(n))
            if (!Node_IsDeleted(n))
                out += " " + pt(n->x, n->y) + "@" + std::to_string(n->layer->number) + "a" + std::to_string(n->aperture);
        out += " | symbols";
        for (const SymbolInst* i = f.panel->firstSymbol; i; i = i->next)
            out += " " + pt(i->x, i->y);
        out += " | drills";
        for (const NcElement* e = Nc_FirstPanelElement(f.d.nc->ncElements); e; e = Nc_NextPanelElement(e))
            for (const NcPoint* p = Nc_GetElementFirstPoint(e); p; p = p->next) {
                const GeomPoint at = Nc_GetPointPos(p);
                out += " " + std::to_string(p->kind) + ":" + pt(at.x, at.y);
            }
        return out;
    }

    PanelFixture f;
    SymbolInst* upright = nullptr;
};

TEST_F(ExplodeSymbolTest, UprightInstanceLeavesItsItemsFlashesAndDrillsAsPanelData)
{
    const std::string before = panel();
    ASSERT_NE(before.find("| drills 11:100000,200000 11:101000,200000 1:-50000,-50000"), std::string::npos) << before;
    select(upright);
    std::string after;
    Undo_ExpectRoundTrip(f.w, [&] { return panel(); }, [&] {
        EXPECT_EQ(Explode_Selection(f.w, -1), 1);
        after = panel();
    });
    const std::string top = std::to_string(f.d.top->number), silk = std::to_string(f.d.silk->number);
    EXPECT_EQ(after, "items 4@" + top + ":100000,200000r2000 1@" + silk + ":97000,203000;103000,203000; | flashes 101000,200000@" +
                         top + "a13 | symbols 2500000,500000 | drills 1:100000,200000 1:101000,200000 1:-50000,-50000");
    EXPECT_TRUE(SelList_IsEmpty(Sel_CurrentList(f.w)));
}

// The turned instance's line turns about the anchor with it, and its rectangle pad takes the
// rectangle turned by 90 degrees (aperture 14).
TEST_F(ExplodeSymbolTest, TurnedInstanceTurnsItsItemsAndApertures)
{
    select(f.inst);
    ASSERT_EQ(Explode_Selection(f.w, -1), 1);
    const std::string top = std::to_string(f.d.top->number), silk = std::to_string(f.d.silk->number);
    EXPECT_EQ(panel().substr(0, panel().find(" | symbols")),
              "items 4@" + top + ":2500000,500000r2000 1@" + silk + ":2497000,497000;2497000,503000; | flashes 2500000,501000@" +
                  top + "a14");
    EXPECT_NE(panel().find("| symbols 100000,200000 |"), std::string::npos) << panel();
}

// An item whose layer span covers every copper layer is placed once on each of them.
TEST_F(ExplodeSymbolTest, SpannedItemIsPlacedOnEveryLayerOfItsSpan)
{
    Item* circle = Item_First(f.symbol->graphics);
    circle->spanMode = 2; // every copper layer
    int copper = 0;
    for (const Layer* l = Layer_CurrentList(f.w)->head; l; l = l->next)
        copper += Layer_SpanIncludes(2, circle->layer, 0, l);
    ASSERT_GT(copper, 1);
    select(upright);
    ASSERT_EQ(Explode_Selection(f.w, -1), 1);
    int circles = 0;
    for (const Item* i = f.panelLine->next; i; i = i->next)
        circles += Item_GetKind(i) == kItemCircle && i->spanMode == 0;
    EXPECT_EQ(circles, copper);
}

} // namespace
