// The design rule checks on boards built in code: one planted case of each check gives exactly
// that set of violations at its place; the pair rules' net and touching rules; a pass runs its
// layers in ascending order and each layer's checks in table order; the error file of a run
// against its golden text (times masked); the recorded pass operations.
#include <gtest/gtest.h>

#include <csignal>

#include <unistd.h>

#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/ana_board.h"
#include "analysis/net_check.h"
#include "analysis/net_extract.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_plain.h"
#include "core/app_workspace.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "drc/drc_bar.h"
#include "drc/drc_check.h"
#include "drc/drc_distance.h"
#include "drc/drc_ops.h"
#include "drc/drc_pads.h"
#include "drc/drc_touch.h"
#include "model/design_data.h"
#include "model/drc_pass.h"
#include "model/drc_viol.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/item_extents.h"
#include "model/item_ref.h"
#include "model/item_ops.h"
#include "model/lset.h"
#include "model/padstack.h"
#include "model/pin.h"
#include "model/poly_params.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/ui_msgbox.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/sel_item.h"
#include "model/spat_index.h"
#include "model/vertex.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_element_ops.h"
#include "ncdata/nc_tool_table.h"
#include "platform/os/os_path.h"
#include "platform/os/os_signal.h"
#include "support/test_paths.h"

namespace {

// The helpers take coordinates, widths and hit sizes in mils and scale them by M, while the Drc_
// checks take clearances in internal units, so a test writes 10 * M for a check but plain 10 for a
// track. M is 12,700, since 30 mils are 381,000 units further down.
class DrcCheckTest : public AnaBoardTest {
protected:
    // Services, operations and DRC settings are set up anew for each test. The workspace w, the
    // pen and the copper layers come from the base fixture, so everything that uses w has to
    // follow the base SetUp.
    void SetUp() override
    {
        Spat_RegisterService();
        AnaBoardTest::SetUp();
        NetEx_RegisterExtractOps();
        DrcOps_Register();
        DrcData_InitSettings(w);
        // Dcode_Define gives back the index in the aperture table, not the D-code number. That
        // index is what padAt and the touch tests take, whereas the filter texts of the checks
        // name the D-code by its number.
        small = Dcode_Define(table, 1, 20 * M, 0, 0.0, nullptr, nullptr);
        opening = Dcode_Define(table, 1, 64 * M, 0, 0.0, nullptr, nullptr);
        outline = Layer_GetOrCreate(w->layers, 6);
        Layer_SetType(outline, 6);
        Layer_AutoName(outline);
        // Box lists xmin, ymax, xmax, ymin. This window spans x from -200 to 1400 and y from -200
        // to 600 mils, which holds everything plantOneOfEach places; a case planted outside it
        // would go unfound.
        DrcRun_SetWindow(w, Box{-200 * M, 600 * M, 1400 * M, -200 * M});
        // The file of an earlier run is removed both before and after a test, so the text compared
        // with the golden can only come from the run of that test.
        errorFile = testing::TempDir() + "drc_check_errors.drc";
        ::unlink(errorFile.c_str());
        Drc_OpSetErrorFile(w, errorFile.c_str());
        NcData_AddModelServices();
        NcData_RegisterServices();
    }
    void TearDown() override
    {
        ::unlink(errorFile.c_str());
        // The violations are dropped through w, so this has to come before the base fixture takes
        // its board down.
        DrcData_ClearViolations(w);
        AnaBoardTest::TearDown();
    }

    SList* path(const std::vector<GeomPoint>& points)
    {
        // The list is built for one Item_CreateLine call. No caller frees it after handing it
        // over, so a list must not be used for a second item.
        SList* v = Node_NewList();
        for (const GeomPoint& p : points)
            Vtx_Append(v, p.x * M, p.y * M, 0);
        return v;
    }
    // A line of the width in mils, free or in the net.
    Item* track(Layer* layer, std::vector<GeomPoint> points, int32_t width, Net* net = nullptr)
    {
        DrawAttr attr{layer, pen, kFillRoundEnds, width * M};
        // Without a net the line goes into the design's free items and gets a null owner. Several
        // rules differ for such objects, so whether a test passes a net is part of its case.
        return Item_CreateLine(w, net ? net->objects : Dsn_Items(w), path(points), &attr, net, 1);
    }
    NetNode* padAt(Layer* layer, int32_t x, int32_t y, int32_t aperture, Net* net = nullptr)
    {
        // The aperture is a table index. A pad without a net goes into the design's own node list,
        // and Drc_CheckPadToPad called directly does not report such pads.
        return Node_Create(w, net ? net->nodes : Node_DesignList(w), x * M, y * M, layer, aperture, net, 1);
    }
    // The drill layer (NC, number 20) with its drill table, made on first use.
    Layer* drills()
    {
        // The layer appears only once a test asks for it, so boards without hits have no drill
        // layer at all. The element list is added when the layer has none, because hitAt passes it
        // on directly.
        if (!drillLayer) {
            drillLayer = Layer_GetOrCreate(w->layers, 20);
            Layer_SetType(drillLayer, kLayerTypeNc);
            Layer_AutoName(drillLayer);
            Layer_SetNcTableQuiet(drillLayer, NcTool_AddTable(w, NcTool_GetTableList(w), 3));
            if (!drillLayer->ncElements)
                drillLayer->ncElements = Node_NewList();
        }
        return drillLayer;
    }
    // A hit of a tool of the size in mils on the drill layer's plated or unplated drill path.
    void hitAt(int32_t x, int32_t y, int32_t size, int32_t type = kNcPlatedDrill)
    {
        // drills() has to be called before drillLayer is used below, since it is what sets that
        // pointer.
        NcToolTable* t = drills()->ncTable;
        // Hits of one size share a tool, and the element found below is one per path type and tool
        // number. Two plated hits of 30 mils therefore end up as two points of the same element,
        // while a plated and an unplated one stay apart.
        NcTool* tool = NcTool_FindToolBySize(t, size * M, 0);
        if (!tool) {
            tool = NcTool_AddToolNextNumber(t);
            tool->size = size * M;
        }
        NcElement* e = Nc_FindOrAddElementByTool(w, drillLayer->ncElements, type, tool->number, 0);
        Nc_AddPoint(e, kNcHit, x * M, y * M);
    }
    Layer* maskTop()
    {
        // Made on first use like the drill layer. A test that never calls this has no layer 12,
        // which the test of the ring data operations relies on when it expects the operation to
        // make that layer.
        if (!mask) {
            mask = Layer_GetOrCreate(w->layers, 12);
            Layer_SetType(mask, 11);
            Layer_AutoName(mask);
        }
        return mask;
    }
    // The ring and drill slots of the pass: drill to mask and to pad, and the special checks'
    // drill layer against the bottom layer.
    void ringSlots(DrcPass* p)
    {
        // Filling the slots switches no check on; the bits given to addPass do that. As a side
        // effect both the drill layer and the mask layer exist afterwards. The bottom layer is set
        // apart from the pass's own layer list, so drill checks can report on layer 3 in a pass
        // that lists only the top.
        p->entries[kDrcDrill2MaskDrill] = DrcRef_Layer(drills()->number);
        p->entries[kDrcDrill2MaskMask] = DrcRef_Layer(maskTop()->number);
        p->entries[kDrcDrill2PadDrill] = DrcRef_Layer(drills()->number);
        p->entries[kDrcDrill2PadPad] = DrcRef_Layer(top->number);
        p->entries[kDrcSpacingDrill] = DrcRef_Layer(drills()->number);
        p->entries[kDrcSpacingCopper] = DrcRef_Layer(bottom->number);
        // The three minimums lie above the planted rings so that each is reported: pad to mask (64
        // - 60) / 2 = 2 under 5, drill to mask (64 - 40) / 2 = 12 under 16, drill to pad (60 - 30)
        // / 2 = 15 under 16.
        p->values[kDrcPadMaskTop] = 5 * M;
        p->values[kDrcDrillMask] = 16 * M;
        p->values[kDrcDrillPad] = 16 * M;
    }
    Net* net(const std::string& name) { return Net_Create(w, Net_DesignList(w), name.c_str()); }

    DrcPass* addPass(std::vector<Layer*> layers, std::vector<int> bits)
    {
        // The name counts up from P0 with the number of passes already there. The pointer returned
        // is to the pass as stored in the settings; the tests finish filling one pass before they
        // append the next.
        DrcPass p = DrcPass_New();
        p.name = "P" + std::to_string(DrcData_Settings(w)->passes.size());
        for (Layer* l : layers)
            DrcPass_AddLayerRef(&p, DrcRef_Layer(l->number));
        for (int b : bits)
            DrcData_SwitchCheck(&p, b, 1);
        // The first four values all get 10 mils, and the histogram test relies on the pad to pad
        // value being one of them. Tests that need another clearance overwrite it through the
        // returned pointer.
        for (int b = 0; b < 4; ++b)
            p.values[b] = 10 * M;
        p.values[kDrcMinTrack] = 8 * M;
        p.values[kDrcMinPad] = 30 * M;
        return DrcData_AppendPass(DrcData_Settings(w), p);
    }

    // Each violation as "type layer1/layer2 measured(mil) x1,y1" in list order.
    std::vector<std::string> found() const
    {
        // The text holds layer numbers, with -1 where a check has no second layer. Distances and
        // places are rounded to a tenth of a mil, so tests about single units read the violation
        // itself instead of this text.
        std::vector<std::string> out;
        for (const DrcViolation& v : DrcData_Settings(w)->violations) {
            char line[160];
            std::snprintf(line, sizeof line, "%d %d/%d %.1f %.1f,%.1f", v.type, v.objects[0].layer, v.objects[1].layer,
                          v.distance / double(M), v.point1[0] / double(M), v.point1[1] / double(M));
            out.push_back(line);
        }
        return out;
    }

    // One planted case of each built check on the top layer; the outline a rectangle of lines.
    void plantOneOfEach()
    {
        // The edges lie at y = 5 and y = 18 - 5 = 13, which leaves 8 mils under the clearance of
        // 10. The cases are kept far apart so that one does not set off the check of another.
        track(top, {{0, 0}, {200, 0}}, 10);               // track to track: 8 mil
        track(top, {{0, 18}, {200, 18}}, 10);
        padAt(top, 400, 0, pad_);                            // track to pad: 5 mil
        track(top, {{350, 40}, {450, 40}}, 10);
        // These pads have no net, yet a full run reports them because it extracts nets first. The
        // same pair given straight to Drc_CheckPadToPad would not be reported.
        padAt(top, 600, 0, pad_);                            // pad to pad: 5 mil
        padAt(top, 665, 0, pad_);
        track(top, {{1090, 100}, {1090, 200}}, 10);        // outline: 4.5 mil from x = 1100
        track(top, {{800, 200}, {900, 200}}, 6);           // minimum track: 6 mil
        padAt(top, 800, 100, small);                         // minimum pad: 20 mil
        padAt(top, 200, 200, pad_);                          // redundant pads
        padAt(top, 200, 200, pad_);
        // The closed rectangle ends at y = 300, and the ring and drill cases lie at y = 400,
        // beyond it. The pad edges there start at y = 370, some 70 mils from the nearest outline
        // line, so they add no outline finding.
        track(outline, {{-100, -100}, {1100, -100}, {1100, 300}, {-100, 300}, {-100, -100}}, 1);
        padAt(top, 1000, 400, pad_);                         // pad to mask: ring 2 mil
        padAt(maskTop(), 1000, 400, opening);
        hitAt(600, 0, 30);                                    // drill to pad: ring 15 mil
        padAt(maskTop(), 1200, 400, opening);                // drill to mask: ring 12 mil, no pad
        hitAt(1200, 400, 40);
        padAt(bottom, 600, 0, pad_);                          // the first hit's pad on the bottom
        padAt(bottom, 100, 400, pad_);                        // a pad without a drill
    }
    void allChecks()
    {
        // The mask check for the bottom is switched on as well although nothing is planted for it,
        // so the expected lists also show that it adds no finding.
        DrcPass* p = addPass({top}, {kDrcTrackToTrack, kDrcTrackToPad, kDrcPadToPad, kDrcOutline, kDrcMinTrack,
                                     kDrcMinPad, kDrcRedundantPad, kDrcPadMaskTop, kDrcPadMaskBottom, kDrcDrillMask,
                                     kDrcDrillPad, kDrcDrillsWithoutPads, kDrcPadsWithoutDrills});
        ringSlots(p);
    }

    int32_t small = -1;
    int32_t opening = -1; // round 64 mil, the mask openings
    Layer* drillLayer = nullptr;
    Layer* mask = nullptr;
    int32_t& pad_ = AnaBoardTest::pad;
    Layer* outline = nullptr;
    std::string errorFile;
};

TEST_F(DrcCheckTest, OnePlantedCaseOfEachCheckGivesExactlyThatSet)
{
    plantOneOfEach();
    allChecks();
    // The recorded run works on the passes in the settings, so plantOneOfEach and allChecks have
    // to be done before it.
    ASSERT_TRUE(DrcRun_RunRecorded(w, DrcRun_Window(w), "board.cam"));
    // The first number is the check's type as a single bit, and the list stands in the order the
    // checks ran. The place is a point on the first side: for the outline case 1100 - 0.5 = 1099.5
    // is the edge of the 1 mil line, and the distance to the track's edge at 1095 is 4.5.
    const std::vector<std::string> expected = {
        "4 0/0 8.0 200.0,5.0",    "2 0/0 5.0 400.0,35.0", "1 0/0 5.0 630.0,0.0", "8 6/0 4.5 1099.5,200.0",
        "16 0/-1 6.0 0.0,0.0",    "32 0/-1 20.0 0.0,0.0", "64 0/-1 0.0 0.0,0.0",
        "128 0/12 2.0 1030.0,400.0", "512 20/12 12.0 1220.0,400.0", "1024 20/0 15.0 615.0,0.0",
        "2048 20/3 0.0 1200.0,400.0", "4096 3/20 0.0 100.0,400.0",
    };
    EXPECT_EQ(found(), expected);
    EXPECT_EQ(Net_DesignList(w)->head, nullptr) << "the nets the run extracted are exploded again";
}

// Every check of a run looks only inside the run's window: of the planted cases, those whose
// objects lie right of x = 500 mils are not found.
TEST_F(DrcCheckTest, ARunsChecksFindOnlyTheCasesInsideItsWindow)
{
    plantOneOfEach();
    allChecks();
    // The narrower window is handed over as an argument and replaces the wide one of SetUp for
    // this run. The four findings left are those at x = 100, 200, 200 and 400.
    ASSERT_TRUE(DrcRun_RunRecorded(w, Box{-200 * M, 600 * M, 500 * M, -200 * M}, "board.cam"));
    const std::vector<std::string> expected = {"4 0/0 8.0 200.0,5.0", "2 0/0 5.0 400.0,35.0", "64 0/-1 0.0 0.0,0.0",
                                               "4096 3/20 0.0 100.0,400.0"};
    EXPECT_EQ(found(), expected);
}

// A stop signal cancels the run as its Cancel would: no check finds anything, and the run stops
// at once instead of finishing the check it was in.
TEST_F(DrcCheckTest, StopSignalCancelsTheRunBeforeAnyCheckFindsAnything)
{
    plantOneOfEach();
    allChecks();
    // The handler has to be in place before the signal is raised, as SIGTERM without a handler
    // would end the test program.
    ASSERT_TRUE(Os_InstallStopSignals());
    ASSERT_EQ(std::raise(SIGTERM), 0);
    DrcRun_RunRecorded(w, DrcRun_Window(w), "board.cam");
    // The state is read before the signal is cleared. Removing the handler and clearing the
    // pending stop keeps later tests in the same process from being cancelled too.
    const bool cancelled = Drc_IsCancelled(w);
    Os_RemoveStopSignals();
    Os_ClearStopSignal();
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(found(), std::vector<std::string> {});
}

TEST_F(DrcCheckTest, ErrorFileOfARunEqualsItsGolden)
{
    plantOneOfEach();
    allChecks();
    ASSERT_TRUE(DrcRun_RunRecorded(w, DrcRun_Window(w), "board.cam"));
    std::string text;
    // The text is read after the run has returned, by which time the run's report is in the file.
    // Only the parts after the colon of five labels are masked, so the labels and all measured
    // values still have to match.
    ASSERT_TRUE(Os_ReadFile(errorFile.c_str(), text));
    // Dates and run times vary: they are masked.
    text = std::regex_replace(text, std::regex("(Started|Finished|Run time|Check started|Time used) *:[^\n]*"), "$1: *");
    // The golden text is compared as it stands, without masking, so it must itself hold the form
    // with the asterisks. A new label that carries a time has to be added to the expression and to
    // the data file together.
    std::string golden;
    ASSERT_TRUE(Os_ReadFile(Test_DataPath("/drc/run_errors.txt").c_str(), golden));
    EXPECT_EQ(text, golden);
}

TEST_F(DrcCheckTest, PassRunsLayersAscendingAndTrackToTrackBeforePadToPad)
{
    // Both orders are planted backwards: bottom before inner in the layer list, pad to pad before
    // track to track in the checks. The expected list, layer 1 before 3 and type 4 before 1, can
    // thus only come from the pass's own ordering. Every object has its own net, so no pair is
    // passed over as connected.
    for (Layer* l : {bottom, inner}) {
        track(l, {{0, 0}, {200, 0}}, 10, net("A" + std::to_string(l->number)));
        track(l, {{0, 18}, {200, 18}}, 10, net("B" + std::to_string(l->number)));
        padAt(l, 600, 0, pad_, net("C" + std::to_string(l->number)));
        padAt(l, 665, 0, pad_, net("D" + std::to_string(l->number)));
    }
    DrcPass* p = addPass({bottom, inner}, {kDrcPadToPad, kDrcTrackToTrack});
    EXPECT_EQ(Drc_OpRunPass(w, p->id), 1);
    const std::vector<std::string> expected = {"4 1/1 8.0 200.0,5.0", "1 1/1 5.0 630.0,0.0", "4 3/3 8.0 200.0,5.0",
                                               "1 3/3 5.0 630.0,0.0"};
    EXPECT_EQ(found(), expected);
    EXPECT_EQ(Drc_OpRunPass(w, 7), 0) << "no pass has that id";
}

TEST_F(DrcCheckTest, PadAndLineWithoutNetsTouchingAreConnectedOneUnitApartTheyViolate)
{
    const int32_t r = 30 * M; // the 60 mil pad
    padAt(top, 0, 0, pad_);
    DrawAttr attr{top, pen, kFillRoundEnds, 10 * M};
    SList* v = Node_NewList();
    Vtx_Append(v, r + 5 * M, -100 * M, 0); // touching: the pen's edge on the pad's edge
    Vtx_Append(v, r + 5 * M, 100 * M, 0);
    Item_CreateLine(w, Dsn_Items(w), v, &attr, nullptr, 1);
    // The clearance here is 5 units, not mils, so only a gap of 1 to 4 units can be reported. With
    // the pad's radius of 30 mils and the pen's half width of 5, the line at 35 mils has gap 0 and
    // counts as joined to the pad, since neither has a net.
    Drc_CheckTrackToPad(w, -1000, top->number, 5, "");
    EXPECT_TRUE(found().empty());
    SList* moved = Node_NewList();
    Vtx_Append(moved, r + 5 * M + 1, -100 * M, 0);
    Vtx_Append(moved, r + 5 * M + 1, 100 * M, 0);
    // The first line stays on the board, still touching the pad. The single violation expected
    // below therefore belongs to the moved line alone.
    Item_CreateLine(w, Dsn_Items(w), moved, &attr, nullptr, 1);
    Drc_CheckTrackToPad(w, -1000, top->number, 5, "");
    EXPECT_EQ(found().size(), 1u) << "one unit away, with a clearance of 5 units";
}

TEST_F(DrcCheckTest, CrossingLinesWithoutNetsAreOnePieceOfDifferentNetsAViolationAtZero)
{
    track(top, {{0, 0}, {100, 100}}, 10);
    track(top, {{0, 100}, {100, 0}}, 10);
    // Without nets a crossing is taken as one connected piece and passed over. The second call
    // looks at both crossings again and must add only the one between N1 and N2, where the
    // measured distance is 0.
    Drc_CheckTrackToTrack(w, 0, top->number, 10 * M, "");
    EXPECT_TRUE(found().empty());
    track(top, {{300, 0}, {400, 100}}, 10, net("N1"));
    track(top, {{300, 100}, {400, 0}}, 10, net("N2"));
    Drc_CheckTrackToTrack(w, 0, top->number, 10 * M, "");
    ASSERT_EQ(found().size(), 1u);
    EXPECT_EQ(DrcData_Settings(w)->violations[0].distance, 0);
}

TEST_F(DrcCheckTest, OnlyTheSegmentsNearAPadAreReportedEachOnce)
{
    // The pad's lower edge is at y = 40 - 30 = 10 and the middle segment's upper edge at y = 5,
    // which gives the 5 mils. The upright segments at x = 0 and x = 200 stay 100 - 30 - 5 = 65
    // mils away.
    padAt(top, 100, 40, pad_, net("P"));
    // Three segments: the middle one passes 5 mil from the pad's edge, the others far away.
    track(top, {{0, 300}, {0, 0}, {200, 0}, {200, 300}}, 10, net("L"));
    Drc_CheckTrackToPad(w, 0, top->number, 10 * M, "");
    ASSERT_EQ(found().size(), 1u);
    const DrcViolation& v = DrcData_Settings(w)->violations[0];
    EXPECT_EQ(v.distance, 5 * M);
    ASSERT_NE(v.objects[0].item, nullptr);
    // The line on the board has four vertices. The violation's item has two, so it is a separate
    // line made for the segment and not the board's own item.
    EXPECT_EQ(Vtx_ListCount(v.objects[0].item->line.vertices), 2) << "the violation keeps the segment alone";
}

TEST_F(DrcCheckTest, APairOnOneNetIsNotAViolation)
{
    // The shapes are filled by hand to call the pair test directly. The line's edge is at x = 35
    // and the pad's at x = 30, so the gap of 5 is under 10 and only the common net can make the
    // first call false.
    Net* n = net("N");
    DrcShape p, l;
    NetNode* node = padAt(top, 0, 0, pad_, n);
    p.selKind = 6;
    p.at = GeomPoint{node->x, node->y};
    p.aperture = node->aperture;
    p.net = n;
    p.box = Drc_PadExtents(w, node);
    l.item = track(top, {{40, -100}, {40, 100}}, 10, n);
    l.selKind = 1;
    l.net = n;
    Item_Extents(&l.box, w, l.item);
    EXPECT_FALSE(Drc_CheckPair(w, 2, 0, 0, 0, 10 * M, p, l));
    // With the net taken from one side the same geometry is a violation: a net and no net count as
    // different. The test-only pass id gives the answer without recording it.
    l.net = nullptr;
    EXPECT_TRUE(Drc_CheckPair(w, 2, kDrcPassTestOnly, 0, 0, 10 * M, p, l)) << "5 mil from a pad of a net";
}

TEST_F(DrcCheckTest, SameNetIsNeverMeasuredAndFreePadsAreNotReportedByPadToPad)
{
    Net* n = net("N");
    // Both pairs are 65 - 60 = 5 mils apart, under the clearance of 10. The first is passed over
    // for its common net, the second because pads without any net are not reported when this check
    // is called directly.
    padAt(top, 0, 0, pad_, n);
    padAt(top, 65, 0, pad_, n);
    padAt(top, 300, 0, pad_);
    padAt(top, 365, 0, pad_);
    Drc_CheckPadToPad(w, 0, top->number, 10 * M, "");
    EXPECT_TRUE(found().empty());
}

TEST_F(DrcCheckTest, DcodeFilterOfPadToPadExaminesOnlyTheNamedDcodes)
{
    padAt(top, 0, 0, pad_, net("A"));
    padAt(top, 65, 0, pad_, net("B"));
    // A leading minus excludes the D-code named after it, and a bare number restricts the check to
    // it. The same pair of pads, 5 mils apart, is therefore hidden by the first call and found by
    // the second.
    Drc_CheckPadToPad(w, 0, top->number, 10 * M, "-11");
    EXPECT_TRUE(found().empty()) << "D11 (the 60 mil pad) is excluded";
    Drc_CheckPadToPad(w, 0, top->number, 10 * M, "11");
    EXPECT_EQ(found().size(), 1u);
}

TEST_F(DrcCheckTest, ARectIsNeverMeasuredAndTestOnlyRecordsNothing)
{
    // The track runs right along the rectangle, well within 10 mils, and has a net of its own. The
    // empty result thus comes from the kind of object and not from distance or net.
    rect("r", top, 0, 0, 100 * M, 100 * M, 10 * M, true);
    track(top, {{0, 105}, {100, 105}}, 10, net("L"));
    Drc_CheckTrackToTrack(w, 0, top->number, 10 * M, "");
    EXPECT_TRUE(found().empty());

    // The tracks are 15 - 10 = 5 mils apart. The answer is true under both pass ids; only the
    // recording differs. Pass id 3 belongs to no pass here, so recording a violation does not
    // depend on the pass being found.
    DrcShape a, b;
    a.item = track(top, {{500, 0}, {600, 0}}, 10, net("X"));
    b.item = track(top, {{500, 15}, {600, 15}}, 10, net("Y"));
    a.selKind = b.selKind = 1;
    a.net = Item_GetOwner(a.item);
    b.net = Item_GetOwner(b.item);
    Item_Extents(&a.box, w, a.item);
    Item_Extents(&b.box, w, b.item);
    EXPECT_TRUE(Drc_CheckPair(w, 4, kDrcPassTestOnly, 0, 0, 10 * M, a, b));
    EXPECT_TRUE(found().empty()) << "a test-only request records nothing";
    EXPECT_TRUE(Drc_CheckPair(w, 4, 3, 0, 0, 10 * M, a, b));
    EXPECT_EQ(found().size(), 1u);
}

TEST_F(DrcCheckTest, ClearanceChecksStoreTheirValueIntoThePass)
{
    DrcPass* p = addPass({top}, {});
    const int32_t id = p->id;
    // The operations are run by number, as a command would run them, with pass id, layer and value
    // as arguments. The first two overwrite the 10 mils that addPass set; the third is given 3
    // mils and must leave the 8 mils of addPass in the minimum track value.
    Cmd_RunOp(w, 10133, id, top->number, 8 * M, 0, 0, "");
    Cmd_RunOp(w, 10135, id, top->number, 7 * M, 0, 0, "");
    Cmd_RunOp(w, 10137, id, top->number, 3 * M, 0, 0, "");
    // The pass is looked up again by its id after the operations, so the test does not depend on
    // the old pointer still being good.
    p = DrcData_FindPass(DrcData_Settings(w), id);
    EXPECT_EQ(p->values[kDrcTrackToTrack], 8 * M);
    EXPECT_EQ(p->values[kDrcPadToPad], 7 * M);
    EXPECT_EQ(p->values[kDrcMinTrack], 8 * M) << "size checks never store their value";
}

TEST_F(DrcCheckTest, RedundantPadsGiveOneViolationPerStackedPairOfOneDcode)
{
    for (int i = 0; i < 3; ++i)
        padAt(top, 0, 0, pad_);
    padAt(top, 300, 0, pad_);
    padAt(top, 300, 0, small);
    padAt(top, 600, 0, pen); // the table's first D-code (index 0) is a pad like any other
    padAt(top, 600, 0, pen);
    // Three equal pads at one point make 3 * 2 / 2 = 3 pairs. At x = 300 the D-codes differ and
    // give none, and at x = 600 two equal ones give one more, so 4 in all.
    Drc_CheckRedundantPads(w, 0, top->number, "");
    EXPECT_EQ(found().size(), 4u) << "three flashes of one D-code at one point: three pairs; and one more";
}

TEST_F(DrcCheckTest, OutlineOnTheOnlyOutlineLayerItselfChecksNothing)
{
    track(outline, {{0, 0}, {100, 0}}, 1);
    track(outline, {{0, 5}, {100, 5}}, 1);
    // The pass's own layer is also the only outline layer. The two lines are 4 mils apart, under
    // the clearance of 10, and would be reported if the layer were checked against itself.
    DrcPass* p = addPass({outline}, {kDrcOutline});
    Drc_OpRunPass(w, p->id);
    EXPECT_TRUE(found().empty());
}

TEST_F(DrcCheckTest, AnOutlineObjectCrossingTheWindowEdgeIsNotChecked)
{
    track(top, {{500, 100}, {500, 200}}, 10);
    // Both outlines lie 10 mils from the track's centre, a gap of 10 - 5 - 0.5 = 4.5 mils. The
    // first is left out only because it reaches y = -300, below the window's edge at -200; the one
    // at x = 490 ends within the window and is reported.
    track(outline, {{510, -300}, {510, 300}}, 1); // crosses the window's bottom edge
    Drc_CheckOutline(w, 0, top->number, outline->number, 10 * M, "");
    EXPECT_TRUE(found().empty());
    track(outline, {{490, 0}, {490, 300}}, 1); // wholly inside
    Drc_CheckOutline(w, 0, top->number, outline->number, 10 * M, "");
    ASSERT_EQ(found().size(), 1u);
    EXPECT_EQ(DrcData_Settings(w)->violations[0].objects[0].layer, outline->number) << "the outline on side 1";
    EXPECT_EQ(DrcData_Settings(w)->violations[0].objects[1].layer, top->number);
}

TEST_F(DrcCheckTest, HistogramModeSortsEachClosePairIntoTheFirstBandHoldingItAndTouchesNoPass)
{
    // Pad pairs of two nets 5, 7 and 12 mil apart, and one overlapping pair (distance 0).
    int32_t y = 0;
    for (int32_t gap : {5, 7, 12, -10}) {
        // Rows 100 mils apart leave 40 mils between pads of different pairs, more than the 15 mils
        // asked for. Only the four planted pairs can be counted.
        y += 100;
        padAt(top, 0, y, pad_, net("A" + std::to_string(gap)));
        padAt(top, 60 + gap, y, pad_, net("B" + std::to_string(gap)));
    }
    DrcSettings* s = DrcData_Settings(w);
    // A row holds whether it is on, its lower and upper bound and its colour. The gap of 5 fits
    // the first and the second row and goes to the first; the overlap counts as 0 and joins it.
    // The gap of 7 goes to the second.
    s->histo[0] = DrcHistoRow{1, 0, 5 * M, 3};
    s->histo[1] = DrcHistoRow{1, 5 * M, 10 * M, 4};
    s->histo[2] = DrcHistoRow{0, 0, 15 * M, 5}; // disabled: the 12 mil pair falls in no band
    DrcPass* p = addPass({top}, {kDrcPadToPad});
    const int32_t id = p->id;
    Cmd_ResetNotImplementedCount();
    DrcHisto_ResetCount(w);
    // The pass id is the histogram marker rather than the id of the pass added above. The 15 mils
    // used here must therefore not be written over that pass's 10 mils, which is checked below.
    Drc_CheckPadToPad(w, kDrcPassHistogram, top->number, 15 * M, "");
    EXPECT_TRUE(found().empty()) << "no violation in histogram mode";
    EXPECT_EQ(DrcData_FindPass(s, id)->values[kDrcPadToPad], 10 * M);
    EXPECT_EQ(Cmd_NotImplementedCount(), 0);
    EXPECT_EQ(DrcHisto_GetCount(w, 0), 2) << "5 mil (bounds included, first band wins) and the overlap";
    EXPECT_EQ(DrcHisto_GetCount(w, 1), 1);
    EXPECT_EQ(DrcHisto_GetCount(w, 2), 0);
    EXPECT_EQ(DrcHisto_GetCount(w, 4), 0);
    // Layer names count from 1 while the rows count from 0, so Histo_1 belongs to row 0. A layer
    // is made only for a band that received a pair, hence none for the third.
    const Layer* band1 = Layer_FindByName(w->layers, "Histo_1");
    const Layer* band2 = Layer_FindByName(w->layers, "Histo_2");
    ASSERT_NE(band1, nullptr);
    ASSERT_NE(band2, nullptr);
    EXPECT_EQ(Layer_FindByName(w->layers, "Histo_3"), nullptr);
    EXPECT_EQ(Layer_GetType(band1), 4);
    EXPECT_EQ(band1->colour, 3);
    int on1 = 0, on2 = 0;
    // The copies are ordinary pads in the design's node list and outlast the check. Two pairs in
    // the first band give 4 pads, one pair in the second gives 2.
    for (NetNode* n = Node_First(Node_DesignList(w)); n; n = Node_Next(n)) {
        on1 += n->layer == band1;
        on2 += n->layer == band2;
    }
    EXPECT_EQ(on1, 4) << "both pads of each pair of band 1 copied onto its layer";
    EXPECT_EQ(on2, 2);
    EXPECT_EQ(Node_First(s->nodes), nullptr) << "the DRC's own copies are deleted";
}

TEST(DrcHistoBands, FindRowTakesTheFirstEnabledBandWithInclusiveBounds)
{
    DrcSettings s;
    s.histo[0] = DrcHistoRow{1, 0, 5 * M, 2};
    s.histo[1] = DrcHistoRow{1, 5 * M, 10 * M, 3};
    s.histo[2] = DrcHistoRow{0, 10 * M, 20 * M, 4};
    s.histo[3] = DrcHistoRow{1, 12 * M, 20 * M, 5};
    // A distance on a shared bound goes to the lower row, so 5 mils gives 0 and one unit more
    // gives 1. From 10 mils plus one unit up to 12 mils only the disabled row fits, and the answer
    // is -1, as it is below the first band and above the last.
    struct Row {
        int32_t distance;
        int band;
    } rows[] = {{0, 0}, {5 * M, 0}, {5 * M + 1, 1}, {10 * M, 1}, {10 * M + 1, -1}, {12 * M, 3}, {20 * M, 3},
                {20 * M + 1, -1}, {-1, -1}};
    for (const Row& r : rows)
        EXPECT_EQ(DrcHisto_FindRow(&s, r.distance), r.band) << r.distance;
    EXPECT_EQ(DrcHisto_FindRow(nullptr, 0), -1);
}

TEST_F(DrcCheckTest, DeleteAllTurnsTheFlagOnAndEmptiesTheList)
{
    // The flag is set to 0 first so that the change to 1 shows. The return value of 0 says that
    // nothing was deleted, yet the flag is switched on all the same.
    DrcData_Settings(w)->deleteAll = 0;
    EXPECT_EQ(Drc_OpDeleteAll(w), 0) << "no violations";
    EXPECT_EQ(DrcData_Settings(w)->deleteAll, 1);
    padAt(top, 0, 0, pad_);
    padAt(top, 0, 0, pad_);
    Drc_CheckRedundantPads(w, 0, top->number, "");
    ASSERT_EQ(found().size(), 1u);
    // The same deletion by its operation number, this time with one violation in the list.
    Cmd_RunOp(w, 10207, 0, 0, 0, 0, 0, nullptr);
    EXPECT_TRUE(found().empty());
}

TEST_F(DrcCheckTest, ErrorFileNameOfAnyLengthAndDeleteFile)
{
    // The name is only stored, since no run follows that would open the file. Its last part is
    // longer than common file systems allow, so a run added to this test could not write to it.
    const std::string longName = testing::TempDir() + std::string(300, 'e') + ".drc";
    Cmd_RunOp(w, 10466, 0, 0, 0, 0, 0, longName.c_str());
    EXPECT_EQ(DrcData_Settings(w)->errorFile, longName) << "not cut at 259 characters";
    const std::string file = testing::TempDir() + "drc_delete_me.drc";
    std::ofstream(file) << "x";
    EXPECT_EQ(Drc_OpDeleteFile(file.c_str()), 1);
    EXPECT_NE(::access(file.c_str(), F_OK), 0);
    EXPECT_EQ(Drc_OpDeleteFile(file.c_str()), 1) << "a file that does not exist changes nothing";
}

TEST(DrcTouchFormulas, OctagonRingOfWidth100)
{
    GeomPoint ring[9];
    // Half the width is 50 and 50 * 0.41428571 = 20.7, cut to 20. The first corner is therefore
    // (1000 - 20, 2000 - 50), the next (1000 - 50, 2000 - 20), and the ninth point repeats the
    // first to close the ring.
    Drc_OctagonRing(1000, 2000, 100, ring);
    EXPECT_EQ(ring[0].x, 980);
    EXPECT_EQ(ring[0].y, 1950);
    EXPECT_EQ(ring[1].x, 950);
    EXPECT_EQ(ring[1].y, 1980);
    EXPECT_EQ(ring[4].x, 1020);
    EXPECT_EQ(ring[4].y, 2050);
    EXPECT_EQ(ring[8].x, ring[0].x);
    EXPECT_EQ(ring[8].y, ring[0].y);
    // The width is picked so that the two factors differ after cutting: 239 * 0.41428571 = 99.01
    // gives 99, while 239 * 0.41421356 = 98.997 would give 98. Replacing the constant by the exact
    // tangent changes the corners here.
    Drc_OctagonRing(0, 0, 478, ring);
    EXPECT_EQ(ring[0].x, -99) << "h = 239 times 0.41428571428571426; tan 22.5 degrees would give 98";
}

TEST(DrcTouchFormulas, KeepNearestAndBoxesDistance)
{
    int32_t best = 5;
    GeomPoint a{}, b{};
    // The value handed in replaces the best one together with both points, and the return value
    // tells whether it did. The second call's 3 does not beat -3, so neither the distance nor the
    // points may change.
    EXPECT_EQ(Drc_KeepNearest(-3, GeomPoint{1, 2}, GeomPoint{3, 4}, &best, &a, &b), 1);
    EXPECT_EQ(best, -3);
    EXPECT_EQ(a.x, 1);
    EXPECT_EQ(Drc_KeepNearest(3, GeomPoint{9, 9}, GeomPoint{9, 9}, &best, &a, &b), 0) << "not smaller in value";
    EXPECT_EQ(a.x, 1);
    struct Row {
        Box a, b;
        int32_t expected;
    };
    const Row rows[] = {
        {{0, 10, 10, 0}, {5, 20, 20, 5}, 0},      // overlap
        {{0, 100, 100, 0}, {10, 20, 20, 10}, 0},  // one holds the other
        {{0, 10, 10, 0}, {10, 10, 20, 0}, 0},     // touching edges
        {{0, 10, 10, 0}, {20, 10, 30, 0}, 10},    // side by side
        {{0, 10, 10, 0}, {13, 24, 20, 14}, 5},    // corner to corner: 3, 4, 5
    };
    // The distance is 0 as soon as the boxes share a point, also when one lies inside the other.
    // In the corner case the gaps are 13 - 10 = 3 across and 14 - 10 = 4 up, which makes 5.
    for (const Row& r : rows)
        EXPECT_EQ(Drc_BoxesDistance(r.a, r.b), r.expected);
}

TEST(DrcTouchFormulas, CirclesTouchByTheirOwnFormula)
{
    // Equal centres are decided before any gap is measured; by the gap alone, 5000 - 100 = 4900
    // units would be no touch.
    EXPECT_EQ(Drc_CirclesTouch({0, 0}, 100, 10, {0, 0}, 5000, 10, 1), 1) << "concentric circles always touch";
    EXPECT_EQ(Drc_CirclesTouch({0, 0}, 100, 10, {300, 0}, 100, 10, 1), 0);
    // The limit of 15 is the mean of the two values 10 and 20, and the comparison is strict. The
    // gap is the centre distance less both radii, 209 - 200 = 9, or for a circle inside another
    // the distance left to the outer one.
    EXPECT_EQ(Drc_CirclesTouch({0, 0}, 100, 10, {209, 0}, 100, 20, 0), 1) << "gap 9 below 15";
    EXPECT_EQ(Drc_CirclesTouch({0, 0}, 100, 10, {215, 0}, 100, 20, 0), 0) << "gap 15 is not below 15";
    EXPECT_EQ(Drc_CirclesTouch({0, 0}, 100, 10, {10, 0}, 50, 10, 0), 0) << "inside: gap 100 - 10 - 50";
}

TEST_F(DrcCheckTest, ParallelLinesTouchAtTheSumOfTheirHalfWidthsNotOneUnitFurther)
{
    // The centre lines of a and b are 10 mils apart, exactly the two half widths of 5, and c is
    // one unit further. A change of rounding in the touch formula shows up between these two.
    Item* a = track(top, {{0, 0}, {100, 0}}, 10);
    DrawAttr attr{top, pen, kFillRoundEnds, 10 * M};
    SList* v = Node_NewList();
    Vtx_Append(v, 0, 10 * M, 0);
    Vtx_Append(v, 100 * M, 10 * M, 0);
    Item* b = Item_CreateLine(w, Dsn_Items(w), v, &attr, nullptr, 1);
    SList* v2 = Node_NewList();
    Vtx_Append(v2, 0, 10 * M + 1, 0);
    Vtx_Append(v2, 100 * M, 10 * M + 1, 0);
    Item* c = Item_CreateLine(w, Dsn_Items(w), v2, &attr, nullptr, 1);
    // The touch test wants each item's aperture and the second item's box besides the items, so
    // they are worked out here from the draw attributes. With crossingOnly set, the widths no
    // longer count and only crossing centre lines give 1.
    auto touch = [&](Item* x, Item* y, int crossingOnly) {
        DrawAttr ax{}, ay{};
        Item_DrawAttrOf(&ax, x);
        Item_DrawAttrOf(&ay, y);
        Box by{};
        Item_Extents(&by, w, y);
        return Drc_ItemsTouch(w, x, Dcode_ApertureOfRecord(w, &ax), y, Dcode_ApertureOfRecord(w, &ay), by,
                              crossingOnly, 0);
    };
    EXPECT_EQ(touch(a, b, 0), 1);
    EXPECT_EQ(touch(a, c, 0), 0);
    EXPECT_EQ(touch(a, b, 1), 0) << "crossing only: the centre lines do not cross";
    Item* cross = track(top, {{50, -50}, {50, 50}}, 10);
    EXPECT_EQ(touch(a, cross, 1), 1);
    // Drc_PathsCross gets only the vertex lists and knows no widths, so a and b, which touch by
    // their pens, do not cross here.
    EXPECT_EQ(Drc_PathsCross(a->line.vertices, cross->line.vertices, 0), 1);
    EXPECT_EQ(Drc_PathsCross(a->line.vertices, b->line.vertices, 0), 0);
    Item* r = rect("r", top, 0, 0, 100 * M, 100 * M, 10 * M, true);
    EXPECT_EQ(touch(a, r, 0), 0) << "a RECT never touches";
}

TEST_F(DrcCheckTest, FlashAndPointTouchTests)
{
    const int32_t r = 30 * M;
    Item* line = track(top, {{0, 0}, {0, 100}}, 10);
    // The pad's edge on the pen's edge: touching; one unit further: not.
    EXPECT_EQ(Drc_FlashTouchesItem(w, r + 5 * M, 50 * M, pad_, line), 1);
    EXPECT_EQ(Drc_FlashTouchesItem(w, r + 5 * M + 1, 50 * M, pad_, line), 0);
    // The size given is the full diameter: half of 10 mils and the pen's half width of 5 meet at
    // exactly 10 mils from the centre line.
    EXPECT_EQ(Drc_RoundTouchesItem(w, 10 * M, 50 * M, 10 * M, line), 1);
    EXPECT_EQ(Drc_RoundTouchesItem(w, 10 * M + 1, 50 * M, 10 * M, line), 0);
    NetNode* n = padAt(top, 500, 0, pad_);
    // A point is tested as a round flash with a radius of 5 units, so it still touches 5 units off
    // the copper and no longer at 6. The same slack holds for the item test below.
    EXPECT_EQ(Drc_PointTouchesNode(w, 500 * M + r + 5, 0, n), 1) << "a 10-unit flash";
    EXPECT_EQ(Drc_PointTouchesNode(w, 500 * M + r + 6, 0, n), 0);
    EXPECT_EQ(Drc_PointTouchesItem(w, 5 * M + 5, 50 * M, line), 1);
    EXPECT_EQ(Drc_PointTouchesItem(w, 5 * M + 6, 50 * M, line), 0);
    Box e = Drc_PadExtents(w, n);
    EXPECT_EQ(e.xmin, 500 * M - r);
    EXPECT_EQ(e.xmax, 500 * M + r);
}

TEST_F(DrcCheckTest, DcodeTests)
{
    EXPECT_EQ(Drc_IsRealDcode(w, pad_), 1);
    EXPECT_EQ(Drc_IsRealDcode(w, -1), 0);
    // Index 9000 is not in the table. It is refused here as no real D-code, while
    // Drc_IsNoPadOrCustom counts it as no pad and answers 1.
    EXPECT_EQ(Drc_IsRealDcode(w, 9000), 0);
    EXPECT_EQ(Drc_IsNoPadOrCustom(table, pad_), 0);
    EXPECT_EQ(Drc_IsNoPadOrCustom(table, custom), 1);
    EXPECT_EQ(Drc_IsNoPadOrCustom(table, 9000), 1);
    // The size test is strict: a pad of exactly the size asked for is not below it.
    EXPECT_EQ(Drc_IsPadBelowSize(table, pad_, 60 * M + 1), 1);
    EXPECT_EQ(Drc_IsPadBelowSize(table, pad_, 60 * M), 0);
}

TEST_F(DrcCheckTest, TeardropLines)
{
    Item* line = track(top, {{0, 0}, {100, 0}}, 10);
    EXPECT_EQ(Drc_IsTeardropLine(line), 0);
    // The mark sits on a vertex and not on the item. Setting it on the first vertex is enough to
    // make the whole line a teardrop.
    Vtx_SetTeardrop(Vtx_First(line->line.vertices));
    EXPECT_EQ(Drc_IsTeardropLine(line), 1);
    EXPECT_EQ(Drc_IsTeardropLine(nullptr), 0);
}

} // namespace

namespace {

TEST_F(DrcCheckTest, DrillToPadRingIsReportedOnlyUnderTheMinimumAndOnlyForOverlappingBoxes)
{
    // The ring is (50 - 30) / 2 = 10 mils, reported under a minimum of 12 and not under 8. The
    // place is the hit's edge at x = 15.
    const int32_t fifty = Dcode_Define(table, 1, 50 * M, 0, 0.0, nullptr, nullptr);
    padAt(top, 0, 0, fifty);
    hitAt(0, 0, 30);     // ring 10 mil
    hitAt(300, 300, 30); // wholly outside every pad: not judged
    struct Row {
        int32_t minimum;
        std::vector<std::string> expected;
    };
    for (const Row& r : {Row{12 * M, {"1024 20/0 10.0 15.0,0.0"}}, Row{8 * M, {}}}) {
        // The check adds to the violations already there, so the list has to be emptied before the
        // next minimum is tried.
        DrcData_ClearViolations(w);
        EXPECT_TRUE(Drc_CheckDrillPad(w, r.minimum, drills()->number, top->number, "", ""));
        EXPECT_EQ(found(), r.expected) << r.minimum / M;
    }
}

// A via as CAD tools plot it: its pad, and the dots of tracks' ends at its centre, one smaller than
// the drill, one as large. The drill covers the first and lies within the second with a ring of
// 0, but the copper around the hole is the pad's: its ring alone counts (every via of real boards
// was reported with a ring of 0).
TEST_F(DrcCheckTest, DrillUnderTrackDotsIsJudgedByThePadAroundIt)
{
    const int32_t via = Dcode_Define(table, 1, 63 * M, 0, 0.0, nullptr, nullptr);
    const int32_t dot = Dcode_Define(table, 2, 14 * M, 0, 0.0, nullptr, nullptr);
    const int32_t wide = Dcode_Define(table, 3, 24 * M, 0, 0.0, nullptr, nullptr);
    // The pad of the via is planted between the two dots, so taking just the first or just the
    // last flash at the centre would give a wrong ring. With 14 mils the small dot lies wholly
    // inside the 24 mil drill; the 24 mil one matches it.
    padAt(top, 0, 0, dot);
    padAt(top, 0, 0, via);
    padAt(top, 0, 0, wide);
    hitAt(0, 0, 24); // ring (63 - 24) / 2 = 19.5 mil
    struct Row {
        int32_t minimum;
        std::vector<std::string> expected;
    };
    for (const Row& r : {Row{20 * M, {"1024 20/0 19.5 12.0,0.0"}}, Row{19 * M, {}}}) {
        DrcData_ClearViolations(w);
        EXPECT_TRUE(Drc_CheckDrillPad(w, r.minimum, drills()->number, top->number, "", ""));
        EXPECT_EQ(found(), r.expected) << r.minimum / M;
    }
}

TEST_F(DrcCheckTest, PadTouchingTheMaskEdgeFromInsideIsJudgedWithRingZeroAndPassIdZero)
{
    padAt(top, 0, 0, pad_);             // 60 mil: its left edge at -30
    padAt(maskTop(), 2, 0, opening);    // 64 mil: its left edge at -30 too
    addPass({top}, {});
    // On the left both edges lie at -30, on the right the opening reaches 34 against the pad's 30,
    // so the smallest ring is 0. Touching the edge from inside still counts as lying in the
    // opening. A pass exists, but the violation carries id 0 and not that pass's.
    Drc_AnRingPadMaskOp(w, 1 * M);
    ASSERT_EQ(found().size(), 1u);
    EXPECT_EQ(found()[0].substr(0, 12), "128 0/12 0.0");
    EXPECT_EQ(DrcData_Settings(w)->violations[0].passId, 0);
}

TEST_F(DrcCheckTest, APlatedHitBelongsToAPadWithinItsReachOneUnitBeyondItIsReported)
{
    // A 30 mil hit reaches (381,000 + 1) / 2 = 190,500 units.
    const int32_t reach = (30 * M + 1) / 2;
    padAt(bottom, 0, 0, pad_);
    padAt(bottom, 1000, 0, pad_);
    hitAt(0, 0, 30);
    // The head of the list is the plated element made by the hit just above, as it is the first
    // one on this layer. Points added to it directly can lie between whole mils, which hitAt
    // cannot express.
    NcElement* e = drills()->ncElements ? static_cast<NcElement*>(drills()->ncElements->head) : nullptr;
    ASSERT_NE(e, nullptr);
    Nc_AddPoint(e, kNcHit, reach, 1);             // its distance rounds to the reach: it belongs
    Nc_AddPoint(e, kNcHit, 1000 * M + reach - 1, 0); // one unit inside
    Nc_AddPoint(e, kNcHit, 1000 * M - reach - 1, 0); // one unit beyond
    hitAt(500, 0, 30, kNcUnplatedDrill);          // unplated: never reported
    EXPECT_FALSE(Drc_CheckDrillsWithoutPads(w, drills()->number, bottom->number));
    ASSERT_EQ(found().size(), 1u);
    EXPECT_EQ(DrcData_Settings(w)->violations[0].point1[0], 1000 * M - reach - 1);
}

TEST_F(DrcCheckTest, PadsWithoutDrillsSkipsSurfaceMountFlashesUnlessTheWindowHasNoHit)
{
    // A flash of 20 by 60 mils counts as surface mount here. The later hit at x = 900 lies in
    // neither pad; it only ends the state in which the window has no hit, and from then on this
    // flash is skipped while the round pad is still reported.
    const int32_t smd = Dcode_Define(table, 3, 20 * M, 60 * M, 0.0, nullptr, nullptr);
    padAt(bottom, 0, 0, smd);
    padAt(bottom, 300, 0, pad_);
    EXPECT_FALSE(Drc_CheckPadsWithoutDrills(w, bottom->number, drills()->number));
    EXPECT_EQ(found(), (std::vector<std::string>{"4096 3/20 0.0 0.0,0.0", "4096 3/20 0.0 300.0,0.0"}))
        << "no hit in the window: every pad";
    DrcData_ClearViolations(w);
    hitAt(900, 0, 30);
    EXPECT_FALSE(Drc_CheckPadsWithoutDrills(w, bottom->number, drills()->number));
    EXPECT_EQ(found(), (std::vector<std::string>{"4096 3/20 0.0 300.0,0.0"}));
}

// The second side of a drill-or-pad finding names the layer it was sought on; without it a second
// check of the same window found its earlier violations nowhere and listed every pad twice.
TEST_F(DrcCheckTest, PadsWithoutDrillsCheckedTwiceListsEachPadOnce)
{
    padAt(bottom, 300, 0, pad_);
    hitAt(900, 0, 30);
    // The violations are kept between the two runs on purpose, so the second one has to recognise
    // the finding of the first.
    for (int run = 0; run < 2; ++run)
        EXPECT_FALSE(Drc_CheckPadsWithoutDrills(w, bottom->number, drills()->number));
    const std::string expected = "4096 " + std::to_string(bottom->number) + "/" + std::to_string(drills()->number) +
                                 " 0.0 300.0,0.0";
    EXPECT_EQ(found(), (std::vector<std::string>{expected}));
    const DrcViolation& v = DrcData_Settings(w)->violations.at(0);
    EXPECT_EQ(v.passId, 0);
    EXPECT_EQ(v.tolerance, 0);
    EXPECT_EQ(v.objects[1].type, 0) << "the second side holds no object, only its layer";
}

TEST_F(DrcCheckTest, RingDataOperationsNameTheLayersAndFiltersOfTheFirstPass)
{
    Drc_AnRingDrillDataOp(w, 20, "T1");
    EXPECT_TRUE(DrcData_Settings(w)->passes.empty()) << "nothing without a pass";
    // The operations write into the first pass in the settings, and the calls after this one
    // change it in place, which is why p can be read below.
    DrcPass* p = addPass({top}, {});
    Drc_AnRingDrillDataOp(w, 20, "T1");
    Drc_AnRingPadDataOp(w, top->number, "D10");
    Drc_AnRingMaskDataOp(w, 12, "D11");
    EXPECT_EQ(p->entries[kDrcDrill2MaskDrill].layer, 20);
    EXPECT_EQ(p->entries[kDrcDrill2PadDrill].layer, 20);
    EXPECT_EQ(p->entries[kDrcDrill2PadPad].layer, top->number);
    EXPECT_EQ(p->entries[kDrcDrill2MaskMask].layer, 12);
    EXPECT_NE(Layer_Find(w->layers, 12), nullptr) << "the named layer is made";
    // The drill call names its layer in both the mask and the pad slots. The pad call gave D10 and
    // the mask call after it D11, and the D-code filter ends as the D11 of the later call.
    EXPECT_EQ(p->filters[kDrcFilterArDrill], "T1");
    EXPECT_EQ(p->filters[kDrcFilterArDcode], "D11");
}


// Drills to copper: each row plants one hit of 30 mil near or in copper of the top (or plane)
// layer and checks it with the plated or unplated check at 5 mil.
struct DrillToCopperCase {
    const char* name;
    int type;          // kNcPlatedDrill or kNcUnplatedDrill
    // Kept apart from the type of the hit, so that a row can run the plated check over an unplated
    // hit and expect nothing.
    bool platedCheck;
    int copper;        // 0 pad at the hit, 1 track 2 mil off, 2 plain polygon holding it, 3 outline-only
                       // polygon of the plane holding it, 4 track 6 mil off, 5 pad at the hit and the
                       // track 2 mil off, 6 track 5 mil off, 7 track 4 mil off
    std::vector<std::string> expected;
};

// Takes the drill layer, the pads and the error file from the fixture above and adds only the row.
// Every row starts from an empty board of its own.
class DrillToCopperTest : public DrcCheckTest, public testing::WithParamInterface<DrillToCopperCase> {};

TEST_P(DrillToCopperTest, FindsTheNearestUnconnectedCopperUnderTheClearance)
{
    const DrillToCopperCase& c = GetParam();
    Layer* copper = c.copper == 3 ? plane : top;
    hitAt(0, 0, 30, c.type);
    // The track's box lies outside the hit's box (15 mil): found through the grown copper boxes.
    if (c.copper == 1 || c.copper == 5)
        track(top, {{-50, 22}, {50, 22}}, 10, net("T"));
    if (c.copper == 4 || c.copper == 6 || c.copper == 7)
        {
        // The hit reaches 15 mils and the track's half width is 5, so the gap is y - 20: 22 gives
        // 2, 24 gives 4, 25 gives 5 and 26 gives 6. With a clearance of 5 the gap of exactly 5 is
        // not reported.
        const int32_t y = c.copper == 4 ? 26 : c.copper == 6 ? 25 : 24;
        track(top, {{-50, y}, {50, y}}, 10, net("T"));
    }
    if (c.copper == 0 || c.copper == 5)
        padAt(top, 0, 0, pad_, net("P"));
    if (c.copper == 2 || c.copper == 3) {
        // The area spans 100 mils to each side of the hit, so the hit lies wholly inside and far
        // from the edge. Only in the plane case is the type changed, after the polygon has been
        // made.
        Item* area = polygon("area", copper, Box{-100 * M, 100 * M, 100 * M, -100 * M}, Box{});
        if (c.copper == 3)
            area->poly.polyType = kPolyType2;
    }
    const bool plated = c.platedCheck;
    Cmd_ResetNotImplementedCount();
    // Both operations take the same arguments, so the row only picks which one is called.
    EXPECT_FALSE((plated ? Drc_PlatedDrillToCopperOp : Drc_UnplatedDrillToCopperOp)(w, drills()->number,
                                                                                     copper->number, 5 * M));
    EXPECT_EQ(found(), c.expected) << c.name;
    EXPECT_EQ(Cmd_NotImplementedCount(), 0);
}

// A plated hit in its own copper is connected and gives nothing, even with a foreign track 2 mils
// away. An unplated hit may touch no copper, so inside a pad or polygon it is reported with
// distance 0. The tests are named by index because the row names contain spaces, which GoogleTest
// does not accept in test names.
INSTANTIATE_TEST_SUITE_P(
    Rows, DrillToCopperTest,
    testing::Values(
        DrillToCopperCase{"plated in its pad", kNcPlatedDrill, true, 0, {}},
        DrillToCopperCase{"plated 2 mil from a track", kNcPlatedDrill, true, 1, {"16384 20/0 2.0 0.0,15.0"}},
        DrillToCopperCase{"plated 6 mil from a track", kNcPlatedDrill, true, 4, {}},
        DrillToCopperCase{"plated at the clearance", kNcPlatedDrill, true, 6, {}},
        DrillToCopperCase{"plated 1 mil inside the clearance", kNcPlatedDrill, true, 7, {"16384 20/0 4.0 0.0,15.0"}},
        DrillToCopperCase{"plated in a plain polygon", kNcPlatedDrill, true, 2, {}},
        DrillToCopperCase{"plated in an outline-only polygon of a plane", kNcPlatedDrill, true, 3, {}},
        DrillToCopperCase{"plated in its pad near a track", kNcPlatedDrill, true, 5, {}},
        DrillToCopperCase{"unplated in a pad", kNcUnplatedDrill, false, 0, {"32768 20/0 0.0 0.0,0.0"}},
        DrillToCopperCase{"unplated 2 mil from a track", kNcUnplatedDrill, false, 1, {"32768 20/0 2.0 0.0,15.0"}},
        DrillToCopperCase{"unplated in a plain polygon", kNcUnplatedDrill, false, 2, {"32768 20/0 0.0 0.0,-15.0"}},
        DrillToCopperCase{"a plated check skips unplated hits", kNcUnplatedDrill, true, 1, {}}),
    [](const testing::TestParamInfo<DrillToCopperCase>& i) { return "Row" + std::to_string(i.index); });

TEST_F(DrcCheckTest, APassRunsItsDrillToCopperChecksOverTheSpecialSlots)
{
    hitAt(0, 0, 30);
    hitAt(300, 0, 30, kNcUnplatedDrill);
    track(bottom, {{-50, 22}, {350, 22}}, 10);
    DrcPass* p = addPass({top}, {kDrcDrillsToCopper, kDrcUnplatedToCopper});
    // The pass lists the top layer, but these checks read the drill and copper slots filled here.
    // That is why both findings name layers 20 and 3.
    ringSlots(p);
    // One track lies 22 - 5 - 15 = 2 mils from both hits, under either value. The two values
    // differ from each other and from the default, and neither comes from the pass's layer list.
    p->values[kDrcDrillsToCopper] = 5 * M;
    p->values[kDrcUnplatedToCopper] = 3 * M;
    Cmd_ResetNotImplementedCount();
    ASSERT_TRUE(DrcRun_RunRecorded(w, DrcRun_Window(w), "board.cam"));
    EXPECT_EQ(found(), (std::vector<std::string>{"16384 20/3 2.0 0.0,15.0", "32768 20/3 2.0 300.0,15.0"}))
        << "plated before unplated, each with its own value";
    EXPECT_EQ(Cmd_NotImplementedCount(), 0) << "no check of the pass reports itself unbuilt";
}

TEST_F(DrcCheckTest, AHitWithoutItsToolIsMeasuredWithTheAssumedSizeAndAsksOncePerRun)
{
    // A hit of tool 99, which the layer's table does not have.
    NcElement* e = Nc_FindOrAddElementByTool(w, drills()->ncElements, kNcPlatedDrill, 99, 0);
    Nc_AddPoint(e, kNcHit, 0, 0);
    // The assumed 762,000 units reach 30 mil from the centre: the track's edge is 2 mil beyond.
    track(top, {{-50, 37}, {50, 37}}, 10, net("T"));
    // The flag is what limits the question to one per run, so it is put to 0 as at the start of a
    // run. The boxes shown are compared with the count before, because earlier tests may have
    // shown some.
    DrcData_Settings(w)->asked = 0;
    const int before = Ui_MessageBoxesShown();
    EXPECT_FALSE(Drc_PlatedDrillToCopperOp(w, drills()->number, top->number, 5 * M));
    EXPECT_EQ(found(), (std::vector<std::string>{"16384 20/0 2.0 0.0,30.0"}));
    EXPECT_EQ(Ui_MessageBoxesShown() - before, 1);
    DrcData_ClearViolations(w);
    EXPECT_FALSE(Drc_UnplatedDrillToCopperOp(w, drills()->number, top->number, 5 * M));
    EXPECT_FALSE(Drc_PlatedDrillToCopperOp(w, drills()->number, top->number, 5 * M));
    EXPECT_EQ(Ui_MessageBoxesShown() - before, 1) << "asked once per run";
}

TEST_F(DrcCheckTest, ComponentPinsHaveTheirPadstacksPadOnTheLayer)
{
    PinList* pins = Pin_NewList();
    // The first pin takes its pad from a padstack and can differ from layer to layer; the second
    // carries one aperture of its own and no padstack.
    Pin* pin = Pin_Create(w, pins, thermalVia, 100 * M, 50 * M, kPinPadstack, -1, 0, nullptr);
    Pin* single = Pin_Create(w, pins, nullptr, 10 * M, 0, kPinSinglePad, pad_, 0, nullptr);
    ASSERT_NE(pin, nullptr);
    ASSERT_NE(single, nullptr);
    struct Row {
        Pin* pin;
        Layer* named;
        Layer* layer;
        bool has;
    };
    // The layer named in the selection decides before the layer asked for: the single pad selected
    // on the top still has its pad when the bottom is asked for. Without a named layer the
    // padstack pin falls back on the layer asked for, while the single pad has no geometry.
    for (const Row& r : {Row{pin, top, bottom, true}, Row{pin, nullptr, bottom, true}, Row{single, top, bottom, true},
                         Row{single, nullptr, top, false}}) {
        SelItem* s = SelList_NewItem(kSelPin, nullptr, r.pin, r.named, nullptr);
        DrcShape shape;
        EXPECT_EQ(Drc_PadGeometry(w, s, r.layer, &shape), r.has);
        if (r.has) {
            EXPECT_EQ(shape.at.x, r.pin->x);
            EXPECT_EQ(shape.aperture, r.pin == single ? pad_ : Pin_PadApertureOnLayer(r.pin, r.named ? r.named : r.layer));
            EXPECT_EQ(Drc_ShapeClass(shape), 0);
        }
        SelList_ReleaseItem(s);
    }
    // The list belongs to no design, so the test frees it itself, first the pins and then the
    // header.
    Pin_DeleteAll(w, pins);
    Pin_FreeListHeader(pins);
}


TEST_F(DrcCheckTest, AnOblongPadIsMeasuredByItsRoundEndsNotByItsBox)
{
    // A track's end diagonally off the pad: the box corner lies nearer than the round outline.
    struct Row {
        // In the 100 by 40 case the round end has its centre at x = 50 - 20 = 30 and a radius of
        // 20. The track's end at (60, 40) is 30 and 40 away from it, so 50, less 20 and the pen's
        // 5, leaves 25 mils. The 40 by 100 case is the same turned upright.
        int32_t w, h;
        GeomPoint end;
        double mil;
    } rows[] = {{60, 60, {40, 40}, std::hypot(40.0, 40.0) - 30 - 5}, {100, 40, {60, 40}, 50.0 - 20 - 5},
                {40, 100, {40, 60}, 50.0 - 20 - 5}};
    for (const Row& r : rows) {
        const int32_t oblong = Dcode_Define(table, kApTypeOblong, r.w * M, r.h * M, 0.0, nullptr, nullptr);
        DrcShape pad;
        pad.selKind = kSelNode;
        pad.aperture = oblong;
        pad.box = Drc_FlashExtents(w, 0, 0, oblong);
        DrcShape line;
        line.selKind = 1;
        // The track leads away from the pad at 45 degrees, so its first point is the nearest one
        // in each row.
        line.item = track(top, {r.end, {r.end.x + 60, r.end.y + 60}}, 10);
        Item_Extents(&line.box, w, line.item);
        GeomPoint p1{}, p2{};
        // Measured in both orders, as the result must not depend on which shape comes first.
        EXPECT_NEAR(Drc_MeasureShapes(w, pad, line, &p1, &p2) / double(M), r.mil, 0.01) << r.w << "x" << r.h;
        EXPECT_NEAR(Drc_MeasureShapes(w, line, pad, &p1, &p2) / double(M), r.mil, 0.01) << r.w << "x" << r.h;
    }
}


TEST_F(DrcCheckTest, ANewObjectIsTestedAgainstThePadsAndTracksNearItByTheFirstPassRecordingNothing)
{
    Net* a = net("A");
    Net* b = net("B");
    padAt(top, 0, 0, pad_, a);                  // 60 mil pad: its edge at x = 30
    track(top, {{0, 200}, {200, 200}}, 10, a);  // a track: its edge at y = 195
    // No check is switched on in this pass. The tests of new objects use its clearance values all
    // the same.
    DrcPass* p = addPass({top}, {});
    p->values[kDrcTrackToPad] = 8 * M;
    p->values[kDrcTrackToTrack] = 6 * M;
    p->values[kDrcPadToPad] = 12 * M;
    struct Row {
        const char* what;
        std::vector<GeomPoint> points;
        Net* net;
        bool violates;
    } rows[] = {
        {"7 mil from the pad", {{42, -50}, {42, 50}}, b, true},     // 42 - 5 - 30 = 7 < 8
        {"8 mil from the pad", {{43, -50}, {43, 50}}, b, false},
        {"5 mil from the track", {{300, 185}, {300, 0}}, b, false}, // beyond the track's end: 100 mil
        {"5 mil under the track", {{50, 185}, {150, 185}}, b, true}, // 195 - 185 - 5 = 5 < 6
        {"6 mil under the track", {{50, 184}, {150, 184}}, b, false},
        {"of the pad's own net", {{42, -50}, {42, 50}}, a, false},
    };
    for (const Row& r : rows) {
        Item* item = track(top, r.points, 10, r.net);
        EXPECT_EQ(Drc_TestNewItem(w, item, top->number), r.violates) << r.what;
        // Each trial line is removed before the next is made, so a row is judged only against the
        // pad and the track of net A. The pads tried further down may stay, as they share net B
        // and are not measured against each other.
        Item_Delete(w, r.net->objects, item, 1);
    }
    NetNode* near = padAt(top, 0, 130, pad_, b);   // pad edges 130 - 60 = 70 mil apart, track 35 away
    EXPECT_FALSE(Drc_TestNewNode(w, near, top->number));
    NetNode* close = padAt(top, 71, 0, pad_, b);   // 71 - 60 = 11 < 12 mil from the pad
    EXPECT_TRUE(Drc_TestNewNode(w, close, top->number));
    NetNode* underTrack = padAt(top, 400, 158, pad_, b); // 195 - 188 = 7 < 8 from the track's edge
    EXPECT_FALSE(Drc_TestNewNode(w, underTrack, top->number)) << "beyond the track's end";
    NetNode* onTrack = padAt(top, 100, 158, pad_, b);
    EXPECT_TRUE(Drc_TestNewNode(w, onTrack, top->number));
    EXPECT_TRUE(found().empty()) << "test only: nothing recorded";
    // Emptying the passes leaves p pointing at nothing, so it must not be used from here on.
    DrcData_Settings(w)->passes.clear();
    EXPECT_FALSE(Drc_TestNewNode(w, onTrack, top->number)) << "no pass: no test";
}


TEST_F(DrcCheckTest, RefreshingNegativePlanesSplitsThePlanesOfTheDrillToCopperPassesAgain)
{
    DrcPass* p = addPass({top}, {kDrcDrillsToCopper});
    p->entries[kDrcSpacingCopper] = DrcRef_Layer(plane->number);
    // Two passes name the same plane, yet it must end up with 4 areas, so being named twice does
    // not add a second set.
    DrcPass* q = addPass({top}, {kDrcUnplatedToCopper});
    q->entries[kDrcSpacingCopper] = DrcRef_Layer(plane->number);
    DrcPass* r = addPass({top}, {kDrcTrackToTrack});
    r->entries[kDrcSpacingCopper] = DrcRef_Layer(bottom->number);
    flash("f", plane, 100 * M, 100 * M, clearance);
    // The line puts real content on the bottom layer. Its count of 0 areas therefore comes from
    // the layer not being refreshed and not from its being empty.
    line("t", bottom, {{0, 0}, {300 * M, 300 * M}}, 10 * M);
    // Only the references to items recognised as plane areas are counted, so the clearance flash
    // planted on the plane does not disturb the number.
    auto areas = [&](const Layer* layer) {
        int n = 0;
        for (ItemRef* ref = Item_FirstRef(layer->itemRefs); ref; ref = ref->next)
            n += Net_IsPlaneArea(ref->item) ? 1 : 0;
        return n;
    };
    ASSERT_EQ(areas(plane), 0);
    Cmd_ResetNotImplementedCount();
    Drc_RefreshNegPlanesOp(w);
    EXPECT_EQ(Cmd_NotImplementedCount(), 0);
    // The plane within its own extents (the clearance's box) less the clearance: the corners.
    EXPECT_EQ(areas(plane), 4) << "the plane split into its areas";
    EXPECT_EQ(areas(bottom), 0) << "the pass without drill checks names no layer";
    EXPECT_EQ(NetEx_RefreshPlaneImage(w, bottom), 0) << "not a negative plane: nothing to renew";
    EXPECT_EQ(NetEx_RefreshPlaneImage(w, plane), 1);
    EXPECT_EQ(areas(plane), 4) << "the old areas replaced, not added to";
}

TEST_F(DrcCheckTest, TheDrcCommandShowsTheDialogAndRunsOverThePickedWindow)
{
    padAt(top, 0, 100, pad_, net("A"));
    padAt(top, 65, 100, pad_, net("B")); // 5 mil apart
    DrcPass* p = addPass({top}, {kDrcPadToPad});
    p->values[kDrcPadToPad] = 10 * M;
    Cmd_ResetNotImplementedCount();
    UiResponder_Clear();
    // The answer has to be waiting before the command starts, because starting it is what opens
    // the dialog.
    UiResponder_Press(UiResponder_AnswerDialog("DRC_DLG"), 1901); // Run
    Cmd_Start(w, 1020);
    EXPECT_EQ(w->command->done, 0) << "Run goes on to the window pick";
    Cmd_SendEvent(w, -100 * M, 0, kCmdEventPoint);
    Cmd_SendEvent(w, -100 * M, 300 * M, kCmdEventPoint); // straight above: no area
    EXPECT_EQ(w->command->done, 0);
    EXPECT_EQ(w->command->step, 1) << "the second corner is picked again";
    EXPECT_TRUE(found().empty());
    // The first corner at (-100, 0) is still kept, so this one completes a window of 400 by 300
    // mils around the two pads.
    Cmd_SendEvent(w, 300 * M, 300 * M, kCmdEventPoint);
    EXPECT_EQ(found().size(), 1u);
    EXPECT_EQ(Cmd_NotImplementedCount(), 0);
    EXPECT_NE(DrcBar_Window(w), nullptr) << "the results bar opens on the violations";
    UiResponder_Clear();
    Gdi_Shutdown(); // the dialog's fonts
}

// A played DRC makes the default pass the dialog makes on the desktop: the rule statements a
// recorded session holds set that pass, and they failed in the replay for want of it.
TEST_F(DrcCheckTest, APlayedDrcMakesTheDefaultPassTheDialogWouldHaveMade)
{
    // The pad gives the top layer some data. The default pass takes up the copper layers that have
    // data, so on an empty board the check for the top layer below would have nothing to find.
    padAt(top, 0, 100, pad_, net("A"));
    ASSERT_TRUE(DrcData_Settings(w)->passes.empty());
    const auto interactive = w->interactive;
    // With this flag at 0 the command starts without a dialog, so no answer is queued. The old
    // value is kept and put back at the end.
    w->interactive = 0;
    Cmd_Start(w, 1020);
    ASSERT_EQ(DrcData_Settings(w)->passes.size(), 1u);
    EXPECT_EQ(DrcData_Settings(w)->passes[0].name, "DEFAULT");
    EXPECT_TRUE(DrcPass_FindLayerRef(&DrcData_Settings(w)->passes[0], DrcRef_Layer(top->number))) << "the copper with data";
    // The Back event ends the command, so that it can be started a second time.
    Cmd_SendEvent(w, 0, 0, kCmdEventBack);
    Cmd_Start(w, 1020);
    EXPECT_EQ(DrcData_Settings(w)->passes.size(), 1u) << "a design with a pass keeps it alone";
    Cmd_SendEvent(w, 0, 0, kCmdEventBack);
    w->interactive = interactive;
}


TEST_F(DrcCheckTest, APadstackReachesTheLayersOfItsSpanOrStackAndConnectsToAPlaneByNoPadOrACustomOne)
{
    Padstack* bare = Pstk_Append(w->padstacksA);
    ASSERT_NE(bare, nullptr);
    for (Layer* l : {top, inner, bottom})
        Pstk_SetPad(bare, l, pad_); // no pad on the plane
    // A span of -1 stands for none, so until a set is assigned the padstack counts as reaching
    // every layer, the plane included.
    bare->layerSpan = -1;
    EXPECT_EQ(Drc_PlaneLayerPadIsThermal(w, bare, plane), 1) << "no pad on the plane";
    EXPECT_EQ(Drc_PlaneLayerPadIsThermal(w, bare, top), 0) << "not a plane layer";
    EXPECT_EQ(Drc_PlaneLayerPadIsThermal(w, thermalVia, plane), 0) << "a thermal aperture is neither none nor custom";
    Pstk_SetPad(clearVia, plane, custom);
    EXPECT_EQ(Drc_PlaneLayerPadIsThermal(w, clearVia, plane), 1) << "a custom pad";
    EXPECT_EQ(Drc_HasPlaneConnection(w, bare), 1);
    // The pad of this via on the plane is a thermal aperture, so no layer it reaches meets the
    // rule of no pad or a custom one.
    EXPECT_EQ(Drc_HasPlaneConnection(w, thermalVia), 0);
    EXPECT_EQ(Drc_HasPlaneConnection(w, nullptr), 0);

    LayerSetHead* sets = &Dsn_Of(w)->layerSets;
    EXPECT_EQ(Drc_PadstackOnLayer(w, bare, inner), 1) << "no stack, no span: every layer";
    LayerSet* span = LSet_GetOrCreate(sets, 1);
    span->type = 1;
    LSet_SetMember(span, 1, top);
    LSet_SetMember(span, 2, bottom);
    // The span names the layer set by its number. From here on only the set's two members count,
    // although the padstack still has a pad on the inner layer.
    bare->layerSpan = 1;
    EXPECT_EQ(Drc_PadstackOnLayer(w, bare, top), 1);
    EXPECT_EQ(Drc_PadstackOnLayer(w, bare, inner), 0) << "not of its span";
    EXPECT_EQ(Drc_HasPlaneConnection(w, bare), 0) << "the span's layers only: no plane among them";

    Layer* mark = Layer_GetOrCreate(w->layers, 30);
    Layer_SetType(mark, 18);
    // Once a set of type 0 exists it decides instead of the span: the top layer, reached through
    // the span a moment ago, is refused until the mark layer carries a pad. A layer counts when
    // the member directly before or after it is a layer of type 18 with a pad of this padstack.
    LayerSet* stack = LSet_GetOrCreate(sets, 2);
    stack->type = 0;
    LSet_SetMember(stack, 1, top);
    LSet_SetMember(stack, 2, mark);
    LSet_SetMember(stack, 3, bottom);
    // Placed behind the bottom layer on purpose. Its only neighbour has a pad but is not of type
    // 18, which is the case tested as 0 below.
    LSet_SetMember(stack, 4, inner);
    EXPECT_EQ(Drc_PadstackOnLayer(w, bare, top), 0) << "no pad on the mark layer";
    Pstk_SetPad(bare, mark, pad_);
    EXPECT_EQ(Drc_PadstackOnLayer(w, bare, top), 1) << "the member after carries a pad";
    EXPECT_EQ(Drc_PadstackOnLayer(w, bare, bottom), 1) << "the member before carries a pad";
    EXPECT_EQ(Drc_PadstackOnLayer(w, bare, inner), 0) << "neither neighbour is a marked pad";
    EXPECT_EQ(Drc_PadstackOnLayer(w, bare, plane), 0) << "not in the stack";
    EXPECT_EQ(Drc_PadstackOnLayer(w, nullptr, top), 0);
}

} // namespace

namespace {

TEST_F(DrcCheckTest, APassRunsOnlyTheRingAndDrillChecksItHasOn)
{
    plantOneOfEach();
    // All slots and minimums for rings and drills are filled just as in allChecks, and the board
    // holds a case for each. The single finding shows that only the bits of the pass decide what
    // runs.
    ringSlots(addPass({top}, {kDrcTrackToTrack}));
    ASSERT_TRUE(DrcRun_RunRecorded(w, DrcRun_Window(w), "board.cam"));
    EXPECT_EQ(found(), (std::vector<std::string>{"4 0/0 8.0 200.0,5.0"}));
}

} // namespace
