// Move to layer and Copy to layers through their macro statements: the objects that may change
// layer end up on the target (moved or copied), the others stay and raise the skipped-items flag,
// and undo and redo of each step bring back the canonical dump byte for byte.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "apertures/ap_module.h"
#include "apertures/dcode_table.h"
#include "edit/xform/xf_edit.h"
#include "edit/xform/xf_transform.h"
#include "edit_select_fixture.h"
#include "journal/undo_journal.h"
#include "model/design_data.h"
#include "model/sel_item.h"
#include "model/vertex.h"
#include "ncdata/nc_data.h"
#include "platform/ui/headless/ui_responder.h"
#include "support/design_dump.h"

namespace {

std::string toLayerDump(Workspace* w) { return Dump_DesignWithoutStyleTable(w); }

class ToLayerTest : public EditSelectTest {
protected:
    void SetUp() override
    {
        Ap_RegisterModule(); // the workspace gets a D-code table
        EditSelectTest::SetUp();
        Dcode_RegisterUndoKinds();
        Edit_RegisterUndoKinds();
        design_ = Dsn_Of(w_);
    }

public:
    void item(Item* i) { SelList_Append(current(), SelList_NewItem(1, design_->items, i, nullptr, i->layer)); }
    void node(NetNode* n) { SelList_Append(current(), SelList_NewItem(6, n, nullptr, n->layer, nullptr)); }
    void other(int kind, void* a, void* b = nullptr)
    {
        SelList_Append(current(), SelList_NewItem(kind, a, b, nullptr, nullptr));
    }
protected:
    // How many of the design's items and free and net flashes lie on the layer.
    int onLayer(const Layer* layer) const
    {
        int n = 0;
        for (const Item* i = Item_First(design_->items); i; i = i->next)
            n += i->layer == layer;
        for (const NetNode* x = Node_First(Node_EditorList(w_, nullptr)); x; x = Node_Next(x))
            n += x->layer == layer;
        for (const Net* net = design_->nets.head; net; net = net->next)
            for (const NetNode* x = Node_First(net->nodes); x; x = Node_Next(x))
                n += x->layer == layer;
        return n;
    }
    DesignData* design_ = nullptr;
};

struct ToLayerCase {
    const char* name;
    bool copy;
    std::function<void(ToLayerTest*, FixtureDesign&)> select;
    int gainedOnInner;  // objects the inner layer gains
    int lostOnTop;      // objects the top layer loses
    bool skipped;       // objects that could not change layer were met
};

const ToLayerCase kCases[] = {
    {"items moved", false,
     [](ToLayerTest* t, FixtureDesign& d) {
         for (Item* i : {d.line, d.rect, d.circle, d.arc, d.polygon})
             t->item(i);
     },
     5, 5, false},
    {"free and net flashes moved", false,
     [](ToLayerTest* t, FixtureDesign& d) {
         t->node(d.freeNode);
         t->node(d.gndNode);
     },
     2, 2, false},
    {"component and via stay, line moves", false,
     [](ToLayerTest* t, FixtureDesign& d) {
         t->other(4, d.r2);
         t->other(7, Dsn_Of(d.w)->freeVias, d.freeVia);
         t->item(d.line);
     },
     1, 1, true},
    {"items and a flash copied", true,
     [](ToLayerTest* t, FixtureDesign& d) {
         for (Item* i : {d.line, d.circle, d.polygon})
             t->item(i);
         t->node(d.freeNode);
     },
     4, 0, false},
};

TEST_F(ToLayerTest, ObjectsChangeLayerAndUndoRedoRestoreTheDump)
{
    for (const ToLayerCase& c : kCases) {
        SCOPED_TRACE(c.name);
        c.select(this, d_);
        const int inner = onLayer(d_.inner), top = onLayer(d_.top), bottom = onLayer(d_.bottom);
        const std::string before = toLayerDump(w_);
        Undo_EndStep(w_);
        if (c.copy) {
            ASSERT_EQ(Cmd_DispatchOp(w_, kOpSetCopyLayer, d_.inner->number, 1, 0, 0, 0, nullptr), 1);
            ASSERT_EQ(Cmd_DispatchOp(w_, kOpSetCopyLayer, d_.bottom->number, 1, 0, 0, 0, nullptr), 1);
            ASSERT_EQ(Cmd_DispatchOp(w_, kOpCopyToLayers, 0, 0, 0, 0, 0, nullptr), 1);
            EXPECT_EQ(onLayer(d_.bottom), bottom + c.gainedOnInner);
            int32_t left[4];
            EXPECT_EQ(Edit_CopyLayers(w_, left, 4), 0) << "the copy-to-layers list is emptied";
        } else {
            ASSERT_EQ(Cmd_DispatchOp(w_, kOpMoveToLayer, d_.inner->number, 0, 0, 0, 0, nullptr), 1);
        }
        EXPECT_EQ(onLayer(d_.inner), inner + c.gainedOnInner);
        EXPECT_EQ(onLayer(d_.top), top - c.lostOnTop);
        EXPECT_TRUE(SelList_IsEmpty(current()));
        EXPECT_FALSE(SelList_IsEmpty(Edit_PreviousList(w_)));
        EXPECT_EQ(Edit_SkippedItems(w_), 0) << "the flag is cleared once told";
        EXPECT_EQ(Edit_TargetLayer(w_), nullptr);
        const std::string after = toLayerDump(w_);
        EXPECT_NE(after, before);
        for (int round = 0; round < 2; ++round) {
            Undo_UndoStep(w_);
            std::string now = toLayerDump(w_);
            EXPECT_EQ(now, before) << Dump_Diff(before, now);
            Undo_RedoStep(w_);
            now = toLayerDump(w_);
            EXPECT_EQ(now, after) << Dump_Diff(after, now);
        }
        Undo_UndoStep(w_);
        Undo_EndStep(w_);
    }
}

TEST_F(ToLayerTest, PinsComponentsViasAndVoidsRaiseTheSkippedFlag)
{
    other(4, d_.r2);
    other(7, design_->freeVias, d_.freeVia);
    const std::string before = toLayerDump(w_);
    Edit_SetTargetLayer(w_, d_.inner);
    Xf_EditSelection(w_, Edit_CurrentTransform(w_), kXfDrawNone, kXfMoveToLayer);
    EXPECT_EQ(Edit_SkippedItems(w_), 1);
    EXPECT_EQ(toLayerDump(w_), before);
    Edit_SetTargetLayer(w_, nullptr);
}

TEST_F(ToLayerTest, CopyOfAWidthDrawnLineTakesARoundAperture)
{
    item(d_.line); // width 2000, aperture 1
    Edit_SetTargetLayer(w_, d_.inner);
    Xf_EditSelection(w_, Edit_CurrentTransform(w_), kXfDrawNone, kXfCopyToLayer);
    Edit_SetTargetLayer(w_, nullptr);
    const Item* copy = nullptr;
    for (const Item* i = Item_First(design_->items); i; i = i->next)
        if (i->layer == d_.inner && Item_GetKind(i) == kItemLine)
            copy = i;
    ASSERT_NE(copy, nullptr);
    EXPECT_LT(copy->width, 0);
    EXPECT_NE(copy->aperture, d_.line->aperture);
    EXPECT_EQ(d_.line->layer, d_.top) << "the source stays";
}

// A polygon whose outline or void crosses itself stays where it is on a move or copy to another
// layer, and the warning names where it crosses; nothing of it reaches the inner layer.
struct CrossingCase {
    const char* name;
    bool copy;
    bool inVoid;               // the void's corners exchanged, else the outline's
    const char* expectedWords; // in the warning
};

const CrossingCase kCrossingCases[] = {
    {"OutlineMoved", false, false, "outline crosses itself at"},
    {"OutlineCopied", true, false, "outline crosses itself at"},
    {"VoidMoved", false, true, "void of the polygon crosses itself at"},
};

TEST_F(ToLayerTest, PolygonsThatCrossThemselvesStayAndAreWarnedAbout)
{
    for (const CrossingCase& c : kCrossingCases) {
        SCOPED_TRACE(c.name);
        // The second and third corners exchanged make a bow tie of the ring.
        Item* owner = c.inVoid ? Item_First(d_.polygon->poly.voids) : d_.polygon;
        Vertex* b = Vtx_Next(Vtx_First(owner->poly.outline));
        Vertex* third = Vtx_Next(b);
        const GeomPoint pb = Vtx_GetPoint(b), pc = Vtx_GetPoint(third);
        Vtx_SetPoint(b, pc.x, pc.y);
        Vtx_SetPoint(third, pb.x, pb.y);
        UiResponder_Clear();
        item(d_.polygon);
        const int inner = onLayer(d_.inner);
        const std::string before = toLayerDump(w_);
        Edit_SetTargetLayer(w_, d_.inner);
        Xf_EditSelection(w_, Edit_CurrentTransform(w_), kXfDrawNone, c.copy ? kXfCopyToLayer : kXfMoveToLayer);
        Edit_SetTargetLayer(w_, nullptr);
        EXPECT_EQ(toLayerDump(w_), before);
        EXPECT_EQ(onLayer(d_.inner), inner);
        const std::vector<std::string> boxes = UiResponder_Boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find(c.expectedWords), std::string::npos) << boxes[0];
        Vtx_SetPoint(b, pb.x, pb.y);
        Vtx_SetPoint(third, pc.x, pc.y);
        SelList_Clear(current());
    }
}

TEST_F(ToLayerTest, ObjectAlreadyOnTheTargetAndNoTargetChangeNothing)
{
    item(d_.line);
    const std::string before = toLayerDump(w_);
    Xf_EditSelection(w_, Edit_CurrentTransform(w_), kXfDrawNone, kXfMoveToLayer); // no target layer
    EXPECT_EQ(toLayerDump(w_), before);
    Edit_SetTargetLayer(w_, d_.top);
    Xf_EditSelection(w_, Edit_CurrentTransform(w_), kXfDrawNone, kXfMoveToLayer);
    Edit_SetTargetLayer(w_, nullptr);
    EXPECT_EQ(toLayerDump(w_), before);
    EXPECT_EQ(Cmd_DispatchOp(w_, kOpMoveToLayer, -1, 0, 0, 0, 0, nullptr), 0) << "a negative layer is refused";
}

} // namespace

namespace {

// NC data onto an NC layer with a table of its own: the element arrives on a tool of its size,
// the source layer loses it, and undo brings it back. A selection without NC data is refused with
// a box and changes nothing.
TEST_F(ToLayerTest, NcElementMovesOntoAnNcLayerKeepingItsToolSize)
{
    NcData_RegisterUndoKinds();
    Layer* from = Layer_GetOrCreate(w_->layers, 40);
    Layer* to = Layer_GetOrCreate(w_->layers, 41);
    for (Layer* l : {from, to}) {
        Layer_SetType(l, kLayerTypeNc);
        l->ncTable = Nc_NewToolTable(w_, l->number);
        l->ncTable->type = kNcTypeEither;
    }
    Nc_AddTool(from->ncTable, 1, 254000)->type = kNcTypeDrill;
    Nc_AddTool(to->ncTable, 1, 508000)->type = kNcTypeDrill;
    NcElement* e = Nc_AppendElement(from, Nc_NewElement(kNcPlatedDrill, 1, 0));
    Nc_AddPoint(e, kNcHit, 10, 20);
    SelList_Append(current(), SelList_NewItem(45, from, e, nullptr, nullptr));
    Edit_SetTargetLayer(w_, to);
    Xf_EditSelection(w_, Edit_CurrentTransform(w_), kXfDrawNone, kXfMoveToLayer);
    Edit_SetTargetLayer(w_, nullptr);
    const NcElement* moved = Nc_FirstElement(to->ncElements);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(Nc_GetLayerToolSize(to, moved->tool), 254000);
    EXPECT_EQ(Nc_GetElementFirstPoint(moved)->x, 10);
    EXPECT_EQ(Nc_FirstElement(from->ncElements), nullptr);
    Undo_UndoStep(w_);
    EXPECT_EQ(Nc_FirstElement(from->ncElements), e);
    EXPECT_EQ(Nc_FirstElement(to->ncElements), nullptr);
    SelList_Clear(current());

    UiResponder_Clear();
    item(d_.line);
    const std::string before = toLayerDump(w_);
    Edit_SetTargetLayer(w_, to);
    Xf_EditSelection(w_, Edit_CurrentTransform(w_), kXfDrawNone, kXfCopyToLayer);
    Edit_SetTargetLayer(w_, nullptr);
    EXPECT_EQ(toLayerDump(w_), before);
    EXPECT_EQ(UiResponder_Boxes().size(), 1u);
    Undo_ResetJournals(w_);
    for (Layer* l : {from, to})
        Nc_FreeElementList(w_, l, &l->ncElements);
    NcTool_DeleteAllTables(w_);
}

// NC data onto a photoplot layer becomes the flashes and draws it makes there, drawn with its
// tool's D-code; a hidden target is shown. A mill path's points that are not hits make nothing
// when picked alone.
TEST_F(ToLayerTest, NcDataCopiedOntoAPhotoplotLayerBecomesFlashesAndDraws)
{
    NcData_RegisterUndoKinds();
    Layer* from = Layer_GetOrCreate(w_->layers, 42);
    Layer_SetType(from, kLayerTypeNc);
    from->ncTable = Nc_NewToolTable(w_, from->number);
    from->ncTable->type = kNcTypeEither;
    Nc_AddTool(from->ncTable, 1, 254000)->type = kNcTypeEither;
    NcElement* drill = Nc_AppendElement(from, Nc_NewElement(kNcPlatedDrill, 1, 0));
    NcPoint* hit = Nc_AddPoint(drill, kNcHit, 10, 20);
    Nc_AddPoint(drill, kNcHit, 30, 40);
    NcElement* path = Nc_AppendElement(from, Nc_NewElement(kNcMillPath, 1, 0));
    NcPoint* plunge = Nc_AddPoint(path, kNcPlunge, 0, 0);
    Nc_AddPoint(path, kNcExtract, 1000, 0);
    Layer* to = Layer_GetOrCreate(w_->layers, 43);
    to->state = kLayerHidden;
    SelList_Append(current(), SelList_NewItem(46, from, drill, hit, nullptr));
    SelList_Append(current(), SelList_NewItem(45, from, path, nullptr, nullptr));
    SelList_Append(current(), SelList_NewItem(46, from, path, plunge, nullptr));
    Edit_SetTargetLayer(w_, to);
    Xf_EditSelection(w_, Edit_CurrentTransform(w_), kXfDrawNone, kXfCopyToLayer);
    Edit_SetTargetLayer(w_, nullptr);
    EXPECT_EQ(to->state, kLayerShown);
    EXPECT_EQ(onLayer(to), 2) << "one flash for the hit, one line for the path";
    EXPECT_EQ(Nc_CountPoints(drill), 2) << "the source keeps its data";
    SelList_Clear(current());
    Undo_ResetJournals(w_);
    Nc_FreeElementList(w_, from, &from->ncElements);
    NcTool_DeleteAllTables(w_);
}

} // namespace
