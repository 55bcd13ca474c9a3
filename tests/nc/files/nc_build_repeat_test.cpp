// Step-and-repeat patterns copy what they hold, and copies of copies grow geometrically: a few
// hundred bytes of a file asked for billions of points. The copies stop at a bound the read
// reports; what was copied up to it stays.
#include "nc_files_fixture.h"

#include "nc/files/nc_build.h"
#include "nc/files/sm_read.h"
#include "support/test_paths.h"

namespace {

TEST_F(NcFilesTest, RepeatsStopAtTheBoundOfThePointsTheyMayMake)
{
    NcBuildContext c;
    c.w = w_;
    c.layer = layer_;
    c.elements = layer_->ncElements;
    NcBuild_BeginPattern(&c);
    // One mill path of a quarter of the bound: four copies fit it, the fifth does not.
    NcElement* path = Nc_AppendToList(c.elements, Nc_NewElement(kNcMillPath, 1, 0));
    for (int i = 0; i < kNcRepeatLimit / 4; ++i)
        Nc_AddPoint(path, kNcPoint, i, i % 2);
    NcBuild_SetPatternRange(&c);
    for (int k = 1; k <= 3; ++k)
        NcBuild_RepeatPattern(&c, k * 10, 0);
    EXPECT_EQ(c.repeatsCut, 0);
    EXPECT_EQ(c.elements->count, 4);
    NcBuild_RepeatPattern(&c, 40, 0);
    EXPECT_EQ(c.elements->count, 5) << "the fourth copy is within the bound";
    NcBuild_RepeatPattern(&c, 50, 0);
    EXPECT_EQ(c.repeatsCut, 1);
    EXPECT_EQ(c.elements->count, 5) << "no copy past the bound";
}

// The fault: a row of hits repeated up to 50 million hits without a word. Rows count against the
// same bound as patterns.
TEST_F(NcFilesTest, HitRowsStopAtTheSameBound)
{
    NcBuildContext c;
    NcBuild_Init(&c, w_, 0, 1, layer_, nullptr, table_, layer_->ncElements, 1, 1);
    c.repeatLimit = 1000;
    NcBuild_RepeatHits(&c, 600, 10, 0);
    EXPECT_EQ(c.repeatsCut, 0);
    NcBuild_RepeatHits(&c, 600, 10, 0);
    EXPECT_EQ(c.repeatsCut, 1);
    EXPECT_EQ(c.repeatedPoints, 1000);
}

// The fault: these 136 bytes of repeats of repeats made 4 million hits and a 124 MB design. The
// read stops at the bound, keeps what it made and says so.
TEST_F(NcFilesTest, RepeatsOfRepeatsStopAtTheBoundWithTheNotice)
{
    NcImportReport report;
    const std::string path = Test_DataPath("/nc/sm_repeats_of_repeats.sm");
    ASSERT_EQ(Sm_ImportFile(w_, layer_, 3, table_, layer_->ncElements, 1, path.c_str(), &report), 0);
    EXPECT_LE(report.hits, kNcRepeatLimit + 100);
    bool said = false;
    for (const std::string& n : report.notices)
        said = said || n.find("were not made") != std::string::npos;
    EXPECT_TRUE(said);
    NcImportReport small;
    small.repeatLimit = 20000;
    ASSERT_EQ(Sm_ImportFile(w_, layer_, 3, table_, layer_->ncElements, 1, path.c_str(), &small), 0);
    EXPECT_LE(small.hits, 20100) << "a caller's own bound holds";
}

} // namespace

namespace {

// An armed corner radius rounds each corner of a mill path as the path is built; a corner that
// cannot be rounded stays sharp and the read's failure flag says so.
TEST_F(NcFilesTest, ArmedRadiusRoundsTheCornersOfAPathBeingBuilt)
{
    NcBuildContext c;
    NcBuild_Init(&c, w_, 0, 1, layer_, nullptr, table_, layer_->ncElements, 1, 1);
    NcBuild_SetMode(&c, kNcModeLinear);
    auto go = [&](int32_t x, int32_t y) {
        NcBuild_SetX(&c, x);
        NcBuild_SetY(&c, y);
        NcBuild_AddMillPoint(&c);
    };
    NcBuild_SetX(&c, 0);
    NcBuild_SetY(&c, 0);
    NcBuild_StartMillPath(&c);
    NcBuild_SetPendingFillet(&c, 1270000);
    NcBuild_ActivateFillet(&c);
    go(12700000, 0);
    go(12700000, 12700000);
    ASSERT_NE(c.current, nullptr);
    int arcs = 0, points = 0;
    for (auto* p = static_cast<NcPoint*>(c.current->points->head); p; p = p->next)
        (p->kind == kNcArc ? arcs : points) += 1;
    EXPECT_EQ(arcs, 1);
    EXPECT_EQ(c.filletFailed, 0);
    // The next segment is too short for the radius.
    go(12000000, 12700000);
    EXPECT_EQ(c.filletFailed, 1);
}

} // namespace
