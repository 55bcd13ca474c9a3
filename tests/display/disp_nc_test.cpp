// NC elements in the view: the NC editor's annotations in the contrast colour (centre line and
// plunge marks over wide mill paths, end circles, drill-size carets of unplated drills only), and
// the two text markers.
#include "display/disp_draw.h"
#include "display/disp_scene.h"
#include "display/disp_text.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_mill_tab.h"

namespace {

class DispNc : public DispScene {
protected:
    void SetUp() override
    {
        DispScene::SetUp();
        nc = ncLayer(7, px(10));
        w->editorMode = kEditorNc;
        w->settings->millPathDirShown = 1;
        w->settings->drillTentShown = 1;
    }
    void TearDown() override
    {
        Nc_FreeElementList(w, nc, &nc->ncElements);
        Nc_FreeToolTables(w);
        DispScene::TearDown();
        Gdi_Shutdown(); // the markers measured text: the font engine lets its resources go
    }

    // A mill path plunging at (-60, 0) pixels and running to (60, 0).
    void millPath()
    {
        NcElement* e = Nc_NewElement(kNcMillPath, 1, 0);
        Nc_AddPoint(e, kNcPlunge, px(-60), 0);
        Nc_AddPoint(e, kNcPoint, px(60), 0);
        Nc_AppendElement(nc, e);
    }

    void drill(int32_t type, int32_t x)
    {
        NcElement* e = Nc_NewElement(type, 1, 0);
        Nc_AddPoint(e, kNcHit, x, 0);
        Nc_AppendElement(nc, e);
    }

    Layer* nc = nullptr;
};

TEST_F(DispNc, AnnotatedMillPathShowsAContrastingCentreLineAndPlungeMark)
{
    millPath();
    render();
    GdiColor draw = Disp_PaletteColor(w, nc->altColour);
    EXPECT_EQ(at(100, 75 - 3), draw) << "the wide path";
    GdiColor centre = at(100, 75);
    EXPECT_NE(centre, draw) << "the centre line contrasts";
    EXPECT_NE(centre, kSceneBackground);
    EXPECT_EQ(at(40 + 7, 75 - 7), centre) << "the plunge mark's diagonal at the first point";
    w->settings->millPathDirShown = 0;
    render();
    EXPECT_EQ(at(100, 75), draw) << "annotation off: the path alone";
    EXPECT_EQ(at(160, 75), centre) << "and its end circles, filled in the contrast colour";
    w->editorMode = kEditorCam;
    render();
    EXPECT_EQ(at(160, 75), draw) << "outside the NC editor no end circles";
}

// In fill mode 0 an arc of a mill path gets an arrow head where the tool leaves it (its end
// circles are there either way).
TEST_F(DispNc, ArcOfAMillPathShowsItsDirectionInCentreLineView)
{
    NcElement* e = Nc_NewElement(kNcMillPath, 1, 0);
    Nc_AddArcPoint(e, px(40), 0, 0, 0, 0); // counter-clockwise about the origin
    Nc_AddPoint(e, kNcPoint, 0, px(40));     // to the top: the tool leaves moving left
    Nc_AppendElement(nc, e);
    w->settings->fillMode = 0;
    render();
    std::vector<uint32_t> annotated = pixels();
    int64_t withArrow = static_cast<int64_t>(annotated.size()) - countColor(kSceneBackground);
    w->settings->millPathDirShown = 0;
    render();
    int64_t without = static_cast<int64_t>(annotated.size()) - countColor(kSceneBackground);
    EXPECT_GT(withArrow, without) << "the arrow head's legs";
    EXPECT_NE(pixels(), annotated);
}

TEST_F(DispNc, OnlyUnplatedDrillsGetDrillSizeCarets)
{
    drill(kNcUnplatedDrill, px(-40));
    drill(kNcPlatedDrill, px(40));
    render();
    GdiColor hit = Disp_PaletteColor(w, nc->colour);
    EXPECT_EQ(at(60, 75 + 3), hit) << "the hit, below its caret";
    EXPECT_NE(at(60, 75 - 3), hit) << "the caret's top over the unplated hit";
    EXPECT_EQ(at(140, 75 - 3), hit) << "plated: no caret";
    w->settings->drillTentShown = 0;
    render();
    EXPECT_EQ(at(60, 75 - 3), hit) << "annotation off";
}

TEST_F(DispNc, OperatorMessageShowsItsTextInABox)
{
    NcElement* message = Nc_NewElement(kNcOperatorMessage, 1, 0);
    Nc_AddPoint(message, kNcPoint, 0, 0);
    Nc_SetElementText(message, "CHANGE TOOL");
    Nc_AppendElement(nc, message);
    render();
    int32_t height = 0;
    int32_t width = View_WorldToPixels(w, Disp_TextSizeWorld(w, "CHANGE TOOL", &height));
    ASSERT_GT(width, 0);
    EXPECT_EQ(at(100 - width / 2 - 4, 75), kGdiWhite) << "the box's left side";
    EXPECT_GT(countColor(kGdiWhite), 2 * (width + 8)) << "the box and the text";
    clear();
    DrawPass pass {};
    ASSERT_TRUE(Disp_BeginDraw(w, kModeErase, &pass));
    Disp_DrawNcMessage(w, 0, 0, "CHANGE TOOL", pass.ctx);
    Disp_EndDraw(w, &pass);
    EXPECT_EQ(countColor(kGdiWhite), 0) << "erased: a black box, no text";
}

TEST_F(DispNc, ErasedStopLeavesABlackOctagonWithoutText)
{
    w->window->background = 0x404040;
    clear(0x404040);
    DrawPass pass {};
    ASSERT_TRUE(Disp_BeginDraw(w, kModeErase, &pass));
    Disp_DrawNcStop(w, 0, 0, pass.ctx);
    Disp_EndDraw(w, &pass);
    EXPECT_EQ(at(100, 75), kGdiBlack);
    EXPECT_EQ(countColor(Gdi_Rgb(255, 0, 0)), 0);
    EXPECT_EQ(countColor(kGdiWhite), 0);
}

// NC hits are flashes of the tool's display aperture through the flash cache: one bitmap for
// every hit of a tool in a pass, and nothing for a tool missing from the layer's table.
TEST_F(DispNc, DrillHitsAreStampedThroughTheFlashCache)
{
    drill(kNcPlatedDrill, px(-40));
    drill(kNcPlatedDrill, px(40));
    int64_t before = Disp_FlashBitmapsRendered(w);
    render();
    EXPECT_EQ(Disp_FlashBitmapsRendered(w) - before, 1) << "one bitmap for both hits of the tool";
    GdiColor flash = Disp_PaletteColor(w, nc->colour);
    EXPECT_EQ(at(60 + 3, 75), flash);
    EXPECT_EQ(at(140 - 3, 75), flash);
    std::vector<uint32_t> blitted = pixels();
    render(1);
    EXPECT_EQ(pixels(), blitted) << "the vector form coincides with the bitmap";
    Nc_FreeElementList(w, nc, &nc->ncElements);
    NcElement* e = Nc_NewElement(kNcPlatedDrill, 9, 0);
    Nc_AddPoint(e, kNcHit, 0, 0);
    Nc_AppendElement(nc, e);
    render();
    EXPECT_EQ(countColor(kSceneBackground), int64_t {kSceneWidth} * kSceneHeight) << "no tool 9: nothing";
}

// A drilled slot (G85) was drawn as nothing: it is the tool's hole swept from its start to its
// end, in the flash colour.
TEST_F(DispNc, DrilledSlotSweepsTheToolFromStartToEnd)
{
    NcElement* e = Nc_NewElement(kNcDrillSlot, 1, 0);
    e->values.body[0] = px(-40);
    e->values.body[2] = px(40);
    Nc_AppendElement(nc, e);
    render();
    for (int x : {100 - 40, 100 - 20, 100, 100 + 20, 100 + 40})
        EXPECT_NE(at(x, 75), kSceneBackground) << x;
    EXPECT_EQ(at(100, 75 - 12), kSceneBackground) << "no wider than the tool";
    EXPECT_EQ(at(100 + 52, 75), kSceneBackground) << "no longer than its ends";
}

// A TAB point of a mill path: a disc in the clear colours and, once the T's half size reaches 2
// pixels, a 3-pixel T in the contrast colour whose bar lies above the point.
TEST_F(DispNc, TabMarkShowsItsTOnlyOnWideEnoughTools)
{
    w->settings->millPathDirShown = 0;
    struct Case {
        int32_t tool;
        bool t;
    };
    for (Case c : {Case {px(20), true}, Case {px(3), false}}) {
        Nc_FreeElementList(w, nc, &nc->ncElements);
        nc->ncTable->first->size = c.tool;
        NcElement* e = Nc_NewElement(kNcMillPath, 1, 0);
        Nc_AddPoint(e, kNcPlunge, px(-60), 0);
        Nc_AddPoint(e, kNcTab, 0, 0);
        Nc_AddPoint(e, kNcPoint, px(60), 0);
        Nc_AppendElement(nc, e);
        render();
        GdiColor contrast = at(160, 75); // the filled end circle
        if (c.t) {
            EXPECT_EQ(at(100, 75 - 7), contrast) << "the bar of the T";
            EXPECT_EQ(at(100, 75 + 5), contrast) << "its stem";
            EXPECT_EQ(at(100 + 4, 75 + 4), kSceneBackground) << "the tab's disc in the clear colour";
        } else {
            EXPECT_NE(at(100, 75 - 1), contrast) << "a 3-pixel tool: no T";
        }
    }
}

// A mill path with pilot holes shows a hit of the pilot tool where it plunges.
TEST_F(DispNc, PilotHoleIsDrawnAtThePlungeWithThePilotTool)
{
    w->settings->millPathDirShown = 0;
    Nc_AddTool(nc->ncTable, 2, px(16));
    millPath();
    render();
    GdiColor flash = Disp_PaletteColor(w, nc->colour);
    EXPECT_NE(at(40 + 5, 75 - 5), flash) << "no pilot: the path alone";
    Nc_FirstElement(nc->ncElements)->values.pilot = 1;
    Nc_FirstElement(nc->ncElements)->values.pilotTool = 2;
    NcElement* next = Nc_NewElement(kNcMillPath, 1, 0);
    Nc_AddPoint(next, kNcPlunge, px(-60), px(30));
    Nc_AddPoint(next, kNcPoint, px(60), px(30));
    Nc_AppendElement(nc, next);
    render();
    EXPECT_EQ(at(40 + 5, 75 - 5), flash) << "the pilot hit, wider than the path";
    EXPECT_EQ(at(100, 75 - 30), Disp_PaletteColor(w, nc->altColour)) << "the path after it keeps the draw colour";
}

// A tool's display size, when it has one, gives the width its paths and hits are shown with.
TEST_F(DispNc, DisplaySizeOfTheToolSetsTheShownWidth)
{
    w->settings->millPathDirShown = 0;
    millPath();
    drill(kNcPlatedDrill, px(40));
    render();
    GdiColor draw = Disp_PaletteColor(w, nc->altColour);
    EXPECT_EQ(at(100, 75 - 8), kSceneBackground) << "a 10-pixel tool";
    EXPECT_EQ(at(140 + 8, 75 + 8), kSceneBackground);
    nc->ncTable->first->displaySize = px(20);
    render();
    EXPECT_EQ(at(100, 75 - 8), draw) << "shown 20 pixels wide";
    EXPECT_EQ(at(140 + 6, 75 + 6), Disp_PaletteColor(w, nc->colour)) << "and its hits 20 pixels across";
}

// A selected drill point carries its drill-size caret when the annotation is on: a point of an
// unplated drill path does, one of a plated path does not.
TEST_F(DispNc, SelectedUnplatedDrillPointShowsItsCaret)
{
    struct Case {
        int32_t type;
        int annotated;
        bool caret;
    };
    const Case cases[] = {{kNcUnplatedDrill, 1, true}, {kNcUnplatedDrill, 0, false}, {kNcPlatedDrill, 1, false}};
    for (Case c : cases) {
        Nc_FreeElementList(w, nc, &nc->ncElements);
        drill(c.type, 0);
        w->settings->drillTentShown = c.annotated;
        const NcElement* e = Nc_FirstElement(nc->ncElements);
        clear();
        DrawPass pass {};
        ASSERT_TRUE(Disp_BeginDraw(w, kModeDraw, &pass));
        pass.ctx->ncEditor = 1;
        Disp_DrawNcPoint(pass.ctx, nc, e, Nc_GetElementFirstPoint(e), pass.rows);
        Disp_EndDraw(w, &pass);
        int64_t hit = countColor(Disp_PaletteColor(w, nc->colour));
        EXPECT_GT(hit, 20) << c.type << ": the hit";
        int64_t other = int64_t {kSceneWidth} * kSceneHeight - hit - countColor(kSceneBackground);
        EXPECT_EQ(other > 0, c.caret) << c.type << " annotated " << c.annotated;
    }
}

} // namespace

namespace {

// A selected TAB point shows the square its mill tab needs there; one naming no definition shows
// nothing.
TEST_F(DispNc, SelectedTabPointShowsItsTabBox)
{
    MillTab* tab = MillTab_AddNumbered(w, MillTab_List(w));
    ASSERT_NE(tab, nullptr);
    tab->tabSize = px(30);
    for (int32_t number : {tab->number, tab->number + 5}) {
        Nc_FreeElementList(w, nc, &nc->ncElements);
        NcElement* e = Nc_NewElement(kNcMillPath, 1, 0);
        NcPoint* p = Nc_AddPoint(e, kNcTab, 0, 0);
        p->tab = number;
        Nc_AppendElement(nc, e);
        clear();
        DrawPass pass {};
        ASSERT_TRUE(Disp_BeginDraw(w, kModeDraw, &pass));
        pass.ctx->ncEditor = 1;
        Disp_DrawNcPoint(pass.ctx, nc, e, p, pass.rows);
        Disp_EndDraw(w, &pass);
        int64_t drawn = int64_t {kSceneWidth} * kSceneHeight - countColor(kSceneBackground);
        EXPECT_EQ(drawn > 0, number == tab->number) << "tab " << number;
    }
    MillTab_ClearList(MillTab_List(w));
}

} // namespace
