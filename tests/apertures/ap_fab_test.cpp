// The item and geometry conversions that custom and thermal apertures build on.
#include "apertures/ap_fab.h"
#include "apertures/ap_fab_geom.h"
#include "apertures/dcode_ops.h"
#include "apertures/ap_services.h"
#include "apertures/ap_test_env.h"
#include "journal/undo_journal.h"
#include "model/item.h"
#include "model/vertex.h"
#include "platform/kyvexpe/kyvexpe.h"
#include "platform/os/svc_table.h"

namespace {

// Item lists are converted to engine geometry here, and the result is probed with point tests and
// bounds. The fixture owns one list and one geometry: a test fills `items` through the helpers,
// stores the converted area in `g`, and reads it with `bounds()` or a point test. TearDown frees
// whatever the two members hold at the end, so a test that replaces either one must free the old
// value first and store the new one back. The provider test also changes the shared service table,
// which has to be restored before the next conversion.
class ApFab : public ::testing::Test {
protected:
    void SetUp() override
    {
        ApTest_OpenCatalogue();
        items = Node_NewList();
    }
    // Runs after a failed ASSERT too, since that only leaves the test body. `g` is still null here
    // when a test built no geometry.
    void TearDown() override
    {
        Item_FreeList(items);
        ApFab_DeleteGeom(g);
    }
    // The fill flags are passed on unchanged, so the same helper adds a dark disc or, with
    // kFillClear, a cut. Call order is item order.
    void circle(int32_t r, int fill)
    {
        DrawAttr attr = {nullptr, 0, fill, 0};
        Item_AddCircle(items, 0, 0, r, &attr);
    }
    void line(int32_t x1, int32_t x2, int32_t width, int fill)
    {
        SList* v = Node_NewList();
        Vtx_Append(v, x1, 0, 0);
        Vtx_Append(v, x2, 0, 0);
        DrawAttr attr = {nullptr, 0, fill, width};
        Item_AddLine(items, v, &attr);
    }
    // The engine gives a lower-left and an upper-right corner, while Box runs xmin, ymax, xmax,
    // ymin; that is why the two y values are taken crosswise. No geometry, or a failed query,
    // gives the empty box.
    Box bounds()
    {
        cs_POINTREC a, b;
        if (!g || !KyvexPE_GetBounds(g, &a, &b))
            return kGeomEmptyBox;
        return Box{a.x, b.y, b.x, a.y};
    }
    SList* items = nullptr;
    PEGeom g = nullptr;
};

// Clear items cut only what lies before them: a dark disc after the cut fills its middle again.
TEST_F(ApFab, ClearItemsCutWhatCameBeforeThem)
{
    DrawAttr dark = {nullptr, 0, kFillFilled, 0};
    Item_NewRect(items, -50000, -50000, 50000, 50000, &dark);
    circle(20000, kFillFilled | kFillClear);
    circle(10000, kFillFilled);
    g = ApFab_ItemsToGeom(items);
    ASSERT_NE(g, nullptr);
    // The probes sit in three zones: 0 in the last disc (radius 10,000), 15,000 between that disc
    // and the edge of the cut (20,000), and 40,000 between the cut and the side of the square
    // (50,000).
    EXPECT_NE(KyvexPE_PtInPolys(g, 0, 0), 0);
    EXPECT_EQ(KyvexPE_PtInPolys(g, 15000, 0), 0);
    EXPECT_NE(KyvexPE_PtInPolys(g, 40000, 0), 0);
}

// A polygon drawn counter-clockwise is still an area, not a cut.
TEST_F(ApFab, PolygonsAddAreaWhicheverWayTheyRun)
{
    SList* outline = Node_NewList();
    // The fifth point repeats the first, so the outline is closed explicitly.
    for (GeomPoint p : {GeomPoint{0, 0}, GeomPoint{1000, 0}, GeomPoint{1000, 1000}, GeomPoint{0, 1000}, GeomPoint{0, 0}})
        Vtx_Append(outline, p.x, p.y, 0);
    DrawAttr dark = {nullptr, 0, kFillFilled, 0};
    Item_AddPolygon(items, outline, &dark, 0, kPolyPlain);
    g = ApFab_ItemsToGeom(items);
    EXPECT_NE(KyvexPE_PtInPolys(g, 500, 500), 0);
}

TEST_F(ApFab, FlatEndsStopAtTheEndPointsRoundEndsGoBeyond)
{
    // Half the width of 2,000 lies on each side of the axis, hence ymax 1,000. Round ends add the
    // same 1,000 beyond both end points: -1,000 to 11,000.
    line(0, 10000, 2000, kFillFilled);
    g = ApFab_ItemsToGeom(items);
    EXPECT_EQ(bounds().xmin, 0);
    EXPECT_EQ(bounds().xmax, 10000);
    EXPECT_EQ(bounds().ymax, 1000);
    ApFab_DeleteGeom(g);
    // The flat line has to leave the list before the round one is added, or the bounds would cover
    // both lines together.
    Item_FreeList(items);
    items = Node_NewList();
    line(0, 10000, 2000, kFillFilled | kFillRoundEnds);
    g = ApFab_ItemsToGeom(items);
    EXPECT_EQ(bounds().xmin, -1000);
    EXPECT_EQ(bounds().xmax, 11000);
}

TEST_F(ApFab, NothingToConvertGivesNoGeometry)
{
    EXPECT_EQ(ApFab_ItemsToGeom(items), nullptr);
    EXPECT_EQ(ApFab_ItemsToGeom(nullptr), nullptr);
    line(0, 1000, 0, kFillFilled); // no width, no area
    EXPECT_EQ(ApFab_ItemsToGeom(items), nullptr);
    EXPECT_EQ(ApFab_GeomToItems(nullptr, 0), nullptr);
    EXPECT_EQ(ApFab_ExpandGeom(nullptr, 10), nullptr);
    // Rotation answers with a status, not a geometry: 0 here for nothing to turn, 1 when it turned
    // something.
    EXPECT_EQ(ApFab_RotateGeom(nullptr, 10.0), 0);
}

TEST_F(ApFab, GrowingTurningAndTakingBackAsPolygonItems)
{
    DrawAttr dark = {nullptr, 0, kFillFilled, 0};
    Item_NewRect(items, -5000, -4000, 5000, 4000, &dark);
    circle(2500, kFillFilled | kFillClear);
    g = ApFab_ItemsToGeom(items);
    PEGeom grown = ApFab_ExpandGeom(g, 1000);
    // Growing returns a separate geometry and leaves the source to the caller, so the old one is
    // deleted before `g` takes the new one.
    ApFab_DeleteGeom(g);
    g = grown;
    // Each side moves out by 1,000: the half width goes from 5,000 to 6,000 and the half height
    // from 4,000 to 5,000. The quarter turn below works on `g` in place and brings the 6,000 onto
    // the y axis.
    EXPECT_EQ(bounds().xmax, 6000);
    EXPECT_EQ(bounds().ymin, -5000);
    ASSERT_EQ(ApFab_RotateGeom(g, 90.0), 1);
    EXPECT_EQ(bounds().ymax, 6000);
    SList* back = ApFab_GeomToItems(g, 0);
    ASSERT_NE(back, nullptr);
    // The hole comes back as a void inside the one polygon, not as a second, clear item.
    ASSERT_EQ(back->count, 1);
    const Item* polygon = Item_First(back);
    EXPECT_EQ(Item_GetKind(polygon), kItemPolygon);
    EXPECT_EQ(polygon->poly.voids->count, 1) << "the hole grows smaller but stays";
    Item_FreeList(back);
}

// What the apertures check before they ask the provider.
TEST_F(ApFab, ShapesOfTooFewPointsOrMissingPiecesAreRefusedBeforeTheProvider)
{
    const GeomPoint triangle[3] = {{0, 0}, {1000, 0}, {0, 1000}};
    g = ApFab_NewPolyGeom(triangle, 3, 1);
    EXPECT_NE(g, nullptr) << "three points are enough";
    EXPECT_EQ(ApFab_NewPolyGeom(triangle, 2, 1), nullptr);
    EXPECT_EQ(ApFab_NewPolyGeom(nullptr, 3, 1), nullptr);
    EXPECT_EQ(ApFab_NewBoxGeom(0, 0, 0, 0, 1), nullptr);
    PEGeom none = nullptr;
    // The operands are passed by address, so there are two ways to be missing: a handle that is
    // null and a null pointer to a handle. Both give 0.
    EXPECT_EQ(ApFab_SubtractGeom(&g, &none), 0);
    EXPECT_EQ(ApFab_SubtractGeom(&none, &g), 0);
    EXPECT_EQ(ApFab_SubtractGeom(nullptr, &g), 0);
}

// The shapes come from the analysis module: left unregistered, a conversion gives nothing and
// names the missing entry instead of building the area some other way.
TEST_F(ApFab, AnUnregisteredProviderReportsItselfAndGivesNoGeometry)
{
    DrawAttr dark = {nullptr, 0, kFillFilled, 0};
    Item_NewRect(items, -5000, -4000, 5000, 4000, &dark);
    const SvcTable::Saved saved = Ap_Services().save();
    Ap_Services().itemsToArea = nullptr;
    Ap_Services().newRing = nullptr;
    Svc_ForgetReports();
    testing::internal::CaptureStderr();
    PEGeom none = ApFab_ItemsToGeom(items);
    PEGeom ring = ApFab_NewRingGeom(0, 0, 1000, 100, 1);
    const std::string report = testing::internal::GetCapturedStderr();
    // Restored before the checks, so that their outcome cannot leave the table without its two
    // entries for later tests.
    Ap_Services().restore(saved);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(ring, nullptr);
    EXPECT_NE(report.find("[unregistered] apertures.itemsToArea"), std::string::npos) << report;
    EXPECT_NE(report.find("[unregistered] apertures.newRing"), std::string::npos) << report;
    // The same list is converted again, which shows that the failed attempt left the items usable.
    g = ApFab_ItemsToGeom(items);
    EXPECT_NE(g, nullptr) << "registered again, the area is there";
}

} // namespace

namespace {

// A line drawn with its aperture's size takes that aperture's pen: its smallest size as the width,
// and round ends for a round aperture only. The line itself is left as it was.
TEST_F(ApDesignTest, ALineDrawnWithItsAperturesSizeTakesThatAperturesPen)
{
    ASSERT_EQ(Dcode_DefineAt(table, 0, kApTypeRound, 2000, 0, 0.0, nullptr, nullptr), 0);
    ASSERT_EQ(Dcode_DefineAt(table, 1, kApTypeSquare, 2000, 0, 0.0, nullptr, nullptr), 1);
    // Both pens are 2,000 wide, so y runs from -1,000 to 1,000 in both rows. Only the round one
    // reaches 1,000 past the ends at 0 and 10,000.
    struct Row {
        int32_t aperture;
        Box want; // xmin, ymax, xmax, ymin
    } rows[] = {{0, {-1000, 1000, 11000, -1000}}, {1, {0, 1000, 10000, -1000}}};
    for (const Row& row : rows) {
        SList* v = Node_NewList();
        Vtx_Append(v, 0, 0, 0);
        Vtx_Append(v, 10000, 0, 0);
        // The width of -1 asks for the aperture's own size; the second field is the aperture's
        // index in the table.
        const DrawAttr attr = {nullptr, row.aperture, kFillFilled, -1};
        Item* line = Item_NewLine(v, &attr);
        ASSERT_NE(line, nullptr);
        PEGeom g = ApFab_ItemShape(f.w, line);
        ASSERT_NE(g, nullptr) << row.aperture;
        cs_POINTREC a, b;
        ASSERT_TRUE(KyvexPE_GetBounds(g, &a, &b));
        EXPECT_NEAR(a.x, row.want.xmin, 2) << row.aperture;
        EXPECT_NEAR(b.x, row.want.xmax, 2) << row.aperture;
        EXPECT_NEAR(a.y, row.want.ymin, 2) << row.aperture;
        EXPECT_NEAR(b.y, row.want.ymax, 2) << row.aperture;
        // Checked after the conversion, because the pen's width and ends must be worked out
        // without being written back to the item.
        EXPECT_EQ(line->width, -1) << "the item keeps its own width";
        EXPECT_EQ(line->fill, kFillFilled) << "and its own fill";
        ApFab_DeleteGeom(g);
        Item_Free(line);
    }
}

} // namespace
