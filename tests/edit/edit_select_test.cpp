// The edit selection layer over the fixture design: window picks in the four selection modes,
// picking again to deselect, connected line ends that follow pads, Add Previous per editor, and
// the selection-mode switches.
#include <gtest/gtest.h>

#include "dispatch/cmd_services.h"
#include "picking/sel_access.h"
#include "picking/sel_list.h"
#include "edit/select/edit_sel_state.h"
#include "edit_select_fixture.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/layer.h"
#include "model/net.h"
#include "model/list.h"
#include "model/pin.h"
#include "model/vertex.h"

namespace {

struct WindowCase {
    const char* what;
    uint8_t mode;
    int32_t command;
    int32_t x1, y1, x2, y2;
    std::vector<int> kinds;
    Names expected;
};

class EditWindowTest : public EditSelectTest, public testing::WithParamInterface<WindowCase> {};

// Which objects a window takes by mode: inside takes what lies wholly within, crossing also what
// touches the edge, outside what lies beyond (only for Move, Copy, Delete, Rotate and the Mirrors).
TEST_P(EditWindowTest, WindowTakesTheObjectsOfItsMode)
{
    const WindowCase& c = GetParam();
    only(c.kinds);
    w_->view->cursorMode = c.mode;
    command(c.command);
    const int picked = Edit_PickInWindow(w_, c.x1, c.y1, c.x2, c.y2, f_, 1);
    EXPECT_EQ(picked, c.expected.empty() ? 0 : 1);
    EXPECT_EQ(names(current()), c.expected);
    for (const SelItem* i = current()->first; i; i = i->next)
        EXPECT_EQ(Sel_IsItemHighlighted(i), 1) << name(i);
}

const WindowCase kWindowCases[] = {
    // what                                    mode  command x1      y1      x2      y2     kinds  expected
    {"inside takes the whole line",            0x01, 302,   -5000,  -5000,  15000,  9000,  {11},  {"1:line"}},
    {"inside passes the circle it cuts",       0x01, 302,   42000,  -1000,  44000,  1000,  {11},  {}},
    {"crossing takes the circle it cuts",      0x21, 302,   42000,  -1000,  44000,  1000,  {11},  {"1:circle"}},
    {"inside takes the quarter arc",           0x01, 303,   49000,  -1000,  56000,  6000,  {11},  {"1:arc"}},
    {"inside takes the polygon",               0x01, 306,   -1000,  29000,  21000,  51000, {11},  {"1:polygon"}},
    {"crossing takes the silk text",           0x21, 302,   4000,   19500,  6000,   20500, {11},  {"1:text"}},
    {"inside takes the flash whose pad fits",  0x01, 302,   59000,  -1000,  61500,  1000,  {12},  {"6:freeNode"}},
    {"inside takes the free via",              0x01, 302,   69000,  -1000,  71000,  1000,  {13},  {"7:freeVia"}},
    {"inside takes the unturned component",    0x01, 302,   155000, -5000,  165000, 5000,  {22},  {"4:u2"}},
    {"outside with Move takes the rest",       0x11, 302,   -100000, -100000, 71000, 1000, {22},  {"4:r1", "4:r2", "4:u1", "4:u2"}},
    {"outside with Delete takes the rest",     0x11, 306,   99000,  -5000,  200000, 5000,  {13},  {"7:freeVia"}},
    {"outside is ignored by Move Vertex",      0x11, 220,   69000,  -1000,  71000,  1000,  {13},  {"7:freeVia"}},
    {"outside is ignored outside edit commands", 0x11, 0,   69000,  -1000,  71000,  1000,  {13},  {"7:freeVia"}},
    {"an empty window takes nothing",          0x01, 302,   -900000, -900000, -800000, -800000, {11, 12, 13, 22}, {}},
};

INSTANTIATE_TEST_SUITE_P(Modes, EditWindowTest, testing::ValuesIn(kWindowCases),
                         [](const testing::TestParamInfo<WindowCase>& info) {
                             return "case" + std::to_string(info.index);
                         });

// A window over objects already selected must not name them twice (an edit would move them twice).
TEST_F(EditSelectTest, WindowOverSelectedObjectsAddsThemOnce)
{
    only({11});
    command(kEditCmdMove);
    ASSERT_EQ(Edit_PickInWindow(w_, -5000, -5000, 15000, 9000, f_, 1), 1);
    EXPECT_EQ(names(current()), (Names{"1:line"}));
    EXPECT_EQ(Edit_PickInWindow(w_, -5000, -5000, 15000, 9000, f_, 1), 0);
    // An object whose highlight was lost (a redraw, another editor's clear) is found again, and
    // still named once.
    Item_Unmark(d_.line);
    ASSERT_EQ(Edit_PickInWindow(w_, -5000, -5000, 15000, 9000, f_, 1), 1);
    EXPECT_EQ(names(current()), (Names{"1:line"}));
}

// Picking a selected object again marks it, and dropping the marked items deselects it.
TEST_F(EditSelectTest, PickingASelectedObjectAgainDeselectsIt)
{
    only({11});
    command(kEditCmdCopy);
    ASSERT_EQ(Edit_PickAtPoint(w_, 5000, 0, f_, 1), 1);
    EXPECT_EQ(names(current()), (Names{"1:line"}));
    EXPECT_TRUE(d_.line->kind & kItemMark);
    ASSERT_EQ(Edit_PickAtPoint(w_, 5000, 0, f_, 1), 1);
    EXPECT_EQ(names(current()), (Names{"1:line*"}));
    Edit_SetLastDroppedItem(w_, current()->first);
    EditSel_DropMarkedCurrent(w_);
    EXPECT_TRUE(SelList_IsEmpty(current()));
    EXPECT_FALSE(d_.line->kind & kItemMark);
    EXPECT_EQ(Edit_LastDroppedItem(w_), nullptr);
}

// Without the add flag the pick only answers whether something is there.
TEST_F(EditSelectTest, PickWithoutAddLeavesTheSelection)
{
    only({11});
    EXPECT_EQ(Edit_PickAtPoint(w_, 5000, 0, f_, 0), 1);
    EXPECT_EQ(Edit_PickAtPoint(w_, -500000, 0, f_, 0), 0);
    EXPECT_TRUE(SelList_IsEmpty(current()));
    EXPECT_FALSE(d_.line->kind & kItemMark);
}

Vertex* vertexAt(const Item* line, int32_t x, int32_t y)
{
    for (Vertex* v = Vtx_First(line->line.vertices); v; v = Vtx_Next(v))
        if (v->x == x && v->y == y)
            return v;
    return nullptr;
}

// Moving a pad takes the end of its net's line with it; picking the pad again releases the end.
TEST_F(EditSelectTest, LineEndFollowsAMovedPadAndIsReleasedWithIt)
{
    only({32});
    command(kEditCmdMove);
    Vertex* end = vertexAt(d_.gndLine, 0, -10000);
    ASSERT_NE(end, nullptr);
    ASSERT_EQ(Edit_PickAtPoint(w_, 0, -10000, f_, 1), 1);
    EXPECT_EQ(names(current()), (Names{"6:gndNode", "9:gndLine"}));
    EXPECT_TRUE(Edit_TestHiliteBit(end->flag));
    ASSERT_EQ(Edit_PickAtPoint(w_, 0, -10000, f_, 1), 1);
    EXPECT_EQ(names(current()), (Names{"6:gndNode*", "9:gndLine*"}));
    EXPECT_FALSE(Edit_TestHiliteBit(end->flag));
    EditSel_DropMarkedCurrent(w_);
    EXPECT_TRUE(SelList_IsEmpty(current()));
}

// Copy leaves the traces where they are: no ends are taken.
TEST_F(EditSelectTest, CopyTakesNoLineEnds)
{
    only({32});
    command(kEditCmdCopy);
    ASSERT_EQ(Edit_PickAtPoint(w_, 0, -10000, f_, 1), 1);
    EXPECT_EQ(names(current()), (Names{"6:gndNode"}));
}

Item* traceTo(FixtureDesign& d, Net* net, Layer* layer, GeomPoint from, GeomPoint to)
{
    SList* path = Node_NewList();
    Vtx_Append(path, from.x, from.y, 0);
    Vtx_Append(path, to.x, to.y, 0);
    DrawAttr attr{layer, 1, 0, 1000};
    return Item_CreateLine(d.w, net->objects, path, &attr, net, 1);
}

// A component's single-pad pin drags only the traces on its side's layer; a via drags the traces
// of every layer; a selected line is not taken again as an end.
TEST_F(EditSelectTest, ComponentAndViaEndsFollowTheirLayers)
{
    Pin* pin = d_.r1->pins->first;
    GeomPoint at{pin->x, pin->y};
    XfPoint_ComponentPointToWorld(d_.r1, &at);
    Layer* side = Pin_GetLayerForSide(w_, d_.r1, pin);
    ASSERT_NE(side, nullptr);
    Layer* other = side == d_.top ? d_.bottom : d_.top;
    Item* onSide = traceTo(d_, d_.gnd, side, at, GeomPoint{at.x + 5000, at.y});
    Item* offSide = traceTo(d_, d_.gnd, other, GeomPoint{at.x, at.y + 5000}, at);
    Item* toVia = traceTo(d_, d_.gnd, d_.inner, GeomPoint{d_.gndVia->x, d_.gndVia->y - 5000},
                          GeomPoint{d_.gndVia->x, d_.gndVia->y});
    extra_ = {{onSide, "onSide"}, {offSide, "offSide"}, {toVia, "toVia"}};
    command(kEditCmdRotate);
    SelList* list = current();
    SelItem* comp = SelList_NewItem(kSelComponent, d_.r1, nullptr, nullptr, nullptr);
    EditSel_SelectItem(w_, comp);
    EditSel_AddConnectedEnds(w_, list, comp, 1);
    SelItem* via = SelList_NewItem(kSelVia, d_.gnd->vias, d_.gndVia, nullptr, nullptr);
    EditSel_SelectItem(w_, via);
    EditSel_AddConnectedEnds(w_, list, via, 1);
    EditSel_AddConnectedEnds(w_, list, via, 1);
    EXPECT_EQ(names(list), (Names{"4:r1", "9:onSide", "7:gndVia", "9:toVia"}));
    Item_Mark(offSide);
    EditSel_AddConnectedEnds(w_, list, comp, 1);
    EXPECT_EQ(SelList_Count(list), 4);
}

// Add Previous brings back the last edit's selection of the current editor only; objects that
// went since are left out, and so are vertex items when the ends do not follow.
TEST_F(EditSelectTest, AddPreviousRestoresTheEditorsLastSelection)
{
    command(kEditCmdMove);
    EditSel_SelectItem(w_, SelList_NewItem(kSelObject, Dsn_Items(w_), d_.line, nullptr, d_.top));
    EditSel_SelectItem(w_, SelList_NewItem(kSelVia, d_.gnd->vias, d_.gndVia, nullptr, nullptr));
    EditSel_SelectItem(w_, SelList_NewItem(kSelVertex, d_.gnd->objects, d_.gndLine, Vtx_First(d_.gndLine->line.vertices), nullptr));
    EditSel_RememberSelection(kEditSubMove, current(), Edit_PreviousList(w_));
    ASSERT_EQ(EditSel_ClearCurrent(w_, 1), 1);
    EXPECT_EQ(EditSel_ClearCurrent(w_, 1), 0);
    EXPECT_FALSE(d_.line->kind & kItemMark);

    w_->editorMode = kEditorPart;
    EditSel_RestorePrevious(w_, 1);
    EXPECT_TRUE(SelList_IsEmpty(current()));
    w_->editorMode = kEditorCam;

    w_->view->cursorMode = kEditModeSingle | kEditModeAddPrevious;
    command(kEditCmdCopy);
    EditSel_RestorePrevious(w_, 0);
    EXPECT_EQ(w_->view->cursorMode, kEditModeSingle);
    EXPECT_EQ(names(current()), (Names{"1:line", "7:gndVia"}));
    EXPECT_TRUE(d_.line->kind & kItemMark);
    EXPECT_TRUE(SelList_IsEmpty(Edit_PreviousList(w_)));
}

// The vertex and segment commands leave the previous selection empty.
TEST_F(EditSelectTest, VertexCommandsRememberNothing)
{
    EditSel_SelectItem(w_, SelList_NewItem(kSelObject, Dsn_Items(w_), d_.line, nullptr, d_.top));
    for (int sub : {kEditSubMoveVertex, kEditSubAddVertex, kEditSubDeleteVertex, kEditSubDeleteSegment}) {
        EditSel_RememberSelection(sub, current(), Edit_PreviousList(w_));
        EXPECT_TRUE(SelList_IsEmpty(Edit_PreviousList(w_))) << sub;
    }
    EditSel_RememberSelection(kEditSubDelete, current(), Edit_PreviousList(w_));
    EXPECT_EQ(SelList_Count(Edit_PreviousList(w_)), 1);
}

// An object deleted after the edit is not read through the previous selection.
TEST_F(EditSelectTest, AddPreviousSkipsObjectsDeletedSince)
{
    EditSel_SelectItem(w_, SelList_NewItem(kSelObject, Dsn_Items(w_), d_.line, nullptr, d_.top));
    EditSel_SelectItem(w_, SelList_NewItem(kSelObject, Dsn_Items(w_), d_.circle, nullptr, d_.top));
    EditSel_RememberSelection(kEditSubDelete, current(), Edit_PreviousList(w_));
    EditSel_ClearCurrent(w_, 1);
    Item_Delete(w_, Dsn_Items(w_), d_.line, 1);
    d_.line = nullptr;
    EditSel_RestorePrevious(w_, 1);
    EXPECT_EQ(names(current()), (Names{"1:circle"}));
}

TEST_F(EditSelectTest, DropItemUnlinksOnlyItemsOfTheList)
{
    SelItem* a = SelList_NewItem(kSelObject, Dsn_Items(w_), d_.line, nullptr, d_.top);
    SelItem* b = SelList_NewItem(kSelObject, Dsn_Items(w_), d_.circle, nullptr, d_.top);
    EditSel_SelectItem(w_, a);
    EditSel_SelectItem(w_, b);
    SelItem* stranger = SelList_NewItem(kSelObject, Dsn_Items(w_), d_.arc, nullptr, d_.top);
    EXPECT_EQ(EditSel_DropItem(current(), stranger), nullptr);
    EXPECT_EQ(EditSel_DropItem(current(), a), b);
    EXPECT_FALSE(d_.line->kind & kItemMark);
    EXPECT_EQ(names(current()), (Names{"1:circle"}));
    SelList_ReleaseItem(stranger);
    EXPECT_EQ(EditSel_SelectItem(w_, nullptr), 0);
}

TEST_F(EditSelectTest, HiliteBitIsBitSeven)
{
    EXPECT_EQ(Edit_SetHiliteBit(0x01), 0x81);
    EXPECT_EQ(Edit_ClearHiliteBit(0xFF), 0x7F);
    EXPECT_EQ(Edit_TestHiliteBit(0x80), 1);
    EXPECT_EQ(Edit_TestHiliteBit(0x7F), 0);
}

// Pads behind items: a via's pad on a layer and its location; a layer without a pad answers -1.
TEST_F(EditSelectTest, PadOnLayerOfAViaAndANode)
{
    SelItem* via = SelList_NewItem(kSelVia, d_.gnd->vias, d_.gndVia, nullptr, nullptr);
    int32_t ap = 0;
    GeomPoint at{};
    EXPECT_EQ(EditSel_PadOnLayer(w_, via, d_.inner, &ap, &at), 0);
    EXPECT_EQ(ap, 11);
    EXPECT_EQ(at.x, d_.gndVia->x);
    EXPECT_EQ(EditSel_PadOnLayer(w_, via, d_.silk, &ap, &at), 1);
    EXPECT_EQ(ap, -1);
    EXPECT_EQ(at.x, 0);
    EXPECT_EQ(EditSel_ItemPadstack(w_, via), d_.viaPad);
    SelItem* node = SelList_NewItem(kSelNode, d_.gndNode, nullptr, d_.top, nullptr);
    EXPECT_EQ(EditSel_PadOnLayer(w_, node, d_.top, &ap, &at), 0);
    EXPECT_EQ(ap, 8);
    EXPECT_EQ(EditSel_PadOnLayer(w_, node, d_.bottom, &ap, &at), 1);
    EXPECT_EQ(EditSel_ItemAperture(w_, node), 8);
    SelList_ReleaseItem(via);
    SelList_ReleaseItem(node);
}

// Menu checks the mode switches gave, as "id=on".
std::vector<std::string>* g_checks = nullptr;
void noteCheck(Workspace*, int32_t id, int on)
{
    if (g_checks)
        g_checks->push_back(std::to_string(id) + "=" + std::to_string(on));
}

// Group selection switches multiple selection with it; the mode commands from the menu finish at
// once; the bare group mode ends only when group is alone; a switch already in its state does
// nothing, not even a menu check.
TEST_F(EditSelectTest, SelectionModeSwitchesAndTheirMenuChecks)
{
    std::vector<std::string> checks;
    g_checks = &checks;
    auto saved = Cmd_Services().save();
    Cmd_Services().setMenuCheck = noteCheck;
    w_->view->cursorMode = kEditModeSingle;
    w_->command->done = 0;
    EditSel_ToggleGroup(w_, 0);
    EXPECT_EQ(w_->view->cursorMode, 0xC1);
    EXPECT_EQ(w_->command->done, 0);
    EditSel_GroupModeOn(w_);
    EditSel_ToggleCross(w_, 1);
    EXPECT_EQ(w_->view->cursorMode, 0xE1);
    EXPECT_EQ(w_->command->done, 1);
    EditSel_EndBareGroupMode(w_);
    EXPECT_EQ(w_->view->cursorMode, 0xE1);
    EditSel_SetOutside(w_, 0);
    EXPECT_EQ(w_->view->cursorMode, 0xF1);
    EditSel_SetInside(w_, 0);
    EditSel_ToggleGroup(w_, 0);
    EXPECT_EQ(w_->view->cursorMode, 0x21);
    EditSel_CrossModeOff(w_);
    EditSel_GroupModeOn(w_);
    EditSel_EndBareGroupMode(w_);
    EXPECT_EQ(w_->view->cursorMode, 0x01);
    EXPECT_EQ(checks, (std::vector<std::string>{"350=1", "351=1", "352=1", "350=0", "351=0", "352=0", "350=1",
                                                "350=0"}));
    Cmd_Services().restore(saved);
    g_checks = nullptr;
}

// The mode commands run as the command road starts them (menu, tool bar, macro statements).
TEST_F(EditSelectTest, ModeCommandsRunThroughTheRoad)
{
    w_->view->cursorMode = kEditModeSingle;
    for (int32_t id : {kEditCmdGroup, kEditCmdCross, kEditCmdOutside}) {
        w_->command->commandId = id;
        EXPECT_EQ(Cmd_DispatchImmediate(w_, 0, 0), 1) << id;
    }
    EXPECT_EQ(w_->view->cursorMode, 0xF1);
    for (int32_t id : {kEditCmdInside, kEditCmdMultiple}) {
        w_->command->commandId = id;
        Cmd_DispatchImmediate(w_, 0, 0);
    }
    EXPECT_EQ(w_->view->cursorMode, 0xA1);
}

} // namespace
