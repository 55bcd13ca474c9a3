// Step-and-repeat patterns copy what they hold, and copies of copies grow geometrically: a few
// hundred bytes of a file asked for billions of points. The copies stop at a bound the read
// reports; what was copied up to it stays.
#include "nc_files_fixture.h"

#include "nc/files/nc_build.h"

namespace {

TEST_F(NcFilesTest, RepeatsStopAtTheBoundOfThePointsTheyMayMake)
{
    NcBuildContext c;
    c.w = w_;
    c.layer = layer_;
    c.elements = layer_->ncElements;
    NcBuild_BeginPattern(&c);
    // One mill path of a million points: four copies fit the bound, the fifth does not.
    NcElement* path = Nc_AppendToList(c.elements, Nc_NewElement(kNcMillPath, 1, 0));
    for (int i = 0; i < 1000000; ++i)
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

} // namespace
