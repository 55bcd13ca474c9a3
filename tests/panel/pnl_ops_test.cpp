// The panel's numbered operations as macros and dialogs issue them, and the image layout.
#include <gtest/gtest.h>

#include <string>

#include "core/mem_alloc.h"
#include "dispatch/cmd_registry.h"
#include "journal/undo_journal.h"
#include "journal/undo_registry.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/vertex.h"
#include "model/layer.h"
#include "model/model_services.h"
#include "model/part_def.h"
#include "model/workspace.h"
#include "ncdata/nc_data.h"
#include "panel/pnl_layout.h"
#include "panel/pnl_ops.h"
#include "panel/pnl_query.h"
#include "paneldata/pnl_data.h"
#include "paneldata/pnl_settings.h"
#include "paneldata/pnl_symbols.h"
#include "panel_ws_fixture.h"

namespace {

// Drives the panel through numbered operations sent with run and then reads the panel's data to
// see what each one stored. Operations on symbols and vents act on the current placement or
// pattern that an earlier operation selected, so their order within a test matters. Values out of
// range are in several cases brought to a permitted one, while an operation without its target
// answers 0. The later tests lay images out, by operation, by PnlOps_Prepare on entering the
// panel, or directly with PnlOps_BuildImageGrid, and compare positions with worked numbers.
constexpr int32_t kInch = 12700000;

// Puts one symbol, COUPON, into the design's first library, so that symbol operations have a name
// to find.
class PanelOpsTest : public PanelWsTest {
protected:
    void SetUp() override
    {
        setUpWorkspace(false);
        SymbolLib* lib = Dsn_Of(w_)->symbolLibs[0];
        coupon_ = Sym_NewNamed("COUPON", 0, 0);
        // The box is 20 wide and 40 high about the symbol's origin; unequal sides make a quarter
        // turn visible in the results.
        Sym_SetBox(coupon_, -10, 20, 10, -20);
        // First and last are the same symbol, which makes COUPON the library's only entry.
        lib->first = lib->last = coupon_;
    }
    // Goes through panel_ at each call, so it needs a panel with settings and follows panel_ when
    // a test replaces it.
    PanelSettings& settings() { return *panel_->settings; }

    SymbolDef* coupon_ = nullptr;
};

TEST_F(PanelOpsTest, SetUpOperationsMarkTheSetUpDone)
{
    EXPECT_EQ(run(11024, 20 * kInch, 24 * kInch), 1);
    EXPECT_EQ(settings().width, 20 * kInch);
    EXPECT_EQ(settings().setupDone, 1);
    struct Row {
        int32_t l, t, r, b;
        // 0 when the four borders are equal and 1 when they differ, as in 1, 2, 1, 2.
        uint8_t separate;
    } rows[] = {{1, 1, 1, 1, 0}, {1, 2, 1, 2, 1}};
    for (const Row& row : rows) {
        run(11025, row.l, row.t, row.r, row.b);
        EXPECT_EQ(settings().separateBorders, row.separate);
        EXPECT_EQ(settings().border, row.l);
    }
    run(11026, 5, 6);
    EXPECT_EQ(settings().minSpacingY, 6);
}

TEST_F(PanelOpsTest, LayoutOperationsLimitTheRotationAndMarkTheDefaultsDone)
{
    struct Row {
        // The rotation counts quarter turns and is held to 0..3: 7 becomes 3 and -1 becomes 0.
        int32_t given, stored;
    } rows[] = {{7, 3}, {-1, 0}, {2, 2}};
    for (const Row& row : rows) {
        run(11034, row.given);
        EXPECT_EQ(settings().rotation, row.stored);
    }
    EXPECT_EQ(settings().defaultsDone, 1);
    // The flag is stored the other way round from the argument: 0 turns manual images on, and a
    // nonzero value such as 5 turns them off.
    run(11039, 0);
    EXPECT_EQ(settings().manualImages, 1);
    run(11039, 5);
    EXPECT_EQ(settings().manualImages, 0);
    run(11037, 0);
    EXPECT_EQ(settings().spaceBetween, 0);
}

TEST_F(PanelOpsTest, WithoutPanelDataEveryOperationDoesNothing)
{
    Pnl_Destroy(w_);
    for (int32_t op : {11024, 11027, 11040, 11042, 11046, 11053, 11184})
        EXPECT_EQ(run(op, 1, 1, 1, 1, 1, "COUPON"), 0) << op;
    // The old panel is gone, so panel_ has to be fetched anew before the fixture or a later line
    // uses it.
    Pnl_Create(w_);
    panel_ = Pnl_Of(w_);
}

TEST_F(PanelOpsTest, SymbolOperationsWorkOnTheCurrentPlacement)
{
    // Without a current symbol the location has nothing to go to, and the answer is 0.
    EXPECT_EQ(run(11031, 1, 2, 0, 0), 0) << "no current symbol";
    // An unknown name neither makes a placement nor selects one.
    EXPECT_EQ(run(11027, 7, 0, 0, 0, 0, "NOSUCH"), 0);
    EXPECT_EQ(panel_->currentSymbol, nullptr);
    // A successful add also makes the new placement the current one, which is what the location,
    // angle and rank operations below change.
    ASSERT_EQ(run(11027, 7, 0, 0, 0, 0, "COUPON"), 1);
    PanelSymbolPlacement* p = panel_->currentSymbol;
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->id, 7);
    run(11031, 100, 200, 2, 5);
    EXPECT_EQ(p->changed, 1);
    EXPECT_EQ(p->absolute, 0);
    EXPECT_EQ(p->xRef, 2);
    EXPECT_EQ(p->yRef, 0) << "a reference above 2 becomes 0";
    // A negative x reference makes the position absolute, and the y reference is then stored as 0
    // although 1 was given.
    run(11031, 100, 200, -1, 1);
    EXPECT_EQ(p->absolute, 1);
    EXPECT_EQ(p->yRef, 0);
    // Angles arrive in hundredths of a degree: -9000 is stored as -90.0.
    run(11032, -9000);
    EXPECT_EQ(p->angle, -90.0);
    // The rank is kept as 0 or 1, so 4 becomes 1.
    run(11185, 4);
    EXPECT_EQ(p->ncRank, 1);
    EXPECT_TRUE(PnlOps_HasPlacementNamed(panel_, "COUPON"));
    // Placement names are compared with regard to case.
    EXPECT_FALSE(PnlOps_HasPlacementNamed(panel_, "coupon"));
    // Removing the current placement also clears the current pointer; p must not be used from here
    // on.
    run(11028, 7);
    EXPECT_EQ(panel_->currentSymbol, nullptr);
    EXPECT_EQ(panel_->symbolPlacements->count, 0);
}

TEST_F(PanelOpsTest, PlacingSymbolsMakesInstancesAndLeavesUnchangedOnesAlone)
{
    run(11024, 20 * kInch, 24 * kInch);
    run(11027, 0, 0, 0, 0, 0, "COUPON");
    // Reference 2 in x measures inwards from the right edge and reference 1 in y measures from the
    // middle. On a panel of 20 by 24 inches this gives 20 in - 2540000 across and 12 in up.
    run(11031, 2540000, 0, 2, 1);
    ASSERT_EQ(run(11041), 1);
    PanelSymbolPlacement* p = panel_->symbolPlacements->first;
    ASSERT_NE(p->instance, nullptr);
    EXPECT_EQ(p->placed, 1);
    EXPECT_EQ(p->placedX, 20 * kInch - 2540000);
    EXPECT_EQ(p->placedY, 12 * kInch);
    EXPECT_EQ(PnlOps_FindPlacementOfInstance(panel_, p->instance), p);
    SymbolInst* inst = p->instance;
    // The value is written behind the placement's back; if the next run placed the symbol again,
    // the 5 would be overwritten.
    inst->x = 5; // placed and unchanged: left alone
    run(11041);
    EXPECT_EQ(inst->x, 5);
    EXPECT_EQ(panel_->firstSymbol, inst);
    // The second run must not have added another instance after the first.
    EXPECT_EQ(inst->next, nullptr);
    run(11031, 0, 0, 0, 0); // edited: the instance moves
    run(11041);
    EXPECT_EQ(inst->x, 0);
    // A null instance clears the placed mark too, so the placement can no longer be found by its
    // former instance.
    PnlOps_SetPlacementInstance(p, nullptr);
    EXPECT_EQ(p->placed, 0);
    EXPECT_EQ(PnlOps_FindPlacementOfInstance(panel_, inst), nullptr);
}

TEST_F(PanelOpsTest, PlacedBoxTurnsByTheAngleAndIgnoresTinyAngles)
{
    PanelSymbolPlacement p;
    p.symbol = coupon_;
    p.absolute = 1;
    p.x = 1000, p.y = 0;
    // The placement is absolute and the outline all zero, so the expected numbers come from the
    // position and the symbol's box alone.
    const Box outline{0, 0, 0, 0};
    p.angle = -90.0;
    Box b = PnlOps_PlacementPlacedBox(w_, &p, outline);
    // Turned by a quarter, the 20 by 40 box is 40 wide and 20 high: 1000 - 20 to 1000 + 20 across
    // and -10 to 10 up.
    EXPECT_EQ(b.xmin, 980);
    EXPECT_EQ(b.xmax, 1020);
    EXPECT_EQ(b.ymin, -10);
    EXPECT_EQ(b.ymax, 10);
    // An angle this small counts as none, and the box keeps its upright sides: 1000 - 10 on the
    // left and 20 at the top.
    p.angle = 0.0000005;
    b = PnlOps_PlacementPlacedBox(w_, &p, outline);
    EXPECT_EQ(b.xmin, 990);
    EXPECT_EQ(b.ymax, 20);
}

TEST_F(PanelOpsTest, ImageOperationsKeepIdsUniqueAndBoxesUntilRendered)
{
    ASSERT_EQ(run(11042, 5, 100, 200, 9000), 1);
    // Id 0 asks for a new one; with 5 taken the image gets 6.
    ASSERT_EQ(run(11042, 0, 300, 200, 0), 1);
    EXPECT_EQ(Pnl_ImageAt(panel_, 1)->id, 6);
    PanelImage* five = Pnl_FindImageById(panel_, 5);
    EXPECT_EQ(five->angle, 90.0);
    Pnl_ImageSetBBox(w_, five, Box{0, 10, 10, 0});
    Box before = five->panelBox;
    run(11045, 5, 1000, 1000, 0);
    EXPECT_EQ(five->panelBox.xmin, before.xmin) << "the boxes follow at the next render";
    // This operation brings the boxes up to date. The image now stands unturned at 1000 and its
    // own box starts at 0, hence xmin 1000.
    run(11184);
    EXPECT_EQ(five->panelBox.xmin, 1000);
    EXPECT_EQ(run(11043, 99), 0);
    EXPECT_EQ(run(11043, 5), 1);
    EXPECT_EQ(Pnl_ImageCount(panel_), 1);
    run(11044);
    EXPECT_EQ(Pnl_ImageCount(panel_), 0);
    // With no images left the numbering starts again at 1.
    run(11042, 0, 0, 0, 0);
    EXPECT_EQ(panel_->images.first->id, 1);
    EXPECT_TRUE(PnlOps_HasContent(w_));
}

// The fault: copies given by hand that the panel cannot hold were stored and laid out as images
// over each other (negative spacing), and the run ended well.
TEST_F(PanelOpsTest, CopiesThatOverlapOnThePanelAreRefusedAndSaid)
{
    // Units to the millimetre; 25.4 of them make the 12700000 of kInch.
    constexpr int32_t kMm = 500000;
    PanelSettings& s = settings();
    s.imageBox = Box{0, 80 * kMm, 100 * kMm, 0};
    s.imageWidth = 100 * kMm, s.imageHeight = 80 * kMm;
    // Switches the computing of copies off, so that the numbers given by hand are the ones judged.
    s.computeCopies = 0;
    struct Row {
        const char* name;
        int32_t width, height, minSpacing, nx, ny;
        // Serves as the expected answer of the operation and decides whether an error report and a
        // changed count are expected.
        uint8_t accepted;
    } rows[] = {
        {"the user's 5 x 5 on 320 x 420", 320 * kMm, 420 * kMm, 0, 5, 5, 0},
        {"three across fill the room exactly", 320 * kMm, 420 * kMm, 0, 3, 1, 1},
        {"one unit short of the room", 320 * kMm - 1, 420 * kMm, 0, 3, 1, 0},
        {"the minimum spacing counts between images", 320 * kMm, 420 * kMm, 1, 3, 1, 0},
        {"five rows of 80 mm fit 420 less the borders", 320 * kMm, 420 * kMm, 0, 1, 5, 1},
        {"no copy in a direction", 320 * kMm, 420 * kMm, 0, 0, 2, 0},
        {"a panel without a size is measured at the layout", 0, 0, 0, 9, 9, 1},
    };
    for (const Row& row : rows) {
        s.width = row.width, s.height = row.height;
        s.left = s.right = s.top = s.bottom = s.border = 10 * kMm;
        s.minSpacingX = s.minSpacingY = row.minSpacing;
        // A known 2 x 2 before each row shows that a refused operation leaves the stored copies as
        // they were.
        s.copiesX = s.copiesY = 2;
        // The count runs on through the test, so only the difference belongs to this row.
        const int reports = Msg_ErrorReportCount();
        EXPECT_EQ(run(11036, row.nx, row.ny), row.accepted) << row.name;
        EXPECT_EQ(Msg_ErrorReportCount() - reports, row.accepted ? 0 : 1) << row.name;
        EXPECT_EQ(s.copiesX, row.accepted ? row.nx : 2) << row.name;
    }
    // Copies stored before the panel was sized are refused by the layout, which leaves the images.
    s.width = 320 * kMm, s.height = 420 * kMm;
    ASSERT_EQ(run(11042, 0, 0, 0, 0), 1);
    const int reports = Msg_ErrorReportCount();
    // The last row left 9 x 9 stored, which was accepted only because the panel had no size then.
    EXPECT_EQ(run(11040), 0);
    EXPECT_EQ(Msg_ErrorReportCount() - reports, 1);
    EXPECT_EQ(Pnl_ImageCount(panel_), 1);
    s.copiesX = 3, s.copiesY = 5;
    EXPECT_EQ(run(11040), 1);
    // 3 x 5 = 15 and not 16: the layout replaces the image that was there.
    EXPECT_EQ(Pnl_ImageCount(panel_), 15);
}

TEST_F(PanelOpsTest, AutocalcTurnedPutsTheFirstImageAtTheTurnedAnchor)
{
    Dsn_Of(w_)->originX = 0, Dsn_Of(w_)->originY = 0; // the anchor at the board's lower left
    PanelSettings& s = settings();
    s.width = 20 * kInch, s.height = 20 * kInch, s.border = kInch;
    s.imageBox = Box{0, 3 * kInch, 5 * kInch, 0};
    s.imageWidth = 5 * kInch, s.imageHeight = 3 * kInch;
    // One quarter turn: the image of 5 by 3 inches takes 3 across and 5 up on the panel.
    s.rotation = 1;
    s.spacingX = s.spacingY = kInch;
    Undo_ResetJournals(w_);
    Undo_SetTag(w_, 1);
    Undo_StoreEnabledSetting(w_, 1);
    // Ending the step here, with journalling on, keeps the settings above out of the step that the
    // undo below takes back.
    Undo_EndStep(w_);
    ASSERT_EQ(run(11040), 1);
    ASSERT_GT(Pnl_ImageCount(panel_), 1);
    PanelPair origin = s.FirstImageOrigin();
    const PanelImage* first = panel_->images.first;
    // A quarter turn maps (x, y) to (-y, x), so the turned board reaches 3 inches to the left of
    // its anchor. The anchor therefore stands 3 inches right of the footprint's corner and level
    // with it.
    EXPECT_EQ(first->x, origin.x + 3 * kInch);
    EXPECT_EQ(first->y, origin.y);
    EXPECT_EQ(first->id, 1);
    for (const PanelImage* i = first; i; i = i->next)
        EXPECT_EQ(i->angle, 90.0);
    EXPECT_EQ(Pnl_ImageCount(panel_), s.copiesX * s.copiesY);
    EXPECT_EQ(Pnl_TakeImagesChanged(panel_), 1);
    // Taking the mark also clears it, so a second call answers 0.
    EXPECT_EQ(Pnl_TakeImagesChanged(panel_), 0);
    // Undo takes the whole layout back.
    Undo_UndoStep(w_);
    EXPECT_EQ(Pnl_ImageCount(panel_), 0);
}

TEST_F(PanelOpsTest, VentOperationsWorkOnTheCurrentPattern)
{
    EXPECT_EQ(run(11053, 5), 0) << "no current vent";
    ASSERT_EQ(run(11046, 0, 0, 0, 0, 0, "Hatch"), 1);
    VentPattern* v = panel_->currentVent;
    run(11046, 0, 0, 0, 0, 0, "Hatch");
    EXPECT_EQ(Pnl_VentPatternCount(panel_), 1) << "an existing name is taken again";
    // A negative offset is stored as 0, while the other one goes in as given.
    run(11182, -5, 7);
    EXPECT_EQ(v->patternOffsetX, 0);
    EXPECT_EQ(v->patternOffsetY, 7);
    // A kind outside the range falls back to solid.
    run(11059, 9);
    EXPECT_EQ(v->kind, kVentSolid);
    run(11059, 2);
    EXPECT_EQ(v->kind, kVentHatch);
    run(11063, 1, 1, 500, 600, -4500);
    EXPECT_EQ(v->hatch[1].width, 500);
    // -4500 is -45 degrees, stored as the same line direction half a turn on: -45 + 180 = 135.
    EXPECT_EQ(v->hatch[1].angle, 135.0);
    // A copy by value, to show that the refused index 3 is not brought down to the last line, 2,
    // and written there.
    VentHatchLine untouched = v->hatch[2];
    EXPECT_EQ(run(11063, 3, 0, 1, 1, 0), 0);
    EXPECT_EQ(v->hatch[2].width, untouched.width);
    run(11060, 1, 2, 10, 20, 30);
    EXPECT_EQ(v->dots[1].offset, 30);
    run(11061, 0, 0);
    EXPECT_EQ(v->dots[0].enabled, 0);
    // A nonzero value is stored as 1.
    run(11061, 0, 5);
    EXPECT_EQ(v->dots[0].enabled, 1);
    run(11050, 0);
    // Adding a layer that the pattern already has leaves the count at 1.
    run(11050, 0);
    EXPECT_EQ(Vent_LayerCount(v), 1);
    PnlOps_RemoveLayerFromVents(w_, top_);
    EXPECT_EQ(Vent_LayerCount(v), 0);
    run(11058, 3);
    EXPECT_EQ(Vent_IsClear(v), 1);
    run(11053, 77);
    EXPECT_EQ(PnlVent_GetPanelOffset(v), 77);
    // Removal by name also clears the current pattern; v must not be read after this.
    run(11047, 0, 0, 0, 0, 0, "Hatch");
    EXPECT_EQ(panel_->currentVent, nullptr);
    EXPECT_EQ(Pnl_VentPatternCount(panel_), 0);
}

TEST_F(PanelOpsTest, QueriesAnswerNothingForNull)
{
    EXPECT_EQ(PnlOps_GetBlitFlag(nullptr), 0);
    EXPECT_EQ(PnlOps_SetFlag2(nullptr, 1), nullptr);
    EXPECT_FALSE(PnlOps_HasPlacementNamed(nullptr, "COUPON"));
    EXPECT_EQ(PnlOps_SetPlacementInstance(nullptr, nullptr), nullptr);
    EXPECT_EQ(PnlVent_GetPanelOffset(nullptr), 0);
    EXPECT_FALSE(PnlOps_HasContent(w_)) << "no images, pads or objects";
    // The setter and PnlOps_GetBlitFlag work on the same flag in spite of their different names.
    PnlOps_SetFlag2(panel_, 1);
    EXPECT_EQ(PnlOps_GetBlitFlag(panel_), 1);
}

} // namespace

namespace {

TEST_F(PanelOpsTest, EnteringThePanelWithAnEmptyDesignMakesNoImage)
{
    PnlOps_Prepare(w_);
    EXPECT_EQ(Pnl_ImageCount(panel_), 0);
    // The width used for a design without extents is 5 inches: 5 * 12700000.
    EXPECT_EQ(settings().designWidth, 63500000);
    EXPECT_EQ(Dsn_Of(w_)->anchorPresent, 0);
}

TEST_F(PanelOpsTest, EnteringThePanelPutsTheBoardsLowerLeftOnThePanelOrigin)
{
    SList* v = Node_NewList();
    Vtx_Append(v, 1000, 2000, 0);
    Vtx_Append(v, 5000, 8000, 0);
    const DrawAttr attr{top_, -1, 0, 0};
    ASSERT_NE(Item_CreateLine(w_, Dsn_Items(w_), v, &attr, nullptr, 1), nullptr);
    PnlOps_Prepare(w_);
    ASSERT_EQ(Pnl_ImageCount(panel_), 1);
    const PanelImage* image = panel_->images.first;
    EXPECT_EQ(Dsn_Of(w_)->anchorPresent, 1);
    // Moving the image by minus the design's lower-left corner brings that corner to (0, 0), as
    // the panel box below confirms.
    EXPECT_EQ(image->x, -settings().designBox.xmin);
    EXPECT_EQ(image->y, -settings().designBox.ymin);
    EXPECT_EQ(image->panelBox.xmin, 0);
    EXPECT_EQ(image->panelBox.ymin, 0);
    EXPECT_EQ(settings().designWidth, settings().designBox.xmax - settings().designBox.xmin);
    EXPECT_EQ(settings().imageWidth, settings().designWidth) << "without a border the image is the design";
    PnlOps_Prepare(w_);
    EXPECT_EQ(Pnl_ImageCount(panel_), 1) << "entering again makes no second image";
    EXPECT_TRUE(PnlOps_HasContent(w_));
}

} // namespace

namespace {

// The start is the footprint's lower-left corner; the anchor lands where the turned board puts it.
TEST_F(PanelOpsTest, ImageGridPlacesTheAnchorInTheTurnedFootprint)
{
    // The anchor lies away from the box's corner by different amounts in x and y, so the four
    // turns give four different results.
    Dsn_Of(w_)->originX = 30, Dsn_Of(w_)->originY = 10; // dx 20, dy 5 from the box's lower left
    const Box box{10, 25, 110, 5};                      // W 100, H 20
    // Offsets of the anchor from the start (1000, 2000) by turn: 0 gives (dx, dy) = (20, 5), 1
    // gives (H - dy, dx) = (15, 20), 2 gives (W - dx, H - dy) = (80, 15), 3 gives (dy, W - dx) =
    // (5, 80).
    struct Row {
        int32_t rotation;
        GeomPoint first;
    } rows[] = {{0, {1020, 2005}}, {1, {1015, 2020}}, {2, {1080, 2015}}, {3, {1005, 2080}}};
    for (const Row& r : rows) {
        // Starting from no images makes the count of 2 * 3 = 6 belong to this turn alone.
        Pnl_ClearImages(panel_);
        PnlOps_BuildImageGrid(w_, panel_, r.rotation, box, 2, 3, PanelPair{1000, 2000}, PanelPair{500, 300});
        ASSERT_EQ(Pnl_ImageCount(panel_), 6);
        const PanelImage* first = panel_->images.first;
        EXPECT_EQ(first->x, r.first.x) << r.rotation;
        EXPECT_EQ(first->y, r.first.y) << r.rotation;
        const PanelImage* second = Pnl_ImageAt(panel_, 1);
        EXPECT_EQ(second->x, r.first.x + 500) << "left to right in a row";
        const PanelImage* last = panel_->images.last;
        EXPECT_EQ(last->y, r.first.y + 2 * 300) << "rows from the bottom up";
        EXPECT_EQ(last->angle, r.rotation * 90.0);
        // Each image keeps the unturned box; the turn is held in its angle only.
        EXPECT_EQ(last->bbox.xmax, 110);
    }
}

} // namespace
