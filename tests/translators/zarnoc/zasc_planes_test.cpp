// The Zarnoc ASCII import's planes and layer spans: a plane layer that names its net is that
// net's copper over the design, less what other owners draw on it; blind and buried styles span
// the layers of their range.
#include "translators/zarnoc/zasc_import_fixture.h"
#include "walk/ext_design.h"

namespace {

using zasc_test::ZascImport;
using zasc_test::ZascTest_ReadText;
using zasc_test::kZascMil;

// The plane polygons of the net on the layer.
std::vector<const Item*> planesOf(Net* net, const Layer* layer)
{
    std::vector<const Item*> planes;
    for (const Item* i = Item_First(Net_GetObjects(net)); i; i = i->next)
        if ((i->kind & kItemKindMask) == kItemPolygon && i->poly.polyType == kPolyType2 && i->layer == layer)
            planes.push_back(i);
    return planes;
}

Box boxOf(const SList* outline)
{
    Box b {};
    b.xmin = b.ymin = INT32_MAX;
    b.xmax = b.ymax = INT32_MIN;
    for (const Vertex* v = Vtx_First(outline); v; v = Vtx_Next(v)) {
        b.xmin = std::min(b.xmin, v->x);
        b.ymin = std::min(b.ymin, v->y);
        b.xmax = std::max(b.xmax, v->x);
        b.ymax = std::max(b.ymax, v->y);
    }
    return b;
}

const std::string kPlaneObj = "(planeObj (width 10.0) (planeOutline (pt 0 0) (pt 5000 0) (pt 5000 4000) (pt 0 4000)) "
                              "(netNameRef \"GND\"))";

TEST_F(ZascImport, PlaneLayerOfANetIsThatNetsCopperOverTheDesign)
{
    struct Row {
        const char* what;
        std::string planeObj;
        size_t gndPlanes;
        int voids; // of the design-wide plane
    };
    const Row rows[] = {
        {"the file's own plane object of the layer's net", kPlaneObj, 1, -1},
        {"no plane object: the whole design", "", 1, 0},
        {"another net's plane object is cut out of it",
         "(planeObj (width 10.0) (planeOutline (pt 100 100) (pt 900 100) (pt 900 900) (pt 100 900)) "
         "(netNameRef \"VCC\"))",
         1, 1},
    };
    for (const Row& row : rows) {
        std::string log;
        ASSERT_EQ(import(boardWith(kPlaneObj, row.planeObj), &log), 1) << row.what << log;
        Layer* plane = layer("GNDPlane");
        const std::vector<const Item*> planes = planesOf(net("GND"), plane);
        ASSERT_EQ(planes.size(), row.gndPlanes) << row.what;
        if (row.voids < 0) {
            EXPECT_EQ(boxOf(planes[0]->poly.outline).xmax, 5000 * kZascMil) << row.what;
            continue;
        }
        Box design {};
        ASSERT_TRUE(Ext_OfDesign(f_.w, &design));
        const Box got = boxOf(planes[0]->poly.outline);
        EXPECT_EQ(got.xmin, design.xmin) << row.what;
        EXPECT_EQ(got.ymin, design.ymin) << row.what;
        EXPECT_EQ(got.xmax, design.xmax) << row.what;
        EXPECT_EQ(got.ymax, design.ymax) << row.what;
        EXPECT_EQ(count(Item_First(planes[0]->poly.voids)), row.voids) << row.what;
        if (row.voids == 1)
            EXPECT_EQ(boxOf(Item_First(planes[0]->poly.voids)->poly.outline).xmax, 900 * kZascMil) << row.what;
    }
}

TEST_F(ZascImport, PlaneLayerWithoutANetGetsNoPlane)
{
    std::string text = ZascTest_ReadText(Test_DataPath("/zarnoc/demo_board.pcb"));
    for (const std::string& cut : {std::string(" (netNameRef \"GND\"))\n  (layerDef \"Board\""), kPlaneObj}) {
        const size_t at = text.find(cut);
        ASSERT_NE(at, std::string::npos) << cut;
        text.replace(at, cut.size(), cut == kPlaneObj ? "" : ")\n  (layerDef \"Board\"");
    }
    std::string log;
    ASSERT_EQ(import(write(text), &log), 1) << log;
    EXPECT_TRUE(planesOf(net("GND"), layer("GNDPlane")).empty());
}

} // namespace
