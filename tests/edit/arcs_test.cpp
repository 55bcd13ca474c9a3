// Arc fitting of polylines by table (a sampled arc gives one arc within tolerance, a zig-zag or a
// straight run none, uneven runs are refused), joining segments (chains, gaps within and beyond
// the tolerance, branching, nets) and Segments To Arcs over the current selection as one undo step.
#include <cmath>
#include <string>
#include <vector>

#include "apertures/ap_shape.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "picking/pick.h"
#include "model/aperture_base.h"
#include "picking/sel_current.h"
#include "edit/arcs/arc_fit.h"
#include "edit/arcs/arcs.h"
#include "journal/undo_journal.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/list.h"
#include "model/net.h"
#include "model/vertex.h"
#include "dispatch/cmd_command.h"
#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/ui_msgbox.h"
#include <algorithm>

#include "dialogs/dlg_meter.h"
#include "dialogs/dlg_services.h"
#include "edit/edit_services.h"
#include "model/item_ref.h"
#include "model/layer.h"
#include "platform/os/svc_table.h"
#include "edit_road_fixture.h"

namespace arcs_test {

// Gives segments + 1 points, both ends included, evenly spaced by angle. A fromDeg above toDeg
// runs clockwise. Rounding to whole units moves a coordinate by up to half a unit, so even a
// perfect arc needs some tolerance to fit.
std::vector<ArcPoint> arcPoints(double cx, double cy, double r, double fromDeg, double toDeg, int segments)
{
    std::vector<ArcPoint> p;
    for (int k = 0; k <= segments; ++k) {
        const double a = (fromDeg + (toDeg - fromDeg) * k / segments) * M_PI / 180;
        p.push_back(ArcPoint{int32_t(std::lround(cx + r * std::cos(a))), int32_t(std::lround(cy + r * std::sin(a))), 0});
    }
    return p;
}

// Writes one digit per point so that a whole result compares as text. In the expected strings 2
// opens an arc, 1 lies inside it, 3 closes it and 0 belongs to none.
std::string marks(const std::vector<ArcPoint>& p)
{
    std::string s;
    for (const ArcPoint& a : p)
        s += char('0' + a.mark);
    return s;
}

// One polyline with the fit type and tolerance to try, the number of arcs expected and the marks
// they should leave on the points.
struct FitCase {
    const char* name;
    std::vector<ArcPoint> points;
    int type;
    int32_t tolerance;
    int found;
    const char* marks; // null: not compared
};

// The turns alternate left and right, so no single circle follows more than a few of the n + 1
// points.
std::vector<ArcPoint> zigzag(int n)
{
    std::vector<ArcPoint> p;
    for (int k = 0; k <= n; ++k)
        p.push_back(ArcPoint{k * 10000, (k % 2) * 10000, 0});
    return p;
}

std::vector<ArcPoint> straight(int n)
{
    std::vector<ArcPoint> p;
    for (int k = 0; k <= n; ++k)
        p.push_back(ArcPoint{k * 10000, 0, 0});
    return p;
}

// Every other point moved back along the circle: segments alternate about 37% apart, never even.
std::vector<ArcPoint> uneven()
{
    std::vector<ArcPoint> p = arcPoints(0, 0, 1000000, 0, 40, 8);
    for (size_t k = 1; k < p.size(); k += 2) {
        const double a = std::atan2(p[k].y, p[k].x) - 0.02;
        p[k] = ArcPoint{int32_t(std::lround(1000000 * std::cos(a))), int32_t(std::lround(1000000 * std::sin(a))), 0};
    }
    return p;
}

// Straight lead-in, a quarter arc of 8 segments, straight lead-out.
std::vector<ArcPoint> leadsAndArc()
{
    std::vector<ArcPoint> p{{-300000, 0, 0}};
    for (const ArcPoint& a : arcPoints(0, 1000000, 1000000, 270, 360, 8))
        p.push_back(a);
    p.push_back(ArcPoint{1000000, 1300000, 0});
    return p;
}

class ArcFitTable : public ::testing::TestWithParam<FitCase> {};

TEST_P(ArcFitTable, MarksTheArcsOfThePolyline)
{
    // A copy, because Arcs_FindRuns writes the marks into the points and the parameter is const.
    FitCase c = GetParam();
    EXPECT_EQ(Arcs_FindRuns(c.points.data(), int(c.points.size()), c.type, c.tolerance), c.found);
    if (c.marks) {
        EXPECT_EQ(marks(c.points), c.marks);
    }
}

// Several rows are pairs that pin a limit. A quarter in 4 segments (five points) is an arc while
// one in 3 segments (four points) is not, and the same five points fit with tolerance 10 but not
// with 0. Type 1 fits at 6,000 and fails at 1,000. The names become test names, so they must be
// unique and hold just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Runs, ArcFitTable,
    ::testing::Values(
        FitCase{"SampledArcIsOneArc",       arcPoints(0, 0, 1000000, 0, 90, 8),   0, 1000, 1, "211111113"},
        // Types 1 and 2 pass through the middle of a chord, inside the circle by the sagitta of a
        // segment (4,815 units here): they fit only with a tolerance above it (or half of it).
        FitCase{"SampledArcType1",          arcPoints(0, 0, 1000000, 0, 90, 8),   1, 6000, 1, "211111113"},
        FitCase{"Type1WithinTheSagittaFails", arcPoints(0, 0, 1000000, 0, 90, 8), 1, 1000, 0, "000000000"},
        FitCase{"SampledArcType2",          arcPoints(0, 0, 1000000, 0, 90, 8),   2, 3000, 1, "211111113"},
        FitCase{"ClockwiseArc",             arcPoints(0, 0, 1000000, 90, 0, 8),   0, 1000, 1, "211111113"},
        FitCase{"UnknownTypeFitsNothing",   arcPoints(0, 0, 1000000, 0, 90, 8),   3, 1000, 0, "000000000"},
        FitCase{"ZigZagHasNone",            zigzag(12),                           0, 1000, 0, "0000000000000"},
        FitCase{"StraightHasNone",          straight(10),                         0, 1000, 0, "00000000000"},
        FitCase{"UnevenSegmentsHaveNone",   uneven(),                             0, 1000, 0, nullptr},
        FitCase{"FiveOnAQuarterIsOneArc",   arcPoints(0, 0, 1000000, 0, 90, 4),   0, 10,   1, "21113"},
        FitCase{"ZeroToleranceFitsNothing", arcPoints(0, 0, 1000000, 0, 90, 4),   0, 0,    0, "00000"},
        FitCase{"FullCircleOf36",           arcPoints(0, 0, 1000000, 0, 360, 36), 0, 1000, 1, nullptr},
        FitCase{"LeadsStayLines",           leadsAndArc(),                        0, 1000, 1, "02111111130"},
        FitCase{"FourPointsAreTooFew",      arcPoints(0, 0, 1000000, 0, 90, 3),   0, 1000, 0, "0000"}),
    [](const ::testing::TestParamInfo<FitCase>& i) { return std::string(i.param.name); });

// The 37 points begin and end on the same coordinates, so start and end alone can't tell a full
// circle from an empty arc. The run must still come out as one arc with the full radius.
TEST(ArcFit, FullCircleOf36IsOneClosedArc)
{
    std::vector<ArcPoint> p = arcPoints(0, 0, 1000000, 0, 360, 36);
    ASSERT_EQ(Arcs_FindRuns(p.data(), int(p.size()), 0, 1000), 1);
    EXPECT_EQ(p.front().mark, kArcMarkStart);
    EXPECT_EQ(p.back().mark, kArcMarkEnd);
    ArcFit a{};
    // The two indexes are the first and last point of the run, both included, so 37 points give 0
    // and 36.
    ASSERT_EQ(Arcs_CircleOfRun(p.data(), 0, 36, 0, &a), 1);
    EXPECT_EQ(a.start.x, a.end.x);
    EXPECT_EQ(a.start.y, a.end.y);
    EXPECT_NEAR(a.radius, 1000000, 2);
}

// Fits the run directly, without the search for runs. The points are rounded to whole units, so
// the centre comes back within a few units and not exactly.
TEST(ArcFit, TheArcOfASampledRunLiesWithinTheTolerance)
{
    std::vector<ArcPoint> p = arcPoints(50000, -20000, 800000, 10, 100, 10);
    ArcFit a{};
    ASSERT_EQ(Arcs_CircleOfRun(p.data(), 0, 10, 0, &a), 1);
    EXPECT_NEAR(a.centre.x, 50000, 3);
    EXPECT_NEAR(a.centre.y, -20000, 3);
    EXPECT_LT(Arcs_MaxDeviation(p.data(), 0, 10, a), 3);
    // The chord-middle types stay within a segment's sagitta (2,466 units), type 2 within half.
    ASSERT_EQ(Arcs_CircleOfRun(p.data(), 0, 10, 1, &a), 1);
    EXPECT_LT(Arcs_MaxDeviation(p.data(), 0, 10, a), 2500);
    ASSERT_EQ(Arcs_CircleOfRun(p.data(), 0, 10, 2, &a), 1);
    EXPECT_LT(Arcs_MaxDeviation(p.data(), 0, 10, a), 1300);
}

// Points on a line have no finite circle, and three equal points have no single one. The result
// must be 0 in both cases, so callers have to test it before they use the arc.
TEST(ArcFit, PointsInLineHaveNoArc)
{
    ArcFit a{};
    EXPECT_EQ(Arcs_CircleThrough({0, 0}, {5, 0}, {10, 0}, &a), 0);
    EXPECT_EQ(Arcs_CircleThrough({0, 0}, {0, 0}, {0, 0}, &a), 0);
}

// Joining and converting design items.
class ArcsItemTest : public EditRoadTest {
protected:
    // The tests start commands 379 and 341 and run operations by number, so these have to be
    // registered first.
    void registerCommands() override { Arcs_RegisterCommands(); }

    // Puts the line in the object list of its net, or in the design's own list without one. The
    // default aperture 77 is the one dump() looks for, which keeps the fixture's other items out
    // of the results.
    Item* line(std::vector<GeomPoint> pts, Net* net = nullptr, int32_t aperture = 77)
    {
        SList* v = Node_NewList();
        for (GeomPoint p : pts)
            Vtx_Append(v, p.x, p.y, 0);
        DrawAttr a{d_.top, aperture, 0, 100};
        SList* list = net ? net->objects : Dsn_Of(w_)->items;
        return Item_CreateLine(w_, list, v, &a, net, 1);
    }
    // Picks the list by the same rule as line(), because a selection entry names both the item and
    // the list that holds it.
    SelItem* sel(Item* it)
    {
        Net* n = Item_GetOwner(it);
        return SelList_NewItem(kSelObject, n ? n->objects : Dsn_Of(w_)->items, it, nullptr, nullptr);
    }
    // The design items on the top layer with aperture 77, as "kind:points" texts.
    std::vector<std::string> dump(const SList* list)
    {
        std::vector<std::string> out;
        for (Item* it = Item_First(list); it; it = it->next) {
            if (it->aperture != 77 || Item_GetLayer(it) != d_.top)
                continue;
            std::string s = Item_GetKind(it) == kItemArc ? "A" : "L";
            if (Item_GetKind(it) == kItemLine)
                for (const Vertex* v = Vtx_First(Item_GetVertices(it)); v; v = Vtx_Next(v))
                    s += "(" + std::to_string(v->x) + "," + std::to_string(v->y) + ")";
            out.push_back(s);
        }
        return out;
    }
    std::vector<std::string> items() { return dump(Dsn_Of(w_)->items); }
    // Eight loose segments of a quarter circle, selected, in an undo step of their own.
    void selectQuarterCircleSegments()
    {
        std::vector<ArcPoint> p = arcPoints(0, 0, 1000000, 0, 90, 8);
        // Closes whatever step came before, so that undoing the segments can't reach into it. The
        // call after the loop does the same for the segments, so undoing a conversion brings back
        // these eight lines and not an empty design.
        Undo_EndStep(w_);
        for (size_t k = 0; k + 1 < p.size(); ++k)
            Sel_AddCurrentUnique(w_, sel(line({{p[k].x, p[k].y}, {p[k + 1].x, p[k + 1].y}}, nullptr, 77)));
        Undo_EndStep(w_);
    }
};

// The loose pieces of one design, the largest gap to bridge and the lines expected afterwards, in
// list order.
struct JoinCase {
    const char* name;
    std::vector<std::vector<GeomPoint>> pieces;
    int32_t tolerance;
    std::vector<std::string> expected;
};

// ArcsItemTest is already a test class, so the parameter comes in through WithParamInterface;
// TestWithParam would bring a second Test base.
class JoinTable : public ArcsItemTest, public ::testing::WithParamInterface<JoinCase> {};

TEST_P(JoinTable, JoinsTheChainsOfTheSeeds)
{
    const JoinCase& c = GetParam();
    SelList* seeds = SelList_NewList();
    Undo_EndStep(w_);
    for (const auto& p : c.pieces)
        SelList_Append(seeds, sel(line(p)));
    // Returns 1 even when nothing joins, as in the two gap cases that leave both pieces, so the
    // result doesn't tell whether the design changed.
    EXPECT_EQ(Join_Segments(w_, seeds, c.tolerance), 1);
    SelList_FreeList(seeds);
    EXPECT_EQ(items(), c.expected);
}

// A bridged gap keeps both end points: 100,000 and 110,000 both stay as vertices. A gap of 30,000
// is over the tolerance of 25,400. A gap of 1,000 would fall in the 1,270 window where a piece is
// taken at once, but the tolerance of 500 rules first. In the branch case the gaps are 5,000 and
// 2,000, both outside that window, so the nearer piece wins though it comes later. The reversed
// case keeps the direction of the first seed.
INSTANTIATE_TEST_SUITE_P(
    Chains, JoinTable,
    ::testing::Values(
        JoinCase{"ThreeInARow",
                 {{{0, 0}, {100000, 0}}, {{100000, 0}, {200000, 50000}}, {{200000, 50000}, {300000, 0}}}, 25400,
                 {"L(0,0)(100000,0)(200000,50000)(300000,0)"}},
        JoinCase{"ReversedPiecesFollowTheChain",
                 {{{100000, 0}, {0, 0}}, {{300000, 0}, {200000, 0}}, {{100000, 0}, {200000, 0}}}, 25400,
                 {"L(300000,0)(200000,0)(100000,0)(0,0)"}},
        JoinCase{"GapWithinTolerance", {{{0, 0}, {100000, 0}}, {{110000, 0}, {200000, 0}}}, 25400,
                 {"L(0,0)(100000,0)(110000,0)(200000,0)"}},
        JoinCase{"GapBeyondTolerance", {{{0, 0}, {100000, 0}}, {{130000, 0}, {200000, 0}}}, 25400,
                 {"L(0,0)(100000,0)", "L(130000,0)(200000,0)"}},
        JoinCase{"SmallToleranceNeverReachesTheTakeAtOnceWindow", {{{0, 0}, {100000, 0}}, {{101000, 0}, {200000, 0}}},
                 500, {"L(0,0)(100000,0)", "L(101000,0)(200000,0)"}},
        JoinCase{"BranchTakesTheNearestBeyondTheTakeAtOnceRange",
                 {{{0, 0}, {100000, 0}}, {{105000, 0}, {200000, 0}}, {{102000, 0}, {102000, 100000}}}, 25400,
                 {"L(105000,0)(200000,0)", "L(0,0)(100000,0)(102000,0)(102000,100000)"}}),
    [](const ::testing::TestParamInfo<JoinCase>& i) { return std::string(i.param.name); });

TEST_F(ArcsItemTest, BranchJoinsTheFirstPieceAndLeavesTheOtherStanding)
{
    Undo_EndStep(w_);
    SelList* seeds = SelList_NewList();
    // One seed is enough: the two pieces created next are not in the seed list, yet the search
    // considers them.
    SelList_Append(seeds, sel(line({{0, 0}, {100000, 0}})));
    line({{100000, 0}, {200000, 0}});
    line({{100000, 0}, {100000, 100000}});
    Join_Segments(w_, seeds, 25400);
    SelList_FreeList(seeds);
    std::vector<std::string> got = items();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], "L(100000,0)(100000,100000)"); // the first piece within 1,270 units won
    EXPECT_EQ(got[1], "L(0,0)(100000,0)(200000,0)");
}

TEST_F(ArcsItemTest, PiecesOfOneNetAndWithoutANetJoinIntoThatNet)
{
    Undo_EndStep(w_);
    Item* a = line({{0, 0}, {100000, 0}}, d_.sig);
    line({{100000, 0}, {200000, 0}});
    SelList* seeds = SelList_NewList();
    SelList_Append(seeds, sel(a));
    // Taken after the first piece is in the net. Joining removes that piece and adds the joined
    // line, so the count must end where it is now, while the piece without a net leaves the
    // design's list.
    const int before = d_.sig->objects->count;
    Join_Segments(w_, seeds, 25400);
    SelList_FreeList(seeds);
    EXPECT_EQ(d_.sig->objects->count, before);
    EXPECT_EQ(dump(d_.sig->objects), std::vector<std::string>{"L(0,0)(100000,0)(200000,0)"});
    EXPECT_TRUE(items().empty());
}

// With two different nets neither one wins: the joined line goes to the design's own list, where
// items() finds it.
TEST_F(ArcsItemTest, PiecesOfTwoNetsJoinWithoutANet)
{
    Undo_EndStep(w_);
    Item* a = line({{0, 0}, {100000, 0}}, d_.sig);
    line({{100000, 0}, {200000, 0}}, d_.gnd);
    SelList* seeds = SelList_NewList();
    SelList_Append(seeds, sel(a));
    Join_Segments(w_, seeds, 25400);
    SelList_FreeList(seeds);
    EXPECT_EQ(items(), std::vector<std::string>{"L(0,0)(100000,0)(200000,0)"});
}

// Eight loose segments of a quarter circle: joined and fitted into one ARC, undone as one step.
TEST_F(ArcsItemTest, SegmentsToArcsJoinsAndFitsTheSelectionAsOneUndoStep)
{
    selectQuarterCircleSegments();
    const std::vector<std::string> before = items();
    ASSERT_EQ(before.size(), 8u);
    // The aperture (none in the table) gives no tolerance: a fixed one comes through the list call.
    SelList* s = Sel_CurrentList(w_);
    // Replaces the eight picks in the list by the one joined line, and the conversion below works
    // on that same list. No step is ended between the two calls, which is why a single undo takes
    // back both.
    ASSERT_EQ(Join_SelectionToLines(w_, s, 1, kArcsJoinTolerance), 1);
    ASSERT_EQ(SelList_Count(s), 1);
    EXPECT_EQ(Arcs_ConvertList(w_, s, 0, 1, 1000), 1);
    // Empties the selection before the undo takes away the arc.
    SelList_Clear(s);
    EXPECT_EQ(items(), std::vector<std::string>{"A"});
    Undo_UndoStep(w_);
    EXPECT_EQ(items(), before);
    Undo_RedoStep(w_);
    EXPECT_EQ(items(), std::vector<std::string>{"A"});
}

// The operation returns 1 and empties the selection even when no arc fits, so neither shows that a
// line was converted; the items do.
TEST_F(ArcsItemTest, ConvertOperationRunsOverTheCurrentSelection)
{
    std::vector<ArcPoint> p = arcPoints(0, 0, 1000000, 0, 90, 8);
    std::vector<GeomPoint> pts;
    for (const ArcPoint& a : p)
        pts.push_back({a.x, a.y});
    Undo_EndStep(w_);
    Sel_AddCurrentUnique(w_, sel(line(pts)));
    // Without a D-code table the tolerance is 0: nothing fits and the line stays.
    EXPECT_EQ(Cmd_RunOp(w_, 10299, 0, 0, 0, 0, 0, nullptr), 1);
    EXPECT_EQ(items().size(), 1u);
    EXPECT_EQ(items()[0][0], 'L');
    EXPECT_TRUE(SelList_IsEmpty(Sel_CurrentList(w_)));
    // The first argument after the operation number is the new fit type, which Arcs_ConvType then
    // reads back from the workspace.
    EXPECT_EQ(Cmd_RunOp(w_, 10300, 2, 0, 0, 0, 0, nullptr), 1);
    EXPECT_EQ(Arcs_ConvType(w_), 2);
}

} // namespace

namespace arcs_test {

// The command: a single pick converts the picked line at once with its aperture's tolerance.
class ArcsCommandTest : public ArcsItemTest {
protected:
    void prepare() override
    {
        // A table that the workspace already has is used as it is and own_ stays null. Otherwise
        // the test makes one with room for number 77 and keeps the pointer, so that TearDown knows
        // it has to free it.
        if (!Dcode_TableOf(w_)) {
            own_ = Dcode_NewTable();
            ASSERT_TRUE(own_->SetCapacity(128));
            Core_SetRecord(w_, kWsSlotDcodeTable, own_, nullptr);
        }
        Aperture* ap = Ap_NewOfType(kApTypeRound);
        ASSERT_TRUE(ap->SetSizeX(40000)); // tolerance 1,000
        Undo_PushTag(w_, 0);
        Dcode_PutAt(Dcode_TableOf(w_), 77, &ap);
        Undo_PopTag(w_);
    }
    void TearDown() override
    {
        // The record is taken out of the workspace before the table is freed, and both happen
        // before the base class tears down, so the workspace is not left pointing at freed memory.
        if (own_) {
            Core_TakeRecord(w_, kWsSlotDcodeTable);
            Dcode_FreeTable(own_);
        }
        ArcsItemTest::TearDown();
    }
    DcodeTable* own_ = nullptr;
};

TEST_F(ArcsCommandTest, ASinglePickConvertsTheLineAtOnceAndEmptySpaceDoesNothing)
{
    std::vector<ArcPoint> p = arcPoints(20000000, 20000000, 1000000, 0, 90, 8);
    std::vector<GeomPoint> pts;
    for (const ArcPoint& a : p)
        pts.push_back({a.x, a.y});
    Undo_EndStep(w_);
    line(pts);
    w_->interactive = 1;
    Cmd_Start(w_, 379);
    // This point is far from the arc, which lies between 20,000,000 and 21,000,000 on both axes.
    // The full list of vertices after it shows that the line was not touched.
    Cmd_SendEvent(w_, 50000000, 50000000, kCmdEventPoint); // nothing there
    EXPECT_EQ(items(), std::vector<std::string>{"L(21000000,20000000)(20980785,20195090)(20923880,20382683)(20831470,"
                                                "20555570)(20707107,20707107)(20555570,20831470)(20382683,20923880)("
                                                "20195090,20980785)(20000000,21000000)"});
    // The fifth of nine points, at 45 degrees, is a vertex of the line, so the pick is sure to hit
    // it. No confirming event follows: the conversion is done when this call returns.
    Cmd_SendEvent(w_, pts[4].x, pts[4].y, kCmdEventPoint);
    EXPECT_EQ(items(), std::vector<std::string>{"A"});
    EXPECT_TRUE(SelList_IsEmpty(Sel_CurrentList(w_)));
    // Nothing is pending after an immediate conversion, so one Back ends the command, and the undo
    // that follows still finds the conversion as a step of its own.
    Cmd_SendEvent(w_, 0, 0, kCmdEventBack);
    EXPECT_EQ(w_->command->commandId, 0);
    Undo_UndoStep(w_);
    EXPECT_EQ(items().size(), 1u);
    EXPECT_EQ(items()[0][0], 'L');
}

} // namespace

namespace arcs_test {

// The Join Segments command over loose pieces of a track.
class JoinCommandTest : public ArcsItemTest {
protected:
    // The two step ends keep the pieces in a step of their own, so undoing a join gives back the
    // three lines. The chain starts at (0, 0), and the tests pick it at (50000, 0), the middle of
    // its first piece.
    void prepare() override
    {
        Undo_EndStep(w_);
        a_ = line({{0, 0}, {100000, 0}});
        line({{100000, 0}, {200000, 50000}});
        line({{200000, 50000}, {300000, 0}});
        Undo_EndStep(w_);
        w_->interactive = 1;
    }
    Item* a_ = nullptr;
};

TEST_F(JoinCommandTest, APickedChainWaitsAndBackCommitsItAsOneUndoStep)
{
    const std::vector<std::string> before = items();
    Cmd_Start(w_, 341);
    Cmd_SendEvent(w_, 50000, 0, kCmdEventPoint);
    EXPECT_EQ(items(), before); // pending, not yet joined
    // The answer is queued first, because the box opens and closes inside the Back event below.
    UiResponder_AnswerBox("Join Segments", kIdOk);
    Cmd_SendEvent(w_, 0, 0, kCmdEventBack);
    EXPECT_EQ(items(), std::vector<std::string>{"L(0,0)(100000,0)(200000,50000)(300000,0)"});
    Cmd_SendEvent(w_, 0, 0, kCmdEventBack); // nothing pending: the command ends
    EXPECT_EQ(w_->command->commandId, 0);
    Undo_UndoStep(w_);
    EXPECT_EQ(items(), before);
}

// Unlike Back, End asks nothing, so no answer is queued here; the pending chain is dropped and the
// design stays as it was.
TEST_F(JoinCommandTest, EndingTheCommandDropsThePendingChains)
{
    const std::vector<std::string> before = items();
    Cmd_Start(w_, 341);
    Cmd_SendEvent(w_, 50000, 0, kCmdEventPoint);
    Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
    EXPECT_EQ(items(), before);
    EXPECT_EQ(w_->command->commandId, 0);
}

TEST_F(JoinCommandTest, CancelAtBackDropsTheChainsAndRejectDropsTheLast)
{
    const std::vector<std::string> before = items();
    Cmd_Start(w_, 341);
    Cmd_SendEvent(w_, 50000, 0, kCmdEventPoint);
    // Cancel drops the chains but leaves the command running, so the next point can pick the same
    // chain again.
    UiResponder_AnswerBox("Join Segments", kIdCancel);
    Cmd_SendEvent(w_, 0, 0, kCmdEventBack);
    EXPECT_EQ(items(), before);
    Cmd_SendEvent(w_, 50000, 0, kCmdEventPoint);
    // Operation 10708 takes back the last pending chain and returns 1, or 0 when there is none.
    // That makes it a probe for pending chains, used again in the test on two nets.
    EXPECT_EQ(Cmd_RunOp(w_, 10708, 0, 0, 0, 0, 0, nullptr), 1);
    EXPECT_EQ(Cmd_RunOp(w_, 10708, 0, 0, 0, 0, 0, nullptr), 0); // nothing left to reject
    // With no chain left this operation still returns 1, and no box needs an answer.
    EXPECT_EQ(Cmd_RunOp(w_, 10706, 0, 0, 0, 0, 0, nullptr), 1);
    EXPECT_EQ(items(), before);
    Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
}

// Here the question comes at the pick, not at Back, so the answer must be waiting before the point
// is sent. The pieces lie at y = 500,000, well away from the chain made in prepare().
TEST_F(JoinCommandTest, AChainOverTwoNetsAsksAndCancelRejectsIt)
{
    Undo_EndStep(w_);
    Item* p = line({{0, 500000}, {100000, 500000}}, d_.sig);
    line({{100000, 500000}, {200000, 500000}}, d_.gnd);
    (void)p;
    UiResponder_AnswerBox("Join Segments", kIdCancel);
    Cmd_Start(w_, 341);
    Cmd_SendEvent(w_, 50000, 500000, kCmdEventPoint);
    EXPECT_EQ(Cmd_RunOp(w_, 10708, 0, 0, 0, 0, 0, nullptr), 0); // already rejected
    Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
}

} // namespace

namespace arcs_test {

// The whole-layer conversion on a layer of its own: joins and fits its lines, merges arcs that
// continue each other and extends arcs over lines that go on along their circle.
class ArcsLayerTest : public ArcsItemTest {
protected:
    // The conversion works on a whole layer, so a layer apart from the fixture's top layer keeps
    // other items out of both the work and the results.
    void prepare() override { layer_ = Layer_GetOrCreate(w_->layers, 40); }
    // The centre is (0, 0) and the angles are in degrees. Both ends go through at(), so an arc and
    // a path given the same radius and angle meet on exactly the same coordinates.
    Item* arc(int32_t r, double fromDeg, double toDeg)
    {
        DrawAttr a{layer_, 77, 0, 100};
        const GeomPoint s = at(r, fromDeg), e = at(r, toDeg);
        return Item_CreateArc(w_, Dsn_Of(w_)->items, 0, 0, r, s.x, s.y, e.x, e.y, &a, nullptr, 1);
    }
    Item* path(std::vector<GeomPoint> pts)
    {
        SList* v = Node_NewList();
        for (GeomPoint p : pts)
            Vtx_Append(v, p.x, p.y, 0);
        DrawAttr a{layer_, 77, 0, 100};
        return Item_CreateLine(w_, Dsn_Of(w_)->items, v, &a, nullptr, 1);
    }
    static GeomPoint at(int32_t r, double deg)
    {
        const double a = deg * M_PI / 180;
        return {int32_t(std::lround(r * std::cos(a))), int32_t(std::lround(r * std::sin(a)))};
    }
    // The layer's items: "A(start)(end)" or "L(points)".
    std::vector<std::string> layerItems()
    {
        std::vector<std::string> out;
        for (ItemRef* r = Item_FirstRef(layer_->itemRefs); r; r = r->next) {
            const Item* it = r->item;
            std::string s;
            if (Item_GetKind(it) == kItemArc) {
                s = "A(" + std::to_string(it->arc.sx) + "," + std::to_string(it->arc.sy) + ")(" +
                    std::to_string(it->arc.ex) + "," + std::to_string(it->arc.ey) + ")";
            } else {
                s = "L";
                for (const Vertex* v = Vtx_First(Item_GetVertices(it)); v; v = Vtx_Next(v))
                    s += "(" + std::to_string(v->x) + "," + std::to_string(v->y) + ")";
            }
            out.push_back(s);
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    Layer* layer_ = nullptr;
};

TEST_F(ArcsLayerTest, LooseSegmentsOfAQuarterCircleBecomeOneArc)
{
    std::vector<ArcPoint> p = arcPoints(0, 0, 1000000, 0, 90, 8);
    Undo_EndStep(w_);
    for (size_t k = 0; k + 1 < p.size(); ++k)
        path({{p[k].x, p[k].y}, {p[k + 1].x, p[k + 1].y}});
    // No seeds or picks are passed: the layer's own lines are joined first and then fitted, with
    // the fit type 0 and a tolerance of 1,000.
    EXPECT_EQ(Arcs_ConvertLayerByTolerance(w_, layer_, 0, 1000), 1);
    ASSERT_EQ(layerItems().size(), 1u);
    EXPECT_EQ(layerItems()[0][0], 'A');
}

// The arcs are created in reverse order and share the point at 45 degrees. The merged arc still
// runs from 0 to 90 degrees, so the creation order doesn't matter.
TEST_F(ArcsLayerTest, ArcsThatContinueEachOtherMergeWithinTheTolerance)
{
    Undo_EndStep(w_);
    arc(1000000, 45, 90);
    arc(1000000, 0, 45);
    // Closes the step that made the arcs, so the undo below takes back the merge and leaves both
    // arcs.
    Undo_EndStep(w_);
    const std::vector<std::string> before = layerItems();
    // Without a D-code table the apertures give no tolerance: nothing merges.
    EXPECT_EQ(Arcs_ConvertLayerByAperture(w_, layer_, 0), 1);
    EXPECT_EQ(layerItems(), before);
    EXPECT_EQ(Arcs_ConvertLayerByTolerance(w_, layer_, 0, 100), 1);
    EXPECT_EQ(layerItems(), std::vector<std::string>{"A(1000000,0)(0,1000000)"});
    Undo_UndoStep(w_);
    EXPECT_EQ(layerItems(), before);
}

TEST_F(ArcsLayerTest, AnArcTakesTheVerticesOfALineGoingOnAlongItsCircle)
{
    Undo_EndStep(w_);
    arc(1000000, 0, 45);
    const GeomPoint a = at(1000000, 45), b = at(1000000, 50), c = at(1000000, 55);
    // Reversed: the line ends where the arc ends, then runs on along the circle and leaves it.
    path({{2000000, 2000000}, c, b, a});
    EXPECT_EQ(Arcs_ConvertLayerByTolerance(w_, layer_, 0, 100), 1);
    const std::string cut = "L(" + std::to_string(c.x) + "," + std::to_string(c.y) + ")(2000000,2000000)";
    const std::string extended = "A(1000000,0)(" + std::to_string(c.x) + "," + std::to_string(c.y) + ")";
    std::vector<std::string> expected{extended, cut};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(layerItems(), expected);
}

TEST_F(ArcsItemTest, CancelOnTheMeterTakesTheWholeConversionBack)
{
    // Static, so that the lambda below can use it without a capture. It is set anew on each run
    // because each test has its own workspace.
    static Workspace* program;
    program = w_;
    ASSERT_NE(w_->window, nullptr);
    Ui_DialogShell().programWorkspace = [] { return program; };
    selectQuarterCircleSegments();
    const std::vector<std::string> before = items();
    // The aperture gives no tolerance; a fixed one through the list call shows the meter's Cancel.
    SelList* s = Sel_CurrentList(w_);
    ASSERT_EQ(Join_SelectionToLines(w_, s, 1, kArcsJoinTolerance), 1);
    // Queued after the join, so that the press lands on the meter of the conversion and not on
    // that of the join.
    UiResponder_Press(UiResponder_AnswerDialog("MeterDlgBox"), kIdCancel);
    EXPECT_EQ(Arcs_ConvertList(w_, s, 0, 1, 1000), 0);
    // A cancelled conversion returns 0 and leaves the taking back to its caller. The join belongs
    // to the same open step, so this call restores all eight segments.
    Undo_UndoAndForget(w_);
    SelList_Clear(s);
    EXPECT_EQ(items(), before);
    // The meter and the dialog services outlive the test, so they are put back here and the next
    // test doesn't inherit a cancelled meter or this workspace.
    Meter_Close();
    Meter_Reset();
    Ui_DialogShell().resetAll();
}

// The press is queued before the join this time. Nothing has been changed when it arrives, so no
// undo is needed and the eight picks stay in the selection.
TEST_F(ArcsItemTest, CancelWhileTheChainsAreSoughtJoinsNothing)
{
    static Workspace* program;
    program = w_;
    Ui_DialogShell().programWorkspace = [] { return program; };
    selectQuarterCircleSegments();
    const std::vector<std::string> before = items();
    UiResponder_Press(UiResponder_AnswerDialog("MeterDlgBox"), kIdCancel);
    SelList* s = Sel_CurrentList(w_);
    EXPECT_EQ(Join_SelectionToLines(w_, s, 1, kArcsJoinTolerance), 0);
    EXPECT_EQ(items(), before);
    EXPECT_EQ(SelList_Count(s), 8);
    SelList_Clear(s);
    Meter_Close();
    Meter_Reset();
    Ui_DialogShell().resetAll();
}

// Both callbacks write to one list, which shows their order as well. An entry of kind 0 is logged
// by its id, another by its negated kind, and a refresh by ten times the id, so the final 11840 is
// a refresh of field 1184 after the bar was built.
TEST_F(ArcsItemTest, TheToolBarShowsTheArcTypeButtonAndTheTypeRefreshesIt)
{
    static std::vector<int32_t>* shown;
    std::vector<int32_t> ids;
    shown = &ids;
    Edit_Services().buildToolBar = [](Workspace*, const EditToolBarEntry* e, int n) {
        for (int i = 0; i < n; ++i)
            shown->push_back(e[i].kind == 0 ? e[i].id : -e[i].kind);
    };
    Edit_Services().refreshToolBarField = [](Workspace*, int32_t id) { shown->push_back(id * 10); };
    Cmd_Start(w_, 379);
    EXPECT_EQ(ids, (std::vector<int32_t>{-1, 1183, 1184, -2, 1128, 1153, 11840}));
    ids.clear();
    // Setting the type refreshes that one field and doesn't build the bar again.
    EXPECT_EQ(Cmd_RunOp(w_, 10300, 1, 0, 0, 0, 0, nullptr), 1);
    EXPECT_EQ(ids, std::vector<int32_t>{11840});
    Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
}

} // namespace
