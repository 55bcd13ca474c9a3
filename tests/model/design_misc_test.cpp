// Layer moves of items and nodes, layer usage, the editors' lists, the border outline and the
// dump's own checks.
#include "design_test_fixture.h"
#include "core/mem_alloc.h"
#include "core/ws_settings.h"
#include "model/capdef.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/font_rec.h"
#include "model/geom_item.h"
#include "model/item_ops.h"
#include "model/layer_use.h"
#include "model/node_ref.h"
#include "model/vertex.h"
#include "model/workspace.h"

namespace {

// A workspace's fonts are its design's records: shut down, it frees them even when no font module
// registered its service (as in a program or test that never loads fonts from files).
TEST(WorkspaceFonts, AWorkspaceShutDownFreesTheFontsAddedToIt)
{
    auto heldAfter = [](int fonts) {
        const int before = Mem_DataTotal();
        Workspace* w = Ws_Create(nullptr, nullptr, nullptr, 0, 0xffffff);
        Ws_CreateDesignData(w);
        for (int i = 0; i < fonts; ++i)
            EXPECT_NE(Font_Add(w, "SIMPLE.EFN", "Simple", 0, 0), nullptr);
        Ws_Destroy(w);
        return Mem_DataTotal() - before;
    };
    const int bare = heldAfter(0);
    EXPECT_EQ(heldAfter(2), bare);
}

// A design read into a container that lacks one of its lists would drop what the file puts
// there: the check names each list.
TEST_F(DesignTest, DesignDataIsWholeOnlyWithEveryList)
{
    ASSERT_TRUE(Dsn_DesignDataWhole(w_));
    DesignData* d = Dsn_Of(w_);
    void** fields[] = {
        reinterpret_cast<void**>(&d->items),        reinterpret_cast<void**>(&d->boardAttrs),
        reinterpret_cast<void**>(&d->freeNodes),    reinterpret_cast<void**>(&d->freeVias),
        reinterpret_cast<void**>(&d->editPart),     reinterpret_cast<void**>(&d->editCap),
        reinterpret_cast<void**>(&d->editSymbol),   reinterpret_cast<void**>(&d->ncToolTables),
        reinterpret_cast<void**>(&d->millTabs),     reinterpret_cast<void**>(&d->thirdList),
        reinterpret_cast<void**>(&d->furtherAttrs), reinterpret_cast<void**>(&d->devices),
        reinterpret_cast<void**>(&d->composites),   reinterpret_cast<void**>(&w_->pickList),
        reinterpret_cast<void**>(&w_->checkList),
    };
    int row = 0;
    for (void** field : fields) {
        void* kept = *field;
        *field = nullptr;
        EXPECT_FALSE(Dsn_DesignDataWhole(w_)) << "field " << row;
        *field = kept;
        ++row;
    }
    for (int i = 0; i < kDsnLibraries; ++i) {
        for (void** field : {reinterpret_cast<void**>(&d->symbolLibs[i]), reinterpret_cast<void**>(&d->partLibs[i]),
                             reinterpret_cast<void**>(&d->capLibs[i])}) {
            void* kept = *field;
            *field = nullptr;
            EXPECT_FALSE(Dsn_DesignDataWhole(w_)) << "library " << i;
            *field = kept;
        }
    }
    EXPECT_TRUE(Dsn_DesignDataWhole(w_));
    EXPECT_FALSE(Dsn_DesignDataWhole(nullptr));
}

// The uses of all layers found in one walk answer for each layer as Layer_IsUnused does, through
// the pairs mirrored components' pads go by, single pads, spans, padstack entries without a pad
// and part definitions.
TEST_F(DesignTest, LayerUsesOfOneWalkAnswerAsLayerIsUnused)
{
    Layer* spare[7];
    for (int i = 0; i < 7; ++i)
        spare[i] = Layer_GetOrCreate(w_->layers, 20 + i);
    // Layers of the other list, which only a span over every layer reaches: a walk of that list
    // marks no layer of the current one for them.
    for (int i = 0; i < 4; ++i)
        ASSERT_NE(Layer_GetOrCreate(w_->altLayers, i), nullptr);
    struct Row {
        const char* what;
        void (*change)(FixtureDesign& f, Layer** spare);
        int unused; // of the list's layers, after the change
    } rows[] = {
        {"the fixture", [](FixtureDesign&, Layer**) {}, 8},
        {"top and bottom paired",
         [](FixtureDesign& f, Layer**) {
             f.top->paired = f.bottom;
             f.bottom->paired = f.top;
         },
         8},
        {"a spare layer pairs with the inner layer: a mirrored pad there lies on it",
         [](FixtureDesign& f, Layer** s) {
             Pstk_SetPad(f.pinPad, f.inner, 12);
             s[0]->paired = f.inner;
         },
         7},
        {"a spare layer pairs with the top, which the bottom pairs with first",
         [](FixtureDesign& f, Layer** s) { s[1]->paired = f.top; }, 6},
        {"an entry below -1 hides the pad after it on its layer",
         [](FixtureDesign& f, Layer** s) {
             Pstk_SetPad(f.viaPad, s[2], -2);
             auto* pad = static_cast<PadstackPad*>(Mem_Alloc(sizeof(PadstackPad)));
             *pad = PadstackPad {nullptr, s[2], 10};
             f.viaPad->lastPad->next = pad;
             f.viaPad->lastPad = pad;
             Pstk_SetPad(f.viaPad, s[3], 0); // D-code 0 is a pad
         },
         5},
        {"a part definition's graphics",
         [](FixtureDesign& f, Layer** s) { Item_SetLayer(Item_First(f.resistor->graphics), s[2]); }, 4},
        {"a component's own node",
         [](FixtureDesign& f, Layer** s) {
             NetNode* node = Node_First(Comp_GetNodes(f.u1));
             if (node && !node->nodeRef) // a component's copied nodes are in no layer's list
                 node->layer = s[4];
         },
         3},
        {"a layer of the top's type and one of the bottom's (the span no longer over the copper): "
         "the mirrored resistors' single pads of side 0 lie on the layers paired with a top layer",
         [](FixtureDesign& f, Layer** s) {
             s[5]->type = kLayerTypeTop;
             s[6]->type = kLayerTypeBottom;
             f.spanCircle->spanMode = 0;
         },
         2},
        {"a spanning item over every layer", [](FixtureDesign& f, Layer**) { f.spanCircle->spanMode = 1; }, 1},
        {"NC data on every layer (each has its list)",
         [](FixtureDesign&, Layer**) {
             Model_Services().ncListHasData = [](const SList* elements) { return elements ? 1 : 0; };
         },
         0},
    };
    for (const Row& row : rows) {
        row.change(f_, spare);
        LayerUse use;
        Layer_FindUses(w_, w_->layers, &use);
        int unused = 0;
        for (const Layer* l = w_->layers->head; l; l = l->next) {
            EXPECT_EQ(Layer_UseIsUnused(w_, &use, l), Layer_IsUnused(w_, l)) << row.what << ": layer " << l->number;
            unused += Layer_IsUnused(w_, l);
        }
        EXPECT_EQ(unused, row.unused) << row.what;
        Layer_FindUses(w_, w_->altLayers, &use);
        EXPECT_EQ(use.layers.size(), 4u) << "the walk of a list holds that list's layers alone";
        for (const Layer* l = w_->altLayers->head; l; l = l->next)
            EXPECT_EQ(Layer_UseIsUnused(w_, &use, l), Layer_IsUnused(w_, l)) << row.what << ": other list, " << l->number;
    }
    const LayerUse none;
    for (const Layer* l : {spare[0], spare[3], f_.top})
        EXPECT_EQ(Layer_UseIsUnused(w_, &none, l), Layer_IsUnused(w_, l)) << "a layer the walk did not see is asked alone";
}

TEST_F(DesignTest, UndoneLayerMovesPutTheLayerFieldsBack)
{
    Undo_EndStep(w_);
    Node_RefMoveLayer(w_, f_.gndNode->nodeRef, f_.top, f_.bottom);
    Item_RefMoveLayer(w_, Item_GetRefEntry(f_.spanCircle), f_.top, f_.inner);
    EXPECT_EQ(f_.gndNode->layer, f_.bottom);
    EXPECT_EQ(f_.spanCircle->layer, f_.inner);
    EXPECT_EQ(f_.spanCircle->spanMode, 0) << "the move resets the item's span";
    Undo_UndoStep(w_);
    EXPECT_EQ(f_.gndNode->layer, f_.top);
    EXPECT_EQ(f_.gndNode->nodeRef->node, f_.gndNode);
    EXPECT_EQ(f_.spanCircle->layer, f_.top);
    EXPECT_EQ(f_.spanCircle->spanMode, 2) << "and undo gives it back";
    EXPECT_EQ(Item_GetRefEntry(f_.spanCircle)->item, f_.spanCircle);
    EXPECT_EQ(Item_RefMoveLayer(w_, Item_GetRefEntry(f_.line), f_.top, f_.top), 1) << "the same layer: nothing";
}

TEST_F(DesignTest, LayerUsageSeesEveryKindOfUse)
{
    EXPECT_EQ(Layer_IsUnused(w_, f_.nc), 1);
    EXPECT_EQ(Layer_IsUnused(w_, f_.inner), 0) << "the via padstack has a pad there";
    EXPECT_EQ(Layer_IsUnused(w_, f_.silk), 0);
    EXPECT_EQ(Layer_IsUnused(w_, nullptr), 1);
    Layer* spare = Layer_GetOrCreate(w_->layers, 9);
    EXPECT_EQ(Layer_IsUnused(w_, spare), 1);
    Item_SetLayer(Item_First(f_.resistor->graphics), spare);
    EXPECT_EQ(Layer_IsUnused(w_, spare), 0) << "a part definition's graphics";
    // A component's own reference and device name texts use their layers (a layer only they used
    // was removed as unused under them).
    for (SList* texts : {f_.r1->refdesTexts, f_.r1->devnameTexts}) {
        Layer* own = Layer_GetOrCreate(w_->layers, texts == f_.r1->refdesTexts ? 10 : 11);
        EXPECT_EQ(Layer_IsUnused(w_, own), 1);
        const DrawAttr attr {own, -1, 1, -1};
        ASSERT_NE(Item_CreateText(w_, texts, "R1", 0, 0, 0, 0, nullptr, &attr, nullptr, 0), nullptr);
        EXPECT_EQ(Layer_IsUnused(w_, own), 0);
    }
    EXPECT_EQ(Item_ListTouchesLayer(Dsn_Items(w_), f_.inner), 1) << "the spanning circle reaches the inner layer";
    EXPECT_EQ(Item_ListHasLayer(Dsn_Items(w_), f_.inner), 0);
}

TEST_F(DesignTest, EditorListsByEditorMode)
{
    int design = -1;
    EXPECT_EQ(Item_EditorItemList(w_, &design), Dsn_Items(w_));
    EXPECT_EQ(design, 1);
    w_->editorMode = kEditorPart;
    EXPECT_EQ(Item_EditorItemList(w_, &design), Part_Graphic(Dsn_Of(w_)->editPart));
    EXPECT_EQ(design, 0);
    EXPECT_EQ(Node_EditorList(w_, &design), Part_Nodes(Dsn_Of(w_)->editPart));
    w_->editorMode = kEditorCustomAperture;
    EXPECT_EQ(Item_EditorItemList(w_, &design), Dsn_Of(w_)->editCap->items) << "the definition being edited";
    ASSERT_NE(Dsn_Of(w_)->editCap->items, nullptr);
    EXPECT_EQ(design, 0);
    w_->editorMode = kEditorPanel;
    EXPECT_EQ(Item_EditorItemList(w_, &design), nullptr) << "no panel data";
    w_->editorMode = 9;
    EXPECT_EQ(Node_EditorList(w_, &design), nullptr);
    w_->editorMode = kEditorCam;
    EXPECT_EQ(Item_OwnerItemList(w_, Item_GetRefEntry(f_.gndLine)), f_.gnd->objects);
    EXPECT_EQ(Item_OwnerItemList(w_, Item_GetRefEntry(f_.line)), Dsn_Items(w_));
}

TEST_F(DesignTest, BorderOutlineIsStoredClosed)
{
    SList* open = Node_NewList();
    Vtx_Append(open, 0, 0, 0);
    Vtx_Append(open, 0, 100, 0);
    Vtx_Append(open, 100, 100, 0);
    Dsn_SetBorderOutline(w_, open);
    ASSERT_NE(Dsn_Of(w_)->border, nullptr);
    EXPECT_EQ(Dsn_Of(w_)->border->count, 4);
    EXPECT_EQ(open->count, 3) << "the caller's list is copied, not taken";
    EXPECT_EQ(App_IsModified(w_, kEditorCam), 1);
    Vtx_FreeList(open, 1);
}

TEST_F(DesignTest, BoxOutlineGoesOnItsLayerAndTheActiveLayerStays)
{
    Layer* active = w_->drawAttr->layer;
    Geom_AddBoxOutlineInflated(w_, 7, 10, Box{0, 100, 200, 0});
    Item* added = Item_Last(Dsn_Items(w_));
    EXPECT_EQ(Layer_GetNumber(added->layer), 7);
    EXPECT_EQ(added->box.xmin, -10);
    EXPECT_EQ(Vtx_First(added->poly.outline)->flag, 1);
    EXPECT_EQ(added->poly.option, 0);
    EXPECT_EQ(w_->drawAttr->layer, active);
    EXPECT_EQ(Item_GetRefEntry(added)->item, added);
}

// The canary: a broken back link must show in the dump, or the dump checks nothing.
TEST_F(DesignTest, DumpReportsABrokenBackLink)
{
    ItemRef* saved = f_.line->refLink;
    f_.line->refLink = f_.rect->refLink;
    EXPECT_NE(dump().find("ref=bad"), std::string::npos);
    f_.line->refLink = saved;
    NetNode* node = f_.gndNode;
    node->net = f_.sig;
    EXPECT_NE(dump().find("(bad)"), std::string::npos);
    node->net = f_.gnd;
    EXPECT_EQ(dump().find("bad"), std::string::npos);
}

// Removing the unused layers keeps every layer paired with another, whichever of the two names
// the other, and removes the unused ones paired with nothing or with themselves.
TEST_F(DesignTest, RemovingUnusedLayersKeepsThePairedOnes)
{
    LayerList* list = Layer_CurrentList(w_);
    Layer* made[7] {};
    for (int32_t i = 0; i < 7; ++i)
        made[i] = Layer_GetOrCreate(list, 200 + i);
    made[0]->paired = made[1]; // named one way only: both stay
    made[2]->paired = made[3];
    made[3]->paired = made[2];
    made[4]->paired = made[4]; // itself: no pair
    made[5]->paired = nullptr;
    made[6]->paired = made[0]; // a second layer naming one that names another
    const auto count = [list] {
        int n = 0;
        for (const Layer* l = list->head; l; l = l->next)
            ++n;
        return n;
    };
    const int before = count();
    const int removed = Layer_RemoveUnused(w_, nullptr);
    const bool kept[7] = {true, true, true, true, false, false, true};
    for (int32_t i = 0; i < 7; ++i)
        EXPECT_EQ(Layer_Find(list, 200 + i) != nullptr, kept[i]) << 200 + i;
    EXPECT_EQ(removed, before - count()) << "the answer counts the layers that went";
    EXPECT_GE(removed, 2);
}

} // namespace
