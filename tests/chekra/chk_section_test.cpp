// The analysis section: the composite-layer table, the controllers, the selected walk, writing
// objects, the layer operations and the five check runs.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "chk_section_support.h"
#include "geodra/sas/sas_text.h"
#include "geodra/sgu/sgu_dist.h"
#include "geodra/sdb/sdb_layer.h"

namespace {

using ChkSection = ChkSectionTest;

TEST(ChkComposite, LayerNumbersOfIds)
{
    ComDB table;
    struct Row {
        int32_t id, layer;
    };
    // Ids up to 254 in magnitude map straight to layer -(|id| + 1), so -5 gives -6 and 254 gives
    // -255. Larger ids take the next entry from 256 on, in the order they are first asked for: 255
    // gets -256 and keeps it when asked again, and 1000 then gets -257. Changing the order of the
    // rows changes the expected layers.
    for (Row r : {Row{0, -1}, Row{-5, -6}, Row{254, -255}, Row{255, -256}, Row{255, -256}, Row{1000, -257}})
        EXPECT_EQ(table.LayById(r.id), r.layer) << r.id;
    EXPECT_EQ(table.GetByLay(-6), table.GetByLay(6));
    // An entry stores its id plus one, which leaves 0 to mark a free entry.
    EXPECT_EQ(table.GetByLay(-257)->id, 1001);
    EXPECT_EQ(table.GetByLay(-256)->id, 256);
    EXPECT_EQ(table.GetByLay(258), nullptr);
    table.ClearComDB();
    EXPECT_EQ(table.GetByLay(256), nullptr) << "back to 256 entries";
    for (int32_t p = 1; p < 256; ++p) EXPECT_EQ(table.GetByLay(p)->id, 0) << p;
    // With the entry of 255 gone, 1000 is now the first large id and gets -256 instead of -257.
    EXPECT_EQ(table.LayById(1000), -256);
}

TEST_F(ChkSection, CompositeIdsAndTheLayerTest)
{
    EXPECT_EQ(section().CreateCompositeLayer(0), -1);
    EXPECT_EQ(section().CreateCompositeLayer(254), -255);
    EXPECT_EQ(section().CreateCompositeLayer(-3), -4);
    // 700 is the first id past 254 here, so it takes entry 256, and both calls give the same layer
    // for it.
    EXPECT_EQ(section().GetCompositeLayer(700), -256);
    EXPECT_EQ(section().CreateCompositeLayer(700), -256);
    EXPECT_EQ(QUARN_Section::IsCompositeLayer(0), 0);
    EXPECT_EQ(QUARN_Section::IsCompositeLayer(-1), 1);
    EXPECT_EQ(section().GetMaskExpansion(), 0);
}

TEST_F(ChkSection, ControllersTakeTheirSlots)
{
    for (int32_t type = 1; type <= 9; ++type) {
        auto* ctl = static_cast<DBC_ObjCtlCore*>(db.GetCtl(type));
        ASSERT_NE(ctl, nullptr) << type;
        EXPECT_EQ(ctl->GetType(), type);
        EXPECT_EQ(int(ctl->GetScanType()), type == 3 ? 0 : 1) << type;
        EXPECT_EQ(int(ctl->GetDRCType()), 0);
        EXPECT_EQ(int(ctl->GetIOType()), 0);
    }
    EXPECT_EQ(QUARN_Section::OfDefaultDB(), &section());
}

TEST_F(ChkSection, NextSelectedVisitsTheWhollySelected)
{
    std::vector<ODB_QUARN_AcidTrap> traps(4);
    for (auto& t : traps) t.Create();
    ODB_QUARN_AcidTrap h;
    // The failed walk leaves h empty, so the same handle can start again from the front below.
    EXPECT_FALSE(section().GetNextSelected(&h)) << "nothing selected";
    traps[1].ProcessGraFlag(kGraSelect, 1, traps[1].GetType());
    traps[3].ProcessGraFlag(kGraSelect, 1, traps[3].GetType());
    std::vector<DB_QUARN_Record*> seen;
    ODB_QUARN_AcidTrap loose;
    // The first step runs with h unregistered and the later ones after RecordInterface, so both
    // states are covered: the walk must leave the registration as it finds it.
    ASSERT_TRUE(section().GetNextSelected(&h));
    seen.push_back(h.GetRecord());
    EXPECT_FALSE(h.IsRegistered()) << "never registered by the walk";
    h.RecordInterface(0);
    while (section().GetNextSelected(&h)) {
        seen.push_back(h.GetRecord());
        EXPECT_TRUE(h.IsRegistered()) << "kept registered";
    }
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0] == traps[1].GetRecord() || seen[0] == traps[3].GetRecord());
    EXPECT_TRUE(seen[1] == traps[1].GetRecord() || seen[1] == traps[3].GetRecord());
    EXPECT_NE(seen[0], seen[1]);
    EXPECT_FALSE(h.IsValid());
    // Selected in part only (0x10000 without 0x800000): passed over.
    traps[3].GetRecord()->flags &= ~kGraSelected;
    std::vector<DB_QUARN_Record*> again;
    while (section().GetNextSelected(&loose)) again.push_back(loose.GetRecord());
    traps[3].GetRecord()->flags |= kGraSelected;
    EXPECT_EQ(again, (std::vector<DB_QUARN_Record*>{traps[1].GetRecord()}));
}

TEST(ChkSnap, SnapsWithinFiveUnits)
{
    struct Row {
        int32_t origin, step, value;
        int result;
        int32_t out;
    };
    // A value at most 5 units from a grid line snaps and gives the line: 95 gives 100 and 105
    // gives 100, but 106 does not snap. A miss gives the distance past the grid line below, so 250
    // gives 50. With step 10 the value 5 lies 5 from both lines and goes to the lower one, 0. A
    // step of 0 gives no snap and an output of 0.
    for (Row r : {Row{0, 100, 203, 1, 200}, Row{0, 100, 297, 1, 300}, Row{0, 100, 95, 1, 100}, Row{0, 100, -3, 1, 0},
                  Row{0, 100, 250, 0, 50}, Row{0, 100, 6, 0, 6}, Row{0, 100, 105, 1, 100}, Row{0, 100, 106, 0, 6},
                  Row{0, 10, 5, 1, 0}, Row{0, 100, -97, 1, -100}, Row{0, 0, 7, 0, 0}}) {
        int32_t out = -1;
        EXPECT_EQ(SnapToGrid(r.origin, r.step, r.value, &out), r.result) << r.value << " step " << r.step;
        EXPECT_EQ(out, r.out) << r.value << " step " << r.step;
    }
}

// ---- writing objects ----

TEST_F(ChkSection, CopperObjectsKeepTheirVoidsResultObjectsDropThem)
{
    copper(1, {ChkPoly(ChkRect(0, 0, 1000, 1000)), ChkPoly(ChkRectCw(200, 200, 400, 400), true),
               ChkPoly(ChkRect(2000, 0, 2500, 500))});
    std::vector<ODB_QUARN_Copper> objects = ChkObjects<ODB_QUARN_Copper>();
    ASSERT_EQ(objects.size(), 2u) << "one object per outline";
    DBD_GeomHdr* g = objects[0].GetRecord()->geom.GetGeometry();
    ASSERT_EQ(g->node.kind, SGN_GROUP) << "the outline with its void";
    EXPECT_EQ(ChkCount(section().GetFirstGeom(1, 1)), 3) << "the layer lists outlines and the void";
    // 1,000,000 less 200 x 200 for the void plus 500 x 500 for the second pad: 1,210,000.
    EXPECT_NEAR(ChkArea(section().GetFirstGeom(1, 1)), 1e6 - 4e4 + 2.5e5, 1);

    DBD_GeomHdr* results = ChkList({ChkPoly(ChkRect(0, 0, 10, 10)), ChkPoly(ChkRectCw(2, 2, 4, 4), true)});
    EXPECT_EQ(section().WriteObjects(1, 6, results, 0), 1);
    std::vector<ODB_QUARN_Sliver> slivers = ChkObjects<ODB_QUARN_Sliver>();
    ASSERT_EQ(slivers.size(), 1u);
    EXPECT_NE(slivers[0].GetRecord()->geom.GetGeometry()->node.kind, SGN_GROUP);

    EXPECT_EQ(section().WriteObjects(1, 4, ChkList({ChkPoly(ChkRect(0, 0, 10, 10))}), 1), 0);
    // The last argument asks to replace, yet a null list leaves the two copper objects alone.
    EXPECT_EQ(section().WriteObjects(1, 1, nullptr, 1), 0);
    EXPECT_EQ(ChkObjects<ODB_QUARN_Copper>().size(), 2u) << "an empty list deletes nothing";
    // With 1 as the last argument the layer's two copper objects give way to the new one.
    EXPECT_EQ(section().WriteObjects(1, 1, ChkList({ChkPoly(ChkRect(0, 0, 10, 10))}), 1), 1);
    EXPECT_EQ(ChkObjects<ODB_QUARN_Copper>().size(), 1u) << "replace";
}

TEST_F(ChkSection, CompositeListsTakeWrittenPolygons)
{
    int32_t c = section().CreateCompositeLayer(4);
    // The return value counts objects, not polygons: it is 0 here although the polygon joins the
    // entry's list.
    EXPECT_EQ(section().WriteObjects(c, 1, ChkList({ChkPoly(ChkRect(0, 0, 10, 10))}), 0), 0);
    EXPECT_EQ(section().WriteObjects(c, 2, ChkList({ChkPoly(ChkRect(20, 0, 30, 10))}), 0), 0);
    EXPECT_EQ(ChkCount(section().GetFirstGeom(c, 1)), 2);
    EXPECT_EQ(section().GetFirstGeom(c, 2), section().GetFirstGeom(c, 1)) << "one input list";
    // Types 5, 7 and 9 share the entry's one result list, so writes of two types add up, and a
    // replacing write of type 9 removes what both left.
    section().WriteObjects(c, 7, ChkList({ChkPoly(ChkRect(0, 0, 1, 1))}), 0);
    section().WriteObjects(c, 5, ChkList({ChkPoly(ChkRect(0, 0, 2, 2))}), 0);
    EXPECT_EQ(ChkCount(section().GetFirstGeom(c, 7)), 2);
    section().WriteObjects(c, 9, ChkList({ChkPoly(ChkRect(0, 0, 3, 3))}), 1);
    EXPECT_EQ(ChkCount(section().GetFirstGeom(c, 7)), 1) << "replaced";
    section().DeleteLayType(c, 7);
    EXPECT_EQ(section().GetFirstGeom(c, 7), nullptr);
    EXPECT_EQ(ChkCount(section().GetFirstGeom(c, 1)), 2) << "type 7 keeps the input list";
    section().DeleteLayType(c, 1);
    EXPECT_EQ(section().GetFirstGeom(c, 1), nullptr);
    EXPECT_TRUE(ChkObjects<ODB_QUARN_Copper>().empty()) << "no objects on a composite layer";
    EXPECT_EQ(section().WriteObjects(-300, 1, ChkList({ChkPoly(ChkRect(0, 0, 1, 1))}), 0), 0);
    EXPECT_EQ(section().GetFirstGeom(-300, 1), nullptr) << "beyond the table";
}

TEST_F(ChkSection, CopperSetGeometryOnACompositeLayerLeavesTheRecordBare)
{
    int32_t c = section().CreateCompositeLayer(1);
    ODB_QUARN_Copper h;
    h.Create();
    // On a composite layer the polygon goes to the entry's input list and the record keeps no
    // geometry. The test does not free the polygon after the call.
    h.SetGeometry(*ChkPoly(ChkRect(0, 0, 10, 10)), c);
    EXPECT_EQ(h.GetRecord()->geom.GetGeometry(), nullptr);
    EXPECT_EQ(ChkCount(section().GetFirstGeom(c, 1)), 1);
    ODB_QUARN_Mask m;
    m.Create();
    m.SetGeometry(*ChkPoly(ChkRect(0, 0, 10, 10)), c);
    EXPECT_EQ(ChkCount(section().GetFirstGeom(c, 1)), 2) << "mask takes the same road";
    h.SetGeometry(*ChkPoly(ChkRect(0, 0, 10, 10)), 2);
    EXPECT_EQ(h.GetLayerNumber(), 2);
    ODB_QUARN_Copper first;
    first.Create();
    first.SetGeometry(*ChkPoly(ChkRect(0, 0, 10, 10)), 0);
    ASSERT_NE(first.GetRecord()->geom.GetGeometry(), nullptr) << "layer 0 is a database layer";
    EXPECT_EQ(first.GetLayerNumber(), 0);
    EXPECT_EQ(ChkCount(section().GetFirstGeom(c, 1)), 2);
}

// ---- layer operations ----

TEST_F(ChkSection, AddAndSubtractLayersBuildAComposite)
{
    copper(0, {ChkPoly(ChkRect(0, 0, 10000, 10000)), ChkPoly(ChkRect(20000, 0, 30000, 5000))});
    copper(1, {ChkPoly(ChkRect(5000, 5000, 25000, 7000))});
    int32_t c = section().CreateCompositeLayer(0);
    section().AddLayer(c, 0, 1);
    EXPECT_EQ(ChkCount(section().GetFirstGeom(c, 1)), 2);
    EXPECT_EQ(ChkObjects<ODB_QUARN_Copper>().size(), 3u) << "the sources are unchanged";
    section().SubtractLayer(c, 1, 1);
    // The bar overlaps the first pad by 5000 x 2000. It only touches the second pad, whose top is
    // at y = 5000 where the bar begins, so that one keeps its 5e7.
    EXPECT_NEAR(ChkArea(section().GetFirstGeom(c, 1)), 1e8 - 5000.0 * 2000 + 5e7, 1);
    // AddLayer only puts copies in front, so the bar is in the list twice until Merge.
    section().AddLayer(c, 1, 1);
    section().AddLayer(c, 1, 1);
    EXPECT_EQ(ChkCount(section().GetFirstGeom(c, 1)), 4) << "two copies in front";
    section().Merge(c, 1);
    // After the union the overlapping copies count once: the two pads plus the bar's part right of
    // x = 10000, which is 15000 x 2000, or 1.8e8 in all.
    EXPECT_NEAR(ChkArea(section().GetFirstGeom(c, 1)), 1e8 + 5e7 + 5000.0 * 2000 + 10000.0 * 2000 - 0, 1);
}

TEST_F(ChkSection, SubtractingEverythingKeepsDatabaseCopperAndEmptiesAComposite)
{
    copper(1, {ChkPoly(ChkRect(0, 0, 100, 100))});
    copper(2, {ChkPoly(ChkRect(-10, -10, 200, 200))});
    // Layer 2 covers layer 1 wholly, so nothing is left to write, and on a database layer the old
    // objects stay.
    section().SubtractLayer(1, 2, 1);
    EXPECT_EQ(ChkObjects<ODB_QUARN_Copper>().size(), 2u);
    int32_t c = section().CreateCompositeLayer(9);
    section().AddLayer(c, 1, 1);
    section().SubtractLayer(c, 2, 1);
    EXPECT_EQ(section().GetFirstGeom(c, 1), nullptr);
    section().AddLayer(c, 1, 1);
    section().SubtractLayer(c, 3, 1);
    EXPECT_NEAR(ChkArea(section().GetFirstGeom(c, 1)), 1e4, 1) << "an empty source: the union";
}

TEST_F(ChkSection, ExpandAndCreate)
{
    copper(1, {ChkPoly(ChkRect(0, 0, 1000, 1000))});
    section().Expand(1, 1, 100, 0, 0);
    // Growing a 1000-unit square by 100 adds four strips of 1000 x 100 and four quarter circles of
    // radius 100, about 1,431,416 in all.
    const double grown = 1e6 + 4e5 + 3.141592653589793 * 1e4; // the corners rounded
    EXPECT_NEAR(ChkArea(section().GetFirstGeom(1, 1)), grown, 500);
    int32_t c = section().CreateCompositeLayer(2);
    section().AddLayer(c, 1, 1);
    // A composite has one list for types 1 and 2, but an expansion of type 2 does not reach it;
    // otherwise the area would grow by another 50 on each side.
    section().ExpandAll(2, 50, 0, 0);
    EXPECT_NEAR(ChkArea(section().GetFirstGeom(c, 1)), grown, 500) << "type 2 leaves composites";
    SYS_Box box(-1000, -1000, 3000, 3000);
    // Create leaves the box minus what the list held: 16,000,000 less the grown pad.
    section().Create(&box, c, 1);
    EXPECT_NEAR(ChkArea(section().GetFirstGeom(c, 1)), 4000.0 * 4000 - grown, 500);
    SYS_Box empty;
    section().Create(&empty, c, 1);
    EXPECT_EQ(section().GetFirstGeom(c, 1), nullptr) << "an empty box empties a composite";
    section().Create(&empty, 1, 1);
    EXPECT_EQ(ChkObjects<ODB_QUARN_Copper>().size(), 1u) << "and keeps a layer's objects";
}

TEST_F(ChkSection, IdAtPointNamesTheIslandAroundAVoid)
{
    copper(1, {ChkPoly(ChkRect(0, 0, 10000, 10000)), ChkPoly(ChkRectCw(4000, 4000, 6000, 6000), true),
               ChkPoly(ChkRect(20000, 0, 30000, 10000))});
    // The second entry, layer -4, gets a copy of layer 1, so both kinds of layer answer for the
    // same shapes.
    for (int32_t layer : {1, section().CreateCompositeLayer(3)}) {
        if (layer < 0) section().AddLayer(layer, 1, 1);
        SYS_Point a(1000, 1000), b(9000, 8000), hole(5000, 5000), other(25000, 5000), outside(15000, 5000);
        // The id is compared only with other ids of the same layer and with 0, which means no
        // polygon there; its value is not fixed.
        int32_t id = section().GetIdAtPoint(a, layer, 1);
        EXPECT_NE(id, 0) << layer;
        EXPECT_EQ(section().GetIdAtPoint(b, layer, 1), id) << layer;
        EXPECT_EQ(section().GetIdAtPoint(hole, layer, 1), id) << "a void's point names its island";
        EXPECT_NE(section().GetIdAtPoint(other, layer, 1), id);
        EXPECT_NE(section().GetIdAtPoint(other, layer, 1), 0);
        EXPECT_EQ(section().GetIdAtPoint(outside, layer, 1), 0);
    }
}

TEST_F(ChkSection, DeletionByLayerAndType)
{
    ODB_QUARN_ThermalTemplate t;
    t.Create();
    copper(1, {ChkPoly(ChkRect(0, 0, 10, 10))});
    copper(2, {ChkPoly(ChkRect(0, 0, 10, 10))});
    section().WriteObjects(1, 8, ChkList({ChkPoly(ChkRect(0, 0, 10, 10))}), 0);
    section().WriteObjects(1, 9, ChkList({ChkPoly(ChkRect(0, 0, 10, 10))}), 0);
    section().DeleteLayType(1, 8);
    EXPECT_TRUE(ChkObjects<ODB_QUARN_StarvedThermal>().empty());
    EXPECT_EQ(ChkObjects<ODB_QUARN_PinHole>().size(), 1u);
    EXPECT_EQ(ChkObjects<ODB_QUARN_Copper>().size(), 2u);
    // Removes the copper of layer 1 but keeps that of layer 2, the pin hole and the template.
    section().DeleteAll(1);
    EXPECT_EQ(ChkObjects<ODB_QUARN_Copper>().size(), 1u);
    EXPECT_EQ(ChkObjects<ODB_QUARN_PinHole>().size(), 1u) << "pin holes stay";
    EXPECT_EQ(ChkObjects<ODB_QUARN_ThermalTemplate>().size(), 1u);
    // 0 stands for every layer here, not for layer 0: the copper of layer 2 and the template go
    // too.
    section().DeleteAll(0);
    EXPECT_TRUE(ChkObjects<ODB_QUARN_Copper>().empty());
    EXPECT_TRUE(ChkObjects<ODB_QUARN_ThermalTemplate>().empty());
    int32_t c = section().CreateCompositeLayer(5);
    section().AddLayer(c, 1, 1);
    section().WriteObjects(c, 1, ChkList({ChkPoly(ChkRect(0, 0, 10, 10))}), 0);
    ODB_QUARN_Copper::DeleteAll(c);
    EXPECT_EQ(section().GetFirstGeom(c, 1), nullptr);
    section().DeleteAll(c);
    EXPECT_EQ(section().CreateCompositeLayer(5), c) << "the id stays registered";
}

TEST_F(ChkSection, NegativeFlagIsTheDatabaseLayers)
{
    EXPECT_EQ(section().IsNegativeLayer(2), 0);
    section().SetNegativeLayer(2, 1);
    EXPECT_EQ(section().IsNegativeLayer(2), 1);
    EXPECT_EQ(db.GetLayer(2)->IsLayerNegative(), 1);
    // Neither number is a layer of this four-layer database; the calls must do nothing, and
    // reading them back gives 0.
    section().SetNegativeLayer(-1, 1);
    section().SetNegativeLayer(99, 1);
    EXPECT_EQ(section().IsNegativeLayer(-1), 0);
    EXPECT_EQ(section().IsNegativeLayer(99), 0);
}

TEST_F(ChkSection, SaveDumpsUsedLayersAndComposites)
{
    copper(1, {ChkPoly(ChkRect(0, 0, 10, 10))});
    section().WriteObjects(2, 5, ChkList({ChkPoly(ChkRect(0, 0, 5, 5))}), 0);
    int32_t c = section().CreateCompositeLayer(7);
    section().AddLayer(c, 1, 1);
    std::string path = ::testing::TempDir() + "chk_section_save.txt";
    { std::ofstream(path) << "old\n"; }
    section().Save(path.c_str());
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> labels;
    std::string line;
    while (std::getline(text, line))
        if (line.rfind("L ", 0) == 0) labels.push_back(line);
    // The composite is labelled with its id 7, not with its layer -8; unused layers write no
    // label.
    EXPECT_EQ(labels, (std::vector<std::string>{"L 1QUARN_Copper", "L 2QUARN_AcidTrap", "L 7Composite"}));
    EXPECT_EQ(text.str().find("old"), std::string::npos) << "the file is emptied first";
    // The dump reads back as the geometry text it is: one block per polygon, the corners kept.
    std::vector<SasTextBlock> blocks;
    // The parser takes a pointer and a length, so the text must stay in one named string for the
    // call rather than a fresh str() for each argument.
    const std::string all = text.str();
    SasParseGeomText(all.data(), all.size(), blocks);
    ASSERT_EQ(blocks.size(), 3u);
    SYS_Box first;
    for (const SasCorner& k : blocks[0].geom.corners) first.Increase(k.p.x, k.p.y);
    EXPECT_EQ(first.x1 - first.x0, 10);
    EXPECT_EQ(first.y1 - first.y0, 10);
    std::remove(path.c_str());
}

// ---- check runs ----

TEST_F(ChkSection, RegionCollectionFollowsTheBoxAndTheWidths)
{
    copper(1, {ChkPoly(ChkRect(0, 0, 100 * kChkMil, 60 * kChkMil))});
    SYS_Box touching(100 * kChkMil, 0, 200 * kChkMil, 60 * kChkMil);
    EXPECT_EQ(section().FindAcidTraps(1, touching, 5 * kChkMil, 45 * kChkDeg), 0);
    // A filled pad drawn with a 2000-unit line: its outline lies half the width out.
    DBD_GeomHdr* pad = ChkPoly(ChkRect(0, 0, 20000, 20000));
    pad->SetWidth(2000);
    section().WriteObjects(3, 2, ChkList({pad}), 0);
    for (int32_t e : {0, 300, -300}) {
        DBD_GeomHdr* got = db.section.SetRegionInt(3, nullptr, 2, e);
        ASSERT_NE(got, nullptr) << e;
        SYS_Box box;
        PolyListIter().GetGeomExtents(box, got);
        // Half of the 2000-unit line width counts along with e and takes its sign: 300 gives 1300,
        // so the top is at 21300, and -300 gives -1300, so the top is at 18700.
        int32_t offset = e == 0 ? 1000 : e > 0 ? e + 1000 : e - 1000;
        EXPECT_NEAR(box.y1, 20000 + offset, 3) << e;
        EXPECT_NEAR(box.x0, -offset, 3) << e;
        // The caller owns the collected list, so each round frees it.
        SGU_ListDelete(got);
    }
}

TEST_F(ChkSection, FindOperationsRecordTheirObjects)
{
    // A 30-degree notch: one acid trap.
    const double half = 40.0 * std::tan(30 * 3.141592653589793 / 360.0);
    const int32_t l = int32_t(std::lround((50.0 - half) * kChkMil)), r = int32_t(std::lround((50.0 + half) * kChkMil));
    copper(1, {ChkPoly({{0, 0}, {100 * kChkMil, 0}, {100 * kChkMil, 60 * kChkMil}, {r, 60 * kChkMil},
                        {50 * kChkMil, 20 * kChkMil}, {l, 60 * kChkMil}, {0, 60 * kChkMil}})});
    EXPECT_EQ(section().FindAcidTraps(1, everywhere(), 5 * kChkMil, 45 * kChkDeg), 1);
    ASSERT_EQ(ChkObjects<ODB_QUARN_AcidTrap>().size(), 1u);
    EXPECT_EQ(ChkObjects<ODB_QUARN_AcidTrap>()[0].GetLayerNumber(), 1);

    // A 2-mil spur: one sliver.
    copper(2, {ChkPoly({{0, 0}, {60 * kChkMil, 0}, {60 * kChkMil, 30 * kChkMil}, {100 * kChkMil, 30 * kChkMil},
                        {100 * kChkMil, 32 * kChkMil}, {60 * kChkMil, 32 * kChkMil}, {60 * kChkMil, 60 * kChkMil},
                        {0, 60 * kChkMil}})});
    // This step uses another layer than the notch, so the earlier pad stays out of the run; the
    // spur lies from y = 30 to 32 mils.
    EXPECT_EQ(section().FindSlivers(2, everywhere(), 5 * kChkMil), 1);
    ASSERT_EQ(ChkObjects<ODB_QUARN_Sliver>().size(), 1u);
    EXPECT_EQ(ChkObjects<ODB_QUARN_Sliver>()[0].GetLayerNumber(), 2);

    // A 4-mil void in a pad: one pin hole.
    copper(3, {ChkPoly(ChkRect(0, 0, 60 * kChkMil, 60 * kChkMil)),
               ChkPoly(ChkRectCw(20 * kChkMil, 20 * kChkMil, 24 * kChkMil, 24 * kChkMil), true)});
    EXPECT_EQ(section().FindPinHoles(3, everywhere(), 8), 1);
    ASSERT_EQ(ChkObjects<ODB_QUARN_PinHole>().size(), 1u);

    // Two pads 2 mils apart in one mask opening: one bridge, written on the copper layer.
    section().DeleteAll(0);
    // The deletion above takes the notched pad off layer 1 and the spurred one off layer 2, so the
    // two pads and the opening are alone there. The gap runs from x = 20 to 22 mils, inside the
    // opening.
    copper(1, {ChkPoly(ChkRect(0, 0, 20 * kChkMil, 20 * kChkMil)), ChkPoly(ChkRect(22 * kChkMil, 0, 42 * kChkMil, 20 * kChkMil))});
    section().WriteObjects(2, 2, ChkList({ChkPoly(ChkRect(-5 * kChkMil, -5 * kChkMil, 60 * kChkMil, 25 * kChkMil))}), 0);
    EXPECT_EQ(section().FindSolderBridges(1, 2, everywhere(), 5 * kChkMil), 1);
    ASSERT_EQ(ChkObjects<ODB_QUARN_SolderBridge>().size(), 1u);
    EXPECT_EQ(ChkObjects<ODB_QUARN_SolderBridge>()[0].GetLayerNumber(), 1);
}

// A thermal of four ties at (0, 0) on layer 1 in a plane with a clearance ring cut by the ties;
// the first `cut` ties lie over the clearance (their copper spoke is missing).
void starvedFixture(QUARN_Section& s, int cut, ODB_QUARN_Thermal& thermal)
{
    const int32_t m = kChkMil;
    ODB_QUARN_ThermalTemplate t;
    t.Create();
    t.SetId(1);
    // 162000000 angle units are 90 degrees, at 1800000 to the degree, so the ties stand a quarter
    // turn apart, with tie 0 to the right. Each is 16 mils wide and 30 long from the centre.
    for (int k = 0; k < 4; ++k) t.AddCheckRegion(16 * m, 30 * m, k * 162000000, SYS_Point(0, 0));
    thermal.Create(t, {0, 0, 0}, 1);
    // Copper: a plane with a ring clearance between radius 20 and 40 mils (as a square ring),
    // bridged by spokes along the axes except for the cut ones.
    std::vector<DBD_GeomHdr*> polys{ChkPoly(ChkRect(-100 * m, -100 * m, 100 * m, 100 * m)),
                                    ChkPoly(ChkRectCw(-40 * m, -40 * m, 40 * m, 40 * m), true),
                                    ChkPoly(ChkRect(-20 * m, -20 * m, 20 * m, 20 * m))};
    // Starts with the right-hand spoke, to match tie 0. Each spans 15 to 45 mils from the centre,
    // so it laps over both the inner pad, which ends at 20, and the plane, which starts at 40; it
    // is 20 mils wide against 16 for a tie.
    const std::vector<std::vector<SYS_Point>> spokes{ChkRect(15 * m, -10 * m, 45 * m, 10 * m), ChkRect(-10 * m, 15 * m, 10 * m, 45 * m),
                                                      ChkRect(-45 * m, -10 * m, -15 * m, 10 * m), ChkRect(-10 * m, -45 * m, 10 * m, -15 * m)};
    // Starts at cut and so leaves out the first spokes: 1 drops the right-hand one, 4 would drop
    // them all. cut must not be negative, as it is cast to an index.
    for (int k = cut; k < 4; ++k) polys.push_back(ChkPoly(spokes[size_t(k)]));
    s.WriteObjects(1, 1, ChkList(polys), 0);
}

struct StarvedCase {
    const char* name;
    int cut;
    int32_t minTies;
    int expected;
};

class StarvedCases : public ChkSection, public ::testing::WithParamInterface<StarvedCase> {};

TEST_P(StarvedCases, BadTiesAreRecordedOnTheirThermal)
{
    const StarvedCase& c = GetParam();
    ODB_QUARN_Thermal thermal;
    starvedFixture(section(), c.cut, thermal);
    EXPECT_EQ(section().FindStarvedThermals(1, everywhere(), c.minTies), c.expected);
    std::vector<ODB_QUARN_StarvedThermal> found = ChkObjects<ODB_QUARN_StarvedThermal>();
    ASSERT_EQ(int(found.size()), c.expected);
    // The thermal must count the same records that the database lists, so a result that is not
    // linked to its thermal fails here.
    EXPECT_EQ(thermal.GetQUARN_StarvedThermalCount(), c.expected);
    for (auto& s : found) {
        ODB_QUARN_Thermal owner;
        ASSERT_TRUE(s.GetOwningQUARN_Thermal(&owner));
        EXPECT_EQ(owner.GetRecord(), thermal.GetRecord());
        EXPECT_EQ(s.GetLayerNumber(), 1);
    }
    EXPECT_EQ(DB_GeomGroup::Of(thermal.GetRecord()->geom.GetGeometry())->node.tag, 4) << "the counter is put back";
}

// With one tie cut, three are good: too few for a minimum of 4, so the bad tie is reported, but
// enough for 3, so nothing is. Two cut ties without a minimum give two records.
INSTANTIATE_TEST_SUITE_P(Cases, StarvedCases,
                         ::testing::Values(StarvedCase{"AllTiesGood", 0, 4, 0}, StarvedCase{"OneCutTieUnderFour", 1, 4, 1},
                                           StarvedCase{"OneCutTieEnoughForThree", 1, 3, 0},
                                           StarvedCase{"EveryBadTieWithoutMinimum", 2, 0, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChkSection, ACheckOnACompositeLeavesItsResultsInTheEntry)
{
    int32_t c = section().CreateCompositeLayer(12);
    section().WriteObjects(c, 1,
                           ChkList({ChkPoly(ChkRect(0, 0, 60 * kChkMil, 60 * kChkMil)),
                                    ChkPoly(ChkRectCw(20 * kChkMil, 20 * kChkMil, 24 * kChkMil, 24 * kChkMil), true),
                                    ChkPoly(ChkRectCw(40 * kChkMil, 40 * kChkMil, 43 * kChkMil, 43 * kChkMil), true)}),
                           0);
    // A result left in the entry beforehand; the count of 2 rather than 3 after the run shows that
    // it was replaced.
    section().WriteObjects(c, 9, ChkList({ChkPoly(ChkRect(0, 0, 1, 1))}), 0);
    EXPECT_EQ(section().FindPinHoles(c, everywhere(), 8), 2);
    EXPECT_EQ(ChkCount(section().GetFirstGeom(c, 9)), 2) << "earlier results replaced";
    EXPECT_TRUE(ChkObjects<ODB_QUARN_PinHole>().empty());
    EXPECT_EQ(section().FindPinHoles(-400, everywhere(), 8), 0);
}

} // namespace

namespace {

TEST_F(ChkSection, NegativeLayerTurnsDrawnShapesIntoVoids)
{
    copper(2, {ChkPoly(ChkRect(0, 0, 1000, 1000)), ChkPoly(ChkRect(3000, 0, 4000, 1000))});
    section().SetNegativeLayer(2, 1);
    SYS_Box box(-5000, -5000, 9000, 6000);
    // The flag has to be set before this call, which turns the region over as it collects it.
    DBD_GeomHdr* got = db.section.SetRegionInt(2, &box, 1, 0);
    // The plane minus the shapes: no outline of its own, the shapes as its voids.
    ASSERT_EQ(ChkCount(got), 2);
    std::vector<int32_t> lefts;
    for (DBD_GeomHdr* g = got; g; g = SGU_ListNext(g)) {
        EXPECT_TRUE(g->IsClockwise());
        SYS_Box b;
        PolyListIter().GetGeomExtents(b, g);
        EXPECT_EQ(b.x1 - b.x0, 1000);
        lefts.push_back(b.x0);
    }
    std::sort(lefts.begin(), lefts.end());
    EXPECT_EQ(lefts, (std::vector<int32_t>{0, 3000}));
    // The collection leaves the layer's sign in the section, where it can be read after the call.
    EXPECT_EQ(db.section.NegativeLayer, 1);
    SGU_ListDelete(got);
}

} // namespace

namespace {

TEST_F(ChkSection, ScannersFollowTheirLists)
{
    int32_t c = section().CreateCompositeLayer(20);
    EXPECT_EQ(section().GetScanner(-400, 1, 0), nullptr);
    EXPECT_EQ(section().GetScanner(7, 1, 0), nullptr) << "beyond the layer count";
    EXPECT_EQ(section().GetScanner(1, 10, 0), nullptr) << "beyond the types";
    EXPECT_EQ(section().GetFirstGeom(1, 10), nullptr);
    section().WriteObjects(c, 1, ChkList({ChkPoly(ChkRect(0, 0, 10, 10)), ChkPoly(ChkRect(20, 0, 30, 10))}), 0);
    SAS_Scan* scan = section().GetScanner(c, 1, 0);
    ASSERT_NE(scan, nullptr);
    EXPECT_EQ(scan->Geoms().size(), 2u);
    section().WriteObjects(c, 1, ChkList({ChkPoly(ChkRect(40, 0, 50, 10))}), 0);
    // The scanner is fetched again after each write, because the reload is seen through
    // GetScanner; the test does not rely on the pointer it got before.
    EXPECT_EQ(section().GetScanner(c, 1, 0)->Geoms().size(), 3u) << "reloaded after the list grew";
    copper(1, {ChkPoly(ChkRect(0, 0, 10, 10))});
    SAS_Scan* layerScan = section().GetScanner(1, 1, 0);
    ASSERT_NE(layerScan, nullptr) << "made on first use";
    EXPECT_EQ(layerScan->Geoms().size(), 1u);
    copper(1, {ChkPoly(ChkRect(20, 0, 30, 10))});
    EXPECT_EQ(section().GetScanner(1, 1, 0)->Geoms().size(), 2u) << "reloaded after the layer changed";
}

} // namespace

namespace {

// A template of four ties (16 mils wide, 30 long) round (0, 0), one thermal of it on the layer.
void fourTieThermal(ODB_QUARN_Thermal& thermal, int32_t layer)
{
    ODB_QUARN_ThermalTemplate t;
    t.Create();
    t.SetId(7);
    for (int k = 0; k < 4; ++k) t.AddCheckRegion(16 * kChkMil, 30 * kChkMil, k * 162000000, SYS_Point(0, 0));
    thermal.Create(t, {0, 0, 0}, layer);
}

TEST_F(ChkSection, OnANegativeLayerTheUndrawnPlaneFeedsTheTies)
{
    const int32_t m = kChkMil;
    ODB_QUARN_Thermal thermal;
    fourTieThermal(thermal, 3);
    // Drawn on a negative layer: a clearance over the right-hand tie only; the plane is copper.
    section().WriteObjects(3, 1, ChkList({ChkPoly(ChkRect(20 * m, -12 * m, 40 * m, 12 * m))}), 0);
    // With the flag set the rectangle is a gap in the plane. It covers the outer end of the
    // right-hand tie, x from 20 to 30 mils, over its full width of 16.
    section().SetNegativeLayer(3, 1);
    EXPECT_EQ(section().FindStarvedThermals(3, everywhere(), 3), 0) << "three good ties are enough";
    EXPECT_EQ(section().FindStarvedThermals(3, everywhere(), 4), 1);
    std::vector<ODB_QUARN_StarvedThermal> found = ChkObjects<ODB_QUARN_StarvedThermal>();
    ASSERT_EQ(found.size(), 1u);
    SYS_Box at;
    PolyListIter().GetGeomExtents(at, found[0].GetRecord()->geom.GetGeometry());
    // Of the four ties only the right-hand one reaches x = 30 mils; the upper and lower ones end
    // at 8 and the left one at 0.
    EXPECT_EQ(at.x1, 30 * m) << "the right-hand tie";
    EXPECT_EQ(thermal.GetQUARN_StarvedThermalCount(), 1);
}

TEST_F(ChkSection, TheBoxChoosesTheTiesItMeets)
{
    const int32_t m = kChkMil;
    ODB_QUARN_Thermal thermal;
    starvedFixture(section(), 1, thermal); // the right-hand tie (x from 0 to 30 mils) is cut
    struct Row {
        SYS_Box box;
        int expected;
    };
    // The bad tie begins at x = 0, so the first box, which ends there, only touches it and gives
    // 0, while the second, which begins there, gives 1. The last box holds all four ties and still
    // gives 1, since the other three are good.
    for (Row r : {Row{SYS_Box(-100 * m, -100 * m, 0, 100 * m), 0}, Row{SYS_Box(0, -100 * m, 100 * m, 100 * m), 1},
                  Row{SYS_Box(200 * m, 200 * m, 300 * m, 300 * m), 0}, Row{SYS_Box(-35 * m, -35 * m, 35 * m, 35 * m), 1}}) {
        // Clears the last row's records so that the object count below belongs to this row alone.
        section().DeleteLayType(1, 8);
        EXPECT_EQ(section().FindStarvedThermals(1, r.box, 0), r.expected) << r.box.x0 << "," << r.box.y0;
        EXPECT_EQ(int(ChkObjects<ODB_QUARN_StarvedThermal>().size()), r.expected);
    }
}

TEST_F(ChkSection, AnEngineRunPastTheFindOperationsWritesNothing)
{
    copper(3, {ChkPoly(ChkRect(0, 0, 60 * kChkMil, 60 * kChkMil)),
               ChkPoly(ChkRectCw(20 * kChkMil, 20 * kChkMil, 24 * kChkMil, 24 * kChkMil), true)});
    // Through the base reference the call reaches the engine's own four-argument run, which does
    // not choose a writer as the section's three-argument run does.
    QUARN_Check& engine = section();
    EXPECT_EQ(engine.FindPinHoles(3, nullptr, 8, 0), 0);
    EXPECT_TRUE(ChkObjects<ODB_QUARN_PinHole>().empty());
    EXPECT_EQ(section().FindPinHoles(3, everywhere(), 8), 1) << "the section's own run chooses its writer";
}

} // namespace

namespace {

// The polygon a walk over the whole list names for a point: the smallest outline that holds it.
int32_t islandByWalk(DBD_GeomHdr* list, const SYS_Point& p)
{
    DBD_GeomHdr* best = nullptr;
    double bestArea = 0;
    for (DBD_GeomHdr* g = list; g; g = SGU_ListNext(g)) {
        // Voids are passed over, so a point in a void is named by the outline around it.
        if (g->IsClockwise() || !SGU::PtInPoly(&p, g, 0)) continue;
        double a = std::fabs(SGU::PolyArea(g));
        if (!best || a < bestArea) best = g, bestArea = a;
    }
    // The id is the polygon's address, so it differs between a layer and its composite copy; 0
    // means no polygon.
    return best ? int32_t(Db_ToAddr(best)) : 0;
}

TEST_F(ChkSection, PicksThroughTheScannerNameWhatAWalkNames)
{
    // A row of pads with voids, each void holding a small island, and a long bar over them all.
    std::vector<DBD_GeomHdr*> polys;
    // Pads are 2000 wide at a pitch of 3000, with a void from 500 to 1500 and an island from 800
    // to 1200 in it, measured from each pad's corner.
    for (int32_t k = 0; k < 12; ++k) {
        int32_t x = k * 3000;
        polys.push_back(ChkPoly(ChkRect(x, 0, x + 2000, 2000)));
        polys.push_back(ChkPoly(ChkRectCw(x + 500, 500, x + 1500, 1500), true));
        polys.push_back(ChkPoly(ChkRect(x + 800, 800, x + 1200, 1200)));
    }
    polys.push_back(ChkPoly(ChkRect(-500, 2500, 40000, 3000)));
    copper(1, polys);
    int32_t c = section().CreateCompositeLayer(30);
    section().AddLayer(c, 1, 1);
    for (int32_t layer : {1, c}) {
        int named = 0;
        // Steps of 137 and 211 do not divide the pitch of 3000, so the samples fall on different
        // spots of each pad. There are 276 x 18 = 4968 points per layer.
        for (int32_t x = -700; x < 37000; x += 137)
            for (int32_t y = -300; y < 3300; y += 211) {
                SYS_Point p(x, y);
                int32_t want = islandByWalk(section().GetFirstGeom(layer, 1), p);
                ASSERT_EQ(section().GetIdAtPoint(p, layer, 1), want) << layer << " at " << x << "," << y;
                named += want != 0;
            }
        // Without this the loop would also pass if both ways named nothing anywhere.
        EXPECT_GT(named, 1000) << layer;
    }
    // Both points are in the second pad: (4000, 1000) on its island, 3800 to 4200, and (3600, 600)
    // in the void around it, which names the outer outline.
    SYS_Point onIsland(3000 + 1000, 1000), inVoid(3000 + 600, 600);
    EXPECT_NE(section().GetIdAtPoint(onIsland, 1, 1), section().GetIdAtPoint(inVoid, 1, 1)) << "the island is its own";
}

} // namespace
