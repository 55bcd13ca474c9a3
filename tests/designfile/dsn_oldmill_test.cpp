// Graphics on old mill layers (type 10) are read as NC mill data: chained lines and arcs become
// one mill path each, circles become mill circles that swallow the paths leading into them, and
// nothing of it stays a graphic item. Part definitions and merged parts take it into their NC
// data.
#include <string>
#include <vector>

#include "designfile/dsn_maps.h"
#include "designfile/dsn_merge.h"
#include "designfile/dsn_test_fixture.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/list.h"
#include "model/part_def.h"

namespace {

std::string pointText(const NcPoint* p)
{
    static const char* const kNames[] = {"POINT", "HIT", "ARC", "TAB", "EXTRACT", "PLUNGE", "PLUNGE+ARC"};
    std::string s = p->kind < 7 ? kNames[p->kind] : "KIND" + std::to_string(p->kind);
    s += " " + std::to_string(p->x) + " " + std::to_string(p->y);
    if (p->kind == kNcArc || p->kind == kNcPlungeArc)
        s += " @" + std::to_string(p->cx) + " " + std::to_string(p->cy) + (p->clockwise ? " cw" : " ccw");
    return s;
}

// One line per element: mill paths with their points, circles with centre, radius, type and
// direction.
std::vector<std::string> dump(const SList* elements)
{
    std::vector<std::string> lines;
    for (const NcElement* e = Nc_FirstElement(elements); e; e = e->next) {
        std::string s = "T" + std::to_string(e->tool) + " ";
        if (e->type == kNcMillCircle) {
            const int32_t* b = e->values.body;
            s += "CIRCLE " + std::to_string(b[0]) + " " + std::to_string(b[1]) + " r" + std::to_string(b[2]) +
                 " type" + std::to_string(b[3]) + " dir" + std::to_string(b[4]);
        } else {
            s += e->type == kNcMillPath ? "PATH" : "TYPE" + std::to_string(e->type);
            for (const NcPoint* p = Nc_GetElementFirstPoint(e); p; p = p->next)
                s += (p == Nc_GetElementFirstPoint(e) ? ": " : " | ") + pointText(p);
        }
        lines.push_back(s);
    }
    return lines;
}

int itemsOn(const SList* items, const Layer* layer)
{
    int n = 0;
    for (const Item* i = Item_First(items); i; i = i->next)
        n += i->layer == layer ? 1 : 0;
    return n;
}

std::string layerLines()
{
    std::string s = "*LAYERS\nTop 0 2 0\nMill 10 3 0\n";
    for (int i = 2; i < 32; ++i)
        s += "L" + std::to_string(i) + " 4 1 0\n";
    return s + "*END_LAYERS\n";
}

const std::string kHeader = "*STATUSA\nMODE cam\nDATABASE t.cam\nVERSION 6.0\n*SETTINGS\nUNIT 2\n*END_SETTINGS\n";

std::string graphicOnMill(const std::string& records)
{
    return kHeader + layerLines() + "*GRAPHIC\nLAYER 1\n" + records + "*END_GRAPHIC\n";
}

class DsnOldMillTest : public DsnTest {
protected:
    void SetUp() override
    {
        DsnTest::SetUp();
        DsnTest_AddNcServices();
    }
    Layer* layer(int32_t number) { return Layer_Find(w_->layers, number); }
    SList* millElements() { return layer(1) ? layer(1)->ncElements : nullptr; }
};

// The fixture's records on the mill layer, as the NC data they become.
const std::vector<std::string> kFixtureElements = {
    // two chained lines, an arc going on from their end and one running back to it (clockwise)
    "T3 PATH: PLUNGE 0 0 | POINT 1000 0 | POINT 1000 1000 | ARC 2000 1000 @2000 2000 ccw | "
    "ARC 3000 2000 @4000 2000 cw | EXTRACT 5000 2000",
    // another tool starts a path of its own, and so does a line after a graphic item
    "T4 PATH: PLUNGE 5000 2000 | EXTRACT 6000 2000",
    "T4 PATH: PLUNGE 6000 2000 | EXTRACT 7000 2000",
    // a full circle opened at its start for the line that goes on from there
    "T4 PATH: PLUNGE+ARC 11000 0 @10000 0 ccw | POINT 11000 0 | EXTRACT 12000 0",
    "T4 PATH: PLUNGE 20000 0 | EXTRACT 20000 0",
    // the lead from outside went into the first circle, the lead from the centre into the second
    "T5 CIRCLE 4000000 0 r500000 type1 dir0",
    "T5 CIRCLE 6000000 0 r500000 type0 dir0",
    "T5 PATH: PLUNGE 8000000 0 | EXTRACT 8100000 0",
    "T6 PATH: PLUNGE 6500000 0 | EXTRACT 7000000 0",
};

TEST_F(DsnOldMillTest, MillLayerGraphicsBecomeNcMillData)
{
    ASSERT_EQ(read(DsnTest_ReadData("oldmill_layers.cam")).result, 1);
    ASSERT_NE(layer(1), nullptr) << "a layer holding NC data is no unused layer";
    EXPECT_EQ(Layer_GetType(layer(1)), kLayerTypeNc);
    EXPECT_EQ(dump(millElements()), kFixtureElements);
    EXPECT_EQ(itemsOn(Dsn_Of(w_)->items, layer(1)), 0) << "no graphic item is left on the mill layer";
    EXPECT_EQ(itemsOn(Dsn_Of(w_)->items, layer(0)), 2) << "graphics on other layers stay items";
}

// What the reading made is saved as NC paths and comes back the same.
TEST_F(DsnOldMillTest, ConvertedDataSurvivesARoundTrip)
{
    ASSERT_EQ(read(DsnTest_ReadData("oldmill_layers.cam")).result, 1);
    ASSERT_EQ(read(save()).result, 1);
    EXPECT_EQ(dump(millElements()), kFixtureElements);
}

// A file that ends inside the block is refused and leaves the design as it was (the fixture's
// memory check catches elements that nothing frees).
TEST_F(DsnOldMillTest, TruncatedBlockLeavesTheDesignAsItWas)
{
    std::string text = graphicOnMill("APERID -5\nCIRC 0 0 500000 0\nLINE 2 0 0 500000 0 0\n");
    text.resize(text.find("*END_GRAPHIC"));
    const int layers = Layer_Count(w_->layers);
    EXPECT_NE(read(text).result, 1);
    EXPECT_EQ(Layer_Count(w_->layers), layers);
}

// A circle has no points until the NC editor makes them; the open used to take a layer holding
// only circles for unused and drop it with them.
TEST_F(DsnOldMillTest, LayerHoldingOnlyACircleIsKept)
{
    const std::string circle = "T3 CIRCLE 100 200 r300 type0 dir0";
    ASSERT_EQ(read(kHeader + layerLines() + "*NC_PATHS\nMILL_CIRCLE1 1 3 0 0 0 0 0 0 0 100 200 300 0 0\n"
                                            "*END_NC_PATHS\n")
                  .result,
              1);
    EXPECT_EQ(dump(millElements()), std::vector<std::string>{circle});
    ASSERT_EQ(read(graphicOnMill("APERID -3\nCIRC 100 200 300 0\n")).result, 1);
    EXPECT_EQ(dump(millElements()), std::vector<std::string>{circle});
}

// Records that make no mill data are consumed: a line without vertices, and a circle or arc
// without radius, which also ends the chain. A line of one vertex at the path's end changes nothing.
TEST_F(DsnOldMillTest, DegenerateRecordsMakeNothing)
{
    ASSERT_EQ(read(graphicOnMill("APERID -2\nLINE 2 0 0 10 0 0\nLINE 1 10 0 0\nLINE 2 10 0 20 0 0\n"
                                 "CIRC 5 5 0 0\nLINE 0 0\nARC 30 0 30 0 30 0 0 0\nLINE 2 20 0 40 0 0\n"))
                  .result,
              1);
    EXPECT_EQ(dump(millElements()), (std::vector<std::string>{"T2 PATH: PLUNGE 0 0 | POINT 10 0 | EXTRACT 20 0",
                                                              "T2 PATH: PLUNGE 20 0 | EXTRACT 40 0"}));
}

// The tool is the negated aperture index; the most negative index has no positive counterpart
// (negating it overflowed) and gives tool 0, which the open's tool check reports.
TEST_F(DsnOldMillTest, ToolIsTheNegatedApertureIndex)
{
    ASSERT_EQ(read(graphicOnMill("APERID -2147483648\nLINE 2 0 0 10 0 0\nAPERID 5\nLINE 2 10 0 20 0 0\n")).result, 1);
    EXPECT_EQ(dump(millElements()), (std::vector<std::string>{"T0 PATH: PLUNGE 0 0 | EXTRACT 10 0",
                                                              "T-5 PATH: PLUNGE 10 0 | EXTRACT 20 0"}));
}

struct LeadCase {
    const char* name;
    const char* records; // after "APERID -5" and the circle of radius 500000 about (0, 0)
    int paths;           // mill paths left
    int circleType;      // 1 outside cut, 0 inside
};

class DsnOldMillLeadTest : public DsnOldMillTest, public testing::WithParamInterface<LeadCase> {};

// A path leads into a circle when its start or end lies within 12,699 units of the rim.
TEST_P(DsnOldMillLeadTest, PathsLeadingIntoACircleAreFoldedIntoIt)
{
    const LeadCase& c = GetParam();
    ASSERT_EQ(read(graphicOnMill(std::string("APERID -5\nCIRC 0 0 500000 0\n") + c.records)).result, 1);
    int paths = 0, circles = 0, type = -1;
    for (const NcElement* e = Nc_FirstElement(millElements()); e; e = e->next) {
        paths += e->type == kNcMillPath;
        if (e->type == kNcMillCircle)
            ++circles, type = e->values.body[3];
    }
    EXPECT_EQ(circles, 1);
    EXPECT_EQ(paths, c.paths);
    EXPECT_EQ(type, c.circleType);
}

INSTANTIATE_TEST_SUITE_P(
    Tolerance, DsnOldMillLeadTest,
    testing::Values(
        //       name                 records                                      paths type
        LeadCase{"OutsideToRim",      "LINE 2 900000 0 500000 0 0\n",              0,    1},
        LeadCase{"ShortByTolerance",  "LINE 2 900000 0 512699 0 0\n",              0,    1},
        LeadCase{"ShortByMore",       "LINE 2 900000 0 512700 0 0\n",              1,    0},
        LeadCase{"InsideByTolerance", "LINE 2 0 -1 0 -487301 0\n",                 0,    0},
        LeadCase{"InsideByMore",      "LINE 2 0 -1 0 -487300 0\n",                 1,    0},
        LeadCase{"StartsOnRimOutward","LINE 2 -500000 0 -900000 0 0\n",            0,    1},
        LeadCase{"ChordOnTheRim",     "LINE 2 500000 0 0 500000 0\n",              0,    0},
        LeadCase{"OtherTool",         "APERID -6\nLINE 2 900000 0 500000 0 0\n",   1,    0},
        LeadCase{"ArcLead",           "ARC 700000 0 900000 0 500000 0 200000 0\n", 0,    1}),
    [](const testing::TestParamInfo<LeadCase>& info) { return std::string(info.param.name); });

// A part definition's mill graphics go to the part's NC data for the layer, not to the layer.
TEST_F(DsnOldMillTest, PartDefinitionTakesItsMillGraphicsIntoItsNcData)
{
    std::string text = kHeader + layerLines() +
                       "*FP_LIBRARY lib\n*FP MILLED\nANCHOR 0 0\nTYPE 0\n*GRAPHIC\nLAYER 1\nAPERID -7\n"
                       "LINE 2 0 0 100 0 0\nLINE 2 100 0 100 100 0\nLAYER 0\nLINE 2 0 0 5 5 0\n*END_GRAPHIC\n"
                       "*END_FP\n*END_FP_LIBRARY\n";
    ASSERT_EQ(read(text).result, 1);
    PartDef* part = Part_Find(Dsn_Of(w_)->partLibs[0], "MILLED");
    ASSERT_NE(part, nullptr);
    const PartNcEntry* entry = Part_NcPaths(part);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->layer, layer(1));
    EXPECT_EQ(dump(entry->elements),
              std::vector<std::string>{"T7 PATH: PLUNGE 0 0 | POINT 100 0 | EXTRACT 100 100"});
    EXPECT_EQ(Nc_FirstElement(layer(1)->ncElements), nullptr) << "the layer's own NC data gets nothing";
    EXPECT_EQ(itemsOn(part->graphics, layer(1)), 0);
    EXPECT_EQ(itemsOn(part->graphics, layer(0)), 1);
}

// A layer table read after the part leaves the layer of the part's NC data in place, though it does
// not list it: the data names the layer (it went, and the save read the freed layer).
TEST_F(DsnOldMillTest, LaterLayerTableKeepsTheLayerOfAPartsNcData)
{
    std::string text = kHeader + layerLines() +
                       "*FP_LIBRARY lib\n*FP MILLED\nANCHOR 0 0\nTYPE 0\n*GRAPHIC\nLAYER 1\nAPERID -7\n"
                       "LINE 2 0 0 100 0 0\n*END_GRAPHIC\n*END_FP\n*END_FP_LIBRARY\n"
                       "*LAYERSWID4\n0 Top 0  1  2 0 0 0 0\n*END_LAYERS\n";
    ASSERT_EQ(read(text).result, 1);
    const PartNcEntry* entry = Part_NcPaths(Part_Find(Dsn_Of(w_)->partLibs[0], "MILLED"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->layer, layer(1));
    const std::string first = save();
    ASSERT_EQ(read(first).result, 1);
    EXPECT_EQ(save(), first);
}

// A merged file's mill graphics on a layer mapped to an old mill layer go to the merged part's NC
// data; the layer is an NC layer afterwards.
TEST_F(DsnOldMillTest, MergedPartTakesMillGraphicsOfAMappedMillLayer)
{
    Layer* mill = Layer_AppendNew(w_->layers);
    Layer_SetType(mill, 10);
    ASSERT_EQ(Dsn_AddLayerMap(w_, 1, mill, 0, 0, 10), 1);
    std::string text = graphicOnMill("APERID -2\nLINE 2 0 0 50 0 0\nCIRC 9000000 9000000 300000 0\n");
    PartDef* part = Part_Add(Dsn_Of(w_)->partLibs[0], "block.cam");
    Part_SetType(part, kPartShared);
    ASSERT_EQ(Dsn_ReadAsBlock(w_, part, text.data(), text.size(), "block.cam"), 0);
    const PartNcEntry* entry = Part_NcPaths(part);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->layer, mill);
    EXPECT_EQ(dump(entry->elements), (std::vector<std::string>{"T2 PATH: PLUNGE 0 0 | EXTRACT 50 0",
                                                               "T2 CIRCLE 9000000 9000000 r300000 type0 dir0"}));
    EXPECT_EQ(itemsOn(part->graphics, mill), 0);
    EXPECT_EQ(Layer_GetType(mill), kLayerTypeNc);
}

} // namespace
