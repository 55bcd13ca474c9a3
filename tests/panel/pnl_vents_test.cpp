// Vent fill parameters, the voids a vent leaves, and rendering whole-dot vents into panel items.
#include <gtest/gtest.h>

#include <cmath>

#include "apertures/ap_module.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/mem_alloc.h"
#include "core/msg_catalog.h"
#include "dispatch/cmd_registry.h"
#include "journal/undo_journal.h"
#include "journal/undo_registry.h"
#include "model/aperture_base.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/model_services.h"
#include "model/net_node.h"
#include "model/part_def.h"
#include "model/poly_params.h"
#include "model/workspace.h"
#include "ncdata/nc_data.h"
#include "panel/pnl_ops.h"
#include "panel/pnl_vent_preview.h"
#include "panel/pnl_vents.h"
#include "paneldata/pnl_data.h"
#include "paneldata/pnl_settings.h"
#include "paneldata/pnl_vent_extra.h"
#include "panel_ws_fixture.h"
#include "polygons/poly_fill.h"
#include "model/vertex.h"
#include "walk/walk_flatten.h"

namespace vents_test {

constexpr int32_t kInch = 12700000;
constexpr int32_t kDot = 762000;

class PanelVentTest : public PanelWsTest {
protected:
    void SetUp() override
    {
        setUpWorkspace(true);
        panel_->settings->width = panel_->settings->height = 2 * kInch;
        // One half-inch board in the middle of the two-inch panel.
        PanelImage* image = Pnl_AddImage(panel_, 3 * kInch / 4, 3 * kInch / 4, 0.0);
        Pnl_ImageSetBBox(w_, image, Box{0, kInch / 2, kInch / 2, 0});
        vent_ = Pnl_AddVentPattern(panel_);
        Vent_SetName(vent_, "dots");
        Vent_SetRowDefaults(vent_);
        Vent_SetKind(vent_, kVentDots);
        vent_->noPartials = 1;
        vent_->imageOffset = kInch / 10;
        Vent_AddLayer(vent_, top_);
    }
    // Every fill flash of the panel's polygons on the layer.
    std::vector<GeomPoint> dots(const Layer* layer) const
    {
        std::vector<GeomPoint> out;
        for (const Item* i = Item_First(panel_->items); i; i = i->next)
            if (Item_GetKind(i) == kItemPolygon && i->layer == layer)
                for (const NetNode* n = Node_First(i->poly.nodes); n; n = Node_Next(n))
                    out.push_back(GeomPoint{n->x, n->y});
        return out;
    }
    int polygonCount() const
    {
        int n = 0;
        for (const Item* i = Item_First(panel_->items); i; i = i->next)
            n += Item_GetKind(i) == kItemPolygon;
        return n;
    }

    VentPattern* vent_ = nullptr;
};

// Distance from p to the box (0 inside).
double boxDistance(GeomPoint p, const Box& b)
{
    const double dx = std::max({double(b.xmin) - p.x, 0.0, double(p.x) - b.xmax});
    const double dy = std::max({double(b.ymin) - p.y, 0.0, double(p.y) - b.ymax});
    return std::sqrt(dx * dx + dy * dy);
}

TEST_F(PanelVentTest, RenderingPutsOnlyWholeDotsOutsideTheGrownImageInsideThePanel)
{
    EXPECT_EQ(run(kOpRenderVents), 1);
    const std::vector<GeomPoint> placed = dots(top_);
    ASSERT_GT(placed.size(), 100u);
    const Box image{3 * kInch / 4, 5 * kInch / 4, 5 * kInch / 4, 3 * kInch / 4};
    const double r = kDot / 2.0;
    // The grown outline's round corners are chords: allow them a few units inside the arc.
    for (const GeomPoint& p : placed) {
        ASSERT_GE(p.x - r, 0) << p.x;
        ASSERT_LE(p.x + r, 2.0 * kInch) << p.x;
        ASSERT_GE(p.y - r, 0) << p.y;
        ASSERT_LE(p.y + r, 2.0 * kInch) << p.y;
        ASSERT_GE(boxDistance(p, image), kInch / 10 + r - 1000) << p.x << "," << p.y;
    }
    // The pitch is 1,524,000 with the second row shifted by half of it: the first row's dots at
    // the panel's lower edge are cut and left out, the next whole row lies a pitch higher.
    int32_t lowest = placed.front().y;
    for (const GeomPoint& p : placed)
        lowest = std::min(lowest, p.y);
    EXPECT_GE(lowest, kDot / 2);
    EXPECT_GT(Undo_CanUndo(w_), 0) << "the vent items are journalled";
}

TEST_F(PanelVentTest, OnlyDotPatternsThatLeaveOutCutDotsAreRendered)
{
    struct Row {
        int32_t kind;
        uint8_t noPartials;
        bool rendered;
    } rows[] = {{kVentDots, 1, true}, {kVentDots, 0, false}, {kVentHatch, 1, false}, {kVentSolid, 0, false}};
    for (const Row& row : rows) {
        Undo_PushTag(w_, 0);
        Item_DeleteAll(w_, panel_->items, 0);
        Undo_PopTag(w_);
        Vent_SetKind(vent_, row.kind);
        vent_->noPartials = row.noPartials;
        run(kOpRenderVents);
        EXPECT_EQ(polygonCount() > 0, row.rendered) << row.kind << " " << int(row.noPartials);
    }
}

TEST_F(PanelVentTest, FillParametersFollowThePatternKind)
{
    PolyFillParams b{};
    Vent_SetKind(vent_, kVentSolid);
    EXPECT_EQ(PnlVent_FillParams(w_, vent_, &b), 0);
    EXPECT_EQ(b.word[kPwPattern], 0);
    EXPECT_EQ(b.word[kPwMethod], 1);

    Vent_SetKind(vent_, kVentDots);
    vent_->dots[1].enabled = 0;
    vent_->offsetPattern = 1;
    vent_->patternOffsetX = 11;
    vent_->patternOffsetY = 22;
    EXPECT_EQ(PnlVent_FillParams(w_, vent_, &b), 1);
    EXPECT_EQ(b.word[kPwPattern], kPolyPatternDcode);
    EXPECT_EQ(b.word[kPwMethod], 2);
    ASSERT_GE(vent_->dots[0].dcode, 0) << "the row's D-code is made";
    EXPECT_EQ(b.word[kPwRowDcode], ApBase_DcodeIndexToNumber(vent_->dots[0].dcode));
    EXPECT_EQ(Dcode_GetAperture(Dcode_TableOf(w_), vent_->dots[0].dcode)->GetSizeX(), kDot);
    EXPECT_EQ(b.word[kPwRowDcode + 1], 0) << "a disabled row leaves its slots 0";
    EXPECT_EQ(b.word[kPwRowStep + 1], 0);
    EXPECT_EQ(b.word[kPwRowStep], 1524000);
    EXPECT_EQ(b.word[kPwRowStep + 2], 1524000);
    EXPECT_EQ(b.word[kPwFlags] & kPolyFlagOrigin, kPolyFlagOrigin);
    EXPECT_EQ(b.word[kPwOriginX], 11);
    EXPECT_EQ(b.word[kPwOriginY], 22);
    const int32_t made = vent_->dots[0].dcode;
    PnlVent_FillParams(w_, vent_, &b);
    EXPECT_EQ(vent_->dots[0].dcode, made) << "made once";

    Vent_SetKind(vent_, kVentHatch);
    vent_->offsetPattern = 0;
    struct Angle {
        double given;
        int32_t word;
    } angles[] = {{45.5, 46}, {44.4, 44}, {0.5, 1}};
    for (const Angle& a : angles) {
        vent_->hatch[1].angle = a.given;
        PnlVent_FillParams(w_, vent_, &b);
        EXPECT_EQ(b.word[kPwRowAngle + 1], a.word) << a.given;
    }
    EXPECT_EQ(b.word[kPwPattern], kPolyPatternHatched);
    EXPECT_EQ(b.word[kPwRowStep + 2], 6350000);
    EXPECT_EQ(b.word[kPwFlags], 0);
}

TEST_F(PanelVentTest, VoidsAreTheGrownSymbolsAndEitherTheImagesOrTheGalvanicInside)
{
    SymbolLib* lib = Dsn_Of(w_)->symbolLibs[0];
    SymbolDef* coupon = Sym_NewNamed("COUPON", 0, 0);
    Sym_SetBox(coupon, -10000, 10000, 10000, -10000);
    lib->first = lib->last = coupon;
    Pnl_AddSymbolInst(panel_, coupon, kInch / 4, kInch / 4, 0.0);
    vent_->symbolOffset = 5000;
    vent_->imageOffset = 0;
    SList* voids = PnlOps_VentVoids(w_, panel_, vent_);
    ASSERT_EQ(voids->count, 2);
    Box all = Item_First(voids)->box;
    for (const Item* i = Item_First(voids); i; i = i->next)
        all = Box{std::min(all.xmin, i->box.xmin), std::max(all.ymax, i->box.ymax), std::max(all.xmax, i->box.xmax),
                  std::min(all.ymin, i->box.ymin)};
    EXPECT_EQ(all.xmin, kInch / 4 - 15000);
    EXPECT_EQ(all.xmax, 5 * kInch / 4);
    Item_FreeList(voids);

    struct Row {
        int32_t width, offset;
        int count;
    } rows[] = {{kInch / 4, kInch / 4, 2}, {kInch / 2, kInch / 2 + 1, 1}};
    vent_->galvanic = 1;
    for (const Row& row : rows) {
        vent_->galvanicWidth = row.width;
        vent_->panelOffset = row.offset;
        voids = PnlOps_VentVoids(w_, panel_, vent_);
        EXPECT_EQ(voids->count, row.count) << row.width << " " << row.offset;
        Item_FreeList(voids);
    }
    Pnl_FreeSymbolInsts(w_, panel_);
}

// A hatch vent's area becomes its filled vent items, which the export's walk places on every
// layer of the pattern: hatch lines in the free area, none over the grown image.
TEST_F(PanelVentTest, HatchAreaIsBuiltIntoTheVentItemsTheExportWalks)
{
    Vent_SetKind(vent_, kVentHatch);
    vent_->noPartials = 0;
    Layer* second = Layer_GetOrCreate(w_->layers, 1);
    Vent_AddLayer(vent_, second);
    PolyFill_RegisterServices(); // the walk fills the placed vent polygons as the program does
    ASSERT_GT(PnlOps_BuildVentAreas(w_, panel_), 0);
    ASSERT_NE(vent_->ventItems, nullptr);
    const Item* area = Item_First(vent_->ventItems);
    ASSERT_EQ(Item_GetKind(area), kItemPolygon);
    ASSERT_NE(area->poly.fills, nullptr);
    EXPECT_GT(area->poly.fills->count, 0) << "no hatch lines";
    for (Layer* layer : {top_, second}) {
        SList* placed = Walk_FlattenLayerImages(w_, layer);
        int lines = 0, overImage = 0, elsewhere = 0;
        for (const Item* it = Item_First(placed); it; it = it->next)
            if (Item_GetKind(it) == kItemPolygon && it->poly.fills)
                for (const Item* f = Item_First(it->poly.fills); f; f = f->next) {
                    // The writers take a layer's objects by their layer: the filled copy lies on
                    // the layer walked, not on the one the area was made for.
                    elsewhere += it->layer != layer || f->layer != layer;
                    ++lines;
                    // The image covers (0.75, 0.75)-(1.25, 1.25) inch: a hatch line, cut at the
                    // void, never runs through it, so its middle lies outside.
                    const Vertex* first = Vtx_First(f->line.vertices);
                    const Vertex* last = first;
                    for (const Vertex* v = first; v; v = Vtx_Next(v))
                        last = v;
                    const int64_t mx = (int64_t{first->x} + last->x) / 2, my = (int64_t{first->y} + last->y) / 2;
                    overImage += mx > 3 * kInch / 4 && mx < 5 * kInch / 4 && my > 3 * kInch / 4 && my < 5 * kInch / 4;
                }
        EXPECT_GT(lines, 0) << "layer " << layer->number << " has no vent in the export";
        EXPECT_EQ(overImage, 0) << "hatch lines through the image";
        EXPECT_EQ(elsewhere, 0) << "layer " << layer->number << ": vent copies on another layer";
        Item_FreeList(placed);
    }
    // Rendering again replaces the items instead of adding to them.
    const int before = vent_->ventItems->count;
    PnlOps_BuildVentAreas(w_, panel_);
    EXPECT_EQ(vent_->ventItems->count, before);
}

TEST_F(PanelVentTest, DotsWithoutPartialsKeepNoVentItems)
{
    PnlOps_BuildVentAreas(w_, panel_);
    EXPECT_EQ(vent_->ventItems, nullptr);
}

} // namespace vents_test

namespace vents_test {

// A new pattern's hatch lines are on with no width and no step: a macro that sets only the first
// still gets its vent, the empty lines counting as off (they leave their slots 0, make no D-code).
TEST_F(PanelVentTest, HatchLinesWithoutWidthOrStepCountAsOff)
{
    Pnl_RemoveVentPattern(panel_, vent_);
    vent_ = Pnl_AddVentPattern(panel_);
    Vent_SetName(vent_, "hatch");
    Vent_SetKind(vent_, kVentHatch);
    Vent_AddLayer(vent_, top_);
    vent_->hatch[0].width = kInch / 100;
    vent_->hatch[0].step = kInch / 8;
    struct Row {
        int32_t width, step;
        bool on;
    } rows[] = {{0, 0, false}, {kInch / 100, 0, false}, {0, kInch / 8, false}, {1, 1, true}};
    for (const Row& r : rows) {
        vent_->hatch[2].width = r.width;
        vent_->hatch[2].step = r.step;
        vent_->hatch[2].dcode = -1;
        PolyFillParams b{};
        ASSERT_EQ(PnlVent_FillParams(w_, vent_, &b), 1);
        EXPECT_NE(b.word[kPwRowDcode], 0);
        EXPECT_EQ(b.word[kPwRowStep], kInch / 8);
        EXPECT_EQ(b.word[kPwRowDcode + 1], 0) << "line 2 has neither";
        EXPECT_EQ(b.word[kPwRowStep + 1], 0);
        EXPECT_EQ(b.word[kPwRowDcode + 2] != 0, r.on) << r.width << " " << r.step;
        EXPECT_EQ(vent_->hatch[2].dcode >= 0, r.on) << r.width << " " << r.step;
    }
    vent_->hatch[2].width = vent_->hatch[2].step = 0;
    vent_->hatch[2].dcode = -1;
    Box tile{};
    SList* preview = PnlVent_HatchPreview(vent_, &tile);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->count, 6) << "the first line's six, none of the empty ones";
    EXPECT_EQ(tile.xmax, 3 * (kInch / 8) + kInch / 200 + 4 * (kInch / 100));
    Item_FreeList(preview);
    PolyFill_RegisterServices();
    ASSERT_GT(PnlOps_BuildVentAreas(w_, panel_), 0);
    ASSERT_NE(vent_->ventItems, nullptr);
    const Item* area = Item_First(vent_->ventItems);
    ASSERT_NE(area, nullptr);
    ASSERT_NE(area->poly.fills, nullptr);
    EXPECT_GT(area->poly.fills->count, 0) << "no hatch lines";
}

} // namespace vents_test

namespace vents_test {

// The faults: a clear vent was drawn and written as a dark one, and the second item list that
// clears its pattern out of the area was a stand-in.
TEST_F(PanelVentTest, AClearVentIsItsWholeAreaWithThePatternInItsSecondList)
{
    PolyFill_RegisterServices();
    PnlOps_RegisterVentServices();
    struct Row {
        const char* name;
        int32_t kind;
        int32_t polarity;
        int32_t flags;        // of the vent items
        bool itemsPatterned; // the vent items hold the fill
        bool extra;          // the second list holds the pattern
    } rows[] = {
        {"dark hatch", kVentHatch, 0, kVentPolyVent | kVentPolyPatterned, true, false},
        {"clear hatch", kVentHatch, 1, kVentPolyVent | kVentPolyPatterned | kVentPolyClear, false, true},
        {"clear dots", kVentDots, 1, kVentPolyVent | kVentPolyPatterned | kVentPolyClear, false, true},
        {"clear solid", kVentSolid, 1, kVentPolyVent | kVentPolyClear, false, true},
        {"dark solid", kVentSolid, 0, kVentPolyVent, false, false},
    };
    for (const Row& row : rows) {
        Vent_SetKind(vent_, row.kind);
        vent_->hatch[0].width = kInch / 100, vent_->hatch[0].step = kInch / 8;
        vent_->noPartials = 0;
        vent_->polarity = row.polarity;
        ASSERT_GT(PnlOps_BuildVentAreas(w_, panel_), 0) << row.name;
        const Item* area = Item_First(vent_->ventItems);
        ASSERT_EQ(Item_GetKind(area), kItemPolygon) << row.name;
        EXPECT_EQ(area->poly.flags, row.flags) << row.name;
        EXPECT_EQ(area->poly.polyType, row.itemsPatterned ? kPolyFilled : kPolyPlain) << row.name;
        EXPECT_EQ(Item_First(area->poly.voids) != nullptr, true) << row.name << ": the image stays free";
        ASSERT_TRUE(Pnl_VentExtraItemsAvailable());
        SList* extra = Pnl_VentPatternExtraItems(w_, panel_, vent_);
        ASSERT_NE(extra, nullptr) << row.name;
        EXPECT_EQ(extra->head != nullptr, row.extra) << row.name;
        if (row.extra) {
            const Item* pattern = Item_First(extra);
            EXPECT_EQ(pattern->poly.flags, row.flags) << row.name;
            const bool fills = pattern->poly.fills && pattern->poly.fills->head;
            const bool dots = pattern->poly.nodes && pattern->poly.nodes->head;
            EXPECT_EQ(fills, row.kind == kVentHatch) << row.name;
            EXPECT_EQ(dots, row.kind == kVentDots) << row.name;
        }
        Item_FreeList(extra);
    }
}

} // namespace vents_test

namespace vents_test {

// What a flattened panel keeps of a clear vent besides its area: its pattern cleared on each of
// its layers; a dark vent keeps nothing more.
TEST_F(PanelVentTest, FlatteningKeepsAClearVentsPatternAsClearItemsOnEachLayer)
{
    PolyFill_RegisterServices();
    Layer* second = Layer_GetOrCreate(w_->layers, 1);
    Vent_AddLayer(vent_, second);
    struct Row {
        const char* name;
        int32_t kind;
        int32_t polarity;
        int32_t itemKind; // of every clearing item
    } rows[] = {
        {"clear hatch", kVentHatch, 1, kItemLine},
        {"clear dots", kVentDots, 1, kItemCircle},
        {"clear solid", kVentSolid, 1, kItemPolygon},
        {"dark hatch", kVentHatch, 0, 0},
    };
    for (const Row& row : rows) {
        Vent_SetKind(vent_, row.kind);
        vent_->hatch[0].width = kInch / 100, vent_->hatch[0].step = kInch / 8;
        vent_->noPartials = 0;
        vent_->polarity = row.polarity;
        SList* pattern = PnlOps_VentExtraItems(w_, panel_, vent_);
        int expected = 0;
        for (const Item* p = Item_First(pattern); p; p = p->next)
            expected += row.kind == kVentHatch ? p->poly.fills->count
                        : row.kind == kVentDots ? p->poly.nodes->count
                                                : 1;
        Item_FreeList(pattern);
        SList* cleared = PnlOps_VentClearingItems(w_, panel_);
        int perLayer[2] = {0, 0}, wrong = 0;
        for (const Item* i = Item_First(cleared); i; i = i->next) {
            wrong += Item_GetKind(i) != row.itemKind || !(i->fill & kFillClear);
            ++perLayer[i->layer == top_ ? 0 : 1];
            if (row.kind == kVentSolid) {
                EXPECT_NE(Item_First(i->poly.voids), nullptr) << "the image stays out of the clearing";
            }
        }
        EXPECT_EQ(wrong, 0) << row.name;
        EXPECT_EQ(perLayer[0], row.polarity ? expected : 0) << row.name;
        EXPECT_EQ(perLayer[1], perLayer[0]) << row.name << ": the same on the second layer";
        if (row.polarity) {
            EXPECT_GT(expected, 0) << row.name;
        }
        Item_FreeList(cleared);
    }
}

} // namespace vents_test

namespace vents_test {

// The fault: a hatch vent's outline switch drew nothing; the outline follows every vent polygon
// and its voids with the widest hatch line, and only for a hatch vent with the switch on.
TEST_F(PanelVentTest, AnOutlinedHatchVentGetsLinesAlongItsAreaAndVoids)
{
    PolyFill_RegisterServices();
    struct Row {
        const char* name;
        int32_t kind;
        uint8_t outline;
        bool lines;
    } rows[] = {{"hatch outlined", kVentHatch, 1, true}, {"hatch plain", kVentHatch, 0, false},
                {"dots outlined", kVentDots, 1, false}};
    for (const Row& row : rows) {
        Vent_SetKind(vent_, row.kind);
        vent_->noPartials = 0;
        vent_->outline = row.outline;
        vent_->hatch[0].width = kInch / 100, vent_->hatch[0].step = kInch / 8;
        vent_->hatch[1].width = kInch / 50, vent_->hatch[1].step = kInch / 8;
        PnlOps_BuildVentAreas(w_, panel_);
        int rings = 0;
        for (const Item* p = Item_First(vent_->ventItems); p; p = p->next)
            rings += 1 + (p->poly.voids ? p->poly.voids->count : 0);
        const SList* lines = vent_->outlineItems;
        EXPECT_EQ(lines ? lines->count : 0, row.lines ? rings : 0) << row.name;
        if (row.lines) {
            const Item* first = Item_First(lines);
            EXPECT_EQ(Item_GetKind(first), kItemLine);
            EXPECT_EQ(first->aperture, vent_->hatch[1].dcode) << "the widest line's D-code";
            EXPECT_GE(rings, 2) << "the image's void is outlined too";
        }
    }
}

} // namespace vents_test

namespace vents_test {

// The vent objects the Fire writer takes: a clear vent's whole area, then the pattern that its
// second list clears out of it, both on the layer walked; a dark vent's pattern alone.
TEST_F(PanelVentTest, TheVentObjectsOfAClearVentAreItsAreaThenItsPattern)
{
    PolyFill_RegisterServices();
    PnlOps_RegisterVentServices();
    Layer* second = Layer_GetOrCreate(w_->layers, 1);
    Vent_AddLayer(vent_, second);
    Vent_SetKind(vent_, kVentHatch);
    vent_->hatch[0].width = kInch / 100, vent_->hatch[0].step = kInch / 8;
    vent_->noPartials = 0;
    for (int32_t polarity : {1, 0}) {
        vent_->polarity = polarity;
        PnlOps_BuildVentAreas(w_, panel_);
        std::vector<WalkVentObjects> vents = Walk_FlattenLayerVents(w_, second);
        ASSERT_EQ(vents.size(), 1u) << polarity;
        std::vector<int32_t> types;
        int offLayer = 0;
        for (const Item* i = Item_First(vents[0].items); i; i = i->next) {
            types.push_back(i->poly.polyType);
            offLayer += i->layer != second || (i->poly.fills && Item_First(i->poly.fills) &&
                                               Item_First(i->poly.fills)->layer != second);
        }
        const std::vector<int32_t> want = polarity ? std::vector<int32_t>{kPolyPlain, kPolyFilled}
                                                   : std::vector<int32_t>{kPolyFilled};
        EXPECT_EQ(types, want) << polarity;
        EXPECT_EQ(offLayer, 0) << polarity;
        Walk_FreeVentObjects(&vents);
    }
}

} // namespace vents_test

namespace vents_test {

// Making the second list leaves the journal recording what follows.
TEST_F(PanelVentTest, MakingTheSecondListLeavesTheJournalAsItWas)
{
    PolyFill_RegisterServices();
    Vent_SetKind(vent_, kVentHatch);
    vent_->hatch[0].width = kInch / 100, vent_->hatch[0].step = kInch / 8;
    vent_->noPartials = 0;
    vent_->polarity = 1;
    Undo_ResetJournals(w_);
    Undo_SetTag(w_, 1);
    Undo_StoreEnabledSetting(w_, 1);
    Undo_EndStep(w_);
    SList* extra = PnlOps_VentExtraItems(w_, panel_, vent_);
    ASSERT_NE(Item_First(extra), nullptr);
    Item_FreeList(extra);
    Undo_EndStep(w_);
    Pnl_ImageDelete(w_, panel_, panel_->images.first);
    ASSERT_EQ(Pnl_ImageCount(panel_), 0);
    Undo_UndoStep(w_);
    EXPECT_EQ(Pnl_ImageCount(panel_), 1) << "the change after the list was journalled";
}

} // namespace vents_test
