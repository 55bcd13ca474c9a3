// Polygon lists and group trees: the conversions keep the order of outlines and voids, the box
// rectangle clamps to the coordinate range, composite layers own what they take.
#include <gtest/gtest.h>

#include "geodra/sdb/sdb_group.h"
#include "sgu_check_support.h"

namespace {

// Several tests compare TempCount() with 0 at the end, so a conversion that loses a polygon or
// leaves a group header behind shows up as a wrong count.
class PolyLists : public AreaDbTest {
protected:
    // Outline 1 with voids 1a, 1b, then outline 2 with void 2a; each polygon's first corner names it.
    DBD_GeomHdr* TwoOutlines()
    {
        // The first corners have the distinct x values 0, 10, 30, 200 and 210, so an x sequence
        // alone identifies both the order and the polygons. The flag true marks a void.
        return Check_MakeList({{Check_Rect(0, 0, 100, 100)},
                               {Check_RectCw(10, 10, 20, 20), true},
                               {Check_RectCw(30, 30, 40, 40), true},
                               {Check_Rect(200, 0, 300, 100)},
                               {Check_RectCw(210, 10, 220, 20), true}});
    }
    static std::vector<int32_t> FirstXs(DBD_GeomHdr* list)
    {
        // A null list gives an empty vector. The links are only read, so the list can be walked
        // again afterwards.
        std::vector<int32_t> xs;
        for (DBD_GeomHdr* g = list; g; g = SGU_ListNext(g)) xs.push_back(g->GetPoint(0)->x);
        return xs;
    }
};

TEST_F(PolyLists, ListToGroupAndBackKeepsTheOrder)
{
    DBD_GeomHdr* group = ListToGroup(TwoOutlines());
    ASSERT_EQ(group->node.kind, SGN_GROUP);
    DB_GeomGroup* top = DB_GeomGroup::Of(group);
    ASSERT_EQ(top->GetItmCount(), 2);
    // An item holds its outline in node and the voids of that outline in a subgroup: two for the
    // outline at x 0, one for the outline at x 200.
    EXPECT_EQ(Db_To<DB_GeomGroup>(top->Item(0).group)->GetItmCount(), 2);
    EXPECT_EQ(Db_To<DB_GeomGroup>(top->Item(1).group)->GetItmCount(), 1);
    DBD_GeomHdr* list = CreateGeomList(top);
    EXPECT_EQ(FirstXs(list), (std::vector<int32_t>{0, 10, 30, 200, 210}));
    EXPECT_EQ(top->Item(0).node, 0u) << "the geometry left the group";
    // CreateGeomList has already emptied the group, so this delete removes headers only and the
    // five polygons are still counted below.
    top->Delete();
    EXPECT_EQ(TempCount(), 5);
    SGU_ListDelete(list);
    EXPECT_EQ(TempCount(), 0);
}

TEST_F(PolyLists, ListStartingWithAVoidTreatsVoidsAsOutlines)
{
    // The flag of the first polygon decides what counts as an outline. Here 10 opens item 0, the
    // unflagged square at 0 becomes its one subgroup member, and 30 opens item 1, which has no
    // subgroup.
    DBD_GeomHdr* list = Check_MakeList({{Check_RectCw(10, 10, 20, 20), true},
                                        {Check_Rect(0, 0, 100, 100)},
                                        {Check_RectCw(30, 30, 40, 40), true}});
    DB_GeomGroup* top = DB_GeomGroup::Of(ListToGroup(list));
    ASSERT_EQ(top->GetItmCount(), 2);
    EXPECT_EQ(Db_To<DB_GeomGroup>(top->Item(0).group)->GetItmCount(), 1);
    EXPECT_EQ(top->Item(1).group, 0u);
    // The polygons are still inside the group here, so deleting it must take them along for the
    // count to reach 0.
    SGU_ListDelete(top);
    EXPECT_EQ(TempCount(), 0);
}

TEST_F(PolyLists, SinglesAndGroupsComeBackUnchanged)
{
    DBD_GeomHdr* single = Check_MakePoly({Check_Rect(0, 0, 10, 10)});
    // The same pointer comes back, with no group header made around a lone polygon; that is why
    // single is deleted just once at the end.
    EXPECT_EQ(ListToGroup(single), single);
    EXPECT_EQ(GroupVoids(single), single) << "an outline without voids";
    EXPECT_EQ(ListToGroup(nullptr), nullptr);
    EXPECT_EQ(GroupVoids(nullptr), nullptr);
    EXPECT_EQ(CreateGeomList(nullptr), nullptr);
    DBD_GeomHdr* list = TwoOutlines();
    DBD_GeomHdr* grouped = GroupVoids(list);
    ASSERT_NE(grouped, list);
    EXPECT_EQ(ListToGroup(grouped), grouped);
    DB_GeomGroup* g = DB_GeomGroup::Of(grouped);
    ASSERT_EQ(g->GetItmCount(), 1);
    EXPECT_EQ(Db_To<DB_GeomGroup>(g->Item(0).group)->GetItmCount(), 2) << "only the voids that follow it";
    EXPECT_EQ(GroupVoids(SGU_ListNext(list)), SGU_ListNext(list)) << "a void stays";
    // Outline 2 lies three links after outline 1 and is outside the group. Its pointer has to be
    // taken before CreateGeomList, because the flat list ends at x 30 and no longer leads to it.
    DBD_GeomHdr* rest = SGU_ListNext(SGU_ListNext(SGU_ListNext(list)));
    DBD_GeomHdr* flat = CreateGeomList(g);
    EXPECT_EQ(FirstXs(flat), (std::vector<int32_t>{0, 10, 30}));
    // The header, the three polygons of flat, the two of rest and single are separate owners by
    // now; each is deleted once.
    g->Delete();
    SGU_ListDelete(flat);
    SGU_ListDelete(rest);
    single->Delete();
    EXPECT_EQ(TempCount(), 0);
}

struct BoxCase {
    SYS_Box box;
    // False means BoxToPoly must return null; first is then not looked at.
    bool made;
    SYS_Point first;
};

class BoxCases : public PolyLists, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(BoxCases, BoxToPolyClampsToTheRange)
{
    SYS_Box box = GetParam().box;
    DB_Poly* p = BoxToPoly(box);
    ASSERT_EQ(p != nullptr, GetParam().made);
    if (!p) return;
    // Four corners plus the first one repeated, which closes the outline.
    EXPECT_EQ(p->GetPointCount(), 5);
    EXPECT_EQ(p->GetCorner(0), GetParam().first);
    EXPECT_EQ(p->GetCorner(4), GetParam().first);
    EXPECT_TRUE(p->IsFilled());
    EXPECT_FALSE(p->IsClockwise());
    EXPECT_GT(p->PolyArea(), 0) << "counter-clockwise";
    EXPECT_EQ(box.x0, GetParam().first.x) << "the box itself was clamped";
    p->Delete();
}

// A value below -1066800000 lands four units inside that limit, at -1066799996, while the limit
// itself is kept as it is. The last two boxes, one of zero width and one whose upper y is below
// its lower y, give no polygon.
INSTANTIATE_TEST_SUITE_P(Cases, BoxCases,
                         ::testing::Values(BoxCase{SYS_Box(-1066800001, 0, 5, 5), true, {-1066799996, 0}},
                                           BoxCase{SYS_Box(-1066800000, 0, 5, 5), true, {-1066800000, 0}},
                                           BoxCase{SYS_Box(0, -2000000000, 5, 5), true, {0, -1066799996}},
                                           BoxCase{SYS_Box(5, 0, 5, 5), false, {}},
                                           BoxCase{SYS_Box(0, 5, 5, 4), false, {}}));

TEST_F(PolyLists, LeftPointTiesGoToTheLowest)
{
    // Two corners share the smallest x, 0, and the one with y 3 wins over y 7. For the circle the
    // sign of the radius plays no part: 100 - 20 = 80.
    DBD_GeomHdr* p = Check_MakePoly({{{5, 9}, {0, 7}, {0, 3}, {9, 0}}});
    EXPECT_EQ(GetLeftPnt(p), SYS_Point(0, 3));
    DB_Circle* c = DB_Circle::CreateTemp({100, 50}, -20);
    EXPECT_EQ(GetLeftPnt(c), SYS_Point(80, 50));
    EXPECT_EQ(GetLeftPnt(nullptr), SYS_Point(0, 0));
    p->Delete();
    c->Delete();
}

TEST_F(PolyLists, ComLayerTakesAndCopiesLists)
{
    ComLayer layer;
    layer.id = 3;
    layer.AddList(Check_MakePoly({Check_Rect(0, 0, 10, 10)}));
    layer.AddList(ListToGroup(TwoOutlines()));
    EXPECT_EQ(FirstXs(layer.polyList), (std::vector<int32_t>{0, 10, 30, 200, 210, 0})) << "new polygons in front";
    EXPECT_EQ(TempCount(), 6) << "the group headers were deleted";
    ComLayer other;
    // CopyList duplicates the polygons and leaves the source as it was, so the count goes from 6
    // to 12.
    other.CopyList(&layer);
    EXPECT_EQ(FirstXs(other.polyList).size(), 6u);
    EXPECT_EQ(TempCount(), 12);
    // Adding another layer moves its polygons instead of copying them: the source list becomes
    // null and this one grows to 6 + 6.
    layer.AddList(&other);
    EXPECT_EQ(other.polyList, nullptr);
    EXPECT_EQ(FirstXs(layer.polyList).size(), 12u);
    layer.errorList = Check_MakePoly({Check_Rect(0, 0, 1, 1)});
    // The error list is freed apart from the polygons; the final count of 0 covers both.
    layer.ClearComErrors();
    EXPECT_EQ(layer.errorList, nullptr);
    layer.ClearComLayer();
    EXPECT_EQ(layer.polyList, nullptr);
    EXPECT_EQ(layer.id, 3);
    EXPECT_EQ(TempCount(), 0);
}

TEST_F(PolyLists, ListIterWalksTemporaryPolygonsInOrder)
{
    DBD_GeomHdr* list = TwoOutlines();
    PolyListIter it(list);
    std::vector<int32_t> xs;
    for (DBD_GeomHdr* g = it.GetFirstPoly(); g; g = it.GetNextPoly()) xs.push_back(g->GetPoint(0)->x);
    EXPECT_EQ(xs, FirstXs(list)) << "voids included";
    SYS_Box box;
    // The loop above ran past the end, so the iterator is restarted. The extents are those of the
    // current polygon, not of the whole list, which would reach x 300.
    it.GetFirstPoly();
    it.GetGeomExtents(box);
    EXPECT_EQ(box, SYS_Box(0, 0, 100, 100));
    SGU_ListDelete(list);
}

} // namespace

namespace {

struct CrossCase {
    const char* name;
    std::vector<SYS_Point> a, b;
    // By x, then by y, as the test sorts its result; the order in which crossings are returned is
    // not checked.
    std::vector<SYS_Point> points; // sorted
};

class CrossCases : public PolyLists, public ::testing::WithParamInterface<CrossCase> {};

TEST_P(CrossCases, CrossingsOfTwoListsAndTheirCount)
{
    const CrossCase& c = GetParam();
    DBD_GeomHdr* a = Check_MakePoly({c.a});
    DBD_GeomHdr* b = Check_MakePoly({c.b});
    // Starting at -1 tells a count of 0 that was written from one that was never set.
    int count = -1;
    SYS_Point* points = GetIntersectPnt(a, b, &count);
    EXPECT_EQ(count, int(c.points.size())) << "the count is set also when there is none";
    // The max keeps the range valid if count is still -1. The returned array belongs to the caller
    // and is released with delete[].
    std::vector<SYS_Point> got(points, points + std::max(count, 0));
    std::sort(got.begin(), got.end(), [](const SYS_Point& p, const SYS_Point& q) { return p.x != q.x ? p.x < q.x : p.y < q.y; });
    EXPECT_EQ(got, c.points);
    delete[] points;
    a->Delete();
    b->Delete();
}

// In the first case the top side y = 100 meets the other square's left side x = 50, and the right
// side x = 100 meets its bottom y = 50. Sharing the side x = 100 yields no crossing.
INSTANTIATE_TEST_SUITE_P(
    Cases, CrossCases,
    ::testing::Values(CrossCase{"OverlappingSquaresCrossTwice", Check_Rect(0, 0, 100, 100), Check_Rect(50, 50, 150, 150),
                                {{50, 100}, {100, 50}}},
                      CrossCase{"TouchingSquaresDoNotCross", Check_Rect(0, 0, 100, 100), Check_Rect(100, 0, 200, 100), {}},
                      CrossCase{"ApartSquaresDoNotCross", Check_Rect(0, 0, 100, 100), Check_Rect(300, 0, 400, 100), {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PolyLists, CrossingRecordsNameBothGeometriesAndPositions)
{
    DBD_GeomHdr* square = Check_MakePoly({Check_Rect(0, 0, 100, 100)});
    // The centre lies on the square's right side, so the circle cuts that side at y 30 and y 70.
    DB_Circle* circle = DB_Circle::CreateTemp({100, 50}, 20);
    int count = -1;
    CrossRef* r = GetIntersections(square, circle, &count);
    ASSERT_EQ(count, 2);
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(r[i].x, 100.0);
        EXPECT_NEAR(std::fabs(r[i].y - 50), 20, 1e-9);
        EXPECT_LT(r[i].geom[0], r[i].geom[1]) << "lower address first";
        // Which geometry has the lower address depends on allocation, so the index of each
        // position is looked up. On the square, the whole part is the corner and the fraction the
        // way along the side, so y 70 is 1.7; on the circle it is the fraction of a turn,
        // counter-clockwise from the left point.
        const bool squareFirst = r[i].geom[0] == square;
        const double onSquare = r[i].position[squareFirst ? 0 : 1], onCircle = r[i].position[squareFirst ? 1 : 0];
        EXPECT_NEAR(onSquare, r[i].y > 50 ? 1.7 : 1.3, 1e-9) << "along the right side, corner 1 to 2";
        EXPECT_NEAR(onCircle, r[i].y > 50 ? 0.75 : 0.25, 1e-9) << "a quarter turn from the left point either way";
    }
    delete[] r;
    count = -1;
    EXPECT_EQ(GetIntersections(nullptr, circle, &count), nullptr);
    EXPECT_EQ(count, 0);
    square->Delete();
    circle->Delete();
}

} // namespace
