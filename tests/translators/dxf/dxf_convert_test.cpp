// Converting the drawing model into the design: each kind the reader makes, the shared rules
// (targets, layer inheritance, widths and apertures, dashes, the 10-unit tolerance) and the
// finishing pass. Drawings are read from text, in millimetres (500,000 units a millimetre).
#include "dxf_convert_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/msg_catalog.h"
#include "journal/undo_journal.h"
#include "model/aperture_base.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net_node.h"
#include "model/vertex.h"
#include "platform/ui/headless/ui_responder.h"
#include "support/test_paths.h"
#include "translators/dxf/dxf_convert.h"
#include "translators/dxf/dxf_read.h"

namespace {

using namespace dxftest;

TEST_F(DxfConvert, LineBecomesATwoPointLineDrawnWithARoundDcode)
{
    // Two lines of the same layer and no width of their own, so that the second can show whether
    // the D-code is reused.
    ASSERT_TRUE(read(drawing("0\nLINE\n8\nEDGE\n10\n0\n20\n0\n11\n2\n21\n1\n"
                             "0\nLINE\n8\nEDGE\n10\n0\n20\n0\n11\n0\n21\n3\n")));
    convert();
    const auto items = itemsOn(target("EDGE"));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(Item_GetKind(items[0]), kItemLine);
    EXPECT_EQ(points(items[0]->line.vertices), (std::vector<Pt> {{0, 0}, {2 * kMm, kMm}}));
    // No DXF width: the default line width (2 mil), as width -1 on a Round D-code of that size,
    // shared by the second line.
    EXPECT_EQ(items[0]->width, -1);
    // 2 mil is 0.0508 mm, and 0.0508 * 500,000 = 25400 units.
    EXPECT_EQ(apertureSize(items[0]->aperture), 25400);
    EXPECT_EQ(items[1]->aperture, items[0]->aperture);
    EXPECT_NE(items[0]->refLink, nullptr) << "entered in the layer's references";
}

TEST_F(DxfConvert, SolidIsOneClockwisePolygonOfWidthZero)
{
    // Corners in DXF order 1-2-4-3 make the square (0,0) (1,0) (0,1) (1,1).
    ASSERT_TRUE(read(drawing("0\nSOLID\n8\nPADS\n10\n0\n20\n0\n11\n1\n21\n0\n12\n0\n22\n1\n13\n1\n23\n1\n")));
    // Exploding line types is switched on to show that it does not cut up a filled solid.
    r_->explodeLinetypes = 1;
    convert();
    const auto items = itemsOn(target("PADS"));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(Item_GetKind(items[0]), kItemPolygon);
    EXPECT_EQ(items[0]->width, 0);
    const auto outline = points(items[0]->poly.outline);
    // Four corners and the closing point.
    ASSERT_EQ(outline.size(), 5u);
    EXPECT_EQ(outline.front(), outline.back());
    // This sum is twice the signed area, negative for a clockwise outline. Here it is -2 * 500,000
    // * 500,000; corners taken in the order 1-2-3-4 would cross over and give 0, which fails too.
    // The products exceed 32 bits, hence the doubles.
    double area2 = 0;
    for (size_t i = 0; i + 1 < outline.size(); ++i)
        area2 += double(outline[i].x) * outline[i + 1].y - double(outline[i + 1].x) * outline[i].y;
    EXPECT_LT(area2, 0) << "clockwise";
}

TEST_F(DxfConvert, CirclesAtMostTheThresholdFlashOthersAreCircleItems)
{
    // The threshold 1,905,000 is a diameter of 3.81 mm: radius 1.905 flashes, a unit more does not.
    struct Row {
        const char* radius;
        bool flash;
    };
    // Radius 1.905 mm is 952,500 units, a diameter of exactly 1,905,000, so the threshold itself
    // still flashes. 1.905002 mm is 952,501 units, the smallest radius above it.
    for (const Row& row : {Row {"1.905", true}, Row {"1.905002", false}, Row {"0.5", true}}) {
        SCOPED_TRACE(row.radius);
        ASSERT_TRUE(read(drawing(std::string("0\nCIRCLE\n8\nPADS\n10\n1\n20\n2\n40\n") + row.radius + "\n")));
        // The flashes and circles of earlier rows stay in the design, so each row is measured by
        // what it adds, and the new object is taken from the end of the list.
        const size_t before = nodesOn(target("PADS")).size(), itemsBefore = itemsOn(target("PADS")).size();
        convert();
        const auto nodes = nodesOn(target("PADS"));
        const auto items = itemsOn(target("PADS"));
        if (row.flash) {
            ASSERT_EQ(nodes.size(), before + 1);
            EXPECT_EQ(nodes.back()->x, kMm);
            EXPECT_EQ(nodes.back()->y, 2 * kMm);
            // The aperture's size is the diameter: radius 0.5 gives 500,000. Adding 0.5 rounds, as
            // the product may fall just short of a whole number.
            EXPECT_EQ(apertureSize(nodes.back()->aperture), static_cast<int32_t>(std::stod(row.radius) * 2 * kMm + 0.5));
        } else {
            ASSERT_EQ(items.size(), itemsBefore + 1);
            EXPECT_EQ(Item_GetKind(items.back()), kItemCircle);
            EXPECT_EQ(items.back()->circle.radius, 952501);
        }
    }
}

TEST_F(DxfConvert, ArcsBecomeArcItemsOrLinesWhenFlatterThanASector)
{
    struct Row {
        const char* groups;
        int kind; // 0 nothing
    };
    // The angles are in degrees at a radius of 5,000,000 units. The last row's arc is about 0.009
    // units long, so both ends round to the same point.
    const Row rows[] = {
        {"40\n10\n50\n0\n51\n90\n", kItemArc},   // a quarter circle of 10 mm
        {"40\n10\n50\n0\n51\n5\n", kItemLine},   // 5 degrees: below the sector angle of 10
        {"40\n10\n50\n0\n51\n0.0000001\n", 0},   // start and end on the same point
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.groups);
        ASSERT_TRUE(read(drawing(std::string("0\nARC\n8\nEDGE\n10\n0\n20\n0\n") + row.groups)));
        const size_t before = itemsOn(target("EDGE")).size();
        convert();
        const auto items = itemsOn(target("EDGE"));
        // Nothing may be added here, and the last item would be the previous row's, so the checks
        // below are skipped.
        if (!row.kind) {
            EXPECT_EQ(items.size(), before);
            continue;
        }
        ASSERT_EQ(items.size(), before + 1);
        EXPECT_EQ(Item_GetKind(items.back()), row.kind);
        // Round ends are required of the arc and also of the line that replaces a flat one.
        EXPECT_EQ(items.back()->fill & 0x80, 0x80) << "round ends";
        if (row.kind == kItemArc) {
            // From 0 to 90 degrees about the origin, the arc starts at (10 mm, 0) and ends at (0,
            // 10 mm).
            EXPECT_EQ(items.back()->arc.radius, 10 * kMm);
            EXPECT_EQ(items.back()->arc.sx, 10 * kMm);
            EXPECT_EQ(items.back()->arc.ey, 10 * kMm);
        }
    }
}

TEST_F(DxfConvert, TextsKeepTheirStringPlaceAndDefaultHeight)
{
    ASSERT_TRUE(read(drawing("0\nTEXT\n8\nSILK\n10\n1\n20\n2\n40\n2\n1\nR12\n"
                             "0\nTEXT\n8\nSILK\n10\n0\n20\n0\n40\n0\n1\nZERO\n"
                             "0\nTEXT\n8\nSILK\n10\n0\n20\n0\n40\n1\n1\n   \n")));
    // The options are set after reading and before converting, so they replace whatever the reader
    // chose.
    r_->textSize = 3.0;
    r_->defaultTextLineWidth = 30000; // texts are stroked with their own width, lines with theirs
    convert();
    const auto items = itemsOn(target("SILK"));
    ASSERT_EQ(items.size(), 2u) << "a blank text makes nothing";
    EXPECT_STREQ(items[0]->text.string, "R12");
    EXPECT_EQ(items[0]->text.sx, kMm);
    EXPECT_EQ(items[0]->text.sy, 2 * kMm);
    ASSERT_NE(items[0]->text.style, nullptr);
    ASSERT_NE(items[1]->text.style, nullptr);
    // Height 0 takes the drawing's text size: 3 mm against 2 mm, in the same ratio.
    EXPECT_NEAR(double(items[1]->text.style->height) / items[0]->text.style->height, 1.5, 1e-5);
    EXPECT_EQ(items[0]->width, -1);
    // 30000 and not 25400 shows that the stroke came from the text setting, not from the line
    // default.
    EXPECT_EQ(apertureSize(items[0]->aperture), 30000);
}

TEST_F(DxfConvert, LongTextWithoutBreaksIsCutWithOneWarning)
{
    const std::string text(600, 'A');
    ASSERT_TRUE(read(drawing("0\nTEXT\n8\nSILK\n10\n0\n20\n10\n40\n1\n1\n" + text + "\n0\nTEXT\n8\nSILK\n10\n0\n20\n0\n40\n1\n1\n" +
                             text + "\n")));
    // Boxes shown so far are dropped, so that the count below holds the conversion's own warnings
    // only.
    UiResponder_Clear();
    convert();
    const auto items = itemsOn(target("SILK"));
    // Each text of 600 characters becomes a piece of 510 and a piece of 90. Two texts are cut, so
    // a warning for each text would show up as a second box.
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(std::string(items[0]->text.string).size(), 510u);
    EXPECT_EQ(std::string(items[1]->text.string).size(), 90u);
    EXPECT_LT(items[1]->text.sy, items[0]->text.sy) << "the rest goes a line below";
    EXPECT_EQ(UiResponder_Boxes().size(), 1u) << "one warning per conversion";
}

TEST_F(DxfConvert, DashedLineTypesCutLinesOnlyWhenExploded)
{
    // DASH: 1 mm dash, 1 mm gap; DOT: a dot and a 1 mm gap.
    const std::string tables = "0\nTABLE\n2\nLTYPE\n0\nLTYPE\n2\nDASH\n73\n2\n40\n2\n49\n1\n49\n-1\n"
                               "0\nLTYPE\n2\nDOT\n73\n2\n40\n1\n49\n0\n49\n-1\n0\nENDTAB\n";
    // The line is 4 mm long. Unexploded it stays whole. DASH leaves the pieces 0 to 1 and 2 to 3
    // mm, the first of them 1 mm long. DOT puts dots at 0, 1, 2, 3 and 4 mm, each a line one unit
    // long, so that even a dot has two distinct points.
    struct Row {
        const char* linetype;
        int explode;
        size_t lines;
        int32_t firstLength; // units along x of the first piece
    };
    for (const Row& row : {Row {"DASH", 0, 1, 4 * kMm}, Row {"DASH", 1, 2, kMm}, Row {"DOT", 1, 5, 1}}) {
        SCOPED_TRACE(std::string(row.linetype) + (row.explode ? " exploded" : " solid"));
        ASSERT_TRUE(read(drawing(std::string("0\nLINE\n8\nEDGE\n6\n") + row.linetype + "\n10\n0\n20\n0\n11\n4\n21\n0\n",
                                 tables)));
        r_->explodeLinetypes = row.explode;
        const size_t before = itemsOn(target("EDGE")).size();
        convert();
        const auto items = itemsOn(target("EDGE"));
        ASSERT_EQ(items.size() - before, row.lines);
        // The pieces are appended in the order they are cut, so the item at the old count is the
        // first piece of this row.
        const auto first = points(items[before]->line.vertices);
        ASSERT_EQ(first.size(), 2u);
        EXPECT_EQ(first[1].x - first[0].x, row.firstLength);
    }
}

TEST_F(DxfConvert, ZeroWidthLinesKeepNoAperture)
{
    ASSERT_TRUE(read(drawing("0\nLINE\n8\nEDGE\n10\n0\n20\n0\n11\n1\n21\n0\n")));
    // With the default width at 0 the line gets a real width of 0 and no D-code. This differs from
    // width -1, which takes its width from the D-code.
    r_->defaultLineWidth = 0;
    convert();
    const auto items = itemsOn(target("EDGE"));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->width, 0);
    EXPECT_EQ(items[0]->aperture, -1);
}

TEST_F(DxfConvert, DashedCircleIsDrawnAsArcsAlongItsPattern)
{
    const std::string tables = "0\nTABLE\n2\nLTYPE\n0\nLTYPE\n2\nDASH\n73\n2\n40\n2\n49\n1\n49\n-1\n0\nENDTAB\n";
    ASSERT_TRUE(read(drawing("0\nCIRCLE\n8\nEDGE\n6\nDASH\n10\n0\n20\n0\n40\n10\n", tables)));
    r_->explodeLinetypes = 1;
    convert();
    const auto items = itemsOn(target("EDGE"));
    // 20 pi mm of circle at 2 mm a period: 31 dashes and a piece of one.
    ASSERT_GE(items.size(), 30u);
    // The check rules out whole circles only, so a piece may be an arc or a line.
    for (const Item* it : items)
        EXPECT_NE(Item_GetKind(it), kItemCircle);
}

TEST_F(DxfConvert, LongTurnedTextGoesOnToTheNextLineAcross)
{
    const std::string text(600, 'A');
    ASSERT_TRUE(read(drawing("0\nTEXT\n8\nSILK\n10\n0\n20\n0\n40\n1\n50\n90\n1\n" + text + "\n")));
    convert();
    const auto items = itemsOn(target("SILK"));
    ASSERT_EQ(items.size(), 2u);
    // Turned by 90 degrees the lines run upwards: the next one lies to the right.
    EXPECT_GT(items[1]->text.sx, items[0]->text.sx);
    EXPECT_EQ(items[1]->text.sy, items[0]->text.sy);
}

TEST_F(DxfConvert, LayerMappedToThreeTargetsGivesThreeItems)
{
    ASSERT_TRUE(read(drawing("0\nLINE\n8\nEDGE\n10\n0\n20\n0\n11\n1\n21\n0\n")));
    DxfLayer* edge = Dxf_FindLayer(r_.get(), "EDGE");
    // The single target set by the fixture is replaced by three, so the one line must be made once
    // for each of them.
    edge->targets = {Layer_GetOrCreate(f_.w->layers, 50), Layer_GetOrCreate(f_.w->layers, 51),
                     Layer_GetOrCreate(f_.w->layers, 52)};
    convert();
    for (Layer* l : edge->targets)
        EXPECT_EQ(itemsOn(l).size(), 1u) << l->number;
    // The same drawing is converted a second time, now with nowhere to go.
    edge->targets.clear();
    // The whole design is counted because, without targets, there is no particular layer in which
    // a stray item would turn up.
    const size_t all = [&] { size_t n = 0; for (Item* it = Item_First(Dsn_Items(f_.w)); it; it = it->next) ++n; return n; }();
    convert();
    size_t after = 0;
    for (Item* it = Item_First(Dsn_Items(f_.w)); it; it = it->next)
        ++after;
    EXPECT_EQ(after, all) << "a layer without targets makes nothing";
}

TEST(DxfConvertRules, PointsWithinTenUnitsAreDropped)
{
    SList* list = Node_NewList();
    EXPECT_EQ(Dxf_AddPoint(list, 0, 0, 1), 0);
    EXPECT_EQ(Dxf_AddPoint(list, 8, 3, 1), 1);
    // A result of 1 means dropped, 0 added. The point (10, 10) is about 14 units away from (0, 0)
    // but is dropped, so the limit holds for x and y separately and includes 10.
    EXPECT_EQ(Dxf_AddPoint(list, 10, 10, 1), 1);
    EXPECT_EQ(Dxf_AddPoint(list, 11, 0, 1), 0);
    // This point is only one unit from (11, 0), yet it is added because the last argument turns
    // the check off.
    EXPECT_EQ(Dxf_AddPoint(list, 12, 0, 0), 0) << "unchecked";
    // The points kept are (0, 0), (11, 0) and (12, 0).
    EXPECT_EQ(list->count, 3);
    Vtx_FreeList(list, 1);
}

TEST(DxfConvertRules, LayerZeroInsideABlockTakesTheInsertsLayer)
{
    auto r = Dxf_NewReader(nullptr, "");
    DxfLayer* zero = Dxf_FindOrAddLayer(r.get(), "0");
    DxfLayer* edge = Dxf_FindOrAddLayer(r.get(), "EDGE");
    DxfLayer* copper = Dxf_FindOrAddLayer(r.get(), "COPPER");
    // Layer 0 is recognised through this pointer, so it has to be set before any layer is
    // resolved.
    r->layer0 = zero;
    DxfObject insert, onZero, onCopper, bare;
    Dxf_ObjectInit(&insert, kDxfInsert, 0, 0, nullptr, edge, nullptr);
    Dxf_ObjectInit(&onZero, kDxfPointList, 0, 0, nullptr, zero, nullptr);
    Dxf_ObjectInit(&onCopper, kDxfPointList, 0, 0, nullptr, copper, nullptr);
    Dxf_ObjectInit(&bare, kDxfPointList, 0, 0, nullptr, nullptr, nullptr);
    EXPECT_EQ(Dxf_EffectiveLayer(r.get(), &onZero, &insert), edge);
    EXPECT_EQ(Dxf_EffectiveLayer(r.get(), &onCopper, &insert), copper);
    // An object without a layer is treated like one on layer 0: inside an insert it takes the
    // insert's layer.
    EXPECT_EQ(Dxf_EffectiveLayer(r.get(), &bare, &insert), edge);
    EXPECT_EQ(Dxf_EffectiveLayer(r.get(), &bare, nullptr), zero) << "no layer at all: layer 0";
    // The insert is moved to layer 0 last, since the checks above need it on EDGE.
    insert.layer = zero;
    EXPECT_EQ(Dxf_EffectiveLayer(r.get(), &onZero, &insert), zero) << "an insert on 0 passes nothing on";
}

TEST(DxfConvertRules, ByBlockLinetypeIsTheInsertsWhenExploded)
{
    auto r = Dxf_NewReader(nullptr, "");
    DxfLtype* byBlock = Dxf_AddLtype(r.get(), "BYBLOCK");
    DxfLtype* dashed = Dxf_AddLtype(r.get(), "DASHED");
    dashed->elements = {1.0, -1.0};
    // The count is kept apart from the element list, so both have to be set and agree.
    dashed->elementCount = 2;
    // The reader holds the by-block line type as a pointer, and the line below carries the same
    // one, which is how it asks for the insert's pattern.
    r->byBlock = byBlock;
    DxfObject insert, line;
    Dxf_ObjectInit(&insert, kDxfInsert, 0, 0, dashed, nullptr, nullptr);
    Dxf_ObjectInit(&line, kDxfPointList, 0, 0, byBlock, nullptr, nullptr);
    r->explodeLinetypes = 1;
    EXPECT_EQ(Dxf_ActiveLinetype(r.get(), &line, &insert), dashed);
    // Only the switch changes between the two calls. When it is off there is no active pattern,
    // and the line is drawn solid.
    r->explodeLinetypes = 0;
    EXPECT_EQ(Dxf_ActiveLinetype(r.get(), &line, &insert), nullptr);
}

} // namespace
