#pragma once
// Distances between points, segments and arcs of database geometry. The SQGet forms compute the
// squared distance and the nearest points and always write them; the SQCheck forms take the best
// squared distance so far (in/out) and answer 1, writing, only when the pair is not farther (ties
// accepted unless said otherwise), else 0 and write nothing. Differences are taken in 64 bits and
// the sign tests in 128 bits, so points anywhere in the coordinate range measure correctly.
//
// Arcs: start S, end E, centre O and a signed radius r (positive counter-clockwise from S to E).
#include <cstdint>
#include <vector>

#include "geodra/geodra_api.h"
#include "geodra/sas/sas_seg.h"
#include "platform/kerlib/ker_geom.h"

struct DBD_GeomHdr;
struct DB_Poly;
class ODB_PolyGeomIter;
class SYS_Transform;

class GEODRA_API SGU {
public:
    // 1 when the point lies inside the outline (corners joined in order, the last back to the
    // first; arcs bulge the outline out or in), 0 outside. Even-odd rule; a point on the outline
    // may answer either. A circle holds the points nearer than its radius.
    static int PtInPoly(const SasGeom& geom, const SYS_Point& p);

    // Polygons and circles of the database (sgu_poly.cpp). Corners start arcs through their arc
    // records; a closed polygon repeats its first corner as its last.
    static double PolyArea(DBD_GeomHdr* geom);
    static int VerticesOrder(DBD_GeomHdr* geom);
    // The point-location tolerance: PtInPoly stores the one it used (at least 4).
    static void SetEps(int32_t eps);
    static int32_t GetEps();
    // 1 inside, 2 on the boundary (within the tolerance), 0 outside.
    static int PtInPoly(const SYS_Point* point, DBD_GeomHdr* geom, int32_t tolerance);
    // One element (left end a, right end b; radius 0 straight) against the downward ray from the
    // point: 2 on the element, else its crossing count 0 or 1. An arc's ends are clamped in x to
    // its circle and written back.
    static int PntInElm(const SYS_Point* point, SYS_Point* a, SYS_Point* b, SYS_Point* centre, int32_t radius);
    static void PolyDel(DB_Poly* poly);
    static void PolyCopy(DB_Poly& source, DB_Poly* target);
    static void PolyGetLeftRight(DB_Poly& poly, SYS_Point* first, SYS_Point* last);
    static void PolyGetMinMax(DB_Poly& poly, int32_t* ymin, int32_t* ymax);
    static void CopyPolyToPoly(int32_t from, int32_t to, int32_t at, DB_Poly& source, DB_Poly* target);
    static void JoinPoly(DB_Poly& source, int sameDirection, DB_Poly* target);
    static void LinConvPoly(ODB_PolyGeomIter* iter, const SYS_Transform& transform);
    static void PolyReduceAligned(ODB_PolyGeomIter* iter);
    static int IsMono(ODB_PolyGeomIter& iter);
    static int GetMonoPart(ODB_PolyGeomIter* iter, DB_Poly* target);
    static void PolyAnimate(DB_Poly& poly);

    // Areas with holes (sgu_poly_cut.cpp): 1 outside, 2 on an outline, 4 inside, 8 on a hole's
    // outline, 16 inside a hole. A polygon or circle is an outline; a group's items are outlines
    // whose sub-groups hold their holes (the first item the point is not outside of decides).
    static uint32_t PtInArea(const SYS_Point* point, DBD_GeomHdr* geom, int32_t tolerance);
    // The y range where the vertical line x meets the chain (the first run of pieces meeting it);
    // the empty range (1066800000, -1066800000) when none does.
    static void PolyXMinMax(DB_Poly& poly, int32_t x, int32_t* ymin, int32_t* ymax);
    // Trims an x-monotonic open chain (running toward -x when flagged clockwise) to x1 <= x <= x2.
    static void PolyCut(int32_t x1, int32_t x2, DB_Poly* poly);
    // Runs of pieces shorter than d in x and y become one corner where the pieces around them
    // meet (sgu_poly_small.cpp); the first and last corners stay.
    static void RemoveSmallPieces(ODB_PolyGeomIter* iter, int32_t d);
    // For the corner the iterator stands on (the end of a short piece): 1 with the corner that
    // replaces the short run in *v, 0 when none does.
    static int GetReplacePoint(ODB_PolyGeomIter* iter, SYS_Point* v, int32_t d);

    // Arcs and circles by straight corners (sgu_approx.cpp). Mode < 0: corners on the arc;
    // > 0: segments touching it from outside; 0: within +-tolerance. Answers the step count n.
    static int ApproximateArc(const SYS_Point& start, const SYS_Point& end, const SYS_Point& centre, int32_t radius,
                              int mode, std::vector<SYS_Point>* points, double tolerance);
    static int ApproximateArc(const SYS_Point& start, const SYS_Point& end, const SYS_Point& centre, int32_t radius,
                              int mode, ODB_PolyGeomIter* iter, double tolerance);
    static void ApproximateCircleEx8(const SYS_Point& centre, int32_t radius, SYS_Point* out8);
    static void ApproximateCircleIn8(const SYS_Point& centre, int32_t radius, SYS_Point* out8);
    static void ApproximateUpHalfCircleEx8(const SYS_Point& centre, int32_t radius, SYS_Point* out6);
    static void ApproximateDnHalfCircleEx8(const SYS_Point& centre, int32_t radius, SYS_Point* out6);
    static void ApproximateUpHalfCircleIn8(const SYS_Point& centre, int32_t radius, SYS_Point* out6);
    static void ApproximateDnHalfCircleIn8(const SYS_Point& centre, int32_t radius, SYS_Point* out6);
    static void ApproxSASUpHalfCircleEx8(const SYS_Point& centre, int32_t radius, SYS_Point* out5);
    static void ApproxSASDnHalfCircleEx8(const SYS_Point& centre, int32_t radius, SYS_Point* out5);
    static void ApproxSASUpHalfCircleIn8(const SYS_Point& centre, int32_t radius, SYS_Point* out5);
    static void ApproxSASDnHalfCircleIn8(const SYS_Point& centre, int32_t radius, SYS_Point* out5);
    // The same corners inserted before the iterator's corner (at the front when it stands on none),
    // straight; the iterator ends on the last one inserted.
    static void ApproximateCircleEx8(const SYS_Point& centre, int32_t radius, ODB_PolyGeomIter* iter);
    static void ApproximateCircleIn8(const SYS_Point& centre, int32_t radius, ODB_PolyGeomIter* iter);
    static void ApproximateUpHalfCircleEx8(const SYS_Point& centre, int32_t radius, ODB_PolyGeomIter* iter);
    static void ApproximateDnHalfCircleEx8(const SYS_Point& centre, int32_t radius, ODB_PolyGeomIter* iter);
    static void ApproximateUpHalfCircleIn8(const SYS_Point& centre, int32_t radius, ODB_PolyGeomIter* iter);
    static void ApproximateDnHalfCircleIn8(const SYS_Point& centre, int32_t radius, ODB_PolyGeomIter* iter);
    static void ApproxSASUpHalfCircleEx8(const SYS_Point& centre, int32_t radius, ODB_PolyGeomIter* iter);
    static void ApproxSASDnHalfCircleEx8(const SYS_Point& centre, int32_t radius, ODB_PolyGeomIter* iter);
    static void ApproxSASUpHalfCircleIn8(const SYS_Point& centre, int32_t radius, ODB_PolyGeomIter* iter);
    static void ApproxSASDnHalfCircleIn8(const SYS_Point& centre, int32_t radius, ODB_PolyGeomIter* iter);

    // Convexity and minimum width (sgu_convex.cpp): 1 convex counter-clockwise, -1 clockwise,
    // 0 not convex; the smallest distance between two parallel lines enclosing a convex closed
    // outline, arcs included (2147483647 when nothing was measured).
    static int IsConvex(DBD_GeomHdr& geom);
    static int32_t GetMinShape(DBD_GeomHdr& geom);

    static void SQGetDistP_P(const SYS_Point& p, const SYS_Point& q, double* d2);
    static int SQCheckDistP_P(const SYS_Point& p, const SYS_Point& q, double* d2);
    static void SQGetDistP_L(const SYS_Point& p, const SYS_Point& a, const SYS_Point& b, double* d2, SYS_Point* near);
    static int SQCheckDistP_L(const SYS_Point& p, const SYS_Point& a, const SYS_Point& b, double* d2,
                              SYS_Point* near);
    static void SQGetDistP_A(const SYS_Point& p, const SYS_Point& s, const SYS_Point& e, const SYS_Point& o,
                             int32_t r, double* d2, SYS_Point* near);
    static int SQCheckDistP_A(const SYS_Point& p, const SYS_Point& s, const SYS_Point& e, const SYS_Point& o,
                              int32_t r, double* d2, SYS_Point* near);
    static void SQGetDistL_L(const SYS_Point& a1, const SYS_Point& a2, const SYS_Point& b1, const SYS_Point& b2,
                             double* d2, SYS_Point* nearA, SYS_Point* nearB);
    static int SQCheckDistL_L(const SYS_Point& a1, const SYS_Point& a2, const SYS_Point& b1, const SYS_Point& b2,
                              double* d2, SYS_Point* nearA, SYS_Point* nearB);
    static void SQGetDistL_A(const SYS_Point& l1, const SYS_Point& l2, const SYS_Point& s, const SYS_Point& e,
                             const SYS_Point& o, int32_t r, double* d2, SYS_Point* nearL, SYS_Point* nearA);
    static int SQCheckDistL_A(const SYS_Point& l1, const SYS_Point& l2, const SYS_Point& s, const SYS_Point& e,
                              const SYS_Point& o, int32_t r, double* d2, SYS_Point* nearL, SYS_Point* nearA);
    static void SQGetDistA_A(const SYS_Point& s1, const SYS_Point& e1, const SYS_Point& o1, int32_t r1,
                             const SYS_Point& s2, const SYS_Point& e2, const SYS_Point& o2, int32_t r2, double* d2,
                             SYS_Point* near1, SYS_Point* near2);
    static int SQCheckDistA_A(const SYS_Point& s1, const SYS_Point& e1, const SYS_Point& o1, int32_t r1,
                              const SYS_Point& s2, const SYS_Point& e2, const SYS_Point& o2, int32_t r2, double* d2,
                              SYS_Point* near1, SYS_Point* near2);
    // The box of the arc: its ends and every extreme of its circle (left, right, bottom, top) it passes.
    static void GetBoxForArc(const SYS_Point& s, const SYS_Point& e, const SYS_Point& o, int32_t r, SYS_Box* box);
    // (p1 - p2) x (p3 - p4) and (p1 - p2) . (p3 - p4), exact up to the double's rounding.
    static double VectorProduct(const SYS_Point& p1, const SYS_Point& p2, const SYS_Point& p3, const SYS_Point& p4);
    static double ScalarProduct(const SYS_Point& p1, const SYS_Point& p2, const SYS_Point& p3, const SYS_Point& p4);
    // 1 when p lies in the arc's angular span seen from o (exactly, for any span).
    static int IsPointProectToArc(const SYS_Point& p, const SYS_Point& s, const SYS_Point& e, const SYS_Point& o,
                                  int32_t r);
    // Point to a whole geometry (circle, or chain of corners with arcs).
    static void GetDistFromNodeToPoint(const SasGeom& g, const SYS_Point& p, double* dist, SYS_Point* near);
    static int CheckDistFromNodeToPoint(const SasGeom& g, const SYS_Point& p, double* dist, SYS_Point* near);
    static int IsPointInNode(const SasGeom& g, const SYS_Point& p, int32_t d);
};
