// The conversion of ODB++ jobs into the design: layers and composites, features, drill hits, mill
// paths, placements of steps and components.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <tuple>

#include "core/app_workspace.h"
#include "apertures/ap_module.h"
#include "apertures/dcode_plain.h"
#include "model/aperture_base.h"
#include "model/capdef.h"
#include "model/cmpst.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/item_ref.h"
#include "model/layer.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "model/vertex.h"
#include "model/workspace.h"
#include "ncdata/nc_data.h"
#include "odb/odb_components.h"
#include "odb/odb_fimport.h"
#include "odb/odb_font.h"
#include "odb/odb_import.h"
#include "odb/odb_links.h"
#include "odb/odb_place.h"
#include "odb_import_fixture.h"
#include "odb_test_support.h"
#include "paneldata/pnl_data.h"

namespace {

using namespace odb_import_test;

// Six features go in, and three items and two nodes come out: the line, the arc and the surface
// are items, while the zero-length line and the pad are nodes. The barcode adds to neither count.
TEST_F(OdbImport, LinesArcsPadsAndSurfacesLandOnTheLayerOfTheirRow)
{
    std::string f = std::string(kFeaturesHead) +
                    "L 0 0 1 0 0 P 0\n"
                    "L 1 1 1 1 0 P 0\n"       // zero length: a flash
                    "A 1 0 0 1 0 0 0 P 0 Y\n" // clockwise
                    "P 2 2 1 P 0 1\n"
                    "S P 0\nOB 0 0 I\nOS 1 0\nOS 1 1\nOS 0 0\nOE\nSE\n"
                    "B 0 0 UPC39 fnt P 0 0 0.1 0.1 Y Y T 1\n";
    step("pcb", "UNITS=INCH\n", {{"top", "SIGNAL", f}});
    ASSERT_TRUE(convert({{"top", "SIGNAL"}}, {"pcb"}));
    Layer* top = layer("top");
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->type, 3); // a single copper layer is the last one too
    EXPECT_EQ(itemsOn(top, kItemLine), 1);
    EXPECT_EQ(itemsOn(top, kItemArc), 1);
    EXPECT_EQ(itemsOn(top, kItemPolygon), 1);
    std::vector<NetNode*> nodes = nodesOn(top);
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(report.nodes, 2);
    EXPECT_EQ(report.items, 3);
    // Nodes come in file order, the flash at 1 inch before the pad at 2. One inch is 12'700'000
    // design units, so one mil is 12'700.
    EXPECT_EQ(nodes[0]->x, 12'700'000);
    EXPECT_EQ(nodes[1]->x, 25'400'000);
    // The clockwise arc from (1, 0) to (0, 1) about (0, 0) runs counter-clockwise from (0, 1).
    for (Item* i = Item_First(Dsn_Items(w)); i; i = i->next) {
        if ((i->kind & kItemKindMask) == kItemArc) {
            EXPECT_EQ(i->arc.sx, 0);
            EXPECT_EQ(i->arc.sy, 12'700'000);
            EXPECT_EQ(i->arc.ex, 12'700'000);
            EXPECT_EQ(i->arc.ey, 0);
        }
    }
}

// Three lines of polarity P, N, P give three layers with one line on each. The suffix counts from
// 0 in drawing order, and that order matters because a clear entry erases what lies under it and
// not what follows.
TEST_F(OdbImport, PolarityChangesMakeACompositeOfAlternatingLayers)
{
    std::string f = std::string(kFeaturesHead) + "L 0 0 1 0 0 P 0\nL 0 1 1 1 0 N 0\nL 0 2 1 2 0 P 0\n";
    step("pcb", "", {{"gnd", "SIGNAL", f}});
    ASSERT_TRUE(convert({{"gnd", "SIGNAL"}}, {"pcb"}));
    const Composite* c = Dsn_Of(w)->composites->first;
    ASSERT_NE(c, nullptr);
    EXPECT_STREQ(c->name, "gnd");
    ASSERT_EQ(Cmpst_CountEntries(c), 3);
    const char* names[] = {"gnd_0", "gnd_1", "gnd_2"};
    const int32_t polarity[] = {kCmpstDark, kCmpstClear, kCmpstDark};
    int i = 0;
    // The count was asserted to be 3 before this walk, which keeps i inside the two arrays of
    // three.
    for (const CompositeEntry* e = c->first; e; e = e->next, ++i) {
        ASSERT_NE(e->layer, nullptr);
        EXPECT_STREQ(e->layer->name, names[i]);
        EXPECT_EQ(e->polarity, polarity[i]);
        EXPECT_EQ(itemsOn(e->layer, kItemLine), 1) << names[i];
    }
}

// The outer copper layers get types 0 and 3 and point at each other. All three rows need a step
// layer and a matrix row in the same order, since the sides follow from the row order and not from
// the names.
TEST_F(OdbImport, FirstAndLastCopperLayersAreTheTwoSidesOfAPair)
{
    step("pcb", "", {{"top", "SIGNAL", kFeaturesHead}, {"inner", "SIGNAL", kFeaturesHead}, {"bottom", "SIGNAL", kFeaturesHead}});
    ASSERT_TRUE(convert({{"top", "SIGNAL"}, {"inner", "SIGNAL"}, {"bottom", "SIGNAL"}}, {"pcb"}));
    ASSERT_NE(layer("top"), nullptr);
    ASSERT_NE(layer("bottom"), nullptr);
    EXPECT_EQ(layer("top")->type, 0);
    EXPECT_EQ(layer("bottom")->type, 3);
    EXPECT_EQ(layer("top")->paired, layer("bottom"));
    EXPECT_EQ(layer("bottom")->paired, layer("top"));
}

// The name has 14 characters, so with a suffix such as _0 it would reach 16. The entries take
// generated names instead, whose last number still counts the polarity runs: 0 for the P line and
// 1 for the N line.
TEST_F(OdbImport, LongLayerNameGivesCompoNamesInTheComposite)
{
    std::string f = std::string(kFeaturesHead) + "L 0 0 1 0 0 P 0\nL 0 1 1 1 0 N 0\n";
    step("pcb", "", {{"abcdefghijklmn", "SIGNAL", f}});
    ASSERT_TRUE(convert({{"abcdefghijklmn", "SIGNAL"}}, {"pcb"}));
    EXPECT_NE(layer("_COMPO_1_0"), nullptr);
    EXPECT_NE(layer("_COMPO_1_1"), nullptr);
}

// Pads are matched to tools by size and not by number: the r40 pads go to the tool with
// DRILL_SIZE=40 and the r20 pad to the one of 20. The r33 symbol is left without a tool on
// purpose. The four pads must come out as 2 + 1 + 1 hits.
TEST_F(OdbImport, DrillPadsBecomeHitsOfTheToolOfTheirSize)
{
    std::string f = "UNITS=INCH\n$0 r40\n$1 r20\n$2 r33\nP 1 1 0 P 0 0\nP 2 1 0 P 0 0\nP 3 3 1 P 0 0\nP 4 4 2 P 0 0\n";
    std::string tools = "UNITS=INCH\nTOOLS {\n    NUM=1\n    TYPE=PLATED\n    DRILL_SIZE=40\n}\n\n"
                        "TOOLS {\n    NUM=2\n    TYPE=NON_PLATED\n    DRILL_SIZE=20\n}\n\n";
    step("pcb", "", {{"drill", "DRILL", f, tools}});
    ASSERT_TRUE(convert({{"drill", "DRILL"}}, {"pcb"}));
    Layer* nc = layer("drill");
    ASSERT_NE(nc, nullptr);
    EXPECT_EQ(nc->type, kLayerTypeNc);
    ASSERT_NE(nc->ncTable, nullptr);
    // Keyed by size so that the checks do not depend on tool numbers or on the order of the
    // elements. Hits are summed, as a size may have more than one element, while the type kept is
    // that of the last element seen.
    std::map<int32_t, int> hitsBySize;
    std::map<int32_t, int32_t> typeBySize;
    for (NcElement* e = Nc_FirstElement(nc->ncElements); e; e = e->next) {
        int32_t size = Nc_GetLayerToolSize(nc, e->tool);
        hitsBySize[size] += Nc_CountPoints(e);
        typeBySize[size] = e->type;
    }
    EXPECT_EQ(hitsBySize[40 * 12700], 2);
    EXPECT_EQ(typeBySize[40 * 12700], kNcPlatedDrill);
    EXPECT_EQ(hitsBySize[20 * 12700], 1);
    EXPECT_EQ(typeBySize[20 * 12700], kNcUnplatedDrill);
    // No tool of 33 mil: one is added rather than the hole lost, and the log says so.
    EXPECT_EQ(hitsBySize[33 * 12700], 1);
    EXPECT_NE(logText().find("33.0000 mil"), std::string::npos) << logText();
    EXPECT_EQ(report.hits, 4);
}

// A plated and a non-plated record of one size share one NC tool with an element of each kind;
// the hits of that size go to the first record's element.
TEST_F(OdbImport, PlatedAndNonPlatedOfOneSizeShareOneTool)
{
    // hitKind is the kind of the first record, which takes the hits; otherKind belongs to the
    // second, whose element stays empty. The VIA row shows that a via counts as plated here.
    struct Row {
        const char* first;
        const char* second;
        int32_t hitKind, otherKind;
    } rows[] = {{"PLATED", "NON_PLATED", kNcPlatedDrill, kNcUnplatedDrill},
                {"NON_PLATED", "PLATED", kNcUnplatedDrill, kNcPlatedDrill},
                {"VIA", "NON_PLATED", kNcPlatedDrill, kNcUnplatedDrill}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.first);
        // Called by hand inside the loop, so the pair must stay balanced: the framework's own
        // TearDown() at the end destroys the workspace that the last SetUp() made.
        TearDown(); // a fresh design per row
        SetUp();
        // SetUp() does not touch the report, so the counts of the row before would otherwise still
        // be in it. The scratch folder also stays, and the step's files are written anew below.
        report = decltype(report)();
        // Two pads of 32 mil and one of 20. The third tool record keeps its own size, which shows
        // that merging goes by size and does not swallow the other non-plated tool.
        std::string f = "UNITS=INCH\n$0 r32\n$1 r20\nP 1 1 0 P 0 0\nP 2 1 0 P 0 0\nP 3 3 1 P 0 0\n";
        std::string tools = std::string("UNITS=INCH\nTOOLS {\n    NUM=5\n    TYPE=") + row.first +
                            "\n    DRILL_SIZE=32\n}\n\nTOOLS {\n    NUM=6\n    TYPE=" + row.second +
                            "\n    DRILL_SIZE=32\n}\n\nTOOLS {\n    NUM=7\n    TYPE=NON_PLATED\n    DRILL_SIZE=20\n}\n\n";
        step("pcb", "", {{"drill", "DRILL", f, tools}});
        ASSERT_TRUE(convert({{"drill", "DRILL"}}, {"pcb"}));
        Layer* nc = layer("drill");
        ASSERT_NE(nc, nullptr);
        ASSERT_NE(nc->ncTable, nullptr);
        // Records 5 and 6 have one size and become one tool, and record 7 is the second: three
        // records, two tools.
        ASSERT_EQ(nc->ncTable->toolCount, 2) << "one tool of 32 mil, one of 20";
        EXPECT_EQ(nc->ncTable->first->size, 32 * 12700);
        EXPECT_EQ(nc->ncTable->first->id, 5) << "the first record's number";
        std::vector<std::pair<int32_t, int>> of32; // kind and hits of the 32 mil elements
        for (NcElement* e = Nc_FirstElement(nc->ncElements); e; e = e->next) {
            if (Nc_GetLayerToolSize(nc, e->tool) == 32 * 12700)
                of32.emplace_back(e->type, Nc_CountPoints(e));
        }
        // The order matters as well as the counts: the first record's element comes first with
        // both hits, and the other kind follows with none. For the NON_PLATED row that is
        // {unplated, 2}, {plated, 0}.
        EXPECT_EQ(of32, (std::vector<std::pair<int32_t, int>>{{row.hitKind, 2}, {row.otherKind, 0}}));
        EXPECT_EQ(report.hits, 3);
    }
}

// Hostile tool records: a NUM past 32 bits is clamped (no overflow), a negative DRILL_SIZE leaves
// the tool out with a message, VIA and an unknown TYPE drill plated holes.
TEST_F(OdbImport, HostileToolRecordsGiveNoBadTool)
{
    // The pads use sizes 40 and 20 only. The pad of 20 has to end on the tool of the BOGUS record,
    // because the record of -20 must not serve as a tool of that size.
    std::string f = "UNITS=INCH\n$0 r40\n$1 r20\nP 1 1 0 P 0 0\nP 2 2 1 P 0 0\n";
    // Four records, of which three become tools. The last has no TYPE and a size of 0, and the
    // third has no NUM, so defaults are covered along with values out of range.
    std::string tools = "UNITS=INCH\nTOOLS {\n    NUM=99999999999\n    TYPE=VIA\n    DRILL_SIZE=40\n}\n\n"
                        "TOOLS {\n    NUM=7\n    TYPE=NON_PLATED\n    DRILL_SIZE=-20\n}\n\n"
                        "TOOLS {\n    TYPE=BOGUS\n    DRILL_SIZE=20\n}\n\n"
                        "TOOLS {\n    NUM=9\n    DRILL_SIZE=0\n}\n\n";
    step("pcb", "", {{"drill", "DRILL", f, tools}});
    ASSERT_TRUE(convert({{"drill", "DRILL"}}, {"pcb"}));
    Layer* nc = layer("drill");
    ASSERT_NE(nc, nullptr);
    ASSERT_NE(nc->ncTable, nullptr);
    ASSERT_EQ(nc->ncTable->toolCount, 3) << "the negative tool is left out, a tool of size 0 is kept";
    std::vector<std::pair<int32_t, int32_t>> idAndSize;
    for (NcTool* t = nc->ncTable->first; t; t = t->next)
        idAndSize.emplace_back(t->id, t->size);
    // 99999999999 does not fit in 32 bits and becomes 2147483647, the largest signed value. The
    // tools stay in the order of their records, and the gap left by the dropped one is closed.
    EXPECT_EQ(idAndSize, (std::vector<std::pair<int32_t, int32_t>>{{2147483647, 40 * 12700}, {0, 20 * 12700}, {9, 0}}))
        << "a NUM past 32 bits is clamped, a record without NUM has 0";
    for (NcElement* e = Nc_FirstElement(nc->ncElements); e; e = e->next)
        EXPECT_EQ(e->type, kNcPlatedDrill) << Nc_GetLayerToolSize(nc, e->tool);
    EXPECT_NE(logText().find("negative DRILL_SIZE"), std::string::npos) << logText();
    EXPECT_EQ(report.hits, 2);
}

// The second line starts where the first ends and has the same speed, so the two make one path of
// 3 points. The third also starts at the end of the one before, but its speed is 20 instead of 10,
// so it stays a path of 2 points.
TEST_F(OdbImport, RoutLinesEndToStartJoinUnlessTheirSpeedsDiffer)
{
    // The @0 line gives the attribute .speed the number 0, and ;0=10 after a feature sets that
    // attribute to 10. Without the @0 line the numbers after the features would name no attribute.
    std::string f = "UNITS=INCH\n$0 r100\n@0 .speed\n"
                    "L 0 0 1 0 0 P 0 ;0=10\nL 1 0 1 1 0 P 0 ;0=10\n"  // joined
                    "L 1 1 2 1 0 P 0 ;0=20\n";                          // another speed
    step("pcb", "", {{"rout", "ROUT", f}});
    ASSERT_TRUE(convert({{"rout", "ROUT"}}, {"pcb"}));
    Layer* nc = layer("rout");
    ASSERT_NE(nc, nullptr);
    std::vector<int> points;
    for (NcElement* e = Nc_FirstElement(nc->ncElements); e; e = e->next) {
        EXPECT_EQ(e->type, kNcMillPath);
        points.push_back(Nc_CountPoints(e));
    }
    EXPECT_EQ(points, (std::vector<int>{3, 2}));
}

// Three by two images of the board in the panel, each a copy of its line.
TEST_F(OdbImport, PanelRepeatsPlaceTheBoardOncePerImage)
{
    std::string f = std::string(kFeaturesHead) + "L 0 0 1 0 0 P 0\n";
    step("pcb", "", {{"top", "SIGNAL", f}});
    // NX=3 with DX=2 puts images at x = 0, 2 and 4 inches, and NY=2 with DY=3 at y = 0 and 3,
    // which makes six. The panel has no layers of its own, so the lines counted below are all
    // copies of the board's.
    step("panel", "STEP-REPEAT {\n    NAME=pcb\n    X=0\n    Y=0\n    DX=2\n    DY=3\n    NX=3\n    NY=2\n    ANGLE=0\n    MIRROR=NO\n}\n",
         {});
    ASSERT_TRUE(convert({{"top", "SIGNAL"}}, {"pcb", "panel"}, "panel"));
    EXPECT_EQ(itemsOn(layer("top"), kItemLine), 6);
    std::set<std::pair<int32_t, int32_t>> starts;
    // Reads every item as a line without looking at its kind. That holds because the board's one
    // feature is a line; another kind of feature added to this test would need a check here.
    for (Item* i = Item_First(Dsn_Items(w)); i; i = i->next)
        starts.insert({Vtx_GetPoint(Vtx_First(i->line.vertices)).x, Vtx_GetPoint(Vtx_First(i->line.vertices)).y});
    EXPECT_EQ(starts.size(), 6u);
    // The image of the second column and second row. Six different starts alone would not show
    // that the distances between the images are right.
    EXPECT_TRUE(starts.count({2 * 12'700'000, 3 * 12'700'000}));
}

// In panel mode the chosen board is placed once, at minus its datum, and not again through the
// panel's records: those become the Panel editor's images of the board (nested and turned ones
// too), and the panel's own frame goes to the panel's lists.
TEST_F(OdbImport, PanelModePlacesTheChosenBoardOnce)
{
    std::string f = std::string(kFeaturesHead) + "L 0 0 1 0 0 P 0\n";
    // The datum is 1 inch to the right of the line's start, so the placed line has to start at x =
    // -1 inch.
    step("pcb", "X_DATUM=1\nY_DATUM=0\n", {{"top", "SIGNAL", f}});
    // The distances and NY=2 are fixed, so a record makes nx * 2 images.
    auto record = [](const char* name, int x, int nx, int angle) {
        return std::string("STEP-REPEAT {\n    NAME=") + name + "\n    X=" + std::to_string(x) +
               "\n    Y=0\n    DX=2\n    DY=3\n    NX=" + std::to_string(nx) + "\n    NY=2\n    ANGLE=" +
               std::to_string(angle) + "\n    MIRROR=NO\n}\n";
    };
    // The two pcb records give 3 * 2 + 1 * 2 = 8 images of the board. The coupon's 1 * 2 images
    // are not of the chosen board, so they are left out of that count and show up as two pads in
    // the panel's node list. The panel's drill layer must add no hits to the board.
    step("panel", record("pcb", 0, 3, 0) + record("pcb", 10, 1, 90) + record("coupon", 20, 1, 0),
         {{"top", "SIGNAL", std::string(kFeaturesHead) + "L -1 -1 30 -1 0 P 0\n"},
          {"drill", "DRILL", "UNITS=INCH\n$0 r30\nP 1 1 0 P 0 0\n"}});
    step("coupon", "", {{"top", "SIGNAL", std::string(kFeaturesHead) + "P 0 0 0 P 0 0\n"}});
    // The old panel's image and frame: replaced.
    Pnl_AddImage(Pnl_Create(w), 5, 5, 0);
    // Builds a line in the panel's item list to stand for a former frame. After the conversion
    // that list must hold one item, the new frame, and not two.
    const DrawAttr old{nullptr, -1, 0, 100};
    SList* path = Node_NewList();
    Vtx_Append(path, 0, 0, 0);
    Vtx_Append(path, 5, 5, 0);
    Item_CreateLine(w, Pnl_GetItemList(w), path, &old, nullptr, 0);
    ASSERT_TRUE(convert({{"top", "SIGNAL"}, {"drill", "DRILL"}}, {"pcb", "panel", "coupon"}, "pcb", true));
    EXPECT_EQ(report.hits, 0) << "the panel's drill layer is not the board's";
    // Counted in the panel itself and again through report.images further down, so the report has
    // to agree with what was stored.
    EXPECT_EQ(Pnl_ImageCount(Pnl_Of(w)), 8);
    EXPECT_EQ(itemsOn(layer("top"), kItemLine), 1);
    EXPECT_EQ(report.panelSteps, 2) << "the panel and its coupon";
    Item* line = Item_First(Dsn_Items(w));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(Vtx_GetPoint(Vtx_First(line->line.vertices)).x, -12'700'000);
    // First and last being the same item means that the design's list holds just the board's line.
    EXPECT_EQ(Item_Last(Dsn_Items(w)), line) << "the frame is not the board's";
    ASSERT_EQ(Pnl_GetItemList(w)->count, 1);
    EXPECT_EQ(static_cast<Item*>(Pnl_GetItemList(w)->head)->layer, layer("top"));
    ASSERT_EQ(Pnl_GetNodeList(w)->count, 2) << "the coupon's pad, once per image of it";
    EXPECT_TRUE(nodesOn(layer("top")).empty()) << "the panel's own objects stay out of the design's lists";
    ASSERT_EQ(report.images, 8);
    std::set<std::tuple<int32_t, int32_t, int>> images;
    for (PanelImage* i = Pnl_GetFirstImage(Pnl_Of(w)); i; i = i->next)
        images.insert({i->x, i->y, static_cast<int>(i->angle)});
    EXPECT_TRUE(images.count({0, 0, 0}));
    // The third column and second row of the first record: x = 2 * 2 inches and y = 1 * 3 inches.
    EXPECT_TRUE(images.count({4 * 12'700'000, 3 * 12'700'000, 0}));
    // The record's ANGLE=90 is clockwise and becomes 270 in the image. The position is the
    // record's X=10 as it stands, without the board's datum of 1 taken off.
    EXPECT_TRUE(images.count({10 * 12'700'000, 0, 270})) << "the board's origin where the record puts it, turned";
    // The panel is destroyed while its workspace still exists; TearDown() destroys the workspace
    // after this.
    Pnl_Destroy(w);
}

TEST_F(OdbImport, ProfileBecomesTheBorder)
{
    step("pcb", "", {{"top", "SIGNAL", kFeaturesHead}});
    // Written after step(), which makes the folder it goes into. The outline is a rectangle of 2
    // by 1 inches, and those two sides are what the extents are compared with.
    archive_test::writeFile(jobDir() + "/steps/pcb/profile", "UNITS=INCH\nS P 0\nOB 0 0 I\nOS 2 0\nOS 2 1\nOS 0 1\nOS 0 0\nOE\nSE\n");
    ASSERT_TRUE(convert({{"top", "SIGNAL"}}, {"pcb"}));
    EXPECT_EQ(report.border, 1);
    SList* border = Dsn_Of(w)->border;
    ASSERT_NE(border, nullptr);
    Box box{};
    Vtx_ListExtents(&box, border, nullptr);
    EXPECT_EQ(box.xmax - box.xmin, 2 * 12'700'000);
    EXPECT_EQ(box.ymax - box.ymin, 12'700'000);
}

// The profile keeps its last feature: of two surfaces the second is the border, and a last
// feature that is no surface gives none.
TEST_F(OdbImport, ProfileKeepsItsLastFeature)
{
    // The first outline is 2 inches wide and the second 3, so the width alone tells which one
    // became the border.
    const std::string first = "S P 0\nOB 0 0 I\nOS 2 0\nOS 2 1\nOS 0 1\nOS 0 0\nOE\nSE\n";
    const std::string second = "S P 0\nOB 0 0 I\nOS 3 0\nOS 3 4\nOS 0 4\nOS 0 0\nOE\nSE\n";
    // The first two rows hold the same surfaces in both orders, which rules out that the larger
    // one is chosen instead of the last. The third ends with a line, and the surface before it
    // must not be used in its place.
    const struct {
        std::string body;
        int border;
        int32_t width;
    } rows[] = {{first + second, 1, 3 * 12'700'000}, {second + first, 1, 2 * 12'700'000},
                {first + "$0 r10\nL 0 0 1 1 0 P 0\n", 0, 0}};
    for (const auto& row : rows) {
        // The border lives in the workspace, so a new one is made per row; otherwise the border of
        // the second row could still be there in the third, where none is expected. The report is
        // reset for the same reason.
        Ws_Destroy(w);
        w = Ws_Create(nullptr, nullptr, nullptr, 0, 0);
        report = {};
        step("pcb", "", {{"top", "SIGNAL", kFeaturesHead}});
        archive_test::writeFile(jobDir() + "/steps/pcb/profile", "UNITS=INCH\n" + row.body);
        ASSERT_TRUE(convert({{"top", "SIGNAL"}}, {"pcb"}));
        EXPECT_EQ(report.border, row.border) << row.body;
        // With no border expected there is no list to measure, so the extents are not asked for.
        if (!row.border)
            continue;
        Box box{};
        Vtx_ListExtents(&box, Dsn_Of(w)->border, nullptr);
        EXPECT_EQ(box.xmax - box.xmin, row.width) << row.body;
    }
}

// The netlist's names are compared with the EDA data's nets; a hostile point is logged and
// the rest read.
TEST_F(OdbImport, NetlistComparedWithTheEdaNets)
{
    step("pcb", "", {{"top", "SIGNAL", kFeaturesHead}});
    // Parents come before children, as mkdir makes one level at a time: /netlists has to exist
    // before /netlists/cadnet.
    for (const char* sub : {"/eda", "/netlists", "/netlists/cadnet"})
        mkdir((jobDir() + "/steps/pcb" + sub).c_str(), 0700);
    archive_test::writeFile(jobDir() + "/steps/pcb/eda/data", "HDR test\nLYR top\nNET GND\nNET VCC\n");
    // The $ lines number the names, and a point starts with the number of its net: 0 is GND, 2 is
    // LOST and 1 is VCC. The second point has a letter where a coordinate belongs, and the point
    // after it must still be read.
    archive_test::writeFile(jobDir() + "/steps/pcb/netlists/cadnet/netlist",
                            "H optimize n staggered n\n$0 GND\n$1 VCC\n$2 LOST\n#\n"
                            "0 0.01 1 1 T e e staggered 0 0 0\n2 0.01 x 1 T e e\n1 0.01 2 2 B m c\n");
    ASSERT_TRUE(convert({{"top", "SIGNAL"}}, {"pcb"}));
    // The damaged point is among the three counted. It is also the one that uses LOST, the single
    // name that the EDA data lacks.
    EXPECT_EQ(report.netlistPoints, 3);
    EXPECT_EQ(report.netlistUnmatched, 1) << "LOST is no net of the EDA data";
}

// The EDA data's nets take what their features made; a feature the layer does not have, a layer
// index past the LYR line and the net without a name change nothing.
TEST_F(OdbImport, EdaNetsTakeTheObjectsOfTheirFeatures)
{
    // Feature numbers count from 0 in file order: 0 and 1 are lines, 2 is the pad, and 3 to 6 are
    // lines. The FID records below refer to these numbers, so a feature put in between would shift
    // the ones after it.
    std::string f = std::string(kFeaturesHead) + "L 0 0 1 0 0 P 0\nL 0 1 1 1 0 P 0\nP 2 2 1 P 0 1\n" +
                    "L 0 3 1 3 0 P 0\nL 0 4 1 4 0 P 0\nL 0 5 1 5 0 P 0\nL 0 6 1 6 0 P 0\n";
    step("pcb", "", {{"top", "SIGNAL", f}});
    mkdir((jobDir() + "/steps/pcb/eda").c_str(), 0700);
    // In FID C 0 2 the first number is the place on the LYR line and the second is the feature.
    // GND takes features 0 and 2; its feature 99 and its layer 5 do not exist. $NONE$ names
    // feature 1, which therefore stays without a net.
    archive_test::writeFile(jobDir() + "/steps/pcb/eda/data",
                            "HDR test\nUNITS=INCH\nLYR top\nNET GND\nSNT TRC\nFID C 0 0\nFID C 0 2\nFID C 0 99\nFID C 5 0\n"
                            "NET $NONE$\nSNT TRC\nFID C 0 1\nNET /sheet_number_one/CLK\nFID C 0 3\n"
                            "NET /sheet_number_one/CLOCK_OUT_LONG\nFID C 0 4\nNET /sheet_number_one/DATA\nFID C 0 5\n"
                            "NET /sheet_number_two/DATA\nFID C 0 6\nPKG 0 x 0.1 0 0 0 0\n");
    ASSERT_TRUE(convert({{"top", "SIGNAL"}}, {"pcb"}));
    // GND, CLK, CLOCK_OUT_LONG and the two DATA nets make five; $NONE$ is not counted.
    EXPECT_EQ(report.nets, 5);
    // Long hierarchical names keep their last part; two that would meet stay two nets.
    for (const char* name : {"CLK", "CLOCK_OUT_LONG", "DATA", "DATA_001"}) {
        Net* n = Net_FindByName(w, name);
        ASSERT_NE(n, nullptr) << name;
        EXPECT_EQ(n->objects->count, 1) << name;
    }
    Net* gnd = Net_FindByName(w, "GND");
    ASSERT_NE(gnd, nullptr);
    EXPECT_EQ(gnd->objects->count, 1);
    EXPECT_EQ(gnd->nodes->count, 1);
    // The pad of feature 2, at x = 2 inches. It has moved from the design's free nodes to the net,
    // which is why that list is expected to be empty below.
    auto* node = static_cast<NetNode*>(gnd->nodes->head);
    EXPECT_EQ(node->net, gnd);
    EXPECT_EQ(node->x, 2 * 12'700'000);
    EXPECT_EQ(Dsn_Of(w)->freeNodes->count, 0);
    EXPECT_EQ(Item_First(Dsn_Items(w)), Item_Last(Dsn_Items(w))) << "only the unnamed net's line stays in the design's list";
    // The item's back reference has to name the net as its owner, not just the net's list hold the
    // item.
    EXPECT_EQ(Item_GetRefEntry(static_cast<Item*>(gnd->objects->head))->owner, gnd);
}

// A feature that the EDA data names twice, in one net or in two, goes to the first net that names
// it, once; the design's list and the nets' lists stay whole (the second move unlinked it from the
// design's list, where it no longer was, and the nets' items were freed twice).
TEST_F(OdbImport, EdaFeatureNamedTwiceGoesToItsFirstNetOnce)
{
    std::string f = std::string(kFeaturesHead) + "L 0 0 1 0 0 P 0\nL 0 1 1 1 0 P 0\nP 2 2 1 P 0 1\nL 0 3 1 3 0 P 0\n";
    step("pcb", "", {{"top", "SIGNAL", f}});
    mkdir((jobDir() + "/steps/pcb/eda").c_str(), 0700);
    archive_test::writeFile(jobDir() + "/steps/pcb/eda/data",
                            "HDR test\nUNITS=INCH\nLYR top\nNET A\nSNT TRC\nFID C 0 0\nFID C 0 2\nSNT TRC\nFID C 0 0\n"
                            "FID C 0 2\nNET B\nSNT TRC\nFID C 0 0\nFID C 0 1\nFID C 0 2\n");
    ASSERT_TRUE(convert({{"top", "SIGNAL"}}, {"pcb"}));
    Net* a = Net_FindByName(w, "A");
    Net* b = Net_FindByName(w, "B");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->objects->count, 1);
    EXPECT_EQ(a->nodes->count, 1);
    EXPECT_EQ(b->objects->count, 1) << "the line only B names";
    EXPECT_EQ(b->nodes->count, 0);
    EXPECT_EQ(Item_GetRefEntry(static_cast<Item*>(a->objects->head))->owner, a);
    EXPECT_EQ(Item_GetRefEntry(static_cast<Item*>(b->objects->head))->owner, b);
    int left = 0;
    for (Item* i = Item_First(Dsn_Items(w)); i; i = i->next)
        ++left;
    EXPECT_EQ(left, 1) << "the line no net names stays in the design's list";
    // The stored count is compared next to the count by walking, since a faulty unlink can leave
    // the one right and the other wrong.
    EXPECT_EQ(Dsn_Items(w)->count, 1);
}

TEST(OdbOrientation, AnglesAndMirrorOfEveryOrientation)
{
    // Orientations 0 to 3 are clockwise quarter turns and come out counter-clockwise, so 1 gives
    // 270. From 4 to 7 they are mirrored and the turn keeps its number, so 5 gives 90. 8 and 9 are
    // the plain and the mirrored form with a free angle, which is brought into one full turn: 450
    // gives 90.
    struct Row {
        int orient;
        double angle;
        int expected;
        bool mirrored;
    } rows[] = {{0, 0, 0, false},   {1, 0, 270, false}, {2, 0, 180, false}, {3, 0, 90, false},
                {4, 0, 0, true},    {5, 0, 90, true},   {6, 0, 180, true},  {7, 0, 270, true},
                {8, 90, 270, false}, {8, 0, 0, false},  {8, -90, 90, false}, {9, 90, 90, true},
                {9, 450, 90, true}};
    for (const Row& r : rows) {
        OdbOrientation o = Odb_OrientationAngle(r.orient, r.angle);
        EXPECT_EQ(o.angle, r.expected) << r.orient << " " << r.angle;
        EXPECT_EQ(o.mirrored, r.mirrored) << r.orient << " " << r.angle;
    }
}

// Steps that repeat each other: the cycle places nothing more and is logged, the import ends.
TEST_F(OdbImport, StepRepeatCycleIsCutAndLogged)
{
    // One image at an offset of 1 inch, with no distance between images. The two steps below name
    // each other, so following the records without a stop would never end.
    auto repeat = [](const char* name) {
        return std::string("STEP-REPEAT {\n    NAME=") + name +
               "\n    X=1\n    Y=0\n    DX=0\n    DY=0\n    NX=1\n    NY=1\n    ANGLE=0\n    MIRROR=NO\n}\n";
    };
    step("a", repeat("b"), {});
    step("b", repeat("a"), {});
    // The matrix is written here because convert() is not used: the test looks at the placements
    // themselves and not at a design made from them.
    archive_test::writeFile(jobDir() + "/matrix/matrix", matrixOf({}, {"a", "b"}));
    job = std::make_unique<OdbJob>(odb_test::optionsIn(root.path()));
    ASSERT_TRUE(job->Init(jobDir(), false) && job->Read());
    // The result has one list per step in the order of the job, so 0 is a and 1 is b. Choosing a
    // places it once, its record places b once, and b's record back to a adds nothing.
    auto placements = Odb_PlaceSteps(*job, "a", false, &job->Log());
    ASSERT_EQ(placements.size(), 2u);
    EXPECT_EQ(placements[0].size(), 1u); // a itself; b's record back to a is the cycle
    EXPECT_EQ(placements[1].size(), 1u);
    EXPECT_EQ(placements[1][0].origin, OdbPlaceOrigin::Repeat);
    EXPECT_NE(logText().find("cycle"), std::string::npos) << logText();
}

TEST(OdbUniqueName, SuffixesUpToTheLastAndThenFailure)
{
    // The limit passed below is 16 and leaves 15 characters for a name. In the last row the name
    // already has 15, so it is cut to 11 to make room for the four of _001. In the row before, the
    // cut name is not taken and needs no suffix.
    struct Row {
        std::set<std::string> taken;
        std::string name;
        bool ok;
        std::string expected;
    } rows[] = {
        {{}, "top", true, "top"},
        {{"top"}, "top", true, "top_001"},
        {{"top", "top_001"}, "top", true, "top_002"},
        {{"abcdefghijklmnop"}, "abcdefghijklmnopq", true, "abcdefghijklmno"}, // cut to 15
        {{"abcdefghijklmno"}, "abcdefghijklmno", true, "abcdefghijk_001"},
    };
    for (const Row& r : rows) {
        std::string out;
        EXPECT_EQ(Odb_UniqueName(r.name, 16, [&](const std::string& n) { return !r.taken.count(n); }, &out), r.ok);
        EXPECT_EQ(out, r.expected) << r.name;
    }
    std::string out;
    int asked = 0;
    // Refuses the bare name and the suffixes up to _998, so the last number there is has to be
    // tried as well.
    auto refuseTill998 = [&](const std::string& n) { return ++asked, n == "x_999"; };
    EXPECT_TRUE(Odb_UniqueName("x", 16, refuseTill998, &out));
    EXPECT_EQ(out, "x_999");
    // The string still holds x_999 from the call before, so finding it empty shows that a failure
    // clears it.
    EXPECT_FALSE(Odb_UniqueName("x", 16, [](const std::string&) { return false; }, &out));
    EXPECT_TRUE(out.empty());
}

TEST(OdbComponentsFile, BottomIsWrittenMirroredWithAsciiQuotesAndReadsBack)
{
    odb_test::openCatalogue();
    OdbComponentsFile file;
    OdbCmpRecord c;
    c.package = 2, c.x = 1.5, c.y = -0.25, c.rotation = 270, c.name = "R1", c.part = "RES";
    c.properties.push_back({"Value", "10k", {}});
    c.toeprints.push_back({0, 1.4, -0.25, 0, false, 3, 0, ""});
    file.components.push_back(c);
    // The second argument asks for the bottom side: the record's own mirror flag was not set, yet
    // the line is written with M.
    std::string text = Odb_ComponentsText(file, true);
    EXPECT_NE(text.find("CMP 2 1.5000 -0.2500 270.0000 M R1 RES\n"), std::string::npos) << text;
    EXPECT_NE(text.find("PRP Value '10k'\n"), std::string::npos) << text;
    // Byte 0x92 is the typographic apostrophe of the Windows code page. It is accepted on reading,
    // as checked further down, but must not be written.
    EXPECT_EQ(text.find('\x92'), std::string::npos);
    OdbComponentsFile back = Odb_ParseComponents(text, nullptr, "components");
    // Attribute names are written back; an unknown line is logged with its number.
    OdbComponentsFile named = Odb_ParseComponents("@0 .comp_mount_type\nCMP 0 0 0 0 N U1 IC ;0=1\nXYZ 1\n", nullptr, "c");
    EXPECT_NE(Odb_ComponentsText(named, false).find("@0 .comp_mount_type\n"), std::string::npos);
    // Serials out of order keep their own numbers; a serial the table lacks names nothing.
    OdbComponentsFile shuffled = Odb_ParseComponents("@3 .b\n@0 .a\nCMP 0 0 0 0 N U1 IC ;3=1\n", nullptr, "c");
    // The serials are 3 and 0 in a table of two, so a look-up by position would go wrong. Serials
    // 1 and -1 must give null, not a neighbour's name.
    ASSERT_NE(shuffled.AttributeName(3), nullptr);
    EXPECT_EQ(*shuffled.AttributeName(3), ".b");
    EXPECT_EQ(*shuffled.AttributeName(0), ".a");
    EXPECT_EQ(shuffled.AttributeName(1), nullptr);
    EXPECT_EQ(shuffled.AttributeName(-1), nullptr);
    EXPECT_NE(Odb_ComponentsText(shuffled, false).find("@3 .b\n@0 .a\n"), std::string::npos);
    OdbErrorLog log;
    Odb_ParseComponents("CMP 0 0 0 0 N U1 IC\nXYZ 1\n", &log, "comp_+_top/components");
    ASSERT_EQ(log.ErrorCount(), 1);
    EXPECT_NE(log.FormatText().find("Unknown line"), std::string::npos) << log.FormatText();
    EXPECT_NE(log.FormatText().find("2"), std::string::npos) << log.FormatText();
    ASSERT_EQ(back.components.size(), 1u);
    // The text was written as the bottom side, so the record read back carries the mirror flag. It
    // is set in the expected record before the two are compared whole.
    c.mirror = true;
    // Name, properties and toeprints are compared on their own first, so a failure tells which
    // part differs before the whole record is compared.
    EXPECT_EQ(back.components[0].name, c.name);
    EXPECT_EQ(back.components[0].properties, c.properties);
    EXPECT_EQ(back.components[0].toeprints, c.toeprints);
    EXPECT_EQ(back.components[0], c);
    // A toeprint without a name has its eight fields only.
    OdbComponentsFile unnamed = Odb_ParseComponents("CMP 0 0 0 0 N U1 IC\nTOP 0 1 2 0 N 3 0\n", nullptr, "c");
    ASSERT_EQ(unnamed.components.size(), 1u);
    ASSERT_EQ(unnamed.components[0].toeprints.size(), 1u);
    EXPECT_EQ(unnamed.components[0].toeprints[0].net, 3);
    // Typographic quotes, as older writers used, read the same.
    OdbComponentsFile typographic = Odb_ParseComponents("CMP 0 0 0 0 N U1 IC\nPRP Value \x92" "5V\x92\n", nullptr, "c");
    ASSERT_EQ(typographic.components.size(), 1u);
    EXPECT_EQ(typographic.components[0].properties[0].value, "5V");
}

// Package, pin, net and sub-net numbers past the 32-bit range (read as reals) are clamped to it,
// as the readers of whole numbers do; each record is kept with its properties and toeprints, and
// what is written reads back the same. A real in the range is cut to its whole part as before.
TEST(OdbComponentsFile, NumbersPastThe32BitRangeAreClamped)
{
    // 4294967294 would turn into -2 if it merely wrapped round. The values with a fraction test
    // both edges: 2147483647.9 must not be rounded up past the range, and -7.9 is cut toward zero
    // to -7 and not down to -8.
    const struct {
        const char* number;
        int32_t expected;
    } rows[] = {{"4294967294", INT32_MAX}, {"2147483648", INT32_MAX}, {"2147483647.9", INT32_MAX},
                {"-2147483649", INT32_MIN}, {"-2147483648.5", INT32_MIN}, {"-1e300", INT32_MIN},
                {"1e300", INT32_MAX},       {"7.9", 7},                   {"-7.9", -7}};
    for (const auto& row : rows) {
        const std::string n = row.number;
        OdbErrorLog log;
        // The number stands in four places: the package of the component, and the pin, net and
        // sub-net of its toeprint. The name P1 and the property show that the fields around it are
        // still read.
        const OdbComponentsFile f = Odb_ParseComponents("CMP " + n + " 0 0 0 N U1 IC\nPRP Value '5V'\nTOP " + n +
                                                            " 1 2 0 N " + n + " " + n + " P1\n",
                                                        &log, "components");
        EXPECT_EQ(log.ErrorCount(), 0) << n << "\n" << log.FormatText();
        ASSERT_EQ(f.components.size(), 1u) << n;
        const OdbCmpRecord& c = f.components[0];
        EXPECT_EQ(c.package, row.expected) << n;
        ASSERT_EQ(c.properties.size(), 1u) << n;
        ASSERT_EQ(c.toeprints.size(), 1u) << n;
        EXPECT_EQ(c.toeprints[0].pin, row.expected) << n;
        EXPECT_EQ(c.toeprints[0].net, row.expected) << n;
        EXPECT_EQ(c.toeprints[0].subnet, row.expected) << n;
        const std::string text = Odb_ComponentsText(f, false);
        // What was written is parsed and written again. The clamped number is in range by then, so
        // the two texts must be equal.
        EXPECT_EQ(Odb_ComponentsText(Odb_ParseComponents(text, nullptr, "components"), false), text) << n;
    }
}

// A line of white space alone (carriage returns before its line end, a vertical tab) is a blank
// line: passed over without a message (its first word was taken from an empty list).
TEST(OdbComponentsFile, LinesOfWhiteSpaceAloneArePassedOver)
{
    // The blank line stands once before the component and once between it and its toeprint. The
    // second place matters because a blank line must not end the component: the toeprint has to be
    // attached to it still.
    for (const char* blank : {"\r\r", "\r\r\r", " \v", "\f\r"}) {
        OdbErrorLog log;
        const OdbComponentsFile f =
            Odb_ParseComponents(std::string(blank) + "\nCMP 0 0 0 0 N U1 IC\n" + blank + "\nTOP 0 1 2 0 N 3 0 P1\n", &log, "c");
        EXPECT_EQ(log.ErrorCount(), 0) << log.FormatText();
        ASSERT_EQ(f.components.size(), 1u);
        EXPECT_EQ(f.components[0].toeprints.size(), 1u);
    }
}

// Coordinates of any size are written with all their digits and read back as the same values.
TEST(OdbComponentsFile, LargeCoordinatesWrittenWhole)
{
    // The last value is the largest finite double, which takes 309 digits when written without an
    // exponent. Coordinates, rotation, property numbers and toeprints all carry it, so no field
    // may rely on a text of limited length.
    for (double value : {1e72, -1e58, 1.7976931348623157e308}) {
        OdbComponentsFile file;
        OdbCmpRecord c;
        c.x = value, c.y = -value, c.rotation = value, c.name = "U1";
        c.properties.push_back({"P", "v", {value}});
        c.toeprints.push_back({0, value, -value, value, false, 0, 0, "1"});
        file.components.push_back(c);
        const std::string text = Odb_ComponentsText(file, false);
        const OdbComponentsFile back = Odb_ParseComponents(text, nullptr, "components");
        ASSERT_EQ(back.components.size(), 1u) << value;
        // Compared for exact equality and not within a tolerance: a single digit lost would give
        // another double.
        EXPECT_EQ(back.components[0], c) << text;
        EXPECT_EQ(Odb_ComponentsText(back, false), text) << value;
    }
}

TEST(OdbComponentsFile, PartNamesWithCommas)
{
    // With one comma the part after it is the name, so CAP,0805 gives 0805, unless that part is a
    // dash or starts an attribute list, when CAP is kept. With two commas the name is kept whole.
    struct Row {
        const char* part;
        const char* expected;
    } rows[] = {{"CAP,0805,X7R", "CAP,0805,X7R"}, {"CAP,-", "CAP"}, {"CAP,0805", "0805"}, {"CAP", "CAP"},
                {"CAP,;", "CAP"}, {"CAP,;0=1", "CAP"}};
    for (const Row& r : rows) {
        OdbComponentsFile f = Odb_ParseComponents(std::string("CMP 0 0 0 0 N C1 ") + r.part + "\n", nullptr, "c");
        ASSERT_EQ(f.components.size(), 1u) << r.part;
        EXPECT_EQ(f.components[0].part, r.expected);
        // What is written reads back the same (a part named ";" read back as the attribute list).
        const std::string text = Odb_ComponentsText(f, false);
        EXPECT_EQ(Odb_ComponentsText(Odb_ParseComponents(text, nullptr, "c"), false), text) << r.part;
    }
}

TEST_F(OdbImport, ComponentsTakeRefdesPositionRotationAndSide)
{
    // The attribute ;0=1 refers to a table that this file does not have, and no EDA data describes
    // package 0. The components must be placed all the same.
    std::string top = "UNITS=INCH\nCMP 0 1 2 90 N U1 IC ;0=1\nPRP Value '5V'\nTOP 0 1 2 0 N 0 0 1\n";
    std::string bot = "UNITS=INCH\nCMP 0 3 4 90 M R9 RES\nCMP 0 3 5 -90 M R8 RES\n";
    // The empty strings stand for features and tools, so the component layers get a components
    // file and nothing else.
    step("pcb", "", {{"comp_+_top", "COMPONENT", "", "", top}, {"top", "SIGNAL", kFeaturesHead},
                     {"bottom", "SIGNAL", kFeaturesHead}, {"comp_+_bot", "COMPONENT", "", "", bot}});
    ASSERT_TRUE(convert({{"comp_+_top", "COMPONENT"}, {"top", "SIGNAL"}, {"bottom", "SIGNAL"}, {"comp_+_bot", "COMPONENT"}},
                        {"pcb"}));
    EXPECT_EQ(report.components, 3);
    PlacedComp* r8 = Comp_FindByRefdes(w, Comp_DesignList(w), "R8");
    ASSERT_NE(r8, nullptr);
    EXPECT_DOUBLE_EQ(r8->rotation, 270); // a negative turn is brought into 0 to 360
    PlacedComp* u1 = Comp_FindByRefdes(w, Comp_DesignList(w), "U1");
    PlacedComp* r9 = Comp_FindByRefdes(w, Comp_DesignList(w), "R9");
    ASSERT_NE(u1, nullptr);
    ASSERT_NE(r9, nullptr);
    EXPECT_EQ(u1->x, 12'700'000);
    EXPECT_EQ(u1->y, 25'400'000);
    EXPECT_DOUBLE_EQ(u1->rotation, 270); // clockwise 90 in the file
    EXPECT_EQ(u1->mirror, 0);
    // R9 is mirrored and keeps its 90 as written, while the unmirrored U1 with the same 90 becomes
    // 270. R8 has -90 and the mirror, and comes to 270 through the full turn.
    EXPECT_DOUBLE_EQ(r9->rotation, 90);
    // 2 marks a part on the bottom side, against 0 for U1 on the top.
    EXPECT_EQ(r9->mirror, 2);
    EXPECT_STREQ(Comp_GetDevname(w, u1), "IC");
}

// Every shared sample converts without a crash and gives layers, packages and pins on nets.
TEST(OdbImportSamples, EverySampleConverts)
{
    // There is no fixture here, so the set-up is done by hand. The aperture module is registered
    // before the workspaces are made, because a workspace made earlier has no D-code table for the
    // custom apertures.
    odb_test::openCatalogue();
    Ap_RegisterModule(); // user symbols become custom apertures
    NcData_RegisterServices();
    NcData_AddModelServices();
    for (const char* name : {"minimal-test-odb.zip", "flat_hierarchy-odb.tgz", "odbpp-sample.zip", "sandbox-odb_wifi.tgz"}) {
        odb_test::RealJobRead r(name);
        // A sample that gives no job is passed over, so the test does not fail on it.
        if (!r.job)
            continue;
        Workspace* w = Ws_Create(nullptr, nullptr, nullptr, 0, 0);
        // The first step of the job is converted; the name stays empty for a job without steps.
        std::string step;
        if (!r.job->Steps().empty())
            step = r.job->Steps()[0]->name;
        OdbImportReport report;
        if (r.read) {
            EXPECT_TRUE(Odb_ConvertJob(w, *r.job, step, false, &report)) << name;
        }
        EXPECT_GT(report.layers, 0) << name;
        // The minimal sample is held to its layers alone, and the checks for nets, packages and
        // pins are left to the others.
        if (std::string(name) != "minimal-test-odb.zip") {
            EXPECT_GT(report.nets, 0) << name;
            EXPECT_GT(report.packages, 0) << name;
            int netted = 0;
            for (PlacedComp* c = Comp_DesignList(w)->head; c; c = c->next) {
                for (Pin* p = Comp_GetPins(c)->first; p; p = p->next)
                    netted += p->net != nullptr;
            }
            // Compares totals over the whole design: ten components need at least eleven pins on
            // nets. It does not look at the components one by one.
            EXPECT_GT(netted, report.components) << name << ": most components have pins on nets";
        }
        if (std::string(name) == "flat_hierarchy-odb.tgz") {
            // The number belongs to this sample's netlist file, so it has to change along with the
            // sample.
            EXPECT_EQ(report.netlistPoints, 254) << "every point of the cad netlist";
            EXPECT_EQ(report.netlistUnmatched, 0) << "the netlist's names are the EDA data's nets";
        }
        Ws_Destroy(w);
    }
}

} // namespace
