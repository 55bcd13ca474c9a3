/*
 * Checks how drawing items pass through a transform with an offset, and how a parsed font becomes
 * a stroke font in a workspace. Each item test builds a source item, transforms it into a new one
 * and compares coordinates, leaving the source to be freed separately. The fixture owns the
 * workspace and the loose items, while items put in a list are freed with that list. The font
 * tests extend the same fixture with the workspace's design data, which has to exist before a font
 * is built.
 */
#include <gtest/gtest.h>

#include "model/draw_attr.h"
#include "model/font_rec.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/list.h"
#include "model/vertex.h"
#include "model/workspace.h"
#include "odb/odb_font.h"
#include "odb/odb_xform.h"
#include "odb_test_support.h"

namespace {

// Callers hand the list straight to an item constructor and do not free it themselves. A closed
// outline has to repeat its first point at the end.
SList* path(std::initializer_list<std::pair<int32_t, int32_t>> points)
{
    SList* list = Node_NewList();
    for (auto [x, y] : points)
        Vtx_Append(list, x, y, 0);
    return list;
}

std::string points(const SList* list)
{
    std::string out;
    for (const Vertex* v = Vtx_First(list); v; v = Vtx_Next(v))
        out += "(" + std::to_string(v->x) + "," + std::to_string(v->y) + ")";
    return out;
}

class OdbXform : public ::testing::Test {
protected:
    void SetUp() override
    {
        odb_test::openCatalogue();
        w = Ws_Create(nullptr, nullptr, nullptr, 0, 0);
        attr = *Item_DefaultDrawAttr();
        attr.width = 7;
    }
    // Items go first, while the workspace they were made with still exists.
    void TearDown() override
    {
        for (Item* item : made)
            Item_Free(item);
        Ws_Destroy(w);
    }
    // Passes null through, so a result can be kept before it is checked. An item must be kept only
    // once, and not when it sits in a list or polygon that frees it, or it would be freed twice.
    Item* keep(Item* item)
    {
        if (item)
            made.push_back(item);
        return item;
    }
    Workspace* w = nullptr;
    DrawAttr attr {};
    std::vector<Item*> made;
};

TEST_F(OdbXform, LineVerticesMapWithTheOffsetAndAttributes)
{
    OdbTransform t;
    t.Rotate(90);
    Item* line = keep(Item_NewLine(path({{0, 0}, {10, 0}, {10, 0}, {10, 5}}), &attr));
    Item* out = keep(Odb_TransformItem(w, t, line, {100, 0}));
    ASSERT_NE(out, nullptr);
    // Rotation comes before the offset: (10, 5) turns to (-5, 10) and moves to (95, 10). The
    // repeated point (10, 0) appears once, so four vertices give three.
    EXPECT_EQ(points(out->line.vertices), "(100,0)(100,10)(95,10)");
    EXPECT_EQ(out->width, 7);
}

TEST_F(OdbXform, RectangleBecomesALineAlongItsLongerSide)
{
    Item* rect = keep(Item_NewRect(nullptr, 0, 0, 10, 4, &attr));
    ASSERT_NE(rect, nullptr);
    Item* out = keep(Odb_TransformItem(w, OdbTransform(), rect, {}));
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->kind & kItemKindMask, kItemLine);
    // The width is now the rectangle's shorter side, 4, instead of the 7 from the attributes.
    EXPECT_EQ(out->width, 4);
}

// A mirrored arc keeps its curve: start and end change places.
TEST_F(OdbXform, MirroredArcKeepsItsCurve)
{
    Item* arc = keep(Item_NewArc(0, 0, 10, 10, 0, 0, 10, &attr)); // the quarter in +x +y
    OdbTransform t;
    t.Mirror(true);
    Item* out = keep(Odb_TransformItem(w, t, arc, {}));
    ASSERT_NE(out, nullptr);
    // Mirroring negates x, taking the start to (-10, 0) and the end to (0, 10). Without the
    // exchange the arc would run the other way round and cover the remaining three quarters.
    EXPECT_EQ(std::make_tuple(out->arc.sx, out->arc.sy, out->arc.ex, out->arc.ey), std::make_tuple(0, 10, -10, 0));
    Item* circle = keep(Item_NewCircle(5, 6, 3, &attr));
    Item* moved = keep(Odb_TransformItem(w, t, circle, {1, 1}));
    // The centre (5, 6) is mirrored to (-5, 6) and then moved by (1, 1); the radius does not
    // change.
    EXPECT_EQ(std::make_tuple(moved->circle.cx, moved->circle.cy, moved->circle.radius), std::make_tuple(-4, 7, 3));
}

// Both voids come through, each with the orientation its source had; other polygon types give
// no item.
TEST_F(OdbXform, PolygonKeepsItsVoidsAndTheirOrientation)
{
    Item* poly = keep(Item_NewPolygon(path({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}), &attr, 0, kPolyPlain));
    ASSERT_NE(poly, nullptr);
    // This void runs clockwise and the next one counter-clockwise, so forcing one fixed direction
    // on voids would fail for one of them. A mirror reverses the direction of travel, so the
    // transform has to turn the vertex order back.
    Item_Append(poly->poly.voids, Item_NewPolygon(path({{10, 10}, {10, 20}, {20, 20}, {20, 10}, {10, 10}}), &attr, 0, kPolyPlain));
    Item_Append(poly->poly.voids, Item_NewPolygon(path({{50, 50}, {60, 50}, {60, 60}, {50, 60}, {50, 50}}), &attr, 0, kPolyPlain));
    OdbTransform t;
    t.Mirror(true);
    Item* out = keep(Odb_TransformItem(w, t, poly, {}));
    ASSERT_NE(out, nullptr);
    const Item* a = Item_First(poly->poly.voids);
    const Item* b = Item_First(out->poly.voids);
    int count = 0;
    for (; a && b; a = a->next, b = b->next, ++count)
        EXPECT_EQ(Item_OutlineOrientation(b->poly.outline), Item_OutlineOrientation(a->poly.outline));
    EXPECT_EQ(count, 2);
    // The loop stops at the shorter list, so this check is what rules out an extra void in the
    // result.
    EXPECT_EQ(b, nullptr);
    Item* filled = keep(Item_NewPolygon(path({{0, 0}, {1, 0}, {1, 1}, {0, 0}}), &attr, 0, kPolyFilled));
    ASSERT_NE(filled, nullptr);
    EXPECT_EQ(Odb_TransformItem(w, t, filled, {}), nullptr);
}

TEST_F(OdbXform, ItemListsKeepOrderAndLeaveOutWhatGivesNone)
{
    SList* items = Node_NewList();
    Item_Append(items, Item_NewCircle(1, 1, 1, &attr));
    Item_Append(items, Item_NewPolygon(path({{0, 0}, {1, 0}, {1, 1}, {0, 0}}), &attr, 0, kPolyFilled));
    Item_Append(items, Item_NewCircle(2, 2, 1, &attr));
    // The filled polygon in the middle gives no item, and the second circle must then follow the
    // first directly, with no gap or early stop.
    SList* out = Odb_TransformItems(w, OdbTransform(), items, {});
    ASSERT_NE(Item_First(out), nullptr);
    EXPECT_EQ(Item_First(out)->circle.cx, 1);
    EXPECT_EQ(Item_First(out)->next->circle.cx, 2);
    EXPECT_EQ(Item_First(out)->next->next, nullptr);
    Item_FreeList(out);
    Item_FreeList(items);
}

} // namespace

namespace {

class OdbStrokeFont : public OdbXform {
protected:
    void SetUp() override
    {
        // Must run first, because it creates the workspace used below.
        OdbXform::SetUp();
        if (!w->design)
            Ws_CreateDesignData(w);
    }
};

// A font starting at "!" gets codes from the blank, which is made empty with the x size as its
// advance; a line with equal ends is a stroke of one vertex.
TEST_F(OdbStrokeFont, StartsAtTheBlankAndMakesOneStrokePerLine)
{
    OdbFontHeader header;
    ASSERT_EQ(Odb_ParseFontText(header, "standard",
                                "XSIZE 0.3\nYSIZE 0.3\nOFFSET 0.05\nCHAR !\nLINE 0 0 0 0.2 P R 0.012\n"
                                "LINE 0 -0.1 0 -0.1 P R 0.012\nECHAR\nCHAR H\nLINE 0 0 0 0.25 P R 0.012\nECHAR\n",
                                nullptr),
              0);
    // The font is entered in the workspace, where the last check finds it by name, so the test
    // does not free it.
    FontRec* font = Odb_BuildStrokeFont(w, header);
    ASSERT_NE(font, nullptr);
    EXPECT_STREQ(font->name, "ODB++ standard");
    EXPECT_EQ(font->firstChar, 32);
    EXPECT_EQ(font->lastChar, 'H');
    ASSERT_NE(Font_GlyphOf(font, 32), nullptr);
    // The x size of 0.3 inch at 12,700,000 units per inch.
    EXPECT_EQ(Font_GlyphOf(font, 32)->advance, 3'810'000);
    EXPECT_EQ(Font_GlyphOf(font, 32)->strokes, nullptr);
    const Glyph* bang = Font_GlyphOf(font, '!');
    ASSERT_NE(bang, nullptr);
    ASSERT_NE(bang->strokes, nullptr);
    EXPECT_EQ(Vtx_ListCount(bang->strokes->vertices), 2);
    ASSERT_NE(bang->strokes->next, nullptr);
    // The second LINE of the character starts and ends at (0, -0.1), so one vertex is left, a dot.
    EXPECT_EQ(Vtx_ListCount(bang->strokes->next->vertices), 1);
    // 0.3 inch less the 0.25 inch line of the H, which leaves 0.05 inch or 635,000 units.
    EXPECT_EQ(font->capGap, 3'810'000 - 3'175'000);
    EXPECT_EQ(Font_FindByName(w, "ODB++ standard"), font);
}

TEST_F(OdbStrokeFont, LowFirstCodeKeepsItAndEmptyFontMakesNone)
{
    OdbFontHeader header;
    Odb_ParseFontText(header, "standard", "XSIZE 0.3\nCHAR \x0a\nECHAR\n", nullptr);
    OdbFontHeader lowered;
    // The characters are listed out of order, 0 (code 48) before ! (code 33). The last code
    // follows the character listed last, not the highest, so 0 falls outside the range and has no
    // glyph.
    Odb_ParseFontText(lowered, "standard", "XSIZE 0.3\nCHAR 0\nECHAR\nCHAR !\nECHAR\n", nullptr);
    FontRec* outOfOrder = Odb_BuildStrokeFont(w, lowered);
    ASSERT_NE(outOfOrder, nullptr);
    EXPECT_EQ(outOfOrder->lastChar, '!');
    EXPECT_EQ(Font_GlyphOf(outOfOrder, '0'), nullptr);
    OdbFontHeader none;
    // A header without characters builds no font, but it still answers with the default stroke
    // width.
    EXPECT_EQ(Odb_BuildStrokeFont(w, none), nullptr);
    EXPECT_DOUBLE_EQ(none.StrokeWidth(), kOdbDefaultStrokeWidth);
}

} // namespace
