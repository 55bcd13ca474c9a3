// Selection items of NC points, placed symbols, symbol drills and drill sequences, and panel
// images: each is drawn where its object lies, and a drag drawn twice leaves the window as it was.
#include "display/disp_panel.h"
#include "display/disp_scene.h"
#include "display/disp_sel.h"
#include "display/disp_symbol.h"
#include "model/comp.h"
#include "model/part_def.h"
#include "ncdata/nc_data.h"
#include "paneldata/pnl_data.h"

namespace {

// The kind decides what the data slots hold: an NC point takes layer, element and point, an NC
// element takes layer and element, symbols, drills and sequences take null and then the object,
// and a panel image takes the image list and the image.
constexpr int32_t kSelNcElement = 45;
constexpr int32_t kSelNcPoint = 46;
constexpr int32_t kSelSymbol = 50;
constexpr int32_t kSelDrillLink = 51;
constexpr int32_t kSelDrill = 52;
constexpr int32_t kSelPanelImage = 58;

// Holds one object of each kind, placed far enough apart that a single pixel tells which one was
// drawn.
class DispSelKinds : public DispScene {
protected:
    void SetUp() override
    {
        DispScene::SetUp();
        list = SelList_NewList();
        nc = ncLayer(7, px(6));
        drill = Nc_NewElement(kNcPlatedDrill, 1, 0);
        // The two hits lie at pixels (40, 35) and (60, 35) and share one element, so a test can
        // tell a selected point from a selected element.
        first = Nc_AddPoint(drill, kNcHit, px(-60), px(40));
        second = Nc_AddPoint(drill, kNcHit, px(-40), px(40));
        Nc_AppendElement(nc, drill);
        symbol = Sym_NewNamed("COUPON", 0, 0);
        SList* v = Node_NewList();
        Vtx_Append(v, 0, 0, 0);
        Vtx_Append(v, px(20), 0, 0);
        DrawAttr a {layer, -1, kFillRoundEnds | kFillFilled, px(2)};
        Item_AddLine(symbol->graphics, v, &a);
        // The box reaches three pixels beyond the ends of the track and three to either side of
        // its centre line.
        symbol->outline = Box {px(-3), px(3), px(23), px(-3)};
        dot = Nc_AddSymbolDrill(&symbol->drillFirst, &symbol->drillLast, px(40), px(-40));
        link = Nc_AddDrillSequence(&symbol->drillSeqFirst, &symbol->drillSeqLast, px(-60), px(-40), px(-20), px(-40));
        link->words[12] = 2;
        // The symbol's origin lands on pixel (130, 55). Turned by 90 degrees, its 20-pixel track
        // runs up to (130, 35) instead of right to (150, 55).
        inst = SymbolInst {symbol, px(30), px(20), 90.0, nullptr, nullptr, nullptr};
        // Symbol drills are dots of this size: the one at (140, 115) reaches three pixels out,
        // well short of (130, 115).
        w->settings->symDrillDisplaySize = px(6);
    }

    // The list goes first, then what hangs from the symbol, then the symbol itself. Freeing the
    // symbol, the NC elements and the tool tables needs the workspace, so the base TearDown comes
    // last.
    void TearDown() override
    {
        SelList_Clear(list);
        SelList_FreeList(list);
        Nc_FreeSymbolDrills(&symbol->drillFirst, &symbol->drillLast);
        Nc_FreeDrillSequences(&symbol->drillSeqFirst, &symbol->drillSeqLast);
        Sym_Destroy(w, symbol);
        Nc_FreeElementList(w, nc, &nc->ncElements);
        Nc_FreeToolTables(w);
        DispScene::TearDown();
    }

    void select(int32_t kind, void* d0, void* d1 = nullptr, void* d2 = nullptr)
    {
        SelList_Append(list, SelList_NewItem(kind, d0, d1, d2, nullptr));
    }

    // A board of one track from (0, 0) to (30, 0) pixels on a panel of two images: in place, and
    // turned by 90 degrees at (-50, -20) pixels (the panel's last image).
    PanelContext* boardOnAPanel()
    {
        PanelContext* panel = Pnl_Create(w);
        Pnl_AddImage(panel, 0, 0, 0.0);
        Pnl_AddImage(panel, px(-50), px(-20), 90.0);
        // The border goes in before the images are refreshed. Turned by 90 degrees at pixel (50,
        // 95), this 30 by 4 box covers columns 48 to 52 and rows 65 to 95.
        Dsn_Of(w)->border = Vtx_ListFromBox(Box {0, px(2), px(30), px(-2)});
        Pnl_RefreshImages(panel);
        DrawAttr a {layer, -1, kFillRoundEnds | kFillFilled, px(3)};
        SList* v = Node_NewList();
        Vtx_Append(v, 0, 0, 0);
        Vtx_Append(v, px(30), 0, 0);
        Item_CreateLine(w, Dsn_Items(w), v, &a, nullptr, 1);
        // The caller must end the panel with Pnl_Destroy before the fixture's TearDown.
        return panel;
    }

    SelList* list = nullptr;
    Layer* nc = nullptr;
    NcElement* drill = nullptr;
    NcPoint* first = nullptr;
    NcPoint* second = nullptr;
    SymbolDef* symbol = nullptr;
    SymbolInst inst {};
    NcSymbolDrill* dot = nullptr;
    NcDrillSequence* link = nullptr;
};

// A row names a kind rather than an object, because the objects exist only once SetUp has run.
struct KindCase {
    int32_t kind;
    int32_t x, y;       // a pixel the item covers when highlighted
    int32_t offX, offY; // one it does not
    const char* what;
};

// The pixels follow from SetUp: the drill sequence runs from (40, 115) to (80, 115), so 60 is its
// middle and 100 lies past its end. Pixel (140, 55) would be covered if the symbol were drawn
// without its turn.
const KindCase kKinds[] = {
    {kSelNcPoint, 40, 35, 60, 35, "NC point: only the selected hit"},
    {kSelSymbol, 130, 50, 140, 55, "symbol: its track turned upwards"},
    {kSelDrill, 140, 115, 130, 115, "symbol drill"},
    {kSelDrillLink, 60, 115, 100, 115, "drill sequence: its dots and line"},
};

class DispSelKindsTable : public DispSelKinds, public ::testing::WithParamInterface<KindCase> {};

TEST_P(DispSelKindsTable, HighlightDrawsTheObjectWhereItLies)
{
    const KindCase& c = GetParam();
    void* object = c.kind == kSelNcPoint ? static_cast<void*>(first)
                   : c.kind == kSelSymbol ? static_cast<void*>(&inst)
                   : c.kind == kSelDrill  ? static_cast<void*>(dot)
                                          : static_cast<void*>(link);
    // An NC point cannot be found from its own pointer alone, so this kind also passes its layer
    // and element.
    if (c.kind == kSelNcPoint)
        select(c.kind, nc, drill, object);
    else
        select(c.kind, nullptr, object);
    clear();
    Disp_DrawSelList(w, list, kModeHighlight);
    EXPECT_EQ(at(c.x, c.y), kSceneHighlight) << c.what;
    EXPECT_EQ(at(c.offX, c.offY), kSceneBackground) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Kinds, DispSelKindsTable, ::testing::ValuesIn(kKinds));

TEST_F(DispSelKinds, DragOfEveryNewKindDrawnTwiceRestoresTheWindow)
{
    PanelContext* panel = boardOnAPanel();
    PanelImage* image = panel->images.last;
    // This hit also belongs to the element selected next, so a single pass may cover the same
    // pixels twice; the second pass must still cancel the first.
    select(kSelNcPoint, nc, drill, second);
    select(kSelNcElement, nc, drill);
    select(kSelSymbol, nullptr, &inst);
    select(kSelDrill, nullptr, dot);
    select(kSelDrillLink, nullptr, link);
    select(kSelPanelImage, Pnl_GetImageList(panel), image);
    for (int detail : {0, 1}) {
        w->settings->viewDetail[w->editorMode] = detail;
        // Half of the 9-pixel offset is 4.5 pixels, so both passes also have to round a position
        // between two rows in the same way.
        for (int32_t offset : {0, px(9)}) {
            w->view->editState.offsetX = offset;
            w->view->editState.offsetY = offset / 2;
            render();
            std::vector<uint32_t> before = pixels();
            Disp_DrawSelList(w, list, kModeDrag);
            EXPECT_NE(pixels(), before) << "detail " << detail << " offset " << offset << ": the drag shows";
            Disp_DrawSelList(w, list, kModeDrag);
            EXPECT_EQ(pixels(), before) << "detail " << detail << " offset " << offset << ": the second drawing removes it";
        }
    }
    Pnl_Destroy(w);
}

// A selected panel image shows its board through its own turn; with the circuit images off, its
// outline in the mode's colour.
TEST_F(DispSelKinds, PanelImageShowsTheBoardAtItsPlaceOrItsOutline)
{
    PanelContext* panel = boardOnAPanel();
    PanelImage* turned = panel->images.last;
    // The detail switch is kept per editor, so the mode set here and the index used below must
    // agree.
    w->editorMode = kEditorPanel;
    select(kSelPanelImage, Pnl_GetImageList(panel), turned);
    w->settings->viewDetail[kEditorPanel] = 1;
    clear();
    Disp_DrawSelList(w, list, kModeHighlight);
    EXPECT_EQ(at(50, 80), kSceneHighlight) << "the board's track turned upwards from (50, 95)";
    // Column 115 is the middle of the unturned image's track, which runs from 100 to 130 on row
    // 75.
    EXPECT_EQ(at(115, 75), kSceneBackground) << "the first image is not drawn";
    w->settings->viewDetail[kEditorPanel] = 0;
    clear();
    Disp_DrawSelList(w, list, kModeHighlight);
    EXPECT_EQ(at(49, 80), kSceneHighlight) << "the image's box, filled";
    EXPECT_EQ(at(40, 80), kSceneBackground);
    Pnl_Destroy(w);
}

// A part's own NC data shows only while merged data is viewed, turned with the component, in
// the layer pass and when the component is drawn as a selection.
TEST_F(DispSelKinds, PartNcDataShowsWhileMergedDataIsViewedTurnedWithTheComponent)
{
    PartDef* part = Part_Add(Dsn_Of(w)->partLibs[0], "NCPART");
    Part_SetType(part, kPartShared);
    // The entry lives on the stack and forms a list of one, first and last alike. Its element list
    // is separate from the layer's own, so it is filled and freed separately.
    PartNcEntry entry {nc, Node_NewList(), nullptr};
    NcElement* hit = Nc_NewElement(kNcPlatedDrill, 1, 0);
    Nc_AddPoint(hit, kNcHit, px(20), 0);
    Nc_AppendToList(entry.elements, hit);
    part->ncFirst = part->ncLast = &entry;
    // The component sits at (0, -40) pixels. Its hit at (20, 0) turns to (0, 20) and lands on (0,
    // -20), which is window pixel (100, 95); without the turn it would be at (120, 115).
    PlacedComp* c = Comp_Create(w, Comp_DesignList(w), part, 0, px(-40), 90.0, 0, nullptr, nullptr);
    ASSERT_NE(c, nullptr);
    GdiColor ncFlash = Disp_PaletteColor(w, nc->colour);
    w->settings->viewMergedPcb[kEditorCam] = 0;
    render();
    EXPECT_EQ(at(100, 95), kSceneBackground) << "merged data hidden";
    w->settings->viewMergedPcb[kEditorCam] = 1;
    render();
    EXPECT_EQ(at(100, 95), ncFlash) << "the hit at (20, 0) of the part, turned up and placed at (0, -40)";
    EXPECT_EQ(at(120, 115), kSceneBackground) << "placed but not turned";
    // Merged viewing is still on here, which the NC data needs to show with the component.
    select(kSelComponent, c);
    clear();
    Disp_DrawSelList(w, list, kModeHighlight);
    EXPECT_EQ(at(100, 95), kSceneHighlight) << "drawn with the selected component";
    SelList_Clear(list);
    Nc_FreeElementList(w, nc, &entry.elements);
    // The part outlives this function in the design's library, so it must let go of the local
    // entry before the entry's scope ends.
    part->ncFirst = part->ncLast = nullptr;
}

} // namespace
