// The Gerber reader over RS-274-X fixtures and small texts: D-code table, objects and their
// coordinates in internal units, step and repeat, regions, arcs, polarity and the notices of
// statements that are read but not applied.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "apertures/ap_rect.h"
#include "apertures/ap_shape.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_remap.h"
#include "dialogs/dlg_choice.h"
#include "gbr_test_env.h"
#include "gerber/gbr_composite.h"
#include "gerber/gbr_import.h"
#include "gerber/gbr_run.h"
#include "gerber/gbr_services.h"
#include "gerber/internal/gbr_param_scan.h"
#include "model/capdef.h"
#include "model/cmpst.h"
#include "model/item_extents.h"
#include "model/item_ops.h"
#include "model/steprpt.h"
#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/ui_msgbox.h"
#include "polyengine/poly_build.h"
#include "support/custom_shape.h"

namespace {

struct CapturedCustom {
    std::string name;
    std::vector<std::string> items;
};
std::vector<CapturedCustom> g_customs;

std::string customItemText(const Item* it)
{
    const bool clear = (it->fill & kFillClear) != 0;
    std::string s = clear ? "clear " : "dark ";
    switch (it->kind & kItemKindMask) {
    case kItemCircle: return s + "CIRC r" + std::to_string(it->circle.radius);
    case kItemPolygon: return s + "POLY n" + std::to_string(Vtx_ListCount(it->poly.outline));
    case kItemLine: return s + "LINE w" + std::to_string(it->width);
    default: return s + "?";
    }
}

// Stands in for the aperture module's custom apertures: records what the reader built.
int captureCustom(Workspace*, int32_t, const char* name, SList* items, const Box*)
{
    CapturedCustom c{name, {}};
    for (Item* it = Item_First(items); it; it = it->next)
        c.items.push_back(customItemText(it));
    g_customs.push_back(c);
    Item_FreeAll(items);
    Node_FreeListHeader(items);
    return 1;
}

class GbrReadTest : public GbrDesignTest {
protected:
    void SetUp() override
    {
        GbrDesignTest::SetUp();
        g_customs.clear();
        Gbr_Services().customAperture = captureCustom;
    }
    void TearDown() override
    {
        Gbr_Services().customAperture.reset();
        GbrDesignTest::TearDown();
    }
    // The objects of every layer from the import layer on, each line prefixed by the layer's
    // place after it (0 the import layer).
    std::vector<std::string> importedObjects() const
    {
        std::vector<std::string> out;
        int k = 0;
        for (Layer* l = layer; l; l = l->next, ++k)
            for (const std::string& s : objectsOn(l))
                out.push_back("L" + std::to_string(k) + " " + s);
        return out;
    }
    int typeOf(int32_t number) const { return Dcode_GetType(table, dcodeIndex(number)); }
    int32_t sizeX(int32_t number) const { return Dcode_GetSizeX(table, dcodeIndex(number)); }
    int32_t sizeY(int32_t number) const { return Dcode_GetSizeY(table, dcodeIndex(number)); }
    // The aperture index of the flash on the layer at x = 0.1 inch * k on the x axis, for k below
    // count; -1 where there is none.
    std::vector<int32_t> flashApertures(int count) const
    {
        std::vector<int32_t> at(size_t(count), -1);
        for (NetNode* n = Node_First(Node_DesignList(w)); n; n = Node_Next(n))
            if (n->layer == layer && n->y == 0 && n->x % 127000 == 0 && n->x / 127000 < count)
                at[size_t(n->x / 127000)] = n->aperture;
        return at;
    }
};

// Objects that start with the prefix.
std::vector<std::string> withPrefix(const std::vector<std::string>& lines, const std::string& prefix)
{
    std::vector<std::string> out;
    for (const std::string& s : lines)
        if (s.compare(0, prefix.size(), prefix) == 0)
            out.push_back(s);
    return out;
}

TEST_F(GbrReadTest, FeatureFixtureBuildsTheDcodeTableInInternalUnits)
{
    ASSERT_EQ(readFixture("rs274x_features.gbr"), kGbrReadOk);
    EXPECT_EQ(typeOf(10), kApTypeRound);
    EXPECT_EQ(sizeX(10), 250000); // 0.5 mm
    EXPECT_EQ(typeOf(11), kApTypeRectangle);
    EXPECT_EQ(sizeX(11), 500000);
    EXPECT_EQ(sizeY(11), 1000000);
    EXPECT_EQ(typeOf(12), kApTypeSquare);
    EXPECT_EQ(sizeX(12), 750000);
    EXPECT_EQ(typeOf(13), kApTypeOblong);
    EXPECT_EQ(sizeX(13), 500000);
    EXPECT_EQ(sizeY(13), 250000);
    EXPECT_EQ(typeOf(15), 7); // a donut: outer 1.0 mm, hole 0.4 mm
    EXPECT_EQ(sizeX(15), 500000);
    EXPECT_EQ(Dcode_GetAperture(table, dcodeIndex(15))->GetMinSize2(), 200000);
    // The hexagon and the rectangle with a hole are custom apertures.
    ASSERT_EQ(g_customs.size(), 2u);
    EXPECT_EQ(g_customs[0].name, "D14");
    EXPECT_EQ(g_customs[0].items, (std::vector<std::string>{"dark POLY n7"}));
    EXPECT_EQ(g_customs[1].name, "D16");
    EXPECT_EQ(g_customs[1].items, (std::vector<std::string>{"dark POLY n5", "clear CIRC r125000"}));
    // The macro reader defines D17 from its macro.
    EXPECT_NE(typeOf(17), kApTypeNull);
}

TEST_F(GbrReadTest, HoleMakesACustomApertureOfItsDefinition)
{
    Gbr_Services().customAperture.reset(); // the default: a definition in the design and a custom aperture
    ASSERT_EQ(readText("%FSLAX24Y24*%%MOIN*%%ADD16R,0.02X0.01X0.004*%%ADD17R,0.02X0.01X0.004*%M02*"), kGbrReadOk);
    for (int32_t number : {16, 17}) {
        ASSERT_EQ(typeOf(number), kApTypeCustom) << number;
        EXPECT_EQ(sizeX(number), 254000);
        EXPECT_EQ(sizeY(number), 127000);
        const CapDef* def = Dcode_GetCustomDef(table, dcodeIndex(number));
        ASSERT_NE(def, nullptr);
        EXPECT_EQ(std::string(def->name), "D" + std::to_string(number));
        EXPECT_EQ(def->items->count, 2);
    }
}

// A polygon's rotation may be negative or zero, and a hole may follow it.
TEST_F(GbrReadTest, PolygonTakesNegativeRotationAndTheHoleAfterIt)
{
    Gbr_Services().customAperture.reset();
    ASSERT_EQ(readText("%FSLAX24Y24*%%MOIN*%%ADD20P,0.1X4X-45X0.02*%M02*"), kGbrReadOk);
    const CapDef* def = Dcode_GetCustomDef(table, dcodeIndex(20));
    ASSERT_NE(def, nullptr);
    ASSERT_EQ(def->items->count, 2); // the square and its round hole
    const Item* square = Item_First(def->items);
    ASSERT_EQ(square->kind & kItemKindMask, kItemPolygon);
    const Vertex* first = Vtx_First(square->poly.outline);
    EXPECT_GT(first->x, 0); // the first corner at -45 degrees
    EXPECT_LT(first->y, 0);
    const Item* hole = square->next;
    ASSERT_EQ(hole->kind & kItemKindMask, kItemCircle);
    EXPECT_EQ(hole->circle.radius, 127000);
    EXPECT_NE(hole->fill & kFillClear, 0);
}

TEST_F(GbrReadTest, FeatureFixtureMakesItemsFlashesRegionsAndArcs)
{
    ASSERT_TRUE(setConsolidation(false)); // the polarity runs as read, before folding
    ASSERT_EQ(readFixture("rs274x_features.gbr"), kGbrReadOk);
    std::vector<std::string> all = importedObjects();
    // The dark run before %LPC%: a line, two flashes and a region of two contours.
    std::vector<std::string> first = withPrefix(all, "L0 ");
    ASSERT_EQ(first.size(), 5u) << ::testing::PrintToString(all);
    EXPECT_EQ(first[0], "L0 FLASH ap1 img0 5000000,0");
    EXPECT_EQ(first[1], "L0 FLASH ap2 img0 6000000,0");
    // Two contours, two polygons: a triangle and an outline whose arc became chords.
    std::vector<std::string> polys = withPrefix(first, "L0 ap-1 tag0 POLY n");
    ASSERT_EQ(polys.size(), 2u);
    std::vector<int> counts{std::stoi(polys[0].substr(19)), std::stoi(polys[1].substr(19))};
    std::sort(counts.begin(), counts.end());
    EXPECT_EQ(counts[0], 4);
    EXPECT_GT(counts[1], 6);
    EXPECT_EQ(first[4], "L0 ap0 tag0 LINE 0,0 2500000,0");
    // The clear region on a layer of its own, then the dark run after %LPD%.
    EXPECT_EQ(withPrefix(all, "L1 "), (std::vector<std::string>{"L1 ap-1 tag0 POLY n4 voids0"}));
    std::vector<std::string> last = withPrefix(all, "L2 ");
    ASSERT_EQ(last.size(), 3u) << ::testing::PrintToString(all);
    EXPECT_EQ(last[0].substr(0, 16), "L2 FLASH ap0 img");
    EXPECT_NE(last[0].substr(0, 17), "L2 FLASH ap0 img0"); // repeated by its step-and-repeat index
    EXPECT_EQ(last[0].substr(last[0].find(' ', 16)), " 15000000,0");
    // G75 clockwise from (10, 0) to (12.5, 2.5) mm about (12.5, 0): stored counter-clockwise.
    EXPECT_EQ(last[1], "L2 ap0 tag0 ARC c12500000,0 r2500000 s12500000,2500000 e10000000,0");
    // G74 counter-clockwise quadrant arc from (15, 0) to (12.5, 2.5) mm with unsigned I.
    EXPECT_EQ(last[2], "L2 ap0 tag0 ARC c12500000,0 r2500000 s15000000,0 e12500000,2500000");
}

TEST_F(GbrReadTest, StepAndRepeatGridIsTheTagOfItsObjectsAndAnEmptyStatementEndsIt)
{
    ASSERT_EQ(readFixture("rs274x_features.gbr"), kGbrReadOk);
    NetNode* repeated = nullptr;
    for (NetNode* n = Node_First(Node_DesignList(w)); n; n = Node_Next(n))
        if (n->x == 15000000 && n->y == 0)
            repeated = n;
    ASSERT_NE(repeated, nullptr);
    const int index = Node_GetImage(repeated);
    ASSERT_GT(index, 0);
    std::vector<std::pair<int32_t, int32_t>> offsets;
    int32_t dx, dy;
    for (const StepRptOffset* o = StepRpt_NextOffset(w, index, &dx, &dy, nullptr); o;
         o = StepRpt_NextOffset(w, index, &dx, &dy, o))
        offsets.push_back({dx, dy});
    // X2 Y3 with steps of 20 and 10 mm: every grid place but (0, 0), j inner.
    EXPECT_EQ(offsets, (std::vector<std::pair<int32_t, int32_t>>{
                           {0, 5000000}, {0, 10000000}, {10000000, 0}, {10000000, 5000000}, {10000000, 10000000}}));
    // The same grid read again finds the same index.
    ASSERT_EQ(readText("%FSLAX26Y26*%%MOMM*%%ADD10C,0.5*%%SRX2Y3I20.0J10.0*%D10*X1000000Y0D03*%SR*%X2000000Y0D03*M02*"),
              kGbrReadOk);
    std::vector<std::string> objects = objectsOn(w->drawAttr->layer);
    EXPECT_NE(std::find(objects.begin(), objects.end(), "FLASH ap0 img" + std::to_string(index) + " 500000,0"),
              objects.end());
    // After the empty %SR*% the next flash is not repeated.
    EXPECT_NE(std::find(objects.begin(), objects.end(), "FLASH ap0 img0 1000000,0"), objects.end());
}

// A grid finds an index only where every offset is its own: grids of the same count that differ
// in the x or the y of some offsets get indexes of their own, and the first grid read again finds
// its index.
TEST_F(GbrReadTest, StepAndRepeatGridsDifferingInSomeOffsetsGetIndexesOfTheirOwn)
{
    ASSERT_EQ(readText("%FSLAX26Y26*%%MOMM*%%ADD10C,0.5*%%SRX2Y3I20.0J10.0*%D10*X1000000Y0D03*"
                       "%SRX2Y3I21.0J10.0*%X2000000Y0D03*%SRX2Y3I20.0J11.0*%X3000000Y0D03*"
                       "%SRX2Y3I20.0J10.0*%X4000000Y0D03*%SR*%M02*"),
              kGbrReadOk);
    std::map<std::string, std::string> imageAt; // the flash's place, its image
    for (const std::string& object : objectsOn(w->drawAttr->layer)) {
        const size_t img = object.find("img"), space = object.find(' ', img);
        if (object.rfind("FLASH", 0) == 0 && img != std::string::npos && space != std::string::npos)
            imageAt[object.substr(space + 1)] = object.substr(img + 3, space - img - 3);
    }
    ASSERT_EQ(imageAt.size(), 4u) << ::testing::PrintToString(imageAt);
    const std::string first = imageAt["500000,0"], otherX = imageAt["1000000,0"], otherY = imageAt["1500000,0"];
    EXPECT_NE(first, "0");
    EXPECT_NE(otherX, first) << "a grid whose offsets differ in x took the first grid's index";
    EXPECT_NE(otherY, first) << "a grid whose offsets differ in y took the first grid's index";
    EXPECT_NE(otherX, otherY);
    EXPECT_EQ(imageAt["2000000,0"], first) << "the first grid read again made an index of its own";
}

TEST_F(GbrReadTest, ClearRegionGoesToAClearEntryOfTheComposite)
{
    ASSERT_TRUE(setConsolidation(false)); // the polarity runs as read, before folding
    ASSERT_EQ(readFixture("rs274x_features.gbr"), kGbrReadOk);
    DesignData* d = Dsn_Of(w);
    if (!d->composites)
        GTEST_SKIP() << "the fixture design has no composite list";
    Composite* found = nullptr;
    for (Composite* c = d->composites->first; c; c = c->next)
        if (Cmpst_IndexOfLayer(c, layer) >= 0)
            found = c;
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->background, kCmpstClear);
    ASSERT_EQ(Cmpst_CountEntries(found), 3);
    EXPECT_EQ(Cmpst_EntryAt(found, 0)->layer, layer);
    EXPECT_EQ(Cmpst_EntryAt(found, 0)->polarity, kCmpstDark);
    EXPECT_EQ(Cmpst_EntryAt(found, 1)->layer, layer->next);
    EXPECT_EQ(Cmpst_EntryAt(found, 1)->polarity, kCmpstClear);
    EXPECT_EQ(Cmpst_EntryAt(found, 2)->polarity, kCmpstDark);
    EXPECT_EQ(w->drawAttr->layer, layer); // the import layer is current again
}

// Folding a dark layer of the composite into an earlier one moves its polygons with their voids:
// a void left on the emptied layer held it in the design, and the design file, which keeps no
// layer of a void's own, reopened without it (the second save lost the layer's line).
TEST_F(GbrReadTest, FoldedLayerTakesItsPolygonsVoidsAlong)
{
    Layer* follower = Layer_AppendNew(w->layers);
    ASSERT_NE(follower, nullptr);
    DrawAttr attr = *w->drawAttr;
    attr.layer = follower;
    Item* polygon = Item_CreatePolygon(w, Dsn_Items(w), Vtx_ListFromBox(Box{0, 1000, 1000, 0}), &attr, 1, kPolyPlain,
                                       nullptr, 1);
    ASSERT_NE(polygon, nullptr);
    Item* hole = Item_AddPolygon(Item_GetPolyVoids(polygon, 1), Vtx_ListFromBox(Box{200, 800, 800, 200}), &attr, -1, 0);
    ASSERT_NE(hole, nullptr);
    ASSERT_TRUE(Gbr_MoveLayerContents(w, follower, layer));
    EXPECT_EQ(polygon->layer, layer);
    EXPECT_EQ(hole->layer, layer);
    EXPECT_EQ(Layer_IsUnused(w, follower), 1) << "nothing holds the emptied layer";
}

// With nothing on the clear layer there is nothing to fold, and the dark layer's polygons are left
// as they are: not united.
TEST_F(GbrReadTest, AnEmptyClearLayerLeavesTheDarkPolygonsAlone)
{
    Layer* clear = Layer_AppendNew(w->layers);
    ASSERT_NE(clear, nullptr);
    DrawAttr darkAttr = *w->drawAttr;
    darkAttr.layer = layer;
    Item* a = Item_CreatePolygon(w, Dsn_Items(w), Vtx_ListFromBox(Box{0, 1000, 1000, 0}), &darkAttr, 1, kPolyPlain,
                                 nullptr, 1);
    Item* b = Item_CreatePolygon(w, Dsn_Items(w), Vtx_ListFromBox(Box{500, 1000, 1500, 0}), &darkAttr, 1, kPolyPlain,
                                 nullptr, 1);
    ASSERT_TRUE(a && b);
    EXPECT_FALSE(Gbr_ClearIntoVoids(w, layer, clear));
    std::vector<const Item*> left;
    for (const ItemRef* e = Item_FirstRef(layer->itemRefs); e; e = e->next)
        left.push_back(e->item);
    EXPECT_EQ(left, (std::vector<const Item*>{a, b}));
}

// The polygons of both layers are united first; then a clear polygon becomes a void of the one
// dark polygon that holds it, in the clear layer's order, unless it meets a void that polygon has
// or was given before it; after an object that is no polygon the clear layer's polygons stay where
// they are drawn. The dark pour has a jagged outline of hundreds of points with a notch, so its
// tests go through its index's bands; a second dark polygon overlaps it on the right (the two are
// one once united, so a clear square inside both folds too), and a hundred pads beside it make the
// pour one of the boxes too wide for the grid's cells. Two overlapping clear squares are one void.
TEST_F(GbrReadTest, ClearPolygonsFoldIntoTheOneDarkPolygonHoldingThem)
{
    Layer* clear = Layer_AppendNew(w->layers);
    ASSERT_NE(clear, nullptr);
    DrawAttr darkAttr = *w->drawAttr, clearAttr = *w->drawAttr;
    darkAttr.layer = layer;
    clearAttr.layer = clear;
    SList* pour = Node_NewList();
    for (int32_t x = 0; x < 10000; x += 50)
        Vtx_Append(pour, x, x % 100 == 0 ? 0 : -20, 1);
    for (const GeomPoint p : {GeomPoint{10000, 0}, GeomPoint{10000, 10000}, GeomPoint{6000, 10000},
                              GeomPoint{6000, 7000}, GeomPoint{5000, 7000}, GeomPoint{5000, 10000}})
        Vtx_Append(pour, p.x, p.y, 1);
    for (int32_t y = 10000; y > 0; y -= 50)
        Vtx_Append(pour, y % 100 == 0 ? 0 : 20, y, 1);
    Vtx_Append(pour, 0, 0, 1);
    Item* a = Item_CreatePolygon(w, Dsn_Items(w), pour, &darkAttr, 1, kPolyPlain, nullptr, 1);
    Item* b = Item_CreatePolygon(w, Dsn_Items(w), Vtx_ListFromBox(Box{9000, 4000, 14000, 2000}), &darkAttr, 1,
                                 kPolyPlain, nullptr, 1);
    ASSERT_TRUE(a && b);
    Item* kept = Item_AddPolygon(Item_GetPolyVoids(a, 1), Vtx_ListFromBox(Box{1000, 9000, 2000, 8000}), &darkAttr,
                                 -1, 0);
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(Item_GetPolyVoids(b, 1), nullptr);
    for (int32_t i = 0; i < 100; ++i) {
        const int32_t x = 10100 + i % 5 * 150, y = 100 + i / 5 * 400;
        ASSERT_NE(Item_CreatePolygon(w, Dsn_Items(w), Vtx_ListFromBox(Box{x, y + 50, x + 50, y}), &darkAttr, 1,
                                     kPolyPlain, nullptr, 1),
                  nullptr);
    }
    struct Row {
        const char* name;
        Box box;
        bool folds; // becomes a void of the united dark polygon, else stays on the clear layer
    };
    const Row rows[] = {
        {"inside the pour", {1000, 2000, 2000, 1000}, true},
        {"over the one before", {1500, 2500, 2500, 1500}, true},
        {"across the pour's edge", {-500, 5000, 500, 4000}, false},
        {"inside both", {9200, 3500, 9800, 2500}, true},
        {"inside the second alone", {12000, 3500, 13000, 2500}, true},
        {"outside both", {20000, 21000, 21000, 20000}, false},
        {"over the pour's own void", {1800, 8500, 2500, 7500}, false},
        {"in the notch", {5200, 9500, 5800, 8000}, false},
        {"beside the notch", {3000, 9500, 4000, 8000}, true},
        {"on the jagged bottom", {3000, 10, 4000, -10}, false},
    };
    for (const Row& r : rows)
        ASSERT_NE(Item_CreatePolygon(w, Dsn_Items(w), Vtx_ListFromBox(r.box), &clearAttr, 1, kPolyPlain, nullptr, 1),
                  nullptr)
            << r.name;
    SList* line = Node_NewList();
    Vtx_Append(line, 7000, 1000, 1);
    Vtx_Append(line, 8000, 1000, 1);
    ASSERT_NE(Item_CreateLine(w, Dsn_Items(w), line, &clearAttr, nullptr, 1), nullptr);
    Item* afterLine = Item_CreatePolygon(w, Dsn_Items(w), Vtx_ListFromBox(Box{7000, 3000, 8000, 2000}), &clearAttr, 1,
                                         kPolyPlain, nullptr, 1);
    ASSERT_NE(afterLine, nullptr);
    EXPECT_TRUE(Gbr_ClearIntoVoids(w, layer, clear));
    EXPECT_EQ(afterLine->layer, clear) << "a polygon after a line stays above it, and is not united";
    // Where the middle of each square went: into a void of a dark polygon, or a polygon of the clear
    // layer.
    const auto inVoid = [&](int32_t x, int32_t y) {
        for (const ItemRef* e = Item_FirstRef(layer->itemRefs); e; e = e->next)
            for (const Item* v = (e->item->kind & kItemKindMask) == kItemPolygon ? Item_First(e->item->poly.voids) : nullptr;
                 v; v = v->next)
                if (PolyEng_IsPointInside(x, y, v->poly.outline))
                    return true;
        return false;
    };
    const auto onClear = [&](int32_t x, int32_t y) {
        for (const ItemRef* e = Item_FirstRef(clear->itemRefs); e; e = e->next)
            if (PolyEng_IsPointInPolygonItem(x, y, e->item))
                return true;
        return false;
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const int32_t x = (r.box.xmin + r.box.xmax) / 2, y = (r.box.ymin + r.box.ymax) / 2;
        EXPECT_EQ(inVoid(x, y), r.folds);
        EXPECT_EQ(onClear(x, y), !r.folds);
    }
    int voids = 0;
    for (const ItemRef* e = Item_FirstRef(layer->itemRefs); e; e = e->next)
        if ((e->item->kind & kItemKindMask) == kItemPolygon) {
            voids += e->item->poly.voids->count;
            EXPECT_EQ(e->item->poly.polyType, kPolyPlain) << "the united pour stays plain, its holes voids";
        }
    EXPECT_EQ(voids, 5) << "the pour's own void, the two overlapping squares as one, and three more";
    EXPECT_FALSE(Gbr_ClearIntoVoids(w, layer, clear)) << "what stayed, stays";
}

TEST_F(GbrReadTest, LeadingDarkPolarityLeavesNoComposite)
{
    CompositeList* list = Cmpst_DesignList(w);
    if (!list)
        GTEST_SKIP() << "the fixture design has no composite list";
    int before = 0;
    for (Composite* c = list->first; c; c = c->next)
        ++before;
    ASSERT_EQ(readText("%FSLAX24Y24*%%MOIN*%%LPD*%%ADD10C,0.01*%D10*X100Y0D03*M02*"), kGbrReadOk);
    int after = 0;
    for (Composite* c = list->first; c; c = c->next)
        ++after;
    EXPECT_EQ(after, before);
}

TEST_F(GbrReadTest, MirrorInBAndOffsetApplyToFlashesAndDraws)
{
    ASSERT_EQ(readFixture("rs274x_transform.gbr"), kGbrReadOk);
    EXPECT_EQ(typeOf(10), kApTypeRound);
    EXPECT_EQ(sizeX(10), 127000); // 0.010 inch
    // Order 1: the offset (0.1, 0.2) inch is added first, then y is negated.
    EXPECT_EQ(objectsOn(layer), (std::vector<std::string>{"FLASH ap0 img0 13970000,-15240000",
                                                          "ap0 tag0 LINE 1270000,-2540000 13970000,-2540000"}));
}

struct TextCase {
    const char* name;
    const char* text;
    int result;
    std::vector<std::string> objects;
    bool skipsAStatement = false; // "A malformed parameter statement was skipped."
};

class GbrTextCases : public GbrReadTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(GbrTextCases, ReadsAsExpected)
{
    const TextCase& c = GetParam();
    EXPECT_EQ(readText(c.text), c.result);
    EXPECT_EQ(objectsOn(layer), c.objects);
    EXPECT_EQ(noticed(kGbrOwnModule, 12), c.skipsAStatement);
}

// 2.4 inch, leading zeros omitted: 1 file unit = 1270 internal units.
INSTANTIATE_TEST_SUITE_P(
    Blocks, GbrTextCases,
    ::testing::Values(
        TextCase{"DrawToTheSamePointIsAFlash", "%FSLAX24Y24*%%MOIN*%%ADD10C,0.01*%D10*X100Y100D02*X100Y100D01*X100Y100D01*M02*",
                 0, {"FLASH ap0 img0 127000,127000"}},
        TextCase{"FirstDrawStartsAtTheOrigin", "%FSLAX24Y24*%%MOIN*%%ADD10C,0.01*%D10*X100Y0D01*M02*", 0,
                 {"ap0 tag0 LINE 0,0 127000,0"}},
        TextCase{"RegionOfThreePoints", "%FSLAX24Y24*%%MOIN*%G36*X0Y0D02*X100Y0D01*X100Y100D01*G37*M02*", 0,
                 {"ap-1 tag0 POLY n4 voids0"}},
        TextCase{"DcodeOutsideTheTableStopsTheRead", "%FSLAX24Y24*%%MOIN*%%ADD10C,0.01*%D10*X100Y0D03*D10000*X200Y0D03*",
                 kGbrReadBadDcode, {"FLASH ap0 img0 127000,0"}},
        TextCase{"AttributesAndUnknownStatementsAreSkipped",
                 "%FSLAX24Y24*%%MOIN*%%TF.FileFunction,Copper,L1,Top*%%TO.N,GND*%%XY123*%%ADD10C,0.01*%"
                 "%TA.AperFunction,Conductor*%D10*%TD*%X100Y0D03*M02*",
                 0, {"FLASH ap0 img0 127000,0"}},
        TextCase{"MacroEndedInItsFirstBlockSkipsNothingElse",
                 "%FSLAX24Y24*%%MOIN*%%AMX%%ADD10C,0.01*%D10*X100Y0D03*M02*", 0, {"FLASH ap0 img0 127000,0"}},
        TextCase{"NegativeOffsetIsApplied", "%FSLAX24Y24*%%MOIN*%%OFA-0.5B1.0*%%ADD10C,0.01*%D10*X0Y0D03*M02*", 0,
                 {"FLASH ap0 img0 -6350000,12700000"}},
        TextCase{"RotationOf90TurnsThePoint", "%FSLAX24Y24*%%MOIN*%%IR90*%%ADD10C,0.01*%D10*X100Y0D03*M02*", 0,
                 {"FLASH ap0 img0 0,127000"}},
        TextCase{"RotationOf45IsRejected", "%FSLAX24Y24*%%MOIN*%%IR45*%%ADD10C,0.01*%D10*X100Y0D03*M02*", 0,
                 {"FLASH ap0 img0 127000,0"}, true},
        TextCase{"MirrorInBReversesArcs",
                 "%FSLAX24Y24*%%MOIN*%%MIA0B1*%%ADD10C,0.01*%D10*G75*X100Y0D02*G03X0Y100I-100J0D01*M02*", 0,
                 {"ap0 tag0 ARC c0,0 r127000 s0,-127000 e127000,0"}},
        TextCase{"MirrorInBothIsAHalfTurnAndKeepsArcs",
                 "%FSLAX24Y24*%%MOIN*%%MIA1B1*%%ADD10C,0.01*%D10*G75*X100Y0D02*G03X0Y100I-100J0D01*M02*", 0,
                 {"ap0 tag0 ARC c0,0 r127000 s-127000,0 e0,-127000"}},
        TextCase{"SwappedAxesExchangeCoordinatesAndArcSense",
                 "%FSLAX24Y24*%%MOIN*%%ASAYBX*%%ADD10C,0.01*%D10*G75*X100Y0D02*G02X0Y100I-100J0D01*M02*", 0,
                 {"ap0 tag0 ARC c0,0 r127000 s0,127000 e127000,0"}},
        TextCase{"FullCircleIn360DegreeMode", "%FSLAX24Y24*%%MOIN*%%ADD10C,0.01*%D10*G75*X100Y0D02*G02X100Y0I-100J0D01*M02*",
                 0, {"ap0 tag0 CIRC 0,0 r127000"}},
        TextCase{"G74DoesNotChangeTheInterpolation",
                 "%FSLAX24Y24*%%MOIN*%%ADD10C,0.01*%D10*X100Y0D02*G03*G74*X0Y100I100J0D01*M02*", 0,
                 {"ap0 tag0 ARC c0,0 r127000 s127000,0 e0,127000"}},
        TextCase{"AbsentAfterM02DrawsAreIgnoredFlashesStay",
                 "%FSLAX24Y24*%%MOIN*%%ADD10C,0.01*%D10*M02*X100Y0D01*X200Y0D03*M02*", 0,
                 {"FLASH ap0 img0 254000,0"}}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

TEST_F(GbrReadTest, StandardApertureStatementsInInchUnderTheImageTransform)
{
    Gbr_Services().customAperture.reset();
    struct Row {
        const char* statements;
        int32_t number;
        int type;
        int32_t sx, sy;
    } rows[] = {
        {"%ADD10C,0.010*%", 10, kApTypeRound, 127000, 127000},
        {"%SFA2.0B2.0*%%ADD10C,0.010*%", 10, kApTypeRound, 127000, 127000}, // circles are not scaled
        {"%SFA2.0B2.0*%%ADD11R,0.010X0.020*%", 11, kApTypeRectangle, 254000, 508000},
        {"%IR90*%%ADD12R,0.02X0.01*%", 12, kApTypeRectangle, 127000, 254000},
        {"%ADD13R,0.02X0.02*%", 13, kApTypeSquare, 254000, 254000},
        {"%ADD14P,0.1X8X22.5*%", 14, 8, 1168400, 1168400}, // across the flats, three decimals
        {"%ADD15P,0.1X8*%", 15, kApTypeCustom, 1270000, 1270000},
        {"%ADD17C,-0.01*%", 17, kApTypeNull, -1, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.statements);
        Dcode_Remove(table, dcodeIndex(r.number));
        ASSERT_EQ(readText(std::string("%FSLAX24Y24*%%MOIN*%") + r.statements + "M02*"), kGbrReadOk);
        EXPECT_EQ(typeOf(r.number), r.type);
        if (r.sx >= 0) {
            EXPECT_EQ(sizeX(r.number), r.sx);
            EXPECT_EQ(sizeY(r.number), r.sy);
        }
    }
}

// A polygon's vertex count past every int was converted before it was checked (undefined
// behaviour, found by fuzzing); it defines what any count outside the range defines.
TEST_F(GbrReadTest, PolygonWithAVertexCountPastEveryIntIsNoPolygon)
{
    Gbr_Services().customAperture.reset();
    ASSERT_EQ(readText("%FSLAX24Y24*%%MOIN*%%ADD16P,0.1X2*%M02*"), kGbrReadOk);
    const int tooFew = typeOf(16);
    Dcode_Remove(table, dcodeIndex(16));
    ASSERT_EQ(readText("%FSLAX24Y24*%%MOIN*%%ADD16P,0.1X61111111111111111111111111111111111111111111111*%M02*"),
              kGbrReadOk);
    EXPECT_EQ(typeOf(16), tooFew);
}

TEST_F(GbrReadTest, NegativeImageMarksTheLayerAndMirrorInAMirrorsTheData)
{
    ASSERT_EQ(readText("%FSLAX24Y24*%%MOIN*%%IPNEG*%%MIA1*%%ADD10C,0.01*%D10*X100Y0D03*M02*"), kGbrReadOk);
    EXPECT_EQ(Layer_GetNegative(layer), 1);
    // A mirror in A alone mirrors the data, as every other mirror does (an output mirror of the
    // layer was shown by no picture).
    EXPECT_EQ(Layer_GetMirrored(layer), 0);
    EXPECT_EQ(objectsOn(layer), (std::vector<std::string>{"FLASH ap0 img0 -127000,0"}));
}

TEST_F(GbrReadTest, LoadMirrorTurnsTheApertureNotTheCoordinates)
{
    ASSERT_EQ(readText("%FSLAX24Y24*%%MOIN*%%ADD11R,0.01X0.02*%%LR30*%%LMY*%D11*X100Y0D03*M02*"), kGbrReadOk);
    NetNode* n = Node_LastLive(Node_DesignList(w));
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->x, 127000);
    EXPECT_EQ(n->y, 0);
    // Mirrored in Y (y to -y), then turned by 30 degrees: -0 + 30.
    EXPECT_DOUBLE_EQ(Dcode_GetAperture(table, n->aperture)->GetRotation(), 30.0);
    EXPECT_EQ(Dcode_GetAperture(table, dcodeIndex(11))->GetRotation(), 0.0);
}

// A load mirror in X mirrored the definitions of macro (and block) apertures in Y.
TEST_F(GbrReadTest, LoadMirrorInXMirrorsMacroAperturesInX)
{
    ASSERT_EQ(readFixture("load_mirror_x_macro.gbr"), kGbrReadOk);
    int flashes = 0;
    for (NetNode* n = Node_First(Node_DesignList(w)); n; n = Node_Next(n)) {
        if (n->layer != layer || n->x != 0)
            continue;
        ++flashes;
        const CapDef* def = Dcode_GetAperture(table, n->aperture)->GetCustomDef();
        ASSERT_NE(def, nullptr);
        Box b = kGeomEmptyBox;
        Item_ListExtents(&b, w, 0, def->items);
        // The dot of 0.02 in at (0.05, 0.02) in, mirrored to (-0.05, 0.02) in.
        EXPECT_EQ(b.xmin, -762000);
        EXPECT_EQ(b.xmax, -508000);
        EXPECT_EQ(b.ymin, 127000);
        EXPECT_EQ(b.ymax, 381000);
    }
    EXPECT_EQ(flashes, 1);
}

// The rounded and chamfered rectangles mirrored under a load mirror as if its axis were the
// other one: a corner on the upper left went to the lower left under a mirror in X.
TEST_F(GbrReadTest, LoadMirrorMovesTheCornersOfRoundedAndChamferedRectangles)
{
    struct Row {
        const char* mirror;
        uint8_t upperLeft, upperRight, lowerLeft, lowerRight;
    };
    const Row rows[] = {{"X", 0, 1, 0, 0}, {"Y", 0, 0, 1, 0}, {"XY", 1, 0, 0, 0}};
    for (const int type : {kApTypeRectRounded, kApTypeRectChamfered}) {
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(r.mirror) + " of type " + std::to_string(type));
            Dcode_Remove(table, dcodeIndex(11));
            // 0.04 by 0.02 in, turned by 30 degrees, only the upper left corner cut.
            Aperture* a = type == kApTypeRectRounded
                              ? static_cast<Aperture*>(Ap_Make<ApRectRounded>(508000, 254000, 50800, 2))
                              : Ap_Make<ApRectChamfered>(508000, 254000, 50800, 2);
            a->SetRotation(30.0);
            ASSERT_TRUE(table->PutAt(dcodeIndex(11), &a));
            ASSERT_EQ(readText(("%FSLAX24Y24*%%MOIN*%%LM" + std::string(r.mirror) + "*%D11*X0Y0D03*M02*").c_str()),
                      kGbrReadOk);
            NetNode* n = Node_LastLive(Node_DesignList(w));
            ASSERT_NE(n, nullptr);
            const auto* made = dynamic_cast<const ApRectCornered*>(Dcode_GetAperture(table, n->aperture));
            ASSERT_NE(made, nullptr);
            EXPECT_EQ(made->GetType(), type);
            EXPECT_EQ(made->upperLeft, r.upperLeft);
            EXPECT_EQ(made->upperRight, r.upperRight);
            EXPECT_EQ(made->lowerLeft, r.lowerLeft);
            EXPECT_EQ(made->lowerRight, r.lowerRight);
            // Mirrored in X or Y the turn is taken back; in both the aperture is turned half round.
            EXPECT_DOUBLE_EQ(made->GetRotation(), std::string(r.mirror) == "XY" ? 210.0 : -30.0);
        }
    }
}

TEST_F(GbrReadTest, LoadTransformsMakeTransformedApertures)
{
    ASSERT_EQ(readText("%FSLAX24Y24*%%MOIN*%%ADD11R,0.01X0.02*%D11*X0Y0D03*%LR90*%X100Y0D03*%LS2.0*%X200Y0D03*M02*"),
              kGbrReadOk);
    std::vector<std::string> objects = objectsOn(layer);
    ASSERT_EQ(objects.size(), 3u);
    // The later flashes use new table entries: the turned and then the turned and scaled one.
    int32_t turned = -1, scaled = -1;
    for (NetNode* n = Node_First(Node_DesignList(w)); n; n = Node_Next(n)) {
        if (n->layer != layer)
            continue;
        if (n->x == 127000)
            turned = n->aperture;
        if (n->x == 254000)
            scaled = n->aperture;
    }
    ASSERT_GE(turned, 0);
    ASSERT_GE(scaled, 0);
    EXPECT_NE(turned, dcodeIndex(11));
    EXPECT_EQ(Dcode_GetAperture(table, turned)->GetRotation(), 90.0);
    EXPECT_EQ(Dcode_GetSizeX(table, scaled), 2 * Dcode_GetSizeX(table, dcodeIndex(11)));
}

// A D-code drawn again under the same load transforms takes the aperture made for it the first
// time; a redefinition of the D-code, or other transforms, make another. A custom aperture takes
// the same way (scaling it derives a definition and rebuilds its outline, made once).
TEST_F(GbrReadTest, ATransformedApertureIsMadeOnceUntilItsDcodeOrTheTransformsChange)
{
    ASSERT_EQ(readText("%FSLAX24Y24*%%MOIN*%%AMBOX*21,1,0.02,0.01,0,0,0*%%ADD11R,0.01X0.02*%%ADD12BOX*%"
                       "%LS2.0*%D11*X0Y0D03*X100Y0D03*D12*X200Y0D03*D11*X300Y0D03*D12*X400Y0D03*"
                       "%ADD11R,0.03X0.02*%D11*X500Y0D03*%LS3.0*%X600Y0D03*M02*"),
              kGbrReadOk);
    const std::vector<int32_t> at = flashApertures(7);
    for (int32_t index : at)
        ASSERT_GE(index, 0);
    EXPECT_EQ(at[1], at[0]);
    EXPECT_EQ(at[3], at[0]);
    EXPECT_EQ(at[4], at[2]);
    EXPECT_NE(at[2], at[0]);
    EXPECT_EQ(Dcode_GetSizeX(table, at[0]), 2 * 127000);
    EXPECT_NE(at[5], at[0]);
    EXPECT_EQ(Dcode_GetSizeX(table, at[5]), 2 * 381000);
    EXPECT_EQ(Dcode_GetSizeX(table, at[6]), 3 * 381000);
    EXPECT_EQ(Dcode_GetSizeX(table, at[2]), 2 * Dcode_GetSizeX(table, dcodeIndex(12)));
}

// A macro's custom aperture loaded turned (and mirrored) is measured with the turned shape: the
// upright sizes, extents and outline of a new aperture of its definition and rotation, for a
// rectangle twice as wide as high, which a quarter turn measured from another shape swaps.
TEST_F(GbrReadTest, ALoadedTurnedCustomApertureIsMeasuredWithItsShape)
{
    ASSERT_EQ(readText("%FSLAX24Y24*%%MOIN*%%AMBOX*21,1,0.02,0.01,0,0,0*%%ADD12BOX*%D12*"
                       "%LR90*%X100Y0D03*%LR30*%X200Y0D03*%LMX*%X300Y0D03*%LMY*%%LR90*%X400Y0D03*M02*"),
              kGbrReadOk);
    const std::vector<int32_t> at = flashApertures(5);
    for (int x = 1; x <= 4; ++x) {
        ASSERT_GE(at[x], 0) << x;
        const Aperture* ap = Dcode_GetAperture(table, at[x]);
        ASSERT_NE(ap->GetCustomDef(), nullptr) << x;
        EXPECT_NE(std::fmod(ap->GetRotation(), 180.0), 0.0) << x << ": turned";
        EXPECT_EQ(ap->GetSizeX(), 254000) << x;
        EXPECT_EQ(ap->GetSizeY(), 127000) << x;
        EXPECT_EQ(CustomShape_DiffersFromFresh(ap), "") << x;
    }
}

// A block's contents are not drawn where they are read: they define the block's D-code.
TEST_F(GbrReadTest, ApertureBlockContentsDefineItsDcodeAndAreNotDrawnInPlace)
{
    Gbr_Services().customAperture.reset(); // the default: a definition in the design and a custom aperture
    ASSERT_EQ(readText("%FSLAX24Y24*%%MOIN*%%ADD10C,0.01*%%ABD12*%D10*X100Y0D03*%AB*%D10*X200Y0D03*M02*"), kGbrReadOk);
    EXPECT_TRUE(Gbr_Notices(w).empty());
    EXPECT_EQ(objectsOn(layer), (std::vector<std::string>{"FLASH ap0 img0 254000,0"}));
    const Aperture* block = Dcode_GetAperture(table, Dcode_MapIndex(table, dcodeIndex(12)));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->GetType(), kApTypeCustom);
}

TEST_F(GbrReadTest, FullStepAndRepeatTableIsReportedNotMergedIntoTheLastIndex)
{
    for (int k = 1; k < kStepRptIndexes; ++k)
        if (!StepRpt_IsUsed(w, k))
            StepRpt_AddOffset(w, k, 1, 1);
    const int lastBefore = StepRpt_CountOffsets(w, 255);
    ASSERT_EQ(readText("%FSLAX24Y24*%%MOIN*%%ADD10C,0.01*%%SRX2Y1I0.5J0*%D10*X0Y0D03*M02*"), kGbrReadOk);
    EXPECT_TRUE(noticed(kGbrOwnModule, 4));
    EXPECT_EQ(StepRpt_CountOffsets(w, 255), lastBefore);
    EXPECT_EQ(objectsOn(layer), (std::vector<std::string>{"FLASH ap0 img0 0,0"}));
}

TEST_F(GbrReadTest, CoordinateBeyondTheRangeStopsWithItsStatus)
{
    EXPECT_EQ(readText("%FSLAX66Y66*%%MOIN*%%ADD10C,0.01*%D10*X999999999Y0D03*X100Y0D03*M02*"), kGbrReadOutOfRange);
    EXPECT_EQ(objectsOn(layer).size(), 1u);
}

// True when a box reported the catalogue text that begins with "Line <line>:".
bool reportedLine(int64_t line)
{
    const std::string mark = "Line " + std::to_string(line) + ":";
    for (const std::string& box : UiResponder_Boxes())
        if (box.find(mark) != std::string::npos)
            return true;
    return false;
}

// A coordinate of 20 or more digits ended the scanning of its block without a word: the words
// before it still acted (a flash at the old X and the new Y) and nothing said why.
TEST_F(GbrReadTest, CoordinateOfTwentyDigitsSkipsItsBlockWithItsLine)
{
    UiResponder_Clear();
    ASSERT_EQ(readFixture("coordinate_twenty_digits.gbr"), kGbrReadOk);
    EXPECT_TRUE(noticed(kGbrOwnModule, kNoticeLongWord));
    EXPECT_TRUE(reportedLine(7));
    EXPECT_EQ(objectsOn(layer), (std::vector<std::string>{"FLASH ap0 img0 127000,0", "FLASH ap0 img0 254000,0"}));
}

// A coordinate beyond the range was clamped to its edge, drawn there, and the read stopped: the
// objects after it were lost. Now the objects through such a point are left out, with the line,
// and the read goes on; its result still says a coordinate lay beyond the range.
TEST_F(GbrReadTest, CoordinateBeyondTheRangeLeavesOutItsObjectAndReadsOn)
{
    UiResponder_Clear();
    ASSERT_EQ(readFixture("coordinate_beyond_range_midfile.gbr"), kGbrReadOutOfRange);
    EXPECT_TRUE(noticed(kGbrOwnModule, kNoticeOutOfRange));
    EXPECT_TRUE(reportedLine(8));
    EXPECT_EQ(objectsOn(layer), (std::vector<std::string>{
                                    "FLASH ap0 img0 127000,0",
                                    "FLASH ap0 img0 254000,0",
                                    "ap0 tag0 LINE 508000,0 635000,0", // the segments through the far point are left out
                                }));
}

// A line of a megabyte without an end character was read as blocks of 8,193 characters each,
// without a word; the file is streamed, and the objects after the line are read.
TEST_F(GbrReadTest, LineWithoutEndCharacterIsSkippedWithItsLine)
{
    const TempDir dir;
    const std::string path = dir.file("long_line.gbr");
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.01*%\nD10*\nX100Y0D03*\n", f);
    const std::string chunk(64 * 1024, '7');
    for (int i = 0; i < 16; ++i)
        std::fwrite(chunk.data(), 1, chunk.size(), f);
    std::fputs("*\nX200Y0D03*\nM02*\n", f);
    std::fclose(f);
    UiResponder_Clear();
    ASSERT_EQ(Gbr_ReadFile(w, path.c_str(), -1, 0, 0, 0, nullptr), kGbrReadOk);
    EXPECT_TRUE(noticed(kGbrOwnModule, kNoticeLongBlock));
    EXPECT_TRUE(reportedLine(6));
    EXPECT_EQ(objectsOn(layer), (std::vector<std::string>{"FLASH ap0 img0 127000,0", "FLASH ap0 img0 254000,0"}));
}

TEST_F(GbrReadTest, SelfIncludingFileIsNotReadAgain)
{
    const std::string path = ::testing::TempDir() + "self_include.gbr";
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fprintf(f, "%%FSLAX24Y24*%%%%MOIN*%%%%ADD10C,0.01*%%D10*X100Y0D03*%%IF%s*%%M02*", path.c_str());
    std::fclose(f);
    EXPECT_EQ(Gbr_ReadFile(w, path.c_str(), -1, 0, 0, 0, nullptr), kGbrReadOk);
    EXPECT_TRUE(noticed(kGbrOwnModule, 20));
    EXPECT_EQ(objectsOn(layer).size(), 1u);
    std::remove(path.c_str());
}

// An included file is read with a block reader of its own: afterwards the parent goes on with its
// own block, so an include statement that closes its section without a '*' still ends it there and
// the parent's data that follow are drawn.
TEST_F(GbrReadTest, IncludedFileLeavesTheParentItsOwnBlock)
{
    const std::string included =
        writeTempFile("included_flash.gbr", "%FSLAX24Y24*%%MOIN*%%ADD11C,0.02*%D11*X500Y0D03*M02*");
    ASSERT_FALSE(included.empty());
    ASSERT_EQ(readText("%FSLAX24Y24*%%MOIN*%%ADD10C,0.01*%%IF" + included + "%D10*X100Y0D03*M02*"), kGbrReadOk);
    EXPECT_EQ(objectsOn(layer).size(), 2u);
    std::remove(included.c_str());
}

TEST_F(GbrReadTest, ArcsWithoutCentreAreAskedOnceAndReadAsLinesOnYes)
{
    UiResponder_Clear();
    UiResponder_AnswerBox(Msg_GetText(410, 7), kIdYes);
    ASSERT_EQ(readText("%FSLAX24Y24*%%MOIN*%%ADD10C,0.01*%D10*G02*X100Y100D01*X200Y0D01*M02*"), kGbrReadOk);
    EXPECT_EQ(UiResponder_Pending(), 0);
    EXPECT_EQ(objectsOn(layer), (std::vector<std::string>{"ap0 tag0 LINE 0,0 127000,127000 254000,0"}));
}

TEST_F(GbrReadTest, CancelAtTheArcQuestionStopsTheRead)
{
    UiResponder_Clear();
    UiResponder_AnswerBox(Msg_GetText(410, 7), kIdCancel);
    EXPECT_EQ(readText("%FSLAX24Y24*%%MOIN*%%ADD10C,0.01*%D10*X50Y0D03*G02*X100Y100D01*X300Y0D03*M02*"),
              kGbrReadCannotOpen);
    EXPECT_EQ(objectsOn(layer), (std::vector<std::string>{"FLASH ap0 img0 63500,0"}));
}

// Nobody answering the question on a signed quadrant arc skipped the arc, and the log said only
// which button was pressed: the default draws it, and the log carries the question.
TEST_F(GbrReadTest, QuadrantArcWithNegativeOffsetIsDrawnByDefaultAndTheQuestionLogged)
{
    UiResponder_Clear();
    testing::internal::CaptureStderr();
    ASSERT_EQ(readFixture("quadrant_arc_signed_offsets.gbr"), kGbrReadOk);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(UiResponder_DefaultCount(), 1);
    EXPECT_EQ(objectsOn(layer).size(), 1u);
    EXPECT_NE(log.find(std::string(Msg_GetText(410, 2)) + " (100, 0) - (0, 100)"), std::string::npos) << log;
}

TEST_F(GbrReadTest, OkAtTheQuadrantQuestionSkipsTheArc)
{
    UiResponder_Clear();
    UiResponder_Press(UiResponder_AnswerDialog("DEV_OKIGNORECANCEL_DLG"), kChoiceFirst);
    ASSERT_EQ(readFixture("quadrant_arc_signed_offsets.gbr"), kGbrReadOk);
    EXPECT_TRUE(objectsOn(layer).empty());
}

// A file cut off before its end statement was read without a word: what it holds is kept and
// the missing end reported, for a file read from its start as for one from memory.
TEST_F(GbrReadTest, FileCutBeforeItsEndKeepsWhatWasReadAndSaysSo)
{
    ASSERT_EQ(readFixture("cut_before_end.gbr"), kGbrReadOk);
    EXPECT_EQ(objectsOn(layer), (std::vector<std::string>{"FLASH ap0 img0 127000,0", "ap0 tag0 LINE 254000,0 381000,0"}));
    EXPECT_TRUE(noticed(kGbrOwnModule, 48));
    ASSERT_EQ(readText("%FSLAX24Y24*%%MOIN*%%ADD10C,0.01*%D10*X100Y0D03*G36*X0Y0D02*X1000Y0D01*X1000Y1000D01*"),
              kGbrReadOk);
    EXPECT_TRUE(noticed(kGbrOwnModule, 48));
    ASSERT_EQ(readText("%FSLAX24Y24*%%MOIN*%%ADD10C,0.01*%D10*X100Y0D03*M02*"), kGbrReadOk);
    EXPECT_FALSE(noticed(kGbrOwnModule, 48)) << "a whole file";
    ASSERT_EQ(readText("%FSLAX24Y24*%%MOIN*%%ADD10C,0.01*%D10*X100Y0D03*M30*"), kGbrReadOk);
    EXPECT_FALSE(noticed(kGbrOwnModule, 48)) << "a whole file that ends with M30";
    ASSERT_EQ(readText("%FSLAX24Y24*%%MOIN*%%ADD10C,0.01*%D10*X100Y0D03*M01*"), kGbrReadOk);
    EXPECT_TRUE(noticed(kGbrOwnModule, 48)) << "an optional stop is no end";
    ASSERT_EQ(readFixture("include_parent.gbr"), kGbrReadOk);
    EXPECT_FALSE(noticed(kGbrOwnModule, 48)) << "an included file needs no end of its own";
}

// The photoplots of one CAD tool end with the program stop M00: a whole file, no word of a cut;
// a flash after it is still made, as after M02.
TEST_F(GbrReadTest, FileEndedByProgramStopIsWhole)
{
    ASSERT_EQ(readText("%FSLAX24Y24*%%MOIN*%%ADD10C,0.01*%D10*X100Y0D03*M00*"), kGbrReadOk);
    EXPECT_FALSE(noticed(kGbrOwnModule, 48));
    ASSERT_EQ(readText("%FSLAX24Y24*%%MOIN*%%ADD10C,0.01*%D10*X100Y0D03*M00*X200Y0D03*"), kGbrReadOk);
    EXPECT_FALSE(noticed(kGbrOwnModule, 48));
    EXPECT_EQ(objectsOn(layer).size(), 3u) << "the flash after the stop too";
}

// A region's outline comes in without the vertices that lie on the line through their neighbours,
// as the design file's reader cleans what it reads, so that a save of the import opens as it was:
// whichever way the region reaches the design (a simple outline as it stands, a cut-in one through
// the polygon engine, here or settled on the second thread of a read ahead). A polygon the design
// held before the import stays as it was.
TEST_F(GbrReadTest, RegionsComeInWithoutCollinearVertices)
{
    const std::string head = "%FSLAX24Y24*%%MOIN*%G36*X0Y0D02*X500Y0D01*X1000Y0D01*X1000Y1000D01*";
    // Out to a hole of (200, 200) - (400, 400), with a vertex halfway along its first side, and back.
    const std::string cutIn = head + "X0Y1000D01*X0Y200D01*X200Y200D01*X200Y300D01*X200Y400D01*X400Y400D01*"
                                     "X400Y200D01*X200Y200D01*X0Y200D01*X0Y0D01*G37*M02*";
    const struct {
        const char* name;
        std::string text;
        GbrReadAheadUse readAhead;
        std::vector<std::string> want;
    } cases[] = {
        {"simple", head + "X0Y1000D01*X0Y0D01*G37*M02*", kGbrReadAheadNever, {"ap-1 tag0 POLY n5 voids0"}},
        {"cut in", cutIn, kGbrReadAheadNever, {"ap-1 tag0 POLY n5 voids1"}},
        {"cut in, read ahead", cutIn, kGbrReadAheadAlways, {"ap-1 tag0 POLY n5 voids1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Gbr_EmptyLayer(w, layer);
        // A polygon of the design before the import, with a vertex halfway along its bottom edge.
        SList* before = Node_NewList();
        for (GeomPoint p : {GeomPoint{5000, 0}, {5500, 0}, {6000, 0}, {6000, 1000}, {5000, 1000}, {5000, 0}})
            Vtx_Append(before, p.x, p.y, 0);
        const DrawAttr attr{layer, -1, kFillFilled, 0};
        Item* old = Item_CreatePolygon(w, Dsn_Items(w), before, &attr, 1, kPolyPlain, nullptr, 1);
        ASSERT_NE(old, nullptr);
        GbrRun run;
        run.readAhead = c.readAhead;
        ASSERT_EQ(readTextIn(&run, c.text), kGbrReadOk);
        std::vector<std::string> want = c.want;
        want.push_back("ap-1 tag0 POLY n6 voids0");
        std::sort(want.begin(), want.end());
        EXPECT_EQ(objectsOn(layer), want);
        for (Item* it = Item_First(Dsn_Items(w)); it; it = it->next)
            for (Item* v = Item_First(it->layer == layer && it != old ? it->poly.voids : nullptr); v; v = v->next)
                EXPECT_EQ(Vtx_ListCount(v->poly.outline), 5) << "the void's collinear vertex goes too";
    }
}

TEST_F(GbrReadTest, MissingFileCannotBeOpened)
{
    EXPECT_EQ(Gbr_ReadFile(w, "/nonexistent/none.gbr", -1, 0, 0, 0, nullptr), kGbrReadCannotOpen);
}

TEST(GbrArcCentre, QuadrantSignsFollowDirectionAndEnd)
{
    struct Row {
        int32_t sx, sy, ex, ey, i, j;
        int direction;
        GeomPoint centre;
    } rows[] = {
        {10, 0, 0, 10, 10, 0, 4, {0, 0}},     // counter-clockwise, left and up
        {0, 10, 10, 0, 0, 10, 5, {0, 0}},     // clockwise, right and down
        {0, 0, 10, 10, 10, 0, 5, {10, 0}},    // clockwise, right and up
        {0, 0, 10, 10, 0, 10, 4, {0, 10}},    // counter-clockwise, right and up
        {5, 5, 9, 9, -3, 4, 0, {2, 9}},       // 360-degree mode: start plus (I, J)
    };
    for (const Row& r : rows) {
        int32_t ex = r.ex, ey = r.ey;
        GeomPoint c{};
        Gbr_ArcCentre(r.sx, r.sy, &ex, &ey, &c, r.i, r.j, r.direction == 0 ? 4 : r.direction, r.direction == 0);
        EXPECT_EQ(c.x, r.centre.x) << r.sx << "," << r.sy;
        EXPECT_EQ(c.y, r.centre.y) << r.sx << "," << r.sy;
    }
}

} // namespace
