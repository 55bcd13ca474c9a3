// Remove Isolated Pads: a selected flash that touches nothing on its layer goes; one touching
// another selected flash, a line or a circle stays; unselected flashes stay and do not keep a
// selected one.
#include <gtest/gtest.h>

#include "apertures/ap_module.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_table.h"
#include "core/msg_catalog.h"
#include "dispatch/cmd_command.h"
#include "gerber/gbr_test_env.h"
#include "journal/undo_journal.h"
#include "model/aperture_base.h"
#include "model/design_data.h"
#include "model/item_ref.h"
#include "model/comp.h"
#include "model/net_node.h"
#include "model/padstack.h"
#include "model/pin.h"
#include "model/via.h"
#include "model/node_ref.h"
#include "model/vertex.h"
#include "optimize/pad_isolated.h"
#include "picking/sel_current.h"
#include "picking/sel_list.h"
#include "polyengine/poly_items.h"
#include "support/design_fixture.h"
#include "support/test_paths.h"

namespace pad_isolated_test {

// Each test lays out pads, pins, vias and tracks on the fixture's layer, runs the removal through
// operation 10170 or a direct call, and checks what is left. Several then take one undo step and
// expect the former state. The tests and the removal share the workspace's current selection list:
// helpers and tests append to it, and only entries in it are candidates. The fixture therefore
// puts a list in place before any pad is made. Distances are written in mils, at 12700 model units
// each.
constexpr int32_t kMil = 12700;

class IsolatedPads : public GbrDesignTest {
protected:
    void SetUp() override
    {
        GbrDesignTest::SetUp();
        PadIso_RegisterCommands();
        layer->type = 1;
        // With every other layer hidden, the removal has just the test layer shown, until a test
        // shows another.
        for (Layer* l = w->layers->head; l; l = l->next)
            Layer_SetState(l, l == layer ? kLayerShown : kLayerHidden);
        // A reference to the slot for the current editor mode, so the assignment below fills the
        // slot itself. The flag records whether the list was made here, because only then may the
        // teardown free it.
        SelList*& current = w->view->selections[w->editorMode & 7];
        ownSelection = current == nullptr;
        if (ownSelection)
            current = SelList_NewList();
    }
    void TearDown() override
    {
        // The slot is looked up again from the editor mode, so a test must leave that mode as it
        // found it. Clearing the slot keeps the view from pointing at a freed list.
        SelList*& current = w->view->selections[w->editorMode & 7];
        if (ownSelection) {
            SelList_FreeList(current);
            current = nullptr;
        }
        GbrDesignTest::TearDown();
    }

    int32_t round(int32_t size) { return Dcode_Define(Dcode_TableOf(w), kApTypeRound, size, 0, 0, nullptr, nullptr); }

    // Makes a 60 mil round flash, which reaches 30 mil from its centre: two of them touch up to 60
    // mil between centres. A null layer means the test layer. An unselected pad is on the layer
    // but has no entry in the selection.
    NetNode* pad(int32_t x, int32_t y, bool selected = true, Layer* on = nullptr)
    {
        NetNode* n = Node_Create(w, Dsn_Of(w)->freeNodes, x, y, on ? on : layer, round(60 * kMil), nullptr, 1);
        if (selected)
            SelList_Append(Sel_CurrentList(w), SelList_NewItem(kSelNode, n, nullptr, nullptr, nullptr));
        return n;
    }
    // The track is 10 mil wide and is never selected, yet it still counts as something a pad can
    // touch.
    void line(GeomPoint a, GeomPoint b)
    {
        SList* v = Node_NewList();
        Vtx_Append(v, a.x, a.y, 0);
        Vtx_Append(v, b.x, b.y, 0);
        const DrawAttr attr{layer, round(10 * kMil), 0, -1};
        Item_CreateLine(w, Dsn_Of(w)->items, v, &attr, nullptr, 1);
    }
    void circle(int32_t x, int32_t y, int32_t r)
    {
        const DrawAttr attr{layer, round(10 * kMil), 0, -1};
        Item_CreateCircle(w, Dsn_Of(w)->items, x, y, r, &attr, nullptr, 1);
    }
    // Deleted nodes are skipped because a layer's reference may still lead to one.
    int flashes(const Layer* on = nullptr) const
    {
        int n = 0;
        const Layer* l = on ? on : layer;
        for (NodeRef* r = l->nodeRefs ? l->nodeRefs->head : nullptr; r; r = r->next)
            n += r->node && !Node_IsDeleted(r->node) ? 1 : 0;
        return n;
    }
    // The pointer is compared with the layer's references before the node is read, so a node no
    // longer listed is not dereferenced. Only the test layer is searched.
    bool alive(const NetNode* n) const
    {
        for (NodeRef* r = layer->nodeRefs ? layer->nodeRefs->head : nullptr; r; r = r->next)
            if (r->node == n && !Node_IsDeleted(n))
                return true;
        return false;
    }

    bool ownSelection = false;
};

TEST_F(IsolatedPads, OnlySelectedPadsTouchingNothingGo)
{
    NetNode* alone = pad(0, 0);
    NetNode* pairA = pad(1000 * kMil, 0);
    NetNode* pairB = pad(1060 * kMil, 0); // edges meet: clearance 0
    NetNode* onLine = pad(2000 * kMil, 0);
    line({2000 * kMil, 0}, {2500 * kMil, 0});
    NetNode* inRing = pad(3000 * kMil, 0);
    // The radius equals that of the pad, so the 10 mil outline covers 25 to 35 mil from the centre
    // and runs over the pad's edge at 30.
    circle(3000 * kMil, 0, 30 * kMil);
    NetNode* byUnselected = pad(4000 * kMil, 0);
    // At 50 mil between centres the two overlap by 10 mil, so the selected one goes only because
    // its neighbour is unselected.
    NetNode* unselected = pad(4050 * kMil, 0, false);
    NetNode* apart = pad(5000 * kMil, 0);
    NetNode* apartToo = pad(5061 * kMil, 0); // 1 mil apart
    EXPECT_EQ(Cmd_RunOp(w, 10170, 0, 0, 0, 0, 0, nullptr), 1);
    EXPECT_FALSE(alive(alone));
    EXPECT_TRUE(alive(pairA));
    EXPECT_TRUE(alive(pairB));
    EXPECT_TRUE(alive(onLine));
    EXPECT_TRUE(alive(inRing));
    EXPECT_FALSE(alive(byUnselected));
    EXPECT_TRUE(alive(unselected));
    EXPECT_FALSE(alive(apart));
    EXPECT_FALSE(alive(apartToo));
    EXPECT_EQ(Sel_CurrentList(w)->first, nullptr);
    // Nine flashes were made and four go: the lone one, the one beside the unselected flash, and
    // the two 61 mil apart.
    EXPECT_EQ(flashes(), 5);
    Undo_UndoStep(w);
    // A single step restores all four, so the removal is journalled as one unit.
    EXPECT_EQ(flashes(), 9);
}

// Pins and vias of the selection are pads too: an isolated one loses its pad on the layer (with
// undo), one touching a line keeps it.
TEST_F(IsolatedPads, SelectedPinsAndViasLoseTheirIsolatedPadOnTheLayer)
{
    // Hidden, so the pads on this layer must survive the removal.
    Layer* other = Layer_AppendNew(w->layers);
    other->type = 1;
    Layer_SetState(other, kLayerHidden);
    // Two sizes, so that the checks can tell which layer's pad an aperture belongs to.
    const int32_t ap = round(60 * kMil), otherAp = round(80 * kMil);
    auto padstack = [&](bool both) {
        Padstack* p = Pstk_FindFreeSlot(w->padstacksA);
        Pstk_SetPad(p, layer, ap);
        if (both)
            Pstk_SetPad(p, other, otherAp);
        Pstk_SetUsed(p, 1);
        return p;
    };
    // Shared by both pins and one via. Taking a pad from one owner must therefore give that owner
    // another padstack, not alter this one.
    Padstack* twoPads = padstack(true);
    Padstack* onePad = padstack(false);
    PlacedComp* comp = Comp_Create(w, Comp_DesignList(w), nullptr, 0, 0, 0.0, 0, nullptr, nullptr);
    Pin* lonePin = Pin_Create(w, comp->pins, twoPads, 0, 0, kPinPadstack, -1, 0, "1");
    Pin* tiedPin = Pin_Create(w, comp->pins, twoPads, 1000 * kMil, 0, kPinPadstack, -1, 0, "2");
    line({1000 * kMil, 0}, {1500 * kMil, 0});
    Via* viaTwo = Pstk_AddVia(w, Dsn_Of(w)->freeVias, 3000 * kMil, 0, twoPads, nullptr);
    Via* viaOne = Pstk_AddVia(w, Dsn_Of(w)->freeVias, 4000 * kMil, 0, onePad, nullptr);
    // A pin's entry carries its component first and the pin second; a via's entry leaves the first
    // place null.
    for (Pin* p : {lonePin, tiedPin})
        SelList_Append(Sel_CurrentList(w), SelList_NewItem(kSelPin, comp, p, nullptr, nullptr));
    for (Via* v : {viaTwo, viaOne})
        SelList_Append(Sel_CurrentList(w), SelList_NewItem(kSelVia, nullptr, v, nullptr, nullptr));
    // Compares addresses along the design's list without reading the via passed in, so it can be
    // asked about one that was deleted.
    auto hasVia = [&](const Via* v) {
        for (const Via* o = Via_First(Dsn_Of(w)->freeVias); o; o = o->next)
            if (o == v)
                return true;
        return false;
    };
    EXPECT_EQ(PadIso_RemoveIsolated(w), 3) << "the lone pin's pad and both vias' pads";
    EXPECT_EQ(Pstk_PadAperture(lonePin->padstack, layer), -1);
    EXPECT_EQ(Pstk_PadAperture(lonePin->padstack, other), otherAp) << "the other layer's pad stays";
    EXPECT_EQ(tiedPin->padstack, twoPads);
    // Checked with an assertion that stops the test, since the next lines read the via's padstack.
    ASSERT_TRUE(hasVia(viaTwo));
    EXPECT_EQ(Pstk_PadAperture(viaTwo->padstack, layer), -1);
    EXPECT_EQ(Pstk_PadAperture(viaTwo->padstack, other), otherAp);
    EXPECT_FALSE(hasVia(viaOne)) << "a via left without pads is deleted";
    EXPECT_EQ(Pstk_PadAperture(twoPads, layer), ap) << "the shared padstack is left as it was";
    Undo_UndoStep(w);
    // Undo has to bring back the very same padstack, so pointers are compared, not just pad sizes.
    EXPECT_EQ(lonePin->padstack, twoPads);
    EXPECT_TRUE(hasVia(viaOne));
    EXPECT_EQ(viaTwo->padstack, twoPads);
}

// A single-pad pin (its pad on the top copper) loses its aperture.
TEST_F(IsolatedPads, ASinglePadPinTakesNoAperture)
{
    layer->type = 0;
    const int32_t ap = round(60 * kMil);
    PlacedComp* comp = Comp_Create(w, Comp_DesignList(w), nullptr, 0, 0, 0.0, 0, nullptr, nullptr);
    // There is no padstack here; the pin holds its aperture directly, and -1 stands for none.
    Pin* alone = Pin_Create(w, comp->pins, nullptr, 0, 0, kPinSinglePad, ap, 0, "1");
    Pin* byFlash = Pin_Create(w, comp->pins, nullptr, 1000 * kMil, 0, kPinSinglePad, ap, 0, "2");
    // Centres 50 mil apart, so this flash overlaps the second pin's pad by 10 mil.
    pad(1050 * kMil, 0);
    for (Pin* p : {alone, byFlash})
        SelList_Append(Sel_CurrentList(w), SelList_NewItem(kSelPin, comp, p, nullptr, nullptr));
    Cmd_RunOp(w, 10170, 0, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(alone->aperture, -1);
    EXPECT_EQ(byFlash->aperture, ap) << "a selected flash touching it keeps it";
    Undo_UndoStep(w);
    EXPECT_EQ(alone->aperture, ap);
}

// Layers of the types the work leaves out (here an inner plane, type 2) keep their pads.
TEST_F(IsolatedPads, LeftOutLayerTypesKeepTheirPads)
{
    Layer* plane = Layer_AppendNew(w->layers);
    plane->type = 2;
    // Shown like the test layer, so the layer's type is what keeps its pad, not its visibility.
    Layer_SetState(plane, kLayerShown);
    pad(0, 0, true, plane);
    // The counterpart on the test layer: its removal shows that the operation did run.
    pad(500 * kMil, 0);
    Cmd_RunOp(w, 10170, 0, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(flashes(plane), 1);
    EXPECT_EQ(flashes(), 0);
}

} // namespace pad_isolated_test
