// The mill path checks with recording: what an imploded arc records in the results store (type,
// fix state, group, box), groups per analysed path, paths without compensation left alone, and the
// checks that only answer flags.
#include "nc_tools_fixture.h"

#include <vector>

#include "model/err_store.h"
#include "nctools/nc_mill_ana.h"

namespace {

class NcMillAnaTest : public NcToolsTest {
protected:
    void SetUp() override
    {
        NcToolsTest::SetUp();
        addTool(table_, 2, kNcTypeMill, 1000000); // radius 500,000
    }
    // Along y 0, a counter-clockwise half circle of radius 250,000 up at x 5,000,000, and back.
    NcElement* uTurn(int32_t side, int32_t y = 0)
    {
        NcElement* e = Nc_NewElement(kNcMillPath, 2, 0);
        Nc_AddPoint(e, kNcPlunge, 0, y);
        NcPoint* arc = Nc_AddPoint(e, kNcArc, 5000000, y);
        arc->cx = 5000000;
        arc->cy = y + 250000;
        arc->clockwise = 0;
        Nc_AddPoint(e, kNcPoint, 5000000, y + 500000);
        Nc_AddPoint(e, kNcExtract, 0, y + 500000);
        e->values.compSide = side;
        Nc_AppendElement(layer_, e);
        return e;
    }
    std::vector<AnalysisResult> mills()
    {
        const ResultList* l = Err_List(w_, kErrKindMillErrors);
        return l ? std::vector<AnalysisResult>(l->records.begin(), l->records.end()) : std::vector<AnalysisResult>{};
    }
};

TEST_F(NcMillAnaTest, AnImplodedArcIsRecordedAtTheArcsMiddleWithTheToolsBox)
{
    uTurn(1);
    EXPECT_EQ(NcTools_AnalyseMillLayer(w_, layer_->number, true, false, false), 1);
    const std::vector<AnalysisResult> r = mills();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].parameter, kNcMillImplodedArc);
    EXPECT_EQ(r[0].fixState, kErrFixPossible);
    EXPECT_EQ(r[0].fixObject, 1) << "the path's group";
    EXPECT_EQ(r[0].fixKind, kErrFixObjNone) << "the group names no design object";
    EXPECT_EQ(r[0].box, (ErrBox{5250000 - 1000000, 250000 + 1000000, 5250000 + 1000000, 250000 - 1000000}));
    EXPECT_EQ(r[0].place, Err_OnLayer(layer_));
    EXPECT_EQ(Err_PanelKind(w_), kErrKindMillErrors);
    EXPECT_EQ(NcTools_GetMillCount(w_), 1);
}

TEST_F(NcMillAnaTest, EachAnalysedPathGetsItsOwnGroupAndUncompensatedPathsAreSkipped)
{
    uTurn(1);
    uTurn(0, 2000000);
    uTurn(1, 4000000);
    uTurn(2, 6000000); // turning away from the right side: no imploded arc
    NcTools_ResetMillCount(w_);
    EXPECT_EQ(NcTools_AnalyseMillLayer(w_, layer_->number, true, false, false), 2);
    const std::vector<AnalysisResult> r = mills();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].fixObject, 1);
    EXPECT_EQ(r[1].fixObject, 2);
    EXPECT_EQ(r[1].box.ymin, 4250000 - 1000000);
    // The run count goes on over layers until it is reset.
    EXPECT_EQ(NcTools_AnalyseMillLayer(w_, 99, true, true, true), 2) << "no such layer";
    NcTools_ResetMillCount(w_);
    EXPECT_EQ(NcTools_GetMillCount(w_), 0);
}

TEST_F(NcMillAnaTest, TheFlagsOnlyCheckNeitherRecordsNorShows)
{
    NcElement* e = uTurn(1);
    EXPECT_EQ(NcTools_CheckMillPathAll(w_, layer_, e, 1000000, 1, 500000) & kNcMillFoundArc, kNcMillFoundArc);
    EXPECT_EQ(NcTools_CheckMillPathAll(w_, layer_, e, 400000, 1, 200000) & kNcMillFoundArc, 0);
    EXPECT_EQ(NcTools_CheckMillPathAll(w_, layer_, e, 1000000, 2, -500000) & kNcMillFoundArc, 0);
    EXPECT_TRUE(mills().empty());
}

TEST_F(NcMillAnaTest, RecordingWithTheElementsOwnValuesUsesTheCurrentKind)
{
    NcElement* e = uTurn(1);
    Err_SetPanelKind(w_, kErrKindWorking);
    EXPECT_EQ(NcTools_CheckMillPathRecord(w_, layer_, e, true, false, false), 1);
    ASSERT_EQ(Err_CountResults(w_, kErrKindWorking), 1);
    EXPECT_TRUE(mills().empty());
    // Under a given group number, as the repair records a path again.
    NcMillCheck c;
    c.toolSize = 1000000;
    c.side = 1;
    c.offset = 500000;
    c.record = true;
    int found = 0;
    EXPECT_EQ(NcTools_CheckMillPathCtx(w_, layer_, e, c, &found, 7), 1);
    EXPECT_EQ(found & kNcMillFoundArc, kNcMillFoundArc);
    EXPECT_EQ(Err_List(w_, kErrKindWorking)->records.back().fixObject, 7);
}

TEST_F(NcMillAnaTest, ACrossingCompensationIsAnImplodedPath)
{
    // A loop whose way down crosses the way in: the compensated path crosses itself there too.
    NcElement* e = Nc_NewElement(kNcMillPath, 2, 0);
    Nc_AddPoint(e, kNcPlunge, -5000000, -2500000);
    Nc_AddPoint(e, kNcPoint, 0, 0);
    Nc_AddPoint(e, kNcPoint, 10000000, 0);
    Nc_AddPoint(e, kNcPoint, 10000000, 5000000);
    Nc_AddPoint(e, kNcPoint, 5000000, 5000000);
    Nc_AddPoint(e, kNcPoint, 5000000, -5000000);
    Nc_AddPoint(e, kNcExtract, 0, -7500000);
    e->values.compSide = 1;
    Nc_AppendElement(layer_, e);
    const int found = NcTools_CheckMillPathAll(w_, layer_, e, 1000000, 1, 500000);
    EXPECT_EQ(found & kNcMillFoundCrossing, kNcMillFoundCrossing) << found;
    EXPECT_EQ(found & kNcMillFoundArc, 0);
    EXPECT_EQ(NcTools_AnalyseMillLayer(w_, layer_->number, false, true, false), 1);
    ASSERT_EQ(mills().size(), 1u);
    EXPECT_EQ(mills()[0].parameter, kNcMillImplodedPath);
    // Left of the way in (y 500,000) and left of the way down (x 5,500,000).
    EXPECT_EQ(mills()[0].box, (ErrBox{5500000 - 1000000, 500000 + 1000000, 5500000 + 1000000, 500000 - 1000000}));
}

} // namespace
