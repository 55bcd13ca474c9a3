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
#include "fixture/bn_drill.h"
#include "journal/undo_journal.h"
#include "model/design_data.h"
#include "model/drc_data.h"
#include "model/fixture_rec.h"
#include "model/tf_parts.h"
#include "model/item.h"
#include "model/marker_point.h"
#include "model/part_def.h"
#include "model/test_point.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_tool_table.h"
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

// Runs on the shared design and adds a show helper that returns the text lines only. The list
// below them, used for a via's pads and a probe's holes, is read separately through Qry_BoxText.
class QryShow : public QryDesignTest {
protected:
    // Model_Services() takes no workspace, so what it holds is not tied to this test's design. It
    // is reset after the base class has torn the design down.
    void TearDown() override
    {
        QryDesignTest::TearDown();
        Model_Services().resetAll();
    }
    // Qry_ShowObject reads the current selection, so the item is made its only entry. The previous
    // item leaves the list first, which lets a test call this repeatedly.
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

// The item is a function so that each one is created only when its row runs, from the design that
// SetUp built. Empty lines mean that the window must show nothing.
struct ShowCase {
    const char* what;
    std::function<SelItem*(FixtureDesign&)> item;
    Lines lines;
};

TEST_F(QryShow, EachKindShowsItsLines)
{
    // Coordinates are in units of 500000 per millimetre and shown with three decimals. Aperture
    // index 8 reads D18 and index 10 reads D70; a D-code without a defined aperture shows
    // "Undefined" and "null". The arc is a quarter circle of radius 0.010 mm, so its length is
    // 0.010 * pi / 2 = 0.016 mm. Kind 22 carries the same data as kSelVia but yields the pad's
    // lines. The rows expecting nothing follow one that fills the window, so they also prove that
    // old lines are removed.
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
        {"fixture probe item without its probe: nothing to show",
         [](FixtureDesign&) { return SelList_NewItem(kSelProbe, nullptr, nullptr, nullptr, nullptr); },
         {}},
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
}

// A probe of the top fixture with two holes, and its stiffener twin: the figures, the fixture's side,
// the definition's shaft, and below them each hole with the drill the fixture drill table gives it.
TEST_F(QryShow, AFixtureProbeShowsItsFiguresAndListsItsHolesWithTheirDrills)
{
    // The fixture configuration hangs on the design data and holds both the oversize limits and
    // the probe definitions used below.
    DesignData* d = Dsn_Of(w_);
    // The probe refers to this fixture and the set-up writes through the configuration, so the
    // test stops here if either is absent.
    ASSERT_NE(d->topFixture, nullptr);
    ASSERT_NE(d->fixtureConfig, nullptr);
    d->fixtureConfig->minOversize = 25000;  // 0.05 mm
    d->fixtureConfig->maxOversize = 50000;  // 0.1 mm
    // The probe finds this definition by id 2, not by pointer, and takes its shaft from it: 400000
    // units read "0.800". Once appended, the definition belongs to the configuration's list, and
    // the test does not free it.
    TfPinDef* def = Tf_PinDefNew();
    def->id = 2;
    def->shaftDia = 400000; // 0.8 mm
    Tf_PinDefAppend(&d->fixtureConfig->probeDefs, def);
    // Hole lines look their drill up in the table of this name, so it must exist before the first
    // show. The test removes it again at its end.
    NcToolTable* table = NcTool_AddNamedTable(w_, NcTool_GetTableList(w_), kBnDrillTable);
    ASSERT_NE(table, nullptr);
    // The 1.1 and 1.15 mm drills lie close together, so the 1.0 mm hole has to choose between
    // neighbours, while 1.8 mm is far too large for any of the holes.
    for (int32_t size : {550000, 575000, 900000}) // 1.1, 1.15 and 1.8 mm
        NcTool_GetOrAddToolBySize(table, size, kNcTypeDrill);

    // The holes are declared back to front because each one's last member points to the next. The
    // chain runs near, edge, far, and the window lists plates 1, 3 and 5 in that order.
    TfPinHole far{5, 0, 0, 750000, nullptr};      // 1.5 mm: needs 1.55 to 1.65, none there
    TfPinHole edge{3, 0, 0, 525000, &far};        // 1.05 mm: 1.1 exactly at its oversize
    TfPinHole near{1, 0, 0, 500000, &edge};       // 1.0 mm: 1.1 is the nearest of 1.05 to 1.15
    TfPin probe{};
    // x and y are the tip, and targetX and targetY the top location: 250000 units read 0.500 and
    // -500000 read -1.000.
    probe.x = 250000;
    probe.y = -500000;
    probe.targetX = 500000;
    probe.targetY = 0;
    probe.fixture = d->topFixture;
    probe.pinDefId = 2;
    probe.holes = &near;
    EXPECT_EQ(show(SelList_NewItem(kSelProbe, &probe, d->topFixture, nullptr, nullptr)),
              (Lines{"Type: Fixture Probe", "Tip Location: 0.500:-1.000", "Top Location: 1.000:0.000",
                     "Side: Top Fixture", "Probe Id: 2", "Shaft Diameter: 0.800"}));
    // The holes go into the list below the lines, one entry each with plate, hole size and drill.
    // The "T" after the plate number stands for the top fixture, and a hole that no drill fits is
    // still listed, with "Undefined".
    const QryBoxText* t = Qry_BoxText(w_, kQryBoxQuery);
    EXPECT_TRUE(t->comboShown);
    EXPECT_EQ(t->combo, (Lines{"Plate:1T-Hole:1.000-Drill:1.100", "Plate:3T-Hole:1.050-Drill:1.100",
                               "Plate:5T-Hole:1.500-Drill:Undefined"}));

    // The stiffener's definition is looked up among the stiffener definitions: the probe
    // definition of its id does not give it a shaft; on the bottom fixture its holes are "B".
    TfPin tool = probe;
    // The copy keeps pinDefId 2, so the id line stays while the shaft line disappears.
    tool.fixture = d->bottomFixture;
    tool.holes = &far;
    EXPECT_EQ(show(SelList_NewItem(kSelToolPin, &tool, d->bottomFixture, nullptr, nullptr)),
              (Lines{"Type: Stiffener", "Tip Location: 0.500:-1.000", "Top Location: 1.000:0.000",
                     "Side: Bottom Fixture", "Probe Id: 2"}));
    EXPECT_EQ(Qry_BoxText(w_, kQryBoxQuery)->combo, (Lines{"Plate:5B-Hole:1.500-Drill:Undefined"}));

    // Without a fixture there is no side line; without holes no list.
    TfPin loose = probe;
    // The shaft comes back here, because the item is a probe again and its definition is found by
    // id without needing a fixture.
    loose.fixture = nullptr;
    loose.holes = nullptr;
    EXPECT_EQ(show(SelList_NewItem(kSelProbe, &loose, nullptr, nullptr, nullptr)),
              (Lines{"Type: Fixture Probe", "Tip Location: 0.500:-1.000", "Top Location: 1.000:0.000",
                     "Probe Id: 2", "Shaft Diameter: 0.800"}));
    EXPECT_FALSE(Qry_BoxText(w_, kQryBoxQuery)->comboShown);
    // The selected item points at a local of this test, so the selection is emptied before the
    // locals go out of scope.
    SelList_Clear(Sel_CurrentList(w_));
    NcTool_DeleteAllTables(w_);
}

// The records beside the layer objects: markers, test points, the panel's symbols and step images
// and the symbol editor's drill rules, each as its finder selects it.
TEST_F(QryShow, EachRecordShowsItsLines)
{
    // The first three values are type, side and pin number: type 1 with side 2 and number 7 reads
    // as an alignment pin on the bottom, while type 3 is a fiducial, which shows only its
    // position.
    MarkerPoint align{1, 2, 7, 5000, -10000, nullptr};
    MarkerPoint fiducial{3, 0, 0, 0, 500000, nullptr};
    // This point has every value set and the loose one below keeps its defaults, which read
    // "Through", "No Net" and "Undefined". Aperture 8 is the index that shows as D18.
    TestPoint probed{10000, 0, nullptr};
    probed.side = kTpSideBottom;
    probed.aperture = 8;
    probed.probeId = 4;
    probed.endPoint = 1;
    probed.owner = f_.gnd;
    TestPoint loose{0, 0, nullptr};
    // The symbol's type decides the heading of a placed instance: type 3 makes it "Fiducial" and
    // not a general symbol line. The instance only points at the symbol, so the symbol has to
    // outlive the query.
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
    // Position 1000, 2000 reads 0.002:0.004. The leading 3 of the tool rule selects "By Size", and
    // 125000 units are the 0.250 mm shown as the tool size.
    NcSymbolDrill drill{1000, 2000, {3, 125000, 0, 0, 0, 1, 2, 0}, nullptr};
    // Unlike ShowCase, these rows hold finished items, as the records are locals that already
    // exist. Panel and symbol records sit in the item's second data slot with the first left null,
    // while markers and test points use the first.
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
        // The mode must be set before the query because it affects the lines: the "Probed" line is
        // expected in the bed of nails editor and is absent for the test point queried in the CAM
        // editor.
        w_->editorMode = c.editor;
        EXPECT_EQ(show(c.item), c.lines) << c.what;
    }
    // Puts the editor mode back, then drops the last item before the symbol is destroyed, so that
    // no selection refers to a record that is gone.
    w_->editorMode = kEditorCam;
    SelList_Clear(Sel_CurrentList(w_));
    Sym_Destroy(w_, symbol);
}

// The list has one entry for each layer on which the via has a pad, here L1, L2 and L4, and it
// must vanish when another kind of object is shown.
TEST_F(QryShow, AViaListsItsPadsBelowTheLines)
{
    show(SelList_NewItem(kSelVia, f_.gnd->vias, f_.gndVia, nullptr, nullptr));
    const QryBoxText* t = Qry_BoxText(w_, kQryBoxQuery);
    EXPECT_TRUE(t->comboShown);
    EXPECT_EQ(t->combo, (Lines{"L1: r0.500", "L2: null", "L4: r0.500"})) << "the inner pad has the null aperture";
    show(SelList_NewItem(kSelComponent, f_.r1, nullptr, nullptr, nullptr));
    // The part has no list of its own, so both the visibility and the entries must be reset; a
    // stale list would otherwise still show the via's pads.
    EXPECT_FALSE(Qry_BoxText(w_, kQryBoxQuery)->comboShown) << "the next object hides the list";
    EXPECT_TRUE(Qry_BoxText(w_, kQryBoxQuery)->combo.empty());
}

// The violation goes straight to the window without passing through the selection. Because the two
// objects lie on different layers, each gets its own layer lines and position.
TEST_F(QryShow, AViolationBetweenTwoLayersShowsBothObjectsAndBothLengths)
{
    DrcViolation v;
    v.type = 0x80; // pad to mask
    // Lengths are in design units: 5000 reads "Measured: 0.010" and 10000 reads "Required: 0.020".
    v.distance = 5000;
    v.tolerance = 10000;
    // Objects name their layer by number, not by pointer.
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

// With both objects on one layer, the layer lines appear once and the two points take the place of
// the object positions. The lengths are labelled "Actual" and "Rule" here.
TEST_F(QryShow, AViolationShowsItsRuleKindAndPoints)
{
    DrcViolation v;
    v.type = 0x1;
    // Lengths show four decimals and points three, so the same 6350 units read 0.0127 as the
    // distance and 0.013 as the second point's x.
    v.distance = 6350;
    v.tolerance = 12700;
    v.point1[0] = 0;
    v.point2[0] = 6350;
    v.objects[0].layer = f_.top->number;
    v.objects[1].layer = f_.top->number;
    // The rule name is looked up through the pass: passId 0 finds the pass added here, which gives
    // "Rule Name: Signal".
    DrcData_AddPass(w_, "Signal");
    v.passId = 0;
    Qry_ShowDrcViolation(w_, kQryBoxQuery, &v);
    const Lines expected = {"Rule Name: Signal",    "Layer: L1:Top",  "Layer Type: Top",
                            "Type: Track to Track", "Actual: 0.0127", "Rule: 0.0254",
                            "First Point: 0.000:0.000", "Second Point: 0.013:0.000"};
    EXPECT_EQ(Qry_VisibleLines(w_, kQryBoxQuery), expected);
}

} // namespace
