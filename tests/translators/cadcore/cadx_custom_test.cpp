// Custom apertures of the translators: named per import, equal definitions kept once, built
// shapes found again in the import's cache.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apertures/ap_module.h"
#include "apertures/ap_plain.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/msg_catalog.h"
#include "model/capdef.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/vertex.h"
#include "support/design_fixture.h"
#include "support/test_paths.h"
#include "translators/cadcore/cadx_custom.h"

namespace {

// Builds custom apertures from shape codes, sizes, offsets and angles, and checks both the D-code
// handed back and the definition stored behind it. Each test gets a fresh fixture design and its
// own cache, so definition names start again at CadxCAP0. A build is followed from its D-code
// through the aperture table to the custom definition and then to that definition's items. The
// later tests compare those items with coordinates worked out by hand.
class CadxCustom : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
        Ap_RegisterModule();
        Fixture_Build(&f_);
        Dcode_RegisterUndoKinds();
        // The list belongs to the design built just above, so it can be fetched only after
        // Fixture_Build; definitions() walks it without a null check, hence the assertion.
        list_ = Obj_DesignCapDefs(f_.w, 0);
        ASSERT_NE(list_, nullptr);
    }
    void TearDown() override
    {
        Fixture_Destroy(&f_);
        Msg_CloseCatalog();
    }
    // Counts only names that begin with CadxCAP, so definitions of other names in the design do
    // not disturb the totals.
    int definitions() const
    {
        int n = 0;
        for (const CapDef* d = list_->first; d; d = d->next)
            n += std::string(d->name).rfind("CadxCAP", 0) == 0;
        return n;
    }
    FixtureDesign f_;
    CapDefList* list_ = nullptr;
    CadxCustomCache cache_;
};

TEST_F(CadxCustom, OffsetPadIsBuiltOnceAndFoundInTheCache)
{
    const int32_t d = Cadx_BuildShapeAperture(f_.w, &cache_, 3, 40000, 20000, nullptr, 5000, 0, 0.0, 0);
    ASSERT_GE(d, 0);
    const Aperture* ap = Dcode_GetAperture(Dcode_TableOf(f_.w), d);
    EXPECT_EQ(Ap_GetBaseShape(ap), 6);
    EXPECT_STREQ(Obj_CapDefName(Ap_GetCustomDef(ap)), "CadxCAP0") << "the first definition of the import";
    // The lookup takes the angle before the offsets, unlike the build call. Angles match within a
    // small tolerance: 0.0005 finds the entry built at 0.0, while 0.002 misses. Offsets must match
    // exactly, so 5001 does not find 5000.
    const CadxShapeEntry* e = Cadx_FindShapeAperture(&cache_, 3, 0.0005, 0, 5000, 0, 40000, 20000, nullptr);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->dcode, d);
    EXPECT_EQ(Cadx_FindShapeAperture(&cache_, 3, 0.0, 0, 5001, 0, 40000, 20000, nullptr), nullptr);
    EXPECT_EQ(Cadx_FindShapeAperture(&cache_, 3, 0.002, 0, 5000, 0, 40000, 20000, nullptr), nullptr);
    // Freeing the cache drops its entries and resets its name counter, which the next two checks
    // show separately.
    Cadx_CustomListFree(&cache_);
    EXPECT_EQ(Cadx_FindShapeAperture(&cache_, 3, 0.0, 0, 5000, 0, 40000, 20000, nullptr), nullptr);
    EXPECT_STREQ(Cadx_NewCustomAperture(&cache_, list_)->name, "CadxCAP0") << "the counter starts again";
}

TEST_F(CadxCustom, EqualItemsEndAsOneDefinition)
{
    // Only the addresses of these two ints matter: they stand for two different sources, so the
    // second build cannot be answered by the first one's cache entry. This relies on shape 5 never
    // reading through the pointer.
    int a = 0;
    int b = 0;
    // The thermal takes no source data: two sources give equal items.
    const int32_t first = Cadx_BuildShapeAperture(f_.w, &cache_, 5, 40000, 20000,
                                                  reinterpret_cast<const CapDef*>(&a), 0, 0, 0.0, 0);
    const int32_t second = Cadx_BuildShapeAperture(f_.w, &cache_, 5, 40000, 20000,
                                                   reinterpret_cast<const CapDef*>(&b), 0, 0, 0.0, 0);
    ASSERT_GE(first, 0);
    EXPECT_EQ(second, first);
    EXPECT_EQ(definitions(), 1) << "the later definition is deleted";
    // Both builds took a name, so the counter stands at 2 although one definition remains;
    // deleting the duplicate does not give its number back.
    EXPECT_EQ(cache_.counter, 2);
}

TEST_F(CadxCustom, FullTurnIsNoTurn)
{
    const int32_t plain = Cadx_BuildShapeAperture(f_.w, &cache_, 9, 40000, 20000, nullptr, 0, 0, 0.0, 0);
    EXPECT_EQ(Cadx_BuildShapeAperture(f_.w, &cache_, 9, 40000, 20000, nullptr, 0, 0, 360.0, 0), plain);
    // 359.9995 lies 0.0005 short of a full turn, close enough to count as no turn.
    EXPECT_EQ(Cadx_BuildShapeAperture(f_.w, &cache_, 9, 40000, 20000, nullptr, 0, 0, 359.9995, 0), plain);
    const int32_t turned = Cadx_BuildShapeAperture(f_.w, &cache_, 9, 40000, 20000, nullptr, 0, 0, 90.0, 0);
    EXPECT_NE(turned, plain);
    EXPECT_EQ(definitions(), 2);
}

TEST_F(CadxCustom, UnknownShapeLeavesNoDefinition)
{
    EXPECT_EQ(Cadx_BuildShapeAperture(f_.w, &cache_, 7, 40000, 20000, nullptr, 0, 0, 0.0, 0), -1);
    EXPECT_EQ(Cadx_BuildShapeAperture(f_.w, &cache_, 6, 40000, 20000, nullptr, 0, 0, 0.0, 0), -1) << "no source";
    // Both refusals must leave the design's list as it was, with no half-made definition in it.
    EXPECT_EQ(definitions(), 0);
}

// A copy of a source definition (shape 6) draws the source's items, turned, in a definition of its
// own name.
TEST_F(CadxCustom, ACopyOfASourceKeepsItsOwnName)
{
    const int32_t square = Cadx_BuildShapeAperture(f_.w, &cache_, 2, 30001, 0, nullptr, 0, 0, 0.0, 0);
    ASSERT_GE(square, 0);
    const CapDef* source = Ap_GetCustomDef(Dcode_GetAperture(Dcode_TableOf(f_.w), square));
    ASSERT_NE(source, nullptr);
    // Sizes are zero here because the geometry comes from the source's items.
    const int32_t turned = Cadx_BuildShapeAperture(f_.w, &cache_, 6, 0, 0, source, 0, 0, 90.0, 0);
    ASSERT_GE(turned, 0);
    const CapDef* copy = Ap_GetCustomDef(Dcode_GetAperture(Dcode_TableOf(f_.w), turned));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, source);
    EXPECT_STRNE(Obj_CapDefName(copy), Obj_CapDefName(source)) << "named by the cache, not after its source";
    EXPECT_EQ(Obj_CapDefItems(copy)->count, Obj_CapDefItems(source)->count) << "the source's items";
    EXPECT_EQ(definitions(), 2);
}

TEST_F(CadxCustom, SquareIsOneSquareEndedLineAlongY)
{
    const int32_t d = Cadx_BuildShapeAperture(f_.w, &cache_, 2, 30001, 0, nullptr, 100, 200, 0.0, 0);
    ASSERT_GE(d, 0);
    const CapDef* def = Ap_GetCustomDef(Dcode_GetAperture(Dcode_TableOf(f_.w), d));
    const Item* line = Item_First(Obj_CapDefItems(def));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->next, nullptr);
    EXPECT_EQ(line->width, 30001);
    EXPECT_EQ(line->fill & kFillRoundEnds, 0);
    const Vertex* a = Vtx_First(line->line.vertices);
    const Vertex* b = Vtx_Next(a);
    ASSERT_NE(b, nullptr);
    // Half of 30001 in whole units is 15000, so around y = 200 the line runs from -14800 to 15201.
    // That length equals the width, 30001, which makes the square.
    EXPECT_TRUE(a->x == 100 && a->y == 200 - 15000) << a->x << "," << a->y;
    EXPECT_TRUE(b->x == 100 && b->y == 200 + 15001) << "the odd unit goes to the far end: " << b->y;
}

// The items of a built shape: kind, width, round ends, end points (lines) or centre and radius.
struct ShapeItem {
    int kind;
    int32_t width;
    // For circles this holds the clear flag instead: 1 means the circle cuts away what was drawn
    // before it.
    int round;
    // Circles put the centre in x1 and y1, the radius in x2, and leave y2 at 0.
    int32_t x1, y1, x2, y2;
    bool operator==(const ShapeItem&) const = default;
};

// Keeps the drawing order and passes over items that are neither lines nor circles. The D-code
// must be valid and have a custom definition, since neither lookup is checked.
std::vector<ShapeItem> itemsOf(Workspace* w, int32_t d)
{
    std::vector<ShapeItem> out;
    const CapDef* def = Ap_GetCustomDef(Dcode_GetAperture(Dcode_TableOf(w), d));
    for (const Item* it = Item_First(Obj_CapDefItems(def)); it; it = it->next) {
        const int kind = it->kind & kItemKindMask;
        if (kind == kItemLine) {
            const Vertex* a = Vtx_First(it->line.vertices);
            const Vertex* b = Vtx_Next(a);
            out.push_back({kind, it->width, (it->fill & kFillRoundEnds) != 0, a->x, a->y, b->x, b->y});
        } else if (kind == kItemCircle) {
            out.push_back({kind, 0, (it->fill & kFillClear) != 0, it->circle.cx, it->circle.cy, it->circle.radius, 0});
        }
    }
    return out;
}

TEST_F(CadxCustom, ShapesDrawTheirItems)
{
    // The shorter side becomes the line width. A rectangle's line spans the full length: 1000 ±
    // 20000 gives -19000 to 21000. An oval's round ends each add half the width, so its line is
    // shorter: (40000 - 20000) / 2 gives ±10000. The target ignores its 7000 offsets, and its size
    // 48000 gives radii 12000 and 8000, line width 4000 and arms to ±22000.
    struct Row {
        const char* shape;
        int code;
        int32_t s1, s2, x, y;
        std::vector<ShapeItem> items;
    } rows[] = {
        {"rectangle along x", 3, 40000, 20000, 1000, 2000, {{kItemLine, 20000, 0, -19000, 2000, 21000, 2000}}},
        {"oval along x", 9, 40000, 20000, 0, 0, {{kItemLine, 20000, 1, -10000, 0, 10000, 0}}},
        {"oval along y", 9, 20000, 40000, 0, 500, {{kItemLine, 20000, 1, 0, -9500, 0, 10500}}},
        {"target about the origin", 4, 48000, 0, 7000, 7000,
         {{kItemCircle, 0, 0, 0, 0, 12000, 0},
          {kItemCircle, 0, 1, 0, 0, 8000, 0},
          {kItemLine, 4000, 0, -22000, 0, 22000, 0},
          {kItemLine, 4000, 0, 0, -22000, 0, 22000}}},
    };
    for (const Row& r : rows) {
        const int32_t d = Cadx_BuildShapeAperture(f_.w, &cache_, r.code, r.s1, r.s2, nullptr, r.x, r.y, 0.0, 0);
        // Stops before itemsOf would look up a failed build's -1.
        ASSERT_GE(d, 0) << r.shape;
        EXPECT_EQ(itemsOf(f_.w, d), r.items) << r.shape;
    }
}

} // namespace
