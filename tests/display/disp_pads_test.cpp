// What the full-view passes note from their layer order: padstack pad entries (one stamp of a
// pad shared by the drawn layers, designator crosses), layers used only by placed components,
// the shape-layer flag, and the negative view's background.
#include "dispatch/cmd_services.h"
#include "display/disp_scene.h"
#include "display/internal/disp_order.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/lset.h"
#include "model/padstack.h"
#include "model/part_def.h"
#include "model/via.h"

namespace {

constexpr GdiColor kRed = 0x0000FF;
constexpr GdiColor kGreen = 0x00FF00;

class DispPads : public DispScene {
protected:
    void SetUp() override
    {
        DispScene::SetUp();
        second = Layer_GetOrCreate(w->layers, 1);
        Layer_SetColor(second, 4);
        Layer_SetAltColor(second, 5);
        w->settings->viewPadstackMarker[kEditorCam] = 0;
        ctxReady = false;
    }
    void TearDown() override
    {
        if (ctxReady)
            Disp_FreeDrawContext(&ctx);
        Cmd_Services().resetAll();
        DispScene::TearDown();
    }

    // The first padstack of the table with pads of the apertures on the two layers (-1 none).
    Padstack* padstack(int32_t onFirst, int32_t onSecond)
    {
        Padstack* p = w->padstacksA->first;
        Pstk_SetPad(p, layer, onFirst);
        Pstk_SetPad(p, second, onSecond);
        return p;
    }

    // A pass's context on the scene and its collected (not yet reversed) order.
    LayerOrderEntry* collect()
    {
        Disp_InitDrawContext(w, &ctx, dc, &xf, &cache, kModeDraw, 1, 1);
        ctxReady = true;
        return Disp_CollectLayers(w, &ctx);
    }

    Layer* second = nullptr;
    DrawCtx ctx {};
    ViewXform xf {};
    GdiCache cache {};
    bool ctxReady = false;
};

struct PadCase {
    const char* name;
    int firstPad;  // aperture slot on the first layer, -1 none
    int secondPad; // on the second layer
    int32_t kind;
};

class DispPadKinds : public DispPads, public ::testing::WithParamInterface<PadCase> {};

// A padstack whose pads agree on the drawn layers is drawn once (kind 0) on the first layer of
// the collected order (the one drawn last, on top); pads that differ are drawn per layer.
TEST_P(DispPadKinds, EntryKindFollowsWhetherThePadsAgree)
{
    const PadCase& c = GetParam();
    int32_t apertures[2] = {addAperture(kApTypeRound, px(10), px(10)), addAperture(kApTypeRound, px(20), px(20))};
    padstack(c.firstPad < 0 ? -1 : apertures[c.firstPad], c.secondPad < 0 ? -1 : apertures[c.secondPad]);
    LayerOrderEntry* order = collect();
    FlashRows rows;
    Disp_BuildFlashRows(w, &rows, &ctx, 0);
    PadEntry* pads = Disp_CollectPadstackPads(w, &ctx, &rows, order, 1);
    ASSERT_NE(pads, nullptr);
    EXPECT_EQ(pads->next, nullptr) << "one entry per padstack with pads";
    EXPECT_EQ(pads->kind, c.kind);
    EXPECT_EQ(pads->layer, c.firstPad >= 0 ? layer : second) << "the active layer comes first";
    EXPECT_EQ(pads->cross, 1) << "a pad over 6 pixels gets a designator cross";
    Disp_FreePadList(pads);
    Disp_FreeFlashRows(w, &rows);
    Disp_FreeLayerOrder(order);
}

INSTANTIATE_TEST_SUITE_P(Pads, DispPadKinds,
                         ::testing::Values(PadCase {"same_on_both", 0, 0, kPadShared},
                                           PadCase {"differ", 0, 1, kPadPerLayer},
                                           PadCase {"only_second", -1, 1, kPadShared}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DispPads, PadstackWithoutPadsGetsNoEntry)
{
    LayerOrderEntry* order = collect();
    EXPECT_EQ(Disp_CollectPadstackPads(w, &ctx, nullptr, order, 0), nullptr);
    Disp_FreeLayerOrder(order);
}

// A padstack the pass found no pad for shows as a pin cross on the top used layer, or not at all
// when a layer it names belongs to a layer set.
TEST_F(DispPads, PadstackWithoutAnEntryIsAPinCrossUnlessItsLayerIsInASet)
{
    Layer* inner = Layer_GetOrCreate(w->layers, 3);
    Padstack* p = w->padstacksA->first;
    Pstk_SetPad(p, inner, addAperture(kApTypeRound, px(10), px(10)));
    LayerOrderEntry* order = collect();
    ctx.lastUsedLayer = layer;
    const PadEntry* entry = Disp_FindPadEntry(&ctx, p);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->kind, kPadPinCross);
    EXPECT_EQ(entry->layer, layer);
    EXPECT_EQ(Disp_FindPadEntry(&ctx, p), entry) << "made once";
    Disp_FreePadList(ctx.pads);
    ctx.pads = nullptr;
    LSet_SetMember(LSet_GetOrCreate(&w->design->layerSets, 1), 1, inner);
    entry = Disp_FindPadEntry(&ctx, p);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->kind, kPadNothing);
    Disp_FreePadList(ctx.pads);
    ctx.pads = nullptr;
    Disp_FreeLayerOrder(order);
}

// Differing pads: each layer stamps its own, so the larger pad of the lower layer shows around
// the smaller one of the active layer.
TEST_F(DispPads, DifferingPadsAreEachDrawnOnTheirLayer)
{
    int32_t small = addAperture(kApTypeRound, px(10), px(10));
    int32_t large = addAperture(kApTypeRound, px(30), px(30));
    Pstk_AddVia(w, Dsn_Of(w)->freeVias, 0, 0, padstack(small, large), nullptr);
    render();
    EXPECT_EQ(at(100 + 2, 75 + 2), kRed) << "the active layer's pad on top";
    EXPECT_EQ(at(100, 75 + 10), Disp_PaletteColor(w, 4)) << "the other layer's larger pad around it";
}

// With the padstack designators on, a large shared pad gets a cross in the clear colour through
// its centre; a redraw without them, or with them and no padstack, is left as it was.
TEST_F(DispPads, SharedPadShowsItsDesignatorCross)
{
    int32_t pad = addAperture(kApTypeRound, px(20), px(20));
    Pstk_AddVia(w, Dsn_Of(w)->freeVias, 0, 0, padstack(pad, pad), nullptr);
    render();
    std::vector<uint32_t> plain = pixels();
    EXPECT_EQ(at(100 + 5, 75), kRed);
    w->settings->viewPadstackMarker[kEditorCam] = 1;
    render();
    EXPECT_EQ(at(100 + 5, 75), kSceneBackground) << "the cross's arm";
    EXPECT_EQ(at(100, 75 - 5), kSceneBackground);
    EXPECT_EQ(at(100 + 5, 75 + 5), kRed) << "the pad between the arms";
    w->settings->fillMode = 0;
    render();
    EXPECT_NE(at(100 + 10, 75), kSceneBackground) << "no cross in the centre-line view: the outline shows";
}

TEST_F(DispPads, RedrawWithoutPadstacksIsUnchangedByTheDesignatorSwitch)
{
    int32_t a = addAperture(kApTypeSquare, px(20), px(20));
    flash(a, px(-30), 0);
    line({{px(-50), px(20)}, {px(50), px(20)}}, px(4));
    render();
    std::vector<uint32_t> before = pixels();
    w->settings->viewPadstackMarker[kEditorCam] = 1;
    render();
    EXPECT_EQ(pixels(), before);
}

// A layer that holds nothing of its own is drawn when a placed component has items on it.
TEST_F(DispPads, LayerUsedOnlyByAComponentIsMarkedUsed)
{
    Layer* partLayer = Layer_GetOrCreate(w->layers, 2);
    LayerOrderEntry* order = collect();
    LayerOrderEntry* entry = nullptr;
    for (LayerOrderEntry* e = order; e; e = e->next)
        if (e->layer == partLayer)
            entry = e;
    ASSERT_NE(entry, nullptr);
    entry->used = 0;
    Disp_MarkLayersUsedByParts(w, order);
    EXPECT_EQ(entry->used, 0) << "no component yet";
    PartDef* part = Part_Add(Dsn_Of(w)->partLibs[0], "P");
    SList* items = Node_NewList();
    DrawAttr a {partLayer, -1, kFillRoundEnds | kFillFilled, px(2)};
    Item_AddCircle(items, 0, 0, px(5), &a);
    ASSERT_NE(Comp_Create(w, Comp_DesignList(w), part, 0, 0, 0.0, 0, nullptr, items), nullptr);
    Item_FreeList(items);
    Disp_MarkLayersUsedByParts(w, order);
    EXPECT_EQ(entry->used, 1);
    Disp_FreeLayerOrder(order);
}

TEST_F(DispPads, UsedShapeLayerSetsTheTypeSixFlagAndTheLastUsedLayerIsNoted)
{
    Layer_SetType(second, 6);
    LayerOrderEntry* order = Disp_ReverseLayerOrder(collect());
    for (LayerOrderEntry* e = order; e; e = e->next)
        e->used = e->layer == second;
    Disp_NoteTypeSixLayer(&ctx, order);
    Disp_NoteLastUsedLayer(&ctx, order);
    EXPECT_EQ(ctx.typeSixLayer, 1);
    EXPECT_EQ(ctx.lastUsedLayer, second);
    ctx.typeSixLayer = 0;
    for (LayerOrderEntry* e = order; e; e = e->next)
        e->used = e->layer != second;
    Disp_NoteTypeSixLayer(&ctx, order);
    EXPECT_EQ(ctx.typeSixLayer, 0) << "an unused shape layer does not count";
    Disp_FreeLayerOrder(order);
}

// The negative view fills the view in the current layer's draw colour and cuts its data out.
TEST_F(DispPads, NegativeViewFillsTheBackgroundAndCutsTheCurrentLayerOut)
{
    line({{px(-50), 0}, {px(50), 0}}, px(6));
    render();
    EXPECT_EQ(at(100, 75), kGreen);
    EXPECT_EQ(at(10, 10), kSceneBackground);
    CmdServices& hooks = Cmd_Services();
    hooks.resetAll();
    hooks.activeLayerNegated = [](Workspace*) { return 1; };
    render();
    EXPECT_EQ(at(10, 10), kGreen) << "the background in the layer's draw colour";
    EXPECT_EQ(at(100, 75), kSceneBackground) << "the line cut out of it";
}

} // namespace
