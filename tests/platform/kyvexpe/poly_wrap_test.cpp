/*
 * Checks the Poly_ functions that wrap the engine: their status codes, their answers for null
 * handles, who owns a piece after a call, and the few that combine several engine calls. Shapes
 * are mostly built with engine calls or parsed from text, then passed to the wrappers. Handles are
 * deleted at the end of each test, except those a join has taken.
 */
#include <gtest/gtest.h>

#include "platform/kyvexpe/kpe_test_util.h"
#include "platform/kyvexpe/poly_wrap.h"

namespace {

using kpetest::parsePolygon;

TEST(PolyWrap, StatusWrappersAnswerZeroOrFive)
{
    PEGeom line = KyvexPE_NewPELine();
    PEGeom list = KyvexPE_NewPEList();
    EXPECT_EQ(Poly_AddVtx(line, 1, 2), kPolyOk);
    EXPECT_EQ(Poly_AddVtx(list, 1, 2), kPolyFailed);
    EXPECT_EQ(Poly_AddVtx(nullptr, 1, 2), kPolyFailed);
    EXPECT_EQ(Poly_AddArc3PToLine(line, {10, 0}, {0, 10}, {-10, 0}), kPolyOk);
    EXPECT_EQ(Poly_AddArcToLine(list, 0, 0, 10, 10, 0, -10, 0, 1), kPolyFailed);
    EXPECT_EQ(Poly_AddGeom(list, line), kPolyOk);
    // A piece can be a member once: the second add fails, and so does the second removal. Once
    // removed, the line belongs to the test again and is deleted separately from the list.
    EXPECT_EQ(Poly_AddGeom(list, line), kPolyFailed);
    EXPECT_EQ(Poly_RemoveGeom(list, line), kPolyOk);
    EXPECT_EQ(Poly_RemoveGeom(list, line), kPolyFailed);
    EXPECT_EQ(Poly_Reverse(nullptr), kPolyFailed);
    EXPECT_EQ(Poly_Reverse(line), kPolyOk);
    Poly_DeleteGeom(line);
    Poly_DeleteGeom(list);
}

TEST(PolyWrap, FullCircleArcIsSplitThroughTheOppositePoint)
{
    PEGeom g = KyvexPE_NewPEPoly();
    // Start and end are the same point, which alone does not describe an arc. The wrapper goes by
    // way of -100,0, so there are three vertices and two half arcs.
    ASSERT_EQ(Poly_AddArcToLine(g, 0, 0, 100, 100, 0, 100, 0, 0), kPolyOk);
    auto v = kpetest::vertices(g);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[1].x, -100);
    EXPECT_EQ(v[1].y, 0);
    EXPECT_EQ(Poly_ClosePoly(g), 1);
    EXPECT_EQ(kpetest::segments(g).size(), 2u);
    EXPECT_EQ(Poly_Direction(g), -1);
    Poly_DeleteGeom(g);
}

TEST(PolyWrap, JoinClearsTheCallersHandle)
{
    PEGeom list = KyvexPE_NewPEList();
    PEGeom h = parsePolygon("0,0 0,1 1,1");
    EXPECT_EQ(Poly_Join(list, &h), 0);
    EXPECT_EQ(h, nullptr);
    EXPECT_EQ(Poly_GetListSize(list), 1);
    PEGeom circle = Poly_NewCircle(0, 0, 5, 1);
    PEGeom other = parsePolygon("0,0 0,1 1,1");
    // The handle is cleared after a refused join too, so the caller must not use or free the piece
    // whatever the result.
    EXPECT_EQ(Poly_Join(circle, &other), 1) << "a circle takes no join; the engine frees the piece";
    EXPECT_EQ(other, nullptr);
    Poly_DeleteGeom(circle);
    Poly_DeleteGeom(list);
}

TEST(PolyWrap, ResultConventionsAndNullHandles)
{
    PEGeom sq = parsePolygon("0,0 0,10 10,10 10,0");
    EXPECT_EQ(Poly_DistToPoint(sq, 5, 5, nullptr, nullptr), -1);
    EXPECT_EQ(Poly_DistToPoint(sq, 10, 5, nullptr, nullptr), 0);
    EXPECT_EQ(Poly_DistToPoint(sq, 15, 5, nullptr, nullptr), 1);
    EXPECT_EQ(Poly_PtInPolys(sq, 5, 5), 1);
    EXPECT_EQ(Poly_PtInPolys(sq, 50, 5), 0);
    EXPECT_EQ(Poly_IsPolygon(sq), 1);
    EXPECT_EQ(Poly_IsList(sq), 0);
    EXPECT_EQ(Poly_Direction(sq), 1);
    // Null gives the same -1 as an anticlockwise polygon, so a caller cannot tell the two apart by
    // this value.
    EXPECT_EQ(Poly_Direction(nullptr), -1);
    EXPECT_EQ(Poly_VoidList(nullptr), nullptr);
    EXPECT_EQ(Poly_FirstVoid(nullptr), nullptr);
    EXPECT_EQ(Poly_NextVoid(nullptr), nullptr);
    EXPECT_EQ(Poly_DeleteVoids(nullptr), nullptr);
    EXPECT_EQ(Poly_HasVoids(nullptr), 0);
    cs_POINTREC far = Poly_ExtremePt(nullptr, 3, 4);
    EXPECT_EQ(far.x, 0);
    EXPECT_EQ(far.y, 0);
    // A zero direction still yields a vertex, here the corner 10,10, while a null polygon gives
    // 0,0.
    far = Poly_ExtremePt(sq, 0, 0);
    EXPECT_EQ(far.x, 10);
    EXPECT_EQ(far.y, 10);
    Poly_DeleteGeom(sq);
}

TEST(PolyWrap, EngineOnlyCompositions)
{
    PEGeom sq = parsePolygon("0,0 0,10 10,10 10,0");
    EXPECT_EQ(Poly_IsRealPolygon(sq), 1);
    PEGeom dot = KyvexPE_NewPEPoly();
    KyvexPE_AddVtx(dot, 1, 1);
    EXPECT_EQ(Poly_IsRealPolygon(dot), 0);
    EXPECT_EQ(Poly_IsRealPolygon(nullptr), 0);
    PEGeom moved = Poly_CopyMoved(sq, 5, -5);
    EXPECT_EQ(kpetest::dump(moved), "5,-5 5,5 15,5 15,-5");
    // A half turn about 10,10 sends x,y to 20 - x,20 - y, so the square from 0 to 10 lands on 10
    // to 20.
    PEGeom turned = Poly_CopyRotated(sq, 10, 10, 180);
    EXPECT_EQ(kpetest::dump(turned), "10,10 10,20 20,20 20,10");
    EXPECT_EQ(Poly_CopyMoved(nullptr, 1, 1), nullptr);
    PEGeom line = KyvexPE_NewPELine();
    KyvexPE_AddVtx(line, 0, 0);
    KyvexPE_AddVtx(line, 100, 0);
    PEGeom outline = Poly_LineToPolyList(line, 10, 4);
    EXPECT_EQ(Poly_GetListSize(outline), 1);
    EXPECT_EQ(Poly_LineToPolyList(nullptr, 10, 4), nullptr);
    // Copies and outlines are independent of their sources, so each is deleted on its own.
    for (PEGeom g : {sq, dot, moved, turned, line, outline})
        Poly_DeleteGeom(g);
}

} // namespace
