#include "walk_test_fixture.h"

#include <climits>
#include <utility>
#include <vector>

#include "core/app_workspace.h"
#include "journal/undo_journal.h"
#include "model/design_data.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/list.h"
#include "model/net_node.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "model/vertex.h"
#include "walk/ext_design.h"
#include "walk/walk_services.h"
#include "model/comp.h"
#include "model/workspace.h"
#include "ncdata/nc_data.h"
#include "paneldata/pnl_data.h"

namespace {

std::string text(const Box& b)
{
    return std::to_string(b.xmin) + "," + std::to_string(b.ymax) + "," + std::to_string(b.xmax) + "," +
           std::to_string(b.ymin);
}

const std::string kEmpty = text(kGeomEmptyBox);

// A workspace of its own with one top layer and nothing on it.
class ExtEmpty : public testing::Test {
protected:
    void SetUp() override
    {
        Mem_Init();
        before_ = Mem_DataTotal();
        PanelFixture_RegisterServices();
        w_ = Ws_Create(nullptr, nullptr, nullptr, 0, 0xffffff);
        Ws_CreateDesignData(w_);
        Undo_SetTag(w_, 0);
        top_ = Layer_GetOrCreate(w_->layers, 0);
        Layer_SetType(top_, kLayerTypeTop);
    }
    void TearDown() override
    {
        Ws_Destroy(w_);
        PanelFixture_ClearServices();
        EXPECT_EQ(Mem_DataTotal(), before_);
    }
    Workspace* w_ = nullptr;
    Layer* top_ = nullptr;
    int before_ = 0;
};

TEST_F(ExtEmpty, EmptyCamDesignHasNoExtents)
{
    Box box{1, 2, 3, 4};
    EXPECT_EQ(Ext_OfDesign(w_, &box), 0);
    EXPECT_EQ(text(box), kEmpty);
}

TEST_F(ExtEmpty, PanelLayersCountAsSoonAsALayerExists)
{
    w_->editorMode = kEditorPanel;
    Box box;
    EXPECT_EQ(Ext_OfPanelLayers(w_, &box), 1);
    EXPECT_EQ(Ext_OfDesign(w_, &box), 1);
    w_->editorMode = kEditorCam;
}

TEST_F(ExtEmpty, FlashGrowsByItsApertureOnlyWhenAperturesAreAsked)
{
    Node_Create(w_, Node_DesignList(w_), 100, 100, top_, 3, nullptr, 1);
    Box with = kGeomEmptyBox;
    Box bare = kGeomEmptyBox;
    EXPECT_EQ(Ext_OfLayerContent(w_, top_, 1, &with), 1);
    EXPECT_EQ(Ext_OfLayerContent(w_, top_, 0, &bare), 1);
    EXPECT_EQ(text(with), "-1900,2100,2100,-1900");
    EXPECT_EQ(text(bare), "100,100,100,100");
}

TEST_F(ExtEmpty, PinWithoutApertureCountsAsTheFallbackSquare)
{
    PartDef* part = Part_New("P", 0, 0);
    Pin_Create(w_, part->pins, nullptr, 0, 0, kPinSinglePad, -1, 0, "1");
    Box box;
    EXPECT_EQ(Ext_OfPart(w_, part, 0, &box), 1);
    EXPECT_EQ(text(box), "-381000,381000,381000,-381000");
    Pin_DeleteAll(w_, part->pins);
    SList* line = Node_NewList();
    Vtx_Append(line, 0, 0, 0);
    Vtx_Append(line, 1000, 0, 0);
    DrawAttr attr{top_, 1, kFillRoundEnds, 100};
    Item_AddLine(part->graphics, line, &attr);
    EXPECT_EQ(Ext_OfPart(w_, part, 0, &box), 1) << "a part without pins gives its graphics";
    EXPECT_EQ(text(box), "-50,50,1050,-50");
    Part_Destroy(w_, part, 1);
}

TEST_F(ExtEmpty, SymbolDrillCountsAsAMarkerSquareBesideTheStoredBox)
{
    SymbolDef* symbol = Dsn_Of(w_)->editSymbol;
    symbol->outline = Box{-10, 700000, 10, -10};
    Nc_AddSymbolDrill(&symbol->drillFirst, &symbol->drillLast, 0, 0);
    Box box;
    EXPECT_EQ(Ext_OfSymbol(w_, symbol, &box), 1);
    EXPECT_EQ(text(box), "-635000,700000,635000,-635000");
}

struct StepImageRow {
    int32_t image;
    const char* box;
};

class ExtStepImage : public ExtEmpty, public testing::WithParamInterface<StepImageRow> {};

// Pads and items count for their own image only; image numbers outside 1 to 255 give nothing.
TEST_P(ExtStepImage, StepImageTakesOnlyTheObjectsOfThatImage)
{
    Node_Create(w_, Node_DesignList(w_), 100, 100, top_, 3, nullptr, 1)->image = 1;
    Node_Create(w_, Node_DesignList(w_), 50000, 50000, top_, 3, nullptr, 1)->image = 2;
    SList* line = Node_NewList();
    Vtx_Append(line, 0, 0, 0);
    Vtx_Append(line, 1000, 0, 0);
    DrawAttr attr{top_, 1, kFillRoundEnds, 100};
    Item_CreateLine(w_, Dsn_Items(w_), line, &attr, nullptr, 1)->tag = 2;
    Box box{1, 2, 3, 4};
    EXPECT_EQ(Ext_OfStepImage(&box, w_, GetParam().image), &box);
    EXPECT_EQ(text(box), GetParam().box);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Images, ExtStepImage, testing::Values(
    StepImageRow{1,   "-1900,2100,2100,-1900"},  // the pad grown by its aperture
    StepImageRow{2,   "-50,52000,52000,-50"},    // a pad and the line grown by its width
    StepImageRow{3,   kEmpty.c_str()},           // an image nothing carries
    StepImageRow{0,   kEmpty.c_str()},           // below the image numbers
    StepImageRow{256, kEmpty.c_str()}));         // above them
// clang-format on

struct Type6Row {
    const char* name;
    int type6Layers; // 0 none, 1 one unused, 2 two with lines
    const char* box;
};

class ExtType6 : public ExtEmpty, public testing::WithParamInterface<Type6Row> {
protected:
    void line(Layer* layer, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
    {
        SList* v = Node_NewList();
        Vtx_Append(v, x0, y0, 0);
        Vtx_Append(v, x1, y1, 0);
        DrawAttr attr{layer, 1, kFillRoundEnds, 100};
        Item_CreateLine(w_, Dsn_Items(w_), v, &attr, nullptr, 1);
    }
};

// The layers of type 6 give their objects alone; without a used one the whole design counts.
TEST_P(ExtType6, Type6LayersGiveTheirObjectsOrElseTheDesign)
{
    const Type6Row& r = GetParam();
    line(top_, -90000, 0, -80000, 0);
    if (r.type6Layers > 0) {
        Layer* a = Layer_AppendNew(w_->layers);
        Layer_SetType(a, 6);
        if (r.type6Layers > 1) {
            Layer* between = Layer_AppendNew(w_->layers);
            Layer* b = Layer_AppendNew(w_->layers);
            Layer_SetType(b, 6);
            line(a, 0, 0, 1000, 0);
            line(between, 0, 0, 0, 90000);
            line(b, 5000, 5000, 6000, 7000);
        }
    }
    Box box{1, 2, 3, 4};
    EXPECT_EQ(Ext_OfType6Layers(w_, &box), 1) << r.name;
    EXPECT_EQ(text(box), r.box) << r.name;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Layers, ExtType6, testing::Values(
    Type6Row{"no layer of type 6",      0, "-90050,50,-79950,-50"},
    Type6Row{"an unused layer",         1, "-90050,50,-79950,-50"},
    Type6Row{"two layers of type 6",    2, "0,7000,6000,0"}));
// clang-format on

struct ModeRow {
    int mode;
    int design;  // results of Ext_OfDesign, Ext_OfVisibleDesign, Ext_OfDesignAlt
    int visible;
    int alternative;
};

class ExtModes : public ExtEmpty, public testing::WithParamInterface<ModeRow> {};

// Only the symbol editor tells the three forms apart: its design and alternative extents are
// none, its visible extents are the symbol's.
TEST_P(ExtModes, EditorModeChoosesTheExtentsOperation)
{
    const ModeRow& row = GetParam();
    SymbolDef* symbol = Dsn_Of(w_)->editSymbol;
    Nc_AddSymbolDrill(&symbol->drillFirst, &symbol->drillLast, 0, 0);
    Node_Create(w_, Node_DesignList(w_), 0, 0, top_, 3, nullptr, 1);
    w_->editorMode = row.mode;
    Box box;
    EXPECT_EQ(Ext_OfDesign(w_, &box), row.design);
    EXPECT_EQ(Ext_OfVisibleDesign(w_, &box), row.visible);
    EXPECT_EQ(Ext_OfDesignAlt(w_, &box), row.alternative);
    if (!row.alternative) {
        EXPECT_EQ(text(box), kEmpty);
    }
    w_->editorMode = kEditorCam;
}

INSTANTIATE_TEST_SUITE_P(Modes, ExtModes,
                         testing::Values(ModeRow{kEditorCam, 1, 1, 1}, ModeRow{kEditorNc, 1, 1, 1},
                                         ModeRow{kEditorPanel, 1, 1, 1}, ModeRow{kEditorSymbol, 0, 1, 0},
                                         ModeRow{kEditorPart, 0, 0, 0}));

TEST_F(ExtEmpty, LayerExtentsInThePartEditorLeaveTheBoxAsItWas)
{
    Node_Create(w_, Node_DesignList(w_), 0, 0, top_, 3, nullptr, 1);
    w_->editorMode = kEditorPart;
    Box box{1, 2, 3, 4};
    Box copy{};
    EXPECT_EQ(Ext_OfLayer(w_, top_, &box, &copy), 0);
    EXPECT_EQ(text(box), "1,2,3,4");
    EXPECT_EQ(text(copy), "1,2,3,4");
    w_->editorMode = kEditorCam;
}

TEST_F(WalkTest, LayerOfPlaneAreasAloneHasNoExtents)
{
    Box box = kGeomEmptyBox;
    EXPECT_EQ(Ext_OfLayerContent(w_, f_.d.plane, 1, &box), 0);
    EXPECT_EQ(text(box), kEmpty);
}

TEST_F(WalkTest, LayerContentWithAndWithoutApertures)
{
    Box bare = kGeomEmptyBox;
    Box with = kGeomEmptyBox;
    Ext_OfLayerContent(w_, f_.d.top, 0, &bare);
    Ext_OfLayerContent(w_, f_.d.top, 1, &with);
    EXPECT_EQ(text(bare), "-1500,71500,163000,-45000");
    EXPECT_EQ(text(with), "-4500,71650,169500,-45500") << "GND's flash at (0, -10000) is 9,000 wide";
}

TEST_F(WalkTest, PartsNcPathsArePlacedAtTheirComponentsOfTheStepRepeatValue)
{
    auto* entry = static_cast<PartNcEntry*>(Mem_Alloc(sizeof(PartNcEntry)));
    *entry = PartNcEntry{f_.d.nc, Node_NewList(), nullptr};
    f_.d.block->ncFirst = f_.d.block->ncLast = entry;
    NcElement* e = Nc_NewElement(kNcPlatedDrill, 1, 0);
    Nc_AddPoint(e, kNcHit, 1000, 0);
    entry->elements->head = entry->elements->tail = e;
    entry->elements->count = 1;
    Box box;
    Ext_OfPartsNcOnLayer(&box, w_, f_.d.nc, 1);
    EXPECT_EQ(text(box), "148300,12700,173700,-12700") << "U2 is the component with step-repeat value 1";
    Ext_OfPartsNcOnLayer(&box, w_, f_.d.nc, 0);
    EXPECT_EQ(text(box), "140707,18668,140707,-17253")
        << "U1 turns by 45 degrees: the box spans the two placed corners, not the turned box";
}

using ExtentsFn = int (*)(Workspace* w, Box* box);

struct TableRow {
    int mode;
    int fromPanel; // the NC editor entered from the panel editor
    ExtentsFn design;
    ExtentsFn visible;
    ExtentsFn alternative;
};

int noExtents(Workspace*, Box* box)
{
    *box = kGeomEmptyBox;
    return 0;
}

// Each whole-design form answers, box and result, what the operation its editor mode names in the
// table answers; a panel, a hidden layer and flashes with apertures make every operation differ.
TEST_F(WalkTest, EditorModeTableNamesTheOperationWhoseBoxIsReturned)
{
    Layer_SetState(f_.d.silk, kLayerHidden);
    Box all, shown, shownBare, panel;
    Ext_OfAllLayers(w_, &all);
    Ext_OfShownLayers(w_, &shown);
    Ext_OfShownLayersBare(w_, &shownBare);
    Ext_OfPanelLayers(w_, &panel);
    ASSERT_NE(text(all), text(shown));
    ASSERT_NE(text(shown), text(shownBare));
    ASSERT_NE(text(panel), text(all));
    const TableRow rows[] = {
        {kEditorCam, 0, Ext_OfAllLayers, Ext_OfShownLayers, Ext_OfShownLayersBare},
        {kEditorFlyingProbe, 0, Ext_OfAllLayers, Ext_OfShownLayers, Ext_OfShownLayersBare},
        {kEditorBedOfNails, 0, Ext_OfAllLayers, Ext_OfShownLayers, Ext_OfShownLayersBare},
        {kEditorNc, 0, Ext_OfAllLayers, Ext_OfShownLayers, Ext_OfShownLayersBare},
        {kEditorNc, 1, Ext_OfPanelLayers, Ext_OfShownPanelLayers, Ext_OfShownPanelLayers},
        {kEditorPanel, 0, Ext_OfPanelLayers, Ext_OfShownPanelLayers, Ext_OfShownPanelLayers},
        {kEditorSymbol, 0, noExtents, Ext_OfCurrentSymbol, noExtents},
        {kEditorPart, 1, Ext_OfCurrentPart, Ext_OfCurrentPart, Ext_OfCurrentPart},
        {kEditorCustomAperture, 1, Ext_OfCurrentCustomAperture, Ext_OfCurrentCustomAperture,
         Ext_OfCurrentCustomAperture},
    };
    for (const TableRow& r : rows) {
        w_->editorMode = r.mode;
        Nc_State(w_)->enteredFromPanel = r.fromPanel;
        const std::pair<ExtentsFn, ExtentsFn> forms[] = {
            {Ext_OfDesign, r.design}, {Ext_OfVisibleDesign, r.visible}, {Ext_OfDesignAlt, r.alternative}};
        int formIndex = 0;
        for (const auto& [form, tabled] : forms) {
            Box got{1, 2, 3, 4};
            Box want = kGeomEmptyBox; // every whole-design form starts from the empty box
            int result = form(w_, &got);
            EXPECT_EQ(result, tabled(w_, &want)) << "mode " << r.mode << " form " << formIndex;
            EXPECT_EQ(text(got), text(want)) << "mode " << r.mode << " form " << formIndex;
            ++formIndex;
        }
    }
    Nc_State(w_)->enteredFromPanel = 0;
    w_->editorMode = kEditorCam;
}

Box* fixedComponentBox(Box* out, Workspace*, const PlacedComp*)
{
    *out = Box{-700000000, 700000000, -699999000, 699999000};
    return out;
}

// A component of the image counts whole, as the placement's extents give it (the service; here a
// box far off), on top of the NC elements that every image takes.
TEST_F(WalkTest, StepImageTakesTheComponentsOfThatImageFromThePlacement)
{
    PlacedComp* c = Comp_DesignList(w_)->head;
    ASSERT_NE(c, nullptr);
    c->stepRepeat = 9;
    Walk_Services().componentExtents = fixedComponentBox;
    Box image, other;
    Ext_OfStepImage(&image, w_, 9);
    Ext_OfStepImage(&other, w_, 200);
    Walk_Services().componentExtents = nullptr;
    c->stepRepeat = 0;
    Box want = Box{-700000000, 700000000, -699999000, 699999000};
    Geom_BoxUnion(&want, &other);
    EXPECT_EQ(text(image), text(want));
}

// Every layer of a panel reaches the panel's edges once the panel has a size, so a print or a save
// in the Panel editor takes in its borders; before, only a border entry's layer did (the inner
// layer here has none), and a print showed the images alone.
TEST_F(WalkTest, EveryPanelLayerReachesThePanelsEdges)
{
    struct Row {
        int32_t width, height;
        bool reaches;
    } rows[] = {{9000000, 8000000, true}, {0, 8000000, false}, {9000000, 0, false}, {0, 0, false}};
    Pnl_SetSize(f_.panel, 0, 0);
    Box sizeless[2] = {kGeomEmptyBox, kGeomEmptyBox};
    Ext_OfPanelLayer(w_, f_.d.inner, &sizeless[0]);
    Ext_OfPanelLayer(w_, f_.d.silk, &sizeless[1]);
    for (const Row& r : rows) {
        Pnl_SetSize(f_.panel, r.width, r.height);
        for (Layer* layer : {f_.d.inner, f_.d.silk}) {
            Box box = kGeomEmptyBox;
            EXPECT_EQ(Ext_OfPanelLayer(w_, layer, &box), 1);
            if (!r.reaches) {
                EXPECT_EQ(text(box), text(sizeless[layer == f_.d.silk])) << "a panel without a size adds nothing";
            }
            const bool reaches = box.xmin <= 0 && box.ymin <= 0 && box.xmax >= 9000000 && box.ymax >= 8000000;
            const bool border = layer == f_.d.silk; // a border entry's layer always took the size
            EXPECT_EQ(reaches, r.reaches) << r.width << " x " << r.height << " " << text(box);
            EXPECT_EQ(box.xmax == 9000000 && box.ymax == 8000000, r.reaches) << text(box);
            if (!border && !r.reaches) {
                EXPECT_LT(box.ymax, 8000000) << "no size, no outline: " << text(box);
            }
        }
    }
}

TEST_F(WalkTest, ShownLayersLeaveHiddenLayersOut)
{
    Box all, shown;
    Ext_OfAllLayers(w_, &all);
    Layer_SetState(f_.d.silk, kLayerHidden);
    Ext_OfShownLayers(w_, &shown);
    EXPECT_NE(text(shown), text(all));
    Box sum = shown;
    Geom_BoxUnion(&sum, &all);
    EXPECT_EQ(text(sum), text(all)) << "what the shown layers give lies within all layers' extents";
}

// What the whole walk answers: the design's box, and whether it meets the window.
bool fullWalkMeets(Workspace* w, const ExtWindow& v, Box* box)
{
    const int any = Ext_OfDesign(w, box);
    return any && box->xmin <= box->xmax && box->ymin <= box->ymax && v.xmin <= box->xmax && v.xmax >= box->xmin &&
           v.ymin <= box->ymax && v.ymax >= box->ymin;
}

bool inside(const Box& part, const Box& whole)
{
    return part.xmin >= whole.xmin && part.xmax <= whole.xmax && part.ymin >= whole.ymin && part.ymax <= whole.ymax;
}

// Windows about a box: on it, touching each edge, a unit off each edge, around it, far away, and
// the whole coordinate range and beyond.
std::vector<ExtWindow> windowsAbout(const Box& b)
{
    const int64_t x0 = b.xmin, x1 = b.xmax, y0 = b.ymin, y1 = b.ymax, cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    return {{cx, cy, cx, cy},           {x1, cy, x1 + 10, cy},           {x1 + 1, cy, x1 + 10, cy},
            {x0 - 10, cy, x0, cy},      {x0 - 10, cy, x0 - 1, cy},       {cx, y1 + 10, cx, y1},
            {cx, y1 + 10, cx, y1 + 1},  {cx, y0, cx, y0 - 10},           {cx, y0 - 1, cx, y0 - 10},
            {x0 - 5, y1 + 5, x1 + 5, y0 - 5}, {x1 + 100000, y1 + 100000, x1 + 200000, y1},
            {-(int64_t{1} << 33), int64_t{1} << 33, int64_t{1} << 33, -(int64_t{1} << 33)}};
}

// The early answer of the view fit: in every editor form and for every window about the design,
// the same as the whole walk's box test; the box is the whole design's when it misses, and never
// more than the design's when it meets.
TEST_F(WalkTest, DesignMeetsWindowAnswersAsTheWholeWalk)
{
    for (int mode : {kEditorCam, kEditorNc, kEditorPanel, kEditorSymbol, kEditorPart}) {
        w_->editorMode = mode;
        Box whole{};
        Ext_OfDesign(w_, &whole);
        for (const ExtWindow& v : windowsAbout(whole)) {
            Box expected{}, box{};
            bool meets = !fullWalkMeets(w_, v, &expected);
            EXPECT_EQ(Ext_OfDesignUnlessMeets(w_, &v, &box, &meets), Ext_OfDesign(w_, &expected)) << mode;
            EXPECT_EQ(meets, fullWalkMeets(w_, v, &expected)) << mode << " window " << v.xmin << "," << v.ymax;
            if (meets) {
                EXPECT_TRUE(inside(box, expected)) << text(box) << " in " << text(expected);
            } else {
                EXPECT_EQ(text(box), text(expected)) << mode;
            }
        }
    }
    w_->editorMode = kEditorCam;
}

// The empty box's corners lie crossed: a window over the whole range would meet them by the
// bare comparisons. An empty design meets nothing.
TEST_F(ExtEmpty, EmptyDesignMeetsNoWindowNotEvenTheWholeRange)
{
    const ExtWindow everything{INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN};
    Box box{1, 2, 3, 4};
    bool meets = true;
    EXPECT_EQ(Ext_OfDesignUnlessMeets(w_, &everything, &box, &meets), 0);
    EXPECT_FALSE(meets);
    EXPECT_EQ(text(box), kEmpty);
}

// A window on the first layer's line is answered without the later layers: the box holds that
// line alone. A window on the later line reads both, and one that misses gives the whole box.
TEST_F(ExtEmpty, WindowOnTheFirstLayerStopsTheWalkThere)
{
    Layer* later = Layer_AppendNew(w_->layers);
    for (auto [layer, x] : {std::pair{top_, 0}, std::pair{later, 90000}}) {
        SList* v = Node_NewList();
        Vtx_Append(v, x, 0, 0);
        Vtx_Append(v, x + 1000, 0, 0);
        DrawAttr attr{layer, 1, kFillRoundEnds, 100};
        Item_CreateLine(w_, Dsn_Items(w_), v, &attr, nullptr, 1);
    }
    struct Row {
        ExtWindow window;
        bool meets;
        const char* box;
    };
    for (const Row& r : {Row{{500, 10, 600, -10}, true, "-50,50,1050,-50"},
                         Row{{90500, 10, 90600, -10}, true, "-50,50,91050,-50"},
                         Row{{1051, 10, 89949, -10}, true, "-50,50,91050,-50"},
                         Row{{500, 200, 600, 51}, false, "-50,50,91050,-50"}}) {
        Box box{};
        bool meets = !r.meets;
        EXPECT_EQ(Ext_OfDesignUnlessMeets(w_, &r.window, &box, &meets), 1);
        EXPECT_EQ(meets, r.meets) << r.box;
        EXPECT_EQ(text(box), r.box);
    }
}

} // namespace
