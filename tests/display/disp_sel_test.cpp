// Drawing of selection lists and single objects: XOR drags that undo themselves, the highlight
// and erase colours, the per-kind rules of the list drawer and the layer switches.
#include "display/disp_cursor.h"
#include "display/disp_paint.h"
#include "display/disp_services.h"
#include "display/disp_scene.h"
#include "display/disp_sel.h"
#include "picking/cur_cursor.h"
#include "picking/inp_services.h"
#include "picking/pick.h"
#include "model/cmpst.h"
#include "model/comp.h"
#include "model/marker_point.h"
#include "model/padstack.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "model/via.h"
#include "ncdata/nc_data.h"
#include "paneldata/pnl_data.h"
#include "platform/ui/ui_window.h"

namespace {

// GdiColor keeps red in the low byte. The layer draws lines in green and flashes in red, so the
// colour tells which path drew a pixel; grey is the colour of drags and of plain part boxes.
constexpr GdiColor kGreen = 0x00FF00;
constexpr GdiColor kRed = 0x0000FF;
constexpr GdiColor kGrey = 0xC0C0C0;

class DispSel : public DispScene {
protected:
    void SetUp() override
    {
        DispScene::SetUp();
        list = SelList_NewList();
    }
    // The list is emptied and freed before the base TearDown destroys the design that its items
    // point into.
    void TearDown() override
    {
        SelList_Clear(list);
        SelList_FreeList(list);
        DispScene::TearDown();
    }

    // The meaning of d0 to d3 depends on the kind: an object takes its list and the item, and a
    // vertex adds the vertex as a third value.
    void select(int32_t kind, void* d0, void* d1 = nullptr, void* d2 = nullptr, void* d3 = nullptr)
    {
        SelList_Append(list, SelList_NewItem(kind, d0, d1, d2, d3));
    }

    // Reuses the first padstack of the workspace instead of making one, so a second call within a
    // test changes the same padstack.
    Padstack* padstack(int32_t aperture)
    {
        Padstack* p = w->padstacksA->first;
        Pstk_SetPad(p, layer, aperture);
        return p;
    }

    // The side is twice `half` and the centre lies on the origin; the polygon joins the design, so
    // render() draws it too.
    Item* square(int32_t half)
    {
        DrawAttr a {layer, 0, kFillFilled, 0};
        Box b {-half, half, half, -half};
        return Item_CreatePolygon(w, Dsn_Items(w), Vtx_ListFromBox(b), &a, 0, kPolyPlain, nullptr, 1);
    }

    SelList* list = nullptr;
};

// A list of every kind a drag carries: an object, a flash, a via, a vertex and a polygon.
TEST_F(DispSel, XorDragDrawnTwiceRestoresTheWindowByteForByte)
{
    int32_t round = addAperture(kApTypeRound, px(10), px(10));
    Item* wire = line({{px(-60), px(-30)}, {px(40), px(20)}, {px(60), px(-40)}}, px(3));
    NetNode* node = flash(round, px(-30), px(30));
    Via* via = Pstk_AddVia(w, Dsn_Of(w)->freeVias, px(30), px(30), padstack(round), nullptr);
    Item* poly = square(px(15));
    Vertex* corner = Vtx_Next(Vtx_First(poly->poly.outline));
    // The vertex kinds go by this mark on the vertex, so it has to be set before the list is
    // drawn.
    corner->flag |= 0x80;
    select(kSelObject, Dsn_Items(w), wire);
    select(kSelNode, node);
    select(kSelVia, Dsn_Of(w)->freeVias, via);
    select(kSelPolyVertex, Dsn_Items(w), poly, corner);
    for (int mode : {kModeDrag, kModeDragUnclipped}) {
        // With offset 0 the drag lies exactly on the objects already drawn; with 7 pixels it moves
        // right and down and crosses other parts of the picture.
        for (int32_t offset : {0, px(7)}) {
            w->view->editState.offsetX = offset;
            w->view->editState.offsetY = -offset;
            render();
            std::vector<uint32_t> before = pixels();
            Disp_DrawSelList(w, list, mode);
            std::vector<uint32_t> dragged = pixels();
            // Rules out a drag that draws nothing, which would satisfy the restore check
            // trivially.
            EXPECT_NE(dragged, before) << "mode " << mode << " offset " << offset << ": the drag shows";
            Disp_DrawSelList(w, list, mode);
            EXPECT_EQ(pixels(), before) << "mode " << mode << " offset " << offset << ": the second drawing removes it";
        }
    }
}

TEST_F(DispSel, DragIsDrawnInLightGreyAtTheDragOffset)
{
    Item* wire = line({{px(-50), 0}, {px(50), 0}}, 0, 0);
    select(kSelObject, Dsn_Items(w), wire);
    // World y grows upwards, so a positive offset lowers the row: 75 - 20 = 55.
    w->view->editState.offsetY = px(20);
    // Only the background is laid down, not the layers, so a pixel on row 75 could come from
    // nothing but the drag itself.
    clear();
    Disp_DrawSelList(w, list, kModeDrag);
    EXPECT_EQ(at(100, 55), kGrey) << "moved up by 20 pixels";
    EXPECT_EQ(at(100, 75), kSceneBackground) << "not at its own place";
}

// Highlighting draws in the window's highlight colour and erasing in its background colour; the
// marks of the objects are left alone (they belong to the selection code).
TEST_F(DispSel, HighlightAndEraseUseTheWindowColoursAndLeaveMarksAlone)
{
    Item* wire = line({{px(-50), 0}, {px(50), 0}}, px(5), 0);
    select(kSelObject, Dsn_Items(w), wire);
    render();
    ASSERT_EQ(at(100, 75), kGreen);
    // Kept to show that drawing in the highlight mode does not alter the item's kind byte, where a
    // mark would appear.
    uint8_t kindBefore = wire->kind;
    Disp_DrawSelList(w, list, kModeHighlight);
    EXPECT_EQ(at(100, 75), kSceneHighlight);
    EXPECT_EQ(wire->kind, kindBefore);
    // Erasing paints the background colour over the line; it does not bring back whatever lay
    // beneath.
    Disp_DrawSelList(w, list, kModeErase);
    EXPECT_EQ(at(100, 75), kSceneBackground);
    Disp_DrawSelList(w, list, kModeDraw);
    EXPECT_EQ(at(100, 75), kGreen) << "mode 0 draws it back in its layer colour";
}

TEST_F(DispSel, VertexItemDrawsTheWholeLineInMode0AndOnlyTheMarkedRunInMode4)
{
    // The vertices fall on columns 20, 60, 100, 140 and 180. Marking the second one gives a run
    // from 20 to 100, which takes in 30 and 90 but not 170.
    Item* wire = line({{px(-80), 0}, {px(-40), 0}, {px(0), 0}, {px(40), 0}, {px(80), 0}}, 0, 0);
    Vertex* v = Vtx_Next(Vtx_First(wire->line.vertices)); // (-40, 0)
    v->flag |= 0x80;
    select(kSelVertex, Dsn_Items(w), wire, v);
    clear();
    Disp_DrawSelList(w, list, kModeDraw);
    EXPECT_EQ(at(30, 75), kGreen);
    EXPECT_EQ(at(170, 75), kGreen) << "mode 0: the whole line";
    // Without this the pixels of the whole line drawn above would still be there.
    clear();
    Disp_DrawSelList(w, list, kModeHighlight);
    EXPECT_EQ(at(30, 75), kSceneHighlight) << "the run reaches its neighbours";
    EXPECT_EQ(at(90, 75), kSceneHighlight);
    EXPECT_EQ(at(170, 75), kSceneBackground) << "mode 4: only the marked run";
}

TEST_F(DispSel, VoidItemIsNotDrawnInTheDragMode)
{
    Item* poly = square(px(30));
    DrawAttr a {layer, 0, kFillFilled, 0};
    // The hole is made on its own and never added to the polygon, so nothing else frees it and the
    // test does so at the end.
    Item* hole = Item_NewPolygon(Vtx_ListFromBox(Box {px(-5), px(5), px(5), px(-5)}), &a, 0, kPolyPlain);
    select(kSelVoid, Dsn_Items(w), poly, hole);
    clear();
    Disp_DrawSelList(w, list, kModeDrag);
    // No clear is needed before the next drawing, since this has just shown that the window is
    // still empty.
    EXPECT_EQ(countColor(kSceneBackground), int64_t {kSceneWidth} * kSceneHeight);
    Disp_DrawSelList(w, list, kModeHighlight);
    // Column 70 is the left edge of the 60-pixel square; the hole reaches only from 95 to 105.
    EXPECT_EQ(at(100 - 30, 75), kSceneHighlight) << "mode 4 draws the polygon's outline";
    Item_Free(hole);
}

TEST_F(DispSel, SuppressedGraphicsChangeNothing)
{
    select(kSelObject, Dsn_Items(w), line({{px(-50), 0}, {px(50), 0}}, px(5), 0));
    // Two vertices make the border a single diagonal from pixel (10, 135) to (190, 15). It spans
    // 180 columns, well over the 100 pixels asked for below.
    w->design->border = Node_NewList();
    Vtx_Append(w->design->border, px(-90), px(-60), 0);
    Vtx_Append(w->design->border, px(90), px(60), 0);
    w->settings->suppressGraphics = 1;
    clear();
    // A suppressed call reports 0 as well as leaving the window alone.
    EXPECT_EQ(Disp_DrawSelList(w, list, kModeHighlight), 0);
    Disp_DrawBoardBorder(w, kModeHighlight);
    EXPECT_EQ(countColor(kSceneBackground), int64_t {kSceneWidth} * kSceneHeight);
    w->settings->suppressGraphics = 0;
    Disp_DrawBoardBorder(w, kModeHighlight);
    EXPECT_GT(countColor(kSceneHighlight), 100) << "the border once graphics are back";
}

TEST_F(DispSel, NodeOnASwitchedOffLayerIsDrawnOnlyInTheCustomApertureEditor)
{
    NetNode* node = flash(addAperture(kApTypeSquare, px(10), px(10)), 0, 0);
    // Hiding the layer keeps the node out of the ordinary editor; the custom aperture editor draws
    // it regardless of the layer's state.
    Layer_SetState(layer, kLayerHidden);
    select(kSelNode, node);
    clear();
    Disp_DrawSelList(w, list, kModeDraw);
    EXPECT_EQ(at(100, 75), kSceneBackground);
    w->editorMode = kEditorCustomAperture;
    // The window is not cleared in between: the check above has shown the centre still empty, so
    // the red can only come from this call.
    Disp_DrawSelList(w, list, kModeDraw);
    EXPECT_EQ(at(100, 75), kRed) << "the flash colour";
}

TEST_F(DispSel, PadstackWithoutADrawablePadShowsThePinCross)
{
    // A display size of 20 pixels gives arms of 10, ending at (90, 75) and (100, 65).
    w->settings->pinDisplaySize = px(20);
    Padstack* p = padstack(addAperture(kApTypeRound, px(10), px(10)));
    Via* via = Pstk_AddVia(w, Dsn_Of(w)->freeVias, 0, 0, p, nullptr);
    // The padstack keeps its pad, but with the layer's flashes switched off none can be drawn, so
    // the cross takes its place.
    Layer_SetFlashesShown(layer, 0);
    clear();
    Disp_DrawViaEntry(w, via, kModeHighlight);
    EXPECT_EQ(at(100 - 10, 75), kSceneHighlight) << "the cross's arm";
    EXPECT_EQ(at(100, 75 - 10), kSceneHighlight);
    EXPECT_EQ(at(100 - 5, 75 - 5), kSceneBackground) << "hollow: a cross and a circle, no pad";
    Layer_SetFlashesShown(layer, 1);
    clear();
    Disp_DrawViaEntry(w, via, kModeHighlight);
    // (97, 72) is about 4.2 pixels from the centre, inside the pad's radius of 5 and off both arms
    // of the cross.
    EXPECT_EQ(at(100 - 3, 75 - 3), kSceneHighlight) << "the pad itself";
}

TEST_F(DispSel, SharedPartWithoutAShapeLayerIsShownAsItsGreyBox)
{
    PartDef* part = Part_Add(Dsn_Of(w)->partLibs[0], "BOX");
    Part_SetType(part, kPartShared);
    // The box puts the left edge on column 80. The part is given no shape layer, so this outline
    // is what stands in for it.
    Part_SetBox(part, Box {px(-20), px(10), px(20), px(-10)});
    PlacedComp* c = Comp_Create(w, Comp_DesignList(w), part, 0, 0, 0.0, 0, nullptr, nullptr);
    ASSERT_NE(c, nullptr);
    select(kSelComponent, c);
    clear();
    Disp_DrawSelList(w, list, kModeDraw);
    EXPECT_EQ(at(100 - 20, 75), kGrey) << "the extents box in grey";
    // The centre stays empty because the box is outlined, not filled.
    EXPECT_EQ(at(100, 75), kSceneBackground);
}

TEST_F(DispSel, CompositeModeErasesClearMembers)
{
    Composite* c = Cmpst_GetOrCreate(w->design->composites, 0);
    // The composite holds one dark and one clear layer, so the result must depend on which layer
    // the attribute names.
    Layer* other = Layer_GetOrCreate(w->layers, 1);
    Cmpst_AppendEntry(c, other, kCmpstDark, 0);
    Cmpst_AppendEntry(c, layer, kCmpstClear, 0);
    DrawAttr onClear {layer, 0, 0, 0}, onDark {other, 0, 0, 0};
    EXPECT_EQ(Disp_CompositeMode(w, &onClear), 0) << "no composite shown";
    w->settings->compositeView = 1;
    // The number must match the composite made above with number 0; switching the view on does not
    // by itself say which composite is shown.
    w->settings->compositeId = 0;
    EXPECT_EQ(Disp_CompositeMode(w, &onClear), kModeErase);
    EXPECT_EQ(Disp_CompositeMode(w, &onDark), 0);
}

} // namespace

namespace {

// The cursor drags the current selection through the engine: showing and hiding the cursor at
// one place leaves the window as it was, and the drag follows cursor minus anchor.
TEST_F(DispSel, CursorDragsTheCurrentSelectionThroughTheEngine)
{
    // Registering the cursor engine changes a service table that outlives the test, so its earlier
    // contents are kept and put back at the end.
    SvcTable::Saved saved = Inp_Services().save();
    Disp_RegisterCursorEngine();
    Item* wire = line({{px(-50), 0}, {px(50), 0}}, 0, 0);
    // The cursor takes what it drags from the editor's current selection, not from an argument.
    w->view->selections[kEditorCam] = list;
    SelList_Append(list, SelList_NewItem(kSelObject, Dsn_Items(w), wire, nullptr, nullptr));
    Cur_SetTargetDC(w, dc);
    // Starts from a hidden cursor, so that Cur_Show below makes the first XOR drawing and `before`
    // holds none of it.
    Cur_Hide(w);
    GeomPoint anchor {0, 0};
    // The anchor is the origin, so the offset equals the cursor's position: 10 pixels right and 20
    // up, which brings the line to row 55.
    Cur_SetRubberBand(w, &anchor, nullptr, 10);
    w->view->cursorX = px(10);
    w->view->cursorY = px(20);
    clear();
    std::vector<uint32_t> before = pixels();
    Cur_Show(w);
    EXPECT_EQ(at(100, 55), kGrey) << "the line moved by the cursor's offset";
    EXPECT_EQ(w->view->editState.offsetX, px(10));
    // Hiding draws the same XOR once more at the same offset. The cursor must not have moved since
    // it was shown, or the two drawings would not cancel.
    Cur_Hide(w);
    EXPECT_EQ(pixels(), before);
    Cur_SetRubberBand(w, nullptr, nullptr, 0);
    // The fixture owns the list and frees it in TearDown, so the workspace must not keep pointing
    // to it.
    w->view->selections[kEditorCam] = nullptr;
    Inp_Services().restore(saved);
}

} // namespace

namespace {

// The repaint draws the current selection highlighted over the layers, and the editor's markers.
class DispPaint : public DispSel {
protected:
    // Adds a real window of the scene's size, so the same coordinates serve both surfaces: paint()
    // draws into the window, read by windowAt(), while at() still reads the memory bitmap. The
    // list becomes the current selection because a repaint looks for it there.
    void SetUp() override
    {
        DispSel::SetUp();
        UiClass windowClass {"PAINTWIN", Ui_DefWindowProc, 0, 0, 0x000000};
        ASSERT_TRUE(Ui_RegisterClass(&windowClass));
        window = Ui_CreateWindow("PAINTWIN", "", kWsPopup | kWsVisible, 0, 0, kSceneWidth, kSceneHeight, nullptr, 0,
                                 nullptr);
        ASSERT_NE(window, nullptr);
        w->window->mainWindow = window;
        w->view->selections[kEditorCam] = list;
    }
    // The workspace lets go of the list and the window before the base TearDown frees the list.
    // The window system is shut down last.
    void TearDown() override
    {
        w->view->selections[kEditorCam] = nullptr;
        w->window->mainWindow = nullptr;
        DispSel::TearDown();
        Ui_Shutdown();
    }
    // The stride here counts pixels, not bytes as in pixelsOf(), so it indexes the pixel array
    // directly.
    GdiColor windowAt(int32_t x, int32_t y)
    {
        UiPixels p {};
        Ui_GetPixels(window, &p);
        return Gdi_PixelToColor(p.pixels[y * p.stride + x]);
    }
    // Marks the whole window invalid and raises the repaint flag before painting, so each call
    // draws the complete picture rather than a remaining part of it.
    void paint()
    {
        UiRect all {0, 0, kSceneWidth, kSceneHeight};
        Ui_InvalidateRect(window, &all, false);
        w->settings->viewNeedsRepaint = 1;
        View_Paint(w);
    }
    UiWindow* window = nullptr;
};

TEST_F(DispPaint, SelectionIsHighlightedOverTheLayersAndMarkersAreDrawn)
{
    Item* selected = line({{px(-50), 0}, {px(50), 0}}, px(5), 0);
    line({{px(-50), px(30)}, {px(50), px(30)}}, px(5), 0);
    select(kSelObject, Dsn_Items(w), selected);
    // The marker sits on pixel (30, 125), and the check below looks eight pixels to its left, on
    // the circle.
    MarkerPoint marker {2, 0, 1, px(-70), px(-50), nullptr};
    // Head and tail both point to the local marker, making a list of one; it is unlinked at the
    // end, before the marker goes out of scope.
    w->markers[kEditorCam].head = w->markers[kEditorCam].tail = &marker;
    // This NC layer is given neither tools nor elements, so the repaint also has to pass over an
    // empty one.
    Layer* ncLayer = Layer_GetOrCreate(w->layers, 3);
    Layer_SetType(ncLayer, kLayerTypeNc);
    paint();
    EXPECT_EQ(windowAt(100, 75), kSceneHighlight) << "the selected line, highlighted";
    EXPECT_EQ(windowAt(100, 45), kGreen) << "the other line in its layer colour";
    EXPECT_EQ(windowAt(30 - 8, 125), kGdiWhite) << "the marker's circle";
    w->markers[kEditorCam].head = w->markers[kEditorCam].tail = nullptr;
}

// The hooks installed below capture nothing, so they read the line and the reference point from
// here. A null line means that no command is running.
const SList* g_runningLine = nullptr;
GeomPoint g_reference {};

// A repaint draws again what the running command shows: its rubber-band line in the current
// drawing attribute's layer colour, and the overlays of the view commands (the coordinate entry's
// reference mark); with no line, nothing is left of it.
TEST_F(DispPaint, RepaintDrawsTheRunningCommandsLineAndTheViewOverlays)
{
    // At -30 pixels the line runs along row 75 + 30 = 105, from column 50 to 150.
    SList* running = Node_NewList();
    Vtx_Append(running, px(-50), px(-30), 0);
    Vtx_Append(running, px(50), px(-30), 0);
    *w->drawAttr = DrawAttr {layer, 0, kFillRoundEnds, px(5)};
    SvcTable::Saved saved = Disp_Services().save();
    Disp_Services().runningLine = [](Workspace*) -> const SList* { return g_runningLine; };
    Disp_Services().viewOverlays = [](Workspace* ws) { Disp_DrawReferenceMark(ws, g_reference, kModeHighlight); };
    g_runningLine = running;
    // The mark is centred on pixel (140, 35). Its arms are eight pixels long and the sides of its
    // square are four from the centre, which gives the pixels checked below.
    g_reference = GeomPoint {px(40), px(40)};
    paint();
    EXPECT_EQ(windowAt(100, 105), kGreen) << "the running line, in its layer's draw colour";
    EXPECT_EQ(windowAt(140, 35), kSceneHighlight) << "the reference mark's centre";
    EXPECT_EQ(windowAt(148, 35), kSceneHighlight) << "the end of its arm";
    EXPECT_EQ(windowAt(149, 35), kSceneBackground) << "past its arm";
    EXPECT_EQ(windowAt(140, 35 + 8), kSceneHighlight) << "the end of the arm below";
    EXPECT_EQ(windowAt(140, 35 + 9), kSceneBackground) << "past it";
    EXPECT_EQ(windowAt(140 + 4, 35 + 2), kSceneHighlight) << "the right side of the square";
    EXPECT_EQ(windowAt(140 + 2, 35 + 4), kSceneHighlight) << "its lower side";
    // The repaint went to the window, so the memory bitmap must not show the line yet; otherwise
    // the next check would prove nothing.
    ASSERT_NE(at(100, 105), kSceneHighlight);
    // This kind carries no data of its own: the drawer fetches the line through the runningLine
    // hook.
    select(8, nullptr);
    Disp_DrawSelList(w, list, kModeHighlight);
    EXPECT_EQ(at(100, 105), kSceneHighlight) << "the running line as a selection item";
    // The item of the running line is still in the current selection, so this repaint also covers
    // a selected line that no longer exists.
    g_runningLine = nullptr;
    paint();
    EXPECT_EQ(windowAt(100, 105), kSceneBackground) << "no running line: nothing drawn";
    Disp_Services().restore(saved);
    // The list was never given to an item, so the test frees it itself, after the hooks that could
    // return it are gone.
    Vtx_FreeList(running, 1);
}

// In the NC editor the highlight-current switch highlights the elements of the current NC tool
// after the repaint, not those of the other tools.
TEST_F(DispPaint, CurrentNcToolIsHighlightedAfterTheRepaint)
{
    Layer* nc = ncLayer(5, px(10));
    // Both tools have the same size, so only the tool number can tell their hits apart.
    Nc_AddTool(nc->ncTable, 2, px(10));
    for (int32_t tool : {1, 2}) {
        NcElement* e = Nc_NewElement(kNcPlatedDrill, tool, 0);
        Nc_AddPoint(e, kNcHit, tool == 1 ? px(-40) : px(40), 0);
        Nc_AppendElement(nc, e);
    }
    // The NC state's workspace slot belongs to the NC module's services, not registered here.
    NcState local {};
    // When the slot is empty the test lends it a local record, and remembers that it did so in
    // order to remove it afterwards.
    bool own = Nc_State(w) == nullptr;
    if (own)
        Core_SetRecord(w, kWsSlotNcState, &local, nullptr);
    NcState* state = Nc_State(w);
    state->currentTable = nc->ncTable;
    state->currentTool = 1;
    w->editorMode = kEditorNc;
    SvcTable::Saved saved = Disp_Services().save();
    Disp_Services().highlightCurrent = [](Workspace*) { return 1; };
    paint();
    EXPECT_EQ(windowAt(60, 75), kSceneHighlight) << "the current tool's hit";
    EXPECT_EQ(windowAt(140, 75), Disp_PaletteColor(w, nc->colour)) << "another tool's hit in its layer colour";
    // Tool 0 stands for no current tool, although the highlight switch is still on.
    state->currentTool = 0;
    paint();
    EXPECT_EQ(windowAt(60, 75), Disp_PaletteColor(w, nc->colour)) << "no current tool: nothing highlighted";
    Disp_Services().restore(saved);
    // The state must drop the table before Nc_FreeToolTables releases it below.
    state->currentTable = nullptr;
    // A borrowed record is taken out of the workspace before the local it points to goes out of
    // scope.
    if (own)
        Core_TakeRecord(w, kWsSlotNcState);
    w->editorMode = kEditorCam;
    Nc_FreeElementList(w, nc, &nc->ncElements);
    Nc_FreeToolTables(w);
}

// In the Panel editor the repaint shows the panel's view: the board at every step image.
TEST_F(DispPaint, PanelEditorRepaintShowsTheBoardAtEveryImage)
{
    line({{0, 0}, {px(30), 0}}, px(4), kFillRoundEnds | kFillFilled);
    Dsn_Of(w)->border = Vtx_ListFromBox(Box {0, px(2), px(30), px(-2)});
    PanelContext* panel = Pnl_Create(w);
    Pnl_AddImage(panel, 0, 0, 0.0);
    // The second image moves the track to pixels (20, 45) to (50, 45), so column 35 is its middle,
    // as 115 is for the first image.
    Pnl_AddImage(panel, px(-80), px(30), 0.0);
    Pnl_RefreshImages(panel);
    w->editorMode = kEditorPanel;
    // With the detail switch off, an image would show as its box instead of the board's own track.
    w->settings->viewDetail[kEditorPanel] = 1;
    paint();
    EXPECT_EQ(windowAt(115, 75), kGreen) << "the first image";
    EXPECT_EQ(windowAt(35, 45), kGreen) << "the second image";
    w->editorMode = kEditorCam;
    Pnl_Destroy(w);
}

} // namespace

namespace {

// Stacked pads drawn by XOR would cancel each other: a drag shows only the first drawable pad.
TEST_F(DispSel, DraggedPadstackShowsOnlyItsFirstPad)
{
    int32_t round = addAperture(kApTypeRound, px(10), px(10));
    Padstack* p = padstack(round);
    Layer* second = Layer_GetOrCreate(w->layers, 1);
    // The same aperture at the same place gives two identical outlines. Drawing both by XOR would
    // leave no grey pixel, so the count below fails if the second pad is drawn as well.
    Pstk_SetPad(p, second, round);
    Via* via = Pstk_AddVia(w, Dsn_Of(w)->freeVias, 0, 0, p, nullptr);
    select(kSelVia, Dsn_Of(w)->freeVias, via);
    clear();
    Disp_DrawSelList(w, list, kModeDrag);
    EXPECT_GT(countColor(kGrey), 10) << "the pad's outline shows";
    Disp_DrawSelList(w, list, kModeDrag);
    EXPECT_EQ(countColor(kSceneBackground), int64_t {kSceneWidth} * kSceneHeight);
}

} // namespace

namespace {

TEST_F(DispSel, DcodeFlashesHighlightsEveryFlashOfThatDcodeOnly)
{
    int32_t a = addAperture(kApTypeSquare, px(10), px(10));
    // The same type and size as the first, but a separate index: the highlight has to go by the
    // index, not by the shape.
    int32_t b = addAperture(kApTypeSquare, px(10), px(10));
    flash(a, px(-50), 0);
    flash(a, px(50), px(30));
    flash(b, 0, px(-30));
    // Draws all three flashes in red first, so the untouched one can be recognised by the colour
    // it keeps.
    render();
    Disp_DrawDcodeFlashes(w, a, kModeHighlight);
    EXPECT_EQ(at(50, 75), kSceneHighlight);
    EXPECT_EQ(at(150, 45), kSceneHighlight);
    EXPECT_EQ(at(100, 105), kRed) << "another D-code keeps its flash colour";
}

} // namespace

namespace {

TEST_F(DispSel, NcToolHighlightsOnlyTheElementsOfThatTool)
{
    // The scene's ordinary layer is turned into an NC layer here and gets its own table.
    Layer_SetType(layer, kLayerTypeNc);
    NcToolTable* table = Nc_NewToolTable(w, 1);
    Nc_AddTool(table, 1, px(8));
    Nc_AddTool(table, 2, px(8));
    Layer_SetNcTableQuiet(layer, table);
    NcElement* one = Nc_NewElement(kNcPlatedDrill, 1, 0);
    Nc_AddPoint(one, kNcHit, px(-40), 0);
    Nc_AppendElement(layer, one);
    NcElement* two = Nc_NewElement(kNcPlatedDrill, 2, 0);
    Nc_AddPoint(two, kNcHit, px(40), 0);
    Nc_AppendElement(layer, two);
    clear();
    // The table and the tool number together pick the elements: both hits use this table, but only
    // the one at column 60 uses tool 1.
    Disp_DrawNcTool(w, table, 1, kModeHighlight);
    EXPECT_EQ(at(60, 75), kSceneHighlight);
    EXPECT_EQ(at(140, 75), kSceneBackground) << "tool 2 is left alone";
    // The whole-layer call is checked with drawing off and then on, so the final highlight shows
    // that only the switch had held it back.
    w->settings->suppressGraphics = 1;
    clear();
    Disp_DrawNcLayer(w, layer, kModeHighlight);
    EXPECT_EQ(at(140, 75), kSceneBackground) << "suppressed";
    w->settings->suppressGraphics = 0;
    Disp_DrawNcLayer(w, layer, kModeHighlight);
    EXPECT_EQ(at(140, 75), kSceneHighlight);
    // The elements and tables are released here, while the workspace they were made for still
    // exists.
    Nc_FreeElementList(w, layer, &layer->ncElements);
    Nc_FreeToolTables(w);
}

} // namespace
