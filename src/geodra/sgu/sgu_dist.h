#pragma once
// Distances between points, segments and arcs of database geometry. The SQGet forms compute the
// squared distance and the nearest points and always write them; the SQCheck forms take the best
// squared distance so far (in/out) and answer 1, writing, only when the pair is not farther (ties
// accepted unless said otherwise), else 0 and write nothing. Differences are taken in 64 bits and
// the sign tests in 128 bits, so points anywhere in the coordinate range measure correctly.
//
// Arcs: start S, end E, centre O and a signed radius r (positive counter-clockwise from S to E).
#include <cstdint>

#include "geodra/geodra_api.h"
#include "geodra/sas/sas_seg.h"
#include "platform/kerlib/ker_geom.h"

class GEODRA_API SGU {
public:
    // 1 when the point lies inside the outline (corners joined in order, the last back to the
    // first; arcs bulge the outline out or in), 0 outside. Even-odd rule; a point on the outline
    // may answer either. A circle holds the points nearer than its radius.
    static int PtInPoly(const SasGeom& geom, const SYS_Point& p);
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
    static void GetBoxForArc(const SYS_Point& s, const SYS_Point& e, const SYS_Point& o, int32_t r, SYS_Box* box);
    // (p1 - p2) x (p3 - p4) and (p1 - p2) . (p3 - p4), exact up to the double's rounding.
    static double VectorProduct(const SYS_Point& p1, const SYS_Point& p2, const SYS_Point& p3, const SYS_Point& p4);
    static double ScalarProduct(const SYS_Point& p1, const SYS_Point& p2, const SYS_Point& p3, const SYS_Point& p4);
    // 1 when p lies in the arc's angular span seen from o (within a half turn of each end).
    static int IsPointProectToArc(const SYS_Point& p, const SYS_Point& s, const SYS_Point& e, const SYS_Point& o,
                                  int32_t r);
    // Point to a whole geometry (circle, or chain of corners with arcs).
    static void GetDistFromNodeToPoint(const SasGeom& g, const SYS_Point& p, double* dist, SYS_Point* near);
    static int CheckDistFromNodeToPoint(const SasGeom& g, const SYS_Point& p, double* dist, SYS_Point* near);
    static int IsPointInNode(const SasGeom& g, const SYS_Point& p, int32_t d);
};
