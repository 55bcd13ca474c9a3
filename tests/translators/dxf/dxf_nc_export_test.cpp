// The NC elements of an NC layer in the DXF export: drill hits as circles of their tool's
// diameter, mill paths as polylines and arcs as wide as the tool; read back by ezdxf when it is
// installed for /usr/bin/python3. Before, the export wrote an NC layer with its drawn objects only.
#include "dxf_design_test.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "journal/undo_journal.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/list.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_element_ops.h"
#include "ncdata/nc_tool_table.h"
#include "support/temp_dir.h"
#include "translators/dxf/dxf_export.h"
#include "translators/dxf/dxf_model.h"
#include "translators/dxf/dxf_read.h"
#include "translators/dxf/dxf_write.h"
#include "translators/trx_services.h"

namespace {

constexpr int32_t kMil = 12700;
constexpr int32_t kDrillSize = 40 * kMil;
constexpr int32_t kMillSize = 100 * kMil;

class DxfNcExport : public DxfDesignTest {
protected:
    void SetUp() override
    {
        DxfDesignTest::SetUp();
        NcData_AddModelServices();
        Trx_RegisterApertureWriters();
        path_ = dir_.path() + "/nc.dxf";
        Layer* nc = f_.nc;
        Layer_SetNcTableQuiet(nc, NcTool_AddTable(f_.w, NcTool_GetTableList(f_.w), 3));
        if (!nc->ncElements)
            nc->ncElements = Node_NewList();
        NcTool* drill = NcTool_AddToolNextNumber(nc->ncTable);
        NcTool* mill = NcTool_AddToolNextNumber(nc->ncTable);
        ASSERT_TRUE(drill && mill);
        drill->size = kDrillSize;
        mill->size = kMillSize;
        NcElement* hits = Nc_FindOrAddElementByTool(f_.w, nc->ncElements, kNcPlatedDrill, drill->number, 0);
        ASSERT_TRUE(Nc_AddPoint(hits, kNcHit, 1000 * kMil, 500 * kMil));
        ASSERT_TRUE(Nc_AddPoint(hits, kNcHit, -300 * kMil, 200 * kMil));
        // A route: two straight cuts, then a counter-clockwise half circle about (400, 0) to (500, 0).
        NcElement* route = Nc_NewElement(kNcMillPath, mill->number, 0);
        ASSERT_TRUE(route);
        Nc_AddPoint(route, kNcPoint, 0, 0);
        Nc_AddPoint(route, kNcPoint, 200 * kMil, 0);
        Nc_AddArcPoint(route, 300 * kMil, 0, 400 * kMil, 0, 0);
        Nc_AddPoint(route, kNcPoint, 500 * kMil, 0);
        Nc_AppendElement(nc, route);
    }
    void TearDown() override
    {
        NcTool_DeleteAllTables(f_.w);
        DxfDesignTest::TearDown();
    }
    std::string exportNc()
    {
        DxfOp_InitInfo(f_.w, path_.c_str());
        DxfWriter* d = DxfOut_WriterOf(f_.w);
        d->layers.push_back(f_.nc->number);
        perUnit_ = d->unit == 1 ? 500000.0 : 12700000.0;
        EXPECT_EQ(DxfOp_Export(f_.w), 1);
        std::ifstream in(path_);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    double units(double value) const { return value * perUnit_; }
    TempDir dir_;
    std::string path_;
    double perUnit_ = 1;
};

size_t count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

TEST_F(DxfNcExport, DrillHitsAndMillPathsOfASelectedNcLayerAreWritten)
{
    const int32_t items = Dsn_Of(f_.w)->items->count, nodes = Dsn_Of(f_.w)->freeNodes->count;
    const std::string text = exportNc();
    EXPECT_EQ(count(text, "\n  0\nCIRCLE\n"), 2u) << "one circle per drill hit";
    EXPECT_EQ(count(text, "\n  0\nPOLYLINE\n"), 2u) << "the straight run and the arc";
    EXPECT_EQ(Dsn_Of(f_.w)->items->count, items) << "the design gets no converted objects";
    EXPECT_EQ(Dsn_Of(f_.w)->freeNodes->count, nodes);
}

TEST_F(DxfNcExport, EzdxfReadsTheHolesAtTheirToolSizeAndTheRouteAsTheToolPath)
{
    exportNc();
    const std::string script = dir_.path() + "/nc.py", out = dir_.path() + "/nc.txt";
    std::ofstream(script) << "import sys, ezdxf\n"
                             "doc = ezdxf.readfile(sys.argv[1])\n"
                             "print('audit', len(doc.audit().errors))\n"
                             "for e in doc.modelspace():\n"
                             "    t = e.dxftype()\n"
                             "    if t == 'CIRCLE':\n"
                             "        c = e.dxf.center\n"
                             "        print('C', e.dxf.layer, '%.6f %.6f %.6f' % (c.x, c.y, e.dxf.radius))\n"
                             "    elif t == 'POLYLINE':\n"
                             "        v = list(e.vertices)\n"
                             "        print('P', e.dxf.layer, '%.6f' % e.dxf.default_start_width, len(v),\n"
                             "              ' '.join('%.6f %.6f %.6f' % (p.dxf.location.x, p.dxf.location.y,\n"
                             "                       p.dxf.bulge) for p in v))\n";
    if (std::system("/usr/bin/python3 -c 'import ezdxf' 2>/dev/null") != 0)
        GTEST_SKIP() << "ezdxf is not installed for /usr/bin/python3";
    ASSERT_EQ(std::system(("/usr/bin/python3 '" + script + "' '" + path_ + "' > '" + out + "' 2>&1").c_str()), 0);
    std::ifstream in(out);
    std::string line;
    int audit = -1;
    std::vector<std::vector<double>> circles, polylines;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        std::string kind, layer;
        s >> kind;
        if (kind == "audit") {
            s >> audit;
            continue;
        }
        s >> layer;
        EXPECT_EQ(layer, DxfOut_MakeLayerName(f_.nc));
        std::vector<double> v;
        for (double x; s >> x;)
            v.push_back(x);
        (kind == "C" ? circles : polylines).push_back(v);
    }
    EXPECT_EQ(audit, 0);
    ASSERT_EQ(circles.size(), 2u);
    EXPECT_NEAR(units(circles[0][0]), 1000 * kMil, 1);
    EXPECT_NEAR(units(circles[0][1]), 500 * kMil, 1);
    EXPECT_NEAR(units(circles[0][2]), kDrillSize / 2, 1) << "the radius is half the tool";
    EXPECT_NEAR(units(circles[1][0]), -300 * kMil, 1);
    ASSERT_EQ(polylines.size(), 2u);
    // width, vertex count, then x y bulge per vertex.
    for (const auto& p : polylines)
        EXPECT_NEAR(units(p[0]), kMillSize, 1) << "as wide as the mill";
    ASSERT_EQ(polylines[0].size(), 2u + 3 * 3);
    EXPECT_NEAR(units(polylines[0][2 + 3]), 200 * kMil, 1);
    EXPECT_NEAR(units(polylines[0][2 + 6]), 300 * kMil, 1) << "the run goes on to the arc's start";
    ASSERT_EQ(polylines[1].size(), 2u + 2 * 3);
    EXPECT_NEAR(units(polylines[1][2]), 300 * kMil, 1);
    EXPECT_NEAR(std::fabs(polylines[1][4]), 1.0, 1e-4) << "a half circle has a bulge of one";
    EXPECT_NEAR(units(polylines[1][5]), 500 * kMil, 1);
}

// A mill slot and a mill circle are cut along their points like a route; a drill slot's points are
// holes.
TEST_F(DxfNcExport, MillSlotsAndCirclesAreCutsDrillSlotsHoles)
{
    const int32_t tool = Nc_FirstElement(f_.nc->ncElements)->next->tool; // the mill
    for (int32_t type : {kNcMillSlot, kNcMillCircle}) {
        NcElement* e = Nc_AppendElement(f_.nc, Nc_NewElement(type, tool, 0));
        Nc_AddPoint(e, kNcPoint, 0, 1000 * kMil);
        Nc_AddPoint(e, kNcPoint, 100 * kMil, 1000 * kMil);
    }
    const int32_t drill = Nc_FirstElement(f_.nc->ncElements)->tool;
    NcElement* e = Nc_AppendElement(f_.nc, Nc_NewElement(kNcDrillSlot, drill, 0));
    Nc_AddPoint(e, kNcPoint, 0, 2000 * kMil);
    Nc_AddPoint(e, kNcPoint, 10 * kMil, 2000 * kMil);
    const std::string text = exportNc();
    EXPECT_EQ(count(text, "\n  0\nCIRCLE\n"), 4u) << "two hits and the drill slot's two";
    EXPECT_EQ(count(text, "\n  0\nPOLYLINE\n"), 4u) << "the route's two, the slot and the circle";
}

// Our reader reads the holes and the route back, on the NC layer's DXF layer.
TEST_F(DxfNcExport, OurReaderReadsTheNcLayerBack)
{
    std::string text = exportNc();
    FILE* f = fmemopen(text.data(), text.size(), "rb");
    ASSERT_NE(f, nullptr);
    DxfWarnings warnings;
    auto r = Dxf_ReadStream(f_.w, f, "nc.dxf", &warnings);
    std::fclose(f);
    ASSERT_TRUE(r);
    int circles = 0, polylines = 0;
    for (const auto& o : r->objects) {
        circles += o->kind == kDxfCircle;
        polylines += o->kind == kDxfPolyline;
    }
    EXPECT_EQ(circles, 2);
    EXPECT_EQ(polylines, 2);
}

// The progress counts every element of a chosen NC layer, one step each.
TEST_F(DxfNcExport, ProgressCountsTheNcLayersElements)
{
    DxfOp_InitInfo(f_.w, path_.c_str());
    DxfWriter* d = DxfOut_WriterOf(f_.w);
    const int64_t without = DxfOut_CountObjects(d);
    d->layers.push_back(f_.nc->number);
    EXPECT_EQ(DxfOut_CountObjects(d), without + 2);
    d->layers.clear();
}

TEST_F(DxfNcExport, NcLayerNotSelectedWritesNoHoles)
{
    DxfOp_InitInfo(f_.w, path_.c_str());
    DxfOut_WriterOf(f_.w)->layers.push_back(f_.top->number);
    ASSERT_EQ(DxfOp_Export(f_.w), 1);
    std::ifstream in(path_);
    std::stringstream s;
    s << in.rdbuf();
    EXPECT_EQ(count(s.str(), "\n  0\nCIRCLE\n"), 0u);
}

} // namespace
