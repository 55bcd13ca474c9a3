// Gerber to Mill over small layers built in code: which draws become which mill paths and milled
// circles with which tools, how paths are joined and closed, where the result and the tables go;
// the review dialogs' rules and choices.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dispatch/cmd_command.h"
#include "dialogs/dlg_support.h"
#include "core/ws_blocks.h"
#include "platform/ui/ui_window.h"
#include "platform/gdi/gdi_draw.h"
#include "display/disp_view.h"
#include "model/item_ops.h"
#include "platform/ui/ui_msgbox.h"
#include "model/item.h"
#include "model/item_ref.h"
#include "model/vertex.h"
#include "ncdata/nc_points.h"
#include "nctools/nc_convert.h"
#include "g2nc_fixture.h"

namespace {

// Turns small photoplot layers into mill data with G2Nc_GerberToMill and compares the resulting
// elements, tools, tables and recorded operations with what the draws should give. G2MillTest
// supplies the D10 aperture and text renderings of a layer's elements, and runs without review.
// G2ReviewTest and G2ReviewViewTest build on it with review switched on; the latter adds a main
// window and a recorder in place of the view commands. Dialog answers are queued before the
// conversion starts, or given inside the open dialog through runActing, because the conversion
// does not return until its dialogs have closed.
class G2MillTest : public G2NcTest {
protected:
    void SetUp() override
    {
        G2NcTest::SetUp();
        w_->interactive = 0; // as in a macro: no review
        // The new layer's file name gets its extension from this service. Only type 1003 gives
        // .rou, so a name ending in .rou shows that the conversion asked for that type.
        Model_Services().fileTypeExtension = [](Workspace*, int type) { return type == 1003 ? ".rou" : ".drl"; };
        // An index into the D-code table, not the D number 10; draw attributes take the index,
        // while the filter texts in the tests take the number.
        d10_ = round(10, 10 * kMil);
    }
    void TearDown() override
    {
        SelList_ReleasePool(); // the arc conversion's selection items
        G2NcTest::TearDown();
    }
    Item* line(Layer* layer, int32_t aperture, std::vector<GeomPoint> pts)
    {
        SList* v = Node_NewList();
        for (const GeomPoint& p : pts)
            Vtx_Append(v, p.x, p.y, 0);
        const DrawAttr attr {layer, aperture, kFillRoundEnds, -1};
        return Item_CreateLine(w_, Dsn_Of(w_)->items, v, &attr, nullptr, 1);
    }
    int itemsOn(const Layer* layer) const
    {
        int n = 0;
        for (const ItemRef* r = layer->itemRefs ? Item_FirstRef(layer->itemRefs) : nullptr; r; r = r->next)
            ++n;
        return n;
    }
    // "type tool: kind x,y ..." per element of the layer; circles "7 tool: cx,cy r side dir".
    std::vector<std::string> paths(const Layer* layer) const
    {
        std::vector<std::string> out;
        for (const NcElement* e = layer->ncElements ? Nc_FirstElement(layer->ncElements) : nullptr; e; e = e->next) {
            std::string s = std::to_string(e->type) + " " + std::to_string(e->tool) + ":";
            if (e->type == kNcMillCircle) {
                // A milled circle keeps its data in the element's values, not in a point list:
                // centre x and y, radius, side (1 outside) and direction (1 clockwise).
                const int32_t* b = e->values.body;
                s += " " + std::to_string(b[0]) + "," + std::to_string(b[1]) + " r" + std::to_string(b[2]) + " " +
                     std::to_string(b[3]) + " " + std::to_string(b[4]);
            } else {
                // The number before the @ is the point's kind. In the expected texts 5 opens a
                // path, 0 is a point on the way and 4 ends it.
                for (const NcPoint* p = static_cast<const NcPoint*>(e->points->head); p; p = p->next)
                    s += " " + std::to_string(p->kind) + "@" + std::to_string(p->x) + "," + std::to_string(p->y);
            }
            out.push_back(s);
        }
        return out;
    }
    int32_t d10_ = 0;
};

// That is 127000 units, the same as the diameter of D10, so distances in k compare directly with
// the tool.
constexpr int32_t k = 10 * kMil; // a coordinate the output rounding keeps

TEST_F(G2MillTest, TwoLinesMeetingEndToEndBecomeOneMillPathOnANewLayer)
{
    line(source_, d10_, {{0, 0}, {k, 0}});
    line(source_, d10_, {{k, 0}, {k, k}});
    // After the workspace come the source layer, the target layer (-1 for a new one), the table
    // number, the switches for removing redundant data and converting arcs, and the D-code filter.
    G2Nc_GerberToMill(w_, 0, -1, 0, 0, 0, "");
    Layer* made = Layer_Find(w_->layers, 4);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->type, kLayerTypeNc);
    EXPECT_EQ(std::string(made->fileName), std::string(made->name) + ".rou");
    ASSERT_NE(made->ncTable, nullptr);
    EXPECT_EQ(made->ncTable->type, kNcTypeMill) << "the temporary table stays";
    const NcTool* tool = NcTool_FirstMillTool(made->ncTable);
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->size, 10 * kMil);
    const std::string t = std::to_string(tool->number);
    // Two draws of two vertices make three points, not four: the shared end at k,0 appears once.
    EXPECT_EQ(paths(made), (std::vector<std::string> {"1 " + t + ": 5@0,0 0@" + std::to_string(k) + ",0 4@" +
                                                      std::to_string(k) + "," + std::to_string(k)}));
    EXPECT_EQ(itemsOn(made), 0) << "the copied draws go";
    EXPECT_EQ(itemsOn(source_), 2) << "the source keeps its draws";
}

// One case of two draws at right angles: the tool's size, the distance between the end of the
// first and the start of the second, both in units, and the number of paths expected.
struct JoinRow {
    const char* what;
    int32_t apertureSize;
    int32_t gap;
    size_t paths;
};

TEST_F(G2MillTest, EndsOneUnitApartJoinOnlyWhenAQuarterOfTheToolReachesThem)
{
    // The reach is the tool size divided by 4 as a whole number: 7 gives 1 and still bridges a gap
    // of 1, 3 gives 0 and does not. For 40 mil it is 10 mil or 127000 units, so a gap of 127001
    // stays open.
    const JoinRow rows[] = {
        {"quarter of 40 mil", 40 * kMil, 1, 1},
        {"exactly meeting", 40 * kMil, 0, 1},
        {"quarter of 7 units is 1", 7, 1, 1},
        {"quarter of 3 units is 0", 3, 1, 2},
        {"quarter of 40 mil short of the gap", 40 * kMil, 10 * kMil + 1, 2},
    };
    int32_t number = 10;
    for (const JoinRow& r : rows) {
        Layer* source = Layer_GetOrCreate(w_->layers, number);
        source->type = 0;
        // D20 is defined anew with the row's size, and source and target are a fresh pair of
        // layers, so paths of earlier rows cannot be counted.
        const int32_t ap = round(20, r.apertureSize);
        line(source, ap, {{0, 0}, {4 * k, 0}});
        line(source, ap, {{4 * k + r.gap, 0}, {4 * k + r.gap, 4 * k}});
        Layer* target = Layer_GetOrCreate(w_->layers, number + 1);
        target->type = kLayerTypeNc;
        G2Nc_GerberToMill(w_, number, number + 1, 0, 0, 0, "20");
        EXPECT_EQ(paths(target).size(), r.paths) << r.what;
        number += 2;
    }
}

TEST_F(G2MillTest, APathWhoseEndsLieWithinAQuarterOfTheToolIsClosedExactly)
{
    const int32_t ap = round(11, 40 * kMil); // a quarter is 10 mil
    // The last vertex is 1 mil from the first, well inside the reach of 10 mil, so the path has to
    // come out closed.
    line(source_, ap, {{0, 0}, {4 * k, 0}, {4 * k, 4 * k}, {0, 4 * k}, {kMil, 0}});
    G2Nc_GerberToMill(w_, 0, layer_->number, 1, 0, 0, "");
    const NcElement* e = Nc_FirstElement(layer_->ncElements);
    ASSERT_NE(e, nullptr);
    const NcPoint* first = static_cast<const NcPoint*>(e->points->head);
    const NcPoint* last = static_cast<const NcPoint*>(e->points->tail);
    EXPECT_EQ(first->x, last->x);
    EXPECT_EQ(first->y, last->y);
}

TEST_F(G2MillTest, TheFilterRectanglesAndTextsDecideWhatIsMilled)
{
    const int32_t d12 = round(12, 20 * kMil);
    line(source_, d10_, {{0, 0}, {k, 0}});
    line(source_, d12, {{0, 5 * k}, {k, 5 * k}});
    const DrawAttr attr {source_, d10_, 0, -1};
    Item_CreateLine(w_, Dsn_Of(w_)->items, nullptr, &attr, nullptr, 1); // rejected: no vertices
    ASSERT_NE(Item_NewRect(Dsn_Of(w_)->items, 0, 0, k, k, &attr), nullptr);

    G2Nc_GerberToMill(w_, 0, -1, 0, 0, 0, "-0");
    // New layers in these tests get number 4, so its absence shows that no empty layer was left
    // behind.
    EXPECT_EQ(Layer_Find(w_->layers, 4), nullptr) << "nothing milled: the new layer goes again";

    // The filter names the D number: the draw at height 5k is kept, while the D10 draw and
    // rectangle stay out.
    G2Nc_GerberToMill(w_, 0, layer_->number, 1, 0, 0, "12");
    EXPECT_EQ(paths(layer_).size(), 1u) << "only D12";
}

TEST_F(G2MillTest, ACircleBecomesAMilledCircleAndAnArcAPlungingArcPath)
{
    const DrawAttr attr {source_, d10_, 0, -1};
    ASSERT_NE(Item_CreateCircle(w_, Dsn_Of(w_)->items, 2 * k, 3 * k, k, &attr, nullptr, 1), nullptr);
    ASSERT_NE(Item_CreateArc(w_, Dsn_Of(w_)->items, 0, 0, k, k, 0, 0, k, &attr, nullptr, 1), nullptr);
    G2Nc_GerberToMill(w_, 0, layer_->number, 1, 0, 0, "");
    const int32_t first = table_->first ? table_->first->number : -1;
    const std::vector<std::string> got = paths(layer_);
    ASSERT_EQ(got.size(), 2u);
    const std::string ks = std::to_string(k);
    // The circle is searched for by its whole text, and the arc below by its type, so neither
    // check depends on which element comes first.
    EXPECT_NE(std::find(got.begin(), got.end(), "7 " + std::to_string(first) + ": " + std::to_string(2 * k) + "," +
                                                    std::to_string(3 * k) + " r" + ks + " 0 0"),
              got.end())
        << got[0] << " | " << got[1];
    const NcElement* arc = nullptr;
    for (const NcElement* e = Nc_FirstElement(layer_->ncElements); e; e = e->next)
        if (e->type == kNcMillPath)
            arc = e;
    ASSERT_NE(arc, nullptr);
    const NcPoint* p = static_cast<const NcPoint*>(arc->points->head);
    EXPECT_EQ(p->kind, kNcPlungeArc);
    EXPECT_EQ(p->clockwise, 0);
    EXPECT_EQ(p->cx, 0);
    EXPECT_EQ(static_cast<const NcPoint*>(arc->points->tail)->kind, kNcExtract);
}

TEST_F(G2MillTest, ARequestedTableWithoutMillToolsIsSeededAndTheTemporaryTableGoes)
{
    NcToolTable* drills = NcTool_CreateTable(w_, NcTool_GetTableList(w_), 7, kNcTypeEither, "Drills");
    // A drill tool with number 1 and id 4 gives the expectations below something to count from:
    // the mill tool gets number 2 and id 5.
    addTool(drills, 1, kNcTypeDrill, 30 * kMil)->id = 4;
    Layer* target = Layer_GetOrCreate(w_->layers, 6);
    target->type = kLayerTypeNc;
    line(source_, d10_, {{0, 0}, {k, 0}});
    // Counted after the drill table was added, so an equal count afterwards means the temporary
    // table was removed.
    const int tables = NcTool_GetTableList(w_)->count;
    G2Nc_GerberToMill(w_, 0, 6, 7, 0, 0, "");
    EXPECT_EQ(NcTool_GetTableList(w_)->count, tables);
    EXPECT_EQ(target->ncTable, drills);
    const NcTool* seeded = NcTool_FindTool(drills, 2);
    ASSERT_NE(seeded, nullptr) << "the lowest unused number";
    EXPECT_EQ(seeded->type, kNcTypeMill);
    EXPECT_EQ(seeded->size, 10 * kMil);
    EXPECT_EQ(seeded->id, 5) << "one above the highest id";
    EXPECT_EQ(paths(target), (std::vector<std::string> {"1 2: 5@0,0 4@" + std::to_string(k) + ",0"}));
}

TEST_F(G2MillTest, ATargetWithoutTableAndAMissingTableNumberKeepsTheTemporaryTable)
{
    layer_->ncTable = nullptr;
    line(source_, d10_, {{0, 0}, {k, 0}});
    const int tables = NcTool_GetTableList(w_)->count;
    // No table has number 99 and the layer has none of its own, so the temporary table is the one
    // left to hold the new tool, and the count grows by one.
    G2Nc_GerberToMill(w_, 0, layer_->number, 99, 0, 0, "");
    ASSERT_NE(layer_->ncTable, nullptr);
    EXPECT_EQ(layer_->ncTable->type, kNcTypeMill);
    EXPECT_EQ(NcTool_GetTableList(w_)->count, tables + 1);
}

TEST_F(G2MillTest, RedundantDrawsCountOnceAndAMissingSourceChangesNothing)
{
    line(source_, d10_, {{0, 0}, {k, 0}});
    line(source_, d10_, {{k, 0}, {0, 0}}); // the same draw run backwards
    G2Nc_GerberToMill(w_, 0, layer_->number, 1, 1, 0, "");
    // The covered-data removal takes the first it tests: the backward draw is milled.
    EXPECT_EQ(paths(layer_), (std::vector<std::string> {"1 " + std::to_string(NcTool_FirstMillTool(table_)->number) +
                                                        ": 5@" + std::to_string(k) + ",0 4@0,0"}));
    EXPECT_EQ(G2Nc_GerberToMill(w_, 9, -1, 0, 1, 1, ""), 0);
    EXPECT_EQ(Layer_Find(w_->layers, 4), nullptr);
}

// Redundant data is more than repeats: a shorter draw lying inside a wider one adds nothing to the
// image and is not milled; a draw reaching out of the other stays.
TEST_F(G2MillTest, DrawsLyingInsideAWiderDrawAreNotMilled)
{
    // The wide draw has a radius of 10 mil, which is k, so with its round ends it covers up to 5k.
    // The third draw ends at 5k plus its own radius of 5 mil, at 5.5k, and so reaches out; the
    // second ends at 2.5k and lies wholly inside.
    const int32_t d20 = round(20, 20 * kMil);
    line(source_, d20, {{0, 0}, {4 * k, 0}});
    line(source_, d10_, {{k, 0}, {2 * k, 0}});     // inside the wide one
    line(source_, d10_, {{3 * k, 0}, {5 * k, 0}}); // reaching out of it
    G2Nc_GerberToMill(w_, 0, layer_->number, 1, 1, 0, "");
    EXPECT_EQ(paths(layer_).size(), 2u) << "the inner draw went before the paths were built";
    G2Nc_GerberToMill(w_, 0, -1, 1, 0, 0, "");
    const Layer* made = Layer_Find(w_->layers, 4);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(paths(made).size(), 3u) << "without the removal every draw is milled";
}

TEST_F(G2MillTest, DifferentDrawsFromOnePlaceAreNoRepeats)
{
    line(source_, d10_, {{0, 0}, {k, 0}});
    line(source_, d10_, {{0, 0}, {0, k}});
    G2Nc_GerberToMill(w_, 0, layer_->number, 1, 1, 0, "");
    const std::vector<std::string> got = paths(layer_);
    ASSERT_EQ(got.size(), 1u) << "joined at their common start";
    // Both draws start at 0,0, so one of them has to be run backwards for a single path: in from
    // one far end, through the corner, out to the other, which makes 3 points.
    EXPECT_EQ(Nc_CountPoints(Nc_FirstElement(layer_->ncElements)), 3) << got[0];
}

TEST_F(G2MillTest, TheStatementRunsTheConversion)
{
    line(source_, d10_, {{0, 0}, {k, 0}});
    Cmd_RunOp(w_, 10771, 0, layer_->number, 1, 1, 1, "");
    EXPECT_EQ(paths(layer_).size(), 1u);
}

// ---- Bringing ends together ------------------------------------------------------------------

struct MeetRow {
    // The flags say whether the piece ending at a, and the one starting at b, is an arc; a and b
    // are the two ends to be brought together.
    const char* what;
    bool arcIntoA, arcFromB;
    GeomPoint a, b;
};

TEST(G2NcMeet, EndsMeetAtTheMidpointOrOnTheArc)
{
    const MeetRow rows[] = {
        {"two straight ends: midpoint", false, false, {100, 0}, {103, 5}},
        {"arc into A: B comes to A", true, false, {100, 0}, {103, 5}},
        {"arc from B: A comes to B", false, true, {100, 0}, {103, 5}},
        {"both arcs: midpoint", true, true, {100, 0}, {103, 5}},
    };
    for (const MeetRow& r : rows) {
        NcElement* t = Nc_NewElement(kNcMillPath, 1, 0);
        NcElement* s = Nc_NewElement(kNcMillPath, 1, 0);
        // An arc is stored in the point where it starts. To make the piece into a an arc, the
        // point before a must carry it; for the piece leaving b, b itself does.
        if (r.arcIntoA)
            Nc_AddArcPoint(t, 0, 100, 0, 0, 1);
        else
            Nc_AddPoint(t, kNcPoint, 0, 100);
        NcPoint* a = Nc_AddPoint(t, kNcPoint, r.a.x, r.a.y);
        NcPoint* b = r.arcFromB ? Nc_AddArcPoint(s, r.b.x, r.b.y, 0, 0, 1) : Nc_AddPoint(s, kNcPoint, r.b.x, r.b.y);
        Nc_AddPoint(s, kNcPoint, 0, -100);
        G2Nc_MeetJoinPoints(t->points, a, s->points, b);
        // Flags alike give the midpoint in whole units: (100 + 103) / 2 is 101 and (0 + 5) / 2 is
        // 2. When only one piece is an arc its end stays put, since moving it would take it off
        // the arc, and the straight end comes over.
        const GeomPoint want = r.arcIntoA == r.arcFromB ? GeomPoint {101, 2} : r.arcIntoA ? r.a : r.b;
        EXPECT_EQ(a->x, want.x) << r.what;
        EXPECT_EQ(a->y, want.y) << r.what;
        EXPECT_EQ(b->x, want.x) << r.what;
        EXPECT_EQ(b->y, want.y) << r.what;
        Nc_FreeElement(t);
        Nc_FreeElement(s);
    }
}

TEST(G2NcMeet, AppendingDropsTheLastPointOfTheFirstList)
{
    NcElement* t = Nc_NewElement(kNcMillPath, 1, 0);
    NcElement* s = Nc_NewElement(kNcMillPath, 1, 0);
    Nc_AddPoint(t, kNcPoint, 0, 0);
    Nc_AddPoint(t, kNcPoint, 10, 0);
    Nc_AddPoint(s, kNcPoint, 10, 0);
    Nc_AddPoint(s, kNcPoint, 10, 10);
    G2Nc_AppendPointList(t->points, s->points);
    // Four points become three because the duplicate 10,0 of the first list is dropped. The second
    // list ends up empty, its points having moved over, so freeing both elements below releases no
    // point twice.
    EXPECT_EQ(t->points->count, 3);
    EXPECT_EQ(s->points->count, 0);
    EXPECT_EQ(static_cast<const NcPoint*>(t->points->tail)->y, 10);
    Nc_FreeElement(t);
    Nc_FreeElement(s);
}

// ---- The review ------------------------------------------------------------------------------

struct RadiusRow {
    int edge, outside;
    int32_t want;
};

TEST(G2NcReview, TheMillEdgeChoosesAmongTheThreeRadii)
{
    // A circle of radius 1,000,000 and a tool of 100,001: candidates 1,000,000, 1,050,000, 950,000.
    const RadiusRow rows[] = {{1, 0, 1050000}, {1, 1, 950000}, {0, 0, 1000000}, {0, 1, 1000000}};
    for (const RadiusRow& r : rows)
        EXPECT_EQ(G2Nc_CircleRadius(1000000, 100001, r.edge, r.outside), r.want) << r.edge << " " << r.outside;
}

constexpr int kSideLeft = 1043, kCorrect = 1062;
// Control ids of the circle review dialog; kOk is pressed in the path review and the conversion
// dialog too.
constexpr int kCentreLine = 1064, kOutside = 1037, kClockwise = 1038, kForAll = 1047, kOk = 1020, kCancel = 1021;

class G2ReviewTest : public G2MillTest {
protected:
    void SetUp() override
    {
        G2MillTest::SetUp();
        w_->interactive = 1;
        const DrawAttr attr {source_, d10_, 0, -1};
        // Two circles, 500 mil apart, so that a choice made for the first can be seen to affect or
        // remove the second.
        Item_CreateCircle(w_, Dsn_Of(w_)->items, 0, 0, 100 * kMil, &attr, nullptr, 1);
        Item_CreateCircle(w_, Dsn_Of(w_)->items, 500 * kMil, 0, 100 * kMil, &attr, nullptr, 1);
    }
    std::vector<const NcElement*> circles() const
    {
        std::vector<const NcElement*> out;
        for (const NcElement* e = layer_->ncElements ? Nc_FirstElement(layer_->ncElements) : nullptr; e; e = e->next)
            if (e->type == kNcMillCircle)
                out.push_back(e);
        return out;
    }
};

TEST_F(G2ReviewTest, UnansweredTheCircleIsCutInsideItsEdgeCounterClockwise)
{
    G2Nc_GerberToMill(w_, 0, layer_->number, 1, 0, 0, "");
    const std::vector<const NcElement*> got = circles();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0]->values.body[2], 100 * kMil + 5 * kMil) << "circle edge, inside: r + half the tool";
    EXPECT_EQ(got[0]->values.body[3], 0);
    EXPECT_EQ(got[0]->values.body[4], 0);
}

TEST_F(G2ReviewTest, TheChoicesOfTheFirstCircleCarryToTheNext)
{
    // One answer is queued, and both circles are checked below: the second has to take its
    // settings from the first.
    const int answer = UiResponder_AnswerDialog("NC_G2M_CIRCLE_PROP_DLG");
    UiResponder_Press(answer, kCentreLine);
    UiResponder_Press(answer, kOutside);
    UiResponder_Press(answer, kClockwise);
    UiResponder_Press(answer, kOk);
    G2Nc_GerberToMill(w_, 0, layer_->number, 1, 0, 0, "");
    const std::vector<const NcElement*> got = circles();
    ASSERT_EQ(got.size(), 2u);
    for (const NcElement* e : got) {
        EXPECT_EQ(e->values.body[2], 100 * kMil) << "on the centre line";
        EXPECT_EQ(e->values.body[3], 1) << "outside";
        EXPECT_EQ(e->values.body[4], 1) << "clockwise";
    }
}

TEST_F(G2ReviewTest, CancelWithUseForAllDropsEveryRemainingCircle)
{
    const int answer = UiResponder_AnswerDialog("NC_G2M_CIRCLE_PROP_DLG");
    // The check box has to be set before Cancel, which ends the dialog. With it, the one Cancel
    // counts for both circles.
    UiResponder_SetCheck(answer, kForAll, 1);
    UiResponder_Press(answer, kCancel);
    G2Nc_GerberToMill(w_, 0, -1, 0, 0, 0, "");
    EXPECT_EQ(Layer_Find(w_->layers, 4), nullptr) << "nothing kept: the new layer goes";
}


TEST_F(G2MillTest, APathWithoutCompensationShowsCorrectErrorsDisabledAndUnchecked)
{
    w_->interactive = 1;
    // The stored setting is on, so an unchecked box shows that the missing compensation side
    // outweighs it.
    G2Nc_SetFixErrors(w_, 1);
    line(source_, d10_, {{0, 0}, {k, 0}});
    // The start values are opposite to the expected ones, so the test fails if the dialog never
    // opens.
    bool enabled = true;
    int checked = -1;
    runActing(
        "NC_G2M_MILL_PROP_DLG",
        [&](UiWindow* d) {
            enabled = Ui_IsWindowEnabled(Ui_GetDlgItem(d, kCorrect));
            checked = Ui_IsDlgButtonChecked(d, kCorrect);
        },
        [&] { G2Nc_GerberToMill(w_, 0, layer_->number, 1, 0, 0, ""); });
    EXPECT_FALSE(enabled);
    EXPECT_EQ(checked, 0);
}

struct CorrectionRow {
    const char* what;
    std::vector<GeomPoint> path;
    int side; // pressed before looking: 0 none
    // The first two describe the Correct Errors box, the last one control 1063, which is shown in
    // its place when the path crosses itself.
    bool correctShown, correctEnabled, cannotShown;
};

TEST_F(G2MillTest, TheCorrectionControlsFollowTheSideAndTheCrossings)
{
    w_->interactive = 1;
    // The table gets a drill tool so that control 1032 is enabled in all three rows, though not
    // checked.
    addTool(table_, 5, kNcTypeDrill, 5 * kMil);
    // In the last row the diagonal from 0,0 to 2k,2k and the one from 2k,0 to 0,2k cross at k,k.
    const CorrectionRow rows[] = {
        {"no side", {{0, 0}, {2 * k, 0}, {2 * k, 2 * k}}, 0, true, false, false},
        {"a side, no crossing", {{0, 0}, {2 * k, 0}, {2 * k, 2 * k}}, kSideLeft, true, true, false},
        {"a side, the path crosses itself", {{0, 0}, {2 * k, 2 * k}, {2 * k, 0}, {0, 2 * k}}, kSideLeft, false, false, true},
    };
    int32_t number = 20;
    for (const CorrectionRow& r : rows) {
        Layer* source = Layer_GetOrCreate(w_->layers, ++number);
        source->type = 0;
        line(source, d10_, r.path);
        bool shown = false, enabled = false, cannot = false, errors = true, pilot = false, pilotOn = true;
        runActing(
            "NC_G2M_MILL_PROP_DLG",
            [&](UiWindow* d) {
                if (r.side)
                    Ui_SendMessage(d, kWmCommand, Ui_MakeParam(static_cast<uint32_t>(r.side), kBnClicked), 0);
                shown = Ui_IsWindowVisible(Ui_GetDlgItem(d, kCorrect));
                enabled = Ui_IsWindowEnabled(Ui_GetDlgItem(d, kCorrect));
                cannot = Ui_IsWindowVisible(Ui_GetDlgItem(d, 1063));
                errors = Ui_IsWindowVisible(Ui_GetDlgItem(d, 1058));
                pilotOn = Ui_IsDlgButtonChecked(d, 1032) != 0;
                pilot = Ui_IsWindowEnabled(Ui_GetDlgItem(d, 1032));
            },
            [&] { G2Nc_GerberToMill(w_, number, layer_->number, 1, 0, 0, ""); });
        EXPECT_EQ(shown, r.correctShown) << r.what;
        EXPECT_EQ(enabled, r.correctEnabled) << r.what;
        EXPECT_EQ(cannot, r.cannotShown) << r.what;
        if (!r.side) {
            EXPECT_FALSE(errors) << "no mill-check results without compensation";
        }
        EXPECT_TRUE(pilot) << "the table has a drill tool";
        EXPECT_FALSE(pilotOn) << r.what;
    }
}

TEST_F(G2MillTest, AcceptingACompensatedPathWithAnotherCorrectionRecordsTheSwitch)
{
    w_->interactive = 1;
    line(source_, d10_, {{0, 0}, {k, 0}, {k, k}});
    const int answer = UiResponder_AnswerDialog("NC_G2M_MILL_PROP_DLG");
    // The side comes first because the correction box is disabled until one is chosen.
    UiResponder_Press(answer, kSideLeft);
    UiResponder_Press(answer, kCorrect);
    UiResponder_Press(answer, kOk);
    G2Nc_GerberToMill(w_, 0, layer_->number, 1, 0, 0, "");
    // The switch is recorded as an operation of its own; 1 is the new setting, as
    // G2Nc_GetFixErrors confirms.
    EXPECT_EQ(opsNumbered(10968), (std::vector<std::string> {"10968 1 0 0 0 0"}));
    EXPECT_EQ(G2Nc_GetFixErrors(w_), 1);
    const NcElement* e = Nc_FirstElement(layer_->ncElements);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->values.compSide, 1);
}

struct FeedRow {
    const char* typed;
    int32_t stored;
};

TEST_F(G2MillTest, TheFeedRateIsTypedInInchesPerMinute)
{
    w_->interactive = 1;
    // 60 in/min is an inch a second: 12,700,000 units; "0" and the default text are no rate.
    const FeedRow rows[] = {{"60", 12700000}, {"0", 0}, {"", 0}, {"Default", 0}};
    int32_t number = 30;
    for (const FeedRow& r : rows) {
        Layer* source = Layer_GetOrCreate(w_->layers, ++number);
        source->type = 0;
        line(source, d10_, {{0, 0}, {k, 0}});
        const int answer = UiResponder_AnswerDialog("NC_G2M_MILL_PROP_DLG");
        UiResponder_SetText(answer, 1034, r.typed);
        UiResponder_Press(answer, kOk);
        // The rows share one target layer, so the elements of the row before are freed; otherwise
        // the first element would still be the old one with its old rate.
        Nc_FreeElementList(w_, layer_, &layer_->ncElements);
        G2Nc_GerberToMill(w_, number, layer_->number, 1, 0, 0, "");
        const NcElement* e = Nc_FirstElement(layer_->ncElements);
        ASSERT_NE(e, nullptr) << r.typed;
        EXPECT_EQ(e->values.feedRate, r.stored) << r.typed;
    }
    EXPECT_EQ(G2Nc_ReviewCircle(w_, source_, nullptr, nullptr), 0);
    EXPECT_EQ(G2Nc_ReviewCircle(nullptr, source_, layer_, nullptr), 0);
    EXPECT_EQ(G2Nc_ReviewMillPath(w_, source_, nullptr, nullptr), 0);
}

// ---- The dialog --------------------------------------------------------------------------

constexpr int kDcodeEdit = 1004, kConvertArcs = 1006, kDataTolerance = 1007;

TEST_F(G2MillTest, TheMillDialogRunsTheToleranceSwitchAndTheConversion)
{
    line(source_, d10_, {{0, 0}, {k, 0}});
    UiResponder_AnswerBox(Msg_GetText(770, 2), kIdOk); // no mill tools yet: made from the apertures
    const int answer = UiResponder_AnswerDialog("GERBER_TO_NCMILL");
    UiResponder_SetText(answer, kDcodeEdit, "10");
    UiResponder_SetCheck(answer, kDataTolerance, 1);
    UiResponder_Press(answer, kOk);
    EXPECT_EQ(G2Nc_MillDialog(w_), 1);
    EXPECT_EQ(opsNumbered(11193), (std::vector<std::string> {"11193 1 0 0 0 0"}));
    EXPECT_EQ(opsNumbered(10771), (std::vector<std::string> {"10771 0 -1 0 1 1 \"10\""}));
    EXPECT_NE(Layer_Find(w_->layers, 4), nullptr);
}

TEST_F(G2MillTest, UncheckingArcConversionTurnsTheDataToleranceOff)
{
    line(source_, d10_, {{0, 0}, {k, 0}});
    const int answer = UiResponder_AnswerDialog("GERBER_TO_NCMILL");
    // The tolerance is checked first, so unchecking arc conversion afterwards has to clear it
    // again. That shows as 11193 with 0, and the arc switch itself as the last 0 of 10771.
    UiResponder_SetCheck(answer, kDataTolerance, 1);
    UiResponder_SetCheck(answer, kConvertArcs, 0);
    UiResponder_Press(answer, kOk);
    EXPECT_EQ(G2Nc_MillDialog(w_), 1);
    EXPECT_EQ(opsNumbered(11193), (std::vector<std::string> {"11193 0 0 0 0 0"}));
    EXPECT_EQ(opsNumbered(10771), (std::vector<std::string> {"10771 0 -1 0 1 0 \"\""}));
}

TEST_F(G2MillTest, TheMillDialogWithoutPhotoplotLayersWarns)
{
    // Turning the fixture's photoplot layer into an NC layer leaves the dialog nothing to convert
    // from, so it warns and returns 0.
    source_->type = kLayerTypeNc;
    EXPECT_EQ(G2Nc_MillDialog(w_), 0);
    EXPECT_TRUE(opsNumbered(10771).empty());
    const std::vector<std::string> boxes = UiResponder_Boxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_NE(boxes.back().find(Msg_GetText(770, 3)), std::string::npos) << boxes.back();
}

// A view command the review starts, as the view would take it: its id, event and point.
std::vector<std::string>& ViewEvents()
{
    // A function-local static, because the recorder is a plain function that cannot reach a
    // fixture. It outlives a single test, so SetUp clears it.
    static std::vector<std::string> events;
    return events;
}

void RecordViewEvent(Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute& route)
{
    if (event == kCmdEventPoint || event == kCmdEventEnd)
        ViewEvents().push_back(std::to_string(route.id) + (event == kCmdEventPoint ? " point " : " end ") +
                               std::to_string(x) + "," + std::to_string(y));
    // The command stays active until its end event; events other than point and end pass without
    // being recorded.
    w->command->done = event == kCmdEventEnd ? 1 : 0;
}

// The review over a main window with a tool bar 30 pixels high and a layer bar 40 wide, the view
// commands recorded instead of run.
class G2ReviewViewTest : public G2MillTest {
protected:
    void SetUp() override
    {
        G2MillTest::SetUp();
        w_->interactive = 1;
        UiClass mainClass {"G2NCTESTMAIN", Ui_DefWindowProc, 0, 0, 0x000000u};
        Ui_RegisterClass(&mainClass);
        // A screen position other than 0,0 lets the tests tell screen from client coordinates. The
        // window spans 100 to 1000 across, so the free area runs from 140, past the layer bar, to
        // 1000.
        main_ = Ui_CreateWindow("G2NCTESTMAIN", "", kWsPopup | kWsVisible, 100, 50, 900, 700, nullptr, 0, nullptr);
        ASSERT_NE(main_, nullptr);
        toolBar_ = Ui_CreateWindow("G2NCTESTMAIN", "", kWsChild | kWsVisible, 0, 0, 900, 30, main_, 0, nullptr);
        layerBar_ = Ui_CreateWindow("G2NCTESTMAIN", "", kWsChild | kWsVisible, 0, 30, 40, 670, main_, 0, nullptr);
        w_->window->mainWindow = main_;
        w_->window->toolBar = toolBar_;
        w_->window->layerBar = layerBar_;
        ViewEvents().clear();
        for (int32_t id : {401, 402, 403})
            Cmd_RegisterInteractive(id, RecordViewEvent);
    }
    void TearDown() override
    {
        // Cleared before the window is destroyed, so the base TearDown finds no pointers to
        // windows that are gone.
        w_->window->mainWindow = w_->window->toolBar = w_->window->layerBar = nullptr;
        Ui_DestroyWindow(main_);
        G2MillTest::TearDown();
    }
    GeomPoint centre() const
    {
        const int e = w_->editorMode >= 0 ? w_->editorMode : 0;
        return GeomPoint {w_->view->centre[e].x, w_->view->centre[e].y};
    }
    // Converts layer 0, seeing where the first review dialog of the name is and the view centre it
    // opened on.
    void convertSeeing(const char* dialog, UiRect* rect, GeomPoint* seen)
    {
        runActing(
            dialog,
            [&](UiWindow* d) {
                Ui_GetWindowRect(d, rect);
                *seen = centre();
            },
            [&] { G2Nc_GerberToMill(w_, 0, layer_->number, 1, 0, 0, ""); });
    }
    UiWindow* main_ = nullptr;
    UiWindow* toolBar_ = nullptr;
    UiWindow* layerBar_ = nullptr;
};

TEST_F(G2ReviewViewTest, ThePathDialogOpensUnderTheToolBarRightOfTheLayerBarAndZoomsPastItself)
{
    // The zoom box grows 0.1 a side, then to the left by its width times the part of the area
    // right of the dialog's left edge that the dialog covers.
    line(source_, d10_, {{0, 0}, {4 * k, 4 * k}, {4 * k, 0}});
    UiRect dialog {};
    GeomPoint seen {};
    convertSeeing("NC_G2M_MILL_PROP_DLG", &dialog, &seen);
    EXPECT_EQ(dialog.left, 100 + 40);
    EXPECT_EQ(dialog.top, 50 + 30);
    // The extents take in half the 10 mil tool: -5 mil .. 4k + 5 mil, 0.1 of that more a side.
    const int64_t lo = -5 * kMil, hi = 4 * k + 5 * kMil, g = (hi - lo) / 10;
    // The area is measured from the dialog's left edge to the window's right edge at 1000, 860
    // pixels here.
    const double covered = double(dialog.right - dialog.left) / double(100 + 900 - dialog.left);
    const int64_t grow = static_cast<int64_t>(double(hi - lo + 2 * g) * covered);
    EXPECT_GT(grow, 0);
    EXPECT_EQ(seen.x, static_cast<int32_t>((lo - g - grow + hi + g) / 2)) << "grown to the left only";
    EXPECT_EQ(seen.y, 2 * k);
}

struct ViewStepRow {
    // Button ids in the order they are pressed. Empty events below mark a zoom press, whose
    // expected text depends on the view centre and is built at run time.
    std::vector<int> pressed;
    std::vector<std::string> events; // of the last press
};

TEST_F(G2ReviewViewTest, ZoomAndStepButtonsDriveTheViewCommandsAtTheViewCentreAndTheNextPointFar)
{
    // A 10 mil tool: Next goes on to the first point at least 50 mil away, Prev back the same way.
    const std::string far = std::to_string(6 * k) + ",0";
    // From 0,0 the point 2k,k is only about 22 mil away and is skipped; 6k,0 is 60 mil away and is
    // taken. Going back from there, 2k,k is about 41 mil off, so Prev lands on 0,0. The last row
    // starts at the far end 6k,6k and steps back 60 mil.
    const ViewStepRow rows[] = {
        {{1050}, {}},
        {{1051}, {}},
        {{1054, 1055}, {"403 point " + far, "403 end " + far}},
        {{1054, 1055, 1057}, {"403 point 0,0", "403 end 0,0"}},
        {{1056, 1057}, {"403 point " + far, "403 end " + far}},
    };
    int32_t number = 40;
    for (const ViewStepRow& r : rows) {
        Layer* source = Layer_GetOrCreate(w_->layers, ++number);
        source->type = 0;
        line(source, d10_, {{0, 0}, {2 * k, k}, {6 * k, 0}, {6 * k, 6 * k}});
        std::vector<std::string> events;
        GeomPoint at {};
        UiPoint cursor {};
        UiRect button {};
        runActing(
            "NC_G2M_MILL_PROP_DLG",
            [&](UiWindow* d) {
                for (int id : r.pressed) {
                    // Read before the press, with the record emptied, so after the loop both
                    // belong to the last button alone.
                    at = centre();
                    ViewEvents().clear();
                    Ui_SendMessage(d, kWmCommand, Ui_MakeParam(static_cast<uint32_t>(id), kBnClicked), 0);
                }
                events = ViewEvents();
                Ui_GetCursorPos(&cursor);
                Ui_GetWindowRect(Ui_GetDlgItem(d, r.pressed.back()), &button);
            },
            [&] { G2Nc_GerberToMill(w_, number, layer_->number, 1, 0, 0, ""); });
        std::vector<std::string> want = r.events;
        if (want.empty()) {
            const std::string c = std::to_string(at.x) + "," + std::to_string(at.y);
            const std::string id = r.pressed.back() == 1050 ? "401" : "402";
            want = {id + " point " + c, id + " end " + c};
        }
        EXPECT_EQ(events, want) << r.pressed.back();
        // The cursor is compared only after the zoom, Next and Prev buttons; the jumps to the
        // first and last point are left out.
        if (r.pressed.back() != 1054 && r.pressed.back() != 1056) {
            EXPECT_EQ(cursor.x, (button.left + button.right) / 2) << "the cursor on the button";
            EXPECT_EQ(cursor.y, (button.top + button.bottom) / 2);
        }
    }
}

TEST_F(G2ReviewViewTest, TheErrorBoxIsShownOnTheErrorsAndTakenOffByHomeAndClosing)
{
    // Compensated left, a loop whose way down crosses its way in is an imploded path.
    line(source_, d10_, {{-5 * k, -3 * k}, {0, 0}, {10 * k, 0}, {10 * k, 5 * k}, {5 * k, 5 * k}, {5 * k, -5 * k}, {0, -8 * k}});
    // A reference, so the reads in press() see the setting as the dialog has just left it.
    const G2NcReviewSettings& s = G2Nc_ReviewSettings(w_);
    bool errors = false;
    std::vector<int> shown;
    ErrBox first {};
    UiPoint cursor {};
    UiRect next {};
    runActing(
        "NC_G2M_MILL_PROP_DLG",
        [&](UiWindow* d) {
            auto press = [&](int id) {
                Ui_SendMessage(d, kWmCommand, Ui_MakeParam(static_cast<uint32_t>(id), kBnClicked), 0);
                shown.push_back(s.errorBoxShown);
            };
            // The piece from 5k,5k down to 5k,-5k crosses the one along y = 0 at 5k,0; with a side
            // chosen this becomes an error to show.
            press(kSideLeft);
            errors = Ui_IsWindowVisible(Ui_GetDlgItem(d, 1058));
            press(1058);
            first = s.errorBox;
            Ui_GetCursorPos(&cursor);
            Ui_GetWindowRect(Ui_GetDlgItem(d, 1060), &next);
            press(1060);
            press(1052);
            press(1058);
            // Sent directly and not through press(), so the list keeps five entries and the state
            // after closing is checked on its own.
            Ui_SendMessage(d, kWmCommand, Ui_MakeParam(static_cast<uint32_t>(kOk), kBnClicked), 0);
        },
        [&] { G2Nc_GerberToMill(w_, 0, layer_->number, 1, 0, 0, ""); });
    ASSERT_TRUE(errors) << "the crossing path has errors to step through";
    // After the side, First Error, Next Error, Home and First Error again: off, on, on, off, on.
    // The last on gives the check after closing something to detect.
    EXPECT_EQ(shown, (std::vector<int> {0, 1, 1, 0, 1}));
    EXPECT_NE(first, ErrBox {}) << "the first error's box";
    EXPECT_EQ(s.errorBoxShown, 0) << "taken off when the dialog closes";
    EXPECT_EQ(cursor.x, (next.left + next.right) / 2) << "First Error leaves the cursor on Next Error";
    EXPECT_EQ(cursor.y, (next.top + next.bottom) / 2);
}

struct HomeRow {
    int32_t left; // the dialog's left edge, screen pixels; the area runs from 140 to 1000
    int side;     // the side the zoom box grows to: -1 left, 0 neither, 1 right
};

TEST_F(G2ReviewViewTest, HomeGrowsTheZoomToTheSideTheDialogCoversWithinFivePixelsOfTheAreasEdge)
{
    line(source_, d10_, {{0, 0}, {4 * k, 4 * k}, {4 * k, 0}});
    int32_t width = 0; // the dialog's, seen once
    runActing(
        "NC_G2M_MILL_PROP_DLG",
        [&](UiWindow* d) {
            UiRect r {};
            Ui_GetWindowRect(d, &r);
            width = r.right - r.left;
        },
        [&] { G2Nc_GerberToMill(w_, 0, layer_->number, 1, 0, 0, ""); });
    ASSERT_GT(width, 0);
    // The limit is 5 pixels inclusive. On the left 145 is 5 from the edge at 140 and still counts,
    // 146 does not. On the right the dialog ends at 1000, 995 and 994, so the last one is 6 away.
    const HomeRow rows[] = {{140, -1}, {145, -1}, {146, 0}, {1000 - width, 1}, {995 - width, 1}, {994 - width, 0}};
    const int64_t lo = -5 * kMil, hi = 4 * k + 5 * kMil, g = (hi - lo) / 10;
    int32_t number = 50;
    for (const HomeRow& row : rows) {
        Layer* source = Layer_GetOrCreate(w_->layers, ++number);
        source->type = 0;
        line(source, d10_, {{0, 0}, {4 * k, 4 * k}, {4 * k, 0}});
        GeomPoint seen {};
        runActing(
            "NC_G2M_MILL_PROP_DLG",
            [&](UiWindow* d) {
                UiRect r {};
                Ui_GetWindowRect(d, &r);
                // The dialog is moved without changing its size, and Home pressed after that, so
                // the zoom is worked out from the new place and not from the one it opened on.
                Ui_MoveWindow(d, row.left, r.top, r.right - r.left, r.bottom - r.top, false);
                Ui_SendMessage(d, kWmCommand, Ui_MakeParam(1052u, kBnClicked), 0);
                seen = centre();
            },
            [&] { G2Nc_GerberToMill(w_, number, layer_->number, 1, 0, 0, ""); });
        // Flush with the right edge, 1000 - left equals the dialog's width, so the growth is the
        // whole box: 60 mil added on the right turns -10 to 50 into -10 to 110 and puts the centre
        // at 50 mil.
        const int64_t grow = static_cast<int64_t>(double(hi - lo + 2 * g) * double(width) / double(1000 - row.left));
        const int64_t xmin = lo - g - (row.side < 0 ? grow : 0), xmax = hi + g + (row.side > 0 ? grow : 0);
        EXPECT_EQ(seen.x, static_cast<int32_t>((xmin + xmax) / 2)) << row.left;
    }
}

TEST_F(G2ReviewViewTest, TheCircleDialogZoomsToTheCircleGrownByHalfAgainEachSide)
{
    const DrawAttr attr {source_, d10_, 0, -1};
    Item_CreateCircle(w_, Dsn_Of(w_)->items, 0, 0, 100 * kMil, &attr, nullptr, 1);
    GeomPoint seen {};
    UiRect dialog {};
    convertSeeing("NC_G2M_CIRCLE_PROP_DLG", &dialog, &seen);
    const NcElement* e = Nc_FirstElement(layer_->ncElements);
    ASSERT_NE(e, nullptr);
    Box b {};
    ASSERT_NE(Nc_GetElementExtents(&b, w_, layer_, e, 0), nullptr);
    // Each side grows by one and a half times the circle's width, so the box is four widths across
    // before the part the dialog covers is added on the left.
    const int64_t g = static_cast<int64_t>((int64_t {b.xmax} - b.xmin) * 1.5);
    const int64_t grow = static_cast<int64_t>(double(int64_t {b.xmax} - b.xmin + 2 * g) * double(dialog.right - dialog.left) /
                                              double(1000 - dialog.left));
    EXPECT_EQ(dialog.left, 140);
    EXPECT_EQ(seen.x, static_cast<int32_t>((int64_t {b.xmin} - g - grow + b.xmax + g) / 2));
    EXPECT_EQ(seen.y, 0);
}

// The error box in the view's pixels: drawn in XOR over what is there, and taken off exactly.
TEST_F(G2ReviewViewTest, TheErrorBoxIsDrawnInXorAndHomeRestoresThePixels)
{
    constexpr int32_t kWidth = 900, kHeight = 700;
    GdiDC* dc = Gdi_CreateMemoryDC(nullptr);
    GdiBitmap* bitmap = Gdi_CreateBitmap(kWidth, kHeight, 32);
    GdiBitmap* old = Gdi_SelectBitmap(dc, bitmap);
    w_->window->deviceContext = dc;
    View_LayoutScreen(w_, kWidth, kHeight);
    auto pixels = [&] {
        std::vector<GdiColor> out;
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x)
                out.push_back(Gdi_GetPixel(dc, x, y));
        return out;
    };
    line(source_, d10_, {{-5 * k, -3 * k}, {0, 0}, {10 * k, 0}, {10 * k, 5 * k}, {5 * k, 5 * k}, {5 * k, -5 * k}, {0, -8 * k}});
    std::vector<GdiColor> before, shown, home;
    runActing(
        "NC_G2M_MILL_PROP_DLG",
        [&](UiWindow* d) {
            auto press = [&](int id) { Ui_SendMessage(d, kWmCommand, Ui_MakeParam(static_cast<uint32_t>(id), kBnClicked), 0); };
            press(kSideLeft);
            // Taken after the side was chosen, so a redraw caused by that press is not mistaken
            // for the box.
            before = pixels();
            press(1058);
            shown = pixels();
            press(1052);
            home = pixels();
        },
        [&] { G2Nc_GerberToMill(w_, 0, layer_->number, 1, 0, 0, ""); });
    w_->window->deviceContext = nullptr;
    // The first bitmap goes back into the context before the test's own is deleted, as GDI does
    // not allow deleting one that is still selected.
    Gdi_SelectBitmap(dc, old);
    Gdi_DeleteBitmap(bitmap);
    Gdi_DeleteDC(dc);
    // Had the dialog not opened, the pictures would all be empty and the last check would pass for
    // no reason.
    ASSERT_FALSE(before.empty());
    EXPECT_NE(shown, before) << "the box drawn";
    // Drawing the same box in XOR twice restores the old colours, as a ^ b ^ b = a. This holds
    // only while the box and what lies beneath it stay the same between the two drawings.
    EXPECT_EQ(home, before) << "Home takes it off again";
}

} // namespace
