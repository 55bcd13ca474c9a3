// What the query window shows for each kind of object, line by line as the data log receives it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "apertures/ap_module.h"
#include "apertures/dcode_number.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "journal/undo_journal.h"
#include "model/design_data.h"
#include "model/drc_data.h"
#include "model/item.h"
#include "model/marker_point.h"
#include "model/part_def.h"
#include "model/test_point.h"
#include "ncdata/nc_data.h"
#include "paneldata/pnl_data.h"
#include "model/model_services.h"
#include "model/pin.h"
#include "model/units.h"
#include "model/sel_item.h"
#include "picking/pick.h"
#include "picking/sel_current.h"
#include "platform/os/svc_table.h"
#include "reports/qry_command.h"
#include "reports/qry_show.h"
#include "reports/qry_window.h"
#include "qry_fixture.h"
#include "support/design_fixture.h"
#include "support/test_paths.h"

namespace {

class QryShow : public QryDesignTest {
protected:
    void TearDown() override
    {
        QryDesignTest::TearDown();
        Model_Services().resetAll();
    }
    std::vector<std::string> show(SelItem* item)
    {
        SelList* list = Sel_CurrentList(w_);
        SelList_Clear(list);
        SelList_Append(list, item);
        Qry_ShowObject(w_);
        return Qry_VisibleLines(w_, kQryBoxQuery);
    }
};

using Lines = std::vector<std::string>;

struct ShowCase {
    const char* what;
    std::function<SelItem*(FixtureDesign&)> item;
    Lines lines;
};

TEST_F(QryShow, EachKindShowsItsLines)
{
    const ShowCase cases[] = {
        {"via of a net",
         [](FixtureDesign& f) { return SelList_NewItem(kSelVia, f.gnd->vias, f.gndVia, nullptr, nullptr); },
         {"Type: Via", "Name: VIA20", "Position: 0.020:-0.020", "Number: 2", "Net Name: GND", "End Point: No"}},
        {"via as the D-code query names it",
         [](FixtureDesign& f) { return SelList_NewItem(22, f.gnd->vias, f.gndVia, nullptr, nullptr); },
         {"Type: Padstack Pad", "Layer: L1:Top", "Layer Type: Top", "Dcode: D70", "Aperture: Round", "Size: r0.500",
          "Position: 0.020:-0.020"}},
        {"arc without a net: no net line",
         [](FixtureDesign& f) { return SelList_NewItem(kSelObject, Dsn_Items(f.w), f.arc, nullptr, f.top); },
         {"Type: Arc", "Layer: L1:Top", "Layer Type: Top", "Dcode: D11", "Aperture: Undefined", "Size: null",
          "Center: 0.100:0.000", "Radius: 0.010", "Start Point: 0.110:0.000", "End Point: 0.100:0.010",
          "Arc Length: 0.016 mm"}},
        {"flash of a net",
         [](FixtureDesign& f) { return SelList_NewItem(kSelNode, f.gndNode, nullptr, f.top, nullptr); },
         {"Type: Net Pad", "Position: 0.000:-0.020", "Type: Through Pad", "Net Name: GND", "End Point: Yes",
          "Layer: L1:Top", "Layer Type: Top", "Dcode: D18", "Aperture: Round", "Size: r0.500"}},
        {"placed part",
         [](FixtureDesign& f) { return SelList_NewItem(kSelComponent, f.r1, nullptr, nullptr, nullptr); },
         {"Type: Part", "Position: 0.200:0.000", "Name: R0805", "Device:", "Reference: R1", "Rotation: 90.00",
          "Mirror: 1"}},
        {"net",
         [](FixtureDesign& f) { return SelList_NewItem(kSelNet, f.wires, nullptr, nullptr, nullptr); },
         {"Type: Net", "Net Name: WIRES", "Pins: 0", "Vias: 0", "----------", "Length", "Total: 0.020 mm",
          "Visible: 0.020 mm", "----------", "No Area", "----------", "No Plane Area"}},
        {"net with a plane area",
         [](FixtureDesign& f) { return SelList_NewItem(kSelNet, f.gnd, nullptr, nullptr, nullptr); },
         {"Type: Net", "Net Name: GND", "Pins: 1", "Vias: 1", "----------", "Length", "Total: 0.040 mm",
          "Visible: 0.040 mm", "----------", "No Area", "----------", "Plane Area", "Total: 0.002 sq. mm",
          "Visible: 0.002 sq. mm"}},
        {"pin of a placed part",
         [](FixtureDesign& f) { return SelList_NewItem(kSelPin, f.r1, f.r1->pins->first, f.top, nullptr); },
         {"Type: Part Pin", "Position: 0.200:-0.002", "Pin Name: 1", "Type: Surface Pad", "Dcode: D15", "Device:",
          "Reference: R1", "Net Name: GND", "End Point: Yes"}},
        {"fixture probe, whose records are not built",
         [](FixtureDesign&) { return SelList_NewItem(kSelProbe, nullptr, nullptr, nullptr, nullptr); },
         {"Type: Fixture Probe", "Figures not shown: no fixture records yet"}},
        {"stiffener, likewise",
         [](FixtureDesign&) { return SelList_NewItem(kSelToolPin, nullptr, nullptr, nullptr, nullptr); },
         {"Type: Stiffener", "Figures not shown: no fixture records yet"}},
        {"NC element item without its element: nothing to show",
         [](FixtureDesign&) { return SelList_NewItem(kSelNcElement, nullptr, nullptr, nullptr, nullptr); },
         {}},
        {"a grid point, no object of a query",
         [](FixtureDesign&) { return SelList_NewItem(kSelGridPoint, nullptr, nullptr, nullptr, nullptr); },
         {}},
        {"pin of the part being edited",
         [](FixtureDesign& f) { return SelList_NewItem(kSelPartPin, f.block, f.block->pins->first, nullptr, nullptr); },
         {"Type: Pin", "Position: -0.006:0.000", "Pin Name: A1", "Type: Through Pad"}},
    };
    for (const ShowCase& c : cases)
        EXPECT_EQ(show(c.item(f_)), c.lines) << c.what;
    EXPECT_TRUE(
        Svc_StandInReported("Query: fixture probes and stiffeners have no records yet; their figures are not shown"));
}

// The records beside the layer objects: markers, test points, the panel's symbols and step images
// and the symbol editor's drill rules, each as its finder selects it.
TEST_F(QryShow, EachRecordShowsItsLines)
{
    MarkerPoint align{1, 2, 7, 5000, -10000, nullptr};
    MarkerPoint fiducial{3, 0, 0, 0, 500000, nullptr};
    TestPoint probed{10000, 0, nullptr};
    probed.side = kTpSideBottom;
    probed.aperture = 8;
    probed.probeId = 4;
    probed.endPoint = 1;
    probed.owner = f_.gnd;
    TestPoint loose{0, 0, nullptr};
    SymbolDef* symbol = Sym_NewNamed("FID1", 0, 0);
    symbol->type = 3; // a fiducial
    SymbolInst inst{symbol, 250000, -250000, 90.0, nullptr, nullptr, nullptr};
    PanelImage image{};
    image.x = 500000;
    image.y = 1000000;
    image.angle = 180.0;
    image.id = 3;
    // Largest tool + 2 up to 0.5 mm, then the tool numbered 5; unplated; 4 hits.
    NcDrillSequence seq{0, 0, 500000, 0, {1, 0, 0, 2, 250000, 1, 4, 0, 5, 0, 0, 1, 3, 4, 0}, nullptr};
    NcSymbolDrill drill{1000, 2000, {3, 125000, 0, 0, 0, 1, 2, 0}, nullptr};
    const struct {
        const char* what;
        SelItem* item;
        int editor;
        Lines lines;
    } cases[] = {
        {"alignment pin on the bottom", SelList_NewItem(kSelMarker, &align, nullptr, nullptr, nullptr), kEditorCam,
         {"Type: Alignment Pin", "Position: 0.010:-0.020", "Side: Bottom", "Pin Number: 7"}},
        {"fiducial: no side or number", SelList_NewItem(kSelMarker, &fiducial, nullptr, nullptr, nullptr), kEditorCam,
         {"Type: Fiducial", "Position: 0.000:1.000"}},
        {"probed test point in the bed of nails editor", SelList_NewItem(kSelTestPoint, &probed, f_.gnd, nullptr, nullptr),
         kEditorBedOfNails,
         {"Type: Test Point", "Position: 0.020:0.000", "Side: Bottom", "Net Name: GND", "Dcode: D18", "Probed: Yes",
          "End Point: Yes"}},
        {"test point without a net, elsewhere", SelList_NewItem(kSelTestPoint, &loose, nullptr, nullptr, nullptr),
         kEditorCam,
         {"Type: Test Point", "Position: 0.000:0.000", "Side: Through", "Net Name: No Net", "Dcode: Undefined",
          "End Point: No"}},
        {"placed symbol", SelList_NewItem(kSelSymbolInst, nullptr, &inst, nullptr, nullptr), kEditorPanel,
         {"Type: Fiducial", "Position: 0.500:-0.500", "Name: FID1", "Rotation: 90.00", "Drill Data: No NC data"}},
        {"step image", SelList_NewItem(kSelImage, nullptr, &image, nullptr, nullptr), kEditorPanel,
         {"Type: Step Image", "Number: 3", "Position: 1.000:2.000", "Rotation: 180.00"}},
        {"drill sequence", SelList_NewItem(kSelDrillSeq, nullptr, &seq, nullptr, nullptr), kEditorSymbol,
         {"First Hit: 0.000:0.000", "Tool Rule: Largest + 2", "Up To: 0.500", "Last Hit: 1.000:0.000",
          "Tool Rule: By Number", "Tool Number: 5", "Holes: Unplated", "Hits: 4"}},
        {"symbol drill by size", SelList_NewItem(kSelDrill, nullptr, &drill, nullptr, nullptr), kEditorSymbol,
         {"Drill: 0.002:0.004", "Tool Rule: By Size", "Tool Size: 0.250", "Holes: Plated"}},
    };
    for (const auto& c : cases) {
        w_->editorMode = c.editor;
        EXPECT_EQ(show(c.item), c.lines) << c.what;
    }
    w_->editorMode = kEditorCam;
    SelList_Clear(Sel_CurrentList(w_));
    Sym_Destroy(w_, symbol);
}

TEST_F(QryShow, AViaListsItsPadsBelowTheLines)
{
    show(SelList_NewItem(kSelVia, f_.gnd->vias, f_.gndVia, nullptr, nullptr));
    const QryBoxText* t = Qry_BoxText(w_, kQryBoxQuery);
    EXPECT_TRUE(t->comboShown);
    EXPECT_EQ(t->combo, (Lines{"L1: r0.500", "L2: null", "L4: r0.500"})) << "the inner pad has the null aperture";
    show(SelList_NewItem(kSelComponent, f_.r1, nullptr, nullptr, nullptr));
    EXPECT_FALSE(Qry_BoxText(w_, kQryBoxQuery)->comboShown) << "the next object hides the list";
    EXPECT_TRUE(Qry_BoxText(w_, kQryBoxQuery)->combo.empty());
}

TEST_F(QryShow, AViolationBetweenTwoLayersShowsBothObjectsAndBothLengths)
{
    DrcViolation v;
    v.type = 0x80; // pad to mask
    v.distance = 5000;
    v.tolerance = 10000;
    v.objects[0].layer = f_.top->number;
    v.objects[0].type = kDrcObjNode;
    v.objects[1].layer = f_.bottom->number;
    v.objects[1].type = kDrcObjNode;
    Qry_ShowDrcViolation(w_, kQryBoxQuery, &v);
    const Lines expected = {"Type: Pad to Mask", "Layer: L1:Top",    "Layer Type: Top",    "Position: 0.000:0.000",
                            "Layer: L4:Bottom",  "Layer Type: Bottom", "Position: 0.000:0.000", "Measured: 0.010",
                            "Required: 0.020"};
    EXPECT_EQ(Qry_VisibleLines(w_, kQryBoxQuery), expected);
}

TEST_F(QryShow, AViolationShowsItsRuleKindAndPoints)
{
    DrcViolation v;
    v.type = 0x1;
    v.distance = 6350;
    v.tolerance = 12700;
    v.point1[0] = 0;
    v.point2[0] = 6350;
    v.objects[0].layer = f_.top->number;
    v.objects[1].layer = f_.top->number;
    DrcData_AddPass(w_, "Signal");
    v.passId = 0;
    Qry_ShowDrcViolation(w_, kQryBoxQuery, &v);
    const Lines expected = {"Rule Name: Signal",    "Layer: L1:Top",  "Layer Type: Top",
                            "Type: Track to Track", "Actual: 0.0127", "Rule: 0.0254",
                            "First Point: 0.000:0.000", "Second Point: 0.013:0.000"};
    EXPECT_EQ(Qry_VisibleLines(w_, kQryBoxQuery), expected);
}

} // namespace
