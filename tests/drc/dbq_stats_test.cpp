// The database quality figures on boards built in code: the trace and line widths (aperture
// draws only), the spacing between nets (all objects without nets, never touching copper), the
// pad figures and the SMT pitch, the area modes, the drill figures, the switches, and the query
// built-ins that read them back through the operations a script runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/ana_board.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_plain.h"
#include "core/app_workspace.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "drc/dbq_stats.h"
#include "drc/drc_ops.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/units.h"
#include "model/vertex.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_element_ops.h"
#include "ncdata/nc_tool_table.h"
#include "script/bas_value.h"
#include "script/mac_query.h"

namespace {

// The three analyze operations take a box in their first four arguments. The two switches read
// only the first argument here, 0 for off and 1 for on, and act on the next analysis.
constexpr int32_t kOpAnalyze = 10767, kOpAnalyzeIn = 10768, kOpAnalyzeOut = 10769;
constexpr int32_t kOpDoPitch = 10964, kOpDoSpace = 10965;

// The helpers track, padAt and hitAt take mils and multiply by M themselves. A Box for analyze and
// the values expected of a figure are in board units, so a test multiplies those by M.
class DbqTest : public AnaBoardTest {
protected:
    void SetUp() override
    {
        AnaBoardTest::SetUp();
        // The reset takes no workspace, so it comes before the registration here and again in
        // TearDown, to keep one test's handlers from reaching the next.
        Cmd_ResetHandlers();
        DrcOps_Register();
        NcData_AddModelServices();
        NcData_RegisterServices();
        // What a test puts on plane must not count, because the analysis passes over a hidden
        // layer.
        Layer_SetState(plane, kLayerHidden);
        // The 6 and 14 mils lie on either side of the 10 mils of pen, so a minimum tells which of
        // the three apertures it came from.
        thin = Dcode_Define(table, 1, 6 * M, 0, 0.0, nullptr, nullptr);
        wide = Dcode_Define(table, 1, 14 * M, 0, 0.0, nullptr, nullptr);
        rect = Dcode_Define(table, 3, 20 * M, 50 * M, 0.0, nullptr, nullptr);
        square = Dcode_Define(table, 2, 30 * M, 30 * M, 0.0, nullptr, nullptr);
    }
    void TearDown() override
    {
        Cmd_ResetHandlers();
        AnaBoardTest::TearDown();
    }
    // A line drawn with the aperture (a fixed width in mils when width >= 0), free or in the net.
    Item* track(Layer* layer, std::vector<GeomPoint> points, int32_t aperture, Net* net = nullptr, int32_t width = -1)
    {
        SList* v = Node_NewList();
        for (const GeomPoint& p : points)
            Vtx_Append(v, p.x * M, p.y * M, 0);
        // A width of -1 leaves the line's size to its aperture. Zero or more fixes the width, and
        // the trace and line figures then pass over the line even though it still names an
        // aperture.
        DrawAttr attr{layer, aperture, kFillRoundEnds, width < 0 ? -1 : width * M};
        // The list decides the figure: a draw among a net's objects counts as a trace, one among
        // the design's free items as a line.
        return Item_CreateLine(w, net ? net->objects : Dsn_Items(w), v, &attr, net, 1);
    }
    NetNode* padAt(Layer* layer, int32_t x, int32_t y, int32_t aperture, Net* net = nullptr)
    {
        return Node_Create(w, net ? net->nodes : Node_DesignList(w), x * M, y * M, layer, aperture, net, 1);
    }
    Net* net(const char* name) { return Net_Create(w, Net_DesignList(w), name); }
    // Adds one plated hit. Hits of equal size share a tool and, through it, an element, so two 20
    // mil hits become two points under one tool number.
    void hitAt(int32_t x, int32_t y, int32_t size)
    {
        // The drill layer is made at the first hit, so drills stays null in a test that drills
        // nothing and must not be read there.
        if (!drills) {
            drills = Layer_GetOrCreate(w->layers, 20);
            Layer_SetType(drills, kLayerTypeNc);
            Layer_SetNcTableQuiet(drills, NcTool_AddTable(w, NcTool_GetTableList(w), 3));
            if (!drills->ncElements)
                drills->ncElements = Node_NewList();
        }
        NcToolTable* t = drills->ncTable;
        NcTool* tool = NcTool_FindToolBySize(t, size * M, 0);
        if (!tool) {
            tool = NcTool_AddToolNextNumber(t);
            // The size has to be stored in the new tool, or the next hit of this size would not
            // find it and would add a second one.
            tool->size = size * M;
        }
        NcElement* e = Nc_FindOrAddElementByTool(w, drills->ncElements, kNcPlatedDrill, tool->number, 0);
        Nc_AddPoint(e, kNcHit, x * M, y * M);
    }
    void analyze(int32_t op = kOpAnalyze, Box box = {})
    {
        // A failed ASSERT leaves only this helper. The test goes on and reads figures that the
        // failed run did not renew.
        ASSERT_EQ(Cmd_RunOp(w, op, box.xmin, box.ymin, box.xmax, box.ymax, 0, nullptr), 1);
    }
    const DbqStat& stat(int id) { return Dbq_Stat(w, id); }
    BasValue query(const char* name)
    {
        BasValue v{};
        const int row = Mac_FindQuery(name);
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value. Row 0 or below means the name was not found.
        EXPECT_GT(row, 0) << name;
        EXPECT_NE(Mac_CallQuery(w, row, &v), kMacQueryUnavailable) << name;
        return v;
    }
    int32_t thin = -1, wide = -1, rect = -1, square = -1;
    Layer* drills = nullptr;
};

TEST_F(DbqTest, TraceAndLineAreTheLargestApertureSizesOfNetAndFreeDrawsAndFixedWidthsDoNotCount)
{
    Net* a = net("A");
    track(top, {{0, 0}, {100, 0}}, wide, a);
    track(bottom, {{5, 40}, {100, 40}}, pen, a); // 10 mil: the thinnest trace
    track(top, {{0, 200}, {100, 200}}, wide);
    track(top, {{7, 300}, {100, 300}}, rect); // 20 x 50: counts as 50
    track(top, {{0, 400}, {100, 400}}, thin, nullptr, 2); // a 2-mil fixed width: not an aperture draw
    // If this draw counted, the line figure would have a count of 3 and a minimum of 6 mils
    // instead of 2 and 14.
    track(plane, {{0, 500}, {100, 500}}, thin);            // a hidden layer
    analyze();
    const DbqStat& trace = stat(kDbqTrace);
    EXPECT_EQ(trace.valid, 1);
    EXPECT_EQ(trace.count, 2);
    EXPECT_EQ(trace.minimum, 10 * M);
    EXPECT_EQ(trace.index, pen);
    EXPECT_EQ(trace.layer, bottom->number);
    EXPECT_EQ(trace.net, "A");
    EXPECT_EQ(trace.p1.x, 5 * M) << "the line's first vertex";
    const DbqStat& line = stat(kDbqLine);
    EXPECT_EQ(line.count, 2);
    EXPECT_EQ(line.minimum, 14 * M);
    const DrawAttr ring{top, thin, 0, -1};
    // The ring is a free draw with the 6 mil aperture, so it takes the minimum over from the 14
    // mil line. Its leftmost point is 50 - 20 = 30 mils.
    Item_CreateCircle(w, Dsn_Items(w), 50 * M, 600 * M, 20 * M, &ring, nullptr, 1);
    analyze();
    EXPECT_EQ(stat(kDbqLine).minimum, 6 * M);
    EXPECT_EQ(stat(kDbqLine).p1.x, 30 * M) << "a circle's leftmost point";
    EXPECT_EQ(stat(kDbqLine).p1.y, 600 * M);
}

// Each closer pair is ruled out by its own rule: same net, no net, or touching. What is left is
// the A line at 12 against the B line at 30, less two half widths of 5: 18 - 10 = 8 mils.
TEST_F(DbqTest, WithNetsOnlyCopperOfTwoNetsIsSpacedAndTouchingCopperNeverCounts)
{
    Net* a = net("A");
    Net* b = net("B");
    track(top, {{0, 0}, {100, 0}}, pen, a);
    track(top, {{0, 30}, {100, 30}}, pen, b);  // 20 mil from A
    track(top, {{0, 12}, {100, 12}}, pen, a);  // 2 mil from the first A line: same net
    track(top, {{0, -14}, {100, -14}}, pen);   // 4 mil from A, no net
    track(top, {{50, -50}, {50, 25}}, pen, b); // crosses A: touching
    analyze();
    const DbqStat& s = stat(kDbqSpacing);
    EXPECT_EQ(s.valid, 1);
    EXPECT_EQ(s.minimum, 8 * M) << "the second A line to B";
    EXPECT_EQ(s.layer, top->number);
    // The pair is named from the object visited first: its net and its point come first.
    const bool fromA = s.net == "A";
    EXPECT_EQ(s.net + "/" + s.net2, fromA ? "A/B" : "B/A");
    // The points lie on the facing edges, not on the centre lines: 12 + 5 = 17 on the A line and
    // 30 - 5 = 25 on the B line.
    EXPECT_EQ(s.p1.y, (fromA ? 17 : 25) * M);
    EXPECT_EQ(s.p2.y, (fromA ? 25 : 17) * M);
}

TEST_F(DbqTest, WithoutNetsEveryPairIsSpacedAndPadsToo)
{
    track(top, {{0, 0}, {100, 0}}, pen);
    track(top, {{0, 30}, {100, 30}}, pen);
    padAt(top, 200, 0, pad);
    padAt(top, 200, 66, pad); // 6 mil from the first pad
    track(top, {{0, 16}, {100, 16}}, pen); // 6 mil from the first line, 4 from the second
    analyze();
    EXPECT_EQ(stat(kDbqSpacing).minimum, 4 * M);
    EXPECT_EQ(stat(kDbqSpacing).net, "");
    // The switch alone is not enough to check: the analysis after it must also clear the 4 mils
    // found before.
    Cmd_RunOp(w, kOpDoSpace, 0, 0, 0, 0, 0, nullptr);
    analyze();
    EXPECT_EQ(stat(kDbqSpacing).valid, 0) << "the spacing switch off";
}

TEST_F(DbqTest, PadFiguresRoundAndSmtAndThroughHolePadsOfOtherShapesCountForNone)
{
    padAt(top, 0, 0, pad);      // round 60
    padAt(top, 100, 0, clearance); // round 80
    padAt(bottom, 200, 0, rect);   // 20 x 50
    padAt(top, 300, 0, square);    // 30 x 30: area 900 below 1000
    padAt(top, 400, 0, thermal);   // neither round nor rectangle-like
    analyze();
    EXPECT_EQ(stat(kDbqRoundPad).count, 2);
    EXPECT_EQ(stat(kDbqRoundPad).minimum, 60 * M);
    EXPECT_EQ(stat(kDbqRoundPad).index, pad);
    EXPECT_EQ(stat(kDbqSmtWidth).count, 2) << "the thermal counts for nothing";
    struct Row {
        int id;
        // An area in square board units needs 64 bits. In the first row int64_t{900} stands first
        // so that the whole product is computed in 64 bits.
        int64_t minimum;
        int32_t index, x;
    } rows[] = {{kDbqSmtArea, int64_t{900} * M * M, square, 300 * M},
                {kDbqSmtWidth, 20 * M, rect, 200 * M},
                {kDbqSmtLength, 30 * M, square, 300 * M}};
    for (const Row& r : rows) {
        EXPECT_EQ(stat(r.id).minimum, r.minimum) << r.id;
        EXPECT_EQ(stat(r.id).index, r.index) << r.id;
        EXPECT_EQ(stat(r.id).p1.x, r.x) << r.id;
    }
}

TEST_F(DbqTest, SmtPitchIsCentreToCentreAndNeedsTheSpacingSwitchToo)
{
    padAt(top, 0, 0, rect);
    padAt(top, 45, 0, rect);
    padAt(top, 100, 0, rect);
    // Its centre is only 30 mils from the first pad, so the pitch would fall from 45 to 30 if
    // round pads took part.
    padAt(top, 0, 30, pad); // round: not SMT
    analyze();
    const DbqStat& p = stat(kDbqPitch);
    EXPECT_EQ(p.valid, 1);
    EXPECT_EQ(p.minimum, 45 * M);
    EXPECT_EQ(p.count, 3);
    EXPECT_EQ(p.p1.x, 0);
    EXPECT_EQ(p.p2.x, 45 * M);
    Cmd_RunOp(w, kOpDoSpace, 0, 0, 0, 0, 0, nullptr);
    analyze();
    EXPECT_EQ(stat(kDbqPitch).valid, 0) << "no pitch with the spacing switch off";
    // With spacing on again and only pitch off, the spacing figure must come back, which shows
    // that the pitch switch does not affect it.
    Cmd_RunOp(w, kOpDoSpace, 1, 0, 0, 0, 0, nullptr);
    Cmd_RunOp(w, kOpDoPitch, 0, 0, 0, 0, 0, nullptr);
    analyze();
    EXPECT_EQ(stat(kDbqPitch).valid, 0);
    EXPECT_EQ(stat(kDbqSpacing).valid, 1);
}

TEST_F(DbqTest, AnObjectCrossingTheBoxCountsInsideAndOutside)
{
    track(top, {{0, 0}, {100, 0}}, pen);    // wholly inside
    track(top, {{50, 50}, {300, 50}}, wide); // crosses the edge
    track(top, {{400, 0}, {500, 0}}, thin); // wholly outside
    // The values run left, top, right, bottom, so the larger y comes second. The box spans -10 to
    // 200 mils in x and -10 to 100 in y.
    const Box box{-10 * M, 100 * M, 200 * M, -10 * M};
    struct Row {
        int32_t op;
        int count;
        int32_t minimum;
    } rows[] = {{kOpAnalyzeIn, 2, 10 * M}, {kOpAnalyzeOut, 2, 6 * M}, {kOpAnalyze, 3, 6 * M}};
    for (const Row& r : rows) {
        analyze(r.op, box);
        EXPECT_EQ(stat(kDbqLine).count, r.count) << r.op;
        EXPECT_EQ(stat(kDbqLine).minimum, r.minimum) << r.op;
    }
}

// A hit is taken by its box: one whose box crosses the edge counts outside too.
TEST_F(DbqTest, ADrillHitCrossingTheBoxCountsOutsideAndOneWhollyInsideDoesNot)
{
    const Box box{0, 100 * M, 100 * M, 0};
    hitAt(50, 50, 20); // wholly inside
    analyze(kOpAnalyzeOut, box);
    EXPECT_EQ(stat(kDbqDrill).valid, 0);
    hitAt(50, -5, 30); // its box reaches 10 mil into the box
    analyze(kOpAnalyzeOut, box);
    EXPECT_EQ(stat(kDbqDrill).minimum, 30 * M);
    // Inside, both hits count, so the smaller 20 mil one gives the minimum.
    analyze(kOpAnalyzeIn, box);
    EXPECT_EQ(stat(kDbqDrill).minimum, 20 * M);
}

TEST_F(DbqTest, DrillFiguresRingDrillToTraceAndTheSmallestDrill)
{
    padAt(top, 0, 0, pad);                  // 60 mil round
    hitAt(0, 0, 20);                        // ring 20
    hitAt(3, 0, 30);                        // off centre: ring 12
    track(top, {{100, -50}, {100, 50}}, pen); // 5 mil wide: 30 - 5 - 10 = 15 from the 20 mil hit
    hitAt(70, 0, 20);
    analyze();
    // The ring is measured at its narrowest side: pad radius 30, less hole radius 15, less the 3
    // mils off centre, gives 12.
    EXPECT_EQ(stat(kDbqAnnular).minimum, 12 * M);
    EXPECT_EQ(stat(kDbqAnnular).index, pad);
    EXPECT_EQ(stat(kDbqAnnular).layer, top->number);
    EXPECT_EQ(stat(kDbqDrillToTrace).minimum, 15 * M);
    EXPECT_EQ(stat(kDbqDrillToTrace).index, pen);
    const DbqStat& d = stat(kDbqDrill);
    EXPECT_EQ(d.minimum, 20 * M);
    EXPECT_EQ(d.layer, drills->number);
    // The hits at 0 and at 70 tie at 20 mils, and the figure keeps the one added first.
    EXPECT_EQ(d.p1.x, 0);
    // For a drill the index is a tool number, while for pads and traces it is an aperture index.
    EXPECT_EQ(d.index, NcTool_FindToolBySize(drills->ncTable, 20 * M, 0)->number);
}

TEST_F(DbqTest, QueriesAnswerTheResetValuesBeforeAnyAnalysisAndThenInUserUnits)
{
    // The queries must answer before any analysis too: not valid, with -1 for the layer and the
    // aperture.
    EXPECT_EQ(query("min_trace_valid!").l, 0);
    EXPECT_EQ(query("min_trace_layer!").l, -1);
    EXPECT_EQ(query("min_trace_dcode!").l, -1);
    Net* a = net("SIG1");
    track(bottom, {{5, 40}, {100, 40}}, pen, a);
    padAt(top, 0, 0, rect);
    padAt(top, 50, 0, rect);
    analyze();
    EXPECT_EQ(query("min_trace_valid!").l, 1);
    // The figure holds the aperture's index, but a script gets the D-code number, so the expected
    // value is converted.
    EXPECT_EQ(query("min_trace_dcode!").l, ApBase_DcodeIndexToNumber(pen));
    EXPECT_EQ(query("min_trace_layer!").l, bottom->number);
    EXPECT_EQ(std::string(query("min_trace_netname!").s), "SIG1");
    EXPECT_DOUBLE_EQ(query("min_trace_loc_x!").d, Units_ToUserCurrent(w, 5 * M));
    EXPECT_EQ(query("num_pads_smt!").l, 2);
    EXPECT_DOUBLE_EQ(query("min_smt_pitch_size!").d, Units_ToUserCurrent(w, 50 * M));
    EXPECT_DOUBLE_EQ(query("min_smt_pitch_loc2_x!").d, Units_ToUserCurrent(w, 50 * M));
    // Rows count from 1, so the last one is kMacQueryCount itself. The loop checks only that each
    // quality query can be called, not its value.
    for (int row = 1; row <= kMacQueryCount; ++row) {
        const std::string name = Mac_QueryName(row);
        if (name.rfind("min_", 0) == 0 || name.rfind("num_pads", 0) == 0) {
            BasValue v{};
            EXPECT_NE(Mac_CallQuery(w, row, &v), kMacQueryUnavailable) << name;
        }
    }
}

} // namespace
